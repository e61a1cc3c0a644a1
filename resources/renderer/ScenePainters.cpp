// Scenes: room interiors, mood pictures, the room views of the 3D view and security modes.

#include "Glyphs.h"
#include "Painters.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

namespace {

// Paints four kinds of picture with QPainter: room interiors in one-point perspective, gradient
// tiles with a glyph, single rooms seen from above at an angle, and security mode scenes.
// registerScenePainters at the end files one painter per kind in a map by name; a painter takes
// its size from the ManifestEntry and chooses its content by the number n, or by the first
// argument for security. Random details come from an Rng built afresh and seeded per picture, so
// adding or removing a draw changes whatever is drawn from it later. Nothing tracks depth: later
// shapes cover earlier ones, so scenes are painted back to front.
struct Palette
{
    QColor wall, floor, accent, wood;
    int floorKind; // 0 planks, 1 tiles, 2 carpet
};

// Values follow the field order of Palette: wall, floor, accent, wood, floorKind. paintRoomScene
// and paintView3d pick a row by a formula modulo the row count, so adding or removing a row
// recolours many existing pictures, not just new ones.
const Palette palettes[] = {
    {QColor(222, 206, 182), QColor(150, 104, 66), QColor(85, 127, 163), QColor(120, 84, 54), 0},
    {QColor(178, 196, 170), QColor(184, 140, 92), QColor(214, 132, 84), QColor(96, 70, 50), 0},
    {QColor(52, 72, 104), QColor(196, 160, 118), QColor(232, 186, 92), QColor(150, 110, 74), 0},
    {QColor(198, 120, 92), QColor(220, 214, 204), QColor(62, 108, 120), QColor(110, 80, 60), 1},
    {QColor(186, 172, 210), QColor(120, 110, 140), QColor(236, 236, 240), QColor(160, 126, 96), 2},
    {QColor(84, 96, 110), QColor(150, 150, 148), QColor(226, 92, 72), QColor(70, 60, 52), 1},
    {QColor(238, 230, 212), QColor(110, 74, 48), QColor(72, 120, 90), QColor(180, 140, 100), 0},
    {QColor(70, 140, 140), QColor(230, 230, 226), QColor(246, 196, 80), QColor(130, 96, 66), 1},
    {QColor(230, 190, 186), QColor(210, 180, 140), QColor(96, 110, 160), QColor(150, 110, 80), 0},
    {QColor(60, 62, 66), QColor(90, 70, 58), QColor(200, 160, 90), QColor(160, 120, 80), 2},
    {QColor(214, 226, 236), QColor(140, 150, 160), QColor(60, 90, 140), QColor(200, 170, 130), 2},
    {QColor(156, 176, 120), QColor(200, 176, 140), QColor(250, 240, 220), QColor(110, 90, 60), 0},
};
// Derived from the table, currently 12, so the modulo in the painters stays within bounds when
// rows change.
constexpr int paletteCount = int(sizeof(palettes) / sizeof(palettes[0]));


// Fills a polygon without an outline. The painter is left with no pen and this brush, and several
// callers rely on the missing pen when they draw an ellipse straight afterwards.
void poly(QPainter &p, std::initializer_list<QPointF> points, const QBrush &brush)
{
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPolygon(QPolygonF(QVector<QPointF>(points)));
}

// Leaves the painter with no pen and this brush, just as poly does. A radius of 0 or less takes
// the plain rectangle path.
void rect(QPainter &p, const QRectF &r, const QColor &c, qreal radius = 0)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    if (radius > 0)
        p.drawRoundedRect(r, radius, radius);
    else
        p.drawRect(r);
}

// ---- Room interiors, drawn on a 600 x 320 grid in one-point perspective ----

struct Room
{
    // Coordinates are on the 600 x 320 grid. The back wall's lower edge y1 is also where the floor
    // begins, and the floor runs from there down to y = 320.
    qreal x0, y0, x1, y1; // back wall
    QPointF vp;           // vanishing point
    Palette pal;
    Rng *rng;
};

// Point on the floor: u across (0..1 at the back wall), depth d from the back wall (0) to the front (1).
QPointF floorPoint(const Room &r, qreal u, qreal d)
{
    const QPointF back(r.x0 + (r.x1 - r.x0) * u, r.y1);
    const QPointF dir = back - r.vp;
    // Scales the ray from the vanishing point so that d = 1 lands exactly on y = 320. With y1 =
    // 200 and the vanishing point at y = 128, t is 120 / 72 = 1.67 at d = 1, and 72 * 1.67 added
    // to 200 gives 320. Depth is linear on screen, so callers that want foreshortening must space
    // d themselves. The qMax avoids dividing by zero if the vanishing point reaches the floor
    // line.
    const qreal t = (320 - r.y1) / qMax<qreal>(1, r.y1 - r.vp.y()) * d;
    return back + dir * t;
}

// The sky value indexes both colour tables and must be 0 (day), 1 (sunset) or 2 (night); nothing
// here checks it. The frame is a full rectangle with the glass painted 4 units inside it, and the
// cross bars go on after the moon or cloud so that they pass in front.
void drawWindow(QPainter &p, const QRectF &w, int sky, const QColor &curtain)
{
    static const QColor tops[] = {QColor(120, 180, 235), QColor(240, 150, 90), QColor(20, 30, 60)};
    static const QColor bottoms[] = {QColor(200, 230, 250), QColor(250, 210, 140), QColor(50, 60, 100)};
    QLinearGradient g(w.topLeft(), w.bottomLeft());
    g.setColorAt(0, tops[sky]);
    g.setColorAt(1, bottoms[sky]);
    rect(p, w, QColor(245, 245, 240));
    p.fillRect(w.adjusted(4, 4, -4, -4), g);
    if (sky == 2) {
        p.setBrush(QColor(250, 245, 210));
        p.drawEllipse(QPointF(w.right() - w.width() * 0.28, w.top() + w.height() * 0.3), 7, 7);
    } else {
        p.setBrush(QColor(255, 255, 255, 180));
        p.drawEllipse(QRectF(w.left() + w.width() * 0.2, w.top() + w.height() * 0.3, w.width() * 0.3, 9));
    }
    rect(p, QRectF(w.center().x() - 2, w.top() + 4, 4, w.height() - 8), QColor(245, 245, 240));
    rect(p, QRectF(w.left() + 4, w.center().y() - 2, w.width() - 8, 4), QColor(245, 245, 240));
    // Each curtain covers 4 units of the window and hangs 14 units beyond it, and the rod reaches
    // 4 units further still. The drawing is therefore wider than the rectangle passed in, by 18
    // units on either side.
    rect(p, QRectF(w.left() - 14, w.top() - 6, 18, w.height() + 22), curtain, 3);
    rect(p, QRectF(w.right() - 4, w.top() - 6, 18, w.height() + 22), curtain, 3);
    rect(p, QRectF(w.left() - 18, w.top() - 9, w.width() + 36, 4), QColor(80, 80, 80));
}

