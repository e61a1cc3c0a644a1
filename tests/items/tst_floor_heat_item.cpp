// The floor-heating item against the simulated floor-heating panel.

#include <QApplication>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include "ClimateTestSupport.h"
#include "ItemReplies.h"
#include "items/FloorHeatItem.h"
#include "items/ReportedValues.h"
#include "items/StateReads.h"
#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "link/PendingCommands.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialSlider.h"
#include "shell/SliderCtrl.h"
#include "sim/SimFloorHeat.h"
#include "support/TestProjectClimate.h"

using namespace ClimateTest;

namespace
{
const int kPanel = TestClimate::kFloorHeat;

// Sends a real left click to the middle of the widget, so the item's own mouse handling is
// exercised and no slot is called directly.
void press(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(widget->width() / 2, widget->height() / 2));
}
} // namespace

// The cases share one project and one simulated bus. init() clears what an earlier case could have
// left behind, and cleanup() lets the bus go quiet before the next one starts.
class TestFloorHeatItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readsState_data();
    void readsState();
    void activeSetPoint_data();
    void activeSetPoint();
    void powerPressOnChannelOne();
    void channelsTwoAndThreeShareTheirCommands();
    void sliderSendsSetPointAfterATick();
    void limitAlerts_data();
    void limitAlerts();
    void emptyLimitsGiveAnEmptyRange();
    void silentPanelGivesUp();
    void onlyItsOwnConfirmationEndsACommand();

private:
    // Null when the bus did not go quiet (the test has failed then).
    [[nodiscard]] FloorHeatItem* readItem(int roomId, int no);

    // Created once in initTestCase() and kept for the whole run, because every case takes its bus
    // and simulated panel from it.
    std::unique_ptr<TestProject> project;
};

void TestFloorHeatItem::initTestCase()
{
    project = std::make_unique<TestProject>();
    project->bus();
}

void TestFloorHeatItem::init()
{
    // Must come before the clearing below, or a late reply could fill the stores again after they
    // were emptied.
    QVERIFY(settle(project->bus()));
    // No read of an earlier case is still open, no command of one is newer than this case's
    // reads, and no value a frame reported to one counts as reported.
    PendingCommands::instance().clear();
    StateReads::clear();
    ReportedValues::clear();
    addTestClimate(*project);
    // With an empty log, an event found later by a case was written by that case.
    gl_sqlite3db.execDML("delete from tbl_log");
    // Default limits for the alert checks: the set point of 26 lies inside them and 14 lies below.
    // limitAlerts() sets its own.
    setIndoorLimits("20", "35");
    // With no timer tick running, the cases call slotsSetStatus() themselves and so decide when a
    // waiting command goes out.
    DeviceItem::setTickInterval(kNoTick);
    project->bus().clearReceived();
}

void TestFloorHeatItem::cleanup()
{
    emit gl_socket.signalsStopRefresh(false);
    // Replies to the case's last requests reach no item of the next case.
    QVERIFY(settle(project->bus()));
}

// Shows a new item and runs one full poll, so that a case starts from the panel's real state. The
// caller owns the result, and the callers here hold it in a unique_ptr.
FloorHeatItem* TestFloorHeatItem::readItem(int roomId, int no)
{
    auto* item = new FloorHeatItem(testClimateRecord(roomId, no), false, nullptr);
    item->show();
    item->getStatus(0);
    // A timeout is reported as a warning and does not stop the case. Null is returned solely when
    // the bus does not settle.
    if (!QTest::qWaitFor([item] { return item->isFinished(); }, 60000))
        qWarning("item did not finish");
    if (!settle(project->bus())) {
        delete item;
        return nullptr;
    }
    // Drops the frames of the poll, so that a case sees just the commands it causes itself.
    project->bus().clearReceived();
    return item;
}

