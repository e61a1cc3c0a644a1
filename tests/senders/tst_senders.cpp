// Command senders, one table per device family: each sender is called with known arguments
// and the frame the bus simulator received (over real UDP on loopback) is compared with the
// expected opcode, target and content; every frame must carry a valid CRC.

#include <QSignalSpy>
#include <QtTest>
#include <cstring>
#include <functional>

#include "link/AirConditionerCommands.h"
#include "link/BmsCommands.h"
#include "link/BroadcastSocket.h"
#include "link/DeviceCommands.h"
#include "link/EnergyMeterCommands.h"
#include "link/FloorHeatCommands.h"
#include "link/HealthSensorCommands.h"
#include "link/LightCommands.h"
#include "link/NetworkCommands.h"
#include "link/Opcodes.h"
#include "link/ProjectTransferCommands.h"
#include "link/SecurityCommands.h"
#include "link/WaterManagerCommands.h"
#include "link/WeatherStationCommands.h"
#include "sim/BusSimulator.h"
#include "store/StoreGlobals.h"

using Call = std::function<void()>;
// Makes Call storable in a QVariant, which addColumn<Call>() and QFETCH(Call, ...) need, since the
// test table keeps its cells as typed metadata. The callable can then sit in a row next to its
// expected frame.
Q_DECLARE_METATYPE(Call)

namespace {

// Builds a byte array from plain ints, so tables can list values up to 255 and sums such as
// modes[m] + 100 without a cast per element. char(v) keeps the low 8 bits: 254 is stored as 0xFE.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

// Supplies the state used by the two setPrms rows. Each temperature has its own value, so a
// swapped field shows up as a wrong byte in the expected content.
airConditioner makeAc()
{
    airConditioner ac;
    // Zeroing first gives the fields that are not set below a fixed value, so the expected bytes
    // cannot depend on what was on the stack.
    std::memset(&ac, 0, sizeof(ac));
    ac.status = 1;
    ac.mode = 2;
    ac.speed = 3;
    // 99 appears in neither expected setPrms content, so a sender that put the current temperature
    // in the frame would fail the comparison.
    ac.current_temperature = 99;   // not sent
    ac.current_cool_temperature = 24;
    // 0x114 is 276; only 0x14 (20) may reach the wire, and the setPrms rows expect exactly that
    // byte.
    ac.current_heat_temperature = 0x114;   // low 8 bits only
    ac.current_auto_temperature = 22;
    ac.current_dry_temperature = 25;
    return ac;
}

// Fills two different addresses on purpose: 5/6 for the station itself and 3/4 for the server
// side. The direct rows expect target 5/6 and the relayed test expects 3/4 in the inner frame, so
// mixing up the pairs is caught. The texts are copied into the struct, so the pointers need to
// live only for the call.
weatherStation makeStation(int type, const char* server, const char* mac, const char* password)
{
    weatherStation ws;
    // The zero fill also supplies the terminators: each strncpy below copies at most size - 1
    // characters, so the last byte of each array stays 0 even when the text is cut.
    std::memset(&ws, 0, sizeof(ws));
    ws.type = type;
    ws.subnet_id = 5;
    ws.device_id = 6;
    ws.server_subnet_id = 3;
    ws.server_device_id = 4;
    std::strncpy(ws.server_ip, server, sizeof(ws.server_ip) - 1);
    std::strncpy(ws.ip_port_mac, mac, sizeof(ws.ip_port_mac) - 1);
    std::strncpy(ws.password, password, sizeof(ws.password) - 1);
    return ws;
}

// 250 bytes, more than the largest length passed with it (245), so a sender that failed to refuse
// that length would still read inside the array.
unsigned char g_block[250];

} // namespace

// Qt Test runs the private slots in declaration order. For a slot with an "_data" partner it runs
// the partner first to build the table, then the slot once per row. Most slots only forward to
// runRow(), so adding a sender usually means adding a row. The slots after projectTransfer() check
// what the common row layout cannot express: other frame kinds, refused calls and frame counts.
class TestSenders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void device_data();
    void device() { runRow(); }
    void light_data();
    void light() { runRow(); }
    void airConditionerPanel_data();
    void airConditionerPanel() { runRow(); }
    void airConditionerIr_data();
    void airConditionerIr() { runRow(); }
    void floorHeat_data();
    void floorHeat() { runRow(); }
    void security_data();
    void security() { runRow(); }
    void energyMeter_data();
    void energyMeter() { runRow(); }
    void weatherStationDirect_data();
    void weatherStationDirect() { runRow(); }
    void healthSensor_data();
    void healthSensor() { runRow(); }
    void waterManager_data();
    void waterManager() { runRow(); }
    void bms_data();
    void bms() { runRow(); }
    void network_data();
    void network() { runRow(); }
    void projectTransfer_data();
    void projectTransfer() { runRow(); }

    void firmwareVersionWorkedExample();
    void securityLogsLongFrame();
    void weatherStationRelayed_data();
    void weatherStationRelayed();
    void weatherStationUnresolvedSendsNothing();
    void oversizedBlockRefused();
    void eachSenderSendsOnce();

private:
    // These helpers sit outside the slots section because Qt Test would otherwise invoke them as
    // tests of their own.
    void addColumns();
    void runRow();

    // One simulator serves the whole run: initTestCase() starts it and points the socket at its
    // port, and init() empties its list of received frames.
    BusSimulator m_sim;
};

