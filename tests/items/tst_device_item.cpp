// The shared refresh cycle against the simulated bus on loopback.

#include <QApplication>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>

#include "ItemReplies.h"
#include "items/ACItem.h"
#include "items/BMSItem.h"
#include "items/DeviceItem.h"
#include "items/EnergyMeterItem.h"
#include "items/FloorHeatItem.h"
#include "items/HealthSensorItem.h"
#include "items/LightItem.h"
#include "items/WaterManagerItem.h"
#include "items/WeatherStationItem.h"
#include "link/BroadcastSocket.h"
#include "link/DeviceCommands.h"
#include "link/Opcodes.h"
#include "support/HandTicks.h"
#include "support/TestProject.h"

namespace
{
// Polls the firmware version of one device; the reply ends the cycle.
class ProbeItem : public DeviceItem
{
public:
    ProbeItem(int subnet, int device, bool alwaysActive) : DeviceItem(nullptr, alwaysActive), s(subnet), d(device) {}
    int replies = 0;
    int setsSent = 0;
    // The period of the running poll or set timer; 0 when it does not run.
    int pollMs() const { return pollTimer->isActive() ? pollTimer->interval() : 0; }
    int setMs() const { return setTimer->isActive() ? setTimer->interval() : 0; }
    // A poll, delay or set timer is running.
    bool ticking() const { return pollTimer->isActive() || setTimer->isActive() || delayTimer->isActive(); }
    // The length of the running wait before a delayed refresh; 0 when none runs.
    int delayMs() const { return delayTimer->isActive() ? delayTimer->interval() : 0; }

protected:
    void sendQuery() override { fn_getFirmwareVersion(s, d); }
    void sendSetCommand() override
    {
        ++setsSent;
        fn_getFirmwareVersion(s, d);
    }
    void handleReply(const ReplyFrame& reply) override
    {
        if (reply.opcode == Opcode::reply(Opcode::readFirmwareVersion) && reply.isFrom(s, d)) {
            ++replies;
            finished = true;
        }
    }
    QString deviceName() const override { return "Probe"; }

private:
    int s, d;
};

template <typename Record> Record zeroed()
{
    Record r;
    std::memset(&r, 0, sizeof r);
    return r;
}

// Items of every family whose poll chains its steps, each at addresses where nothing answers
// (subnet 1, devices 200 and up), with the reply that completes its first step.
struct LateCase {
    std::function<DeviceItem*()> make;
    int device;
    quint16 opcode;
    QByteArray content;
    bool sets; // the family has a set cycle
};

LateCase lateCase(const QString& family)
{
    const quint16 version = Opcode::reply(Opcode::readFirmwareVersion);
    if (family == "light") {
        return {[] {
                    light l = zeroed<light>();
                    l.light_type = 1;
                    l.subnet_id[0] = 1;
                    l.device_id[0] = 200;
                    l.channel[0] = 1;
                    l.brightness[0] = 50;
                    return new LightItem(l, false, nullptr);
                },
                200, version, "V1", true};
    }
    if (family == "colour light") {
        return {[] {
                    light l = zeroed<light>();
                    l.light_type = 2;
                    for (int i = 0; i < 3; ++i) {
                        l.subnet_id[i] = 1;
                        l.device_id[i] = 206;
                        l.channel[i] = i + 1;
                    }
                    return new LightItem(l, false, nullptr);
                },
                206, version, "V1", true};
    }
    if (family == "air conditioner" || family == "floor heating") {
        const bool ac = family == "air conditioner";
        return {[ac] {
                    airConditioner a = zeroed<airConditioner>();
                    a.subnet_id = 1;
                    a.device_id = ac ? 201 : 202;
                    a.channel = 1;
                    a.status = 1;
                    a.air_conditioner_no = ac ? 0 : 2;
                    if (ac)
                        return static_cast<DeviceItem*>(new ACItem(a, false, nullptr));
                    return static_cast<DeviceItem*>(new FloorHeatItem(a, false, nullptr));
                },
                ac ? 201 : 202,
                ac ? version : Opcode::reply(Opcode::readFloorHeatTemperatureRange),
                ac ? QByteArray("V1") : bytesOf({0xF8, 5, 30, 0, 0}), true};
    }
    if (family == "weather station") {
        return {[] {
                    weatherStation w = zeroed<weatherStation>();
                    w.subnet_id = 1;
                    w.device_id = 203;
                    return new WeatherStationItem(w, Qt::gray, nullptr);
                },
                203, Opcode::reply(Opcode::readWeatherStation), bytesOf({0x10, 0xF8, 3}), false};
    }
    if (family == "energy meter") {
        return {[] {
                    energyMeter m = zeroed<energyMeter>();
                    m.type = 1;
                    m.subnet_id = 1;
                    m.device_id = 204;
                    m.channel = 1;
                    m.subnet_ids[0] = 1;
                    m.device_ids[0] = 204;
                    return new EnergyMeterItem(m, Qt::gray, nullptr);
                },
                204, Opcode::reply(Opcode::readDeviceTime), bytesOf({0xF8, 24, 6, 15, 10, 0, 0}), false};
    }
    // water manager: a tank and a pump
    return {[] {
                waterManager w = zeroed<waterManager>();
                w.water_tank_subnet_id = 1;
                w.water_tank_device_id = 205;
                w.water_tank_channel = 1;
                w.water_pump_subnet_id = 1;
                w.water_pump_device_id = 205;
                w.water_pump_channel = 2;
                return new WaterManagerItem(w, nullptr);
            },
            205, Opcode::reply(Opcode::readAnalogInputs), bytesOf({2, 57, 0}), true};
}

// Items of every family at addresses where nothing answers, with the reply that completes the
// first step of their poll (none when the poll has one step only, or when its parts share the
// cycle's ten sends, as the water manager's do).
struct StepCase {
    std::function<DeviceItem*()> make;
    int device;
    quint16 opcode = 0;
    QByteArray content;
};

StepCase stepCase(const QString& family)
{
    if (family == "health sensor") {
        return {[] {
                    healthSensor h = zeroed<healthSensor>();
                    h.subnet_id = 1;
                    h.device_id = 207;
                    return new HealthSensorItem(h);
                },
                207};
    }
    if (family == "building channel") {
        return {[] {
                    bmsDevice b = zeroed<bmsDevice>();
                    b.bms_type = BMSItem::TemperatureSensor;
                    b.subnet_id = 1;
                    b.device_id = 208;
                    b.channel = 1;
                    return new BMSItem(b);
                },
                208};
    }
    const LateCase c = lateCase(family);
    if (family == "water manager")
        return {c.make, c.device};
    // The floor heating's first step is its firmware version.
    if (family == "floor heating")
        return {c.make, c.device, Opcode::reply(Opcode::readFirmwareVersion), "V1"};
    return {c.make, c.device, c.opcode, c.content};
}
} // namespace

class TestDeviceItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void pollTickIsOneSecond();
    void answeredPollFinishes();
    void silentDeviceGivesTenTriesAndOneNotice();
    void delayedStartWaits();
    void stopRefreshStopsSending();
    void hiddenItemIgnoresRepliesUnlessAlwaysActive();
    void shortFramesAreCutToWhatArrived();
    void lateStepReplyAsksNothing_data();
    void lateStepReplyAsksNothing();
    void everyPollStepGetsTenSends_data();
    void everyPollStepGetsTenSends();

private:
    TestProject* project = nullptr;
    const int subnet = TestProject::kSubnet;
    const int device = TestProject::kLightBase;
    int defaultTick = 0;
};

void TestDeviceItem::initTestCase()
{
    defaultTick = DeviceItem::tickInterval();
    project = new TestProject;
    project->bus().addDevice(quint8(subnet), quint8(device));
    DeviceItem::setTickInterval(kNoTick);
}

void TestDeviceItem::cleanupTestCase()
{
    DeviceItem::setTickInterval(defaultTick);
    delete project;
    project = nullptr;
}

void TestDeviceItem::init() { project->bus().device(quint8(subnet), quint8(device))->setSilent(false); }

void TestDeviceItem::cleanup()
{
    // Replies to the case's last requests reach no item of the next case.
    QVERIFY(waitForQuietBus(project->bus()));
    project->bus().clearReceived();
}

void TestDeviceItem::pollTickIsOneSecond()
{
    // The program's own tick, as the running timers have it.
    DeviceItem::setTickInterval(defaultTick);
    auto shortened = qScopeGuard([] { DeviceItem::setTickInterval(kNoTick); });
    ProbeItem item(subnet, device, false);
    item.show();
    item.getStatus(0);
    QCOMPARE(item.pollMs(), 1000);
    item.setStatus();
    QCOMPARE(item.setMs(), 1000);
    item.stopRefresh();
}

