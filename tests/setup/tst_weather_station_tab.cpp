// The "Weather Station" tab: the room's station stored when the room editor is left.

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "SetupTestSupport.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialRadioButton.h"
#include "setup/PageSettingRoomManagerWeatherStation.h"
#include "support/TestProject.h"

using namespace setuptest;

namespace {

// Each test builds the tab, loads a room with initDlgCtrl(), drives the fields as a user would and
// emits gl_socket.signalsPageLeave("Edit Room"), which makes the tab write to the database. The
// result is read straight from the tables through weatherRows(), so the tab's own view of its data
// is not relied on. The tests share one TestProject, and init() empties the weather and gateway
// tables between them. A local station is a row of type 0 with its own subnet and device, a server
// station a row of type 1 with server ids, gateway, password and server.
const int kRoom = TestProject::kLivingRoom;
const QString kGateway = "01-02-03-04-05-06-07-08";

// Flattens each row to one comma-separated text, so a whole table can be compared in a single
// QCOMPARE. The order is type, subnet, device, server subnet, server device, gateway, password,
// server, room. For example, "0,5,6,0,0,,,,1" is a local station 5/6 in room 1 with three empty
// texts.
QStringList weatherRows()
{
    QStringList out;
    for (const QVariantMap& r : rows("select * from tbl_weather"))
        out << QString("%1,%2,%3,%4,%5,%6,%7,%8,%9")
                   .arg(r["type"].toInt())
                   .arg(r["subnet_id"].toInt())
                   .arg(r["device_id"].toInt())
                   .arg(r["server_subnet_id"].toInt())
                   .arg(r["server_device_id"].toInt())
                   .arg(r["ip_port_mac"].toString(), r["password"].toString(), r["server_ip"].toString())
                   .arg(r["room_id"].toInt());
    return out;
}

// Looks up the address behind an alias. An alias without a row gives a null QString, which
// QCOMPARE treats as equal to an empty address.
QString serverAddress(const QString& alias)
{
    const QList<QVariantMap> found = rows("select ip from tbl_server_ip where alias=?", {alias});
    return found.isEmpty() ? QString() : found.first()["ip"].toString();
}

} // namespace

