// "RUR Information": the channel kinds, their range rules, the picture and the rows a save leaves.

#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

#include "SetupTestSupport.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLineEdit.h"
#include "setup/IconSelectDlg.h"
#include "setup/PageSettingRoomManagerBMSInformation.h"
#include "shell/ManagerItem.h"
#include "support/TestProject.h"

using namespace setuptest;

namespace {

// Feeds the channel form through gl_socket and its widgets, then checks the field texts, the
// signals a save emits and the rows in tbl_bms. A stored row has to be inserted before enter(),
// because entering is what makes the form load it, and edits come after that. A refused or failed
// save shows up as one signalsInformation and an unchanged table, a successful one as one
// signalsPageIdChanged. The tests share one project and database, so init() empties the table and
// builds a new page for each run.
const int kRoom = TestProject::kKitchen;

// The literals in the statement (Tank, bms_02, subnet 1, device 50, channel 4) are what the load
// and save tests expect back, so change them together. Unit, ranges and state texts are stored for
// every type, even where the kind has no use for them, which lets the load tests show what the
// form ignores.
void insertChannel(int bmsId, int type, double low, double high, double min, double max)
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_bms(bms_id,bms_type,bms_remark,icon_name,subnet_id,device_id,"
                                 "channel,unit,measure_low,measure_high,min_value,max_value,open,close,room_id) "
                                 "values(?,?,'Tank','bms_02',1,50,4,'bar',?,?,?,?,'Opened','Shut',?)",
                                 {bmsId, type, low, high, min, max, kRoom}));
}

using Page = PageSettingRoomManagerBMSInformation;

} // namespace