// Nests three rectangles: a dark frame, a pale mount 3 units in, and the picture 7 units in. Takes
// one draw from the caller's generator to choose between a disc and a triangle, so adding or
// removing a frame shifts the later random choices of that room.
void drawFrame(QPainter &p, const QRectF &f, const QColor &art, Rng &rng)
{
    rect(p, f, QColor(40, 40, 40));
    p.fillRect(f.adjusted(3, 3, -3, -3), QColor(240, 236, 228));
    const QRectF in = f.adjusted(7, 7, -7, -7);
    p.fillRect(in, art.lighter(140));
    p.setBrush(art);
    if (rng.chance(50))
        p.drawEllipse(QPointF(in.center().x(), in.center().y()), in.height() * 0.3, in.height() * 0.3);
    else
        poly(p, {in.bottomLeft(), QPointF(in.center().x(), in.top() + in.height() * 0.2), in.bottomRight()}, art);
}

// baseY is the bottom of the pot. Five leaves fan out from the pot's rim at -60, -30, 0, 30 and 60
// degrees; the save and restore around each one keep the rotations from adding up.
void drawPlant(QPainter &p, qreal x, qreal baseY, qreal scale)
{
    rect(p, QRectF(x - 9 * scale, baseY - 18 * scale, 18 * scale, 18 * scale), QColor(190, 110, 70), 3 * scale);
    p.setBrush(QColor(70, 140, 80));
    for (int i = 0; i < 5; ++i) {
        p.save();
        p.translate(x, baseY - 18 * scale);
        p.rotate(-60 + i * 30);
        p.drawEllipse(QRectF(-5 * scale, -34 * scale, 10 * scale, 32 * scale));
        p.restore();
    }
}

// The cord runs from the top of the canvas at y = 0 down to y. The glow is painted before the
// shade so that it shines around the lamp, and the bulb goes last so that it stays visible on the
// shade.
void drawCeilingLamp(QPainter &p, qreal x, qreal y, const QColor &shade, int style)
{
    p.setPen(QPen(QColor(50, 50, 50), 1.5));
    p.drawLine(QPointF(x, 0), QPointF(x, y));
    p.setPen(Qt::NoPen);
    QRadialGradient g(QPointF(x, y + 10), 60);
    g.setColorAt(0, QColor(255, 230, 160, 110));
    g.setColorAt(1, QColor(255, 230, 160, 0));
    p.setBrush(g);
    p.drawEllipse(QPointF(x, y + 10), 60, 60);
    p.setBrush(shade);
    // Qt measures these angles in sixteenths of a degree, so 180 * 16 is a half turn and the chord
    // gives the upper half of the ellipse, a dome. Style 1 is a globe and any other value a flared
    // shade.
    if (style == 0)
        p.drawChord(QRectF(x - 22, y - 4, 44, 30), 0, 180 * 16);
    else if (style == 1)
        p.drawEllipse(QPointF(x, y + 8), 12, 12);
    else
        poly(p, {QPointF(x - 8, y), QPointF(x + 8, y), QPointF(x + 18, y + 18), QPointF(x - 18, y + 18)}, shade);
    p.setBrush(QColor(255, 240, 200));
    p.drawEllipse(QPointF(x, y + 12), 5, 4);
}

// baseY is the floor line under the feet and w the width of the backrest; the arms stick out 8
// units past it on both sides. The arms are painted over the back and seat, and the cushions after
// them.
void drawSofa(QPainter &p, qreal cx, qreal baseY, qreal w, const QColor &c)
{
    rect(p, QRectF(cx - w / 2, baseY - 62, w, 34), c.darker(110), 10);
    rect(p, QRectF(cx - w / 2 + 6, baseY - 34, w - 12, 22), c, 6);
    rect(p, QRectF(cx - w / 2 - 8, baseY - 44, 20, 36), c.darker(120), 8);
    rect(p, QRectF(cx + w / 2 - 12, baseY - 44, 20, 36), c.darker(120), 8);
    rect(p, QRectF(cx - w / 2 + 20, baseY - 58, 26, 22), c.lighter(130), 6);
    rect(p, QRectF(cx + w / 2 - 46, baseY - 58, 26, 22), c.lighter(130), 6);
    rect(p, QRectF(cx - w / 2, baseY - 12, 6, 12), QColor(40, 30, 20));
    rect(p, QRectF(cx + w / 2 - 6, baseY - 12, 6, 12), QColor(40, 30, 20));
}

// topY is the far edge of the table top, not the floor. The feet end at topY + depth + 5 + h, so
// the dining table, placed at base + 4 with depth 14 and h 34, stands at base + 57. The far edge
// is shorter by depth at both ends, which suggests perspective.
void drawTable(QPainter &p, qreal cx, qreal topY, qreal w, qreal h, const QColor &wood, qreal depth = 14)
{
    poly(p, {QPointF(cx - w / 2 + depth, topY), QPointF(cx + w / 2 - depth, topY), QPointF(cx + w / 2, topY + depth),
             QPointF(cx - w / 2, topY + depth)}, wood.lighter(115));
    rect(p, QRectF(cx - w / 2, topY + depth, w, 5), wood.darker(115));
    rect(p, QRectF(cx - w / 2 + 6, topY + depth + 5, 5, h), wood.darker(130));
    rect(p, QRectF(cx + w / 2 - 11, topY + depth + 5, 5, h), wood.darker(130));
}

// baseY is the floor line. The backrest goes on the side opposite to the facing direction: at the
// right for a chair facing left, otherwise at the left.
void drawChair(QPainter &p, qreal cx, qreal baseY, const QColor &c, bool facingLeft)
{
    const qreal back = facingLeft ? cx + 8 : cx - 14;
    rect(p, QRectF(back, baseY - 58, 6, 58), c.darker(120));
    rect(p, QRectF(cx - 14, baseY - 30, 28, 6), c);
    rect(p, QRectF(cx - 13, baseY - 24, 3, 24), c.darker(130));
    rect(p, QRectF(cx + 10, baseY - 24, 3, 24), c.darker(130));
}

