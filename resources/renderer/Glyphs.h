#pragma once

#include <QHash>
#include <QPainterPath>
#include <QRawFont>
#include <QRectF>
#include <QString>

// The glyphs of the Material icon font, by icon name, as outlines on the 24 x 24 icon grid.
class Glyphs
{
public:
    static bool load(const QString &fontFile, const QString &codepointFile, QString &error);
    static bool has(const QString &name);
    // Outline of the icon on its 24 x 24 grid (origin top-left); empty when unknown.
    static QPainterPath path24(const QString &name);
    // Outline scaled into rect (a square is best).
    static QPainterPath path(const QString &name, const QRectF &rect);
    // SVG document of the icon, filled black (widgets tint it).
    static QByteArray svg(const QString &name);

private:
    static QRawFont s_font;
    static QHash<QString, uint> s_codepoints;
    static QHash<QString, QPainterPath> s_cache;
};
