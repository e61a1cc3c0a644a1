// "Sensor Information": the security sensor form, its types, contacts and saves.

#include <QSignalSpy>
#include <QtTest>

#include "SetupTestSupport.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialRadioButton.h"
#include "setup/IconSelectDlg.h"
#include "setup/PageSettingRoomManagerSensorInformation.h"
#include "shell/ManagerItem.h"
#include "support/TestProject.h"

using namespace setuptest;

namespace {

// Drives the sensor form from outside and checks what it shows and what it stores. Signals on the
// global gl_socket carry control both ways: signalsPageEnter loads a sensor into the page, and a
// press on Save answers with a row in tbl_sensor plus a page change, or with a notice on
// signalsInformation. The tests share one project and its database, so init() empties the table,
// stores the same seven sensors and builds a new page before a test runs. Save tests therefore
// compare whole rows, including one from another room that has to stay as it was.
const int kRoom = TestProject::kLivingRoom;

// "type,remark,subnet,device,channel,icon,condition,room"
QStringList sensorRows(int sensorId)
{
    // The result has one string per matching row, so an id that was not stored gives an empty
    // list. That is how a refused save of a new sensor is checked, and a save that inserted a
    // second row would show up as an extra string.
    QStringList out;
    for (const QVariantMap& row : rows("select * from tbl_sensor where sensor_id=?", {sensorId}))
        out << QString("%1,%2,%3,%4,%5,%6,%7,%8")
                   .arg(row.value("sensor_type").toInt())
                   .arg(row.value("sensor_remark").toString())
                   .arg(row.value("subnet_id").toInt())
                   .arg(row.value("device_id").toInt())
                   .arg(row.value("channel").toInt())
                   .arg(row.value("icon_name").toString())
                   .arg(row.value("condition").toInt())
                   .arg(row.value("room_id").toInt());
    return out;
}

// The icon and the address 1/70 are fixed on purpose: sensor_04 differs from the sensor_01 of a
// new form, so a test can tell loaded values from defaults. A failing QVERIFY here marks the test
// as failed but returns from this helper alone.
void insertSensor(int id, int type, const QString& remark, int channel, int condition, int room = kRoom)
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_sensor(sensor_id,sensor_type,sensor_remark,icon_name,subnet_id,"
                                 "device_id,channel,condition,room_id) values(?,?,?,'sensor_04',1,70,?,?,?)",
                                 {id, type, remark, channel, condition, room}));
}

} // namespace