// Points the global socket at the simulator. If a QVERIFY here fails, Qt Test skips the test
// functions, so no row runs against a half-configured link.
void TestSenders::initTestCase()
{
    // Has to come first, because the port the simulator ended up with is read back through
    // m_sim.port() below.
    QVERIFY(m_sim.start(0));
    gl_net_style = 0;
    // This address is expected as the first four bytes of the ordinary frames; runRow() compares
    // it with 127.0.0.1.
    gl_host_ip = QStringLiteral("127.0.0.1");
    gl_subId = QStringLiteral("1");
    gl_devId = QStringLiteral("254");
    gl_socket.setUdpBindPort(0);
    gl_socket.setUdpPortOwn(true);
    // The upload and announcement senders address 0xFF/0xFF; with loopback as the broadcast
    // address their frames stay on this machine and reach the simulator.
    gl_socket.setBroadcastOverride(QHostAddress(QHostAddress::LocalHost));
    gl_socket.setUdpTargetPort(m_sim.port());
    QVERIFY(gl_socket.createSocket());
    // 1/254 is the sender address that runRow() and the relayed test expect in the frame.
    gl_socket.setId(1, 254);
}

// Runs before each test function and before each row of a table. Without the clearing,
// waitForFrames(1) could be satisfied by the previous row's frame, and received().first() would
// return that old frame.
void TestSenders::init()
{
    m_sim.clearReceived();
}

// Shared by the data functions whose slots call runRow(). Names and types must match the QFETCH
// lines there, and the order must match the << chain of the rows, because Qt Test checks the types
// at run time, not at compile time. An opcode constant must therefore be a quint16.
void TestSenders::addColumns()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<quint16>("opcode");
    QTest::addColumn<int>("subnet");
    QTest::addColumn<int>("device");
    QTest::addColumn<QByteArray>("content");
}

// Invokes the row's sender, waits for the datagram and compares the first received frame field by
// field. A failed check returns from this helper only, which is enough because the calling slots
// do nothing after it. Extra frames are not counted here; eachSenderSendsOnce() does that for two
// senders.
void TestSenders::runRow()
{
    QFETCH(Call, call);
    QFETCH(quint16, opcode);
    QFETCH(int, subnet);
    QFETCH(int, device);
    QFETCH(QByteArray, content);

    call();
    QVERIFY(m_sim.waitForFrames(1));
    const SimFrame f = m_sim.received().first();
    QCOMPARE(int(f.kind), int(SimFrame::Command));
    QVERIFY(f.crcOk);
    // 27 is the size of a frame without content: 4 host address bytes, 10 signature bytes, 2
    // marker bytes, 1 length byte, 2 sender address, 2 device type, 2 opcode, 2 target and 2 CRC.
    QCOMPARE(f.raw.size(), 27 + content.size());
    // The length byte at offset 16 counts itself and what follows it, CRC included: 27 - 16 = 11
    // plus the content. A one-byte content gives 12. The quint8 cast keeps lengths above 127 from
    // turning negative where char is signed.
    QCOMPARE(int(quint8(f.raw[16])), 11 + content.size());
    QCOMPARE(f.host, bytes({127, 0, 0, 1}));
    QCOMPARE(int(f.subnet), 1);
    QCOMPARE(int(f.device), 254);
    QCOMPARE(int(f.deviceType), 0xCCC3);
    // Compared as hex text so that a mismatch is printed in the notation used for opcodes.
    QCOMPARE(QString::number(f.opcode, 16), QString::number(opcode, 16));
    QCOMPARE(int(f.targetSubnet), subnet);
    QCOMPARE(int(f.targetDevice), device);
    QCOMPARE(f.content.toHex(' '), content.toHex(' '));
}

void TestSenders::device_data()
{
    addColumns();
    QTest::newRow("fn_getFirmwareVersion") << Call([] { fn_getFirmwareVersion(1, 2); }) << Opcode::readFirmwareVersion << 1 << 2 << QByteArray();
    // Addresses are cut to one byte: 257 is 0x101 and becomes 1, 0x1FF becomes 255.
    QTest::newRow("address low 8 bits") << Call([] { fn_getFirmwareVersion(257, 0x1FF); }) << Opcode::readFirmwareVersion << 1 << 255 << QByteArray();
}

