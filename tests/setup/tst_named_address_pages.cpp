// "Health Sensor Information" and "Panel Information": saves against the project database.

#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "SetupTestSupport.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLineEdit.h"
#include "setup/PageSettingRoomManagerHealthSensorInformation.h"
#include "setup/PageSettingRoomManagerPanelInformation.h"
#include "shell/OVUMessageBox.h"
#include "support/TestProject.h"

using namespace setuptest;

namespace {

// Drives the two information pages along the whole save path: seeded records, a page-enter signal
// on gl_socket, text put into the fields, a click on Save, then a look at the tables and at the
// signals sent out. One data-driven test serves both pages through their shared base
// NamedAddressPage. Panels differ from sensors in that their address must be free and that moving
// one can cost its messages. Each data row starts from the same seed, and an answer to a question
// has to be queued before the click that raises it.
const int kRoom = TestProject::kLivingRoom;

// Turns each record into one string so that a whole table compares with a string list; the seeded
// sensor becomes "1,Air,1,45,1". Sorting by the id column keeps the result independent of the
// order of insertion.
QStringList tableRows(const QString& table, const QString& idColumn, const QString& remarkColumn)
{
    QStringList out;
    for (const QVariantMap& row : rows(QString("select * from %1 order by %2").arg(table, idColumn)))
        out << QString("%1,%2,%3,%4,%5")
                   .arg(row.value(idColumn).toInt())
                   .arg(row.value(remarkColumn).toString())
                   .arg(row.value("subnet_id").toInt())
                   .arg(row.value("device_id").toInt())
                   .arg(row.value("room_id").toInt());
    return out;
}

} // namespace

class TestNamedAddressPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_project.reset(new TestProject); }
    void cleanupTestCase() { m_project.reset(); }

    // Qt Test calls this before each data row too, so the expected ids and counts can rely on
    // exactly one sensor, two panels and two messages.
    void init()
    {
        // An answer queued for a question that never came would otherwise be given to the next
        // row's question.
        OVUMessageBox::clearAnswers();
        for (const char* table : {"tbl_health_sensor", "tbl_panel", "tbl_message_log"})
            QVERIFY(gl_sqlite3db.execDML(QString("delete from %1").arg(table)));
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_health_sensor(health_sensor_id,health_sensor_remark,subnet_id,"
                                     "device_id,room_id) values(1,'Air',1,45,?)",
                                     {kRoom}));
        // Panel 2 sits in the kitchen, which makes a clash with its address 1/81 a clash across
        // rooms.
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_panel(panel_id,panel_remark,subnet_id,device_id,room_id) "
                                     "values(1,'Hall',1,80,?),(2,'Other',1,81,?)",
                                     {kRoom, TestProject::kKitchen}));
        // Both messages lie in the living room but belong to different panels, so dropping those
        // of panel 1 must leave exactly one.
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_message_log(message_id,panel_id,room_id) values(1,1,?),(2,2,?)",
                                     {kRoom, kRoom}));
    }

    void saves_data()
    {
        QTest::addColumn<bool>("panel");
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("shown");  // name, subnet, device on entry
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("answer");         // -1: no question expected
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("messagesLeft");

        const QStringList sensors{"1,Air,1,45,1"};
        const QStringList panels{"1,Hall,1,80,1", "2,Other,1,81,2"};
        // The new sensor takes 1/45, which sensor 1 already has: sensors may share an address,
        // panels may not. The apostrophe checks that a quote reaches the table unchanged.
        QTest::newRow("sensor new") << false << 2 << QStringList{"", "", ""} << QStringList{"Water's", "1", "45"}
                                    << -1 << "" << QStringList{"1,Air,1,45,1", "2,Water's,1,45,1"} << 2;
        QTest::newRow("sensor changed") << false << 1 << QStringList{"Air", "1", "45"}
                                        << QStringList{"Air 2", "2", "46"} << -1 << ""
                                        << QStringList{"1,Air 2,2,46,1"} << 2;
        // A subnet of 0 counts as missing and gets the same notice as an empty name.
        QTest::newRow("sensor incomplete") << false << 2 << QStringList{"", "", ""} << QStringList{"X", "0", "45"}
                                           << -1 << "Please input the complete content!" << sensors << 2;
        QTest::newRow("sensor no name") << false << 2 << QStringList{"", "", ""} << QStringList{"", "1", "45"} << -1
                                        << "Please input the complete content!" << sensors << 2;
        QTest::newRow("panel new, used elsewhere")
            << true << 3 << QStringList{"", "", ""} << QStringList{"New", "1", "81"} << -1
            << "The subnet id and device id has been used,please input new value!" << panels << 2;
        QTest::newRow("panel new") << true << 3 << QStringList{"", "", ""} << QStringList{"New", "1", "82"} << -1
                                   << "" << QStringList{"1,Hall,1,80,1", "2,Other,1,81,2", "3,New,1,82,1"} << 2;
        // The panel keeps 1/80, so its own record must not count as a clash, and its messages stay
        // without a question.
        QTest::newRow("panel renamed, no question")
            << true << 1 << QStringList{"Hall", "1", "80"} << QStringList{"Lobby", "1", "80"} << -1 << ""
            << QStringList{"1,Lobby,1,80,1", "2,Other,1,81,2"} << 2;
        QTest::newRow("panel moved to a used address")
            << true << 1 << QStringList{"Hall", "1", "80"} << QStringList{"Hall", "1", "81"} << -1
            << "The subnet id and device id has been used,please input new value!" << panels << 2;
        // Only a changed address raises the question. Confirming it drops the message of panel 1,
        // so of the two seeded messages one is left.
        QTest::newRow("panel moved, ok") << true << 1 << QStringList{"Hall", "1", "80"}
                                         << QStringList{"Hall", "1", "83"} << int(OVUMessageBox::AnswerOk) << ""
                                         << QStringList{"1,Hall,1,83,1", "2,Other,1,81,2"} << 1;
        // Cancelling gives no notice, yet neither the panel nor its messages may change.
        QTest::newRow("panel moved, cancel") << true << 1 << QStringList{"Hall", "1", "80"}
                                             << QStringList{"Hall", "1", "83"} << int(OVUMessageBox::AnswerCancel)
                                             << "" << panels << 2;
    }

    void saves()
    {
        QFETCH(bool, panel);
        QFETCH(int, id);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, typed);
        QFETCH(int, answer);
        QFETCH(QString, notice);
        QFETCH(QStringList, after);
        QFETCH(int, messagesLeft);

        std::unique_ptr<NamedAddressPage> page;
        if (panel)
            page.reset(new PageSettingRoomManagerPanelInformation("Panel Information", "Panel Information", nullptr));
        else
            page.reset(new PageSettingRoomManagerHealthSensorInformation("Health Sensor Information",
                                                                         "Health Sensor Information", nullptr));
        page->show();
        // The page fills its fields on this signal. An id without a record, such as 2 for sensors,
        // shows empty fields and becomes the id of the record that Save inserts.
        emit gl_socket.signalsPageEnter(QString::number(id), QString::number(kRoom));
        QCOMPARE(page->nameEdit()->text(), shown[0]);
        QCOMPARE(page->subnetEdit()->text(), shown[1]);
        QCOMPARE(page->deviceEdit()->text(), shown[2]);

        type(page->nameEdit(), typed[0]);
        type(page->subnetEdit(), typed[1]);
        type(page->deviceEdit(), typed[2]);
        // The question comes up during the click below, so its answer must be waiting by then; -1
        // queues nothing.
        if (answer >= 0)
            OVUMessageBox::answerNext(OVUMessageBox::Answer(answer));
        // The spies start after the page was entered and filled, so they count only what the save
        // itself sends.
        QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
        QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
        QSignalSpy removed(&gl_socket, &BroadcastSocket::signalsRemoveMessage);
        page->saveButton()->click();

        if (panel)
            QCOMPARE(tableRows("tbl_panel", "panel_id", "panel_remark"), after);
        else
            QCOMPARE(tableRows("tbl_health_sensor", "health_sensor_id", "health_sensor_remark"), after);
        QCOMPARE(rows("select id from tbl_message_log").size(), messagesLeft);
        // One message left out of two means the panel's messages were dropped, and that has to be
        // announced once; otherwise nothing may be announced.
        QCOMPARE(removed.count(), messagesLeft == 1 ? 1 : 0);
        // Both conditions are needed: a cancelled move has an empty notice but is not a save,
        // while an answer of -1 with no notice is one.
        const bool saved = notice.isEmpty() && answer != int(OVUMessageBox::AnswerCancel);
        QCOMPARE(pages.count(), saved ? 1 : 0);
        // A save leads back to the room: "1" is the living room, and the last value is "0" where
        // opening from the room list passes "1".
        if (saved)
            QCOMPARE(pages.first(), (QVariantList{"Edit Room", "Edit Room", "1", "0"}));
        if (!notice.isEmpty()) {
            QCOMPARE(notices.count(), 1);
            QCOMPARE(notices.first().first().toString(), notice);
        }
    }

    // A number above the range falls to its upper end, 256 to 255, while a minus sign is dropped,
    // so -3 leaves 3.
    void numbersStayInRange()
    {
        PageSettingRoomManagerHealthSensorInformation page("Health Sensor Information", "Health Sensor Information",
                                                           nullptr);
        page.show();
        type(page.subnetEdit(), "256");
        QCOMPARE(page.subnetEdit()->text(), QString("255"));
        type(page.deviceEdit(), "-3");
        QCOMPARE(page.deviceEdit()->text(), QString("3"));
    }

private:
    QScopedPointer<TestProject> m_project;
};

QTEST_MAIN(TestNamedAddressPages)
#include "tst_named_address_pages.moc"
