#include "TestProjectEnergy.h"

#include <QSqlQuery>
#include <QStringList>
#include <cstring>

#include "TestProject.h"
#include "store/ProjectList.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"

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
    setProjectNode(projectName, "electricity_price", QString::number(double(TestEnergyMeters::kProjectPrice)));

    TestEnergyMeters out;
    BusSimulator& bus = project.bus();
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

namespace
{
// Parses "a-b-c..." into out; parts after the first that is not a number stay 0.
template <typename T>
void parseList(const QString& text, T* out, int n)
{
    const QStringList parts = text.split('-');
    for (int i = 0; i < n && i < parts.size(); ++i) {
        bool ok = false;
        const double v = parts[i].toDouble(&ok);
        if (!ok)
            break;
        out[i] = T(v);
    }
}
} // namespace

bool testEnergyMeterOfRoom(int roomId, energyMeter& out)
{
    const QString sql = "select * from tbl_power_meter where room_id=?";
    if (!isRecordExist(sql, {roomId}))
        return false;
    std::memset(&out, 0, sizeof out);
    out.type = getValueFromDb(sql, {roomId}, "type");
    QString subnets, devices, channel, degree, ladder, unit;
    getTextFromDb(sql, {roomId}, "subnet_id", subnets);
    getTextFromDb(sql, {roomId}, "device_id", devices);
    getTextFromDb(sql, {roomId}, "channel", channel);
    getTextFromDb(sql, {roomId}, "degree", degree);
    getTextFromDb(sql, {roomId}, "ladder", ladder);
    getTextFromDb(sql, {roomId}, "price_unit", unit);
    if (out.type == 1) {
        parseList(subnets, out.subnet_ids, 3);
        parseList(devices, out.device_ids, 3);
        parseList(ladder, out.ladder, 4);
        parseList(degree, out.degree, 3);
        out.subnet_id = out.subnet_ids[0];
        out.device_id = out.device_ids[0];
        QString projectName, price;
        getCurrentProject(projectName);
        getProjectNode(projectName, "electricity_price", price);
        out.electricity_price = price.toFloat();
    } else {
        out.subnet_id = subnets.toInt();
        out.device_id = devices.toInt();
        if (out.type == 2)
            out.channel = channel.toInt();
    }
    const QByteArray u = unit.toUtf8().left(int(sizeof out.price_unit) - 1);
    std::memcpy(out.price_unit, u.constData(), size_t(u.size()));
    out.room_id = roomId;
    return true;
}
