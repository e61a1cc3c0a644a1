// Replays the fuzzing seed corpus through the fuzz target with the normal
// compiler, one row per seed file.

#include <QDir>
#include <QtTest>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

class TestFuzzReplay : public QObject
{
    Q_OBJECT
private slots:
    // RUR_FUZZ_CORPUS has to expand to a string literal, because QStringLiteral builds the path at
    // compile time.
    void seeds_data()
    {
        QTest::addColumn<QString>("path");
        const QDir dir(QStringLiteral(RUR_FUZZ_CORPUS));
        const QStringList files = dir.entryList(QDir::Files, QDir::Name);
        // A wrong path gives an empty list, not an error, so this floor turns a lost corpus into a
        // failure.
        QVERIFY2(files.size() >= 10, "the seed corpus is missing");
        for (const QString& name : files)
            QTest::newRow(name.toUtf8().constData()) << dir.filePath(name);
    }
    void seeds()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The target gets a pointer into bytes, which stays alive for the call; an empty seed
        // arrives as size 0.
        QCOMPARE(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                        static_cast<size_t>(bytes.size())),
                 0);
    }
};

QTEST_GUILESS_MAIN(TestFuzzReplay)
#include "tst_fuzz_replay.moc"