// QtTest runs the private slots: init() and cleanup() surround each data row, and a slot ending in
// _data supplies the rows for the slot of the same name without that ending.
class TestSensorInformationPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_project.reset(new TestProject); }
    void cleanupTestCase() { m_project.reset(); }

    // Leftovers of an earlier test go first: a queued icon answer and any write failure, which
    // would otherwise meet the delete and the inserts below.
    void init()
    {
        IconSelectDlg::clearAnswers();
        dropFailures("tbl_sensor");
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_sensor"));
        // The condition is read against the type. For a 10F sensor 0 is the first radio and 1 the
        // second; for a dry contact 1 is the first radio (NO) and 0 the second (NC).
        insertSensor(1, 1, "Door", 3, 1);     // 10F on MOVE, second contact
        insertSensor(2, 2, "Window", 5, 1);   // dry contact, "NO"
        insertSensor(3, 2, "Gate", 6, 0);     // dry contact, "NC"
        insertSensor(4, 3, "Smoke", 7, 0);    // zigbee
        insertSensor(5, 1, "Old", 0, 0);      // 10F without channel
        insertSensor(6, 9, "Strange", 8, 1);  // type out of range
        // Stored under the kitchen while enter() names the living room, so this sensor must open
        // as a blank form and keep its row through the saves of the others.
        insertSensor(7, 2, "Elsewhere", 2, 0, TestProject::kKitchen);
        m_page.reset(new PageSettingRoomManagerSensorInformation("Sensor Information", "Sensor Information", nullptr));
        // Child widgets report isVisible() as false until their window is shown, and the entry
        // tests depend on that answer.
        m_page->show();
    }

    // Destroying the page also ends its connections to gl_socket, so a page of an earlier test
    // cannot answer the signals of the next one.
    void cleanup() { m_page.reset(); }

    void builtAsAPage()
    {
        QCOMPARE(m_page->objectName(), QString("PageSettingRoomManagerSensorInformation"));
        QStringList types, channels;
        for (int i = 0; i < m_page->typeCombo()->count(); ++i)
            types << m_page->typeCombo()->itemText(i);
        for (int i = 0; i < m_page->channelCombo()->count(); ++i)
            channels << m_page->channelCombo()->itemText(i);
        QCOMPARE(types, (QStringList{"10F Sensor", "Dry Sensor", "Zigbee Sensor"}));
        QCOMPARE(channels, (QStringList{"CH1", "CH2", "MOVE"}));
        // The trailing space belongs to the caption and is compared with it.
        QCOMPARE(m_page->contactLabel()->text(), QString("Dry Contact Type "));
        QVERIFY(m_page->channelCombo()->minimumWidth() >= 200);
    }

    void entry_data()
    {
        QTest::addColumn<int>("sensorId");
        QTest::addColumn<QString>("typeText");
        QTest::addColumn<QString>("column2");  // "zone:<text>", "channel:<text>"
        QTest::addColumn<QString>("radios");   // "<first>/<second>:<checked 1|2>", "hidden"
        QTest::addColumn<bool>("exists");

        // Id 9 is not stored, so this row fixes the defaults of a new form: a dry contact with an
        // empty zone and the second radio checked.
        QTest::newRow("new") << 9 << "Dry Sensor" << "zone:" << "NO/NC:2" << false;
        QTest::newRow("10F move") << 1 << "10F Sensor" << "channel:MOVE" << "NO MOVE/MOVE:2" << true;
        QTest::newRow("dry NO") << 2 << "Dry Sensor" << "zone:5" << "NO/NC:1" << true;
        QTest::newRow("dry NC") << 3 << "Dry Sensor" << "zone:6" << "NO/NC:2" << true;
        QTest::newRow("zigbee") << 4 << "Zigbee Sensor" << "zone:7" << "hidden" << true;
        // Channel 0 matches none of the three entries and is shown as CH1; condition 0 then checks
        // the first radio.
        QTest::newRow("10F without channel") << 5 << "10F Sensor" << "channel:CH1" << "NO/NC:1" << true;
        QTest::newRow("other room") << 7 << "Dry Sensor" << "zone:" << "NO/NC:2" << false;
    }

    void entry()
    {
        QFETCH(int, sensorId);
        QFETCH(QString, typeText);
        QFETCH(QString, column2);
        QFETCH(QString, radios);
        QFETCH(bool, exists);

        // Sensor 1 leaves MOVE, the second radio and a filled address behind, so a field that the
        // next entry fails to reset is noticed.
        enter(1);  // a form shown before is cleared
        enter(sensorId);
        QCOMPARE(m_page->rowExists(), exists);
        QCOMPARE(m_page->typeCombo()->currentText(), typeText);
        QCOMPARE(m_page->iconTile()->getIconName(), QString(exists ? "sensor_04" : "sensor_01"));
        QCOMPARE(m_page->subnetEdit()->text(), QString(exists ? "1" : ""));
        QCOMPARE(m_page->deviceEdit()->text(), QString(exists ? "70" : ""));
        // Zone and channel take turns in the same column, so exactly one of them may be visible
        // for a given type.
        QCOMPARE(m_page->zoneEdit()->isVisible(), column2.startsWith("zone:"));
        QCOMPARE(m_page->channelCombo()->isVisible(), column2.startsWith("channel:"));
        if (m_page->zoneEdit()->isVisible())
            QCOMPARE("zone:" + m_page->zoneEdit()->text(), column2);
        else
            QCOMPARE("channel:" + m_page->channelCombo()->currentText(), column2);
        if (radios == "hidden") {
            QVERIFY(!m_page->firstRadio()->isVisible());
            QVERIFY(!m_page->contactLabel()->isVisible());
        } else {
            QVERIFY(m_page->firstRadio()->isVisible());
            QString shown = m_page->firstRadio()->text() + "/" + m_page->secondRadio()->text() + ":";
            // A "0" means that neither radio is checked. No expected text ends in 0, so that state
            // fails the comparison.
            shown += m_page->firstRadio()->isChecked() ? "1" : m_page->secondRadio()->isChecked() ? "2" : "0";
            QCOMPARE(shown, radios);
        }
    }

    void saves_data()
    {
        QTest::addColumn<int>("sensorId");
        // An empty or missing entry leaves the field as the page filled it, and "-" as the name
        // empties it.
        QTest::addColumn<QStringList>("typed");  // name, type, subnet, device, zone, channel, radio (1|2)
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QStringList>("after");

        const QString incomplete = "Please input the complete content!";
        // No radio is pressed here, so the default NC is stored as condition 0.
        QTest::newRow("new dry") << 9 << QStringList{"Hall", "Dry Sensor", "1", "71", "4", "", ""} << ""
                                 << QStringList{"2,Hall,1,71,4,sensor_01,0,1"};
        QTest::newRow("new dry NO") << 9 << QStringList{"Hall", "Dry Sensor", "1", "71", "4", "", "1"} << ""
                                    << QStringList{"2,Hall,1,71,4,sensor_01,1,1"};
        // MOVE is stored as channel 3 and the second radio as condition 1. The apostrophe in the
        // name has to reach the table unchanged.
        QTest::newRow("new 10F move") << 9 << QStringList{"Hall's", "10F Sensor", "1", "71", "", "MOVE", "2"} << ""
                                      << QStringList{"1,Hall's,1,71,3,sensor_01,1,1"};
        QTest::newRow("new 10F CH2 NO") << 9 << QStringList{"Hall", "10F Sensor", "1", "71", "", "CH2", "1"} << ""
                                        << QStringList{"1,Hall,1,71,2,sensor_01,0,1"};
        QTest::newRow("new zigbee") << 9 << QStringList{"Smoke", "Zigbee Sensor", "1", "72", "9", "", ""} << ""
                                    << QStringList{"3,Smoke,1,72,9,sensor_01,0,1"};
        QTest::newRow("dry without zone") << 9 << QStringList{"Hall", "Dry Sensor", "1", "71", "", "", ""}
                                          << incomplete << QStringList{};
        // A 10F sensor has a channel in place of the zone, so the empty device alone makes this
        // form incomplete.
        QTest::newRow("no device") << 9 << QStringList{"Hall", "10F Sensor", "1", "", "", "CH1", ""} << incomplete
                                   << QStringList{};
        QTest::newRow("no name") << 2 << QStringList{"-", "", "", "", "", "", ""} << incomplete
                                 << QStringList{"2,Window,1,70,5,sensor_04,1,1"};
        // Fields that were not typed keep their stored values, here subnet 1 and icon sensor_04,
        // while the second radio turns condition 1 into 0.
        QTest::newRow("changed") << 2 << QStringList{"Window 2", "", "", "73", "6", "", "2"} << ""
                                 << QStringList{"2,Window 2,1,73,6,sensor_04,0,1"};
        QTest::newRow("unchanged 10F") << 1 << QStringList{} << "" << QStringList{"1,Door,1,70,3,sensor_04,1,1"};
        // Type 9 with channel 8 and condition 1 falls back to a 10F sensor on CH1 with the first
        // radio, so an untouched save writes 1, 1 and 0.
        QTest::newRow("type out of range") << 6 << QStringList{} << ""
                                           << QStringList{"1,Strange,1,70,1,sensor_04,0,1"};
    }

    void saves()
    {
        QFETCH(int, sensorId);
        QFETCH(QStringList, typed);
        QFETCH(QString, notice);
        QFETCH(QStringList, after);

        enter(sensorId);
        // The type is set first because switching it can check another radio, and the radio is
        // pressed last. In the other order the choice under test could be overwritten.
        if (!typed.value(1).isEmpty())
            m_page->typeCombo()->setCurrentIndex(m_page->typeCombo()->findText(typed[1]));
        if (!typed.value(5).isEmpty())
            m_page->channelCombo()->setCurrentIndex(m_page->channelCombo()->findText(typed[5]));
        if (!typed.value(0).isEmpty())
            type(m_page->nameEdit(), typed[0] == "-" ? QString() : typed[0]);
        if (!typed.value(2).isEmpty())
            type(m_page->subnetEdit(), typed[2]);
        if (!typed.value(3).isEmpty())
            type(m_page->deviceEdit(), typed[3]);
        if (!typed.value(4).isEmpty())
            type(m_page->zoneEdit(), typed[4]);
        if (typed.value(6) == "1")
            m_page->firstRadio()->click();
        else if (typed.value(6) == "2")
            m_page->secondRadio()->click();

        // The spies start after the form is filled, so they count just what the press on Save
        // sends.
        QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
        QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
        m_page->saveButton()->click();

        QCOMPARE(sensorRows(sensorId), after);
        QCOMPARE(pages.count(), notice.isEmpty() ? 1 : 0);
        if (notice.isEmpty()) {
            QCOMPARE(pages.first(), (QVariantList{"Edit Room", "Edit Room", "1", "0"}));
        } else {
            QCOMPARE(notices.count(), 1);
            QCOMPARE(notices.first().first().toString(), notice);
        }
        // Whatever was saved or refused above, the kitchen's sensor must still be the row that
        // init() stored.
        QCOMPARE(sensorRows(7), QStringList{"2,Elsewhere,1,70,2,sensor_04,0,2"});
    }

    void failedSaveSaysSo()
    {
        enter(2);
        type(m_page->nameEdit(), "Window 3");
        failWrites("tbl_sensor");
        QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
        QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
        m_page->saveButton()->click();
        // The failure is lifted before the first comparison, because a failing QCOMPARE leaves the
        // function at once and would skip this line.
        dropFailures("tbl_sensor");
        QCOMPARE(sensorRows(2), QStringList{"2,Window,1,70,5,sensor_04,1,1"});
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.first().first().toString(), QString("Failed to save the sensor!"));
        QCOMPARE(pages.count(), 0);
    }

    void channelNamesTheRadios()
    {
        enter(9);
        m_page->typeCombo()->setCurrentIndex(0);
        // A new form starts as a dry contact with the second radio checked; changing the type to
        // 10F moves the check to the first one.
        QVERIFY(m_page->firstRadio()->isChecked());
        m_page->secondRadio()->click();
        m_page->channelCombo()->setCurrentIndex(2);
        QCOMPARE(m_page->firstRadio()->text(), QString("NO MOVE"));
        QCOMPARE(m_page->secondRadio()->text(), QString("MOVE"));
        QVERIFY(m_page->secondRadio()->isChecked());  // the checked radio stays
        m_page->channelCombo()->setCurrentIndex(1);
        QCOMPARE(m_page->firstRadio()->text(), QString("NO"));
        QCOMPARE(m_page->secondRadio()->text(), QString("NC"));
        QVERIFY(m_page->secondRadio()->isChecked());
    }

    void numbersStayInRange()
    {
        enter(9);
        // The casts give the list one element type, which the range loop needs to deduce it.
        for (QLineEdit* edit : {static_cast<QLineEdit*>(m_page->subnetEdit()),
                                static_cast<QLineEdit*>(m_page->deviceEdit()),
                                static_cast<QLineEdit*>(m_page->zoneEdit())}) {
            type(edit, "256");
            QCOMPARE(edit->text(), QString("255"));
            // The minus sign is refused as it is typed and the digit stays, so "-4" becomes 4 and
            // not 0.
            type(edit, "-4");
            QCOMPARE(edit->text(), QString("4"));
        }
    }

    void iconChoice_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("another") << "sensor_09" << "sensor_09";
        QTest::newRow("the same") << "sensor_01" << "sensor_01";
        QTest::newRow("closed") << "" << "sensor_01";
    }

    void iconChoice()
    {
        QFETCH(QString, answer);
        QFETCH(QString, shown);
        enter(9);
        // The answer is queued before the press, since the press is what asks for an icon.
        IconSelectDlg::answerNext(answer);
        press(m_page->iconTile());
        QCOMPARE(m_page->iconTile()->getIconName(), shown);
        type(m_page->nameEdit(), "Hall");
        type(m_page->subnetEdit(), "1");
        type(m_page->deviceEdit(), "2");
        type(m_page->zoneEdit(), "3");
        m_page->saveButton()->click();
        // The stored icon must be the one shown on the tile, also when the choice left it
        // unchanged.
        QCOMPARE(sensorRows(9), QStringList{QString("2,Hall,1,2,3,%1,0,1").arg(shown)});
    }

private:
    // The signal is handled before emit returns, so callers can check the page on their next line.
    void enter(int sensorId) { emit gl_socket.signalsPageEnter(QString::number(sensorId), QString::number(kRoom)); }

    // Declared before the page, so the project would also be destroyed after it.
    QScopedPointer<TestProject> m_project;
    QScopedPointer<PageSettingRoomManagerSensorInformation> m_page;
};

QTEST_MAIN(TestSensorInformationPage)
#include "tst_sensor_information_page.moc"
