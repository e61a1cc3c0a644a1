// Device pictures: light fittings, sensors, climate symbols and the water tank.

#include "Glyphs.h"
#include "Painters.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

namespace {

// Stands in for the light colour on every switched-off glass part, so an unlit fitting gives no
// hint of the colour it would shine in.
const QColor offGlass(96, 110, 122);

struct LightStyle
{
    QColor glow;  // colour of the light when on
    QColor body;  // colour of the fitting
};

// Expects a non-negative variant and n of at least 1, since both feed array indexes; paintLight
// clamps n before calling.
LightStyle lightStyle(int variant, int n)
{
    static const QColor glows[] = {QColor(255, 196, 84), QColor(255, 236, 178), QColor(196, 228, 255)};
    static const QColor colourGlows[] = {QColor(255, 110, 180), QColor(90, 220, 255), QColor(140, 255, 140),
                                         QColor(190, 130, 255)};
    static const QColor bodies[] = {QColor(232, 236, 240), QColor(201, 164, 92), QColor(104, 114, 126),
                                    Look::accent};
    LightStyle s;
    // Variants 0 to 2 give the whole set of fittings one white tone. From variant 3 on, n itself
    // picks the colour, so neighbouring numbers differ: n = 40 gives index 0, n = 41 index 1.
    s.glow = variant < 3 ? glows[variant] : colourGlows[n % 4];
    // For the fitting of type 5, n = 6, 19, 32 and 45 give variants 0 to 3 and so body indexes 1,
    // 2, 3 and 0.
    s.body = bodies[(variant + (n - 1) % 13) % 4]; // each kind in four different finishes
    return s;
}

// Paints a round halo that falls to half its alpha at 35% of the radius and to nothing at the rim.
// It leaves the painter without a pen and with the gradient as brush, so a caller must set its own
// brush before drawing the next shape.
void glow(QPainter &p, const QPointF &c, qreal radius, const QColor &colour, int alpha = 170)
{
    QRadialGradient g(c, radius);
    QColor a = colour, b = colour;
    a.setAlpha(alpha);
    b.setAlpha(0);
    g.setColorAt(0, a);
    g.setColorAt(0.35, QColor(colour.red(), colour.green(), colour.blue(), alpha / 2));
    g.setColorAt(1, b);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, radius, radius);
}

// Fills a trapezium that widens from topHalf to bottomHalf on each side of top.x() while its alpha
// drops from 140 to 0. Coordinates are in the painter's current transform, which lets callers
// rotate a beam. fillPath leaves the painter's pen and brush untouched.
void cone(QPainter &p, const QPointF &top, qreal topHalf, qreal bottomY, qreal bottomHalf, const QColor &colour)
{
    QLinearGradient g(top, QPointF(top.x(), bottomY));
    g.setColorAt(0, QColor(colour.red(), colour.green(), colour.blue(), 140));
    g.setColorAt(1, QColor(colour.red(), colour.green(), colour.blue(), 0));
    QPainterPath path;
    path.moveTo(top.x() - topHalf, top.y());
    path.lineTo(top.x() + topHalf, top.y());
    path.lineTo(top.x() + bottomHalf, bottomY);
    path.lineTo(top.x() - bottomHalf, bottomY);
    path.closeSubpath();
    p.fillPath(path, g);
}

// When off, the colour passed in is ignored.
QColor lit(bool on, const QColor &c)
{
    return on ? c.lighter(112) : offGlass;
}

void cord(QPainter &p, qreal x, qreal y0, qreal y1, const QColor &colour, qreal width)
{
    QPen pen(colour);
    pen.setWidthF(width);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(QPointF(x, y0), QPointF(x, y1));
    // The shapes drawn after a cord are meant to have no outline, so the pen is switched off again
    // here.
    p.setPen(Qt::NoPen);
}

