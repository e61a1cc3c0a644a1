#pragma once

// The devices the item exchange tests name: "dimmer", "rgbw", "dt8" and "hsb" (the test lights of
// those kinds), "ac" (the living room's unit of the panel) and "fh" (its floor heating). Their
// modules and tiles, the setup before each case, and a device's state as the module holds it,
// as its tile shows it and as its row stores it.

#include <QMap>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <memory>

#include "ClimateTestSupport.h"
#include "items/ACItem.h"
#include "items/FloorHeatItem.h"
#include "items/LightItem.h"
#include "items/ReportedValues.h"
#include "items/StateReads.h"
#include "link/Opcodes.h"
#include "link/PendingCommands.h"
#include "sim/SimAirConditioner.h"
#include "sim/SimFloorHeat.h"
#include "sim/SimLight.h"
#include "store/StoreGlobals.h"
#include "support/HandTicks.h"
#include "support/QuietBus.h"
#include "support/TestProjectClimate.h"
#include "support/TestProjectLights.h"

namespace NamedDevices
{

// What the tests know of a named device.
struct NamedDevice
{
    const char* name;
    int module;
    int lightId; // of a light; 0 for a climate device
    quint16 set; // the set command of its tile, as the module confirms it
    quint16 read; // the read of its state
};

inline const NamedDevice& named(const QString& name)
{
    static const NamedDevice devices[] = {
        {"dimmer", TestLights::kRelayModule, TestLights::Dimmer, Opcode::setChannelLevel, Opcode::readChannelStatus},
        {"rgbw", TestLights::kRgbwModule, TestLights::Rgbw, Opcode::setChannelLevel, Opcode::readChannelStatus},
        {"dt8", TestLights::kDt8Module, TestLights::Dt8, Opcode::setChannelLevel, Opcode::readChannelStatus},
        {"hsb", TestLights::kHsbModule, TestLights::Hsb, Opcode::setHsbRgbStatus, Opcode::readHsbRgbStatus},
        {"ac", TestClimate::kPanel, 0, Opcode::setAcStatus, Opcode::readAcStatus},
        {"fh", TestClimate::kFloorHeat, 0, Opcode::setPanelFunction, Opcode::readFloorHeatStatus},
    };
    for (const NamedDevice& device : devices)
        if (name == QLatin1String(device.name))
            return device;
    qFatal("no device named %s", qPrintable(name));
}

inline int deviceOf(const QString& name)
{
    return named(name).module;
}

inline quint16 setOpcodeOf(const QString& name)
{
    return named(name).set;
}

inline quint16 stateReadOf(const QString& name)
{
    return named(name).read;
}

// The named tile, shown.
inline std::unique_ptr<DeviceItem> makeItem(const QString& name)
{
    std::unique_ptr<DeviceItem> item;
    if (name == "ac")
        item.reset(new ACItem(testClimateRecord(TestProject::kLivingRoom, 0), false, nullptr));
    else if (name == "fh")
        item.reset(new FloorHeatItem(testClimateRecord(TestProject::kLivingRoom, 2), false, nullptr));
    else
        item.reset(new LightItem(testLightRecord(named(name).lightId), false));
    item->show();
    return item;
}

// A project with the test lights and climate devices.
inline std::unique_ptr<TestProject> makeProject()
{
    auto project = std::make_unique<TestProject>();
    addTestLights(*project);
    addTestClimate(*project);
    return project;
}

// Before a case: ticks by hand, the bus quiet, no command of an earlier case counts as answered
// late, no read of one is still open and no value a frame reported to it counts as reported;
// lights and climate rows as the project made them, no event logged, nothing received.
[[nodiscard]] inline bool startCase(TestProject& project)
{
    DeviceItem::setTickInterval(kNoTick);
    if (!waitForQuietBus(project.bus()))
        return false;
    PendingCommands::instance().clear();
    StateReads::clear();
    ReportedValues::clear();
    resetTestLights(project);
    addTestClimate(project);
    if (!gl_sqlite3db.execDML("delete from tbl_log"))
        return false;
    project.bus().clearReceived();
    return true;
}

// The item's timers as they would tick: the set timer while a command is repeated, else the
// poll timer while a poll runs.
inline void tickRunningTimer(DeviceItem* item)
{
    if (item->isSetting())
        item->slotsSetStatus();
    else if (item->isPolling())
        item->slotsGetStatus();
}

// "opcode*count" of every opcode sent to a device, in the order first sent.
inline QString opcodeCounts(BusSimulator& bus, int device)
{
    QList<quint16> order;
    QMap<quint16, int> counts;
    for (const SimFrame& f : ClimateTest::framesTo(bus, device)) {
        if (!counts.contains(f.opcode))
            order.append(f.opcode);
        ++counts[f.opcode];
    }
    QStringList parts;
    for (quint16 op : order)
        parts << QString::asprintf("%04X*%d", op, counts[op]);
    return parts.join(' ');
}

// The event source of a tile.
inline QString sourceOf(DeviceItem* item)
{
    if (auto* lamp = qobject_cast<LightItem*>(item))
        return "light_" + QString::fromUtf8(lamp->getLight().light_remark);
    const airConditioner ac = static_cast<ClimateItem*>(item)->getAirConditioner();
    return QString(ac.air_conditioner_no >= 2 ? "fh_" : "ac_") + QString::fromUtf8(ac.remark);
}

inline QString joined(std::initializer_list<int> values)
{
    QStringList parts;
    for (int v : values)
        parts << QString::number(v);
    return parts.join(',');
}

// The brightness column of one colour's row of a light.
inline int storedRow(int lightId, int rgb)
{
    QSqlQuery q = gl_sqlite3db.execQuery("select brightness from tbl_light where light_id=? and rgb=?", {lightId, rgb});
    return q.next() ? q.value(0).toInt() : -1;
}

// The brightness column of a light (its first row).
inline int storedLevel(int lightId)
{
    QSqlQuery q = gl_sqlite3db.execQuery("select brightness from tbl_light where light_id=? and (rgb=0 or rgb=1)",
                                         {lightId});
    return q.next() ? q.value(0).toInt() : -1;
}

// The named device's state: a light's level(s) (for the colour light by hue brightness, hue,
// saturation), a climate device's power and set point; as the module holds it...
inline QString heldState(TestProject& project, const QString& name)
{
    SimDevice* device = project.bus().device(TestProject::kSubnet, quint8(deviceOf(name)));
    if (name == "rgbw")
        return joined({device->lightLevel(1), device->lightLevel(2), device->lightLevel(3), device->lightLevel(4)});
    if (name == "hsb") {
        const SimLight::Colour c = device->light()->colour(1);
        return joined({c.brightness, c.hue, c.saturation});
    }
    if (name == "ac")
        return joined({testAcPanel(project).unit(1).status, testAcPanel(project).unit(1).cool});
    if (name == "fh")
        return joined({testFloorHeat(project).channel(1).status, testFloorHeat(project).setPoint(1)});
    return QString::number(device->lightLevel(2));
}

// ... as the tile shows it...
inline QString shownState(const QString& name, DeviceItem* tile)
{
    if (auto* lamp = qobject_cast<LightItem*>(tile)) {
        const int* b = lamp->getLight().brightness;
        if (name == "rgbw")
            return joined({b[0], b[1], b[2], b[3]});
        if (name == "hsb")
            return joined({b[0], b[1], b[2]});
        return QString::number(b[0]);
    }
    const airConditioner ac = static_cast<ClimateItem*>(tile)->getAirConditioner();
    return joined({ac.status, name == "fh" ? ac.current_temperature : ac.current_cool_temperature});
}

// ... and as its row stores it.
inline QString storedState(const QString& name)
{
    if (name == "ac" || name == "fh") {
        const bool fh = name == "fh";
        const int no = fh ? 2 : 0;
        return joined({ClimateTest::column(TestProject::kLivingRoom, no, "status").toInt(),
                       ClimateTest::column(TestProject::kLivingRoom, no,
                                           fh ? "current_temperature" : "current_cool_temperature")
                           .toInt()});
    }
    const int lightId = named(name).lightId;
    if (name == "rgbw")
        return joined({storedRow(lightId, 1), storedRow(lightId, 2), storedRow(lightId, 3), storedRow(lightId, 4)});
    if (name == "hsb") {
        const int packed = storedLevel(lightId);
        return joined({packed >> 16, (packed >> 8) & 0xFF, packed & 0xFF});
    }
    return QString::number(storedLevel(lightId));
}

} // namespace NamedDevices
