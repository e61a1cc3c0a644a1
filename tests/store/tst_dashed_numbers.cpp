// The "a-b-c" number lists of the energy meter row, read the way "%d-%d-%d" reads them.

#include <QtTest>

#include "store/DashedNumbers.h"

// Each test function runs once per row of the _data function that bears its name. The list compare
// covers the length too, so parts that could not be read must come back as 0 and not be left out.
class TestDashedNumbers : public QObject
{
    Q_OBJECT

private slots:
    void integers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<double>>("values");
        QTest::newRow("three") << "1-2-3" << QList<double>{1, 2, 3};
        // After 1, a hyphen and 2 the scan needs a hyphen but meets x. The 2 is kept, the 3 is not
        // reached.
        QTest::newRow("stops inside a part") << "1-2x-3" << QList<double>{1, 2, 0};
        QTest::newRow("letter first") << "x-2-3" << QList<double>{0, 0, 0};
        QTest::newRow("empty") << "" << QList<double>{0, 0, 0};
        QTest::newRow("one number") << "5" << QList<double>{5, 0, 0};
        QTest::newRow("trailing hyphen") << "5-" << QList<double>{5, 0, 0};
        QTest::newRow("double hyphen is a sign") << "1--3" << QList<double>{1, -3, 0};
        QTest::newRow("leading space") << " 1-2-3" << QList<double>{1, 2, 3};
        QTest::newRow("space after a hyphen") << "1- 2-3" << QList<double>{1, 2, 3};
        // White space is skipped before a number but not before a separating hyphen, so the scan
        // ends after 1.
        QTest::newRow("space before a hyphen") << "1 -2-3" << QList<double>{1, 0, 0};
        QTest::newRow("fourth ignored") << "1-2-3-4" << QList<double>{1, 2, 3};
        QTest::newRow("negative first") << "-1-2-3" << QList<double>{-1, 2, 3};
        QTest::newRow("all negative") << "-1--2--3" << QList<double>{-1, -2, -3};
        QTest::newRow("plus sign") << "+4-5-6" << QList<double>{4, 5, 6};
        QTest::newRow("point stops") << "4-5.5-6" << QList<double>{4, 5, 0};
        // 99999999999 does not fit in a 32-bit int. The part becomes 0 and also ends the scan, so
        // the 3 is lost.
        QTest::newRow("too large") << "1-99999999999-3" << QList<double>{1, 0, 0};
    }

    void integers()
    {
        QFETCH(QString, text);
        QFETCH(QList<double>, values);
        QCOMPARE(scanDashedNumbers(text, 3, false), values);
    }

    void decimals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<double>>("values");
        QTest::newRow("four") << "0.1234-1.0-2-3.5" << QList<double>{0.1234, 1, 2, 3.5};
        QTest::newRow("stops inside a part") << "1.5-2x-3-4" << QList<double>{1.5, 2, 0, 0};
        QTest::newRow("empty") << "" << QList<double>{0, 0, 0, 0};
        QTest::newRow("point only") << ".5-1.-2" << QList<double>{0.5, 1, 2, 0};
        // The exponent takes in its digits only: 1e1 is 10, and the hyphen after it separates.
        QTest::newRow("exponent") << "1e1-2" << QList<double>{10, 2, 0, 0};
        QTest::newRow("negative") << "-1.5--2" << QList<double>{-1.5, -2, 0, 0};
    }

    void decimals()
    {
        QFETCH(QString, text);
        QFETCH(QList<double>, values);
        QCOMPARE(scanDashedNumbers(text, 4, true), values);
    }
};

QTEST_GUILESS_MAIN(TestDashedNumbers)
#include "tst_dashed_numbers.moc"
