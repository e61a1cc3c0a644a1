// Small interface icons: white symbols, badges, switches and marks.

#include "Glyphs.h"
#include "Painters.h"

#include <QLinearGradient>

namespace {

QRectF box(const ManifestEntry &e)
{
    return QRectF(QPointF(0, 0), QSizeF(e.size));
}

// glyph <name> [colour] [fraction]: the symbol alone, centred.
void paintGlyph(QPainter &p, const ManifestEntry &e)
{
    // Arguments are positional, so a fraction can only be given after a colour. At the default, a
    // 100 x 60 picture gets a symbol square of 50.4.
    const qreal fraction = e.args.value(2, QStringLiteral("0.84")).toDouble();
    fillGlyph(p, e.args.value(0), centredSquare(e.size, fraction), colourArg(e.args.value(1), Look::white));
}

// badge <glyph> [fill] [glyph colour]: a round badge with the symbol in it.
void paintBadge(QPainter &p, const ManifestEntry &e)
{
    const QRectF r = centredSquare(e.size, 0.94);
    badge(p, r, colourArg(e.args.value(1), Look::accent));
    // Drawn after the disc so that it lies on top, in a square 58% as wide as the badge.
    fillGlyph(p, e.args.value(0), inset(r, 0.58), colourArg(e.args.value(2), Look::white));
}

// toggle on|off: the on/off switch (64 x 36 shape).
void paintToggle(QPainter &p, const ManifestEntry &e)
{
    // Any other word, or none, draws the off state.
    const bool on = e.args.value(0) == QLatin1String("on");
    const QRectF r = box(e);
    // Measures are fractions of the picture, so the switch scales. At 64 x 36 the track is 56.32 x
    // 22.32, and the radius of half its height gives fully round ends.
    const qreal h = r.height() * 0.62;
    const QRectF track(r.width() * 0.06, (r.height() - h) / 2, r.width() * 0.88, h);
    p.setPen(Qt::NoPen);
    p.setBrush(on ? Look::accent : QColor(80, 94, 107));
    p.drawRoundedRect(track, h / 2, h / 2);
    const qreal d = r.height() * 0.86;
    // The knob is higher than the track and overlaps it. At 64 x 36 its diameter is 30.96, with
    // its left edge at 1.28 when off and at 31.76 when on, which leaves the same margin of 1.28 on
    // either side.
    const QRectF knob(on ? r.width() - d - r.width() * 0.02 : r.width() * 0.02, (r.height() - d) / 2, d, d);
    p.setBrush(QColor(0, 0, 0, 60));
    // The shadow goes first, shifted down by 5% of the diameter, so the knob covers all but its
    // lower rim.
    p.drawEllipse(knob.translated(0, d * 0.05));
    p.setBrush(on ? Look::white : QColor(200, 207, 214));
    p.drawEllipse(knob);
    if (on)
        fillGlyph(p, QStringLiteral("power_settings_new"), inset(knob, 0.6), Look::accent);
}

// checkbox on|off: the tick box of list rows.
void paintCheckbox(QPainter &p, const ManifestEntry &e)
{
    const bool on = e.args.value(0) == QLatin1String("on");
    const QRectF r = inset(box(e), 0.84);
    const qreal radius = r.width() * 0.16;
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(Look::accent);
        p.drawRoundedRect(r, radius, radius);
        fillGlyph(p, QStringLiteral("check"), inset(r, 0.9), Look::white);
    } else {
        QPen pen(Look::white);
        pen.setWidthF(r.width() * 0.09);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // A stroke is centred on its outline, so moving the outline in by half the pen width keeps
        // the whole line inside r.
        const qreal w = pen.widthF() / 2;
        p.drawRoundedRect(r.adjusted(w, w, -w, -w), radius, radius);
    }
}

// battery: a full battery lying down (64 x 36 shape).
void paintBattery(QPainter &p, const ManifestEntry &e)
{
    const QRectF r = box(e);
    // The line width is the unit for the gaps and corner radii below, so they keep their
    // proportions when the height changes. At 64 x 36 it is 2.52.
    const qreal lw = r.height() * 0.07;
    const QRectF body(r.width() * 0.06, r.height() * 0.16, r.width() * 0.8, r.height() * 0.68);
    QPen pen(Look::white);
    pen.setWidthF(lw);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(body, lw * 1.6, lw * 1.6);
    p.setPen(Qt::NoPen);
    p.setBrush(Look::white);
    // The terminal starts one line width to the right of the outline. Half of that is covered by
    // the outline's own stroke, so a gap of half a line width stays visible.
    p.drawRoundedRect(QRectF(body.right() + lw, r.height() * 0.36, r.width() * 0.07, r.height() * 0.28), lw, lw);
    // Of the 1.8 line widths, 0.5 lie under the stroke and 1.3 remain as clear space around the
    // charge segments.
    const QRectF inner = body.adjusted(lw * 1.8, lw * 1.8, -lw * 1.8, -lw * 1.8);
    const qreal gap = lw * 0.9;
    // Four segments share what three gaps leave over. At 64 x 36 that is (42.128 - 6.804) / 4, or
    // about 8.83 each.
    const qreal seg = (inner.width() - 3 * gap) / 4;
    p.setBrush(Look::green);
    for (int i = 0; i < 4; ++i)
        p.drawRoundedRect(QRectF(inner.x() + i * (seg + gap), inner.y(), seg, inner.height()), lw * 0.6, lw * 0.6);
}

