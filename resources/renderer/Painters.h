#pragma once

#include "Manifest.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <functional>

// The look: dark theme colours shared by every picture.
namespace Look {
const QColor background(38, 52, 64);   // #263440
const QColor item(31, 41, 51);         // #1F2933
const QColor accent(85, 127, 163);     // #557FA3
const QColor accentLight(133, 172, 205);
const QColor white(255, 255, 255);
const QColor muted(150, 163, 175);
const QColor red(227, 81, 81);         // #E35151
const QColor green(171, 210, 101);     // #ABD265
const QColor warm(255, 201, 77);       // a lit lamp
const QColor water(64, 156, 230);
}

// Small deterministic generator, so every build draws the same pictures.
class Rng
{
public:
    explicit Rng(quint32 seed) : m_state(seed * 2654435761u + 12345u) { next(); next(); }
    quint32 next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    int range(int lo, int hi) { return lo + int(next() % quint32(hi - lo + 1)); }
    qreal real(qreal lo, qreal hi) { return lo + (hi - lo) * (next() % 100000) / 100000.0; }
    bool chance(int percent) { return int(next() % 100) < percent; }

private:
    quint32 m_state;
};

// A picture painter: draws the entry into a transparent image of the entry's size.
using Painter = std::function<void(QPainter &, const ManifestEntry &)>;

// Registry of picture painters by manifest name.
const QHash<QString, Painter> &picturePainters();
void registerIconPainters(QHash<QString, Painter> &map);
void registerDevicePainters(QHash<QString, Painter> &map);
void registerScenePainters(QHash<QString, Painter> &map);

// Shared drawing helpers.
QColor colourArg(const QString &text, const QColor &fallback);
void fillGlyph(QPainter &p, const QString &glyph, const QRectF &rect, const QColor &colour);
void badge(QPainter &p, const QRectF &rect, const QColor &fill);
QRectF inset(const QRectF &r, qreal fraction);
QRectF centredSquare(const QSize &size, qreal fraction);
void drawText(QPainter &p, const QRectF &rect, const QString &text, qreal pixelSize, int weight,
              const QColor &colour, int flags = Qt::AlignCenter);