// Lays the bed on the floor between the fractions u0 and u1, headboard against the back wall and
// foot at depth 0.55, slightly widened there by 0.04 at both ends. Everything follows floorPoint,
// so the bed fits whatever room shape was drawn.
void drawBed(QPainter &p, const Room &r, qreal u0, qreal u1, const QColor &cover, const QColor &wood)
{
    const QPointF bl = floorPoint(r, u0, 0), br = floorPoint(r, u1, 0);
    rect(p, QRectF(bl.x() - 6, r.y1 - 70, br.x() - bl.x() + 12, 70), wood, 6);
    const QPointF fl = floorPoint(r, u0 - 0.04, 0.55), fr = floorPoint(r, u1 + 0.04, 0.55);
    poly(p, {QPointF(bl.x(), r.y1 - 30), QPointF(br.x(), r.y1 - 30), QPointF(fr.x(), fr.y() - 34),
             QPointF(fl.x(), fl.y() - 34)}, QColor(245, 245, 240));
    // The cover starts 30% of the way from head to foot along both edges, leaving the sheet bare
    // for the pillows. With y1 = 200 the head edge is at 170 and the foot at 266 - 34 = 232, so
    // the cover begins at 170 + 62 * 0.3 = 188.6.
    poly(p, {QPointF(bl.x() + (fl.x() - bl.x()) * 0.3, r.y1 - 30 + (fl.y() - 34 - r.y1 + 30) * 0.3),
             QPointF(br.x() + (fr.x() - br.x()) * 0.3, r.y1 - 30 + (fr.y() - 34 - r.y1 + 30) * 0.3),
             QPointF(fr.x(), fr.y() - 34), QPointF(fl.x(), fl.y() - 34)}, cover);
    rect(p, QRectF(fl.x(), fl.y() - 34, fr.x() - fl.x(), 24), cover.darker(125));
    const qreal pw = (br.x() - bl.x()) * 0.36;
    rect(p, QRectF(bl.x() + 8, r.y1 - 44, pw, 16), Look::white, 6);
    rect(p, QRectF(br.x() - 8 - pw, r.y1 - 44, pw, 16), Look::white, 6);
}

// cx is the centre and baseY the floor line. The glow comes before the shade, which would
// otherwise be tinted by it.
void drawNightstand(QPainter &p, qreal cx, qreal baseY, const QColor &wood, const QColor &lamp)
{
    rect(p, QRectF(cx - 16, baseY - 32, 32, 32), wood, 3);
    rect(p, QRectF(cx - 12, baseY - 26, 24, 3), wood.darker(130));
    rect(p, QRectF(cx - 2, baseY - 48, 4, 16), QColor(60, 60, 60));
    QRadialGradient g(QPointF(cx, baseY - 56), 40);
    g.setColorAt(0, QColor(255, 220, 150, 120));
    g.setColorAt(1, QColor(255, 220, 150, 0));
    p.setBrush(g);
    p.drawEllipse(QPointF(cx, baseY - 56), 40, 40);
    poly(p, {QPointF(cx - 8, baseY - 66), QPointF(cx + 8, baseY - 66), QPointF(cx + 13, baseY - 48),
             QPointF(cx - 13, baseY - 48)}, lamp);
}

// The corners run around the outline: back left, back right, front right, front left. A round rug
// is the ellipse in the bounding box of those corners; the qMin and qMax are needed because a
// floor edge can lean left or right depending on which side of the vanishing point it lies.
void drawRug(QPainter &p, const Room &r, qreal u0, qreal u1, qreal d0, qreal d1, const QColor &c, bool round)
{
    const QPointF a = floorPoint(r, u0, d0), b = floorPoint(r, u1, d0), cc = floorPoint(r, u1, d1), d = floorPoint(r, u0, d1);
    if (round) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QRectF(QPointF(qMin(a.x(), d.x()), a.y()), QPointF(qMax(b.x(), cc.x()), cc.y())));
    } else {
        poly(p, {a, b, cc, d}, c);
    }
}

