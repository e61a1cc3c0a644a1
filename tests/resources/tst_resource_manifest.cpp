// The picture manifest: line format, ranges, icon lists and the errors a wrong line gives.

#include "Manifest.h"

#include <QTemporaryDir>
#include <QtTest>

// Each slot ending in _data fills the table that QtTest feeds, row by row, to the slot of the same
// name. The parsing slots hand a short text to read(), which goes through a real file because
// readManifest takes a file name; projectManifest reads the project's own manifest instead.
class tst_resource_manifest : public QObject
{
    Q_OBJECT

private slots:
    void ranges_data();
    void ranges();
    void readsLines();
    void materialLists();
    void rejects_data();
    void rejects();
    void projectManifest();

private:
    // False means that the file could not be written or that the reader refused the text. In the
    // first case error is left as it was, so rejects() looks at its wording too.
    bool read(const QByteArray &text, QVector<ManifestEntry> &entries, QString &error);
    QTemporaryDir m_dir;
};

bool tst_resource_manifest::read(const QByteArray &text, QVector<ManifestEntry> &entries, QString &error)
{
    // rejects() expects this file name in the error text, so both have to change together.
    const QString name = m_dir.filePath(QStringLiteral("manifest.txt"));
    QFile f(name);
    // Calls share one file, so the former text must go first. A short write counts as a failure,
    // or a cut text would be parsed.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
        return false;
    // Closing flushes the buffer; readManifest opens the file by name and would otherwise miss
    // unwritten bytes.
    f.close();
    entries.clear();
    return readManifest(name, entries, error);
}

void tst_resource_manifest::ranges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    // The bounds set the width: 08 keeps two digits, while 9..11 below goes from one digit to two.
    QTest::newRow("padded") << "light_{08..11}_on.png"
                            << QStringList{"light_08_on.png", "light_09_on.png", "light_10_on.png", "light_11_on.png"};
    QTest::newRow("plain") << "room_{9..11}.jpg" << QStringList{"room_9.jpg", "room_10.jpg", "room_11.jpg"};
    QTest::newRow("one") << "bms_{05..05}.png" << QStringList{"bms_05.png"};
    // A name without a range is no error: it comes back once, unchanged.
    QTest::newRow("none") << "selected.png" << QStringList{"selected.png"};
}

void tst_resource_manifest::ranges()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    bool ok = false;
    const auto out = expandRange(text, ok);
    QVERIFY(ok);
    QStringList names;
    for (const auto &p : out)
        names << p.first;
    QCOMPARE(names, expected);
    // The second of each pair is the number: for 08..11, 11 - 8 = 3, one less than the four names.
    if (expected.size() > 1)
        QCOMPARE(out.last().second - out.first().second, expected.size() - 1);
}

void tst_resource_manifest::readsLines()
{
    QVector<ManifestEntry> e;
    QString error;
    QVERIFY2(read("# comment\n\n"
                  "myImages/png/light/light_{01..03}_on.png | 192x192 | light on | fitting {n}, lit\n"
                  "myImages/png/OVU Logo.png | 88x32 | logo | word mark\n"
                  "myFiles/audio/alarm.wav | - | sound alarm | siren\n",
                  e, error), qPrintable(error));
    // Three from the range, one logo and one sound; the comment and the blank line give no entry.
    QCOMPARE(e.size(), 5);
    QCOMPARE(e[1].path, QStringLiteral("myImages/png/light/light_02_on.png"));
    QCOMPARE(e[1].n, 2);
    QCOMPARE(e[1].size, QSize(192, 192));
    QCOMPARE(e[1].painter, QStringLiteral("light"));
    QCOMPARE(e[1].args, QStringList{QStringLiteral("on")});
    // The name keeps its padding (02), but {n} is filled in as the plain number 2.
    QCOMPARE(e[1].description, QStringLiteral("fitting 2, lit"));
    QCOMPARE(e[1].line, 3);
    QCOMPARE(e[3].path, QStringLiteral("myImages/png/OVU Logo.png"));
    QCOMPARE(e[3].n, 0);
    QVERIFY(!e[4].size.isValid());
}

