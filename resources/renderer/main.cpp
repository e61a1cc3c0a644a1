// rur-resource-renderer: draws every picture, icon and sound listed in the manifest into a
// folder, and writes the .qrc that compiles them in; or draws a contact sheet of them.

#include "Glyphs.h"
#include "Manifest.h"
#include "Painters.h"
#include "Sounds.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTextStream>

#include <QThread>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// Set once in main before render starts its threads; the workers only read it, so it needs no
// lock.
QString g_robotoDir;

void fail(const QString &text)
{
    std::fprintf(stderr, "rur-resource-renderer: %s\n", qPrintable(text));
}

// Creates missing folders and reports its own errors, so callers only pass the failure on.
// QSaveFile writes to a temporary file and replaces the target at commit, so a failed write leaves
// the old content in place.
bool writeFile(const QString &fileName, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile existing(fileName);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == data)
        return true; // unchanged: keep its time stamp
    // Release the old file before it is replaced; some platforms refuse to replace a file that is
    // still open.
    existing.close();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        fail(QStringLiteral("cannot write %1").arg(fileName));
        return false;
    }
    return true;
}

// The kind picks the image format in encodeImage and is stored in the index, where contactSheet
// sorts by it. The font painter wins over the suffix, and a suffix outside the list becomes
// "file".
QString kindOf(const ManifestEntry &e)
{
    const QString suffix = QFileInfo(e.path).suffix().toLower();
    if (e.painter == QLatin1String("font"))
        return QStringLiteral("font");
    if (suffix == QLatin1String("png") || suffix == QLatin1String("jpg") || suffix == QLatin1String("svg")
        || suffix == QLatin1String("ico") || suffix == QLatin1String("wav"))
        return suffix;
    return QStringLiteral("file");
}

// Returns empty data when encoding fails, which render takes as a failed entry.
QByteArray encodeImage(const QImage &image, const QString &kind)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, kind.toLatin1());
    if (kind == QLatin1String("jpg")) {
        writer.setQuality(90);
        writer.setOptimizedWrite(true);
    }
    // JPEG has no alpha channel, so the picture is made opaque first; the other formats keep their
    // transparency.
    const QImage out = kind == QLatin1String("jpg") ? image.convertToFormat(QImage::Format_RGB32) : image;
    if (!writer.write(out)) {
        fail(QStringLiteral("cannot encode %1: %2").arg(kind, writer.errorString()));
        return {};
    }
    return data;
}