// network <local|cloud|dns> <active|idle>: the connection style symbol.
void paintNetwork(QPainter &p, const ManifestEntry &e)
{
    const QString style = e.args.value(0);
    const bool active = e.args.value(1) == QLatin1String("active");
    // An unknown or absent style falls back to the lan symbol, just as any state other than
    // "active" is drawn as idle.
    const QString glyph = style == QLatin1String("cloud") ? QStringLiteral("cloud_queue")
                        : style == QLatin1String("dns")   ? QStringLiteral("dns")
                                                          : QStringLiteral("lan");
    const QRectF r = centredSquare(e.size, 0.9);
    if (active) {
        QRadialGradient g(r.center(), r.width() / 2);
        g.setColorAt(0, QColor(171, 210, 101, 90));
        // Same colour with zero opacity, reached exactly at the circle's edge, so the glow fades
        // out without a visible rim or a shift in hue.
        g.setColorAt(1, QColor(171, 210, 101, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(r);
    }
    fillGlyph(p, glyph, inset(r, 0.82), active ? Look::green : Look::white);
    if (!active) {
        // A small grey dot: not connected.
        p.setPen(Qt::NoPen);
        p.setBrush(Look::muted);
        // The dot sits in the lower right corner of r and is painted after the symbol, so it stays
        // visible where they overlap.
        const qreal d = r.width() * 0.2;
        p.drawEllipse(QRectF(r.right() - d, r.bottom() - d, d, d));
    }
}

// logo: the maker's word mark "OVU".
void paintLogo(QPainter &p, const ManifestEntry &e)
{
    const QRectF r = box(e);
    const qreal h = r.height();
    p.setPen(Qt::NoPen);
    p.setBrush(Look::accent);
    // The tile, the house and the start of the text are all measured from the height. The house
    // square of 0.6 h has a margin of 0.08 h on each side within the 0.76 h tile.
    p.drawRoundedRect(QRectF(0, h * 0.12, h * 0.76, h * 0.76), h * 0.18, h * 0.18);
    fillGlyph(p, QStringLiteral("home"), QRectF(h * 0.08, h * 0.2, h * 0.6, h * 0.6), Look::white);
    // Text begins 0.1 h to the right of the tile and gets the remaining width, so the picture must
    // be clearly wider than 0.86 h to leave room for the word.
    drawText(p, QRectF(h * 0.86, 0, r.width() - h * 0.86, h), QStringLiteral("OVU"), h * 0.78, QFont::Bold,
             Look::white, Qt::AlignLeft | Qt::AlignVCenter);
}

// app-icon: the application icon, a house with a signal on the accent tile.
void paintAppIcon(QPainter &p, const ManifestEntry &e)
{
    const QRectF r = inset(box(e), 0.94);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, Look::accent.lighter(125));
    g.setColorAt(1, Look::background);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, r.width() * 0.2, r.width() * 0.2);
    fillGlyph(p, QStringLiteral("home"), inset(r, 0.78), Look::white);
    p.setPen(Qt::NoPen);
    p.setBrush(Look::warm);
    const qreal d = r.width() * 0.16;
    // Centred horizontally over the house, with its top a quarter of its diameter below the
    // middle. For a 100 x 100 icon the dot is 15.04 wide and starts 3.76 below the centre.
    p.drawEllipse(QRectF(r.center().x() - d / 2, r.center().y() + d * 0.25, d, d));
}

// light-offline: a switched-off bulb with a red cross.
void paintLightOffline(QPainter &p, const ManifestEntry &e)
{
    const QRectF r = centredSquare(e.size, 0.96);
    fillGlyph(p, QStringLiteral("lightbulb_outline"), inset(r, 0.86), Look::muted);
    // The badge square takes 44% of each side and ends at the lower right corner of r; it is
    // painted after the bulb and so covers part of it.
    const QRectF b(r.right() - r.width() * 0.44, r.bottom() - r.height() * 0.44, r.width() * 0.44, r.height() * 0.44);
    badge(p, b, Look::red);
    fillGlyph(p, QStringLiteral("close"), inset(b, 0.7), Look::white);
}

// plus-circle: the "add" picture of an empty tile.
void paintAdd(QPainter &p, const ManifestEntry &e)
{
    const QRectF r = centredSquare(e.size, 0.96);
    QPen pen(Look::accentLight);
    pen.setWidthF(r.width() * 0.05);
    pen.setStyle(Qt::DashLine);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal w = pen.widthF();
    // Moved in by a full pen width, twice what the stroke needs, which leaves half a pen width of
    // free space inside r.
    p.drawEllipse(r.adjusted(w, w, -w, -w));
    fillGlyph(p, QStringLiteral("add"), inset(r, 0.7), Look::white);
}

} // namespace

// Adds this group of painters to the shared map. Inserting an existing key replaces its painter,
// so names must stay unique across the groups registered into the same map.
void registerIconPainters(QHash<QString, Painter> &map)
{
    map.insert(QStringLiteral("glyph"), paintGlyph);
    map.insert(QStringLiteral("badge"), paintBadge);
    map.insert(QStringLiteral("toggle"), paintToggle);
    map.insert(QStringLiteral("checkbox"), paintCheckbox);
    map.insert(QStringLiteral("battery"), paintBattery);
    map.insert(QStringLiteral("network"), paintNetwork);
    map.insert(QStringLiteral("logo"), paintLogo);
    map.insert(QStringLiteral("app-icon"), paintAppIcon);
    map.insert(QStringLiteral("light-offline"), paintLightOffline);
    map.insert(QStringLiteral("add"), paintAdd);
}
