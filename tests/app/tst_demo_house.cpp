// The demonstration house as a newcomer meets it: area passwords that do not raise a silent
// panic on every mode change, markers spread over each room picture, an energy meter whose
// bill, cost chart and consumption price agree, and air conditioners whose stored limits of
// each mode hold their set points.

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QRect>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "items/ACItem.h"
#include "items/DeviceRecords.h"
#include "items/EnergyMeterBasicItem.h"
#include "items/EnergyMeterItem.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialSlider.h"
#include "shell/SliderCtrl.h"
#include "sim/SimAirConditioner.h"
#include "sim/SimClock.h"
#include "store/CppSQLite3DB.h"
#include "store/ProjectList.h"
#include "store/QueryHelpers.h"
#include "store/SettingsStore.h"
#include "store/StoreGlobals.h"

#include "DemoHouseStart.h"

class TestDemoHouse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void areaPasswordsDiffer();
    void markersSpreadOverEachPicture();
    void airConditionerLimitsHoldSetPoints();
    void meterBillChartAndPriceAgree();
    void panelRaisesTheHouseMessages();

private:
    QTemporaryDir m_dir;
};

void TestDemoHouse::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(writeDemoHouse(m_dir.path(), &error), qPrintable(error));
}

void TestDemoHouse::cleanupTestCase()
{
    gl_socket.closeSocket();
    gl_sqlite3db.close();
    SimClock::setFixed(QDateTime());
}

void TestDemoHouse::areaPasswordsDiffer()
{
    QSqlQuery q = gl_sqlite3db.execQuery("select unlock_pwd,security_pwd from tbl_security", {});
    int rows = 0;
    while (q.next()) {
        ++rows;
        QCOMPARE(q.value(0).toString(), QString(DemoProject::kUnlockPassword));
        QCOMPARE(q.value(1).toString(), QString(DemoProject::kSecurityPassword));
    }
    QVERIFY(rows > 0);
    // The security password doubles as the silent panic: typing the unlock one must not send it.
    QVERIFY(QString(DemoProject::kUnlockPassword) != QString(DemoProject::kSecurityPassword));
}

void TestDemoHouse::markersSpreadOverEachPicture()
{
    // Every device that the room picture shows, with its stored marker box.
    const struct
    {
        const char* devices;
        const char* positions;
        const char* key;
    } kinds[] = {
        {"select distinct light_id,room_id from tbl_light", "tbl_3d_view_light", "light_id"},
        {"select air_conditioner_no,room_id from tbl_air_conditioner", "tbl_3d_air_conditioner", "air_conditioner_no"},
        {"select sensor_id,room_id from tbl_sensor", "tbl_3d_view_sensor", "sensor_id"},
    };
    QMap<int, QList<QRect>> boxes;
    for (const auto& kind : kinds) {
        QSqlQuery devices = gl_sqlite3db.execQuery(kind.devices, {});
        QList<QPair<int, int>> ids;
        while (devices.next())
            ids << qMakePair(devices.value(0).toInt(), devices.value(1).toInt());
        devices.finish();
        for (const auto& id : ids) {
            QSqlQuery at = gl_sqlite3db.execQuery(
                QString("select xp1,yp1 from %1 where %2=? and room_id=?").arg(kind.positions, kind.key),
                {id.first, id.second});
            QVERIFY2(at.next(), qPrintable(QString("%1 %2 in room %3").arg(kind.key).arg(id.first).arg(id.second)));
            boxes[id.second] << QRect(at.value(0).toInt(), at.value(1).toInt(), 80, 80);
        }
    }
    QCOMPARE(boxes.size(), 4);
    // The picture area of the smallest supported screen (1024 x 600) still holds every box.
    const QRect smallest(0, 0, 960, 460);
    for (auto room = boxes.cbegin(); room != boxes.cend(); ++room) {
        const QList<QRect>& list = room.value();
        for (int i = 0; i < list.size(); ++i) {
            QVERIFY2(smallest.contains(list[i]), qPrintable(QString("room %1").arg(room.key())));
            for (int j = i + 1; j < list.size(); ++j)
                QVERIFY2(!list[i].intersects(list[j]), qPrintable(QString("room %1").arg(room.key())));
        }
    }
}