// Paints one room on the 600 x 320 grid in this order: shell, floor, window, furniture, vignette.
// n must be at least 1, since n - 1 selects the room type and the palette.
void paintRoomScene(QPainter &p, int n)
{
    Rng rng(quint32(n) * 977u);
    const int type = (n - 1) % 8;
    // The type repeats after eight numbers, but the palette moves on differently so that repeats
    // look different. Rooms 1 and 9 are both living rooms: 1 gets palette 5 % 12 = 5, and 9 gets
    // (45 + 1) % 12 = 10.
    const Palette pal = palettes[(n * 5 + (n - 1) / 8) % paletteCount];
    Room r;
    // These four draws shape the room and come first, so any draw placed before them would alter
    // the geometry of existing pictures. Their ranges keep x0 between 90 and 200 and x1 between
    // 400 and 510, which leaves both side walls visible.
    const qreal shift = rng.range(-40, 40);
    const qreal bw = rng.range(280, 340);
    r.x0 = 300 - bw / 2 + shift;
    r.x1 = 300 + bw / 2 + shift;
    r.y0 = rng.range(30, 46);
    r.y1 = rng.range(196, 214);
    // Centred between the side walls and 55% of the way down the back wall, so it lies well above
    // the floor line as floorPoint needs.
    r.vp = QPointF((r.x0 + r.x1) / 2, r.y0 + (r.y1 - r.y0) * 0.55);
    r.pal = pal;
    r.rng = &rng;
    // Alternate blocks of eight are flipped: rooms 1 to 8 are plain, 9 to 16 mirrored, 17 to 24
    // plain again. The transform maps x to 600 - x, so the code below can place the side window
    // and furniture as if nothing were flipped.
    const bool mirrored = ((n - 1) / 8) % 2 == 1;
    if (mirrored) {
        p.translate(600, 0);
        p.scale(-1, 1);
    }
    // Shell of the room.
    const QColor wall = pal.wall;
    // Ceiling and side walls run from the canvas corners to the corners of the back wall. Each
    // surface gets its own shade of the wall colour, as that is what makes the edges between them
    // visible.
    poly(p, {QPointF(0, 0), QPointF(600, 0), QPointF(r.x1, r.y0), QPointF(r.x0, r.y0)}, wall.lighter(112));
    poly(p, {QPointF(0, 0), QPointF(r.x0, r.y0), QPointF(r.x0, r.y1), QPointF(0, 320)}, wall.darker(112));
    poly(p, {QPointF(600, 0), QPointF(r.x1, r.y0), QPointF(r.x1, r.y1), QPointF(600, 320)}, wall.darker(124));
    QLinearGradient wg(0, r.y0, 0, r.y1);
    wg.setColorAt(0, wall.lighter(106));
    wg.setColorAt(1, wall);
    poly(p, {QPointF(r.x0, r.y0), QPointF(r.x1, r.y0), QPointF(r.x1, r.y1), QPointF(r.x0, r.y1)}, wg);
    if (type == 3) { // tiled bathroom wall
        p.setPen(QPen(wall.darker(115), 1));
        // Tiles cover the lower 60% of the back wall. Rows are counted upwards from the floor
        // line, so a partial row ends up at the top rather than at the floor.
        for (qreal y = r.y1 - 14; y > r.y0 + (r.y1 - r.y0) * 0.4; y -= 14)
            p.drawLine(QPointF(r.x0, y), QPointF(r.x1, y));
        for (qreal x = r.x0 + 14; x < r.x1; x += 14)
            p.drawLine(QPointF(x, r.y0 + (r.y1 - r.y0) * 0.4), QPointF(x, r.y1));
        p.setPen(Qt::NoPen);
    }
    // Floor.
    QLinearGradient fg(0, r.y1, 0, 320);
    fg.setColorAt(0, pal.floor.darker(115));
    fg.setColorAt(1, pal.floor.lighter(108));
    poly(p, {QPointF(r.x0, r.y1), QPointF(r.x1, r.y1), QPointF(600, 320), QPointF(0, 320)}, fg);
    // The floor lines fan out from the vanishing point and can leave the floor: with x0 = 150, x1
    // = 450, y1 = 200 and the vanishing point at y = 128, floorPoint at u = 0, d = 1 gives x =
    // -100, while the floor corner is at 0. The clip keeps such lines off the side walls, and the
    // save and restore pair lifts it again before the furniture is drawn.
    p.save();
    QPainterPath floorArea;
    floorArea.addPolygon(QPolygonF({QPointF(r.x0, r.y1), QPointF(r.x1, r.y1), QPointF(600, 320), QPointF(0, 320)}));
    p.setClipPath(floorArea);
    p.setPen(QPen(pal.floor.darker(pal.floorKind == 2 ? 104 : 125), 1));
    if (pal.floorKind != 2) {
        const int lines = pal.floorKind == 0 ? 14 : 8;
        for (int i = 1; i < lines; ++i) {
            const qreal u = qreal(i) / lines;
            p.drawLine(floorPoint(r, u, 0), floorPoint(r, u, 1.02));
        }
        // Gaps between the cross lines grow towards the viewer to imitate perspective: d takes
        // 0.08, 0.188, 0.361 and 0.637, and the next value, 1.08, ends the loop. Running u from -1
        // to 2 stretches the lines past the back wall's width, and the clip trims them.
        if (pal.floorKind == 1)
            for (qreal d = 0.08; d < 1; d = d * 1.6 + 0.06)
                p.drawLine(floorPoint(r, -1, d), floorPoint(r, 2, d));
    }
    p.restore();
    p.setPen(Qt::NoPen);
    rect(p, QRectF(r.x0, r.y1 - 5, r.x1 - r.x0, 5), wall.darker(140)); // skirting
    // Window on the back wall or on the left wall.
    const int sky = rng.range(0, 2);
    // Living and children's rooms get the side window without a random draw, because the test
    // stops early. Elsewhere the chance is 30%, and the bedroom, study and dining room put a
    // window on the back wall when it fails.
    const bool sideWindow = type == 0 || type == 6 || rng.chance(30);
    const QColor curtain = pal.accent.darker(105);
    if (sideWindow) {
        // t runs along the left wall from the canvas edge (0) to the room corner (1), and the
        // window covers 0.3 to 0.72 of it. Its upper and lower edges are blended between fixed
        // heights at the canvas edge and the back wall's own, so it tapers with the wall. With x0
        // = 150, y1 = 200, the lower edge rises from 235 at x = 45 to 214 at x = 108.
        const qreal t0 = 0.3, t1 = 0.72;
        const QPointF a(r.x0 * t0, r.y0 * t0 + 40 * (1 - t0)), b(r.x0 * t1, r.y0 * t1 + 40 * (1 - t1));
        const QPointF c(r.x0 * t1, r.y1 * t1 + 250 * (1 - t1)), d(r.x0 * t0, r.y1 * t0 + 250 * (1 - t0));
        poly(p, {a, b, c, d}, QColor(245, 245, 240));
        QLinearGradient sg(a, d);
        sg.setColorAt(0, sky == 2 ? QColor(20, 30, 60) : sky == 1 ? QColor(240, 150, 90) : QColor(120, 180, 235));
        sg.setColorAt(1, sky == 2 ? QColor(50, 60, 100) : sky == 1 ? QColor(250, 210, 140) : QColor(200, 230, 250));
        poly(p, {a + QPointF(4, 6), b + QPointF(3, 4), c - QPointF(-3, 4), d - QPointF(-4, 6)}, sg);
        poly(p, {(a + b) / 2 + QPointF(0, 4), (a + b) / 2 + QPointF(3, 4), (c + d) / 2 + QPointF(3, -4), (c + d) / 2 + QPointF(0, -4)},
             QColor(245, 245, 240));
    }
    // Furniture by room type.
    const qreal mid = (r.x0 + r.x1) / 2;
    // Furniture against the back wall stands 8 units in front of the floor line, so its feet rest
    // on the floor and not on the skirting.
    const qreal base = r.y1 + 8;
    QColor furn = pal.accent;
    // Within a case the order of calls is the order of depth: wall items first, then rugs, then
    // furniture from the wall towards the viewer.
    switch (type) {
    case 0: { // living room
        drawFrame(p, QRectF(mid - 40, r.y0 + 24, 80, 52), pal.accent, rng);
        drawRug(p, r, 0.15, 0.85, 0.15, 0.7, pal.accent.lighter(150), rng.chance(50));
        drawSofa(p, mid, base, 170, furn.darker(110));
        drawTable(p, mid + 10, base + 38, 110, 18, pal.wood);
        drawPlant(p, r.x1 - 26, base - 2, 1.1);
        drawCeilingLamp(p, mid, 30, pal.wood, rng.range(0, 2));
        break;
    }
    case 1: { // bedroom
        if (!sideWindow)
            drawWindow(p, QRectF(r.x1 - 80, r.y0 + 22, 56, 70), sky, curtain);
        drawFrame(p, QRectF(mid - 50, r.y0 + 20, 62, 44), pal.accent, rng);
        drawBed(p, r, 0.28, 0.72, pal.accent, pal.wood);
        // The fractions 0.17 and 0.83 place the stands on either side of the bed, which spans 0.28
        // to 0.72. Depth 0 is enough, as just the x position at the wall is taken.
        drawNightstand(p, floorPoint(r, 0.17, 0).x(), base, pal.wood, QColor(250, 240, 220));
        drawNightstand(p, floorPoint(r, 0.83, 0).x(), base, pal.wood, QColor(250, 240, 220));
        break;
    }
    case 2: { // kitchen
        const qreal top = r.y1 - 62;
        rect(p, QRectF(r.x0, top, r.x1 - r.x0, 62), pal.wood.lighter(120));
        // Doors are 40 wide with a gap of 4. The loop stops once a full door no longer fits before
        // x1, so the number of doors follows the random room width.
        for (qreal x = r.x0 + 4; x < r.x1 - 40; x += 44) {
            rect(p, QRectF(x, top + 12, 40, 46), pal.accent, 2);
            rect(p, QRectF(x + 16, top + 18, 8, 2), QColor(220, 220, 220));
        }
        rect(p, QRectF(r.x0 - 4, top, r.x1 - r.x0 + 8, 8), QColor(230, 228, 222));
        rect(p, QRectF(mid - 30, top - 2, 40, 4), QColor(30, 30, 30));
        for (qreal x = r.x0 + 10; x < r.x1 - 40; x += 52)
            rect(p, QRectF(x, r.y0 + 14, 48, 40), pal.accent.lighter(115), 2);
        rect(p, QRectF(r.x1 - 50, r.y0 + 40, 52, r.y1 - r.y0 - 40), QColor(210, 214, 218), 4);
        rect(p, QRectF(r.x1 - 44, r.y0 + 90, 3, 24), QColor(120, 120, 120));
        for (int i = 0; i < 2; ++i)
            drawCeilingLamp(p, mid - 50 + i * 90, 26, pal.accent.darker(120), 2);
        drawTable(p, mid, base + 50, 180, 24, pal.wood, 10);
        break;
    }
    case 3: { // bathroom
        rect(p, QRectF(mid - 70, r.y0 + 26, 60, 70), QColor(200, 225, 235), 6);
        p.fillRect(QRectF(mid - 64, r.y0 + 32, 48, 58), QColor(225, 240, 248));
        rect(p, QRectF(mid - 80, r.y1 - 70, 80, 14), QColor(245, 245, 245), 4);
        rect(p, QRectF(mid - 70, r.y1 - 56, 60, 50), pal.wood, 3);
        QPainterPath tub;
        tub.addRoundedRect(QRectF(mid + 20, r.y1 - 50, 130, 48), 20, 20);
        p.fillPath(tub, QColor(250, 250, 250));
        rect(p, QRectF(mid + 30, r.y1 - 46, 110, 10), QColor(180, 215, 235), 5);
        rect(p, QRectF(mid + 140, r.y1 - 80, 4, 34), QColor(160, 160, 160));
        rect(p, QRectF(r.x0 + 14, r.y0 + 60, 26, 50), pal.accent, 4);
        drawPlant(p, r.x1 - 18, base, 0.8);
        break;
    }
    case 4: { // study
        if (!sideWindow)
            drawWindow(p, QRectF(mid - 40, r.y0 + 20, 80, 64), sky, curtain);
        const qreal sx = r.x0 + 10;
        rect(p, QRectF(sx, r.y0 + 30, 70, r.y1 - r.y0 - 26), pal.wood, 2);
        for (int i = 0; i < 4; ++i) {
            const qreal y = r.y0 + 40 + i * 34;
            rect(p, QRectF(sx + 4, y + 24, 62, 4), pal.wood.darker(130));
            // Book heights cycle through 20, 18 and 16, and the top moves down by the same amount,
            // so the books all stand on the board at y + 24.
            for (int b = 0; b < 6; ++b)
                rect(p, QRectF(sx + 6 + b * 10, y + 4 + (b % 3) * 2, 8, 20 - (b % 3) * 2),
                     QColor::fromHsv((n * 40 + b * 50 + i * 20) % 360, 120, 200));
        }
        drawTable(p, mid + 40, r.y1 - 44, 150, 44, pal.wood, 8);
        rect(p, QRectF(mid + 10, r.y1 - 88, 60, 40), QColor(30, 34, 40), 3);
        p.fillRect(QRectF(mid + 14, r.y1 - 84, 52, 32), QColor(90, 150, 210));
        rect(p, QRectF(mid + 36, r.y1 - 48, 8, 6), QColor(30, 34, 40));
        drawChair(p, mid + 40, base + 44, pal.accent, false);
        break;
    }
    case 5: { // dining room
        if (!sideWindow)
            drawWindow(p, QRectF(r.x0 + 30, r.y0 + 24, 64, 70), sky, curtain);
        rect(p, QRectF(r.x1 - 120, r.y1 - 54, 110, 54), pal.wood.darker(110), 3);
        // The baseline is the top of the sideboard painted just before, which is 54 high, so the
        // plant stands on it.
        drawPlant(p, r.x1 - 30, r.y1 - 54, 0.7);
        drawCeilingLamp(p, mid, 60, pal.accent, 0);
        // Both chairs face the table from its ends and are drawn before it, so the table top
        // covers the parts behind it.
        drawChair(p, mid - 60, base + 40, pal.wood, false);
        drawChair(p, mid + 60, base + 40, pal.wood, true);
        drawTable(p, mid, base + 4, 150, 34, pal.wood);
        break;
    }
    case 6: { // children's room
        p.setPen(Qt::NoPen);
        // Hues are 51 degrees apart, so seven lights go once around the colour wheel; n turns the
        // whole set so that rooms differ.
        for (int i = 0; i < 7; ++i) {
            p.setBrush(QColor::fromHsv((i * 51 + n * 17) % 360, 150, 240));
            p.drawEllipse(QPointF(r.x0 + 20 + rng.range(0, int(r.x1 - r.x0 - 40)), r.y0 + 14 + rng.range(0, 50)), 5, 5);
        }
        drawRug(p, r, 0.2, 0.8, 0.2, 0.75, QColor::fromHsv((n * 30) % 360, 90, 230), true);
        drawBed(p, r, 0.52, 0.9, QColor::fromHsv((n * 45) % 360, 140, 220), pal.wood.lighter(120));
        for (int i = 0; i < 3; ++i)
            rect(p, QRectF(mid - 110 + i * 22, base + 30 - (i == 1 ? 20 : 0), 20, 20),
                 QColor::fromHsv((i * 120 + n * 9) % 360, 170, 235), 3);
        drawCeilingLamp(p, mid, 24, QColor(255, 210, 90), 1);
        break;
    }
    default: { // media room
        rect(p, QRectF(mid - 90, r.y0 + 26, 180, 100), QColor(22, 24, 28), 4);
        QLinearGradient tv(mid - 86, r.y0 + 30, mid + 86, r.y0 + 122);
        tv.setColorAt(0, pal.accent.lighter(130));
        tv.setColorAt(1, QColor(30, 40, 80));
        p.fillRect(QRectF(mid - 86, r.y0 + 30, 172, 92), tv);
        rect(p, QRectF(mid - 110, r.y1 - 34, 220, 30), pal.wood.darker(120), 3);
        rect(p, QRectF(r.x0 + 12, r.y1 - 110, 22, 106), QColor(40, 40, 44), 4);
        rect(p, QRectF(r.x1 - 34, r.y1 - 110, 22, 106), QColor(40, 40, 44), 4);
        p.setBrush(pal.accent.darker(130));
        p.drawEllipse(QRectF(mid - 150, base + 30, 90, 60));
        p.drawEllipse(QRectF(mid + 70, base + 34, 90, 56));
        break;
    }
    }
    // Soft vignette keeps the tiles calm under the caption.
    if (mirrored) {
        // Undoes the flip in reverse order, scale before translate, which returns the painter to
        // the scaling set up by paintRoom.
        p.scale(-1, 1);
        p.translate(-600, 0);
    }
    QLinearGradient v(0, 200, 0, 320);
    v.setColorAt(0, QColor(0, 0, 0, 0));
    v.setColorAt(1, QColor(0, 0, 0, 70));
    p.fillRect(QRectF(0, 200, 600, 120), v);
}