// light on|off with n 1..52: thirteen fittings in four light colours.
void paintLight(QPainter &p, const ManifestEntry &e)
{
    // Any first argument other than "on" draws the unlit fitting.
    const bool on = e.args.value(0) == QLatin1String("on");
    // Without the lower bound, n = 0 would make the remainder below -1 and lead to a negative
    // index in lightStyle.
    const int n = qMax(1, e.n);
    // The remainder picks the fitting and the quotient its light colour. For n = 30, 29 % 13 = 3
    // selects the downlights and 29 / 13 = 2 the third glow colour.
    const int type = (n - 1) % 13;
    const int variant = (n - 1) / 13;
    const LightStyle st = lightStyle(variant, n);
    // Scaling by the shorter side keeps the grid square and inside the picture; with unequal sides
    // it sits at the top left, as nothing centres it.
    const qreal S = qMin(e.size.width(), e.size.height());
    p.scale(S / 100.0, S / 100.0); // draw on a 100 x 100 grid
    const QColor body = on ? st.body : st.body.darker(118);
    const QColor glass = lit(on, st.glow);
    p.setPen(Qt::NoPen);
    // Each case paints its light first and the fitting afterwards, so the solid parts cover the
    // start of the beam or halo. Swapping the order would wash the light over the fitting.
    switch (type) {
    case 0: { // bulb
        if (on)
            glow(p, QPointF(50, 42), 46, st.glow);
        QPainterPath bulb;
        bulb.addEllipse(QPointF(50, 40), 22, 22);
        QPainterPath neck;
        neck.moveTo(36, 52);
        neck.quadTo(42, 64, 41, 70);
        neck.lineTo(59, 70);
        neck.quadTo(58, 64, 64, 52);
        neck.closeSubpath();
        // The circle and the neck overlap. Uniting them gives one outline, whereas two subpaths in
        // one path would leave a hole in the overlap under the default odd-even fill.
        p.fillPath(bulb.united(neck), glass);
        p.setBrush(body);
        // The rings start at y 71, 77 and 83 and are 4.5 high, which leaves gaps of 1.5 for the
        // screw thread.
        for (int i = 0; i < 3; ++i)
            p.drawRoundedRect(QRectF(40, 71 + i * 6, 20, 4.5), 2, 2);
        p.drawEllipse(QRectF(45, 89, 10, 5));
        QPen filament(on ? QColor(255, 255, 255, 220) : QColor(70, 80, 90));
        filament.setWidthF(2);
        p.setPen(filament);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(44, 62), QPointF(44, 42), QPointF(48, 36), QPointF(52, 42),
                                  QPointF(56, 36), QPointF(56, 62)}));
        break;
    }
    case 1: { // dome pendant
        if (on) {
            cone(p, QPointF(50, 52), 24, 100, 46, st.glow);
            glow(p, QPointF(50, 56), 30, st.glow);
        }
        cord(p, 50, 0, 26, body, 2.5);
        QPainterPath dome;
        dome.moveTo(20, 54);
        dome.cubicTo(20, 30, 80, 30, 80, 54);
        dome.closeSubpath();
        p.setBrush(body);
        p.drawRoundedRect(QRectF(45, 24, 10, 10), 2, 2);
        p.drawPath(dome);
        p.setBrush(glass);
        // Drawn after the dome, whose rim is at y 54, so the lens shows both above and below the
        // rim.
        p.drawEllipse(QRectF(40, 50, 20, 12));
        break;
    }
    case 2: { // flush ceiling disc
        if (on) {
            cone(p, QPointF(50, 34), 36, 100, 50, st.glow);
            glow(p, QPointF(50, 36), 40, st.glow, 130);
        }
        p.setBrush(body);
        p.drawRoundedRect(QRectF(8, 14, 84, 8), 3, 3);
        p.setBrush(glass);
        // Angles are in sixteenths of a degree and run counter-clockwise from three o'clock.
        // Starting at 180 degrees and sweeping 180 gives the lower half of the ellipse, with its
        // flat edge at y 23, just under the base plate.
        p.drawChord(QRectF(12, 6, 76, 34), 180 * 16, 180 * 16);
        break;
    }
    case 3: { // recessed downlights
        // Both beams are painted before the housings, so the lenses, which reach down to y 25,
        // cover the beam tops at y 22.
        for (int i = 0; i < 2; ++i) {
            const qreal x = 28 + i * 44;
            if (on)
                cone(p, QPointF(x, 22), 9, 96, 24, st.glow);
        }
        p.setBrush(body.darker(110));
        p.drawRect(QRectF(4, 10, 92, 6));
        for (int i = 0; i < 2; ++i) {
            const qreal x = 28 + i * 44;
            p.setBrush(body);
            p.drawRoundedRect(QRectF(x - 13, 14, 26, 8), 3, 3);
            p.setBrush(glass);
            p.drawEllipse(QRectF(x - 8, 18, 16, 7));
        }
        break;
    }
    case 4: { // track spots
        const qreal xs[] = {24, 50, 76};
        // Positive angles turn clockwise, so the left head at -22 degrees and the right head at 22
        // both aim inward.
        const qreal tilt[] = {-22, 0, 22};
        if (on)
            for (int i = 0; i < 3; ++i) {
                p.save();
                // This pivot at y 30 must match the one the heads use below, 20 plus 10, or the
                // beams would no longer leave through the lenses.
                p.translate(xs[i], 30);
                p.rotate(tilt[i]);
                cone(p, QPointF(0, 16), 6, 72, 18, st.glow);
                p.restore();
            }
        p.setBrush(body.darker(115));
        p.drawRoundedRect(QRectF(8, 14, 84, 6), 3, 3);
        for (int i = 0; i < 3; ++i) {
            p.save();
            p.translate(xs[i], 20);
            p.setBrush(body.darker(115));
            p.drawRect(QRectF(-1.5, 0, 3, 8));
            p.translate(0, 10);
            // The stem is drawn before this rotation and so stays vertical; only the head tilts.
            p.rotate(tilt[i]);
            p.setBrush(body);
            p.drawRoundedRect(QRectF(-7, -4, 14, 20), 3, 3);
            p.setBrush(glass);
            p.drawEllipse(QRectF(-5.5, 13, 11, 5));
            p.restore();
        }
        break;
    }
    case 5: { // floor lamp
        if (on)
            glow(p, QPointF(50, 26), 40, st.glow);
        p.setBrush(body);
        p.drawRect(QRectF(48.5, 34, 3, 56));
        p.drawEllipse(QRectF(34, 88, 32, 8));
        QPainterPath shade;
        shade.moveTo(38, 8);
        shade.lineTo(62, 8);
        shade.lineTo(70, 36);
        shade.lineTo(30, 36);
        shade.closeSubpath();
        // An unlit shade takes a lighter tone of the body instead of the grey used for glass.
        p.fillPath(shade, on ? st.glow.lighter(105) : body.lighter(110));
        break;
    }
    case 6: { // table lamp
        if (on)
            glow(p, QPointF(50, 40), 40, st.glow);
        QPainterPath vase;
        vase.moveTo(44, 58);
        vase.cubicTo(30, 66, 32, 86, 42, 88);
        vase.lineTo(58, 88);
        vase.cubicTo(68, 86, 70, 66, 56, 58);
        vase.closeSubpath();
        p.fillPath(vase, body);
        p.setBrush(body.darker(120));
        p.drawRoundedRect(QRectF(30, 88, 40, 5), 2, 2);
        p.setBrush(on ? st.glow.lighter(108) : body.lighter(125));
        p.drawRoundedRect(QRectF(28, 22, 44, 34), 4, 4);
        // A translucent black strip over the last 6 units of the shade, y 50 to 56, darkens its
        // lower edge whether the lamp is on or off.
        p.setBrush(QColor(0, 0, 0, 40));
        p.drawRect(QRectF(28, 50, 44, 6));
        break;
    }
    case 7: { // wall sconce, lighting up and down
        if (on) {
            p.save();
            p.translate(56, 48);
            cone(p, QPointF(0, 6), 10, 50, 26, st.glow);
            // Turning the grid half way round the lamp's centre lets the same cone call paint the
            // upward beam. The restore that follows puts the halo back in plain grid coordinates.
            p.rotate(180);
            cone(p, QPointF(0, 6), 10, 50, 26, st.glow);
            p.restore();
            glow(p, QPointF(56, 48), 26, st.glow);
        }
        p.setBrush(body.darker(120));
        p.drawRoundedRect(QRectF(14, 30, 10, 36), 3, 3);
        p.setBrush(body);
        p.drawRect(QRectF(24, 45, 22, 5));
        p.drawRoundedRect(QRectF(44, 36, 24, 24), 5, 5);
        p.setBrush(glass);
        p.drawRect(QRectF(46, 34, 20, 3));
        p.drawRect(QRectF(46, 59, 20, 3));
        break;
    }
    case 8: { // chandelier
        if (on)
            glow(p, QPointF(50, 50), 48, st.glow, 150);
        cord(p, 50, 0, 40, body, 2.5);
        QPen arm(body);
        arm.setWidthF(3);
        p.setPen(arm);
        // drawPath also fills, and an open curve is filled as if closed, so a brush left set here
        // would colour the area inside the arms.
        p.setBrush(Qt::NoBrush);
        QPainterPath arms;
        for (int i = 0; i < 5; ++i) {
            const qreal x = 14 + i * 18;
            arms.moveTo(50, 56);
            arms.quadTo(x, 70, x, 52);
        }
        p.drawPath(arms);
        p.setPen(Qt::NoPen);
        p.setBrush(body);
        p.drawEllipse(QRectF(43, 38, 14, 22));
        for (int i = 0; i < 5; ++i) {
            const qreal x = 14 + i * 18;
            p.setBrush(body.lighter(115));
            p.drawRect(QRectF(x - 3, 40, 6, 12));
            // The flame runs from its tip at y 26 down to y 40, where the candle begins; the
            // candle ends at y 52, where the arm does.
            QPainterPath flame;
            flame.moveTo(x, 26);
            flame.cubicTo(x + 6, 34, x + 4, 40, x, 40);
            flame.cubicTo(x - 4, 40, x - 6, 34, x, 26);
            p.fillPath(flame, glass);
        }
        break;
    }
    case 9: { // LED strip
        if (on) {
            // The light spreads evenly along the strip, so rectangles replace the cone. Both start
            // behind the strip, which covers their edges, and the upward one is fainter, 110
            // against 150.
            QLinearGradient g(0, 50, 0, 90);
            g.setColorAt(0, QColor(st.glow.red(), st.glow.green(), st.glow.blue(), 150));
            g.setColorAt(1, QColor(st.glow.red(), st.glow.green(), st.glow.blue(), 0));
            p.fillRect(QRectF(6, 48, 88, 40), g);
            QLinearGradient up(0, 46, 0, 10);
            up.setColorAt(0, QColor(st.glow.red(), st.glow.green(), st.glow.blue(), 110));
            up.setColorAt(1, QColor(st.glow.red(), st.glow.green(), st.glow.blue(), 0));
            p.fillRect(QRectF(6, 10, 88, 36), up);
        }
        p.setBrush(body);
        p.drawRoundedRect(QRectF(6, 42, 88, 10), 5, 5);
        p.setBrush(glass);
        // With a pitch of 9.6 the ninth diode spans x 86.8 to 91.8 and stays inside the strip,
        // which ends at 94.
        for (int i = 0; i < 9; ++i)
            p.drawEllipse(QRectF(10 + i * 9.6, 44.5, 5, 5));
        break;
    }
    case 10: { // lantern
        if (on)
            glow(p, QPointF(50, 58), 42, st.glow);
        p.setBrush(Qt::NoBrush);
        QPen hook(body);
        hook.setWidthF(3);
        p.setPen(hook);
        // Starting at 0 and sweeping 180 degrees counter-clockwise draws the upper half of the
        // circle only.
        p.drawArc(QRectF(43, 6, 14, 14), 0, 180 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(body);
        QPainterPath roof;
        roof.moveTo(50, 14);
        roof.lineTo(72, 32);
        roof.lineTo(28, 32);
        roof.closeSubpath();
        p.drawPath(roof);
        p.setBrush(glass);
        p.drawRect(QRectF(33, 32, 34, 42));
        p.setBrush(body);
        // The bars go over the glass and divide it into two panes, x 37 to 48 and 52 to 63.
        p.drawRect(QRectF(33, 32, 4, 42));
        p.drawRect(QRectF(63, 32, 4, 42));
        p.drawRect(QRectF(48, 32, 4, 42));
        p.drawRoundedRect(QRectF(28, 74, 44, 8), 2, 2);
        break;
    }
    case 11: { // fluorescent batten
        if (on) {
            cone(p, QPointF(50, 38), 40, 98, 50, st.glow);
            glow(p, QPointF(50, 34), 34, st.glow, 120);
        }
        p.setBrush(body.darker(115));
        p.drawRect(QRectF(22, 10, 4, 16));
        p.drawRect(QRectF(74, 10, 4, 16));
        p.setBrush(body);
        p.drawRoundedRect(QRectF(6, 24, 88, 10), 3, 3);
        p.setBrush(glass);
        p.drawRoundedRect(QRectF(9, 33, 82, 7), 3.5, 3.5);
        break;
    }
    // Reached for type 12, that is n = 13, 26, 39 and 52.
    default: { // globe pendant
        if (on)
            glow(p, QPointF(50, 58), 46, st.glow);
        cord(p, 50, 0, 34, body, 2.5);
        p.setBrush(body);
        p.drawRoundedRect(QRectF(44, 30, 12, 8), 2, 2);
        // The gradient is centred up and to the left of the globe's own centre at (50, 60), which
        // places the highlight there. Unlit glass keeps a weaker one.
        QRadialGradient g(QPointF(44, 52), 30);
        g.setColorAt(0, on ? Look::white : offGlass.lighter(130));
        g.setColorAt(1, glass);
        p.setBrush(g);
        p.drawEllipse(QPointF(50, 60), 24, 24);
        break;
    }
    }
}