// Turns one manifest entry into the bytes of its file. The special painters material, sound and
// font are tried first, and other names are looked up among the picture painters. Empty data means
// failure. It runs on several threads at once, so it must not change shared state.
QByteArray makeEntry(const ManifestEntry &e, const QString &kind)
{
    const QString where = QStringLiteral("manifest line %1 (%2)").arg(e.line).arg(e.path);
    if (e.painter == QLatin1String("material")) {
        // A glyph that exists but has an empty outline is refused too, as it would give a blank
        // icon.
        if (!Glyphs::has(e.args.value(0)) || Glyphs::path24(e.args.value(0)).isEmpty()) {
            fail(QStringLiteral("%1: the icon font has no glyph '%2'").arg(where, e.args.value(0)));
            return {};
        }
        return Glyphs::svg(e.args.value(0));
    }
    if (e.painter == QLatin1String("sound")) {
        const QByteArray wav = Sounds::wav(e.args.value(0));
        if (wav.isEmpty())
            fail(QStringLiteral("%1: unknown sound '%2'").arg(where, e.args.value(0)));
        return wav;
    }
    if (e.painter == QLatin1String("font")) {
        // Font files are copied unchanged; the argument is a file name relative to the Roboto
        // folder.
        QFile font(QDir(g_robotoDir).filePath(e.args.value(0)));
        if (!font.open(QIODevice::ReadOnly)) {
            fail(QStringLiteral("%1: cannot read %2").arg(where, font.fileName()));
            return {};
        }
        return font.readAll();
    }
    const auto painter = picturePainters().constFind(e.painter);
    if (painter == picturePainters().constEnd()) {
        fail(QStringLiteral("%1: unknown painter '%2'").arg(where, e.painter));
        return {};
    }
    // A default QSize is invalid, so this catches an entry for which no size was set.
    if (!e.size.isValid()) {
        fail(QStringLiteral("%1: a picture needs a size").arg(where));
        return {};
    }
    QImage image(e.size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so clear it before a painter draws on only part of it.
    image.fill(Qt::transparent);
    {
        // The inner block destroys the painter, which ends the drawing before encodeImage reads
        // the pixels.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        (*painter)(p, e);
    }
    return encodeImage(image, kind);
}

// The ampersand has to go first, or the ones added by the other replacements would be escaped
// again: "a<b" would end as "a&amp;lt;b" instead of "a&lt;b".
QString xmlEscape(QString s)
{
    return s.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

// Returns the exit code: 0 when everything was written, 1 at the first failure. All contents are
// made in memory before the first file is written, so a failed run may have replaced some
// resources but not yet the .qrc or the index.
int render(const QString &manifestFile, const QString &outDir, const QString &qrcFile, const QString &indexFile)
{
    QVector<ManifestEntry> entries;
    QString error;
    if (!readManifest(manifestFile, entries, error)) {
        fail(error);
        return 1;
    }
    QString qrc = QStringLiteral("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n");
    QString index;
    const QDir out(outDir);
    // File paths in the .qrc are relative to the folder of the .qrc itself, not to the working
    // folder.
    const QDir qrcDir = QFileInfo(qrcFile).absoluteDir();
    // Draw in parallel; write in manifest order.
    QVector<QByteArray> contents(entries.size());
    // Hands out the entries. Each index goes to exactly one thread, and contents already has its
    // full size, so the threads write to separate elements without a lock.
    std::atomic<int> next(0);
    auto work = [&]() {
        // The old value of next is the claimed index. Each worker takes one index past the end
        // before it stops: with 5 entries and 4 threads next finishes at 9.
        for (int i = next++; i < entries.size(); i = next++) {
            QElapsedTimer t;
            t.start();
            contents[i] = makeEntry(entries[i], kindOf(entries[i]));
            // Setting this variable prints the time per entry; the lines come in order of
            // completion, not of the manifest.
            if (qEnvironmentVariableIsSet("RUR_RENDER_TIMES"))
                std::printf("%6lld ms  %s\n", static_cast<long long>(t.elapsed()), qPrintable(entries[i].path));
        }
    };
    std::vector<std::thread> threads;
    // The calling thread works too, so the loop below starts one thread fewer: with 8 cores, 7
    // threads plus this one. The lower bound keeps the count at 1 or more.
    const int threadCount = qBound(1, QThread::idealThreadCount(), 16);
    for (int i = 1; i < threadCount; ++i)
        threads.emplace_back(work);
    work();
    // The contents may be read only after every worker has finished; a thread that is still
    // joinable when destroyed would also end the program.
    for (std::thread &t : threads)
        t.join();
    for (int i = 0; i < entries.size(); ++i) {
        const ManifestEntry &e = entries[i];
        const QString kind = kindOf(e);
        const QByteArray &data = contents[i];
        // Empty data is the failure mark of makeEntry. Stopping here keeps the .qrc from naming a
        // file that was not made.
        if (data.isEmpty())
            return 1;
        const QString fileName = out.filePath(e.path);
        if (!writeFile(fileName, data))
            return 1;
        // The alias is the manifest path, so the program finds the resource under ":/" plus that
        // path, wherever the output folder lies.
        qrc += QStringLiteral("  <file alias=\"%1\">%2</file>\n")
                   .arg(xmlEscape(e.path), xmlEscape(qrcDir.relativeFilePath(fileName)));
        // The checksum makes the index change whenever a file changes, so the tree is recompiled.
        index += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
                     .arg(e.path, kind)
                     .arg(e.size.isValid() ? e.size.width() : 0)
                     .arg(e.size.isValid() ? e.size.height() : 0)
                     .arg(QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex()),
                          e.description);
    }
    qrc += QStringLiteral("</qresource>\n</RCC>\n");
    // Written last, when every file they name is on disk. Through writeFile both keep their time
    // stamps if nothing changed.
    if (!writeFile(qrcFile, qrc.toUtf8()) || !writeFile(indexFile, index.toUtf8()))
        return 1;
    return 0;
}

// Loads a picture for the contact sheet. The size matters only for SVG, which is drawn at twice
// that size so that it stays sharp; other kinds come in their own size, and a file that cannot be
// read gives a null image.
QImage loadAny(const QString &fileName, const QString &kind, const QSize &size)
{
    if (kind == QLatin1String("svg")) {
        QSvgRenderer svg(fileName);
        QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        svg.render(&p);
        // SourceIn keeps the alpha already drawn and replaces the colour, so an icon of any colour
        // turns white and shows on the dark sheet.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), Qt::white);
        return image;
    }
    return QImage(fileName);
}

// Draws a preview from the index and the files that an earlier render wrote, without the manifest
// or the icon font. An empty filter takes all paths; otherwise the pattern may match anywhere in
// the path.
int contactSheet(const QString &sheetFile, const QString &indexFile, const QString &outDir, const QString &filter, int zoom)
{
    const QRegularExpression only(filter);
    QFile file(indexFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fail(QStringLiteral("cannot read %1").arg(indexFile));
        return 1;
    }
    struct Cell { QString path; QString kind; QSize size; };
    QVector<Cell> pictures, icons;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(QLatin1Char('\t'));
        // Only the first four columns are used: path, kind, width and height. Shorter lines are
        // skipped.
        if (f.size() < 4)
            continue;
        const Cell c{f[0], f[1], QSize(f[2].toInt(), f[3].toInt())};
        if (!filter.isEmpty() && !only.match(c.path).hasMatch())
            continue;
        if (c.kind == QLatin1String("svg"))
            icons.append(c);
        else if (c.kind == QLatin1String("png") || c.kind == QLatin1String("jpg") || c.kind == QLatin1String("ico"))
            pictures.append(c);
    }
    const int width = 2400, cellW = 200 * zoom, cellH = 140 * zoom + 30, iconW = 80, iconH = 64, margin = 20;
    // At zoom 1 this gives 2360 / 200 = 11 columns, at zoom 6 it gives 1. The zoom limit in main
    // keeps it from reaching 0, which would break the divisions below.
    const int perRow = (width - 2 * margin) / cellW;
    const int iconsPerRow = (width - 2 * margin) / iconW;
    // Rounds up: 12 pictures in 11 columns need (12 + 10) / 11 = 2 rows.
    const int picRows = (pictures.size() + perRow - 1) / perRow;
    const int iconRows = (icons.size() + iconsPerRow - 1) / iconsPerRow;
    // Must cover the steps that y0 takes below: 70 to the first picture, then 20 and 40 around the
    // second heading. That makes 130 plus the rows, and the sum here leaves 10 pixels at the
    // bottom.
    const int height = margin * 3 + 40 + picRows * cellH + 40 + iconRows * iconH;
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(Look::background);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont title(QStringLiteral("Roboto"));
    title.setPixelSize(26);
    QFont label(QStringLiteral("Roboto"));
    label.setPixelSize(11);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(margin, margin, width, 40), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("RUR pictures (%1) on #263440, tiles #1F2933").arg(pictures.size()));
    int y0 = margin + 50;
    p.setFont(label);
    const QDir out(outDir);
    for (int i = 0; i < pictures.size(); ++i) {
        const Cell &c = pictures[i];
        const QRect cell(margin + (i % perRow) * cellW, y0 + (i / perRow) * cellH, cellW - 10, cellH - 10);
        p.setPen(Qt::NoPen);
        p.setBrush(Look::item);
        p.drawRoundedRect(cell, 8, 8);
        const QImage image = loadAny(out.filePath(c.path), c.kind, c.size);
        // Leaves a strip at the bottom for the caption, which starts at cellH - 44, just where
        // this area ends.
        const QRect area = cell.adjusted(8, 8, -8, -34);
        if (!image.isNull()) {
            // Fits the picture into the area but enlarges it at most 2 * zoom times. At zoom 1 the
            // area is 174 x 118, so a 16 x 16 picture is drawn at 32 x 32 and not at 118 x 118.
            const QSize s = image.size().scaled(area.size(), Qt::KeepAspectRatio).boundedTo(image.size() * 2 * zoom);
            p.drawImage(QRect(area.center() - QPoint(s.width() / 2, s.height() / 2), s), image);
        }
        p.setPen(Qt::white);
        // Drops the first two parts of the path: "a/b/c.png" is shown as "c.png".
        const QString name = c.path.section(QLatin1Char('/'), 2);
        p.drawText(cell.adjusted(4, cellH - 44, -4, -2), Qt::AlignCenter | Qt::TextWrapAnywhere,
                   QStringLiteral("%1\n%2x%3").arg(name).arg(c.size.width()).arg(c.size.height()));
    }
    y0 += picRows * cellH + margin;
    p.setFont(title);
    p.drawText(QRect(margin, y0, width, 40), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Material icons (%1), shown white").arg(icons.size()));
    y0 += 40;
    QFont tiny(QStringLiteral("Roboto"));
    tiny.setPixelSize(9);
    p.setFont(tiny);
    for (int i = 0; i < icons.size(); ++i) {
        const Cell &c = icons[i];
        const QRect cell(margin + (i % iconsPerRow) * iconW, y0 + (i / iconsPerRow) * iconH, iconW, iconH);
        // Drawn at 48 x 48 pixels and scaled down to 32 x 32 in the cell.
        const QImage image = loadAny(out.filePath(c.path), c.kind, QSize(24, 24));
        p.drawImage(QRect(cell.center().x() - 16, cell.y() + 4, 32, 32), image);
        QString name = c.path.section(QLatin1Char('/'), -1);
        // Cuts three characters at the front and nine at the end, so a file name of 20 characters
        // leaves 8 for the caption.
        name = name.mid(3, name.size() - 3 - 9);
        p.drawText(QRect(cell.x(), cell.y() + 38, cell.width(), 22), Qt::AlignHCenter | Qt::AlignTop,
                   p.fontMetrics().elidedText(name, Qt::ElideRight, cell.width() - 4));
    }
    // The sheet must not be saved while a painter is still active on it.
    p.end();
    if (!sheet.save(sheetFile)) {
        fail(QStringLiteral("cannot write %1").arg(sheetFile));
        return 1;
    }
    std::printf("contact sheet: %s (%d pictures, %d icons)\n", qPrintable(sheetFile),
                int(pictures.size()), int(icons.size()));
    return 0;
}

} // namespace