// room with n 1..52.
void paintRoom(QPainter &p, const ManifestEntry &e)
{
    // Width and height scale separately, so the scene fills the image whatever its proportions,
    // and a size that is not 600 : 320 stretches it. A 300 x 160 entry scales by 0.5 both ways.
    p.scale(e.size.width() / 600.0, e.size.height() / 320.0);
    // A missing or zero n becomes 1, because a negative n - 1 would produce a negative room type.
    paintRoomScene(p, qMax(1, e.n));
}

// ---- Mood pictures ----

void paintMood(QPainter &p, const ManifestEntry &e)
{
    // glyphs and hues are parallel tables of 23 entries, one pair per mood. A new mood needs an
    // entry in both, and the upper bound for n below must grow with them.
    static const char *glyphs[] = {"wb_twilight", "movie", "celebration", "restaurant", "menu_book", "bedtime",
                                   "light_mode", "spa", "music_note", "local_bar", "fitness_center",
                                   "self_improvement", "cake", "beach_access", "local_cafe", "sports_esports",
                                   "family_restroom", "nightlife", "local_florist", "pool", "fireplace", "tv",
                                   "weekend"};
    static const int hues[] = {20, 230, 300, 30, 45, 240, 50, 150, 270, 330, 0, 170, 340, 190, 25, 260, 200, 225,
                               110, 195, 15, 210, 35};
    // Numbers outside 1 to 23 fall back to the nearest end, which keeps the table lookups in
    // range.
    const int n = qBound(1, e.n, 23);
    const qreal W = e.size.width(), H = e.size.height();
    const int hue = hues[n - 1];
    QLinearGradient g(0, 0, W, H);
    g.setColorAt(0, QColor::fromHsv(hue, 150, 150));
    g.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 190, 50));
    p.fillRect(QRectF(0, 0, W, H), g);
    Rng rng(quint32(n) * 131u);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 16; ++i) {
        const qreal d = H * rng.real(0.06, 0.26);
        QRadialGradient b(QPointF(W * rng.real(0, 1), H * rng.real(0, 1)), d);
        // Adding 360 before the modulo keeps the hue from going negative: a base hue of 0 with an
        // offset of -30 becomes 330.
        const QColor c = QColor::fromHsv((hue + rng.range(-30, 30) + 360) % 360, 80, 255, rng.range(40, 90));
        b.setColorAt(0, c);
        // The disc keeps half its opacity out to 80% of the radius and then fades to nothing,
        // giving a soft but recognisable edge.
        b.setColorAt(0.8, QColor(c.red(), c.green(), c.blue(), c.alpha() / 2));
        b.setColorAt(1, QColor(c.red(), c.green(), c.blue(), 0));
        p.setBrush(b);
        p.drawEllipse(b.center(), d, d);
    }
    // The square is sized from the height and centred vertically, as 0.18 + 0.64 + 0.18 = 1, but
    // placed by the width. At 600 x 320 it spans x = 336 to about 541; an image narrower than
    // about 1.46 times its height would cut it off at the right.
    const QRectF icon(W * 0.56, H * 0.18, H * 0.64, H * 0.64);
    QRadialGradient halo(icon.center(), icon.width() * 0.75);
    halo.setColorAt(0, QColor(255, 255, 255, 70));
    halo.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(halo);
    p.drawEllipse(icon.center(), icon.width() * 0.75, icon.width() * 0.75);
    fillGlyph(p, QString::fromLatin1(glyphs[n - 1]), icon, QColor(255, 255, 255, 235));
    QLinearGradient shade(0, 0, 0, H * 0.35);
    shade.setColorAt(0, QColor(0, 0, 0, 80));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, 0, W, H * 0.35), shade);
}