void TestFloorHeatItem::readsState_data()
{
    QTest::addColumn<int>("roomId");
    QTest::addColumn<int>("no");
    QTest::addColumn<bool>("longStatus");
    // Content expected in the range and status requests: nothing for channel 1, and the channel
    // number less one for the others, so channel 3 sends 2.
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("room");
    QTest::addColumn<QString>("event");

    QTest::newRow("channel 1, short replies")
        << int(TestProject::kLivingRoom) << 2 << false << QByteArray() << "11" << "31" << 1 << "26°C" << "Room 21°C"
        << "room temperature is 21°C,setting temperature is 26°C";
    // Same expectations as the row above: the length of the status reply must make no difference
    // to what the item reads.
    QTest::newRow("channel 1, long status reply")
        << int(TestProject::kLivingRoom) << 2 << true << QByteArray() << "11" << "31" << 1 << "26°C" << "Room 21°C"
        << "room temperature is 21°C,setting temperature is 26°C";
    QTest::newRow("channel 2") << int(TestProject::kBedroom) << 2 << false << bytes({1}) << "12" << "32" << 0 << "OFF"
                               << "Room 22°C" << "room temperature is 22°C,status is off";
    QTest::newRow("channel 3") << int(TestProject::kBedroom) << 3 << false << bytes({2}) << "13" << "33" << 0 << "OFF"
                               << "Room 23°C" << "room temperature is 23°C,status is off";
}

void TestFloorHeatItem::readsState()
{
    QFETCH(int, roomId);
    QFETCH(int, no);
    QFETCH(bool, longStatus);
    QFETCH(QByteArray, request);
    testFloorHeat(*project).setLongStatusReply(longStatus);

    FloorHeatItem item(testClimateRecord(roomId, no), false, nullptr);
    item.show();
    QCOMPARE(item.size(), QSize(500, 320));
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());

    // The poll asks for the version first, then the temperature range, then the status, and
    // repeats none of them when the panel answers.
    const QList<quint16> expected = {Opcode::readFirmwareVersion, Opcode::readFloorHeatTemperatureRange,
                                     Opcode::readFloorHeatStatus};
    QCOMPARE(steps(project->bus(), kPanel), expected);
    // The version belongs to the panel as a whole, so that request stays empty even for channels 2
    // and 3.
    for (const SimFrame& f : framesTo(project->bus(), kPanel))
        QCOMPARE(f.content, f.opcode == Opcode::readFirmwareVersion ? QByteArray() : request);

    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(int, status);
    QFETCH(QString, label);
    QFETCH(QString, room);
    QFETCH(QString, event);
    const airConditioner ac = item.getAirConditioner();
    QCOMPARE(QString(ac.low_limit), low);
    QCOMPARE(QString(ac.high_limit), high);
    QCOMPARE(ac.status, status);
    QCOMPARE(ac.original_type, 0x0300);
    // The values read must reach the stored row as well as the item's own record, so both are
    // compared with the same expectations.
    QCOMPARE(column(roomId, no, "low_limit").toString(), low);
    QCOMPARE(column(roomId, no, "high_limit").toString(), high);
    QCOMPARE(column(roomId, no, "status").toInt(), status);
    QCOMPARE(column(roomId, no, "current_temperature").toInt(), ac.current_temperature);
    QCOMPARE(column(roomId, no, "room_temperature").toInt(), ac.room_temperature);
    QCOMPARE(column(roomId, no, "version").toString(), QString("SIM-1.00"));
    QCOMPARE(item.setPointLabel()->text(), label);
    QCOMPARE(item.roomLabel()->text(), room);
    // The slider is shown only while the channel is on, which is why its range and value are
    // checked for those rows alone.
    QCOMPARE(item.slider()->isVisible(), status > 0);
    if (status > 0) {
        QCOMPARE(item.slider()->slider()->minimum(), low.toInt());
        QCOMPARE(item.slider()->slider()->maximum(), high.toInt());
        QCOMPARE(item.slider()->value(), ac.current_temperature);
    }
    const auto logged = lastEvent(QString("fh_") + ac.remark);
    QCOMPARE(logged.first, event);
    // Type 0 is an event without an alert. Where a set point is logged it is 26, inside the 20 to
    // 35 of init().
    QCOMPARE(logged.second, 0);
}

void TestFloorHeatItem::activeSetPoint_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("setPoint");
    // k picks one of the four reported set points, counting from 1, so 4 gives 28. With 0 or 5
    // there is none to pick and the row's 20 stays.
    QTest::newRow("k 0 keeps it") << 0 << 20;
    QTest::newRow("k 1") << 1 << 25;
    QTest::newRow("k 4") << 4 << 28;
    QTest::newRow("k 5 keeps it") << 5 << 20;
}

