/*
 * Prepares a project for schedule tests: it seeds the version catalogue, writes air-conditioner
 * and light rows, and puts simulated devices with empty schedules on the bus. Device type and
 * version go into each row, where they can be matched with the catalogue. Air-conditioner rows and
 * their device come from one call, while light rows and the light module take separate calls.
 */
#include "TestProjectSchedules.h"

#include <QFile>
#include <QFileInfo>

#include "store/SeedTables.h"
#include "store/SettingsStore.h"
#include "store/StoreGlobals.h"

void installTestScheduleCatalogue(TestProject&)
{
    // The installer's catalogue lies beside the settings file.
    QFile file(QFileInfo(settingsFilePath()).absolutePath() + "/schedule_version.csv");
    // Truncate drops a catalogue left by an earlier call, so the file holds just the rows below.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("test project: catalogue not written");
    file.write("schedule_type,type,model,version\n"
               "1,700,AC-Panel,2.07\n"
               "2,710,FH-Module,1.10\n"
               "0,600,Dimmer,4.02\n");
    // Closing flushes the buffered text to disk before the table is seeded from the file.
    file.close();
    if (!initTableScheduleVersion())
        qFatal("test project: catalogue not seeded");
}

SimSchedules addTestScheduleDevice(TestProject& project, int roomId, int acNo, const QString& remark, int device,
                                   int channel, int type, const QString& version)
{
    if (!gl_sqlite3db.execDML("insert into tbl_air_conditioner(air_conditioner_no,air_conditioner_type,remark,"
                              "subnet_id,device_id,channel,original_type,version,room_id) values(?,?,?,?,?,?,?,?,?)",
                              {acNo, 0, remark, TestProject::kSubnet, device, channel, type, version, roomId}))
        qFatal("test project: air-conditioner row not written");
    SimDevice* sim = project.bus().device(quint8(TestProject::kSubnet), quint8(device));
    // Several rows may name the same device, for example two channels of one module. The device
    // already on the bus is then reused, and addDevice runs only for a free address.
    SimSchedules model(sim ? *sim : project.bus().addDevice(quint8(TestProject::kSubnet), quint8(device)));
    // Both lists are emptied whatever acNo is, so entries for a test belong after this call.
    model.setEntries(SimSchedules::AirConditioner, {});
    model.setEntries(SimSchedules::FloorHeat, {});
    return model;
}

// Writes the row only. A colour light takes four calls with the same lightId, rgb 1 to 4 and a
// channel for each.
void addTestScheduleLightRow(int roomId, int lightId, int lightType, const QString& remark, int rgb, int device,
                             int channel, int type, const QString& version)
{
    if (!gl_sqlite3db.execDML("insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,"
                              "brightness,us_id,fade,rgb,original_type,version,room_id) values(?,?,?,?,?,?,?,?,?,?,?,?,?)",
                              {lightId, lightType, remark, TestProject::kSubnet, device, channel, 0, 0, 0, rgb, type,
                               version, roomId}))
        qFatal("test project: light row not written");
}

SimSchedules addTestScheduleLightDevice(TestProject& project, int device, bool hsb)
{
    SimDevice* sim = project.bus().device(quint8(TestProject::kSubnet), quint8(device));
    SimSchedules model(sim ? *sim : project.bus().addDevice(quint8(TestProject::kSubnet), quint8(device)));
    model.setEntries(SimSchedules::Light, {});
    // Set on each call, so calling again with the default argument turns HSB off for this model.
    model.setHsbLight(hsb);
    return model;
}
