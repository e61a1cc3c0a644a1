// The compiled-in resource tree: every named picture, icon, font and sound is there and loads.

#include "resources/RurResources.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QTextStream>
#include <QtEndian>
#include <QtTest>

#include <algorithm>

namespace {

// One line of the resource index. The path has no ":/", so code that opens the file adds it and
// code that looks up a path found in the tree strips it.
struct IndexEntry
{
    QString path; // below ":/"
    QString kind; // png jpg svg ico wav font
    // Compared for png, jpg and ico only; svg, sounds and fonts have checks of their own.
    QSize size;
};

QString materialIconPath(const QString &category, const QString &name)
{
    // The form the theme looks icons up by.
    return QStringLiteral(":/myImages/icons/qtmaterial/") + category + QStringLiteral("/svg/production/ic_") + name
        + QStringLiteral("_24px.svg");
}

// A file that cannot be opened gives the same empty array as an empty file, so callers have to
// check the size or content.
QByteArray resourceBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Counts pixels more than half opaque; the comparison is strict, so an alpha of exactly 128 is
// left out.
int countOpaque(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 128;
    return n;
}

// Goes through QIcon, as a widget would, and so needs a GUI application. QIcon may return a
// smaller pixmap than asked for, which is why materialIcons() checks the size.
QImage renderIcon(const QString &path, int side)
{
    return QIcon(path).pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

// initTestCase() loads the index from disk, and the other slots hold it against the compiled-in
// tree from both sides: indexedFiles() looks for each listed file in the tree, nothingUnlisted()
// looks for each file of the tree in the index. The remaining slots check paths used in sources,
// numbered sets, icons, sounds and fonts more closely.
class tst_resources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void indexedFiles_data();
    void indexedFiles();
    void pathsInSources_data();
    void pathsInSources();
    void pictureFamilies_data();
    void pictureFamilies();
    void materialIcons_data();
    void materialIcons();
    void materialIconTint_data();
    void materialIconTint();
    void sounds_data();
    void sounds();
    void fonts();
    void distinctPictures();
    void nothingUnlisted();

private:
    // Keeps the order of the index file, which becomes the order of the test rows.
    QVector<IndexEntry> m_index;
    // The same entries keyed by path without ":/"; both containers are filled together and not
    // changed afterwards.
    QHash<QString, IndexEntry> m_byPath;
};

// QtTest runs this before the _data slots, which build their rows from m_index; if it fails, the
// other tests do not run.
void tst_resources::initTestCase()
{
    initRurResources();
    initRurResources(); // a second call is harmless
    QFile file(QStringLiteral(RUR_RESOURCE_INDEX));
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), RUR_RESOURCE_INDEX);
    QTextStream in(&file);
    // Without this, QTextStream would decode by the system's locale, and a path with other than
    // ASCII letters could miss its file.
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(QLatin1Char('\t'));
        // A line needs path, kind, width and height. Shorter ones are passed over, further fields
        // are ignored.
        if (f.size() < 4)
            continue;
        // toInt() gives 0 for text that is no number, so an entry without a size gets 0 x 0.
        IndexEntry e{f[0], f[1], QSize(f[2].toInt(), f[3].toInt())};
        m_index.append(e);
        m_byPath.insert(e.path, e);
    }
    // A lower bound, not the exact count: an index that is cut or split wrongly would otherwise
    // leave few rows to check and still pass.
    QVERIFY(m_index.size() > 300);
}

void tst_resources::indexedFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    // The row is named by the bare path, while the column carries the ":/" that QFile needs.
    // qAsConst keeps the loop from detaching the vector.
    for (const IndexEntry &e : qAsConst(m_index))
        QTest::newRow(qPrintable(e.path)) << QStringLiteral(":/") + e.path << e.kind << e.size;
}

void tst_resources::indexedFiles()
{
    QFETCH(QString, path);
    QFETCH(QString, kind);
    QFETCH(QSize, size);
    QVERIFY(QFile::exists(path));
    if (kind == QLatin1String("png") || kind == QLatin1String("jpg") || kind == QLatin1String("ico")) {
        const QImage image(path);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), size);
        // A jpg has no alpha channel, so each of its pixels counts as opaque and the check would
        // tell nothing.
        if (kind != QLatin1String("jpg"))
            QVERIFY2(countOpaque(image) > 0, "picture is empty");
    } else if (kind == QLatin1String("svg")) {
        QSvgRenderer svg(path);
        QVERIFY(svg.isValid());
        // Icons must be drawn on a 24 x 24 canvas, whatever size the index gives.
        QCOMPARE(svg.defaultSize(), QSize(24, 24));
    } else {
        // Sounds and fonts get only a rough size check here; sounds() and fonts() look into them.
        QVERIFY(QFileInfo(path).size() > 1000);
    }
}