void TestFloorHeatItem::activeSetPoint()
{
    QFETCH(int, k);
    QFETCH(int, setPoint);
    SimDevice* device = project->bus().device(TestProject::kSubnet, kPanel);
    // The first two bytes give the unit and the room temperature, the next the power state, then
    // comes k, followed by the four set points it selects from.
    device->setReply(Opcode::readFloorHeatStatus, bytes({1, 19, 1, k, 25, 26, 27, 28}));
    FloorHeatItem item(testClimateRecord(TestProject::kLivingRoom, 2), false, nullptr); // row set point 20
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    // The simulated panel is shared, so the canned reply is taken away once it has been read.
    device->clearReply(Opcode::readFloorHeatStatus);
    const airConditioner ac = item.getAirConditioner();
    QCOMPARE(ac.current_temperature, setPoint);
    QCOMPARE(ac.temperature_unit, 1);
    QCOMPARE(ac.room_temperature, 19);
    QCOMPARE(ac.status, 1);
    QCOMPARE(item.roomLabel()->text(), QString("Room 19°F"));
}

void TestFloorHeatItem::powerPressOnChannelOne()
{
    std::unique_ptr<FloorHeatItem> item(readItem(TestProject::kLivingRoom, 2));
    QVERIFY(item);
    press(item->powerIcon());
    // The label changes at the press itself. There is no wait here, so the item does not hold it
    // back until the panel confirms.
    QCOMPARE(item->setPointLabel()->text(), QString("OFF"));
    QTRY_VERIFY(item->isFinished());
    // The byte after 0x14 is the wanted state, 0 for off and 1 for on.
    QCOMPARE(framesOf(project->bus(), kPanel, Opcode::setPanelFunction).first().content,
             bytes({0x14, 0, 0x00, 0x00, 0x01}));
    QCOMPARE(int(testFloorHeat(*project).channel(1).status), 0);
    QCOMPARE(column(TestProject::kLivingRoom, 2, "status").toInt(), 0);
    QCOMPARE(lastEvent("fh_Living Floor").first, QString("room temperature is 21°C,status is off"));

    // Late frames of the off command have to arrive before the list is cleared, or first() below
    // could return one of them.
    QVERIFY(settle(project->bus()));
    project->bus().clearReceived();
    // The socket's signal takes the same path as a press on the icon, with 1 asking for on.
    emit gl_socket.signalsACStatus(1);
    QTRY_VERIFY(item->isFinished());
    QCOMPARE(framesOf(project->bus(), kPanel, Opcode::setPanelFunction).first().content,
             bytes({0x14, 1, 0x00, 0x00, 0x01}));
    QCOMPARE(column(TestProject::kLivingRoom, 2, "status").toInt(), 1);
    QVERIFY(item->slider()->isVisible());
}

void TestFloorHeatItem::channelsTwoAndThreeShareTheirCommands()
{
    std::unique_ptr<FloorHeatItem> two(readItem(TestProject::kBedroom, 2));
    QVERIFY(two);
    std::unique_ptr<FloorHeatItem> three(readItem(TestProject::kBedroom, 3));
    QVERIFY(three);
    // Both channels must start off, or the 1 found on each of them later would prove nothing.
    QCOMPARE(two->getAirConditioner().status, 0);
    QCOMPARE(three->getAirConditioner().status, 0);

    // Power on channel 2: the frame names no channel, the panel applies it to both and
    // both items take the confirmation.
    press(two->powerIcon());
    QTRY_VERIFY(two->isFinished());
    // The next tick of the confirmed command ends its cycle.
    two->slotsSetStatus();
    QVERIFY(!two->isSetting());
    QCOMPARE(framesOf(project->bus(), kPanel, Opcode::setPanelFunction).first().content,
             bytes({0x23, 0x14, 1}));
    // This item sent nothing itself. It changes when the confirmation of the other item's command
    // reaches it, hence the retrying compare.
    QTRY_COMPARE(three->getAirConditioner().status, 1);
    QCOMPARE(column(TestProject::kBedroom, 2, "status").toInt(), 1);
    QCOMPARE(column(TestProject::kBedroom, 3, "status").toInt(), 1);
    QCOMPARE(int(testFloorHeat(*project).channel(2).status), 1);
    QCOMPARE(int(testFloorHeat(*project).channel(3).status), 1);

    // A set point from channel 3 is the same frame shape.
    QVERIFY(settle(project->bus()));
    project->bus().clearReceived();
    QTRY_VERIFY(three->isDisplayReady());
    // 30 lies within the ranges of both channels, 12 to 32 and 13 to 33. A slider would clamp a
    // value outside its own range.
    three->slider()->slider()->setValue(30);
    // The set waits a tick.
    QVERIFY(three->isSetting());
    three->slotsSetStatus();
    QTRY_VERIFY(three->isFinished());
    QCOMPARE(framesOf(project->bus(), kPanel, Opcode::setPanelFunction).first().content,
             bytes({0x23, 0x18, 30}));
    QCOMPARE(three->getAirConditioner().current_temperature, 30);
    QTRY_COMPARE(two->getAirConditioner().current_temperature, 30);

    // Polls still name their channel.
    QVERIFY(settle(project->bus()));
    project->bus().clearReceived();
    three->getStatus(0);
    QTRY_VERIFY(three->isFinished());
    for (const SimFrame& f : framesTo(project->bus(), kPanel))
        if (f.opcode != Opcode::readFirmwareVersion)
            QCOMPARE(f.content, bytes({2}));
    // These values now come from the panel's answer to a fresh poll, so they show that the shared
    // commands took effect there and not just in the item.
    QCOMPARE(three->getAirConditioner().current_temperature, 30);
    QCOMPARE(three->getAirConditioner().status, 1);
}

