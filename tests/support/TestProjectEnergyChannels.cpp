/*
 * Prepares light and climate rows for tests of which channels keep energy data. It writes a small
 * model catalogue to a file and seeds the table from it, then gives existing rows models and
 * versions on both sides of the catalogue's limits, and finally attaches an energy model to the
 * relay module. Lights and climate rows must exist already, since they are updated here and not
 * inserted.
 */
#include "support/TestProjectEnergyChannels.h"

#include <QFile>
#include <QFileInfo>

#include "sim/SimDevice.h"
#include "store/CppSQLite3DB.h"
#include "store/SeedTables.h"
#include "store/SettingsStore.h"
#include "store/StoreGlobals.h"

using namespace TestEnergyChannels;

namespace
{
// A coloured light has one row per colour channel, so light_id alone would change them all; rgb
// picks the one.
void setLight(int lightId, int rgb, int type, const char* version)
{
    if (!gl_sqlite3db.execDML("update tbl_light set original_type=?,version=? where light_id=? and rgb=?",
                              {type, QString(version), lightId, rgb}))
        qFatal("test project: light model not written");
}

// Finds the row by its whole remark, so "Bedroom Floor" leaves "Bedroom Floor 2" alone. The text
// must match the climate table exactly.
void setClimate(const char* remark, int type, const char* version)
{
    if (!gl_sqlite3db.execDML("update tbl_air_conditioner set original_type=?,version=? where remark=?",
                              {type, QString(version), QString(remark)}))
        qFatal("test project: climate model not written");
}
} // namespace

QDateTime testEnergyChannelDay()
{
    return QDateTime(QDate(2026, 3, 10), QTime(14, 0));
}

SimEnergyChannels& addTestEnergyChannels(TestProject& project)
{
    // The installer's catalogue lies beside the settings file.
    QFile file(QFileInfo(settingsFilePath()).absolutePath() + "/energy_version.csv");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("test project: energy catalogue not written");
    file.write("type,model,version\n"
               "600,Dimmer,3.30\n"
               "700,AC-Panel,2.00\n"
               "710,FH-Module,1.10\n");
    // Closing flushes the buffered text to disk before the table is seeded.
    file.close();
    if (!initTableEnergyVersion())
        qFatal("test project: energy catalogue not seeded");

    // light ids of TestProjectLights: 1 on/off, 2 dimmer, 3 RGBW, 4 HSB, 5 scene, 7 kitchen RGB
    setLight(1, 0, kDimmerType, "V3.30");
    // One step below the catalogue's 3.30 for model 600. Light 3 then varies one thing per
    // channel: the same version, an unlisted model, a newer version, and the shorter spelling
    // "3.3".
    setLight(2, 0, kDimmerType, "3.29");
    setLight(3, 1, kDimmerType, "3.30");
    setLight(3, 2, kUnknownType, "3.30");
    setLight(3, 3, kDimmerType, "4.00");
    setLight(3, 4, kDimmerType, "3.3");
    setLight(4, 0, kDimmerType, "3.30");
    setLight(5, 0, kDimmerType, "3.30");
    setLight(7, 2, kDimmerType, "3.30");
    setLight(7, 3, kDimmerType, "3.30");
    setClimate("Living AC", kAcType, "2.00");
    setClimate("Living Floor", kFloorHeatType, "1.10");
    // Model 999 has no catalogue line, so this pairs a high version with an unknown model.
    setClimate("Bedroom AC", kUnknownType, "9.99");
    setClimate("Bedroom Floor", kFloorHeatType, "1.10");
    setClimate("Bedroom Floor 2", kFloorHeatType, "1.09");

    // Uses the relay module that is already on the bus, keeping what was set up on it, and adds
    // one just when the address is empty.
    SimDevice* device = project.bus().device(quint8(TestProject::kSubnet), quint8(kModule));
    if (!device)
        device = &project.bus().addDevice(quint8(TestProject::kSubnet), quint8(kModule));
    SimEnergyChannels& model = SimEnergyChannels::attach(*device, 2);
    model.fillSample(testEnergyChannelDay().date());
    return model;
}