// Channel, level, colour and scene senders, plus the schedule pair. Expected contents are spelled
// out as bytes rather than computed the way a sender would, so an error in the packing is not
// repeated in the expectation.
void TestSenders::light_data()
{
    addColumns();
    QTest::newRow("getChannelStatus") << Call([] { fn_light_getChannelStatus(1, 12, 3); }) << Opcode::readChannelStatus << 1 << 12 << bytes({3});
    QTest::newRow("setChannelStatus 3 80%") << Call([] { fn_light_setChannelStatus(1, 12, 3, 80); }) << Opcode::setChannelLevel << 1 << 12 << bytes({0x03, 0x50, 0, 0});
    QTest::newRow("getHSBRgbStatus") << Call([] { fn_light_getHSBRgbStatus(2, 3, 4); }) << Opcode::readHsbRgbStatus << 2 << 3 << bytes({4});
    // The zero between 200 and 50 is not an argument; the sender inserts it, so the last argument
    // lands in the fifth byte.
    QTest::newRow("setHSBRgbStatus") << Call([] { fn_light_setHSBRgbStatus(2, 3, 1, 100, 200, 50); }) << Opcode::setHsbRgbStatus << 2 << 3 << bytes({1, 100, 200, 0, 50});
    QTest::newRow("setSceneStatus") << Call([] { fn_light_setSceneStatus(1, 7, 2, 9); }) << Opcode::runScene << 1 << 7 << bytes({2, 9});
    // Up and down differ in the top bit only: 0x87 is 0x80 | 0x07, while down sends plain 0x07.
    QTest::newRow("setScene up") << Call([] { fn_light_setScene(1, 7, 2, true); }) << Opcode::stepScene << 1 << 7 << bytes({2, 0x87});
    QTest::newRow("setScene down") << Call([] { fn_light_setScene(1, 7, 2, false); }) << Opcode::stepScene << 1 << 7 << bytes({2, 0x07});
    QTest::newRow("getSchedule") << Call([] { fn_light_getSchedule(1, 7, 5); }) << Opcode::extendedCommand << 1 << 7 << bytes({0x22, 0xFF, 5});
    // Static because the lambda runs after this function has returned; a static can also be named
    // in a lambda without being captured. The block already starts with its own command byte, and
    // the sender must pass all 13 bytes on unchanged.
    static unsigned char block[13] = {0x23, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    QTest::newRow("setSchedule block") << Call([] { fn_light_setSchedule(1, 7, block, 13); }) << Opcode::extendedCommand << 1 << 7
                                       << QByteArray(reinterpret_cast<const char*>(block), 13);
    // 259 - 256 = 3 and 356 - 256 = 100, so both channel and level are reduced to their low byte
    // instead of being clamped or refused.
    QTest::newRow("level low 8 bits") << Call([] { fn_light_setChannelStatus(1, 12, 259, 356); }) << Opcode::setChannelLevel << 1 << 12 << bytes({3, 100, 0, 0});
}

// Several panel senders exist with and without a channel argument. Without it a read has empty
// content; with it the channel becomes the first content byte and the opcode stays the same.
void TestSenders::airConditionerPanel_data()
{
    addColumns();
    // Has to outlive this function, since the rows run later and their lambdas refer to this
    // object without capturing it.
    static airConditioner ac = makeAc();
    QTest::newRow("getTemperatureUnit") << Call([] { fn_ac_getTemperatureUnit(1, 20); }) << Opcode::readTemperatureUnit << 1 << 20 << QByteArray();
    QTest::newRow("getModeSpeedFlag") << Call([] { fn_ac_panel_getModeSpeedFlag(1, 20); }) << Opcode::readAcModeSpeedFlags << 1 << 20 << QByteArray();
    QTest::newRow("getModeSpeedFlag ch") << Call([] { fn_ac_panel_getModeSpeedFlag(1, 20, 1); }) << Opcode::readAcModeSpeedFlags << 1 << 20 << bytes({1});
    QTest::newRow("getTemperatureRang") << Call([] { fn_ac_panel_getTemperatureRang(1, 20); }) << Opcode::readAcTemperatureRange << 1 << 20 << QByteArray();
    QTest::newRow("getTemperatureRang ch") << Call([] { fn_ac_panel_getTemperatureRang(1, 20, 1); }) << Opcode::readAcTemperatureRange << 1 << 20 << bytes({1});
    QTest::newRow("getPrms") << Call([] { fn_ac_panel_getPrms(1, 20); }) << Opcode::readAcStatus << 1 << 20 << QByteArray();
    QTest::newRow("getPrms ch") << Call([] { fn_ac_panel_getPrms(1, 20, 1); }) << Opcode::readAcStatus << 1 << 20 << bytes({1});
    // Mode and speed share the third byte: mode 2 in the high half and speed 3 in the low half
    // give 0x23. The temperatures follow as 24 for cool, 0x14 for heat, 22 for auto and 25 for
    // dry.
    QTest::newRow("setPrms") << Call([] { fn_ac_panel_setPrms(1, 20, ac); }) << Opcode::setAcStatus << 1 << 20
                             << bytes({1, 24, 0x23, 0x01, 0x14, 22, 25, 0});
    // Here the channel comes before the struct in the call and before the same eight bytes in the
    // frame, making nine.
    QTest::newRow("setPrms ch") << Call([] { fn_ac_panel_setPrms(1, 20, 1, ac); }) << Opcode::setAcStatus << 1 << 20
                                << bytes({1, 1, 24, 0x23, 0x01, 0x14, 22, 25, 0});
    QTest::newRow("getSchedule") << Call([] { fn_ac_getSchedule(1, 20, 3, 2); }) << Opcode::extendedCommand << 1 << 20 << bytes({0x28, 3, 2});
    static unsigned char block[14] = {0x29, 0x00, 0x01, 0x01, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("setSchedule block") << Call([] { fn_ac_setSchedule(1, 20, block, 14); }) << Opcode::extendedCommand << 1 << 20
                                       << QByteArray(reinterpret_cast<const char*>(block), 14);
}

// The infrared senders turn their arguments into one switch number followed by 0xFF. The third
// argument selects a bank: 0 uses the base number, 1 adds 100, and the other values tried give 0.
// Combinations without a number still send a frame, with 0 in the first byte.
void TestSenders::airConditionerIr_data()
{
    addColumns();
    QTest::newRow("room temperature") << Call([] { fn_ac_ir_getRoomTemperature(1, 30); }) << Opcode::readTemperature << 1 << 30 << bytes({0});
    // status
    QTest::newRow("off p0") << Call([] { fn_ac_ir_setStatus(1, 30, 0, 0); }) << Opcode::setUniversalSwitch << 1 << 30 << bytes({10, 0xFF});
    // The status is not copied: 5 gives the same kind of "on" number as 1, and -1 below counts as
    // off. The numbers are 10 for off and 11 for on, plus 100 in bank 1.
    QTest::newRow("on p0") << Call([] { fn_ac_ir_setStatus(1, 30, 0, 5); }) << Opcode::setUniversalSwitch << 1 << 30 << bytes({11, 0xFF});
    QTest::newRow("on p1") << Call([] { fn_ac_ir_setStatus(1, 30, 1, 1); }) << Opcode::setUniversalSwitch << 1 << 30 << bytes({111, 0xFF});
    QTest::newRow("off p1") << Call([] { fn_ac_ir_setStatus(1, 30, 1, -1); }) << Opcode::setUniversalSwitch << 1 << 30 << bytes({110, 0xFF});
    QTest::newRow("on p2") << Call([] { fn_ac_ir_setStatus(1, 30, 2, 1); }) << Opcode::setUniversalSwitch << 1 << 30 << bytes({0, 0xFF});
    // mode
    const int modes[] = {12, 32, 31, 52, 51};
    // m is captured by value because the loop is long over when the lambda runs. The expected byte
    // is computed at once, so the local modes array need not survive.
    for (int m = 0; m < 5; ++m) {
        QTest::addRow("mode %d p0", m) << Call([m] { fn_ac_ir_setMode(1, 30, 0, m); }) << Opcode::setUniversalSwitch << 1 << 30 << bytes({modes[m], 0xFF});
        QTest::addRow("mode %d p1", m) << Call([m] { fn_ac_ir_setMode(1, 30, 1, m); }) << Opcode::setUniversalSwitch << 1 << 30 << bytes({modes[m] + 100, 0xFF});
    }
    // Mode 5 is just past the five valid modes. The result is 0 in both banks; the 100 of bank 1
    // is not added to it.
    QTest::newRow("mode 5") << Call([] { fn_ac_ir_setMode(1, 30, 0, 5); }) << Opcode::setUniversalSwitch << 1 << 30 << bytes({0, 0xFF});
    QTest::newRow("mode 5 p1") << Call([] { fn_ac_ir_setMode(1, 30, 1, 5); }) << Opcode::setUniversalSwitch << 1 << 30 << bytes({0, 0xFF});
    // speed
    const int speedBase[] = {16, 36, 0, 56};
    for (int mode : {0, 1, 3}) {
        for (int s = 0; s < 4; ++s) {
            const int code = speedBase[mode] - s;
            QTest::addRow("speed m%d s%d p0", mode, s) << Call([mode, s] { fn_ac_ir_setSpeed(1, 30, 0, mode, s); }) << Opcode::setUniversalSwitch << 1 << 30 << bytes({code, 0xFF});
            QTest::addRow("speed m%d s%d p1", mode, s) << Call([mode, s] { fn_ac_ir_setSpeed(1, 30, 1, mode, s); }) << Opcode::setUniversalSwitch << 1 << 30 << bytes({code + 100, 0xFF});
        }
    }
    // Repeats one loop case with a literal, 36 - 2 = 34, so that the formula used in the loop is
    // itself checked against a fixed number.
    QTest::newRow("speed m1 s2 = 34") << Call([] { fn_ac_ir_setSpeed(1, 30, 0, 1, 2); }) << Opcode::setUniversalSwitch << 1 << 30 << bytes({34, 0xFF});
    QTest::newRow("speed 4") << Call([] { fn_ac_ir_setSpeed(1, 30, 0, 1, 4); }) << Opcode::setUniversalSwitch << 1 << 30 << bytes({0, 0xFF});
    QTest::newRow("speed mode 2") << Call([] { fn_ac_ir_setSpeed(1, 30, 0, 2, 1); }) << Opcode::setUniversalSwitch << 1 << 30 << bytes({0, 0xFF});
    QTest::newRow("speed p3") << Call([] { fn_ac_ir_setSpeed(1, 30, 3, 0, 1); }) << Opcode::setUniversalSwitch << 1 << 30 << bytes({0, 0xFF});
    // temperature
    QTest::newRow("temp m0 p0") << Call([] { fn_ac_ir_setTemperature(1, 30, 0, 0, 25); }) << Opcode::setUniversalSwitch << 1 << 30 << bytes({25, 0xFF});
    // The temperature is shifted by mode: 0 for mode 0, 20 for mode 1 and 40 for mode 3, so 25
    // becomes 25, 45 and 65. Bank 1 adds another 100.
    QTest::newRow("temp m1 p0") << Call([] { fn_ac_ir_setTemperature(1, 30, 0, 1, 25); }) << Opcode::setUniversalSwitch << 1 << 30 << bytes({45, 0xFF});
    QTest::newRow("temp m3 p0") << Call([] { fn_ac_ir_setTemperature(1, 30, 0, 3, 25); }) << Opcode::setUniversalSwitch << 1 << 30 << bytes({65, 0xFF});
    QTest::newRow("temp m0 p1") << Call([] { fn_ac_ir_setTemperature(1, 30, 1, 0, 25); }) << Opcode::setUniversalSwitch << 1 << 30 << bytes({125, 0xFF});
    QTest::newRow("temp m1 p1") << Call([] { fn_ac_ir_setTemperature(1, 30, 1, 1, 25); }) << Opcode::setUniversalSwitch << 1 << 30 << bytes({145, 0xFF});
    // 200 + 40 + 100 = 340, which wraps to 340 - 256 = 84 in the single byte; the temperature is
    // not limited beforehand.
    QTest::newRow("temp m3 p1 200 = 84") << Call([] { fn_ac_ir_setTemperature(1, 30, 1, 3, 200); }) << Opcode::setUniversalSwitch << 1 << 30 << bytes({84, 0xFF});
    // Mode 2 has no temperature numbers, so the first byte is 0 whatever the temperature and bank.
    QTest::newRow("temp m2 p1") << Call([] { fn_ac_ir_setTemperature(1, 30, 1, 2, 200); }) << Opcode::setUniversalSwitch << 1 << 30 << bytes({0, 0xFF});
    QTest::newRow("temp p2") << Call([] { fn_ac_ir_setTemperature(1, 30, 2, 0, 25); }) << Opcode::setUniversalSwitch << 1 << 30 << bytes({0, 0xFF});
}

// The channel argument changes the layout. Channel 0 gives empty reads and five-byte writes that
// end in 0, 0, 1; a non-zero channel gives one-byte reads and writes that start with 0x23.
void TestSenders::floorHeat_data()
{
    addColumns();
    QTest::newRow("getTemperatureRange 0") << Call([] { fn_fh_getTemperatureRange(1, 40, 0); }) << Opcode::readFloorHeatTemperatureRange << 1 << 40 << QByteArray();
    QTest::newRow("getTemperatureRange 1") << Call([] { fn_fh_getTemperatureRange(1, 40, 1); }) << Opcode::readFloorHeatTemperatureRange << 1 << 40 << bytes({1});
    QTest::newRow("getStatus 0") << Call([] { fn_fh_getStatus(1, 40, 0); }) << Opcode::readFloorHeatStatus << 1 << 40 << QByteArray();
    QTest::newRow("getStatus 1") << Call([] { fn_fh_getStatus(1, 40, 1); }) << Opcode::readFloorHeatStatus << 1 << 40 << bytes({1});
    QTest::newRow("setStatus 0") << Call([] { fn_fh_setStatus(1, 40, 0, 1); }) << Opcode::setPanelFunction << 1 << 40 << bytes({0x14, 1, 0, 0, 1});
    QTest::newRow("setStatus 1") << Call([] { fn_fh_setStatus(1, 40, 1, 1); }) << Opcode::setPanelFunction << 1 << 40 << bytes({0x23, 0x14, 1});
    // The content has the same form as for channel 1: in the 0x23 layout the channel number itself
    // is not sent, only the function byte and the value.
    QTest::newRow("setStatus 3 no channel") << Call([] { fn_fh_setStatus(1, 40, 3, 0); }) << Opcode::setPanelFunction << 1 << 40 << bytes({0x23, 0x14, 0});
    QTest::newRow("setTemperature 0") << Call([] { fn_fh_setTemperature(1, 40, 0, 28); }) << Opcode::setPanelFunction << 1 << 40 << bytes({0x18, 28, 0, 0, 1});
    QTest::newRow("setTemperature 1") << Call([] { fn_fh_setTemperature(1, 40, 1, 28); }) << Opcode::setPanelFunction << 1 << 40 << bytes({0x23, 0x18, 28});
    QTest::newRow("getSchedule") << Call([] { fn_fh_getSchedule(1, 40, 2, 1); }) << Opcode::extendedCommand << 1 << 40 << bytes({0x2A, 2, 1});
    static unsigned char block[14] = {0x2B, 0x00, 0x01, 0x01, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    QTest::newRow("setSchedule block") << Call([] { fn_fh_setSchedule(1, 40, block, 14); }) << Opcode::extendedCommand << 1 << 40
                                       << QByteArray(reinterpret_cast<const char*>(block), 14);
}

// fn_security_setStatus() picks the opcode from the status: 0 and 4 go out as panic, while 1, 2, 3
// and 6 go out as a mode change.
void TestSenders::security_data()
{
    addColumns();
    QTest::newRow("getStatus") << Call([] { fn_security_getStatus(1, 50, 3); }) << Opcode::readSecurityMode << 1 << 50 << bytes({3});
    // Both panic kinds share an opcode; the silent one is told apart by status 0 and by 0x20 in
    // the third byte, which is 0 for the audible row below.
    QTest::newRow("silent panic") << Call([] { fn_security_setStatus(1, 50, 3, 0); }) << Opcode::setSecurityPanic << 1 << 50 << bytes({3, 0, 0x20, 0});
    QTest::newRow("vacation") << Call([] { fn_security_setStatus(1, 50, 3, 1); }) << Opcode::setSecurityMode << 1 << 50 << bytes({3, 1, 0, 0});
    QTest::newRow("away") << Call([] { fn_security_setStatus(1, 50, 3, 2); }) << Opcode::setSecurityMode << 1 << 50 << bytes({3, 2, 0, 0});
    QTest::newRow("night") << Call([] { fn_security_setStatus(1, 50, 3, 3); }) << Opcode::setSecurityMode << 1 << 50 << bytes({3, 3, 0, 0});
    QTest::newRow("panic") << Call([] { fn_security_setStatus(1, 50, 3, 4); }) << Opcode::setSecurityPanic << 1 << 50 << bytes({3, 4, 0, 0});
    QTest::newRow("disarm") << Call([] { fn_security_setStatus(1, 50, 3, 6); }) << Opcode::setSecurityMode << 1 << 50 << bytes({3, 6, 0, 0});
    QTest::newRow("sensor getStatus") << Call([] { fn_security_sensor_getStatus(1, 51); }) << Opcode::readInputStatus << 1 << 51 << QByteArray();
}

void TestSenders::energyMeter_data()
{
    addColumns();
    QTest::newRow("consumption getPower") << Call([] { fn_energy_consumption_getPower(1, 60); }) << Opcode::extendedCommand << 1 << 60 << bytes({0x34});
    // Channels are numbered from 1 in the call and from 0 in the frame, so channel 1 is sent as 0
    // and channel 3 as 2. The flag selects the leading byte: 0x32 for annual, 0x30 for monthly.
    QTest::newRow("consumption annual ch1") << Call([] { fn_energy_consumption_getConsumption(1, 60, 1, true); }) << Opcode::extendedCommand << 1 << 60 << bytes({0x32, 0, 0});
    QTest::newRow("consumption monthly ch3") << Call([] { fn_energy_consumption_getConsumption(1, 60, 3, false); }) << Opcode::extendedCommand << 1 << 60 << bytes({0x30, 2, 0});
    QTest::newRow("getAddress") << Call([] { fn_energy_meter_getAddress(1, 61); }) << Opcode::readMeterData << 1 << 61 << bytes({0xD2});
    QTest::newRow("getSummerRange") << Call([] { fn_energy_meter_getSummerRange(1, 61); }) << Opcode::readMeterData << 1 << 61 << bytes({0xDC, 0});
    QTest::newRow("getRental") << Call([] { fn_energy_meter_getRental(1, 61); }) << Opcode::readMeterData << 1 << 61 << bytes({0xDC, 1});
    QTest::newRow("getCalculationType") << Call([] { fn_energy_meter_getCalculationType(1, 61); }) << Opcode::readMeterData << 1 << 61 << bytes({0xDC, 2});
    QTest::newRow("getTime") << Call([] { fn_energy_meter_getTime(1, 61); }) << Opcode::readDeviceTime << 1 << 61 << QByteArray();
    // The three price requests share 0xD4 and the caller's argument; the last byte tells them
    // apart: 2 for the unit, 0 for tier prices, 1 for time prices.
    QTest::newRow("getPriceUnit") << Call([] { fn_energy_meter_getPriceUnit(1, 61, 1); }) << Opcode::readMeterData << 1 << 61 << bytes({0xD4, 1, 2});
    QTest::newRow("getTierPrice") << Call([] { fn_energy_meter_getTierPrice(1, 61, 1); }) << Opcode::readMeterData << 1 << 61 << bytes({0xD4, 1, 0});
    QTest::newRow("getTimePrice") << Call([] { fn_energy_meter_getTimePrice(1, 61, 0); }) << Opcode::readMeterData << 1 << 61 << bytes({0xD4, 0, 1});
    QTest::newRow("getTierPower") << Call([] { fn_energy_meter_getTierPower(1, 61, 1); }) << Opcode::readMeterData << 1 << 61 << bytes({0xD8, 1});
    QTest::newRow("getTariff") << Call([] { fn_energy_meter_getTariff(1, 61); }) << Opcode::readMeterData << 1 << 61 << bytes({0xC9});
    QTest::newRow("getBasicInfo") << Call([] { fn_energy_meter_getBasicInfo(1, 61); }) << Opcode::readMeterData << 1 << 61 << bytes({0x01});
    QTest::newRow("getConsumption") << Call([] { fn_energy_meter_getConsumption(1, 61, 15); }) << Opcode::readMeterData << 1 << 61 << bytes({15});
    QTest::newRow("3Phase parameters") << Call([] { fn_energy_meter_get3PhaseMeterParameters(1, 61, 2); }) << Opcode::readMeterData << 1 << 61 << bytes({2, 0xBC});
    QTest::newRow("3Phase basic info") << Call([] { fn_energy_meter_get3PhaseMeterBasicInfo(1, 61, 2); }) << Opcode::readMeterData << 1 << 61 << bytes({2, 0x65});
    // The last argument is offset by 100 in the frame: 7 is sent as 107. The first content byte is
    // the argument before it, as in the two rows above.
    QTest::newRow("3Phase consumption") << Call([] { fn_energy_meter_get3PhaseMeterConsumption(1, 61, 2, 7); }) << Opcode::readMeterData << 1 << 61 << bytes({2, 107});
}

// Type 0 stations are addressed directly, so they fit the ordinary frame checks, with the
// station's own 5/6 as target. Type 1 stations wrap the same content in a relay frame and are
// tested in weatherStationRelayed().
void TestSenders::weatherStationDirect_data()
{
    addColumns();
    static weatherStation direct = makeStation(0, "", "", "");
    QTest::newRow("wind speed unit") << Call([] { fn_weather_station_getWindSpeedUnit(direct); }) << Opcode::readWeatherStation << 5 << 6 << bytes({0x10});
    QTest::newRow("status") << Call([] { fn_weather_station_getStatus(direct); }) << Opcode::readWeatherStation << 5 << 6 << bytes({0x04, 0x00});
}

void TestSenders::healthSensor_data()
{
    addColumns();
    QTest::newRow("getStatus") << Call([] { fn_health_sensor_getStatus(1, 70); }) << Opcode::extendedCommand << 1 << 70 << bytes({0x14, 0});
}

// Pump requests use the light senders' opcodes and content layout: setPump(3, 100) yields the same
// bytes as a channel level of 100 on channel 3.
void TestSenders::waterManager_data()
{
    addColumns();
    QTest::newRow("getTank") << Call([] { fn_water_manager_getTank(1, 80); }) << Opcode::readAnalogInputs << 1 << 80 << QByteArray();
    QTest::newRow("getTemperature") << Call([] { fn_water_manager_getTemperature(1, 80); }) << Opcode::readTemperature << 1 << 80 << bytes({0});
    QTest::newRow("getConsumption") << Call([] { fn_water_manager_getConsumption(1, 80, 2); }) << Opcode::extendedCommand << 1 << 80 << bytes({0x60, 2});
    QTest::newRow("getPump") << Call([] { fn_water_manager_getPump(1, 80, 3); }) << Opcode::readChannelStatus << 1 << 80 << bytes({3});
    QTest::newRow("setPump") << Call([] { fn_water_manager_setPump(1, 80, 3, 100); }) << Opcode::setChannelLevel << 1 << 80 << bytes({3, 100, 0, 0});
}

void TestSenders::bms_data()
{
    addColumns();
    QTest::newRow("0-10V/4-20mA inputs") << Call([] { fn_bms_010vInput_420mAInput_getStatus(1, 90); }) << Opcode::readAnalogInputs << 1 << 90 << QByteArray();
    QTest::newRow("temperature sensor") << Call([] { fn_bms_temperatureSensor_getStatus(1, 90); }) << Opcode::readTemperature << 1 << 90 << bytes({0});
    QTest::newRow("digital input") << Call([] { fn_bms_digitalInput_getStatus(1, 90); }) << Opcode::readInputStatus << 1 << 90 << QByteArray();
    // Uses the same opcode as the light and pump status reads, but with empty content instead of a
    // channel byte.
    QTest::newRow("digital/analog output") << Call([] { fn_bms_digitalOutput_analogOutput_getStatus(1, 90); }) << Opcode::readChannelStatus << 1 << 90 << QByteArray();
}

// Covers the fixed-width fields of the server settings: 4 address bytes, a big-endian port, 4
// password bytes and a 48-byte domain. Short texts are padded with zeros and long ones are cut, so
// the frame size does not depend on the input.
void TestSenders::network_data()
{
    addColumns();
    QTest::newRow("getServerInfo") << Call([] { fn_network_getServerInfo(1, 100); }) << Opcode::extendedCommand << 1 << 100 << bytes({0x08});
    // Port 6010 is 0x177A and travels high byte first, as 0x17, 0x7A. The call takes the password
    // before the port, while the frame carries them the other way round.
    QTest::newRow("setServerInfo") << Call([] { fn_network_setServerInfo(1, 100, "203.0.113.7", "abcd", 6010, 2); })
                                   << Opcode::extendedCommand << 1 << 100 << bytes({0x09, 203, 0, 113, 7, 0x17, 0x7A, 'a', 'b', 'c', 'd', 2});
    // An incomplete address is filled up with zeros, and each part keeps its low 8 bits: 300 - 256
    // = 44. The two-character password gets two zero bytes.
    QTest::newRow("setServerInfo short") << Call([] { fn_network_setServerInfo(1, 100, "10.300", "ab", 1, 0); })
                                         << Opcode::extendedCommand << 1 << 100 << bytes({0x09, 10, 44, 0, 0, 0, 1, 'a', 'b', 0, 0, 0});
    // Only the first four password characters are sent; the last argument still follows directly
    // after them.
    QTest::newRow("setServerInfo long pwd") << Call([] { fn_network_setServerInfo(1, 100, "1.2.3.4", "abcdefg", 0x1234, 1); })
                                            << Opcode::extendedCommand << 1 << 100 << bytes({0x09, 1, 2, 3, 4, 0x12, 0x34, 'a', 'b', 'c', 'd', 1});
    QTest::newRow("getServerDomain") << Call([] { fn_network_getServerDomain(1, 100); }) << Opcode::extendedCommand << 1 << 100 << bytes({0xBC, 0x01});
    const QString shortDomain = QStringLiteral("relay.test");
    // 10 characters plus 38 zero bytes fill the 48-byte domain field, so the content is 50 bytes
    // with the two leading command bytes.
    QTest::newRow("setServerDomain 10 chars") << Call([shortDomain] { fn_network_setServerDomain(1, 100, shortDomain); })
                                              << Opcode::extendedCommand << 1 << 100
                                              << (bytes({0xBD, 0x01}) + shortDomain.toUtf8() + QByteArray(38, '\0'));
    // The single 'y' at index 47 is the last character that fits in 48 bytes. Cutting one
    // character too early would lose it, which a string of equal characters could not show as
    // clearly.
    const QString longDomain = QString(60, QLatin1Char('x')).replace(47, 1, QLatin1Char('y'));
    QTest::newRow("setServerDomain 60 chars") << Call([longDomain] { fn_network_setServerDomain(1, 100, longDomain); })
                                              << Opcode::extendedCommand << 1 << 100
                                              << (bytes({0xBD, 0x01}) + longDomain.toUtf8().left(48));
}

// Both senders address 0xFF/0xFF. The announcement uses the reply opcode, and its content is 0x38,
// a 16-bit number, four address bytes and a 16-bit port, high bytes first: 42 is 00 2A and 8080 is
// 1F 90.
void TestSenders::projectTransfer_data()
{
    addColumns();
    QTest::newRow("upload broadcast") << Call([] { fn_upload_db_broadcast(); }) << Opcode::extendedCommand << 0xFF << 0xFF << bytes({0x38});
    QTest::newRow("announcement") << Call([] { fn_download_db_broadcastAddress(42, "192.168.1.20", 8080); })
                                  << Opcode::extendedCommandReply << 0xFF << 0xFF << bytes({0x38, 0x00, 0x2A, 192, 168, 1, 20, 0x1F, 0x90});
    QTest::newRow("announcement short address") << Call([] { fn_download_db_broadcastAddress(0x1234, "10.1", 65535); })
                                                << Opcode::extendedCommandReply << 0xFF << 0xFF << bytes({0x38, 0x12, 0x34, 10, 1, 0, 0, 0xFF, 0xFF});
}

// The worked example: host 192.168.1.10, own address 1/254, readFirmwareVersion to 1/2.
void TestSenders::firmwareVersionWorkedExample()
{
    // The host address is part of the frame header, so initProtocal() is called after each change
    // of gl_host_ip to bring the socket's header up to date.
    gl_host_ip = QStringLiteral("192.168.1.10");
    gl_socket.initProtocal();
    fn_getFirmwareVersion(1, 2);
    // Restored before the first check, because a failing QVERIFY or QCOMPARE returns at once and
    // would leave the later tests with the wrong host address.
    gl_host_ip = QStringLiteral("127.0.0.1");
    gl_socket.initProtocal();

    QVERIFY(m_sim.waitForFrames(1));
    // The whole datagram is compared, CRC bytes D4 B5 included, so the checksum is tied to fixed
    // numbers here and not only to the simulator's own crcOk calculation. 0x0B is the length 11 of
    // a frame without content.
    const QByteArray expected = bytes({0xC0, 0xA8, 0x01, 0x0A}) + "DADUVORAVA"
        + bytes({0xAA, 0xAA, 0x0B, 0x01, 0xFE, 0xCC, 0xC3, 0xEF, 0xFD, 0x01, 0x02, 0xD4, 0xB5});
    QCOMPARE(m_sim.received().first().raw.toHex(' '), expected.toHex(' '));
}

// Log requests use the long frame kind, marked BB BB instead of AA AA and with a two-byte length,
// so runRow() and its fixed offsets do not apply.
void TestSenders::securityLogsLongFrame()
{
    fn_security_getLogs(1, 50, 0x0102, 20);
    QVERIFY(m_sim.waitForFrames(1));
    const SimFrame f = m_sim.received().first();
    QCOMPARE(int(f.kind), int(SimFrame::Long));
    QVERIFY(f.crcOk);
    QCOMPARE(f.raw.size(), 35);
    QCOMPARE(f.raw.left(14), bytes({127, 0, 0, 1}) + "DADUVORAVA");
    // Covers the part between signature and CRC. The length 0x0013 is 19, counted from the length
    // field to the end: 35 - 16. The log arguments appear as 16-bit values, high byte first:
    // 0x0102 as 01 02 and 20 as 00 14.
    QCOMPARE(f.raw.mid(14, 19).toHex(' '),
             bytes({0xBB, 0xBB, 0x00, 0x13, 1, 254, 0xFD, 0xFB, 0xA1, 0x56, 1, 50,
                    0x04, 0x01, 0x01, 0x02, 0x00, 0x14, 0xFF}).toHex(' '));
}

// Has its own columns because the relay adds credentials in front of the wrapped command. The
// second row shows the padding: a two-character password and a two-part MAC are filled with zeros
// to 4 and 8 bytes, and hex digits are accepted in either case.
void TestSenders::weatherStationRelayed_data()
{
    QTest::addColumn<bool>("status");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("credentials");   // password 4 + MAC 8
    QTest::newRow("status") << true << "01-02-03-04-05-06-07-08" << "abcd"
                            << bytes({'a', 'b', 'c', 'd', 1, 2, 3, 4, 5, 6, 7, 8});
    QTest::newRow("wind speed unit, short texts") << false << "0a-FF" << "xy"
                                                  << bytes({'x', 'y', 0, 0, 0x0A, 0xFF, 0, 0, 0, 0, 0, 0});
}

void TestSenders::weatherStationRelayed()
{
    QFETCH(bool, status);
    QFETCH(QString, mac);
    QFETCH(QString, password);
    QFETCH(QByteArray, credentials);
    // The temporaries made by toLatin1() live until the end of this statement, and makeStation()
    // copies the texts, so ws holds no pointer into them.
    const weatherStation ws = makeStation(1, "127.0.0.1", mac.toLatin1().constData(),
                                          password.toLatin1().constData());
    if (status)
        fn_weather_station_getStatus(ws);
    else
        fn_weather_station_getWindSpeedUnit(ws);
    const QByteArray content = status ? bytes({0x04, 0x00}) : bytes({0x10});

    QVERIFY(m_sim.waitForFrames(1));
    const SimFrame relay = m_sim.received().first();
    QCOMPARE(int(relay.kind), int(SimFrame::Relay));
    QVERIFY(relay.crcOk);
    // The relay adds 21 bytes to the inner frame of 27 plus content: 19 in front (7 header bytes,
    // 12 credentials) and 2 behind.
    QCOMPARE(relay.raw.size(), 48 + content.size());
    // The fourth byte carries the size of the complete relay datagram, not the remainder as in an
    // ordinary frame: the status request with 2 content bytes gives 50.
    QCOMPARE(relay.raw.left(7).toHex(' '),
             bytes({0xCC, 0xCC, 0x00, 48 + content.size(), 0x00, 0xB2, 0x00}).toHex(' '));
    QCOMPARE(relay.raw.mid(7, 12).toHex(' '), credentials.toHex(' '));

    // The wrapped command is a complete frame with its own signature and CRC, so it is cut out at
    // offset 19 and parsed again like one received directly.
    const SimFrame inner = SimFrame::parse(relay.raw.mid(19, 27 + content.size()));
    QCOMPARE(int(inner.kind), int(SimFrame::Command));
    QVERIFY(inner.crcOk);
    QCOMPARE(inner.host, bytes({127, 0, 0, 1}));
    QCOMPARE(inner.opcode, Opcode::readWeatherStation);
    QCOMPARE(int(inner.subnet), 1);
    QCOMPARE(int(inner.device), 254);
    // The inner target is the server pair 3/4 from makeStation(), not the station's 5/6 that the
    // direct rows expect.
    QCOMPARE(int(inner.targetSubnet), 3);
    QCOMPARE(int(inner.targetDevice), 4);
    QCOMPARE(inner.content, content);
}

// That nothing was sent cannot be waited for directly, so a second, valid command follows as a
// marker. The received count must then be one, and that one frame must be the marker to subnet 9.
void TestSenders::weatherStationUnresolvedSendsNothing()
{
    fn_weather_station_getStatus(makeStation(1, "", "01-02-03-04-05-06-07-08", "abcd"));
    fn_getFirmwareVersion(9, 9);   // a marker that does arrive
    QVERIFY(m_sim.waitForFrames(1));
    // Gives a stray frame that arrives after the marker time to be counted.
    QTest::qWait(50);
    QCOMPARE(m_sim.receivedCount(), 1);
    QCOMPARE(int(m_sim.received().first().targetSubnet), 9);
}

// The length byte holds 11 plus the content size, so 244 is the limit: 11 + 244 = 255, whereas 245
// would need 256. The negative length checks the lower end. The accepted call comes last and
// doubles as the marker that proves the two before it sent nothing.
void TestSenders::oversizedBlockRefused()
{
    std::memset(g_block, 0x23, sizeof(g_block));
    fn_light_setSchedule(1, 7, g_block, 245);
    fn_light_setSchedule(1, 7, g_block, -1);
    fn_light_setSchedule(1, 7, g_block, 244);   // the largest content still goes
    QVERIFY(m_sim.waitForFrames(1));
    QTest::qWait(50);
    QCOMPARE(m_sim.receivedCount(), 1);
    const SimFrame f = m_sim.received().first();
    QVERIFY(f.crcOk);
    QCOMPARE(f.content.size(), 244);
    QCOMPARE(int(quint8(f.raw[16])), 255);
}

// Senders send one frame per call; repeating is left to their callers.
void TestSenders::eachSenderSendsOnce()
{
    fn_light_setChannelStatus(1, 12, 3, 80);
    fn_download_db_broadcastAddress(42, "127.0.0.1", 8080);
    QVERIFY(m_sim.waitForFrames(2));
    // waitForFrames(2) returns once two frames are there; the extra 100 ms lets a repeated frame
    // show up before the count is compared.
    QTest::qWait(100);
    QCOMPARE(m_sim.receivedCount(), 2);
}

// Runs the tests under QCoreApplication: the UDP sockets and qWait() need an event loop, but no
// display is required.
QTEST_GUILESS_MAIN(TestSenders)
#include "tst_senders.moc"