class TestBmsPage : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // what another one left.
    void init()
    {
        // Goes first because a test that stopped early may have left its trigger behind, and that
        // would make later inserts into tbl_bms fail.
        dropFailures("tbl_bms");
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_bms"));
        IconSelectDlg::clearAnswers();
        page.reset(new Page("RUR Information", "RUR Information", nullptr));
        // isVisible() is true only while the parents are shown too, so the visibility checks need
        // a shown page.
        page->show();
    }

    // Destroys the page before the next init(). Otherwise reset() there would build the new page
    // while the old one still existed and could react to gl_socket.
    void cleanup() { page.reset(); }

    // The table is empty, so channel 4 has no row and the form must come up with the defaults of
    // kind 0: unit V and both ranges 0 to 10.
    void newChannelDefaults()
    {
        QCOMPARE(page->objectName(), QString("PageSettingRoomManagerBMSInformation"));
        // The list index doubles as the stored bms_type, 0 to 5, so the order of the entries is
        // part of the data format.
        QCOMPARE(page->typeList()->count(), 6);
        enter(4);
        QCOMPARE(page->bmsId(), 4);
        QCOMPARE(page->roomId(), kRoom);
        QCOMPARE(page->typeList()->currentIndex(), 0);
        QCOMPARE(page->pictureTile()->getIconName(), QString("bms_01"));
        QCOMPARE(page->unitEdit()->text(), QString("V"));
        QCOMPARE(page->measureLowEdit()->text(), QString("0"));
        QCOMPARE(page->measureHighEdit()->text(), QString("10"));
        QCOMPARE(page->minValueEdit()->text(), QString("0"));
        QCOMPARE(page->maxValueEdit()->text(), QString("10"));
        QVERIFY(page->unitEdit()->isVisible());
        QVERIFY(!page->openEdit()->isVisible());
        QVERIFY(!page->closeEdit()->isVisible());
    }

    // Each kind shows its fields and sets its defaults.
    void kinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("unit");
        QTest::addColumn<bool>("ranges");
        QTest::addColumn<bool>("states");
        // A kind that leaves a field alone is expected to show the marker text that kinds() put
        // there: m, 1, 9, 2, 8.
        QTest::addColumn<QStringList>("texts");  // unit, low, high, min, max after the choice

        // Choosing a current input rewrites all five texts. The measuring range goes back to 0 to
        // 10 and the signal range becomes 4 to 20.
        QTest::newRow("4-20mA") << 1 << "4-20mA Input" << true << true << false
                                << QStringList{"mA", "0", "10", "4", "20"};
        QTest::newRow("0-10V") << 0 << "0-10V Input" << true << true << false
                               << QStringList{"V", "0", "10", "0", "10"};
        // The fields are hidden but not cleared: the five markers are still in them after the
        // choice.
        QTest::newRow("temperature") << 2 << "Temperature Sensor" << false << false << false
                                     << QStringList{"m", "1", "9", "2", "8"};
        QTest::newRow("digital input") << 3 << "Digital Input" << false << false << true
                                       << QStringList{"m", "1", "9", "2", "8"};
        QTest::newRow("digital output") << 4 << "Digital Output" << false << false << false
                                        << QStringList{"m", "1", "9", "2", "8"};
        // Only the unit is emptied, so that a V or mA from an input kind does not carry over. The
        // hidden ranges keep their markers.
        QTest::newRow("analog output") << 5 << "Analog Output" << true << false << false
                                       << QStringList{"", "1", "9", "2", "8"};
    }

    void kinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(bool, unit);
        QFETCH(bool, ranges);
        QFETCH(bool, states);
        QFETCH(QStringList, texts);
        enter(1);
        // Kind 1 is reached from 0 and the others from 1, so the later setCurrentIndex() is a real
        // change of index in every row.
        page->typeList()->setCurrentIndex(kind == 1 ? 0 : 1);  // come from another kind
        // The markers are set after the first choice of kind, which may write its own defaults
        // over them. None equals a default of either input kind, so a reset field can be told from
        // an untouched one.
        page->unitEdit()->setText("m");
        page->measureLowEdit()->setText("1");
        page->measureHighEdit()->setText("9");
        page->minValueEdit()->setText("2");
        page->maxValueEdit()->setText("8");

        page->typeList()->setCurrentIndex(kind);
        QCOMPARE(page->typeList()->currentText(), name);
        QCOMPARE(page->unitEdit()->isVisible(), unit);
        for (QLineEdit* edit : {page->measureLowEdit(), page->measureHighEdit(), page->minValueEdit(),
                                page->maxValueEdit()})
            QCOMPARE(edit->isVisible(), ranges);
        QCOMPARE(page->openEdit()->isVisible(), states);
        QCOMPARE(page->closeEdit()->isVisible(), states);
        const QStringList shown = {page->unitEdit()->text(), page->measureLowEdit()->text(),
                                   page->measureHighEdit()->text(), page->minValueEdit()->text(),
                                   page->maxValueEdit()->text()};
        QCOMPARE(shown, texts);
    }

    // What typing and leaving a field leaves in the form.
    void rangeRules_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");  // the field typed into and left
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("start");  // low, high, min, max before
        QTest::addColumn<QStringList>("result");  // low, high, min, max after

        // The upper bound depends on the kind: 25 becomes 20 for the current input, while the next
        // row turns 12 into 10 for the voltage input.
        QTest::newRow("mA max capped at 20") << 1 << "max" << "25" << QStringList{"0", "10", "4", "20"}
                                             << QStringList{"0", "10", "4", "20"};
        QTest::newRow("V max capped at 10") << 0 << "max" << "12" << QStringList{"0", "10", "0", "10"}
                                            << QStringList{"0", "10", "0", "10"};
        // The lower bound of the current input is 4, so a minimum of 2 is raised to 4.
        QTest::newRow("mA min below 4") << 1 << "min" << "2" << QStringList{"0", "10", "4", "20"}
                                        << QStringList{"0", "10", "4", "20"};
        // 3 is raised to the lower bound 4 and then equals the minimum. Leaving the field accepts
        // this empty range; the save refuses it, as the "empty signal range" row of saves_data()
        // shows.
        QTest::newRow("mA max below 4") << 1 << "max" << "3" << QStringList{"0", "10", "4", "20"}
                                        << QStringList{"0", "10", "4", "4"};
        QTest::newRow("V min empty") << 0 << "min" << "" << QStringList{"0", "10", "5", "10"}
                                     << QStringList{"0", "10", "0", "10"};
        // When the limits cross, the minimum gives way whichever field was edited. Here the typed
        // 8 exceeds the maximum 5 and falls back to 0.
        QTest::newRow("V min above max") << 0 << "min" << "8" << QStringList{"0", "10", "0", "5"}
                                         << QStringList{"0", "10", "0", "5"};
        // The typed maximum 5 stays and the untouched minimum drops from 8 to 0.
        QTest::newRow("V max below min") << 0 << "max" << "5" << QStringList{"0", "10", "8", "10"}
                                         << QStringList{"0", "10", "0", "5"};
        QTest::newRow("measure low empty") << 0 << "low" << "" << QStringList{"3", "10", "0", "10"}
                                           << QStringList{"0", "10", "0", "10"};
        // The measuring range follows the same rule: 20 lies above the high value 10, so the low
        // value returns to 0.
        QTest::newRow("measure low above high") << 0 << "low" << "20" << QStringList{"0", "10", "0", "10"}
                                                << QStringList{"0", "10", "0", "10"};
        // The measuring range describes the measured quantity and not the signal, so 5000 stays
        // although the signal maximum of this kind is capped at 10.
        QTest::newRow("measure high has no cap") << 0 << "high" << "5000" << QStringList{"0", "10", "0", "10"}
                                                 << QStringList{"0", "5000", "0", "10"};
        QTest::newRow("decimal kept") << 0 << "max" << "7.5" << QStringList{"0", "10", "0", "10"}
                                      << QStringList{"0", "10", "0", "7.5"};
    }

    void rangeRules()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QStringList, start);
        QFETCH(QStringList, result);
        enter(1);
        // The kind comes before the start values, since changing it rewrites the range fields.
        page->typeList()->setCurrentIndex(kind);
        const QList<QLineEdit*> edits = {page->measureLowEdit(), page->measureHighEdit(), page->minValueEdit(),
                                         page->maxValueEdit()};
        // setText() does not emit editingFinished, so the start values go in without the rules
        // that run on leaving a field.
        for (int i = 0; i < 4; ++i)
            edits.at(i)->setText(start.at(i));
        // The names stand in the same order as edits, because the index found here picks the field
        // to type into.
        const QStringList names = {"low", "high", "min", "max"};
        typeAndLeave(edits.at(names.indexOf(field)), text);
        QStringList shown;
        for (QLineEdit* edit : edits)
            shown << edit->text();
        // All four texts are compared, since leaving one field can change another, as in "V max
        // below min".
        QCOMPARE(shown, result);
    }

    // type() does not leave the field, so the correction must happen while the keys arrive: 300
    // ends as 255, and the minus of -3 is not taken.
    void addressesStayInRange()
    {
        enter(1);
        type(page->deviceEdit(), "300");
        QCOMPARE(page->deviceEdit()->text(), QString("255"));
        type(page->channelEdit(), "-3");
        QCOMPARE(page->channelEdit()->text(), QString("3"));
    }

    void storedChannelsLoad_data()
    {
        QTest::addColumn<int>("storedType");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("shown");  // unit, low, high, min, max, open, close

        // Whole numbers from the database are shown with one decimal, so a stored 16 reads "16.0".
        QTest::newRow("4-20mA, one decimal") << 1 << 1 << QStringList{"bar", "0.0", "16.0", "4.0", "20.0", "", ""};
        // The stored 12.5 exceeds the bound of 10 and is replaced by the plain text "10", while
        // the values within bounds keep their decimal.
        QTest::newRow("0-10V, max capped") << 0 << 0 << QStringList{"bar", "0.0", "16.0", "4.0", "10", "", ""};
        // Unit and ranges in the row are ignored for this kind, so the fields hold the new-channel
        // defaults instead of bar and 0 to 16. Only the state texts are read.
        QTest::newRow("digital input") << 3 << 3 << QStringList{"V", "0", "10", "0", "10", "Opened", "Shut"};
        QTest::newRow("analog output") << 5 << 5 << QStringList{"bar", "0", "10", "0", "10", "", ""};
        // A type outside 0 to 5 falls back to index 0 with its defaults. The name, picture and
        // address are still loaded.
        QTest::newRow("unknown type 7") << 7 << 0 << QStringList{"V", "0", "10", "0", "10", "", ""};
    }

    void storedChannelsLoad()
    {
        QFETCH(int, storedType);
        QFETCH(int, index);
        QFETCH(QStringList, shown);
        // Only the voltage row gets a maximum above its bound, 12.5 against 10. The others store
        // 20.
        insertChannel(9, storedType, 0, 16, 4, storedType == 0 ? 12.5 : 20);
        enter(9);
        QCOMPARE(page->nameEdit()->text(), QString("Tank"));
        QCOMPARE(page->pictureTile()->getIconName(), QString("bms_02"));
        QCOMPARE(page->typeList()->currentIndex(), index);
        QCOMPARE(page->subnetEdit()->text(), QString("1"));
        QCOMPARE(page->deviceEdit()->text(), QString("50"));
        QCOMPARE(page->channelEdit()->text(), QString("4"));
        const QStringList texts = {page->unitEdit()->text(),     page->measureLowEdit()->text(),
                                   page->measureHighEdit()->text(), page->minValueEdit()->text(),
                                   page->maxValueEdit()->text(), page->openEdit()->text(),
                                   page->closeEdit()->text()};
        QCOMPARE(texts, shown);
    }

    // Opening a stored channel and saving it unchanged keeps its ranges as they were.
    void storedRangesSurviveASave()
    {
        // These values are sums of powers of two and exact as doubles, so they can be compared for
        // equality after the round trip. Rounding to one decimal anywhere on the way would show,
        // for example in 16.375.
        insertChannel(9, 1, 0.25, 16.375, 4.5, 19.75);
        enter(9);
        QCOMPARE(page->measureLowEdit()->text(), QString("0.25"));
        QCOMPARE(page->minValueEdit()->text(), QString("4.5"));
        page->saveButton()->click();
        QSqlQuery q = gl_sqlite3db.execQuery(
            "select measure_low,measure_high,min_value,max_value from tbl_bms where bms_id=9");
        QVERIFY(q.next());
        QCOMPARE(QVariantList({q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(),
                               q.value(3).toDouble()}),
                 QVariantList({0.25, 16.375, 4.5, 19.75}));
    }

    // A table of forms and the row each leaves.
    void saves_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("subnet");
        QTest::addColumn<QStringList>("fields");  // unit, low, high, min, max, open, close (set directly)
        QTest::addColumn<QString>("notice");      // empty: saved
        QTest::addColumn<QVariantList>("row");    // bms_type, unit, low, high, min, max, open, close

        // Also used for kinds without unit or ranges, to prove that such leftovers in the form are
        // not stored.
        const QStringList analog = {"V", "0", "10", "0", "10", "", ""};
        QTest::newRow("0-10V") << 0 << "Tank" << "1" << analog << ""
                               << QVariantList{0, "V", 0.0, 10.0, 0.0, 10.0, "", ""};
        // The x and y sit in hidden fields and must be stored as empty texts.
        QTest::newRow("4-20mA") << 1 << "Pressure" << "1" << QStringList{"bar", "0", "16", "4", "20", "x", "y"}
                                << "" << QVariantList{1, "bar", 0.0, 16.0, 4.0, 20.0, "", ""};
        QTest::newRow("temperature sensor") << 2 << "Temp" << "1" << analog << ""
                                            << QVariantList{2, "", 0.0, 0.0, 0.0, 0.0, "", ""};
        QTest::newRow("digital input") << 3 << "Door" << "1" << QStringList{"V", "0", "10", "0", "10", "On", "Off"}
                                       << "" << QVariantList{3, "", 0.0, 0.0, 0.0, 0.0, "On", "Off"};
        QTest::newRow("digital output") << 4 << "Pump" << "1" << analog << ""
                                        << QVariantList{4, "", 0.0, 0.0, 0.0, 0.0, "", ""};
        // The unit is kept, but the 0 to 10 ranges are stored as zeros because this kind has none.
        QTest::newRow("analog output") << 5 << "Valve" << "1" << QStringList{"%", "0", "10", "0", "10", "", ""}
                                       << "" << QVariantList{5, "%", 0.0, 0.0, 0.0, 0.0, "", ""};
        // The apostrophes must reach the database unchanged, which fails if the name is pasted
        // into the SQL text.
        QTest::newRow("quote in the name") << 2 << "Bob's 'room'" << "1" << analog << ""
                                           << QVariantList{2, "", 0.0, 0.0, 0.0, 0.0, "", ""};
        QTest::newRow("no name") << 0 << "" << "1" << analog << "Please input the complete content!"
                                 << QVariantList{};
        // Subnet 0 counts as not filled in, just like an empty name.
        QTest::newRow("subnet 0") << 0 << "Tank" << "0" << analog << "Please input the complete content!"
                                  << QVariantList{};
        QTest::newRow("digital input without close")
            << 3 << "Door" << "1" << QStringList{"V", "0", "10", "0", "10", "On", ""}
            << "Please input the complete content!" << QVariantList{};
        QTest::newRow("analog output without unit") << 5 << "Valve" << "1" << QStringList{"", "0", "10", "0", "10", "", ""}
                                                    << "Please input the complete content!" << QVariantList{};
        QTest::newRow("analog without max") << 0 << "Tank" << "1" << QStringList{"V", "0", "10", "0", "", "", ""}
                                            << "Please input the complete content!" << QVariantList{};
        // All fields are filled, so the completeness check passes and the range check answers with
        // its own notice: low and high are both 5.
        QTest::newRow("empty measuring range") << 0 << "Tank" << "1" << QStringList{"V", "5", "5", "0", "10", "", ""}
                                               << "Please input a valid range value!" << QVariantList{};
        QTest::newRow("empty signal range") << 1 << "Tank" << "1" << QStringList{"mA", "0", "10", "4", "4", "", ""}
                                            << "Please input a valid range value!" << QVariantList{};
    }

    void saves()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, subnet);
        QFETCH(QStringList, fields);
        QFETCH(QString, notice);
        QFETCH(QVariantList, row);

        insertChannel(3, 0, 0, 10, 0, 10);  // the channel being edited
        const QList<QVariantMap> before = rows("select * from tbl_bms");
        enter(3);
        // Chosen before the fields are filled, because a new kind puts its defaults into them.
        page->typeList()->setCurrentIndex(kind);
        type(page->nameEdit(), name);
        type(page->subnetEdit(), subnet);
        const QList<QLineEdit*> edits = {page->unitEdit(),     page->measureLowEdit(), page->measureHighEdit(),
                                         page->minValueEdit(), page->maxValueEdit(),   page->openEdit(),
                                         page->closeEdit()};
        // Set directly so that hidden fields can be filled and values such as 5 to 5 reach the
        // save without being corrected on leaving.
        for (int i = 0; i < edits.size(); ++i)
            edits.at(i)->setText(fields.at(i));

        // The spies start after the form is filled, so they count only what the save emits.
        QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
        QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
        page->saveButton()->click();

        const QList<QVariantMap> after = rows("select * from tbl_bms");
        if (!notice.isEmpty()) {
            QCOMPARE(notices.count(), 1);
            QCOMPARE(notices.first().first().toString(), notice);
            QCOMPARE(pages.count(), 0);
            QCOMPARE(after, before);
            // A refused row has an empty expected list, so the column checks below would read past
            // its end.
            return;
        }
        QCOMPARE(notices.count(), 0);
        QCOMPARE(pages.count(), 1);
        QCOMPARE(pages.first(), QList<QVariant>({"Edit Room", "Edit Room", QString::number(kRoom), "0"}));
        // Still one row: the save replaces channel 3 instead of adding a second entry.
        QCOMPARE(after.size(), 1);
        const QVariantMap& stored = after.first();
        QCOMPARE(stored.value("bms_id").toInt(), 3);
        QCOMPARE(stored.value("room_id").toInt(), kRoom);
        QCOMPARE(stored.value("bms_remark").toString(), name);
        // Picture, device and channel were not touched in the form, so they must survive from the
        // loaded row.
        QCOMPARE(stored.value("icon_name").toString(), QString("bms_02"));
        QCOMPARE(stored.value("subnet_id").toInt(), 1);
        QCOMPARE(stored.value("device_id").toInt(), 50);
        QCOMPARE(stored.value("channel").toInt(), 4);
        const QStringList columns = {"bms_type", "unit", "measure_low", "measure_high", "min_value", "max_value",
                                     "open", "close"};
        // Compared as text, so it does not matter whether the database returns 10 as an integer or
        // as a real: both read "10".
        for (int i = 0; i < columns.size(); ++i)
            QCOMPARE(stored.value(columns.at(i)).toString(), row.at(i).toString());
    }

    void failedSaveKeepsTheChannel()
    {
        insertChannel(3, 1, 0, 16, 4, 20);
        const QList<QVariantMap> before = rows("select * from tbl_bms");
        enter(3);
        type(page->nameEdit(), "Renamed");
        // Set after the fixture row is in. Deletes still work, so a save that removes the old row
        // before inserting the new one must bring it back when the insert fails.
        failInserts("tbl_bms");
        QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
        QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
        page->saveButton()->click();
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.first().first().toString(), QString("Failed to save the channel!"));
        QCOMPARE(pages.count(), 0);
        // The typed name stays in the form, so the user can try again.
        QCOMPARE(page->nameEdit()->text(), QString("Renamed"));
        dropFailures("tbl_bms");
        QCOMPARE(rows("select * from tbl_bms"), before);
    }

    void pictureFromThePicker()
    {
        enter(2);
        // The answer has to be waiting before the click, since the click is what asks the picker.
        IconSelectDlg::answerNext("bms_03");
        click(page->pictureTile());
        QCOMPARE(page->pictureTile()->getIconName(), QString("bms_03"));
        IconSelectDlg::answerNext(QString());  // closed
        click(page->pictureTile());
        QCOMPARE(page->pictureTile()->getIconName(), QString("bms_03"));

        // Channel 2 has no row, so the fields a save requires must be filled in first.
        type(page->nameEdit(), "Sensor");
        type(page->subnetEdit(), "1");
        type(page->deviceEdit(), "51");
        type(page->channelEdit(), "2");
        page->saveButton()->click();
        // value(0) gives an empty map when no row was stored, so a missing row fails the
        // comparison instead of reading past the list.
        QCOMPARE(rows("select icon_name from tbl_bms where bms_id=2").value(0).value("icon_name").toString(),
                 QString("bms_03"));
    }

private:
    // The channel id comes first and the room second, both as text. The tests check the form as
    // soon as this returns, so the page has to load within the emit.
    void enter(int bmsId) { emit gl_socket.signalsPageEnter(QString::number(bmsId), QString::number(kRoom)); }

    // Declared before page, so it is destroyed after it.
    TestProject project;
    std::unique_ptr<Page> page;
};

QTEST_MAIN(TestBmsPage)
#include "tst_bms_page.moc"