// Every literal resource path in the code base (also paths added later by others).
void tst_resources::pathsInSources_data()
{
    QTest::addColumn<QString>("path");
    // The capture drops ":/" so that it matches the keys of m_byPath. The pattern does not find
    // itself when this file is scanned, as a bracket follows its ":/" where the match needs "my".
    static const QRegularExpression literal(QStringLiteral("\":/(my(?:Images|Files)/[^\"]*)\""));
    const QDir root(QStringLiteral(RUR_SOURCE_DIR));
    QMap<QString, QString> found; // path -> first place
    QDirIterator it(root.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString rel = root.relativeFilePath(file);
        // Tested on the path below the root, so a checkout that itself lies under a folder named
        // build is still scanned. It is a plain prefix test: build-debug is skipped as well as
        // build.
        if (rel.startsWith(QLatin1String("build")) || rel.startsWith(QLatin1Char('.')))
            continue;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        int lineNo = 0;
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine());
            ++lineNo;
            // A line may hold several literals. Commented-out code is searched too, since lines
            // are not parsed as C++.
            auto m = literal.globalMatch(line);
            while (m.hasNext()) {
                const QString path = m.next().captured(1);
                // Folder prefixes and formats are completed at run time; the families cover them.
                if (path.endsWith(QLatin1Char('/')) || path.contains(QLatin1Char('%')))
                    continue;
                // Only the first place is kept, so a path used in many files gives one row; the
                // map sorts the rows by path.
                if (!found.contains(path))
                    found.insert(path, QStringLiteral("%1:%2").arg(rel).arg(lineNo));
            }
        }
    }
    // A wrong source root would find nothing and leave no path to test.
    QVERIFY(!found.isEmpty());
    for (auto i = found.constBegin(); i != found.constEnd(); ++i) {
        // A fragment such as "myImages/png/network/icon-connection-" is completed at run time.
        const bool fragment = !m_byPath.contains(i.key())
            && std::any_of(m_index.cbegin(), m_index.cend(), [&](const IndexEntry &e) { return e.path.startsWith(i.key()); });
        if (fragment)
            continue;
        // The place comes first in the row name, so a failure shows the file and line to mend.
        QTest::newRow(qPrintable(i.value() + QStringLiteral(" ") + i.key())) << i.key();
    }
}

void tst_resources::pathsInSources()
{
    QFETCH(QString, path);
    QVERIFY2(QFile::exists(QStringLiteral(":/") + path), qPrintable(path + QStringLiteral(" is not compiled in")));
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png") || suffix == QLatin1String("jpg") || suffix == QLatin1String("ico")) {
        const QImage image(QStringLiteral(":/") + path);
        QVERIFY(!image.isNull());
        // For a path that is compiled in but not listed, value() gives a default entry with an
        // invalid size, so the comparison fails.
        QCOMPARE(image.size(), m_byPath.value(path).size);
    }
}

// The built-in picture sets that tiles and pickers name by number.
void tst_resources::pictureFamilies_data()
{
    // The format holds %1 for a plain number or %2 for one padded to two digits. The count is also
    // the highest number, as sets run from 1 without gaps.
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("count");
    QTest::addColumn<QSize>("size");
    QTest::newRow("rooms") << QStringLiteral(":/myImages/jpg/room/room_%1.jpg") << 52 << QSize(600, 320);
    QTest::newRow("moods") << QStringLiteral(":/myImages/jpg/moods/moods_%1.jpg") << 23 << QSize(600, 320);
    QTest::newRow("lights on") << QStringLiteral(":/myImages/png/light/light_%2_on.png") << 52 << QSize(192, 192);
    QTest::newRow("lights off") << QStringLiteral(":/myImages/png/light/light_%2_off.png") << 52 << QSize(192, 192);
    QTest::newRow("sensors green") << QStringLiteral(":/myImages/png/sensor/green/sensor_%2.png") << 9 << QSize(192, 192);
    QTest::newRow("sensors red") << QStringLiteral(":/myImages/png/sensor/red/sensor_%2.png") << 9 << QSize(192, 192);
    QTest::newRow("messages") << QStringLiteral(":/myImages/png/message/message_%2.png") << 11 << QSize(192, 192);
    QTest::newRow("RUR") << QStringLiteral(":/myImages/png/bms/bms_%2.png") << 5 << QSize(192, 192);
    QTest::newRow("3D views") << QStringLiteral(":/myImages/png/3d_view/3d_view_%2.png") << 8 << QSize(1200, 640);
}

