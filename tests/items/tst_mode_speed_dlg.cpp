// The mode and fan-speed picker.

#include <QApplication>
#include <QtTest>

#include "items/ModeSpeedSelectDlg.h"
#include "material/QtMaterialIconButton.h"
#include "shell/ModeSpeedItem.h"

// Each case builds its own dialog and checks one side of it: the bare frame, the tiles, or the way
// it answers. The constructor leaves tiles() empty, so a case sets kind if it wants other than 0
// and then calls initDlgCtrl(), which creates the tiles for that kind. The answer is read back in
// two parts, result() for accepted or rejected and value for the chosen tile.
class TestModeSpeedDlg : public QObject
{
    Q_OBJECT
private slots:
    void frame();
    void tiles_data();
    void tiles();
    void pressingATileAccepts();
    void closeRejects();
    void answersThroughExec();
};

void TestModeSpeedDlg::frame()
{
    ModeSpeedSelectDlg dlg;
    QCOMPARE(dlg.value, 0);
    QCOMPARE(dlg.kind, 0);
    QVERIFY(dlg.tiles().isEmpty());
    QCOMPARE(dlg.size(), QSize(120, 400));
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
    QCOMPARE(dlg.objectName(), QString("ModeSpeedSelectDlg"));
    QCOMPARE(dlg.windowTitle(), QString("Dialog"));
    QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(dlg.testAttribute(Qt::WA_TranslucentBackground));
}

void TestModeSpeedDlg::tiles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QList<int>>("values");
    const QStringList modeCaptions = {"Auto", "Cool", "Heat", "Fan"};
    // The values do not follow the display order: Auto stands first but carries 3 here and 0 among
    // the speeds, so a tile's index must not be taken for its value.
    const QList<int> modeValues = {3, 0, 1, 2};
    QTest::newRow("modes") << 0 << modeCaptions << modeValues;
    QTest::newRow("speeds") << 1 << QStringList{"Auto", "Low", "Med", "High"} << QList<int>{0, 3, 2, 1};
    QTest::newRow("any other kind: modes") << 5 << modeCaptions << modeValues;
}

void TestModeSpeedDlg::tiles()
{
    QFETCH(int, kind);
    QFETCH(QStringList, captions);
    QFETCH(QList<int>, values);
    ModeSpeedSelectDlg dlg;
    dlg.kind = kind;
    dlg.initDlgCtrl();
    dlg.show();
    const QList<ModeSpeedItem*> tiles = dlg.tiles();
    QCOMPARE(tiles.size(), 4);
    int lastY = -1;
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(tiles[i]->caption(), captions[i]);
        QCOMPARE(tiles[i]->value(), values[i]);
        QCOMPARE(tiles[i]->size(), QSize(80, 80));
        // mapTo() gives the position in dialog coordinates, so the order check holds whatever
        // widgets lie between the tile and the dialog.
        const int y = tiles[i]->mapTo(&dlg, QPoint(0, 0)).y();
        QVERIFY(y > lastY); // one column, top to bottom
        lastY = y;
    }
    const QString folder = kind == 1 ? "icon-fan-" : "icon-acmode-";
    QVERIFY(tiles[0]->picturePath().contains(folder));
}

void TestModeSpeedDlg::pressingATileAccepts()
{
    ModeSpeedSelectDlg dlg;
    dlg.kind = 1;
    dlg.initDlgCtrl();
    // open() returns at once, which lets the case go on and click; exec() would block here.
    dlg.open();
    ModeSpeedItem* med = dlg.tiles().at(2);
    QTest::mouseClick(med, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.value, 2);
    QVERIFY(!dlg.isVisible());
}

void TestModeSpeedDlg::closeRejects()
{
    ModeSpeedSelectDlg dlg;
    dlg.initDlgCtrl();
    dlg.open();
    dlg.closeButton()->click();
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(dlg.value, 0);
}

void TestModeSpeedDlg::answersThroughExec()
{
    {
        ModeSpeedSelectDlg dlg;
        dlg.initDlgCtrl();
        // The answer has to be set before exec() blocks. The 1 is a tile value, not an index: for
        // kind 0, index 1 is Cool with value 0, while value 1 is Heat.
        ModeSpeedSelectDlg::answerNext(1);
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QCOMPARE(dlg.value, 1);
    }
    {
        ModeSpeedSelectDlg dlg;
        dlg.initDlgCtrl();
        ModeSpeedSelectDlg::answerNext(ModeSpeedSelectDlg::kAnswerClose);
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        QCOMPARE(dlg.value, 0);
    }
}

QTEST_MAIN(TestModeSpeedDlg)
#include "tst_mode_speed_dlg.moc"
