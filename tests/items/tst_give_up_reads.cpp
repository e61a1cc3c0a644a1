// Reads of light and climate tiles on a link that loses the replies to all but the tenth send of
// every request: the read after a command that gave up, on a tile shown, on one whose page was
// left and on one its page retired, and an ordinary poll. A reply to a request's last send moves
// the read on, and tile, stored row and newest event end at what the module holds.

#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "ClimateTestSupport.h"
#include "items/ACItem.h"
#include "items/FloorHeatItem.h"
#include "items/LightItem.h"
#include "items/StateReads.h"
#include "items/ReportedValues.h"
#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "link/PendingCommands.h"
#include "material/QtMaterialSlider.h"
#include "shell/SliderCtrl.h"
#include "sim/SimAirConditioner.h"
#include "sim/SimFloorHeat.h"
#include "store/StoreGlobals.h"
#include "support/TestProjectClimate.h"
#include "support/TestProjectLights.h"

using namespace ClimateTest;

namespace
{
int deviceOf(const QString& name)
{
    if (name == "dimmer")
        return TestLights::kRelayModule;
    if (name == "rgbw")
        return TestLights::kRgbwModule;
    if (name == "ac")
        return TestClimate::kPanel;
    return TestClimate::kFloorHeat;
}

quint16 setOpcodeOf(const QString& name)
{
    if (name == "ac")
        return Opcode::setAcStatus;
    if (name == "fh")
        return Opcode::setPanelFunction;
    return Opcode::setChannelLevel;
}

std::unique_ptr<DeviceItem> makeItem(const QString& name)
{
    std::unique_ptr<DeviceItem> item;
    if (name == "dimmer")
        item.reset(new LightItem(testLightRecord(TestLights::Dimmer), false));
    else if (name == "rgbw")
        item.reset(new LightItem(testLightRecord(TestLights::Rgbw), false));
    else if (name == "ac")
        item.reset(new ACItem(testClimateRecord(TestProject::kLivingRoom, 0), false, nullptr));
    else
        item.reset(new FloorHeatItem(testClimateRecord(TestProject::kLivingRoom, 2), false, nullptr));
    item->show();
    return item;
}

QString joined(std::initializer_list<int> values)
{
    QStringList parts;
    for (int v : values)
        parts << QString::number(v);
    return parts.join(',');
}

int storedRow(int lightId, int rgb)
{
    QSqlQuery q = gl_sqlite3db.execQuery("select brightness from tbl_light where light_id=? and rgb=?", {lightId, rgb});
    return q.next() ? q.value(0).toInt() : -1;
}

int storedLevel(int lightId)
{
    QSqlQuery q = gl_sqlite3db.execQuery("select brightness from tbl_light where light_id=? and (rgb=0 or rgb=1)",
                                         {lightId});
    return q.next() ? q.value(0).toInt() : -1;
}

// The event source of a tile.
QString sourceOf(DeviceItem* item)
{
    if (auto* lamp = qobject_cast<LightItem*>(item))
        return "light_" + QString::fromUtf8(lamp->getLight().light_remark);
    const airConditioner ac = static_cast<ClimateItem*>(item)->getAirConditioner();
    return QString(ac.air_conditioner_no >= 2 ? "fh_" : "ac_") + QString::fromUtf8(ac.remark);
}

// "opcode*count" of every opcode sent to a device, in the order first sent.
QString opcodeCountsText(BusSimulator& bus, int device)
{
    QList<quint16> order;
    QMap<quint16, int> counts;
    for (const SimFrame& f : framesTo(bus, device)) {
        if (!counts.contains(f.opcode))
            order.append(f.opcode);
        ++counts[f.opcode];
    }
    QStringList parts;
    for (quint16 op : order)
        parts << QString::asprintf("%04X*%d", op, counts[op]);
    return parts.join(' ');
}

// The item's running timer as it would tick.
void tickRunningTimer(DeviceItem* item)
{
    if (item->isSetting())
        item->slotsSetStatus();
    else if (item->isPolling())
        item->slotsGetStatus();
}
} // namespace

class TestGiveUpReads : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void readReachesTheState_data();
    void readReachesTheState();