// ---- Room views of the 3D view: one room in isometric projection ----

// Dimetric view from 22 degrees above the floor's diagonal.
constexpr qreal cosA = 0.927, sinA = 0.375;

// Projects room units to pixels: s is the number of pixels per unit and o the image position of
// the room's back corner (0, 0, 0). Growing x moves right and down, growing y left and down,
// growing z straight up.
struct Iso
{
    qreal s;
    QPointF o;
    QPointF at(qreal x, qreal y, qreal z) const
    {
        // For s = 10, the point (2, 1, 1) lies (2 - 1) * 0.927 * 10 = 9.27 right of o and 3 *
        // 0.375 * 10 - 10 = 1.25 below it.
        return o + QPointF((x - y) * cosA * s, (x + y) * sinA * s - z * s);
    }
};

// Draws just the three faces that point at the viewer: the one at x + w, the one at y + d and the
// top. Their different shades stand in for light. A z above 0 raises the whole box, for things
// that stand on others.
void isoBox(QPainter &p, const Iso &iso, qreal x, qreal y, qreal w, qreal d, qreal h, const QColor &c, qreal z = 0)
{
    poly(p, {iso.at(x + w, y, z), iso.at(x + w, y + d, z), iso.at(x + w, y + d, z + h), iso.at(x + w, y, z + h)}, c.darker(135));
    poly(p, {iso.at(x, y + d, z), iso.at(x + w, y + d, z), iso.at(x + w, y + d, z + h), iso.at(x, y + d, z + h)}, c.darker(112));
    poly(p, {iso.at(x, y, z + h), iso.at(x + w, y, z + h), iso.at(x + w, y + d, z + h), iso.at(x, y + d, z + h)}, c.lighter(112));
}

// The small default z barely lifts the patch; what puts a rug over the floor and under the
// furniture is being painted between them.
void isoFlat(QPainter &p, const Iso &iso, qreal x, qreal y, qreal w, qreal d, const QColor &c, qreal z = 0.02)
{
    poly(p, {iso.at(x, y, z), iso.at(x + w, y, z), iso.at(x + w, y + d, z), iso.at(x, y + d, z)}, c);
}

// Filled by position in the lists below, so the order matters: place, size, height, then colour,
// and the lift z last.
struct Furniture { qreal x, y, w, d, h; QColor c; qreal z; };

