// File and folder copies, version reading and temperature units.

#include "ProjectTestSupport.h"

#include "store/FileHelpers.h"

// Checks the copy helpers, the version parser and the temperature conversions, using real files in
// temporary folders and tables of expected values. Each test sets up its own data, so none relies
// on another having run. Qt Test calls a slot ending in _data first and then runs its partner once
// per row, where QFETCH reads the columns by name.
class TestProjectFiles : public QObject
{
    Q_OBJECT

private slots:
    void copyFile()
    {
        QTemporaryDir dir;
        const QString a = dir.path() + "/a.txt";
        const QString b = dir.path() + "/b.txt";
        QVERIFY(writeAll(a, "new"));
        QVERIFY(writeAll(b, "old"));
        // Without the overwrite flag an existing target makes the copy fail and keeps its old
        // content.
        QVERIFY(!copyFileToPath(a, b, false));
        QCOMPARE(readAll(b), QByteArray("old"));
        QVERIFY(copyFileToPath(a, b, true));
        QCOMPARE(readAll(b), QByteArray("new"));
        QString same = a;
        same.replace('/', '\\');
        // Both paths mean one file, so the copy must succeed without emptying what is source and
        // target at once.
        QVERIFY(copyFileToPath(a, same, true));
        QCOMPARE(readAll(a), QByteArray("new"));
        QVERIFY(!copyFileToPath(dir.path() + "/missing", dir.path() + "/c.txt", true));
        QVERIFY(!QFileInfo::exists(dir.path() + "/c.txt"));
    }

    void copyFolder()
    {
        QTemporaryDir dir;
        const QString src = dir.path() + "/src";
        QVERIFY(QDir().mkpath(src + "/sub"));
        QVERIFY(writeAll(src + "/sub/f.txt", "f"));
        QVERIFY(writeAll(src + "/.hidden", "h"));
        QVERIFY(writeAll(src + "/g.txt", "g"));
        QVERIFY(QFile::link(src + "/g.txt", src + "/link"));
        const QString dst = dir.path() + "/dst";
        // Hidden files and links are skipped without making the copy fail.
        QVERIFY(copyDirToPath(src, dst, false));
        QCOMPARE(readAll(dst + "/sub/f.txt"), QByteArray("f"));
        QCOMPARE(readAll(dst + "/g.txt"), QByteArray("g"));
        QVERIFY(!QFileInfo::exists(dst + "/.hidden"));
        QVERIFY(!QFileInfo::exists(dst + "/link"));
        QVERIFY(!copyDirToPath(src, dst, false));
        QVERIFY(writeAll(src + "/g.txt", "g2"));
        QVERIFY(copyDirToPath(src, dst, true));
        QCOMPARE(readAll(dst + "/g.txt"), QByteArray("g2"));
        // A missing source folder counts as empty: the call succeeds and still creates the target.
        QVERIFY(copyDirToPath(dir.path() + "/none", dir.path() + "/made", true));
        QVERIFY(QFileInfo(dir.path() + "/made").isDir());
    }

    void version_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("value");
        QTest::newRow("V4.02") << "V4.02" << 4.02f;
        QTest::newRow("4.0") << "4.0" << 4.0f;
        // Only one digit before the point and at most two after it count, so 12.345 gives 2.34.
        QTest::newRow("HVAC 12.345") << "HVAC 12.345" << 2.34f;
        QTest::newRow("1.2.3") << "1.2.3" << 1.2f;
        QTest::newRow(".5") << ".5" << 0.0f;
        QTest::newRow("no digits") << "firmware" << 0.0f;
        QTest::newRow("empty") << "" << 0.0f;
    }
    void version()
    {
        QFETCH(QString, text);
        QFETCH(float, value);
        QCOMPARE(getVersion(text), value);
        QCOMPARE(getVersion(text), QString::number(value).toFloat());
    }

    void temperatures_data()
    {
        QTest::addColumn<int>("celsius");
        QTest::addColumn<int>("fahrenheit");
        QTest::addColumn<bool>("toF");
        QTest::newRow("25C") << 25 << 77 << true;
        // 21 C is 69.8 F, so 70 needs rounding where truncation would give 69.
        QTest::newRow("21C") << 21 << 70 << true;
        QTest::newRow("16C") << 16 << 61 << true;
        // Adding 0.5 and truncating would turn -40 into -39, so this row covers rounding below
        // zero.
        QTest::newRow("-40C") << -40 << -40 << true;
        QTest::newRow("77F") << 25 << 77 << false;
        QTest::newRow("70F") << 21 << 70 << false;
        QTest::newRow("100F") << 38 << 100 << false;
        QTest::newRow("-40F") << -40 << -40 << false;
    }
    void temperatures()
    {
        QFETCH(int, celsius);
        QFETCH(int, fahrenheit);
        QFETCH(bool, toF);
        if (toF)
            QCOMPARE(get_Fahrenheit_Temperature(celsius), fahrenheit);
        else
            QCOMPARE(get_Celsius_Temperature(fahrenheit), celsius);
    }

    void digits()
    {
        QVERIFY(checkNumber('0'));
        QVERIFY(checkNumber('9'));
        // The slash and the colon are the ASCII neighbours of 0 and 9 and catch a range that is
        // one too wide.
        QVERIFY(!checkNumber('/'));
        QVERIFY(!checkNumber(':'));
    }
};

QTEST_GUILESS_MAIN(TestProjectFiles)
#include "tst_project_files.moc"