// sensor green|red with n 1..9: the security sensor kinds in the colour of their state.
void paintSensor(QPainter &p, const ManifestEntry &e)
{
    static const char *glyphs[] = {"sensor_door", "sensor_window", "sensors", "local_fire_department",
                                   "water_drop", "co2", "vibration", "broken_image", "notifications_active"};
    // Any state other than "red" is shown in green.
    const QColor colour = e.args.value(0) == QLatin1String("red") ? Look::red : QColor(112, 170, 70);
    const QRectF r = centredSquare(e.size, 0.94);
    badge(p, r, colour);
    // The number wraps after nine kinds, so n = 10 shows the first glyph again, and values below 1
    // are treated as 1.
    fillGlyph(p, QString::fromLatin1(glyphs[(qMax(1, e.n) - 1) % 9]), inset(r, 0.58), Look::white);
}

// ac-power on|off: the power key of a climate device.
void paintAcPower(QPainter &p, const ManifestEntry &e)
{
    const bool on = e.args.value(0) == QLatin1String("on");
    const QRectF r = centredSquare(e.size, 0.94);
    badge(p, r, on ? QColor(112, 170, 70) : QColor(86, 98, 110));
    fillGlyph(p, QStringLiteral("power_settings_new"), inset(r, 0.62), on ? Look::white : QColor(190, 198, 206));
}