void tst_resources::pictureFamilies()
{
    QFETCH(QString, format);
    QFETCH(int, count);
    QFETCH(QSize, size);
    // Runs one past the count to prove where the set ends: moods 1 to 23 must load and 24 must not
    // exist. Whoever adds a picture to a set has to raise its count above.
    for (int n = 1; n <= count + 1; ++n) {
        // For n = 7 this gives room_7.jpg in the first form and light_07_on.png in the second. %2
        // is a marker replaced as text; the copy is needed because replace() changes the string in
        // place.
        const QString path = format.contains(QLatin1String("%1"))
            ? format.arg(n)
            : QString(format).replace(QLatin1String("%2"), QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
        if (n > count) {
            QVERIFY2(!QFile::exists(path), qPrintable(path + QStringLiteral(" is beyond the set")));
            break;
        }
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), size);
    }
}

void tst_resources::materialIcons_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("name");
    // Each row names one grid point the glyph must cover and one it must leave clear, so a shifted
    // or wrong drawing fails even when its amount of ink is right.
    QTest::addColumn<QPoint>("opaqueAt");      // on the 24 x 24 grid
    QTest::addColumn<QPoint>("transparentAt");
    QTest::newRow("navigation/close") << "navigation" << "close" << QPoint(12, 12) << QPoint(12, 7);
    QTest::newRow("navigation/menu") << "navigation" << "menu" << QPoint(12, 12) << QPoint(12, 9);
    QTest::newRow("navigation/arrow_back") << "navigation" << "arrow_back" << QPoint(12, 12) << QPoint(18, 6);
    QTest::newRow("navigation/expand_less") << "navigation" << "expand_less" << QPoint(12, 9) << QPoint(12, 16);
    QTest::newRow("content/add") << "content" << "add" << QPoint(12, 12) << QPoint(6, 6);
    QTest::newRow("content/remove") << "content" << "remove" << QPoint(12, 12) << QPoint(12, 8);
    QTest::newRow("content/save") << "content" << "save" << QPoint(5, 12) << QPoint(12, 16);
    QTest::newRow("file/cloud_upload") << "file" << "cloud_upload" << QPoint(6, 16) << QPoint(12, 2);
    QTest::newRow("file/cloud_download") << "file" << "cloud_download" << QPoint(6, 16) << QPoint(12, 2);
    QTest::newRow("image/edit") << "image" << "edit" << QPoint(12, 12) << QPoint(20, 20);
    QTest::newRow("toggle/check_box") << "toggle" << "check_box" << QPoint(5, 5) << QPoint(1, 1);
    QTest::newRow("toggle/check_box_outline_blank") << "toggle" << "check_box_outline_blank" << QPoint(4, 12) << QPoint(12, 12);
    // The two radio buttons differ at the centre: (12, 12) must be painted when checked and clear
    // when unchecked.
    QTest::newRow("toggle/radio_button_checked") << "toggle" << "radio_button_checked" << QPoint(12, 12) << QPoint(12, 6);
    QTest::newRow("toggle/radio_button_unchecked") << "toggle" << "radio_button_unchecked" << QPoint(3, 12) << QPoint(12, 12);
}

void tst_resources::materialIcons()
{
    QFETCH(QString, category);
    QFETCH(QString, name);
    QFETCH(QPoint, opaqueAt);
    QFETCH(QPoint, transparentAt);
    const QString path = materialIconPath(category, name);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const QIcon icon(path);
    QVERIFY(!icon.isNull());
    // Four pixels per grid unit give a 96 x 96 image, so a point can be sampled away from the soft
    // edges of its unit.
    const int scale = 4;
    const QImage image = renderIcon(path, 24 * scale);
    QCOMPARE(image.size(), QSize(24 * scale, 24 * scale));
    const int opaque = countOpaque(image);
    // For 96 x 96 = 9216 pixels the limit is 9216 / 50 = 184, so thin glyphs such as a single bar
    // still pass.
    QVERIFY2(opaque > image.width() * image.height() / 50, "icon is (nearly) empty");
    QVERIFY2(opaque < image.width() * image.height(), "icon is a filled square");
    // The glyph sits on the 24-unit grid of the published icons.
    auto at = [&](const QPoint &p) { return qAlpha(image.pixel(p.x() * scale + scale / 2, p.y() * scale + scale / 2)); };
    // The limits of 200 and 50 instead of 255 and 0 leave room for antialiasing.
    QVERIFY2(at(opaqueAt) > 200, "glyph is not where the icon grid puts it");
    QVERIFY2(at(transparentAt) < 50, "glyph is not where the icon grid puts it");
}