void TestDeviceItem::answeredPollFinishes()
{
    ProbeItem item(subnet, device, false);
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.status());
    QVERIFY(item.isFinished());
    QCOMPARE(item.replies, 1);
    // A tick after the answer asks nothing.
    QVERIFY(waitForQuietBus(project->bus()));
    item.slotsGetStatus();
    QVERIFY(waitForQuietBus(project->bus()));
    QCOMPARE(project->bus().receivedCount(), 1);
}

void TestDeviceItem::silentDeviceGivesTenTriesAndOneNotice()
{
    project->bus().device(quint8(subnet), quint8(device))->setSilent(true);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    ProbeItem item(subnet, device, false);
    item.show();
    item.getStatus(0);
    // Ten sends, the immediate one the first; the tenth tick gives up.
    QCOMPARE(tickPoll(item, project->bus()), 10);
    QVERIFY(item.status());
    QVERIFY(!item.ticking());
    QCOMPARE(project->bus().receivedCount(), 10);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.first().first().toString(), QString("Probe lost connection"));
    QVERIFY(!item.isFinished());

    // The set path gives up the same way.
    project->bus().clearReceived();
    item.setStatus();
    QCOMPARE(tickSet(item, project->bus()), 10);
    QCOMPARE(notices.count(), 2);
    QVERIFY(!item.ticking());
    QCOMPARE(item.setsSent, 10);
}

void TestDeviceItem::delayedStartWaits()
{
    ProbeItem item(subnet, device, false);
    item.show();
    // A delay no case outlasts: the test ends it by hand, as its timer would.
    item.getStatus(kNoTick);
    QVERIFY(!item.status());
    // The wait is of the length asked, and nothing goes out during it.
    QCOMPARE(item.delayMs(), kNoTick);
    QVERIFY(settleBus(project->bus()));
    QCOMPARE(project->bus().receivedCount(), 0);
    // Its end starts the cycle with one query.
    item.startRefresh();
    QCOMPARE(item.delayMs(), 0);
    QTRY_VERIFY(item.isFinished());
    QVERIFY(waitForQuietBus(project->bus()));
    QCOMPARE(project->bus().receivedCount(), 1);
}

void TestDeviceItem::stopRefreshStopsSending()
{
    project->bus().device(quint8(subnet), quint8(device))->setSilent(true);
    ProbeItem item(subnet, device, false);
    item.show();
    item.getStatus(0);
    QCOMPARE(tickPoll(item, project->bus(), 1), 1);
    QCOMPARE(project->bus().receivedCount(), 2);
    QVERIFY(item.ticking());
    emit gl_socket.signalsStopRefresh(false);
    QVERIFY(!item.ticking());
    QVERIFY(!item.status());
}

void TestDeviceItem::hiddenItemIgnoresRepliesUnlessAlwaysActive()
{
    ProbeItem hidden(subnet, device, false);
    ProbeItem active(subnet, device, true);
    ProbeItem shown(subnet, device, false);
    shown.show();
    shown.getStatus(0);
    QTRY_COMPARE(shown.replies, 1);
    QCOMPARE(hidden.replies, 0);
    QCOMPARE(active.replies, 1);
}

void TestDeviceItem::shortFramesAreCutToWhatArrived()
{
    // Length byte claims 20 content bytes, but only 3 arrived before the CRC.
    QByteArray frame(Frame::kCommandHeader + 3 + 2, '\0');
    frame[16] = char(11 + 20);
    ReplyFrame reply;
    QVERIFY(ReplyFrame::parse(reinterpret_cast<const quint8*>(frame.constData()), frame.size(), reply));
    QCOMPARE(reply.contentLength, 3);
    QVERIFY(reply.has(3));
    QVERIFY(!reply.has(4));
    QCOMPARE(int(reply.at(10)), 0);
    QVERIFY(!ReplyFrame::parse(reinterpret_cast<const quint8*>(frame.constData()), 20, reply));
}

void TestDeviceItem::lateStepReplyAsksNothing_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("moment");
    for (const char* family : {"light", "colour light", "air conditioner", "floor heating", "weather station",
                               "energy meter", "water manager"}) {
        for (const char* moment : {"given up", "setting", "waiting for a later step"}) {
            if (QString(moment) == "setting" && !lateCase(family).sets)
                continue;
            QTest::newRow(qPrintable(QString("%1, %2").arg(family, moment))) << QString(family) << QString(moment);
        }
    }
}