private:
    // The state of the named device as the module holds it, and as its row stores it.
    QString held(const QString& name);
    static QString stored(const QString& name);
    // ... and as the tile shows it.
    static QString shown(DeviceItem* tile);

    std::unique_ptr<TestProject> project;
};

void TestGiveUpReads::initTestCase()
{
    project = std::make_unique<TestProject>();
    addTestLights(*project);
    addTestClimate(*project);
}

void TestGiveUpReads::init()
{
    DeviceItem::setTickInterval(kNoTick);
    QVERIFY(waitForQuietBus(project->bus()));
    PendingCommands::instance().clear();
    StateReads::clear();
    ReportedValues::clear();
    resetTestLights(*project);
    addTestClimate(*project);
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_log"));
    project->bus().clearReceived();
}

void TestGiveUpReads::cleanup()
{
    emit gl_socket.signalsStopRefresh(false);
    for (const char* name : {"dimmer", "rgbw", "ac", "fh"})
        project->bus().device(TestProject::kSubnet, quint8(deviceOf(name)))->keepReplies();
    QVERIFY(waitForQuietBus(project->bus()));
}

QString TestGiveUpReads::held(const QString& name)
{
    SimDevice* device = project->bus().device(TestProject::kSubnet, quint8(deviceOf(name)));
    if (name == "dimmer")
        return QString::number(device->lightLevel(2));
    if (name == "rgbw")
        return joined({device->lightLevel(1), device->lightLevel(2), device->lightLevel(3), device->lightLevel(4)});
    if (name == "ac")
        return joined({testAcPanel(*project).unit(1).status, testAcPanel(*project).unit(1).cool});
    return joined({testFloorHeat(*project).channel(1).status, testFloorHeat(*project).setPoint(1)});
}

QString TestGiveUpReads::stored(const QString& name)
{
    if (name == "dimmer")
        return QString::number(storedLevel(TestLights::Dimmer));
    if (name == "rgbw")
        return joined({storedRow(TestLights::Rgbw, 1), storedRow(TestLights::Rgbw, 2), storedRow(TestLights::Rgbw, 3),
                       storedRow(TestLights::Rgbw, 4)});
    const int no = name == "ac" ? 0 : 2;
    return joined({column(TestProject::kLivingRoom, no, "status").toInt(),
                   column(TestProject::kLivingRoom, no, name == "ac" ? "current_cool_temperature" : "current_temperature")
                       .toInt()});
}

QString TestGiveUpReads::shown(DeviceItem* tile)
{
    if (auto* lamp = qobject_cast<LightItem*>(tile)) {
        const int* b = lamp->getLight().brightness;
        if (lamp->getLight().light_type == 2)
            return joined({b[0], b[1], b[2], b[3]});
        return QString::number(b[0]);
    }
    const airConditioner ac = static_cast<ClimateItem*>(tile)->getAirConditioner();
    return joined({ac.status, ac.air_conditioner_no >= 2 ? ac.current_temperature : ac.current_cool_temperature});
}

void TestGiveUpReads::readReachesTheState_data()
{
    QTest::addColumn<QString>("name");
    // "shown": a command gives up on the tile shown; "page left": its page is left after the
    // command's first send, "... then another": and the next page is left while the read after
    // the give-up runs; "retired ...": the page also retires the tile; "poll": no command, the
    // module changed and the tile is read.
    QTest::addColumn<QString>("how");
    for (const char* name : {"rgbw", "dimmer", "ac", "fh"})
        for (const char* how : {"shown", "page left", "page left, then another", "retired, then another", "poll"})
            QTest::addRow("%s, %s", name, how) << QString(name) << QString(how);
}