// Runs in one of two modes, contact sheet or full render. The exit code is 2 for a missing option
// and 1 for a failed run.
int main(int argc, char *argv[])
{
    // Has to be set before the application object is created, which reads it then. It lets the
    // tool run on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption manifest(QStringLiteral("manifest"), QStringLiteral("Manifest file."), QStringLiteral("file"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Output folder."), QStringLiteral("dir"));
    const QCommandLineOption qrc(QStringLiteral("qrc"), QStringLiteral("Resource collection to write."), QStringLiteral("file"));
    const QCommandLineOption index(QStringLiteral("index"), QStringLiteral("Index of the resources."), QStringLiteral("file"));
    const QCommandLineOption iconFont(QStringLiteral("icon-font"), QStringLiteral("Material icon font."), QStringLiteral("file"));
    const QCommandLineOption codepoints(QStringLiteral("codepoints"), QStringLiteral("Icon code points."), QStringLiteral("file"));
    const QCommandLineOption roboto(QStringLiteral("roboto"), QStringLiteral("Roboto font folder."), QStringLiteral("dir"));
    const QCommandLineOption sheet(QStringLiteral("contact-sheet"), QStringLiteral("Write a contact sheet."), QStringLiteral("png"));
    const QCommandLineOption zoom(QStringLiteral("zoom"), QStringLiteral("Contact sheet cell size factor."), QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption filter(QStringLiteral("filter"), QStringLiteral("Contact sheet of the paths matching a pattern only."), QStringLiteral("regex"));
    parser.addOptions({manifest, out, qrc, index, iconFont, codepoints, roboto, sheet, filter, zoom});
    parser.addHelpOption();
    parser.process(app);

    // This mode returns before the check for required options, so a contact sheet needs neither
    // manifest nor icon font; the Roboto folder is optional here.
    if (parser.isSet(sheet)) {
        if (parser.isSet(roboto))
            QFontDatabase::addApplicationFont(QDir(parser.value(roboto)).filePath(QStringLiteral("Roboto-Regular.ttf")));
        // Text that is not a number becomes 0 and is raised to 1.
        return contactSheet(parser.value(sheet), parser.value(index), parser.value(out), parser.value(filter),
                            qBound(1, parser.value(zoom).toInt(), 6));
    }
    for (const auto &o : {manifest, out, qrc, index, iconFont, codepoints, roboto}) {
        if (!parser.isSet(o)) {
            fail(QStringLiteral("--%1 is required").arg(o.names().first()));
            return 2;
        }
    }
    QElapsedTimer timer;
    timer.start();
    QString error;
    // The glyphs must be loaded before render, because the workers look them up in makeEntry.
    if (!Glyphs::load(parser.value(iconFont), parser.value(codepoints), error)) {
        fail(error);
        return 1;
    }
    g_robotoDir = parser.value(roboto);
    // Registers the faces with the application, so text can be set in Roboto even where the font
    // is not installed.
    for (const char *face : {"Roboto-Regular.ttf", "Roboto-Medium.ttf", "Roboto-Bold.ttf"})
        QFontDatabase::addApplicationFont(QDir(g_robotoDir).filePath(QString::fromLatin1(face)));
    const int rc = render(parser.value(manifest), parser.value(out), parser.value(qrc), parser.value(index));
    if (rc == 0)
        std::printf("resources drawn in %lld ms\n", static_cast<long long>(timer.elapsed()));
    return rc;
}
