// The built-in picture picker and the picture source dialog.

#include <QGridLayout>
#include <QtTest>

#include "setup/IconSelectDlg.h"
#include "setup/IconStyleDlg.h"
#include "material/QtMaterialIconButton.h"
#include "shell/IconStyleItem.h"
#include "shell/ManagerItem.h"
#include "support/TestProject.h"

// These tests drive the two picture dialogs as a user or caller would and read the outcome from
// the dialog's result code and its public fields. A picker is given an iconType, then
// initDlgCtrl() builds its tiles, and after that it is either shown and clicked or run with exec()
// on a scripted answer. Scripted answers are static to the dialog classes, so they outlive a
// single dialog and are cleared before each test. The data-driven cases pin down which pictures a
// type offers and how the grid lays them out.
class TestIconPickers : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        IconSelectDlg::clearAnswers();
        IconStyleDlg::clearAnswers();
    }

    void families_data()
    {
        QTest::addColumn<int>("iconType");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QSize>("tile");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("spacing");

        // Eight tiles in two columns put the last one at row 7 / 2 = 3, column 7 % 2 = 1, and the
        // stretching row at (8 + 1) / 2 = 4.
        QTest::newRow("3d views") << 1 << 8 << "3d_view_01" << "3d_view_08" << QSize(300, 160) << 2 << 66;
        QTest::newRow("messages") << 2 << 11 << "message_01" << "message_11" << QSize(192, 192) << 4 << 6;
        QTest::newRow("lights") << 3 << 52 << "light_01_on" << "light_52_on" << QSize(192, 192) << 4 << 6;
        QTest::newRow("sensors") << 4 << 9 << "sensor_01" << "sensor_09" << QSize(192, 192) << 4 << 6;
        QTest::newRow("moods") << 5 << 23 << "moods_1" << "moods_23" << QSize(300, 160) << 2 << 66;
        QTest::newRow("RUR channels") << 6 << 5 << "bms_01" << "bms_05" << QSize(192, 192) << 4 << 6;
        // Types 0, 7 and -1 expect the same rooms, so a value outside 1 to 6 must fall back to
        // that family instead of giving an empty grid.
        QTest::newRow("rooms (0)") << 0 << 52 << "room_1" << "room_52" << QSize(300, 160) << 2 << 66;
        QTest::newRow("rooms (7)") << 7 << 52 << "room_1" << "room_52" << QSize(300, 160) << 2 << 66;
        QTest::newRow("rooms (-1)") << -1 << 52 << "room_1" << "room_52" << QSize(300, 160) << 2 << 66;
    }

    void families()
    {
        QFETCH(int, iconType);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QSize, tile);
        QFETCH(int, columns);
        QFETCH(int, spacing);

        IconSelectDlg picker(nullptr);
        QCOMPARE(picker.width(), 800);
        // The type has to be set before initDlgCtrl(), which chooses the tiles from it.
        picker.iconType = iconType;
        picker.initDlgCtrl();
        const QList<ManagerItem*> tiles = picker.tiles();
        QCOMPARE(tiles.size(), count);
        QCOMPARE(tiles.first()->getIconName(), first);
        QCOMPARE(tiles.last()->getIconName(), last);
        QCOMPARE(tiles.first()->size(), tile);
        QCOMPARE(picker.tileGrid()->horizontalSpacing(), spacing);
        QCOMPARE(picker.tileGrid()->verticalSpacing(), 20);
        // Filled row by row.
        int row = -1, column = -1, span = 0;
        // Both span outputs go to the same variable because neither is checked.
        picker.tileGrid()->getItemPosition(picker.tileGrid()->indexOf(tiles.last()), &row, &column, &span, &span);
        QCOMPARE(row, (count - 1) / columns);
        QCOMPARE(column, (count - 1) % columns);
        // Rounding up gives the first row after the last tile, even for a part-filled row: 5 tiles
        // in 4 columns end in row 1, and (5 + 3) / 4 = 2 stretches.
        QCOMPARE(picker.tileGrid()->rowStretch((count + columns - 1) / columns), 1);
        QCOMPARE(picker.tileGrid()->columnStretch(count < columns ? count : columns), 1);
    }

    // Complements families() by also requiring zero stretch on the rows and columns that hold
    // tiles, so spare space goes below and beside them. Eleven tiles in four columns occupy rows 0
    // to 2.
    void messagesStretchBelowAndBeside()
    {
        IconSelectDlg picker(nullptr);
        picker.iconType = 2;
        picker.initDlgCtrl();
        QGridLayout* grid = picker.tileGrid();
        QCOMPARE(grid->rowStretch(3), 1);
        QCOMPARE(grid->columnStretch(4), 1);
        for (int r = 0; r < 3; ++r)
            QCOMPARE(grid->rowStretch(r), 0);
        for (int c = 0; c < 4; ++c)
            QCOMPARE(grid->columnStretch(c), 0);
    }

    void pressingATileChoosesIt()
    {
        IconSelectDlg picker(nullptr);
        picker.iconType = 3;
        picker.initDlgCtrl();
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        // Index 6 is the seventh tile, hence light_07_on, and (96, 96) is the middle of a 192 by
        // 192 tile.
        QTest::mouseClick(picker.tiles().at(6), Qt::LeftButton, Qt::NoModifier, QPoint(96, 96));
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(picker.iconName, QString("light_07_on"));
    }

    void answersThroughTheSeam()
    {
        {
            IconSelectDlg picker(nullptr);
            picker.iconType = 5;
            picker.initDlgCtrl();
            IconSelectDlg::answerNext("moods_5");
            QCOMPARE(picker.exec(), int(QDialog::Accepted));
            QCOMPARE(picker.iconName, QString("moods_5"));
        }
        {
            IconSelectDlg picker(nullptr);
            picker.iconType = 0;
            picker.initDlgCtrl();
            // A null answer stands for closing the picker: exec() rejects and iconName stays
            // empty.
            IconSelectDlg::answerNext(QString());
            QCOMPARE(picker.exec(), int(QDialog::Rejected));
            QVERIFY(picker.iconName.isEmpty());
        }
    }

    void closingThePickerRejects()
    {
        IconSelectDlg picker(nullptr);
        picker.initDlgCtrl();
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QTest::mouseClick(picker.closeButton(), Qt::LeftButton);
        QCOMPARE(picker.result(), int(QDialog::Rejected));
        QVERIFY(picker.iconName.isEmpty());
    }

    void styleChoices_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("style");
        QTest::newRow("Select Image") << 0 << int(QDialog::Accepted) << 0;
        QTest::newRow("Add From Gallery") << 1 << int(QDialog::Accepted) << 1;
        // Closing leaves style 0, the same value as "Select Image", so a caller must look at the
        // result code before using iconStyle.
        QTest::newRow("closed") << -1 << int(QDialog::Rejected) << 0;
    }

    void styleChoices()
    {
        QFETCH(int, answer);
        QFETCH(int, result);
        QFETCH(int, style);
        IconStyleDlg dlg(nullptr);
        QCOMPARE(dlg.size(), QSize(400, 180));
        // The answer is queued before exec(), which takes it in place of a click.
        IconStyleDlg::answerNext(answer);
        QCOMPARE(dlg.exec(), result);
        QCOMPARE(dlg.iconStyle, style);
    }

    void styleChoiceByClick()
    {
        IconStyleDlg dlg(nullptr);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.choice(1)->style(), 1);
        QTest::mouseClick(dlg.choice(1), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.iconStyle, 1);
    }

private:
    // Constructed with the test object, so it exists before the first init() and lasts through the
    // whole run.
    TestProject project;
};

QTEST_MAIN(TestIconPickers)
#include "tst_icon_pickers.moc"
