/*
 * Turns the manifest text into a flat list of entries. readManifest() goes line by line: an
 * @material line gives one entry per icon name, while a four-field line gives one entry per number
 * of its range, as expanded by expandRange(). Both kinds pass through the same path checks before
 * they are appended. The first error ends the reading with a message that carries the file name
 * and line number, and entries appended before it stay in the caller's vector.
 */
#include "Manifest.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

// Expands the first range found in the text; text without one comes back unchanged, paired with 0.
// For example "a{08..10}.png" gives a08.png, a09.png and a10.png, paired with 8, 9 and 10.
QVector<QPair<QString, int>> expandRange(const QString &text, bool &ok)
{
    ok = true;
    static const QRegularExpression re(QStringLiteral("\\{(\\d+)\\.\\.(\\d+)\\}"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return {qMakePair(text, 0)};
    const int from = m.captured(1).toInt();
    const int to = m.captured(2).toInt();
    // A leading zero in the lower bound asks for padding to that bound's length; "{1..23}" has
    // none and stays unpadded.
    const int width = m.captured(1).startsWith(QLatin1Char('0')) ? m.captured(1).size() : 0;
    // Descending ranges are refused, and the limit on the span keeps a mistyped bound from
    // producing a huge list.
    if (to < from || to - from > 10000) {
        ok = false;
        return {};
    }
    QVector<QPair<QString, int>> out;
    for (int n = from; n <= to; ++n) {
        // Each round starts from a fresh copy, because the match position is only valid for the
        // original text.
        QString t = text;
        t.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')));
        out.append(qMakePair(t, n));
    }
    return out;
}

static bool parseSize(const QString &text, QSize &size)
{
    // "-" marks a file without a picture size: the size is left invalid, yet the line is accepted.
    if (text == QLatin1String("-")) {
        size = QSize();
        return true;
    }
    const QStringList wh = text.split(QLatin1Char('x'));
    bool okW = false, okH = false;
    // With other than two parts both flags stay false, so "64" is refused while "64x36" passes.
    if (wh.size() == 2)
        size = QSize(wh[0].toInt(&okW), wh[1].toInt(&okH));
    return okW && okH && size.width() > 0 && size.height() > 0;
}

bool readManifest(const QString &fileName, QVector<ManifestEntry> &entries, QString &error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot read %1").arg(fileName);
        return false;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    QSet<QString> seen;
    int lineNo = 0;
    // Returns false in every case, so callers can set the error and leave in one statement.
    auto fail = [&](const QString &why) {
        error = QStringLiteral("%1:%2: %3").arg(fileName).arg(lineNo).arg(why);
        return false;
    };
    auto add = [&](ManifestEntry e) {
        // The set covers the whole run, so a path produced by a range also collides with the same
        // path written out on another line.
        if (seen.contains(e.path))
            return fail(QStringLiteral("%1 is listed twice").arg(e.path));
        if (!e.path.startsWith(QLatin1String("myImages/")) && !e.path.startsWith(QLatin1String("myFiles/")))
            return fail(QStringLiteral("%1 is outside myImages/ and myFiles/").arg(e.path));
        seen.insert(e.path);
        entries.append(e);
        return true;
    };
    while (!in.atEnd()) {
        const QString raw = in.readLine();
        ++lineNo;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The 10 used below is the length of this prefix, including its space.
        if (line.startsWith(QLatin1String("@material "))) {
            // @material <category> | name name=fontglyph ...
            const QStringList parts = line.mid(10).split(QLatin1Char('|'));
            if (parts.size() != 2)
                return fail(QStringLiteral("expected '@material category | names'"));
            const QString category = parts[0].trimmed();
            const QStringList names = parts[1].split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString &item : names) {
                // "home=house" names the file after home but draws the glyph house; without "="
                // one word serves as both.
                const QString name = item.section(QLatin1Char('='), 0, 0);
                const QString glyph = item.contains(QLatin1Char('=')) ? item.section(QLatin1Char('='), 1) : name;
                ManifestEntry e;
                e.path = QStringLiteral("myImages/icons/qtmaterial/%1/svg/production/ic_%2_24px.svg").arg(category, name);
                e.size = QSize(24, 24);
                e.painter = QStringLiteral("material");
                e.args = QStringList{glyph};
                e.description = QStringLiteral("Material icon %1/%2").arg(category, name);
                e.line = lineNo;
                if (!add(e))
                    return false;
            }
            continue;
        }
        const QStringList parts = line.split(QLatin1Char('|'));
        // The count must be exact, so a description cannot contain "|".
        if (parts.size() != 4)
            return fail(QStringLiteral("expected 'path | size | painter args | description'"));
        // Holds what all the files of this line share; path, number and description are filled in
        // per copy below.
        ManifestEntry proto;
        if (!parseSize(parts[1].trimmed(), proto.size))
            return fail(QStringLiteral("bad size '%1'").arg(parts[1].trimmed()));
        const QStringList painter = parts[2].trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (painter.isEmpty())
            return fail(QStringLiteral("no painter"));
        proto.painter = painter.first();
        proto.args = painter.mid(1);
        proto.line = lineNo;
        bool ok = false;
        const auto paths = expandRange(parts[0].trimmed(), ok);
        if (!ok)
            return fail(QStringLiteral("bad range"));
        for (const auto &p : paths) {
            ManifestEntry e = proto;
            e.path = p.first;
            e.n = p.second;
            e.description = parts[3].trimmed();
            // A line without a range has n = 0 and keeps its description as written. Otherwise the
            // number goes in without padding, so 08 in a path reads 8 here.
            if (e.n)
                e.description.replace(QLatin1String("{n}"), QString::number(e.n));
            if (!add(e))
                return false;
        }
    }
    if (entries.isEmpty())
        return fail(QStringLiteral("no entries"));
    return true;
}