// A reply to an earlier step that arrives after the cycle gave up, during a set cycle, or while
// the poll waits for a later step, is applied but asks nothing further and leaves the cycle as
// it was.
void TestDeviceItem::lateStepReplyAsksNothing()
{
    QFETCH(QString, family);
    QFETCH(QString, moment);
    const LateCase c = lateCase(family);
    std::unique_ptr<DeviceItem> item(c.make());
    item->show();
    BusSimulator& bus = project->bus();
    SimFrame setCommand;
    if (moment == "setting") {
        item->setStatus();
        QTRY_VERIFY(bus.receivedCount() >= 1);
        setCommand = bus.received().first();
    } else if (moment == "given up") {
        item->getStatus(0);
        QVERIFY(tickPoll(*item, bus) != kBusStuck);
        QVERIFY(item->status());
    } else {
        // The first step's reply asks the next step at once; one of its tries goes by.
        item->getStatus(0);
        QVERIFY(settleBus(bus));
        feedReply(subnet, c.device, c.opcode, c.content);
        QVERIFY(settleBus(bus));
        item->slotsGetStatus();
        QVERIFY(!item->status());
    }
    const bool statusBefore = item->status();
    QVERIFY(settleBus(bus));
    const int triesBefore = item->triesCount();
    bus.clearReceived();

    feedReply(subnet, c.device, c.opcode, c.content);

    QCOMPARE(item->status(), statusBefore);
    QVERIFY(waitForQuietBus(bus));
    QCOMPARE(item->status(), statusBefore);
    QCOMPARE(bus.receivedCount(), 0);
    QCOMPARE(item->triesCount(), triesBefore);
    if (moment == "setting") {
        // Only the set command is repeated, on its tick.
        item->slotsSetStatus();
        QVERIFY(waitForQuietBus(bus));
        QCOMPARE(item->status(), statusBefore);
        QCOMPARE(bus.receivedCount(), 1);
        const SimFrame f = bus.received().first();
        QCOMPARE(int(f.targetDevice), c.device);
        QCOMPARE(f.opcode, setCommand.opcode);
        QCOMPARE(f.content, setCommand.content);
    }
    item->stopRefresh();
}

void TestDeviceItem::everyPollStepGetsTenSends_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("later"); // the first step is answered and the next one is not
    for (const char* family : {"light", "colour light", "air conditioner", "floor heating", "weather station",
                               "energy meter", "water manager", "health sensor", "building channel"}) {
        QTest::newRow(qPrintable(QString("%1, first step").arg(family))) << QString(family) << false;
        if (stepCase(family).opcode)
            QTest::newRow(qPrintable(QString("%1, next step").arg(family))) << QString(family) << true;
    }
}

// A silent step gets ten sends in all, the one at its start the first, and the item gives up
// on the tenth tick after the step began.
void TestDeviceItem::everyPollStepGetsTenSends()
{
    QFETCH(QString, family);
    QFETCH(bool, later);
    const StepCase c = stepCase(family);
    std::unique_ptr<DeviceItem> item(c.make());
    item->show();
    BusSimulator& bus = project->bus();
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    auto sentToDevice = [&bus, &c] {
        QList<SimFrame> frames;
        for (const SimFrame& f : bus.received())
            if (f.targetDevice == c.device)
                frames << f;
        return frames;
    };
    auto * const poll = item->findChild<QTimer*>("pollTimer");
    QVERIFY(poll);
    auto restored = qScopeGuard([] { DeviceItem::setTickInterval(kNoTick); });

    item->getStatus(0);
    QVERIFY(settleBus(bus));
    if (later) {
        // Timers started from here on run with another period, so a poll timer that has it
        // started again when the step began.
        DeviceItem::setTickInterval(kNoTick + 1);
        bus.clearReceived();
        feedReply(subnet, c.device, c.opcode, c.content);
        QVERIFY(settleBus(bus));
        QCOMPARE(poll->interval(), kNoTick + 1);
    }
    QCOMPARE(sentToDevice().size(), 1);

    QCOMPARE(tickPoll(*item, bus), 10);
    QVERIFY(item->status());
    QVERIFY(!item->isFinished());
    QVERIFY(!poll->isActive());
    QCOMPARE(notices.count(), 1);
    const QList<SimFrame> frames = sentToDevice();
    QCOMPARE(frames.size(), 10);
    for (const SimFrame& f : frames) {
        QCOMPARE(f.opcode, frames.first().opcode);
        QCOMPARE(f.content, frames.first().content);
    }
}

QTEST_MAIN(TestDeviceItem)
#include "tst_device_item.moc"
