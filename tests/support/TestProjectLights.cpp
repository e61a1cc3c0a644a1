/*
 * Writes the test project's lights to tbl_light and gives the simulated modules behind them a
 * known state. Insertion ends in the reset function, so the first setup and each later reset share
 * one path. The rows start at brightness 0 while most module channels are on, which lets a test
 * see a state arrive from the bus.
 */
#include "support/TestProjectLights.h"

#include <QSqlQuery>
#include <QVariantList>

#include "items/LightRecords.h"
#include "link/Opcodes.h"
#include "sim/SimLight.h"
#include "store/CppSQLite3DB.h"
#include "store/StoreGlobals.h"

namespace
{
// One table row, which is one channel and not always one light. A light with a single row has rgb
// 0; a coloured light has a row for each of red, green, blue and white, numbered 1 to 4.
struct Row
{
    int lightId;
    int type;
    int roomId;
    int rgb;
    int device;
    int channel;
    int usId;
    const char* remark;
    const char* iconOn;
    const char* iconOff;
};

// Rows of one light share its id and remark, and just the first carries icon names. The scene row
// is the one with a non-zero usId. The kitchen strip spans two devices, with blue on channel 1 of
// the second.
const Row kRows[] = {
    {TestLights::OnOff, 0, TestProject::kLivingRoom, 0, TestLights::kRelayModule, 1, 0, "Ceiling",
     "light_01_on.png", "light_01_off.png"},
    {TestLights::Dimmer, 1, TestProject::kLivingRoom, 0, TestLights::kRelayModule, 2, 0, "Reading Lamp",
     "light_02_on", "light_02_off"},
    {TestLights::Rgbw, 2, TestProject::kLivingRoom, 1, TestLights::kRgbwModule, 1, 0, "Colour Strip",
     "light_03_on.png", "light_03_off.png"},
    {TestLights::Rgbw, 2, TestProject::kLivingRoom, 2, TestLights::kRgbwModule, 2, 0, "Colour Strip", "", ""},
    {TestLights::Rgbw, 2, TestProject::kLivingRoom, 3, TestLights::kRgbwModule, 3, 0, "Colour Strip", "", ""},
    {TestLights::Rgbw, 2, TestProject::kLivingRoom, 4, TestLights::kRgbwModule, 4, 0, "Colour Strip", "", ""},
    {TestLights::Hsb, 6, TestProject::kLivingRoom, 0, TestLights::kHsbModule, 1, 0, "Mood Lamp",
     "light_04_on.png", "light_04_off.png"},
    {TestLights::Scene, 7, TestProject::kLivingRoom, 0, TestLights::kSceneModule, 1, TestLights::kSceneNumber,
     "Dinner Scene", "light_05_on.png", "light_05_off.png"},
    {TestLights::Dt8, 8, TestProject::kLivingRoom, 0, TestLights::kDt8Module, 1, 0, "Desk Light",
     "light_06_on.png", "light_06_off.png"},
    {TestLights::KitchenRgb, 2, TestProject::kKitchen, 1, TestLights::kKitchenRedGreen, 1, 0, "Kitchen Strip",
     "light_07_on.png", "light_07_off.png"},
    {TestLights::KitchenRgb, 2, TestProject::kKitchen, 2, TestLights::kKitchenRedGreen, 2, 0, "Kitchen Strip", "",
     ""},
    {TestLights::KitchenRgb, 2, TestProject::kKitchen, 3, TestLights::kKitchenBlue, 1, 0, "Kitchen Strip", "", ""},
};
} // namespace

// Inserts without deleting earlier rows, so a second call would insert the same ids again. Use
// resetTestLights to return to the starting state.
void addTestLights(TestProject& project)
{
    for (const Row& r : kRows) {
        const bool ok = gl_sqlite3db.execDML(
            "insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,"
            "icon_name_of_light_on,icon_name_of_light_off,brightness,us_id,fade,rgb,original_type,version,room_id) "
            "values(?,?,?,?,?,?,?,?,0,?,0,?,0,'',?)",
            {r.lightId, r.type, QString(r.remark), TestLights::kSubnet, r.device, r.channel, QString(r.iconOn),
             QString(r.iconOff), r.usId, r.rgb, r.roomId});
        if (!ok)
            qFatal("test project: light rows not written");
    }
    resetTestLights(project);
}

void resetTestLights(TestProject& project)
{
    // There is no where clause, so rows a test added itself are changed too. This also undoes the
    // models and versions set by addTestEnergyChannels. Other columns keep their values.
    if (!gl_sqlite3db.execDML("update tbl_light set brightness=0,original_type=0,version=''"))
        qFatal("test project: light rows not reset");

    BusSimulator& bus = project.bus();
    // Puts one module on the bus with the type code for its kind, removes what a test may have
    // changed (silence, handler, firmware text, fixed replies), then installs a light model with
    // the given channel count. The caller sets levels on the returned model afterwards.
    auto module = [&bus](int device, SimLight::Kind kind, int count) -> SimLight& {
        SimDevice& d = bus.addDevice(quint8(TestLights::kSubnet), quint8(device), SimLight::deviceType(kind));
        d.setSilent(false);
        d.keepReplies();
        d.setHandler({});
        d.setFirmware("SIM-1.00");
        // Fixed replies are cleared for these six opcodes, the ones listed here; add an opcode if
        // tests start to fix its reply.
        for (quint16 opcode : {Opcode::runScene, Opcode::setChannelLevel, Opcode::readChannelStatus,
                               Opcode::setHsbRgbStatus, Opcode::readHsbRgbStatus, Opcode::readFirmwareVersion})
            d.clearReply(opcode);
        return d.setLight(kind, count);
    };
    // The module has four channels, though the rows use just 1 and 2.
    SimLight& relay = module(TestLights::kRelayModule, SimLight::Channels, 4);
    relay.setLevel(1, 100);
    relay.setLevel(2, 40);
    SimLight& rgbw = module(TestLights::kRgbwModule, SimLight::Channels, 4);
    rgbw.setLevel(1, 100);
    rgbw.setLevel(2, 50);
    rgbw.setLevel(3, 0);
    rgbw.setLevel(4, 20);
    SimLight& hsb = module(TestLights::kHsbModule, SimLight::Hsb, 1);
    SimLight::Colour colour;
    colour.brightness = 80;
    colour.hue = 160;
    colour.saturation = 240;
    hsb.setColour(1, colour);
    module(TestLights::kSceneModule, SimLight::SceneArea, 2);
    SimLight& dt8 = module(TestLights::kDt8Module, SimLight::Dt8, 1);
    dt8.setLevel(1, 60);
    dt8.setColourTemperature(1, 25);
    SimLight& kitchen = module(TestLights::kKitchenRedGreen, SimLight::Channels, 2);
    kitchen.setLevel(1, 10);
    kitchen.setLevel(2, 20);
    module(TestLights::kKitchenBlue, SimLight::Channels, 1).setLevel(1, 30);
}

light testLightRecord(int lightId)
{
    // Picks the main row: rgb 0 for a single-row light, rgb 1 for a coloured one. Light 3 has four
    // rows, and this matches its red one.
    QSqlQuery q = gl_sqlite3db.execQuery("select * from tbl_light where light_id=? and (rgb=0 or rgb=1)", {lightId});
    if (!q.next())
        qFatal("no light %d", lightId);
    // The query must stand on a row here, which the next() above ensures.
    return readLightRecord(q);
}