void TestFloorHeatItem::sliderSendsSetPointAfterATick()
{
    std::unique_ptr<FloorHeatItem> item(readItem(TestProject::kLivingRoom, 2)); // 11..31, set point 26
    QVERIFY(item);
    emit gl_socket.signalsACStatus(1); // a power command first
    QTRY_VERIFY(item->isFinished());
    QVERIFY(settle(project->bus()));
    project->bus().clearReceived();

    // Two moves before one tick: the second replaces the first, and 12 must never be sent. Both
    // values lie within the channel's 11 to 31.
    item->slider()->slider()->setValue(12);
    item->slider()->slider()->setValue(14);
    QCOMPARE(item->setPointLabel()->text(), QString("14°C"));
    // Nothing goes out before the tick.
    QVERIFY(item->isSetting());
    // An empty list means something only after the bus has had time to carry a frame, so the wait
    // comes before the count.
    QVERIFY(waitForQuietBus(project->bus()));
    QCOMPARE(project->bus().receivedCount(), 0);
    item->slotsSetStatus();
    QTRY_VERIFY(item->isFinished());
    const QList<SimFrame> sets = framesOf(project->bus(), kPanel, Opcode::setPanelFunction);
    QVERIFY(!sets.isEmpty());
    // Checks each frame sent, not just the first, so a set point of 12 would be caught wherever it
    // appeared.
    for (const SimFrame& f : sets)
        QCOMPARE(f.content, bytes({0x18, 14, 0x00, 0x00, 0x01}));
    QCOMPARE(column(TestProject::kLivingRoom, 2, "current_temperature").toInt(), 14);
    QCOMPARE(testFloorHeat(*project).setPoint(1), quint8(14));
    // 14 is below the indoor low of 20.
    const auto logged = lastEvent("fh_Living Floor");
    QCOMPARE(logged.first, QString("room temperature is 21°C,setting temperature is 14°C,"
                                   "the lower effective temperature limit(20°C) has been exceeded"));
    // Type 1 marks the event as an alert, in contrast to the 0 of an ordinary state change.
    QCOMPARE(logged.second, 1);
}

void TestFloorHeatItem::limitAlerts_data()
{
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<int>("setPoint");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("type");
    const QString lower = ",the lower effective temperature limit(20°C) has been exceeded";
    const QString upper = ",the upper effective temperature limit(26°C) has been exceeded";
    // An empty limit switches off the check on its side, so with both empty even 40 raises no
    // alert.
    QTest::newRow("no limits") << "" << "" << 40 << "" << 0;
    QTest::newRow("only low") << "20" << "" << 18 << lower << 1;
    QTest::newRow("only high") << "" << "26" << 28 << upper << 1;
    QTest::newRow("both, inside") << "20" << "26" << 22 << "" << 0;
    QTest::newRow("both, above") << "20" << "26" << 28 << upper << 1;
}