// fan <auto|high|medium|low>: a fan with one to three speed bars, or "A".
void paintFan(QPainter &p, const ManifestEntry &e)
{
    const QString speed = e.args.value(0);
    const QRectF r = centredSquare(e.size, 0.94);
    badge(p, r, QColor(62, 150, 160));
    const qreal S = r.width();
    // The hub sits left of the centre to make room for the bars: blades reach 0.28 of the side
    // from 0.42, so they end at 0.70, and the bars begin at 0.72.
    const QPointF c(r.left() + S * 0.42, r.center().y());
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Look::white);
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(c);
        // Each blade is drawn from the hub as origin, at 15, 135 and 255 degrees. The save and
        // restore around it keep the turns from adding up.
        p.rotate(i * 120 + 15);
        QPainterPath blade;
        blade.moveTo(0, 0);
        blade.cubicTo(S * 0.06, -S * 0.1, S * 0.26, -S * 0.12, S * 0.28, -S * 0.02);
        blade.cubicTo(S * 0.22, S * 0.06, S * 0.08, S * 0.05, 0, 0);
        p.drawPath(blade);
        p.restore();
    }
    // Uses the same colour as the badge, so the hub looks like a hole in the white blades; change
    // the two together.
    p.setBrush(QColor(62, 150, 160));
    p.drawEllipse(c, S * 0.05, S * 0.05);
    // "low" and any unknown speed give one bar. The count is also 1 for "auto", but that branch
    // draws the letter and does not use it.
    const int bars = speed == QLatin1String("high") ? 3 : speed == QLatin1String("medium") ? 2 : 1;
    const qreal bx = r.left() + S * 0.72;
    if (speed == QLatin1String("auto")) {
        drawText(p, QRectF(bx - S * 0.06, r.top() + S * 0.3, S * 0.22, S * 0.4), QStringLiteral("A"), S * 0.3,
                 QFont::Bold, Look::white);
    } else {
        for (int i = 0; i < 3; ++i) {
            // Bars grow from 0.12 to 0.20 and 0.28 of the side and share a bottom edge at 0.66.
            // All three are drawn, the inactive ones faintly, so "medium" shows two white bars and
            // a dim tall one.
            const qreal h = S * (0.12 + 0.08 * i);
            p.setBrush(i < bars ? Look::white : QColor(255, 255, 255, 70));
            p.drawRoundedRect(QRectF(bx + i * S * 0.065, r.top() + S * 0.66 - h, S * 0.045, h), S * 0.02, S * 0.02);
        }
    }
    p.restore();
}