void TestDemoHouse::airConditionerLimitsHoldSetPoints()
{
    // The devices rur-sim serves, not started: only their units' limits are read.
    BusSimulator bus;
    addDefaultDevices(bus);
    int units = 0;
    for (int room : {DemoProject::kLivingRoom, DemoProject::kKitchen, DemoProject::kBedroom, DemoProject::kGarden}) {
        for (const airConditioner& record : readRoomAirConditioners(room)) {
            ++units;
            const QString name = QString::fromUtf8(record.remark);
            // The limits the unit reports, in the form the table keeps them.
            SimDevice* device = bus.device(quint8(record.subnet_id), quint8(record.device_id));
            QVERIFY2(device && device->airConditioners() >= record.channel, qPrintable(name));
            const SimAcPanel::Unit& unit = device->ac(record.channel);
            QCOMPARE(QString(record.low_limit),
                     QString::asprintf("%d-%d-%d", unit.lowCool, unit.lowHeat, unit.lowAuto));
            QCOMPARE(QString(record.high_limit),
                     QString::asprintf("%d-%d-%d", unit.highCool, unit.highHeat, unit.highAuto));

            // Switched on in cool, heat and auto before the unit was asked: the slider's range
            // is that mode's and holds the stored set point.
            const struct
            {
                int mode;
                int setPoint;
            } modes[] = {{0, record.current_cool_temperature},
                         {1, record.current_heat_temperature},
                         {3, record.current_auto_temperature}};
            for (const auto& m : modes) {
                const QString what = QString("%1, mode %2").arg(name).arg(m.mode);
                airConditioner on = record;
                on.status = 1;
                on.mode = m.mode;
                ACItem item(on, false, nullptr);
                item.updateStatus();
                const QtMaterialSlider* slider = item.slider()->slider();
                QVERIFY2(slider->minimum() < slider->maximum(), qPrintable(what));
                QVERIFY2(slider->minimum() <= m.setPoint && m.setPoint <= slider->maximum(), qPrintable(what));
                QVERIFY2(item.slider()->value() == m.setPoint, qPrintable(what));
                QCOMPARE(item.setPointLabel()->text(), QString::number(m.setPoint) + "°C");
            }
        }
    }
    QCOMPARE(units, 2);
}

void TestDemoHouse::meterBillChartAndPriceAgree()
{
    SimClock::setFixed(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
    BusSimulator bus;
    QString error;
    QVERIFY2(startDemoBus(bus, &error), qPrintable(error));
    gl_net_style = 0;
    QVERIFY(gl_socket.createSocket());

    energyMeter record;
    QVERIFY(readRoomEnergyMeter(DemoProject::kLivingRoom, record));
    EnergyMeterItem item(record, QColor(38, 52, 64));
    item.resize(1200, 320);
    item.show();
    item.getStatus(0);
    QTRY_VERIFY_WITH_TIMEOUT(item.readingPanel()->hasBill(), 20000);

    // The price per kWh of the consumption pages.
    QString price;
    QVERIFY(getProjectNode(DemoProject::kName, "electricity_price", price));
    const double perKwh = price.toDouble();
    QVERIFY(perKwh > 0);
    // A household's month (300-410 kWh) lies in the first tier, which has that same price.
    QCOMPARE(double(item.getEnergyMeter().ladder[0]), perKwh);
    QVERIFY(item.getEnergyMeter().degree[0] > 410);

    // The bill: the simulated meter's 575 W at that price.
    QCOMPARE(item.readingPanel()->billText(), QString::asprintf("%.3f", 0.575 * perKwh) + "USD/H");

    // The chart: this month's 300 kWh up to eleven months back at 410 kWh, each at that price
    // plus the same amount as the month's fixed charge (bars are rounded to a tenth).
    auto* series = qobject_cast<QtCharts::QBarSeries*>(item.costChart()->chart()->series().first());
    QVERIFY(series);
    QtCharts::QBarSet* set = series->barSets().first();
    QCOMPARE(set->count(), 12);
    for (int bar = 0; bar < 12; ++bar) {
        const int back = 11 - bar;
        const double expected = (300.0 + 10.0 * back) * perKwh + perKwh;
        QVERIFY2(qAbs(set->at(bar) - expected) <= 0.051,
                 qPrintable(QString("bar %1: %2, expected %3").arg(bar).arg(set->at(bar)).arg(expected)));
    }
}

void TestDemoHouse::panelRaisesTheHouseMessages()
{
    // What rur-sim --panel-messages sends: a panel and switches the house knows.
    QVERIFY(isRecordExist("select id from tbl_panel where subnet_id=? and device_id=?",
                          {DemoProject::kPanelSubnet, DemoProject::kPanelDevice}));
    const struct {
        int type;
        const char* remark;
    } messages[] = {{1, "Fire"}, {0, "Room service"}};
    QSet<int> bound;
    for (const auto& m : messages) {
        QVERIFY(isRecordExist("select id from tbl_message where message_type=? and message_remark=?",
                              {m.type, QString(m.remark)}));
        bound << getValueFromDb("select universal_switch_no from tbl_message where message_type=? and message_remark=?",
                                {m.type, QString(m.remark)}, "universal_switch_no");
    }
    for (const SimPanelMessages::Step& step : DemoProject::panelSteps())
        QVERIFY2(bound.contains(step.switchNo), qPrintable(QString::number(step.switchNo)));
    QCOMPARE(bound, (QSet<int>{DemoProject::kFireSwitch, DemoProject::kRoomServiceSwitch}));
}

QTEST_MAIN(TestDemoHouse)
#include "tst_demo_house.moc"