void tst_resources::materialIconTint_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::newRow("white") << QColor(Qt::white);
    QTest::newRow("red") << QColor(Qt::red);
    QTest::newRow("accent") << QColor(85, 127, 163);
}

// Widgets recolour the single-colour icons by painting their colour over them (SourceIn).
void tst_resources::materialIconTint()
{
    QFETCH(QColor, colour);
    QImage image = renderIcon(materialIconPath(QStringLiteral("navigation"), QStringLiteral("close")), 48);
    // The two images share their pixels until the painter writes to one, which then gets its own
    // copy; this one keeps the untinted state.
    const QImage before = image;
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // SourceIn multiplies the new colour by the alpha already there. With an opaque colour the
    // shape stays as it was and only its colour changes.
    p.fillRect(image.rect(), colour);
    p.end();
    int tinted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb was = before.pixel(x, y), now = image.pixel(x, y);
            QCOMPARE(qAlpha(now), qAlpha(was));
            // Colour is compared on fully opaque pixels only: in a premultiplied image,
            // half-transparent ones lose precision and would not give back the exact colour.
            if (qAlpha(now) == 255) {
                QCOMPARE(QColor(now).rgb(), colour.rgb());
                ++tinted;
            }
        }
    // An empty icon would pass the loop without one colour compared; this makes sure there was
    // something to tint.
    QVERIFY(tinted > 100);
}

void tst_resources::sounds_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("alarm") << QStringLiteral(":/myFiles/audio/alarm.wav");
    QTest::newRow("service") << QStringLiteral(":/myFiles/audio/service.wav");
}

// Reads the header at fixed offsets and so accepts only the plain 44-byte layout: a file with a
// further chunk before "data" fails, even if players could open it.
void tst_resources::sounds()
{
    QFETCH(QString, path);
    const QByteArray wav = resourceBytes(path);
    // Also guards the header reads below, which go as far as byte 43.
    QVERIFY(wav.size() > 44);
    const char *d = wav.constData();
    QCOMPARE(wav.left(4), QByteArray("RIFF"));
    // The RIFF size leaves out its own eight leading bytes, the tag and the size field.
    QCOMPARE(qFromLittleEndian<quint32>(d + 4), quint32(wav.size() - 8));
    QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(qFromLittleEndian<quint16>(d + 20), quint16(1)); // PCM
    const int channels = qFromLittleEndian<quint16>(d + 22);
    const int rate = int(qFromLittleEndian<quint32>(d + 24));
    const int bits = qFromLittleEndian<quint16>(d + 34);
    QCOMPARE(channels, 1);
    QCOMPARE(bits, 16);
    QVERIFY(rate >= 8000 && rate <= 48000);
    // Bytes per second are rate x channels x bytes per sample; with one channel of 16 bits that is
    // rate x 2, so 16000 at a rate of 8000.
    QCOMPARE(qFromLittleEndian<quint32>(d + 28), quint32(rate * 2));
    QCOMPARE(wav.mid(36, 4), QByteArray("data"));
    const int dataBytes = int(qFromLittleEndian<quint32>(d + 40));
    QCOMPARE(dataBytes, wav.size() - 44);
    // At a rate of 8000, 16000 data bytes last 16000 / (8000 * 2) = 1.0 second.
    const double seconds = double(dataBytes) / (rate * 2);
    QVERIFY2(seconds >= 0.3 && seconds <= 3.0, "a short sound");
    int peak = 0;
    // The i + 1 test stops the loop before half a sample is read past the end. Widening to int
    // before qAbs matters for -32768, whose positive value does not fit in 16 bits.
    for (int i = 44; i + 1 < wav.size(); i += 2)
        peak = qMax(peak, qAbs(int(qFromLittleEndian<qint16>(d + i))));
    // 32767 / 4 is 8191, so the loudest sample must exceed a quarter of full scale.
    QVERIFY2(peak > 32767 / 4, "audible");
    QCOMPARE(qFromLittleEndian<qint16>(d + 44), qint16(0)); // starts without a click
}