void TestFloorHeatItem::limitAlerts()
{
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(int, setPoint);
    QFETCH(QString, suffix);
    QFETCH(int, type);
    // Replaces the limits from init() before the reply arrives, since the event is judged and
    // logged while that reply is handled.
    setIndoorLimits(low, high);
    FloorHeatItem item(testClimateRecord(TestProject::kLivingRoom, 2), false, nullptr);
    // The channel reports: on, room 21 °C, set point 1 in use.
    feedReply(TestProject::kSubnet, kPanel, Opcode::reply(Opcode::readFloorHeatStatus),
              bytes({0, 21, 1, 1, setPoint, 0, 0, 0}));
    // The reply is fed straight to the item, which was never shown or polled. The check follows
    // without a wait, so the handling must be complete when feedReply() returns.
    QVERIFY(item.isFinished());
    const auto logged = lastEvent("fh_Living Floor");
    QCOMPARE(logged.first, QString("room temperature is 21°C,setting temperature is %1°C").arg(setPoint) + suffix);
    QCOMPARE(logged.second, type);
}

void TestFloorHeatItem::emptyLimitsGiveAnEmptyRange()
{
    airConditioner record = testClimateRecord(TestProject::kLivingRoom, 2);
    // The slider is shown for a channel that is on, so the record has to say so for its range to
    // matter here.
    record.status = 1;
    record.low_limit[0] = '\0';
    record.high_limit[0] = '\0';
    FloorHeatItem item(record, false, nullptr);
    item.show();
    QTRY_VERIFY(item.isDisplayReady());
    // An empty limit text reads as 0, which leaves the slider with 0 as its sole value.
    QCOMPARE(item.slider()->slider()->minimum(), 0);
    QCOMPARE(item.slider()->slider()->maximum(), 0);
}

void TestFloorHeatItem::silentPanelGivesUp()
{
    // Has to exist before the poll starts, as a spy records just the signals emitted after its
    // creation.
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    project->bus().device(TestProject::kSubnet, kPanel)->setSilent(true);
    FloorHeatItem item(testClimateRecord(TestProject::kBedroom, 3), false, nullptr);
    item.show();
    item.getStatus(0);
    // Without an answer the item sends one request per tick and stops after ten, then raises a
    // single notice rather than one for each attempt.
    QCOMPARE(tickPoll(item, project->bus()), 10);
    QCOMPARE(notices.count(), 1);
    QVERIFY(item.status());
    QCOMPARE(framesTo(project->bus(), kPanel).size(), 10);
    QCOMPARE(notices.first().first().toString(), QString("Bedroom Floor 2 lost connection"));
}

void TestFloorHeatItem::onlyItsOwnConfirmationEndsACommand()
{
    std::unique_ptr<FloorHeatItem> item(readItem(TestProject::kLivingRoom, 2)); // on, set point 26
    QVERIFY(item);
    SimDevice* panel = project->bus().device(TestProject::kSubnet, kPanel);
    panel->setSilent(true);
    // A failed check returns from the function at once. The guard lets the shared panel speak
    // again on that path too.
    auto speaking = qScopeGuard([panel] { panel->setSilent(false); });
    item->slider()->slider()->setValue(14);
    // The tick sends the waiting set point. The panel stays silent, so the confirmations fed below
    // are the only ones the item gets.
    item->slotsSetStatus();
    QVERIFY(settleBus(project->bus()));
    const quint16 confirmation = Opcode::reply(Opcode::setPanelFunction);

    // A confirmation of the power leaves the set point pending and unstored.
    feedReply(TestProject::kSubnet, kPanel, confirmation, bytes({0x14, 1}));
    // 0x14 does not match the pending 0x18, so the command stays open and the stored set point
    // remains 26.
    QVERIFY(!item->isFinished());
    QVERIFY(item->isSetting());
    QCOMPARE(column(TestProject::kLivingRoom, 2, "current_temperature").toInt(), 26);

    // Here the function and the value both match the pending command, which ends it and stores 14.
    feedReply(TestProject::kSubnet, kPanel, confirmation, bytes({0x18, 14}));
    QVERIFY(item->isFinished());
    QCOMPARE(column(TestProject::kLivingRoom, 2, "current_temperature").toInt(), 14);
}

// The item is a widget, so this test needs the full application object that QTEST_MAIN creates.
QTEST_MAIN(TestFloorHeatItem)
#include "tst_floor_heat_item.moc"