// A tile read its module. From now on the module answers only every tenth send of each request
// the read uses; either every confirmation of a command is lost, so the command gives up and its
// tile reads the module again, or the module changed and the tile is read. Each request is
// answered on its tenth send, which moves the read on to the next: tile, stored row and newest
// event end at what the module holds, and a retired tile goes once its read ended.
void TestGiveUpReads::readReachesTheState()
{
    QFETCH(QString, name);
    QFETCH(QString, how);
    BusSimulator& bus = project->bus();
    const int address = deviceOf(name);
    SimDevice* device = bus.device(TestProject::kSubnet, quint8(address));
    std::unique_ptr<DeviceItem> owned = makeItem(name);
    QPointer<DeviceItem> tile = owned.get();
    const QString source = sourceOf(tile);
    tile->getStatus(0);
    QVERIFY(tickPoll(*tile, bus) != kBusStuck);
    QVERIFY(tile->answered());
    const QString before = held(name);
    QCOMPARE(QStringList({shown(tile), stored(name)}), QStringList({before, before}));

    // The requests of the read, each answered only on its tenth send from now on.
    QSet<quint16> reads;
    for (const SimFrame& f : framesTo(bus, address))
        reads.insert(f.opcode);
    QVERIFY(reads.contains(Opcode::readFirmwareVersion));
    QVERIFY(reads.size() >= 2);
    for (quint16 opcode : qAsConst(reads))
        device->answerOnlyEvery(opcode, 10);
    bus.clearReceived();
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);

    if (how == "poll") {
        if (name == "dimmer")
            device->setLightLevel(2, 70);
        else if (name == "rgbw")
            device->setLightLevel(2, 90);
        else if (name == "ac")
            testAcPanel(*project).unit(1).cool = 21;
        else
            testFloorHeat(*project).channel(1).status ^= 1;
        tile->getStatus(0);
    } else {
        device->loseReplies(setOpcodeOf(name));
        if (auto* lamp = qobject_cast<LightItem*>(tile.data())) {
            lamp->slotsLightStatus(0);
        } else {
            auto* climate = static_cast<ClimateItem*>(tile.data());
            climate->updateStatus();
            climate->slider()->slider()->setValue(20);
            tile->slotsSetStatus();
        }
        QVERIFY(settleBus(bus));
        QVERIFY(tile->hasCommandInProgress());
        QCOMPARE(bus.receivedCount(setOpcodeOf(name)), 1);
        if (how != "shown") {
            // The main window hides the page, then stops every refresh; the page may retire it.
            tile->hide();
            emit gl_socket.signalsStopRefresh(false);
            if (how.startsWith("retired")) {
                tile->retire();
                owned.release();
            }
        }
    }
    // The command's ticks until it gives up, then the read's, each once the bus went quiet.
    bool anotherPage = how.endsWith("then another");
    for (int ticks = 0; tile && (tile->isSetting() || tile->isPolling()); ++ticks) {
        QVERIFY2(ticks < 150, qPrintable(opcodeCountsText(bus, address)));
        if (anotherPage && !tile->isSetting() && framesOf(bus, address, Opcode::readFirmwareVersion).size() == 5) {
            anotherPage = false;
            emit gl_socket.signalsStopRefresh(false);
        }
        tickRunningTimer(tile);
        QVERIFY(settleBus(bus));
    }
    QVERIFY(!anotherPage);
    if (how != "poll") {
        QVERIFY(held(name) != before);
        QCOMPARE(notices.size(), 1);
    }
    // The version was answered on its tenth send.
    QCOMPARE(framesOf(bus, address, Opcode::readFirmwareVersion).size(), 10);
    const QString state = held(name);
    QVERIFY(state != before);
    QCOMPARE(stored(name), state);
    if (how.startsWith("retired")) {
        QTRY_VERIFY(!tile);
    } else {
        QCOMPARE(shown(tile), state);
        QVERIFY(tile->answered());
    }
    // The newest event tells it: a tile reading the module on a link that delivers logs no
    // other state.
    device->keepReplies();
    const QString newest = lastEvent(source).first;
    QVERIFY(!newest.isEmpty());
    std::unique_ptr<DeviceItem> fresh = makeItem(name);
    fresh->getStatus(0);
    QVERIFY(tickPoll(*fresh, bus) != kBusStuck);
    QVERIFY(fresh->answered());
    QCOMPARE(shown(fresh.get()), state);
    QCOMPARE(lastEvent(source).first, newest);
}

QTEST_MAIN(TestGiveUpReads)
#include "tst_give_up_reads.moc"