void paintView3d(QPainter &p, const ManifestEntry &e)
{
    const int n = qMax(1, e.n);
    const qreal W = e.size.width(), H = e.size.height();
    QLinearGradient bg(0, 0, 0, H);
    bg.setColorAt(0, Look::background.lighter(118));
    bg.setColorAt(1, Look::background.darker(115));
    p.fillRect(QRectF(0, 0, W, H), bg);
    Rng rng(quint32(n) * 7919u);
    const Palette pal = palettes[(n * 3 + 1) % paletteCount];
    // Room size in units depends on n: 10 to 12 wide and 7 or 8 deep, with walls 2.6 high. Fixed
    // furniture positions below have to fit the smallest room, 10 x 7.
    const qreal RW = 10 + (n % 3), RD = 7 + (n % 2), WH = 2.6;
    Iso iso;
    // Takes the largest scale at which the projected room fits both ways, with 1.0 unit to spare
    // in width and 0.8 in height. For n = 1 the room is 11 x 8, so a 600 x 400 image allows 600 /
    // 18.613 = 32.2 by width and 400 / 10.525 = 38.0 by height, and 32.2 is used.
    iso.s = qMin(W / ((RW + RD) * cosA + 1.0), H / ((RW + RD) * sinA + WH + 0.8));
    const qreal planW = (RW + RD) * cosA * iso.s;
    // Centres the drawing. The leftmost point is the floor corner at y = RD and the highest one
    // the wall top above the back corner, so the origin is moved right and down by those
    // distances.
    iso.o = QPointF((W - planW) / 2 + RD * cosA * iso.s, (H - ((RW + RD) * sinA + WH) * iso.s) / 2 + WH * iso.s);
    // Floor with its pattern.
    isoFlat(p, iso, 0, 0, RW, RD, pal.floor, 0);
    p.setPen(QPen(pal.floor.darker(118), 1));
    // These lines are drawn for every floor kind; tiles add the crossing set below.
    for (qreal x = 1; x < RW; x += 1)
        p.drawLine(iso.at(x, 0, 0), iso.at(x, RD, 0));
    if (pal.floorKind == 1)
        for (qreal y = 1; y < RD; y += 1)
            p.drawLine(iso.at(0, y, 0), iso.at(RW, y, 0));
    p.setPen(Qt::NoPen);
    // Back walls with a window and a door.
    poly(p, {iso.at(0, 0, 0), iso.at(RW, 0, 0), iso.at(RW, 0, WH), iso.at(0, 0, WH)}, pal.wall.darker(104));
    poly(p, {iso.at(0, 0, 0), iso.at(0, RD, 0), iso.at(0, RD, WH), iso.at(0, 0, WH)}, pal.wall.darker(122));
    // The upper limit keeps the window on the wall: in a room 10 wide, wx is at most 6 and the
    // window ends at 8.4. The door below is bounded in the same way by the room's depth.
    const qreal wx = rng.range(2, int(RW) - 4);
    poly(p, {iso.at(wx, 0, 0.9), iso.at(wx + 2.4, 0, 0.9), iso.at(wx + 2.4, 0, 2.2), iso.at(wx, 0, 2.2)}, QColor(245, 245, 240));
    poly(p, {iso.at(wx + 0.1, 0, 1.0), iso.at(wx + 2.3, 0, 1.0), iso.at(wx + 2.3, 0, 2.1), iso.at(wx + 0.1, 0, 2.1)}, QColor(150, 200, 240));
    const qreal dy = rng.range(1, int(RD) - 2);
    poly(p, {iso.at(0, dy, 0), iso.at(0, dy + 1.1, 0), iso.at(0, dy + 1.1, 2.1), iso.at(0, dy, 2.1)}, pal.wood);
    // Wall tops give the walls their thickness.
    poly(p, {iso.at(-0.2, -0.2, WH), iso.at(RW, -0.2, WH), iso.at(RW, 0, WH), iso.at(0, 0, WH), iso.at(0, RD, WH), iso.at(-0.2, RD, WH)},
         QColor(235, 238, 240));
    // Furniture by room kind.
    QVector<Furniture> furniture;
    const QColor a = pal.accent, w = pal.wood;
    // The kinds are numbered separately from those in paintRoomScene: 3 is an office here but a
    // bathroom there. Positions written as RW minus something keep a piece near the far end of the
    // wall as the room width varies.
    switch ((n - 1) % 8) {
    case 0: // living room
        furniture << Furniture{1, 0.3, 4, 1.1, 0.8, a, 0} << Furniture{1.8, 2.6, 2.4, 1.2, 0.45, w, 0}
               << Furniture{RW - 1.6, 0.3, 1.2, 0.5, 1.2, QColor(40, 40, 44), 0} << Furniture{0.2, 4, 1, 2.4, 0.8, a.darker(110), 0};
        // Rugs are painted at once, while boxes are only collected, so a rug ends up beneath the
        // furniture whatever its position.
        isoFlat(p, iso, 1, 2, 5, 3, a.lighter(150));
        break;
    case 1: // bedroom
        furniture << Furniture{2.5, 0.2, 3.2, 4.2, 0.6, QColor(240, 240, 236), 0} << Furniture{1.5, 0.2, 0.8, 0.6, 0.6, w, 0}
               << Furniture{5.9, 0.2, 0.8, 0.6, 0.6, w, 0} << Furniture{RW - 1.2, 0.2, 1, 3, 2.1, w.darker(110), 0};
        // The bed cover is a thin box lifted to 0.6, the height of the mattress it lies on.
        furniture << Furniture{2.5, 1.8, 3.2, 2.6, 0.1, a, 0.6};
        break;
    case 2: // kitchen
        furniture << Furniture{0.2, 0.2, RW - 2, 0.8, 0.9, a, 0} << Furniture{RW - 1.6, 0.2, 1.2, 0.9, 2.0, QColor(215, 218, 222), 0}
               << Furniture{3, 3, 3.5, 1.4, 0.95, w, 0} << Furniture{0.2, 1.2, 0.8, 3, 0.9, a, 0};
        break;
    case 3: // office
        furniture << Furniture{1.5, 0.3, 3, 1, 0.75, w, 0} << Furniture{2.6, 0.45, 0.9, 0.2, 0.5, QColor(30, 34, 40), 0.75}
               << Furniture{2.8, 1.6, 0.7, 0.7, 0.5, a, 0} << Furniture{RW - 1, 0.2, 0.7, 3.2, 2.1, w.darker(115), 0}
               << Furniture{6, 3.5, 2.4, 1.2, 0.75, w, 0};
        break;
    case 4: // dining
        furniture << Furniture{3, 2, 4, 2, 0.75, w, 0} << Furniture{3.4, 1.3, 0.6, 0.6, 0.45, a, 0} << Furniture{5.6, 1.3, 0.6, 0.6, 0.45, a, 0}
               << Furniture{3.4, 4.2, 0.6, 0.6, 0.45, a, 0} << Furniture{5.6, 4.2, 0.6, 0.6, 0.45, a, 0}
               << Furniture{0.2, 0.2, 2.5, 0.6, 0.9, w.darker(120), 0};
        break;
    case 5: // bathroom
        furniture << Furniture{0.2, 0.2, 3.2, 1.5, 0.6, QColor(248, 248, 248), 0} << Furniture{5, 0.2, 1.2, 0.6, 0.85, w, 0}
               << Furniture{7, 0.2, 1.2, 1.2, 2.1, QColor(190, 220, 235), 0};
        isoFlat(p, iso, 3.8, 1.2, 2, 1.2, a.lighter(140));
        break;
    case 6: // children's room
        furniture << Furniture{0.2, 0.2, 1.4, 3.2, 0.5, QColor::fromHsv(n * 40 % 360, 140, 220), 0}
               << Furniture{4, 3, 0.5, 0.5, 0.5, QColor(240, 100, 90), 0} << Furniture{4.6, 3.1, 0.5, 0.5, 0.5, QColor(90, 180, 240), 0}
               << Furniture{4.3, 3.05, 0.5, 0.5, 0.5, QColor(250, 210, 80), 0.5} << Furniture{RW - 2.2, 0.2, 2, 0.6, 1.4, w, 0};
        isoFlat(p, iso, 2.5, 2, 4, 3, QColor::fromHsv((n * 40 + 180) % 360, 80, 230));
        break;
    default: // open plan
        furniture << Furniture{0.2, 0.2, 4, 0.8, 0.9, a, 0} << Furniture{1, 2.4, 2.6, 1.2, 0.95, w, 0}
               << Furniture{6, 0.4, 3.6, 1, 0.8, a.darker(115), 0} << Furniture{6.8, 2.4, 1.8, 1, 0.4, w, 0};
        break;
    }
    // Pieces nearer the back corner are painted first so that nearer ones cover them, and z in the
    // sum puts stacked items after their support. The mattress scores 2.5 + 0.2 = 2.7 and its
    // cover 2.5 + 1.8 + 0.6 = 4.9, so the cover is drawn on top. Each piece is judged by its back
    // corner alone, so check the overlaps when adding large or long ones.
    std::sort(furniture.begin(), furniture.end(), [](const Furniture &l, const Furniture &r) {
        return l.x + l.y + l.z < r.x + r.y + r.z;
    });
    for (const Furniture &pc : furniture)
        isoBox(p, iso, pc.x, pc.y, pc.w, pc.d, pc.h, pc.c, pc.z);
}