// water-tank: the empty tank that the water level is drawn into.
void paintWaterTank(QPainter &p, const ManifestEntry &e)
{
    const QRectF r(QPointF(0, 0), QSizeF(e.size));
    const qreal radius = r.width() * 0.275;
    const qreal lw = r.width() * 0.02;
    QLinearGradient g(r.topLeft(), r.topRight());
    // Alphas stay low so that whatever lies behind the tank shows through, a little less at the
    // sides than in the middle.
    g.setColorAt(0, QColor(255, 255, 255, 30));
    g.setColorAt(0.4, QColor(255, 255, 255, 10));
    g.setColorAt(1, QColor(255, 255, 255, 34));
    p.setBrush(g);
    QPen pen(QColor(200, 214, 226));
    pen.setWidthF(lw);
    p.setPen(pen);
    // A pen is centred on its path, so the outline is moved in by half its width; otherwise its
    // outer half would fall outside the picture. At a width of 200 the line is 4 wide and the
    // inset 2.
    p.drawRoundedRect(r.adjusted(lw / 2, lw / 2, -lw / 2, -lw / 2), radius, radius);
    // Scale marks on the right side.
    QPen tick(QColor(200, 214, 226, 160));
    tick.setWidthF(lw * 0.6);
    p.setPen(tick);
    for (int i = 1; i < 10; ++i) {
        const qreal y = r.top() + r.height() * i / 10.0;
        // Marks stand at every tenth of the height from 10% to 90%; only the middle one, i = 5,
        // gets the double length.
        const qreal len = i % 5 == 0 ? r.width() * 0.14 : r.width() * 0.07;
        p.drawLine(QPointF(r.right() - lw * 2 - len, y), QPointF(r.right() - lw * 2, y));
    }
    // A highlight on the glass.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(QRectF(r.left() + r.width() * 0.1, r.top() + r.height() * 0.16, r.width() * 0.06,
                             r.height() * 0.6), r.width() * 0.03, r.width() * 0.03);
}

