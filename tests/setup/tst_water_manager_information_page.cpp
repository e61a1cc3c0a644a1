// "Water Manager Information": the four parts of a water manager, the tank ranges and saves.

#include <QSignalSpy>
#include <QtTest>

#include "SetupTestSupport.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLineEdit.h"
#include "setup/PageSettingRoomManagerWaterManagerInformation.h"
#include "support/TestProject.h"

using namespace setuptest;

using Page = PageSettingRoomManagerWaterManagerInformation;

namespace {

// Checks the water manager form by its visible fields, its notices and the rows it writes to
// tbl_water_manager. A test enters an id through signalsPageEnter, types into the parts and the
// tank ranges, presses Save, and then reads the table and the signals sent on gl_socket. The tank
// ranges are corrected when a field is left and judged again at Save, so much of the code controls
// when focus moves and when the signal spies start. The tests share one project, while the table
// and the page are renewed for each run.
const int kRoom = TestProject::kLivingRoom;

// "name|meter|temp|tank|pump|type,unit,minCap,maxCap,minValue,maxValue" with parts as "s-d-c"
QStringList waterRows(int id)
{
    // One string per row, and an empty list for an id that is not stored. A NULL number and a
    // stored 0 both read as 0 here, so a part that is not set appears as "0-0-0".
    QStringList out;
    for (const QVariantMap& r : rows("select * from tbl_water_manager where water_manager_id=?", {id})) {
        QStringList parts{r.value("water_manager_remark").toString()};
        // The column names are put together from the prefix, so the order of this list fixes the
        // order of the parts in the expected texts.
        for (const char* prefix : {"water_meter", "water_temp", "water_tank", "water_pump"}) {
            const QString p = prefix;
            parts << QString("%1-%2-%3")
                         .arg(r.value(p + "_subnet_id").toInt())
                         .arg(r.value(p + "_device_id").toInt())
                         .arg(r.value(p + "_channel").toInt());
        }
        // Whole numbers print without a fraction: a stored capacity of 5000.0 appears as 5000,
        // although the form shows a stored value as "5000.0".
        parts << QString("%1,%2,%3,%4,%5,%6")
                     .arg(r.value("water_tank_type").toInt())
                     .arg(r.value("water_tank_unit").toString())
                     .arg(r.value("water_tank_min_capacity").toDouble())
                     .arg(r.value("water_tank_max_capacity").toDouble())
                     .arg(r.value("water_tank_min_value").toDouble())
                     .arg(r.value("water_tank_max_value").toDouble());
        // The room id closes the string, which is the last "|1" in the expected rows.
        parts << QString::number(r.value("room_id").toInt());
        out << parts.join('|');
    }
    return out;
}

// The list must hold exactly twelve numbers: subnet, device and channel for meter, temperature,
// tank and pump in that order. With the id, the name, the six tank values and the room they make
// the 21 values that the statement binds by position.
void insertWater(int id, const QString& name, const QList<int>& numbers, int tankType, const QString& unit,
                 double minCap, double maxCap, double minValue, double maxValue)
{
    QVariantList values{id, name};
    for (int n : numbers)
        values << n;
    values << tankType << unit << minCap << maxCap << minValue << maxValue << kRoom;
    QVERIFY(gl_sqlite3db.execDML(
        "insert into tbl_water_manager(water_manager_id,water_manager_remark,water_meter_subnet_id,"
        "water_meter_device_id,water_meter_channel,water_temp_subnet_id,water_temp_device_id,water_temp_channel,"
        "water_tank_subnet_id,water_tank_device_id,water_tank_channel,water_pump_subnet_id,water_pump_device_id,"
        "water_pump_channel,water_tank_type,water_tank_unit,water_tank_min_capacity,water_tank_max_capacity,"
        "water_tank_min_value,water_tank_max_value,room_id) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
        values));
}

} // namespace