void tst_resources::fonts()
{
    const QStringList paths{QStringLiteral(":/myFiles/fonts/roboto_regular"), QStringLiteral(":/myFiles/fonts/roboto_medium"),
                            QStringLiteral(":/myFiles/fonts/roboto_bold")};
    for (const QString &path : paths) {
        // The files have no suffix, so Qt has to know the format by content. A negative id means
        // that the font was refused.
        const int id = QFontDatabase::addApplicationFont(path);
        QVERIFY2(id >= 0, qPrintable(path));
        // The three weights must report the same family name, since text asks for a font by family
        // and not by file.
        QVERIFY(QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("Roboto")));
    }
}

// Each numbered picture stands for something of its own.
void tst_resources::distinctPictures()
{
    auto hash = [](const QString &path) {
        // Works on the file's bytes, not its pixels. Missing files all hash as empty data, so two
        // of them count as equal.
        return QCryptographicHash::hash(resourceBytes(path), QCryptographicHash::Md5);
    };
    // The set drops equal hashes, so it reaches 52 only if no two rooms are the same file.
    QSet<QByteArray> rooms;
    for (int n = 1; n <= 52; ++n)
        rooms.insert(hash(QStringLiteral(":/myImages/jpg/room/room_%1.jpg").arg(n)));
    QCOMPARE(rooms.size(), 52);
    QSet<QByteArray> lights;
    for (int n = 1; n <= 52; ++n) {
        const QString id = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        const QByteArray on = hash(QStringLiteral(":/myImages/png/light/light_%1_on.png").arg(id));
        const QByteArray off = hash(QStringLiteral(":/myImages/png/light/light_%1_off.png").arg(id));
        // The count below would also notice an equal pair, but this check names the light
        // concerned.
        QVERIFY2(on != off, qPrintable(id));
        lights << on << off;
    }
    // 52 lights in two states make 104, so a picture may not recur under another number or state
    // either.
    QCOMPARE(lights.size(), 104);
    QSet<QByteArray> moods;
    for (int n = 1; n <= 23; ++n)
        moods.insert(hash(QStringLiteral(":/myImages/jpg/moods/moods_%1.jpg").arg(n)));
    QCOMPARE(moods.size(), 23);
    for (int n = 1; n <= 9; ++n) {
        const QString name = QStringLiteral("sensor_%1.png").arg(n, 2, 10, QLatin1Char('0'));
        // Sensors are compared only between green and red of the same number, not from number to
        // number.
        QVERIFY(hash(QStringLiteral(":/myImages/png/sensor/green/") + name)
                != hash(QStringLiteral(":/myImages/png/sensor/red/") + name));
    }
    // A lit light is brighter than the same fitting switched off.
    auto brightness = [](const QImage &img) {
        qint64 sum = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                // Weighted by alpha, so colour hidden in transparent pixels does not count: opaque
                // white adds 255 * 765 / 255 = 765, a clear pixel adds 0.
                sum += qAlpha(c) * (qRed(c) + qGreen(c) + qBlue(c)) / 255;
            }
        return sum;
    };
    for (int n = 1; n <= 52; ++n) {
        const QString id = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        // The sums are not averaged over the area, so the comparison relies on both pictures being
        // the same size, which pictureFamilies() checks.
        QVERIFY2(brightness(QImage(QStringLiteral(":/myImages/png/light/light_%1_on.png").arg(id)))
                     > brightness(QImage(QStringLiteral(":/myImages/png/light/light_%1_off.png").arg(id))),
                 qPrintable(id));
    }
}

// Nothing sits in the tree that the manifest does not list.
void tst_resources::nothingUnlisted()
{
    for (const QString &root : {QStringLiteral(":/myImages"), QStringLiteral(":/myFiles")}) {
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // Cuts off ":/" to get the form the index uses as its key.
            const QString path = it.next().mid(2);
            QVERIFY2(m_byPath.contains(path), qPrintable(path));
        }
    }
}

// QPixmap, QIcon and the font database need a GUI application, so the guiless main would not do
// here.
QTEST_MAIN(tst_resources)
#include "tst_resources.moc"