// water-level: water with a wavy surface and bubbles.
void paintWaterLevel(QPainter &p, const ManifestEntry &e)
{
    const QRectF r(QPointF(0, 0), QSizeF(e.size));
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(92, 182, 245));
    g.setColorAt(1, QColor(28, 96, 170));
    p.fillRect(r, g);
    QPainterPath wave;
    wave.moveTo(r.left(), r.top() + r.height() * 0.04);
    for (int i = 0; i < 4; ++i) {
        const qreal x0 = r.left() + r.width() * i / 4.0;
        const qreal w = r.width() / 4.0;
        // Each quarter starts and ends at 4% of the height, with control points at 0 and 8%,
        // giving one crest and one dip. The slopes match where quarters meet, so the surface has
        // no kinks.
        wave.cubicTo(x0 + w * 0.3, r.top(), x0 + w * 0.7, r.top() + r.height() * 0.08, x0 + w, r.top() + r.height() * 0.04);
    }
    // Closing along the top edge makes the light fill cover the band above the wave, not the water
    // below it.
    wave.lineTo(r.right(), r.top());
    wave.lineTo(r.left(), r.top());
    wave.closeSubpath();
    p.fillPath(wave, QColor(160, 215, 255));
    p.setPen(Qt::NoPen);
    // The seed is a constant and does not depend on the manifest entry.
    Rng rng(7);
    for (int i = 0; i < 14; ++i) {
        // The diameter comes from the width alone and serves for both sides, so bubbles stay round
        // in a tall picture. Their tops start at 15% of the height, below the wave, which stays
        // within the top 8%.
        const qreal d = r.width() * rng.real(0.015, 0.045);
        p.setBrush(QColor(255, 255, 255, rng.range(50, 110)));
        p.drawEllipse(QRectF(r.width() * rng.real(0.08, 0.88), r.height() * rng.real(0.15, 0.92), d, d));
    }
}

} // namespace

// Adds to the caller's map without clearing it. QHash::insert replaces the value of an existing
// key, so a painter registered later under the same name wins.
void registerDevicePainters(QHash<QString, Painter> &map)
{
    map.insert(QStringLiteral("light"), paintLight);
    map.insert(QStringLiteral("sensor"), paintSensor);
    map.insert(QStringLiteral("ac-power"), paintAcPower);
    map.insert(QStringLiteral("fan"), paintFan);
    map.insert(QStringLiteral("water-tank"), paintWaterTank);
    map.insert(QStringLiteral("water-level"), paintWaterLevel);
}