// The private slots are run by QtTest, with init() and cleanup() around each data row, so no row
// sees what another one typed or saved.
class TestWaterManagerInformationPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_project.reset(new TestProject); }
    void cleanupTestCase() { m_project.reset(); }

    void init()
    {
        // A write failure left by an earlier test has to go before the delete and the inserts that
        // follow.
        dropFailures("tbl_water_manager");
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_water_manager"));
        // 1: every part, a 4-20 mA tank of 5000 gal; 2: the tank has a 0 member, the pump is set
        insertWater(1, "Garden", {1, 63, 1, 1, 61, 2, 1, 60, 1, 1, 62, 1}, 1, "gal", 100, 5000, 4, 20);
        // The tank values differ from the defaults in type, unit and all four limits, so a form
        // that wrongly loaded them would be recognised.
        insertWater(2, "Rain", {0, 0, 0, 0, 0, 0, 1, 0, 3, 1, 64, 2}, 1, "m3", 5, 50, 5, 15);
        m_page.reset(new Page("Water Manager Information", "Water Manager Information", nullptr));
        // The page has to be visible before a field can take the focus, which the correction tests
        // depend on.
        m_page->show();
    }

    // With the page gone, its connections to gl_socket are gone too, and the next test's signals
    // reach one page.
    void cleanup() { m_page.reset(); }

    void entry_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("parts");  // meter, temp, tank, pump as "s-d-c"
        QTest::addColumn<QStringList>("tank");   // type, unit, min cap, max cap, min value, max value
        QTest::addColumn<bool>("exists");

        // Three empty fields joined by two dashes give "--". Id 9 is not stored, so the tank
        // columns here are the defaults of a new form.
        QTest::newRow("new") << 9 << QStringList{"--", "--", "--", "--"}
                             << QStringList{"Voltage", "L", "0", "1000", "0", "10"} << false;
        // Stored limits are shown with at least one decimal, "100.0", whereas defaults appear as
        // plain "0" or "1000".
        QTest::newRow("complete") << 1 << QStringList{"1-63-1", "1-61-2", "1-60-1", "1-62-1"}
                                  << QStringList{"Current", "gal", "100.0", "5000.0", "4.0", "20.0"} << true;
        // Device 0 makes the whole tank count as not set: its subnet 1 and channel 3 are not shown
        // either, and type, unit and limits return to the defaults. The pump of the same row still
        // loads.
        QTest::newRow("tank with a 0 member") << 2 << QStringList{"--", "--", "--", "1-64-2"}
                                              << QStringList{"Voltage", "L", "0", "1000", "0", "10"} << true;
    }

    void entry()
    {
        QFETCH(int, id);
        QFETCH(QStringList, parts);
        QFETCH(QStringList, tank);
        QFETCH(bool, exists);

        // Water manager 1 fills every part first, so values that the second entry fails to clear
        // show up in the comparison.
        enter(1);
        enter(id);
        QCOMPARE(m_page->rowExists(), exists);
        QCOMPARE(m_page->waterManagerId(), id);
        QCOMPARE(m_page->roomId(), kRoom);
        QStringList shown;
        // Page::Part is walked in the order of the "parts" column: meter, temperature, tank, pump.
        for (Page::Part part : {Page::Meter, Page::Temp, Page::Tank, Page::Pump})
            shown << m_page->subnetEdit(part)->text() + "-" + m_page->deviceEdit(part)->text() + "-"
                    + m_page->channelEdit(part)->text();
        QCOMPARE(shown, parts);
        QCOMPARE((QStringList{m_page->tankTypeCombo()->currentText(), m_page->unitEdit()->text(),
                              m_page->minCapacityEdit()->text(), m_page->maxCapacityEdit()->text(),
                              m_page->minValueEdit()->text(), m_page->maxValueEdit()->text()}),
                 tank);
    }

    // Opening a stored water manager and saving it unchanged keeps its tank ranges as they were.
    void storedRangesSurviveASave()
    {
        // The limits need one and two decimals, so rounding on the way into the field or back to
        // the table would change the row. The other three parts stay 0, as a tank alone is enough
        // to save.
        insertWater(3, "Cistern", {0, 0, 0, 0, 0, 0, 1, 60, 1, 0, 0, 0}, 0, "L", 0.5, 1250.75, 2.25, 9.5);
        // Read back from the table, so both sides of the comparison went through the same
        // formatting.
        const QStringList before = waterRows(3);
        enter(3);
        QCOMPARE(m_page->minValueEdit()->text(), QString("2.25"));
        m_page->saveButton()->click();
        QCOMPARE(waterRows(3), before);
    }

    void saves_data()
    {
        QTest::addColumn<int>("id");
        // name; meter, temp, tank, pump as "s-d-c" ("" leaves the part, "x" clears it); type
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QStringList>("after");

        const QString incomplete = "Please input the complete content!";
        const QString range = "Please input a valid range value!";
        // The row of water manager 1 as init() stored it, expected again after each refused save
        // of that id.
        const QStringList garden{"Garden|1-63-1|1-61-2|1-60-1|1-62-1|1,gal,100,5000,4,20|1"};
        // One complete part is enough. The unset parts are written as 0, and the tank columns
        // receive the defaults of the form even though no tank is given.
        QTest::newRow("only the pump") << 9 << QStringList{"Well's pump", "", "", "", "1-70-1"} << ""
                                       << QStringList{"Well's pump|0-0-0|0-0-0|0-0-0|1-70-1|0,L,0,1000,0,10|1"};
        // A name without any part counts as incomplete, and no row is created.
        QTest::newRow("nothing but a name") << 9 << QStringList{"Well"} << incomplete << QStringList{};
        // "1--" splits into "1", "" and "": a part must be left empty or filled completely.
        QTest::newRow("meter subnet only") << 9 << QStringList{"Well", "1--"} << incomplete << QStringList{};
        // A 0 counts as missing, in line with the way a stored part with a 0 member is loaded.
        QTest::newRow("temperature with a 0") << 9 << QStringList{"Well", "", "1-2-0"} << incomplete
                                              << QStringList{};
        QTest::newRow("tank") << 9 << QStringList{"Well", "", "", "1-5-1"} << ""
                              << QStringList{"Well|0-0-0|0-0-0|1-5-1|0-0-0|0,L,0,1000,0,10|1"};
        QTest::newRow("no name") << 1 << QStringList{"-"} << incomplete << garden;
        // "x" empties the meter, which is then stored as 0-0-0. The pump is typed again with
        // channel 3, and the parts left alone keep their stored numbers.
        QTest::newRow("updated in place")
            << 1 << QStringList{"Garden 2", "x", "", "", "1-62-3"} << ""
            << QStringList{"Garden 2|0-0-0|1-61-2|1-60-1|1-62-3|1,gal,100,5000,4,20|1"};
        // The form opened with an empty tank, so an untouched save replaces 1-0-3 by 0-0-0 and the
        // limits 5 to 50 and 5 to 15 by the defaults. The pump stays.
        QTest::newRow("stored tank with a 0 member is saved with the defaults")
            << 2 << QStringList{} << "" << QStringList{"Rain|0-0-0|0-0-0|0-0-0|1-64-2|0,L,0,1000,0,10|1"};
        // "1--1" takes the device out of a complete pump; the save is refused and the stored row
        // keeps its old pump.
        QTest::newRow("pump partly cleared") << 1 << QStringList{"", "", "", "", "1--1"} << incomplete << garden;
    }

    void saves()
    {
        QFETCH(int, id);
        QFETCH(QStringList, typed);
        QFETCH(QString, notice);
        QFETCH(QStringList, after);

        enter(id);
        if (!typed.value(0).isEmpty())
            type(m_page->nameEdit(), typed[0] == "-" ? QString() : typed[0]);
        for (Page::Part part : {Page::Meter, Page::Temp, Page::Tank, Page::Pump}) {
            // Entry 0 is the name, so a part is found at 1 plus its enum value. This relies on
            // Meter, Temp, Tank and Pump being numbered 0 to 3; value() gives an empty text where
            // the list is shorter.
            const QString text = typed.value(1 + part);
            if (text.isEmpty())
                continue;
            // split() keeps empty pieces, so "1--" still yields three entries and the device and
            // channel are really emptied.
            const QStringList numbers = text == "x" ? QStringList{"", "", ""} : text.split('-');
            type(m_page->subnetEdit(part), numbers.value(0));
            type(m_page->deviceEdit(part), numbers.value(1));
            type(m_page->channelEdit(part), numbers.value(2));
        }

        // Started after the typing, so that the counts below belong to the press on Save.
        QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
        QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
        m_page->saveButton()->click();

        QCOMPARE(waterRows(id), after);
        // Success leaves the page with one page change; a refused save stays on it and gives one
        // notice instead.
        QCOMPARE(pages.count(), notice.isEmpty() ? 1 : 0);
        if (notice.isEmpty()) {
            QCOMPARE(pages.first(), (QVariantList{"Edit Room", "Edit Room", "1", "0"}));
        } else {
            QCOMPARE(notices.count(), 1);
            QCOMPARE(notices.first().first().toString(), notice);
        }
    }

    void tankRanges_data()
    {
        QTest::addColumn<QString>("tankType");
        // field ("minCap", "maxCap", "minValue", "maxValue") = text, in order, each field left after typing
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("shown");  // min cap, max cap, min value, max value
        QTest::addColumn<QString>("notice");

        const QString range = "Please input a valid range value!";
        // The two types have their own value limits, 0 to 10 for voltage and 4 to 20 for current,
        // and share the capacity defaults 0 to 1000.
        QTest::newRow("voltage default") << "Voltage" << QStringList{} << QStringList{"0", "1000", "0", "10"} << "";
        QTest::newRow("current default") << "Current" << QStringList{} << QStringList{"0", "1000", "4", "20"} << "";
        // 12 lies above the upper limit of voltage and is replaced by that limit, 10.
        QTest::newRow("voltage above 10") << "Voltage" << QStringList{"maxValue=12"}
                                          << QStringList{"0", "1000", "0", "10"} << "";
        QTest::newRow("current above 20") << "Current" << QStringList{"maxValue=25"}
                                          << QStringList{"0", "1000", "4", "20"} << "";
        QTest::newRow("voltage empty min") << "Voltage" << QStringList{"minValue="}
                                           << QStringList{"0", "1000", "0", "10"} << "";
        // An emptied minimum returns to the lower limit of the type, so 4 here and 0 for voltage.
        QTest::newRow("current empty min") << "Current" << QStringList{"minValue="}
                                           << QStringList{"0", "1000", "4", "20"} << "";
        // 8 is accepted at first because the maximum is still 10. When the maximum becomes 6 it is
        // the minimum that gives way, and it falls to 0, not to a value just below 6.
        QTest::newRow("voltage min above max") << "Voltage" << QStringList{"minValue=8", "maxValue=6"}
                                               << QStringList{"0", "1000", "0", "6"} << "";
        // The same crossing in the other order: the maximum is 6 already, so 9 is replaced by the
        // lower limit 4.
        QTest::newRow("current min above max") << "Current" << QStringList{"maxValue=6", "minValue=9"}
                                               << QStringList{"0", "1000", "4", "6"} << "";
        QTest::newRow("capacities crossed") << "Voltage" << QStringList{"minCap=500", "maxCap=400"}
                                            << QStringList{"0", "400", "0", "10"} << "";
        // An emptied maximum becomes 0 and equals the minimum. Leaving the field does not repair
        // that, so Save has to refuse it.
        QTest::newRow("capacity empty") << "Voltage" << QStringList{"maxCap="} << QStringList{"0", "0", "0", "10"}
                                        << range;
        // Both zeros lie within 0 to 10, but a range needs a minimum below its maximum, so Save
        // refuses it.
        QTest::newRow("values equal") << "Voltage" << QStringList{"minValue=0", "maxValue=0"}
                                      << QStringList{"0", "1000", "0", "0"} << range;
    }

    void tankRanges()
    {
        QFETCH(QString, tankType);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, shown);
        QFETCH(QString, notice);

        enter(9);
        // The type comes before the fields because switching it rewrites both value limits and
        // would undo what was typed.
        m_page->tankTypeCombo()->setCurrentIndex(m_page->tankTypeCombo()->findText(tankType));
        for (const QString& step : typed) {
            const QString field = step.section('=', 0, 0);
            // A name other than the first three selects the maximum value, so a misspelt field in
            // the data would go there.
            QLineEdit* edit = field == "minCap" ? m_page->minCapacityEdit()
                : field == "maxCap"             ? m_page->maxCapacityEdit()
                : field == "minValue"           ? m_page->minValueEdit()
                                                : m_page->maxValueEdit();
            // Each field is left before the next step, so a correction already works on the limits
            // that the earlier steps produced.
            typeAndLeave(edit, step.section('=', 1));
        }
        QCOMPARE((QStringList{m_page->minCapacityEdit()->text(), m_page->maxCapacityEdit()->text(),
                              m_page->minValueEdit()->text(), m_page->maxValueEdit()->text()}),
                 shown);

        type(m_page->nameEdit(), "Tank");
        type(m_page->subnetEdit(Page::Tank), "1");
        type(m_page->deviceEdit(Page::Tank), "60");
        type(m_page->channelEdit(Page::Tank), "1");
        // Started after the corrections above, so a notice counted here comes from Save.
        QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
        m_page->saveButton()->click();
        if (notice.isEmpty()) {
            QCOMPARE(notices.count(), 0);
            QCOMPARE(waterRows(9).size(), 1);
        } else {
            QCOMPARE(notices.count(), 1);
            QCOMPARE(notices.first().first().toString(), notice);
            QCOMPARE(waterRows(9).size(), 0);
        }
    }

    // Min Capacity takes only a number; a value put in its place is told.
    void minCapacityTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<double>("stored");
        // Leaving the field without a usable number gives this notice, as the field had to be set
        // to 0.
        const QStringList toZero{"Min Capacity must lie in its range: it was set to 0!"};
        QTest::newRow("abc") << "abc" << "0" << toZero << 0.0;
        // The minus sign is not accepted while typing, so the field holds 5 when it is left and
        // nothing has to be corrected.
        QTest::newRow("-5") << "-5" << "5" << QStringList{} << 5.0;
        QTest::newRow("12.5") << "12.5" << "12.5" << QStringList{} << 12.5;
        // The exponent sign is dropped and the digits close up: "1e3" becomes 13, not 1000.
        QTest::newRow("1e3") << "1e3" << "13" << QStringList{} << 13.0;
        // 2000 is a proper number but exceeds the default maximum of 1000, which has a notice of
        // its own.
        QTest::newRow("above the maximum")
            << "2000" << "0" << QStringList{"Min Capacity must be less than Max Capacity: it was set to 0!"} << 0.0;
    }

    void minCapacityTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QStringList, notices);
        QFETCH(double, stored);
        enter(9);
        QSignalSpy told(&gl_socket, &BroadcastSocket::signalsInformation);
        // Typed, then left (Return would also press Save).
        type(m_page->minCapacityEdit(), typed);
        // Sent by hand, this runs the check for a finished edit without moving the focus to
        // another field.
        emit m_page->minCapacityEdit()->editingFinished();
        QCOMPARE(m_page->minCapacityEdit()->text(), shown);
        QStringList said;
        for (const QList<QVariant>& args : qAsConst(told))
            said << args.at(0).toString();
        // Joined texts compare number, order and wording of the notices in one step, and an empty
        // text means that none was given.
        QCOMPARE(said.join('|'), notices.join('|'));

        type(m_page->nameEdit(), "Tank");
        type(m_page->subnetEdit(Page::Tank), "1");
        type(m_page->deviceEdit(Page::Tank), "60");
        type(m_page->channelEdit(Page::Tank), "1");
        m_page->saveButton()->click();
        const QList<QVariantMap> saved =
            rows("select water_tank_min_capacity from tbl_water_manager where water_manager_id=9");
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().value("water_tank_min_capacity").toDouble(), stored);
    }

    // A text that is no number is refused at Save, not stored as 0.
    void notANumberRefused()
    {
        enter(9);
        type(m_page->nameEdit(), "Tank");
        type(m_page->subnetEdit(Page::Tank), "1");
        type(m_page->deviceEdit(Page::Tank), "60");
        type(m_page->channelEdit(Page::Tank), "1");
        // setText() is not held back by a validator, and neither it nor the click() below finishes
        // an edit. The text therefore reaches Save uncorrected, and the check made there is what
        // this test covers.
        m_page->minCapacityEdit()->setText("abc");  // as a paste past the field's check would
        QSignalSpy told(&gl_socket, &BroadcastSocket::signalsInformation);
        m_page->saveButton()->click();
        QCOMPARE(told.count(), 1);
        QCOMPARE(told.first().first().toString(), QString("Please input a valid range value!"));
        QCOMPARE(waterRows(9).size(), 0);
    }

    void typeSwitchSetsTheValues()
    {
        enter(9);
        // Entry 1 is Current and entry 0 is Voltage. A switch replaces both limits in either
        // direction, so none of the other type's values stay behind.
        m_page->tankTypeCombo()->setCurrentIndex(1);
        QCOMPARE(m_page->minValueEdit()->text(), QString("4"));
        QCOMPARE(m_page->maxValueEdit()->text(), QString("20"));
        m_page->tankTypeCombo()->setCurrentIndex(0);
        QCOMPARE(m_page->minValueEdit()->text(), QString("0"));
        QCOMPARE(m_page->maxValueEdit()->text(), QString("10"));
    }

    void addressesStayInRange()
    {
        enter(9);
        for (Page::Part part : {Page::Meter, Page::Pump}) {
            // A number above 255 is cut to 255 and 255 itself is accepted, while "-7" loses its
            // sign and stays 7.
            type(m_page->channelEdit(part), "300");
            QCOMPARE(m_page->channelEdit(part)->text(), QString("255"));
            type(m_page->subnetEdit(part), "255");
            QCOMPARE(m_page->subnetEdit(part)->text(), QString("255"));
            type(m_page->deviceEdit(part), "-7");
            QCOMPARE(m_page->deviceEdit(part)->text(), QString("7"));
        }
    }

    void failedSaveSaysSo()
    {
        enter(1);
        type(m_page->nameEdit(), "Garden 3");
        failWrites("tbl_water_manager");
        QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
        QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
        m_page->saveButton()->click();
        // Lifted before the comparisons, since the first one that fails would leave the function
        // with the failure still in place.
        dropFailures("tbl_water_manager");
        // The name is the part before the first "|". If the row were missing, value(0) would give
        // an empty text and the comparison would fail without reading past the list.
        QCOMPARE(waterRows(1).value(0).section('|', 0, 0), QString("Garden"));
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.first().first().toString(), QString("Failed to save the water manager!"));
        QCOMPARE(pages.count(), 0);
    }

    // A value corrected as the focus leaves it for Save is told while the page stays open, naming
    // the field; the next press saves the corrected value.
    void correctionToldBeforeSaving_data()
    {
        QTest::addColumn<QString>("tankType");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("notice");
        // The table column in which the corrected value must arrive after the second press.
        QTest::addColumn<QString>("column");
        QTest::newRow("min capacity above max") << "Voltage" << "minCap" << "2000" << "0"
                                                << "Min Capacity must be less than Max Capacity: it was set to 0!"
                                                << "water_tank_min_capacity";
        // A minimum equal to the maximum is already too high: 10 against the default maximum of 10
        // falls back to 0.
        QTest::newRow("min value at max") << "Voltage" << "minValue" << "10" << "0"
                                          << "Min Value must be less than Max Value: it was set to 0!"
                                          << "water_tank_min_value";
        // 2 is below the maximum of 20 but outside the 4 to 20 of the type, so the notice speaks
        // of the range and not of the maximum.
        QTest::newRow("current below 4 mA") << "Current" << "minValue" << "2" << "4"
                                            << "Min Value must lie in its range: it was set to 4!"
                                            << "water_tank_min_value";
    }

    void correctionToldBeforeSaving()
    {
        QFETCH(QString, tankType);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, notice);
        QFETCH(QString, column);
        // Focus changes reach the widgets only in an active window, so the test waits for
        // activation before it types.
        QApplication::setActiveWindow(m_page.data());
        QVERIFY(QTest::qWaitForWindowActive(m_page.data()));
        enter(9);
        m_page->tankTypeCombo()->setCurrentIndex(m_page->tankTypeCombo()->findText(tankType));
        type(m_page->nameEdit(), "Tank");
        type(m_page->subnetEdit(Page::Tank), "1");
        type(m_page->deviceEdit(Page::Tank), "60");
        type(m_page->channelEdit(Page::Tank), "1");
        QLineEdit* edit = field == "minCap" ? m_page->minCapacityEdit() : m_page->minValueEdit();
        type(edit, typed);
        // The correction depends on the focus leaving this field, so the test makes sure that it
        // is there first.
        QVERIFY(edit->hasFocus());

        QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
        QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
        // A real mouse press, unlike click(), takes the focus to the button before the release.
        // The field is corrected on that way, and this first press must not save.
        QTest::mouseClick(m_page->saveButton(), Qt::LeftButton);
        QCOMPARE(edit->text(), shown);
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.first().first().toString(), notice);
        QCOMPARE(pages.count(), 0);
        QCOMPARE(waterRows(9).size(), 0);

        // Nothing is left to correct now, so the same press saves: the notice count stays at 1 and
        // one page change follows.
        QTest::mouseClick(m_page->saveButton(), Qt::LeftButton);
        QCOMPARE(notices.count(), 1);
        QCOMPARE(pages.count(), 1);
        const QList<QVariantMap> saved = rows("select " + column + " from tbl_water_manager where water_manager_id=9");
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().value(column).toString(), shown);
    }

    // The focus reaches Save without a press (the keyboard): the correction is told, and the
    // next press saves.
    void correctionByFocusThenOnePressSaves_data() { correctionToldBeforeSaving_data(); }
    // Differs from the test above in how the focus gets to the button. Since no press was involved
    // in the correction, the first press afterwards must save and must not be held back.
    void correctionByFocusThenOnePressSaves()
    {
        QFETCH(QString, tankType);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, column);
        QApplication::setActiveWindow(m_page.data());
        QVERIFY(QTest::qWaitForWindowActive(m_page.data()));
        enter(9);
        m_page->tankTypeCombo()->setCurrentIndex(m_page->tankTypeCombo()->findText(tankType));
        type(m_page->nameEdit(), "Tank");
        type(m_page->subnetEdit(Page::Tank), "1");
        type(m_page->deviceEdit(Page::Tank), "60");
        type(m_page->channelEdit(Page::Tank), "1");
        QLineEdit* edit = field == "minCap" ? m_page->minCapacityEdit() : m_page->minValueEdit();
        type(edit, typed);

        QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
        QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
        // The focus moves as it would with the Tab key, which corrects the field and gives the
        // notice before the mouse is used.
        m_page->saveButton()->setFocus(Qt::TabFocusReason);
        QCOMPARE(edit->text(), shown);
        QCOMPARE(notices.count(), 1);
        QTest::mouseClick(m_page->saveButton(), Qt::LeftButton);
        QCOMPARE(pages.count(), 1);
        const QList<QVariantMap> saved = rows("select " + column + " from tbl_water_manager where water_manager_id=9");
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().value(column).toString(), shown);
    }

private:
    // The page has loaded the id when emit returns, so a test can type or compare straight away.
    void enter(int id) { emit gl_socket.signalsPageEnter(QString::number(id), QString::number(kRoom)); }

    // Created once in initTestCase() and kept while pages come and go; its place before the page
    // also makes it the last of the two to be destroyed.
    QScopedPointer<TestProject> m_project;
    QScopedPointer<Page> m_page;
};

QTEST_MAIN(TestWaterManagerInformationPage)
#include "tst_water_manager_information_page.moc"