// ---- Security mode pictures ----

void paintSecurity(QPainter &p, const ManifestEntry &e)
{
    const QString mode = e.args.value(0);
    const qreal W = e.size.width(), H = e.size.height();
    QColor top, bottom, glowColour;
    QString glyph;
    if (mode == QLatin1String("vacation")) {
        top = QColor(64, 160, 220); bottom = QColor(240, 200, 130); glyph = QStringLiteral("beach_access");
        glowColour = QColor(255, 230, 140);
    } else if (mode == QLatin1String("away")) {
        top = QColor(96, 120, 150); bottom = QColor(40, 56, 74); glyph = QStringLiteral("directions_car");
        glowColour = QColor(200, 220, 240);
    } else if (mode == QLatin1String("night")) {
        top = QColor(14, 20, 48); bottom = QColor(44, 52, 96); glyph = QStringLiteral("nights_stay");
        glowColour = QColor(250, 240, 200);
    } else {
        top = QColor(70, 140, 90); bottom = QColor(30, 60, 46); glyph = QStringLiteral("lock_open");
        glowColour = QColor(200, 255, 200);
    }
    QLinearGradient g(0, 0, 0, H);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(QRectF(0, 0, W, H), g);
    Rng rng(qHash(mode));
    p.setPen(Qt::NoPen);
    if (mode == QLatin1String("night"))
        for (int i = 0; i < 40; ++i) {
            p.setBrush(QColor(255, 255, 255, rng.range(80, 220)));
            // Star radii of 1 to 3 pixels are meant for a width of 480 and grow with the image, so
            // a picture 960 wide has stars of 2 to 6.
            const qreal d = rng.real(1, 3) * W / 480;
            p.drawEllipse(QPointF(W * rng.real(0, 1), H * rng.real(0, 0.7)), d, d);
        }
    if (mode == QLatin1String("vacation")) {
        QRadialGradient sun(QPointF(W * 0.82, H * 0.22), H * 0.3);
        sun.setColorAt(0, QColor(255, 240, 170));
        sun.setColorAt(0.4, QColor(255, 220, 120, 200));
        sun.setColorAt(1, QColor(255, 220, 120, 0));
        p.setBrush(sun);
        p.drawEllipse(sun.center(), H * 0.3, H * 0.3);
        // Sea from 62% to 76% of the height and sand from there to the bottom, with no gap between
        // the bands.
        p.setBrush(QColor(40, 130, 190));
        p.drawRect(QRectF(0, H * 0.62, W, H * 0.14));
        p.setBrush(QColor(236, 206, 150));
        p.drawRect(QRectF(0, H * 0.76, W, H * 0.24));
    } else {
        // A house on the horizon.
        const QColor house = mode == QLatin1String("night") ? QColor(20, 24, 40) : bottom.darker(150);
        p.setBrush(house);
        p.drawRect(QRectF(0, H * 0.8, W, H * 0.2));
        // The walls end at 0.46 + 0.34 = 0.8 of the height, exactly where the ground begins.
        // Changing one of these numbers without the others lifts the house off the ground or sinks
        // it.
        const QRectF hr(W * 0.56, H * 0.46, W * 0.3, H * 0.34);
        p.drawRect(hr);
        p.drawPolygon(QPolygonF({QPointF(hr.left() - W * 0.03, hr.top()), QPointF(hr.center().x(), hr.top() - H * 0.2),
                                 QPointF(hr.right() + W * 0.03, hr.top())}));
        // Lit windows need exactly "disarm"; the other modes that show a house get dark ones.
        const QColor windowColour = mode == QLatin1String("disarm") ? QColor(255, 220, 140) : QColor(70, 80, 100);
        p.setBrush(windowColour);
        p.drawRect(QRectF(hr.left() + hr.width() * 0.15, hr.top() + hr.height() * 0.2, hr.width() * 0.22, hr.height() * 0.25));
        p.drawRect(QRectF(hr.left() + hr.width() * 0.63, hr.top() + hr.height() * 0.2, hr.width() * 0.22, hr.height() * 0.25));
        p.setBrush(house.lighter(140));
        p.drawRect(QRectF(hr.center().x() - hr.width() * 0.1, hr.bottom() - hr.height() * 0.45, hr.width() * 0.2, hr.height() * 0.45));
    }
    // Sides are taken from the height so the icon stays square, while x follows the width. Night
    // puts it high in the sky, and away sets it low, across the edge of the ground.
    const QRectF icon = mode == QLatin1String("vacation") ? QRectF(W * 0.52, H * 0.28, H * 0.5, H * 0.5)
                      : mode == QLatin1String("night")    ? QRectF(W * 0.7, H * 0.06, H * 0.3, H * 0.3)
                      : mode == QLatin1String("away")     ? QRectF(W * 0.3, H * 0.62, H * 0.3, H * 0.3)
                                                          : QRectF(W * 0.3, H * 0.3, H * 0.36, H * 0.36);
    fillGlyph(p, glyph, icon, glowColour);
    // Darker left side keeps the caption readable.
    QLinearGradient shade(0, 0, W * 0.5, 0);
    shade.setColorAt(0, QColor(0, 0, 0, 90));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, 0, W * 0.5, H), shade);
}

} // namespace

// The keys are the names by which a picture asks for its painter. QHash::insert replaces an
// existing entry, so a name used by another register function would silently lose one of the two
// painters.
void registerScenePainters(QHash<QString, Painter> &map)
{
    map.insert(QStringLiteral("room"), paintRoom);
    map.insert(QStringLiteral("mood"), paintMood);
    map.insert(QStringLiteral("view3d"), paintView3d);
    map.insert(QStringLiteral("security-scene"), paintSecurity);
}
