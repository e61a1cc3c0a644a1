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
#include "NamedDevices.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialSlider.h"
#include "shell/SliderCtrl.h"

using namespace ClimateTest;
using namespace NamedDevices;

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
    std::unique_ptr<TestProject> project;
};

void TestGiveUpReads::initTestCase()
{
    project = makeProject();
}

void TestGiveUpReads::init()
{
    QVERIFY(startCase(*project));
}

void TestGiveUpReads::cleanup()
{
    emit gl_socket.signalsStopRefresh(false);
    for (const char* name : {"dimmer", "rgbw", "ac", "fh"})
        project->bus().device(TestProject::kSubnet, quint8(deviceOf(name)))->keepReplies();
    QVERIFY(waitForQuietBus(project->bus()));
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
    const QString before = heldState(*project, name);
    QCOMPARE(QStringList({shownState(name, tile), storedState(name)}), QStringList({before, before}));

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
        QVERIFY2(ticks < 150, qPrintable(opcodeCounts(bus, address)));
        if (anotherPage && !tile->isSetting() && framesOf(bus, address, Opcode::readFirmwareVersion).size() == 5) {
            anotherPage = false;
            emit gl_socket.signalsStopRefresh(false);
        }
        tickRunningTimer(tile);
        QVERIFY(settleBus(bus));
    }
    QVERIFY(!anotherPage);
    if (how != "poll") {
        QVERIFY(heldState(*project, name) != before);
        QCOMPARE(notices.size(), 1);
    }
    // The version was answered on its tenth send.
    QCOMPARE(framesOf(bus, address, Opcode::readFirmwareVersion).size(), 10);
    const QString state = heldState(*project, name);
    QVERIFY(state != before);
    QCOMPARE(storedState(name), state);
    if (how.startsWith("retired")) {
        QTRY_VERIFY(!tile);
    } else {
        QCOMPARE(shownState(name, tile), state);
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
    QCOMPARE(shownState(name, fresh.get()), state);
    QCOMPARE(lastEvent(source).first, newest);
}

QTEST_MAIN(TestGiveUpReads)
#include "tst_give_up_reads.moc"