void tst_resource_manifest::materialLists()
{
    QVector<ManifestEntry> e;
    QString error;
    QVERIFY2(read("@material navigation | close menu\n@material image | edit lightbulb=lightbulb_outline\n", e, error),
             qPrintable(error));
    QCOMPARE(e.size(), 4);
    QCOMPARE(e[0].path, QStringLiteral("myImages/icons/qtmaterial/navigation/svg/production/ic_close_24px.svg"));
    QCOMPARE(e[0].painter, QStringLiteral("material"));
    QCOMPARE(e[0].args, QStringList{QStringLiteral("close")});
    QCOMPARE(e[0].size, QSize(24, 24));
    // Left of the equals sign is the icon's file name, right of it the argument the painter gets.
    // A bare name such as close serves as both.
    QCOMPARE(e[3].path, QStringLiteral("myImages/icons/qtmaterial/image/svg/production/ic_lightbulb_24px.svg"));
    QCOMPARE(e[3].args, QStringList{QStringLiteral("lightbulb_outline")});
}

void tst_resource_manifest::rejects_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("why");
    QTest::newRow("twice") << QByteArray("myImages/a.png | 8x8 | add | a\nmyImages/a.png | 8x8 | add | b\n") << "listed twice";
    // Duplicates are looked for after ranges are expanded: 1..3 already gives b_2.
    QTest::newRow("range overlap") << QByteArray("myImages/b_{1..3}.png | 8x8 | add | a\nmyImages/b_2.png | 8x8 | add | b\n") << "listed twice";
    QTest::newRow("outside roots") << QByteArray("png/a.png | 8x8 | add | a\n") << "outside";
    QTest::newRow("bad size") << QByteArray("myImages/a.png | 8 | add | a\n") << "bad size";
    QTest::newRow("zero size") << QByteArray("myImages/a.png | 0x8 | add | a\n") << "bad size";
    QTest::newRow("fields") << QByteArray("myImages/a.png | 8x8 | add\n") << "expected";
    // An empty field is told apart from a missing one, which the row above covers.
    QTest::newRow("no painter") << QByteArray("myImages/a.png | 8x8 |  | a\n") << "no painter";
    QTest::newRow("backwards range") << QByteArray("myImages/a_{5..1}.png | 8x8 | add | a\n") << "bad range";
    // A manifest with nothing but comments is an error, not an empty success.
    QTest::newRow("empty") << QByteArray("# nothing\n") << "no entries";
}

void tst_resource_manifest::rejects()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, why);
    QVector<ManifestEntry> e;
    QString error;
    QVERIFY(!read(text, e, error));
    QVERIFY2(error.contains(why), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("manifest.txt:")), qPrintable(error)); // says where
}

// The project's own manifest reads cleanly and names the picture sets in full.
void tst_resource_manifest::projectManifest()
{
    QVector<ManifestEntry> e;
    QString error;
    QVERIFY2(readManifest(QStringLiteral(RUR_SOURCE_DIR "/resources/manifest.txt"), e, error), qPrintable(error));
    QSet<QString> paths;
    for (const ManifestEntry &m : e)
        paths.insert(m.path);
    // 52 is the last number of its set, so a range cut short shows up here.
    QVERIFY(paths.contains(QStringLiteral("myImages/jpg/room/room_52.jpg")));
    QVERIFY(paths.contains(QStringLiteral("myImages/png/light/light_52_off.png")));
    QVERIFY(paths.contains(QStringLiteral("myImages/icons/logo.ico")));
    QVERIFY(paths.contains(QStringLiteral("myFiles/audio/service.wav")));
    QVERIFY(e.size() > 1000);
}

QTEST_GUILESS_MAIN(tst_resource_manifest)
#include "tst_resource_manifest.moc"
