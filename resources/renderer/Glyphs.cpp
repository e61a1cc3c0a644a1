/*
 * Turns icon names into outlines and SVG text. load() fills the static font and the
 * name-to-code-point table; path24() resolves a name through both and caches the outline, and
 * path() and svg() build on that result. Only path24() takes a lock, so load() has to finish
 * before any thread starts to draw.
 */
#include "Glyphs.h"

#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QTextStream>

QRawFont Glyphs::s_font;
QHash<QString, uint> Glyphs::s_codepoints;
QHash<QString, QPainterPath> Glyphs::s_cache;

bool Glyphs::load(const QString &fontFile, const QString &codepointFile, QString &error)
{
    // At a pixel size of 24 the outlines already come out in grid units, and without hinting their
    // points are not pulled onto whole pixels.
    s_font.loadFromFile(fontFile, 24, QFont::PreferNoHinting);
    if (!s_font.isValid()) {
        error = QStringLiteral("cannot load the icon font %1").arg(fontFile);
        return false;
    }
    QFile file(codepointFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot read %1").arg(codepointFile);
        return false;
    }
    // Lines such as:  "ac_unit": eb3b,   (or "ac_unit eb3b" in a plain codepoints list)
    static const QRegularExpression re(QStringLiteral("^\\s*\"?([a-z0-9_]+)\"?:?\\s+([0-9a-f]{4,5}),?\\s*$"));
    QTextStream in(&file);
    while (!in.atEnd()) {
        // Lines that do not match are skipped. "ac_unit": eb3b, gives the name ac_unit and the
        // value 0xeb3b, and a repeated name keeps its last value.
        const QRegularExpressionMatch m = re.match(in.readLine());
        if (m.hasMatch())
            s_codepoints.insert(m.captured(1), m.captured(2).toUInt(nullptr, 16));
    }
    // A file of another format opens without trouble but yields few matches, so a low count is
    // reported as a failure.
    if (s_codepoints.size() < 100) {
        error = QStringLiteral("no icon code points in %1").arg(codepointFile);
        return false;
    }
    return true;
}

bool Glyphs::has(const QString &name)
{
    return s_codepoints.contains(name);
}

QPainterPath Glyphs::path24(const QString &name)
{
    static QMutex mutex; // the renderer draws on several threads
    // Held until return, because both the lookup and the insert below touch the shared cache.
    QMutexLocker lock(&mutex);
    auto cached = s_cache.constFind(name);
    if (cached != s_cache.constEnd())
        return *cached;
    QPainterPath p;
    const auto it = s_codepoints.constFind(name);
    if (it != s_codepoints.constEnd()) {
        const uint cp = *it;
        const QString text = QString::fromUcs4(&cp, 1);
        const QVector<quint32> glyphs = s_font.glyphIndexesForString(text);
        // Index 0 is the font's missing-glyph shape; it counts as not found, so no placeholder box
        // is drawn.
        if (!glyphs.isEmpty() && glyphs.first() != 0) {
            p = s_font.pathForGlyph(glyphs.first());
            // The font's em box is the 24-unit icon grid, standing on the baseline.
            p.translate(0, s_font.ascent());
            p.setFillRule(Qt::WindingFill);
        }
    }
    // Unknown names are cached too, as an empty path.
    s_cache.insert(name, p);
    return p;
}

QPainterPath Glyphs::path(const QString &name, const QRectF &rect)
{
    QTransform t;
    // Qt applies the later call first, so points are scaled and then moved: with rect (10, 20, 48,
    // 48) the grid point (12, 12) lands on (34, 44).
    t.translate(rect.x(), rect.y());
    t.scale(rect.width() / 24.0, rect.height() / 24.0);
    return t.map(path24(name));
}

static QString num(qreal v)
{
    QString s = QString::number(v, 'f', 3);
    // "12.500" becomes "12.5" and "3.000" becomes "3". The test for a point stops the loop before
    // it eats the zeros of a whole number such as "10".
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

QByteArray Glyphs::svg(const QString &name)
{
    const QPainterPath p = path24(name);
    QString d;
    for (int i = 0; i < p.elementCount(); ++i) {
        const QPainterPath::Element e = p.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // A new contour starts here, so the previous one is closed first; the last one is
            // closed after the loop.
            if (!d.isEmpty())
                d += QLatin1String("Z");
            d += QLatin1Char('M') + num(e.x) + QLatin1Char(' ') + num(e.y);
            break;
        case QPainterPath::LineToElement:
            d += QLatin1Char('L') + num(e.x) + QLatin1Char(' ') + num(e.y);
            break;
        case QPainterPath::CurveToElement: {
            // A curve takes three elements: this one holds the first control point, the next two
            // hold the second control point and the end point. Hence the jump by 2 below.
            const QPainterPath::Element c2 = p.elementAt(i + 1);
            const QPainterPath::Element to = p.elementAt(i + 2);
            d += QLatin1Char('C') + num(e.x) + QLatin1Char(' ') + num(e.y) + QLatin1Char(' ')
                + num(c2.x) + QLatin1Char(' ') + num(c2.y) + QLatin1Char(' ')
                + num(to.x) + QLatin1Char(' ') + num(to.y);
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (!d.isEmpty())
        d += QLatin1Char('Z');
    const QString doc = QStringLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\">"
        "<path fill=\"#000000\" fill-rule=\"nonzero\" d=\"%1\"/></svg>\n").arg(d);
    return doc.toUtf8();
}