class TestWeatherStationTab : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_project.reset(new TestProject);
        // One relay server with an address; the others keep the empty default.
        QVERIFY(gl_sqlite3db.execDML("update tbl_server_ip set ip='127.0.0.2' where alias='OVU Server Europe'"));
    }
    void cleanupTestCase() { m_project.reset(); }

    void init()
    {
        // QtTest calls init() before each data row as well as before each plain test, so gateway
        // counts start from zero. The server addresses are left alone, which keeps the one set in
        // initTestCase().
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_weather"));
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_ip_port_mac"));
    }

    void stored_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QStringList>("typed");  // subnet, device, gateway, password, server
        QTest::addColumn<QString>("after");      // empty: no row
        QTest::addColumn<int>("gateways");

        const QString alias = "OVU Server Europe";
        // A local station uses the first two fields only; the server columns are expected as zeros
        // and empty texts.
        QTest::newRow("local") << false << QStringList{"5", "6", "", "", ""} << "0,5,6,0,0,,,,1" << 0;
        QTest::newRow("local, no device") << false << QStringList{"5", "", "", "", ""} << "" << 0;
        QTest::newRow("server, alias") << true << QStringList{"1", "254", kGateway, "ab12", alias}
                                       << QString("1,0,0,1,254,%1,ab12,%2,1").arg(kGateway, serverAddress(alias))
                                       << 1;
        QTest::newRow("server, typed name") << true << QStringList{"1", "254", kGateway, "ab12", "relay.example"}
                                            << QString("1,0,0,1,254,%1,ab12,relay.example,1").arg(kGateway) << 1;
        // An incomplete server station is not stored, and the local row inserted by stored() must
        // be gone too. The gateway is not remembered either.
        QTest::newRow("server, no password") << true << QStringList{"1", "254", kGateway, "", alias} << "" << 0;
        QTest::newRow("server, untouched gateway") << true << QStringList{"1", "254", "", "ab12", alias} << "" << 0;
        // A partly typed gateway still gives a weather row but must not enter the gateway list.
        // What the field shows after four digits is only known at run time, so %GW% stands in for
        // it until stored() replaces it.
        QTest::newRow("server, short gateway") << true << QStringList{"1", "254", "01-02", "ab12", "relay.example"}
                                               << "1,0,0,1,254,%GW%,ab12,relay.example,1" << 0;
    }

    void stored()
    {
        QFETCH(bool, server);
        QFETCH(QStringList, typed);
        QFETCH(QString, after);
        QFETCH(int, gateways);
        // A row of the other kind is replaced or removed.
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_weather(type,subnet_id,device_id,server_subnet_id,"
                                     "server_device_id,ip_port_mac,password,server_ip,room_id) "
                                     "values(0,9,9,0,0,'','','',?)",
                                     {kRoom}));
        PageSettingRoomManagerWeatherStation tab(nullptr);
        tab.initDlgCtrl(kRoom);
        // The 9 comes from the row inserted above, which proves that the tab loaded it before
        // anything is typed.
        QCOMPARE(tab.subnetEdit()->text(), QString("9"));
        if (server)
            tab.serverButton()->click();
        // The tab is never shown, so isVisible() would be false in both modes; isVisibleTo() tells
        // whether the field would appear along with the tab.
        QCOMPARE(tab.gatewayCombo()->isVisibleTo(&tab), server);
        // type() replaces what is there: the loaded 9 becomes 5, and an empty text leaves the
        // field empty, which is how the "no device" row is made.
        type(tab.subnetEdit(), typed[0]);
        type(tab.deviceEdit(), typed[1]);
        if (!typed[2].isEmpty()) {
            tab.gatewayCombo()->lineEdit()->setFocus();
            // Typing has to begin at the first position. The dashes are left out of the keys, yet
            // the stored gateway is expected to have them, so the field itself must supply them.
            tab.gatewayCombo()->lineEdit()->home(false);
            QTest::keyClicks(tab.gatewayCombo()->lineEdit(), QString(typed[2]).remove('-'));
        }
        type(tab.passwordEdit(), typed[3]);
        tab.serverCombo()->setCurrentText(typed[4]);
        // Read before the page is left, so that it is the text the tab had at the moment of
        // saving.
        after.replace("%GW%", tab.gatewayCombo()->currentText());
        emit gl_socket.signalsPageLeave("Edit Room");
        QCOMPARE(weatherRows(), after.isEmpty() ? QStringList() : QStringList{after});
        QCOMPARE(rows("select * from tbl_ip_port_mac where password='ab12'").size(), gateways);
        // Leaving the page also detaches the tab from its room, so another initDlgCtrl() is needed
        // before it can be used again.
        QCOMPARE(tab.roomId(), 0);
    }

    void serverRowIsShownAgain()
    {
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_ip_port_mac(ip_port_mac,password,update_time) "
                                     "values(?, 'zz99', '20260101000000')",
                                     {kGateway}));
        // This gateway differs from the one in the gateway table, so the tab has to show a value
        // that its list would not otherwise hold.
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_weather(type,subnet_id,device_id,server_subnet_id,"
                                     "server_device_id,ip_port_mac,password,server_ip,room_id) "
                                     "values(1,0,0,1,254,'AA-BB-CC-DD-EE-FF-00-11','pw12','relay.example',?)",
                                     {kRoom}));
        PageSettingRoomManagerWeatherStation tab(nullptr);
        tab.initDlgCtrl(kRoom);
        QVERIFY(tab.serverButton()->isChecked());
        // For type 1 the two number fields show the server ids 1 and 254, not the zeros in
        // subnet_id and device_id.
        QCOMPARE(tab.subnetEdit()->text(), QString("1"));
        QCOMPARE(tab.deviceEdit()->text(), QString("254"));
        QCOMPARE(tab.gatewayCombo()->currentText(), QString("AA-BB-CC-DD-EE-FF-00-11"));
        // One entry comes from the gateway table and one from the weather row itself.
        QCOMPARE(tab.gatewayCombo()->count(), 2);
        QCOMPARE(tab.passwordEdit()->text(), QString("pw12"));
        QCOMPARE(tab.serverCombo()->currentText(), QString("relay.example"));
        // Choosing a listed gateway fills in its password.
        tab.gatewayCombo()->setCurrentIndex(0);
        QCOMPARE(tab.passwordEdit()->text(), QString("zz99"));
    }

    void serverWithoutAddressIsKept()
    {
        const QString alias = "OVU Server AUS";
        QCOMPARE(serverAddress(alias), QString());
        PageSettingRoomManagerWeatherStation tab(nullptr);
        QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
        // Both visits use the same tab object, so entries left over from the first one would show
        // up as duplicates in the second.
        for (int visit = 0; visit < 2; ++visit) {
            tab.initDlgCtrl(kRoom);
            if (visit == 0) {
                tab.serverButton()->click();
                type(tab.subnetEdit(), "1");
                type(tab.deviceEdit(), "254");
                tab.gatewayCombo()->lineEdit()->setFocus();
                tab.gatewayCombo()->lineEdit()->home(false);
                QTest::keyClicks(tab.gatewayCombo()->lineEdit(), QString(kGateway).remove('-'));
                type(tab.passwordEdit(), "ab12");
                tab.serverCombo()->setCurrentIndex(tab.serverCombo()->findText(alias));
            } else {
                // The next visit shows the same server, listed once.
                QCOMPARE(tab.serverCombo()->currentText(), alias);
                // findText() returns the first match, so a duplicate placed before the current
                // entry would make the two indexes differ.
                QCOMPARE(tab.serverCombo()->findText(alias), tab.serverCombo()->currentIndex());
                QCOMPARE(tab.serverCombo()->count(), 4);
            }
            emit gl_socket.signalsPageLeave("Edit Room");
            // With no address to store, the alias itself goes into the server column. The second
            // visit types nothing and must write the same row again.
            QCOMPARE(weatherRows(), QStringList{QString("1,0,0,1,254,%1,ab12,%2,1").arg(kGateway, alias)});
        }
        // Each leave says that the server has no address.
        QCOMPARE(notices.size(), 2);
        QVERIFY(notices.first().first().toString().contains(alias));
    }

    // A station that cannot be written (or removed) is reported; the earlier row stays.
    void failedSaveSaysSo_data()
    {
        // The device decides which write fails: with 6 the tab stores a row, with an empty device
        // it removes the existing one.
        QTest::addColumn<QString>("device");
        QTest::newRow("store") << "6";
        QTest::newRow("remove") << "";
    }

    void failedSaveSaysSo()
    {
        QFETCH(QString, device);
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_weather(type,subnet_id,device_id,server_subnet_id,"
                                     "server_device_id,ip_port_mac,password,server_ip,room_id) "
                                     "values(0,9,9,0,0,'','','',?)",
                                     {kRoom}));
        const QStringList before = weatherRows();
        PageSettingRoomManagerWeatherStation tab(nullptr);
        tab.initDlgCtrl(kRoom);
        type(tab.subnetEdit(), "5");
        type(tab.deviceEdit(), device);
        // Switched on only after the row is inserted and loaded, as the insert is itself a write
        // to this table.
        failWrites("tbl_weather");
        QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
        emit gl_socket.signalsPageLeave("Edit Room");
        // Undone before the first check, because a failing QCOMPARE returns at once and would
        // leave the table blocked for the delete in the next init().
        dropFailures("tbl_weather");
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().first().toString(), QString("Failed to save the weather station!"));
        QCOMPARE(tab.roomId(), 0);
        QCOMPARE(weatherRows(), before);
    }

    void numbersStayInRange()
    {
        PageSettingRoomManagerWeatherStation tab(nullptr);
        tab.initDlgCtrl(kRoom);
        // A number above the range ends at the upper limit, so 300 becomes 255. The minus sign
        // below is dropped and leaves 4.
        type(tab.subnetEdit(), "300");
        QCOMPARE(tab.subnetEdit()->text(), QString("255"));
        type(tab.deviceEdit(), "-4");
        QCOMPARE(tab.deviceEdit()->text(), QString("4"));
    }

private:
    QScopedPointer<TestProject> m_project;
};

QTEST_MAIN(TestWeatherStationTab)
#include "tst_weather_station_tab.moc"
