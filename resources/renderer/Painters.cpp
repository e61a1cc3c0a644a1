/*
 * Provides the table of painters by name and the drawing helpers they share. picturePainters()
 * merges the three register functions into one map, while the helpers pick colours, place
 * rectangles and draw glyphs, discs and text. badge() and drawText() save and restore the painter,
 * and fillGlyph() hands its colour straight to the fill, so a caller's pen and brush survive these
 * calls.
 */
#include "Painters.h"

#include "Glyphs.h"

#include <QFont>
#include <QRadialGradient>

#include <cstdio>
#include <cstdlib>

const QHash<QString, Painter> &picturePainters()
{
    // Built once, on the first call; later calls return the same map.
    static const QHash<QString, Painter> map = [] {
        QHash<QString, Painter> m;
        registerIconPainters(m);
        registerDevicePainters(m);
        registerScenePainters(m);
        return m;
    }();
    return map;
}

QColor colourArg(const QString &text, const QColor &fallback)
{
    static const QHash<QString, QColor> named = {
        {QStringLiteral("white"), Look::white},   {QStringLiteral("accent"), Look::accent},
        {QStringLiteral("red"), Look::red},       {QStringLiteral("green"), Look::green},
        {QStringLiteral("warm"), Look::warm},     {QStringLiteral("muted"), Look::muted},
        {QStringLiteral("water"), Look::water},   {QStringLiteral("item"), Look::item},
        {QStringLiteral("light"), Look::accentLight},
    };
    if (text.isEmpty())
        return fallback;
    // Named colours win over Qt's own, so "red" means Look::red. Other text is parsed by QColor,
    // such as "#ff8800", and unreadable text gives the fallback.
    if (named.contains(text))
        return named.value(text);
    const QColor c(text);
    return c.isValid() ? c : fallback;
}

void fillGlyph(QPainter &p, const QString &glyph, const QRectF &rect, const QColor &colour)
{
    const QPainterPath path = Glyphs::path(glyph, rect);
    // An empty outline ends the whole program, so a misspelt glyph name cannot leave a picture
    // without its symbol.
    if (path.isEmpty()) {
        std::fprintf(stderr, "rur-resource-renderer: the icon font has no glyph '%s'\n", qPrintable(glyph));
        std::exit(1);
    }
    p.fillPath(path, colour);
}

void badge(QPainter &p, const QRectF &rect, const QColor &fill)
{
    p.save();
    // The bright centre lies up and to the left, as if lit from there: at (32, 28) in a 100 x 100
    // disc.
    QRadialGradient g(rect.center() - QPointF(rect.width() * 0.18, rect.height() * 0.22), rect.width() * 0.75);
    g.setColorAt(0, fill.lighter(122));
    g.setColorAt(1, fill.darker(112));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(rect);
    QPen ring(QColor(255, 255, 255, 46));
    ring.setWidthF(rect.width() * 0.025);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    const qreal w = ring.widthF() / 2;
    p.drawEllipse(rect.adjusted(w, w, -w, -w));
    p.restore();
}

// The fraction is the part that is kept, around the same centre: 0.58 of a width of 100 takes 21
// off each side.
QRectF inset(const QRectF &r, qreal fraction)
{
    const qreal dx = r.width() * (1 - fraction) / 2;
    const qreal dy = r.height() * (1 - fraction) / 2;
    return r.adjusted(dx, dy, -dx, -dy);
}

QRectF centredSquare(const QSize &size, qreal fraction)
{
    // The shorter side decides: 64 x 36 at 0.9 gives a square of 32.4 at (15.8, 1.8).
    const qreal side = qMin(size.width(), size.height()) * fraction;
    return QRectF((size.width() - side) / 2, (size.height() - side) / 2, side, side);
}

void drawText(QPainter &p, const QRectF &rect, const QString &text, qreal pixelSize, int weight,
              const QColor &colour, int flags)
{
    QFont f(QStringLiteral("Roboto"));
    // Qt needs a pixel size above zero, and a very small value would round to 0.
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setWeight(weight);
    p.save();
    p.setFont(f);
    p.setPen(colour);
    p.drawText(rect, flags, text);
    p.restore();
}
