/*
 * Sets up energy metering for three rooms: table rows, the project's electricity price, and
 * simulated meters and panels whose clocks all stand at one fixed moment. The rows use three
 * record forms, told apart by type: a panel, a list of separate meters, and one channel of a
 * three-phase meter. The simulated objects are returned in vectors for the test to drive.
 */
#include "TestProjectEnergy.h"

#include <QSqlQuery>
#include <QStringList>
#include <cstring>

#include "TestProject.h"
#include "items/DeviceRecords.h"
#include "store/ProjectList.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"

// Searches by device number. A number with no meter ends the run in qFatal. The reference points
// into the vector, so adding meters afterwards can invalidate it.
SimEnergyMeter& TestEnergyMeters::meterAt(int device)
{
    for (SimEnergyMeter& m : meters) {
        if (m.device() == device)
            return m;
    }
    qFatal("test project: no energy meter at %d", device);
    return meters.front();
}

QDateTime testEnergyDay() { return QDateTime(QDate(2024, 2, 10), QTime(14, 30, 0)); }

TestEnergyMeters addTestEnergyMeters(TestProject& project)
{
    const int s = TestProject::kSubnet;
    // Dashes join parallel lists: subnets 1-1-1 and devices 39-40-41 name three meters by
    // position. Three tier limits separate four prices, so the price list is one longer: 1.0
    // applies to the first tier, below 520, and 4.0 to the last, above 2000.
    const struct {
        int type;
        QString subnets, devices, channel, degree, ladder, unit;
        int room;
    } rows[] = {
        {0, "1", "35", "", "", "", "", TestProject::kLivingRoom},
        {1, "1-1-1", "39-40-41", "", "520-1200-2000", "1.0-2.0-3.0-4.0", "USD", TestProject::kKitchen},
        {2, "1", "42", "2", "", "", "", TestProject::kBedroom},
    };
    for (const auto& r : rows) {
        if (!gl_sqlite3db.execDML("insert into tbl_power_meter(type,subnet_id,device_id,channel,degree,ladder,"
                                  "price_unit,room_id) values(?,?,?,?,?,?,?,?)",
                                  {r.type, r.subnets, r.devices, r.channel, r.degree, r.ladder, r.unit, r.room}))
            qFatal("test project: energy meter rows not written");
    }
    QString projectName;
    getCurrentProject(projectName);
    // The price is stored as text under the current project's name; 5.0 becomes "5".
    setProjectNode(projectName, "electricity_price", QString::number(double(TestEnergyMeters::kProjectPrice)));

    TestEnergyMeters out;
    BusSimulator& bus = project.bus();
    // Meters 36 to 38 have no row of their own. The panel at 35 names them through setMeters
    // below.
    for (int device : {36, 37, 38, 39, 40, 41, TestEnergyMeters::kSingleMeter}) {
        out.meters.emplace_back(bus.addDevice(quint8(s), quint8(device)));
        out.meters.back().setClock(testEnergyDay());
    }
    out.panels.emplace_back(bus.addDevice(quint8(s), quint8(TestEnergyMeters::kPanel)));
    out.panels.back().setClock(testEnergyDay());
    out.panels.back().setMeters({{quint8(s), quint8(36)}, {quint8(s), quint8(37)}, {quint8(s), quint8(38)}});
    out.panels.emplace_back(bus.addDevice(quint8(s), quint8(TestEnergyMeters::kSparePanel)));
    out.panels.back().setClock(testEnergyDay());
    out.panels.back().setMeters({{quint8(s), quint8(TestEnergyMeters::kSingleMeter)}});
    out.threePhase.emplace_back(bus.addDevice(quint8(s), quint8(TestEnergyMeters::kThreePhase)));
    out.threePhase.back().setClock(testEnergyDay());
    return out;
}

bool testEnergyMeterOfRoom(int roomId, energyMeter& out)
{
    return readRoomEnergyMeter(roomId, out);
}
