// The air-conditioner item against the simulated panel and infrared controller.

#include <QApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include "ClimateTestSupport.h"
#include "items/ACItem.h"
#include "items/PacedFrameQueue.h"
#include "items/ModeSpeedSelectDlg.h"
#include "items/StateReads.h"
#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialSlider.h"
#include "shell/ModeSpeedItem.h"
#include "shell/SliderCtrl.h"
#include "sim/SimAirConditioner.h"
#include "support/TestProjectClimate.h"

using namespace ClimateTest;

namespace
{
const int kPanel = TestClimate::kPanel;
const int kIr = TestClimate::kIr;

// The click is handled before this returns, so callers can check the tile's new label, mode or
// pending command on the very next line.
void press(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(widget->width() / 2, widget->height() / 2));
}
} // namespace

// Each case builds an ACItem from a climate record, drives it through reads, clicks or slider
// moves, and then compares three places: the frames the simulated module received, the stored row
// and event log, and what the tile shows. Cases run with timer ticks switched off, so a repeat
// happens only where a case asks for one through slotsSetStatus(), tickPoll() or tickSet(). That
// keeps frame counts exact.
class TestACItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void panelReadsState_data();
    void panelReadsState();
    void offerReply_data();
    void offerReply();
    void panelPowerPress();
    void panelModeAndSpeed_data();
    void panelModeAndSpeed();
    void pickerClosedOrSameValueSendsNothing();
    void panelSliderAtLimits();
    void setPointKeptInNewestModesLimits_data();
    void setPointKeptInNewestModesLimits();
    void allOnOffOnlyWhenVisible();
    void irReadsRoomTemperature_data();
    void irReadsRoomTemperature();
    void irPowerSequence_data();
    void irPowerSequence();
    void irModeSpeedAndSlider();
    void irCodesOutliveTheItem();
    void limitAlerts_data();
    void limitAlerts();
    void display_data();
    void display();
    void sliderIgnoredBeforeFirstDisplay();
    void unknownTypeSendsNothing();
    void unknownTypeCommandCountsItsTicks();
    void unknownTypeCommandCountsItsTicks_data();
    void panelChannelZeroGivesUp();
    void longVersionIsCut();

private:
    // The item of a row, shown, after a full read against the simulator; null when the bus did
    // not go quiet (the test has failed then).
    [[nodiscard]] ACItem* readItem(int roomId, int no);

    // Built once and shared by all cases, simulator included. A case that overrides something on a
    // simulated module, such as a canned reply or the firmware text, puts it back itself, as
    // offerReply() and longVersionIsCut() do.
    std::unique_ptr<TestProject> project;
};

void TestACItem::initTestCase()
{
    project = std::make_unique<TestProject>();
    project->bus();
}

// The order matters: the bus settles first, so that traffic left from the previous case cannot
// touch the rows written next, and the received frames are cleared last, so that a case counts
// only its own.
void TestACItem::init()
{
    QVERIFY(settle(project->bus()));
    // The panel starts each case afresh: no reply or command of an earlier case is measured
    // against this case's reads.
    StateReads::clear();
    addTestClimate(*project);
    // Cases look at the last event or count the events of a source, so rows of an earlier case
    // would be mistaken for their own.
    gl_sqlite3db.execDML("delete from tbl_log");
    // The set points that the reading cases expect in the log, such as 25 and 27, lie inside 20 to
    // 35, so their events carry no limit text and have type 0. limitAlerts() sets its own limits.
    setIndoorLimits("20", "35");
    DeviceItem::setTickInterval(kNoTick);
    // An answer queued by a case that stopped before its picker opened would otherwise be taken by
    // the next case's picker.
    ModeSpeedSelectDlg::clearAnswers();
    project->bus().clearReceived();
}

void TestACItem::cleanup()
{
    // Infrared codes leave the queue 50 ms apart and go on after their item is gone. The queue has
    // to run empty before the bus is settled below, or codes of this case would show up in the
    // next one.
    QTRY_VERIFY_WITH_TIMEOUT(PacedFrameQueue::instance().isIdle(), 15000);
    emit gl_socket.signalsStopRefresh(false);
    // Replies to the case's last requests reach no item of the next case.
    QVERIFY(settle(project->bus()));
}

// The caller owns the returned item and must check it for null; the cases hold it in a unique_ptr.
// Since the frames of the read are cleared at the end, the first frame a case finds afterwards
// belongs to its own action.
ACItem* TestACItem::readItem(int roomId, int no)
{
    auto* item = new ACItem(testClimateRecord(roomId, no), false, nullptr);
    item->show();
    item->getStatus(0);
    // Only a guard: the read's end ends the wait.
    if (!QTest::qWaitFor([item] { return item->isFinished(); }, 60000))
        qWarning("item did not finish");
    if (!settle(project->bus())) {
        // The item is dropped here because the caller gets only null and could not delete it.
        delete item;
        return nullptr;
    }
    project->bus().clearReceived();
    return item;
}

// The low and high texts list the limits as cool-heat-auto: "18-16-17" with "30-28-29" means cool
// 18 to 30, heat 16 to 28 and auto 17 to 29. The slider columns must be the pair of the unit's
// current mode, so unit 1 in cool mode gets 18 and 30. The request column is the content that
// addresses the unit: empty for unit 1, a single byte 1 for unit 2.
void TestACItem::panelReadsState_data()
{
    QTest::addColumn<int>("roomId");
    QTest::addColumn<bool>("longState");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<QString>("setPoint");
    QTest::addColumn<int>("sliderMin");
    QTest::addColumn<int>("sliderMax");
    QTest::addColumn<int>("modeTile");
    QTest::addColumn<int>("speedTile");
    QTest::addColumn<QByteArray>("flags");
    QTest::addColumn<QString>("event");

    QTest::newRow("unit 1, short replies")
        << int(TestProject::kLivingRoom) << false << QByteArray() << "18-16-17" << "30-28-29" << "25°C" << 18 << 30 << 0
        << 1 << bytes({1, 1, 1, 1, 1, 1, 1, 1, 0})
        << "room temperature is 26°C,cool mode,setting temperature is 25°C,high speed";
    QTest::newRow("unit 1, long state reply")
        << int(TestProject::kLivingRoom) << true << QByteArray() << "18-16-17" << "30-28-29" << "25°C" << 18 << 30 << 0
        << 1 << bytes({1, 1, 1, 1, 1, 1, 1, 1, 0})
        << "room temperature is 26°C,cool mode,setting temperature is 25°C,high speed";
    // Here the unit is in heat mode, so the second number of each limit text applies and the label
    // shows the heat set point. The flags offer modes 0 and 1 and speeds 0 and 3, which is why
    // speed tile 3 (low) is a valid choice.
    QTest::newRow("unit 2, long replies")
        << int(TestProject::kBedroom) << false << bytes({1}) << "16-16-16" << "30-30-30" << "27°C" << 16 << 30 << 1
        << 3 << bytes({1, 1, 0, 0, 1, 0, 0, 1, 0})
        << "room temperature is 19°C,heat mode,setting temperature is 27°C,low speed";
}

// No tick is given after getStatus(), so the replies alone have to carry the item from one read to
// the next until it is finished.
void TestACItem::panelReadsState()
{
    QFETCH(int, roomId);
    QFETCH(bool, longState);
    QFETCH(QByteArray, request);
    testAcPanel(*project).setLongStateReply(longState);

    ACItem item(testClimateRecord(roomId, 0), false, nullptr);
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    QVERIFY(item.status());

    // The state is read last, after the offered modes and speeds and the temperature ranges that
    // the tile needs to show it.
    const QList<quint16> expected = {Opcode::readFirmwareVersion, Opcode::readTemperatureUnit,
                                     Opcode::readAcModeSpeedFlags, Opcode::readAcTemperatureRange,
                                     Opcode::readAcStatus};
    QCOMPARE(steps(project->bus(), kPanel), expected);
    // Firmware and temperature unit are asked without content, for either unit; only the later
    // three reads carry the unit's address.
    for (const SimFrame& f : framesTo(project->bus(), kPanel))
        QCOMPARE(f.content, (f.opcode == Opcode::readFirmwareVersion || f.opcode == Opcode::readTemperatureUnit) ? QByteArray() : request);

    const airConditioner ac = item.getAirConditioner();
    QFETCH(QString, low);
    QFETCH(QString, high);
    QCOMPARE(QString(ac.low_limit), low);
    QCOMPARE(QString(ac.high_limit), high);
    QCOMPARE(ac.original_type, 0x0270);
    QCOMPARE(QString(ac.version), QString("SIM-1.00"));
    QFETCH(QByteArray, flags);
    for (int i = 0; i < 9; ++i)
        QCOMPARE(ac.mode_speed_flags[i], int(flags[i]));

    // The row holds what the device reported.
    QCOMPARE(column(roomId, 0, "status").toInt(), 1);
    QCOMPARE(column(roomId, 0, "low_limit").toString(), low);
    QCOMPARE(column(roomId, 0, "high_limit").toString(), high);
    QCOMPARE(column(roomId, 0, "version").toString(), QString("SIM-1.00"));
    QCOMPARE(column(roomId, 0, "original_type").toInt(), 0x0270);
    // From here the row is compared with the item's own copy, not with the table. The label,
    // slider, tiles and event checked below tie that copy to the values the panel reported.
    QCOMPARE(column(roomId, 0, "room_temperature").toInt(), ac.room_temperature);
    QCOMPARE(column(roomId, 0, "current_cool_temperature").toInt(), ac.current_cool_temperature);
    QCOMPARE(column(roomId, 0, "current_heat_temperature").toInt(), ac.current_heat_temperature);
    QCOMPARE(column(roomId, 0, "mode").toInt(), ac.mode);
    QCOMPARE(column(roomId, 0, "speed").toInt(), ac.speed);

    QFETCH(QString, setPoint);
    QFETCH(int, sliderMin);
    QFETCH(int, sliderMax);
    QFETCH(int, modeTile);
    QFETCH(int, speedTile);
    QCOMPARE(item.setPointLabel()->text(), setPoint);
    QCOMPARE(item.slider()->slider()->minimum(), sliderMin);
    QCOMPARE(item.slider()->slider()->maximum(), sliderMax);
    QVERIFY(item.slider()->isVisible());
    QCOMPARE(item.modeTile()->value(), modeTile);
    QCOMPARE(item.speedTile()->value(), speedTile);
    QVERIFY(item.powerPicture().endsWith("icon-ac-power-on.png"));

    QFETCH(QString, event);
    const auto logged = lastEvent(QString("ac_") + ac.remark);
    QCOMPARE(logged.first, event);
    QCOMPARE(logged.second, 0);
}

// The reply has eleven bytes: the number of modes, four mode codes, the number of speeds, five
// speed codes. A mode code sets the flag of that index, and a speed code sets the flag at 4 plus
// the code. A count larger than its slots, or a short frame, makes the item refuse the whole
// reply.
void TestACItem::offerReply_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QByteArray>("flags");

    // Modes 0 and 1 set flags 0 and 1; speeds 0, 1 and 2 set flags 4, 5 and 6. Slots beyond the
    // count are ignored, although they hold 0, which is itself a valid code.
    QTest::newRow("two modes, three speeds") << bytes({2, 0, 1, 0, 0, 3, 0, 1, 2, 0, 0}) << true
                                             << bytes({1, 1, 0, 0, 1, 1, 1, 0, 0});
    // Both counts are zero, which is still a valid reply: the flags all end up 0 and the read goes
    // on.
    QTest::newRow("no codes") << bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) << true << bytes({0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Mode 7 and speed 9 have no flag and are passed over, while their neighbours still count:
    // mode 0 sets flag 0 and speed 4 sets flag 8, the last one.
    QTest::newRow("unknown codes skipped") << bytes({2, 0, 7, 0, 0, 2, 4, 9, 0, 0, 0}) << true
                                           << bytes({1, 0, 0, 0, 0, 0, 0, 0, 1});
    // There are four mode slots, so a count of five would reach into the byte that holds the
    // number of speeds.
    QTest::newRow("five modes do not fit") << bytes({5, 0, 1, 2, 3, 3, 0, 1, 2, 0, 0}) << false << QByteArray();
    QTest::newRow("six speeds do not fit") << bytes({2, 0, 1, 0, 0, 6, 0, 1, 2, 3, 4}) << false << QByteArray();
    // Ten bytes, one less than the reply needs, even though the three speeds it announces are all
    // present.
    QTest::newRow("frame too short") << bytes({2, 0, 1, 0, 0, 3, 0, 1, 2, 0}) << false << QByteArray();
}

// An accepted offer lets the item go on to the temperature range and finish. A refused one is
// treated like no answer: the same request is repeated until the tries run out, and the range is
// not asked for.
void TestACItem::offerReply()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, accepted);
    SimDevice* device = project->bus().device(TestProject::kSubnet, kPanel);
    device->setReply(Opcode::readAcModeSpeedFlags, content);

    ACItem item(testClimateRecord(TestProject::kLivingRoom, 0), false, nullptr);
    item.show();
    item.getStatus(0);
    // Ticks are given by hand here, because a refused reply does not move the read on and only a
    // tick repeats the request.
    QVERIFY(tickPoll(item, project->bus()) != kBusStuck);
    QVERIFY(item.status());
    // Taken back before the comparisons, since a failing one leaves the case at once and the
    // canned reply would stay on the shared panel.
    device->clearReply(Opcode::readAcModeSpeedFlags);

    QCOMPARE(item.isFinished(), accepted);
    QCOMPARE(framesOf(project->bus(), kPanel, Opcode::readAcTemperatureRange).isEmpty(), !accepted);
    if (accepted) {
        QFETCH(QByteArray, flags);
        for (int i = 0; i < 9; ++i)
            QCOMPARE(item.getAirConditioner().mode_speed_flags[i], int(flags[i]));
    } else {
        // The offer request got its ten tries.
        QVERIFY(framesOf(project->bus(), kPanel, Opcode::readAcModeSpeedFlags).size() >= 10);
    }
}

void TestACItem::panelPowerPress()
{
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    std::unique_ptr<ACItem> item(readItem(TestProject::kLivingRoom, 0));
    QVERIFY(item);
    QCOMPARE(item->getAirConditioner().status, 1);

    press(item->powerIcon());
    // The label changes with the press itself; the row and the panel's state are checked only
    // after the confirmation has come in.
    QCOMPARE(item->setPointLabel()->text(), QString("OFF"));
    QTRY_VERIFY(item->isFinished());
    QList<SimFrame> sets = framesOf(project->bus(), kPanel, Opcode::setAcStatus);
    QVERIFY(!sets.isEmpty());
    // The content is power, cool set point, mode and speed in one byte, a fixed 0x01, then the
    // heat, auto and dry set points and a final 0. The mode is the upper half of the third byte
    // and the speed the lower, so 0x01 is cool at high speed.
    QCOMPARE(sets.first().content, bytes({0, 25, 0x01, 0x01, 21, 23, 24, 0x00}));
    QCOMPARE(int(testAcPanel(*project).unit(1).status), 0);
    QCOMPARE(column(TestProject::kLivingRoom, 0, "status").toInt(), 0);
    QVERIFY(item->modeTile()->isHidden());
    QVERIFY(item->slider()->isHidden());
    QCOMPARE(lastEvent("ac_Living AC").first, QString("room temperature is 26°C,status is off"));

    // Late frames of the first press have to arrive before the list is cleared, or sets.first()
    // below could be one of them.
    QVERIFY(settle(project->bus()));
    project->bus().clearReceived();
    press(item->powerIcon());
    QTRY_VERIFY(item->isFinished());
    sets = framesOf(project->bus(), kPanel, Opcode::setAcStatus);
    // Only the power byte differs from the first press: mode, speed and set points are kept while
    // the unit is off.
    QCOMPARE(sets.first().content, bytes({1, 25, 0x01, 0x01, 21, 23, 24, 0x00}));
    QCOMPARE(item->setPointLabel()->text(), QString("25°C"));
    QCOMPARE(column(TestProject::kLivingRoom, 0, "status").toInt(), 1);
    QCOMPARE(notices.count(), 0);
}

// The prefix is the byte that addresses unit 2 in front of the usual eight; unit 1 is sent without
// one. The four set points are those the panel holds, and they must come back unchanged when only
// mode or speed is set.
void TestACItem::panelModeAndSpeed_data()
{
    QTest::addColumn<int>("roomId");
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<int>("cool");
    QTest::addColumn<int>("heat");
    QTest::addColumn<int>("autoPoint");
    QTest::addColumn<int>("dry");
    QTest::newRow("unit 1") << int(TestProject::kLivingRoom) << QByteArray() << 25 << 21 << 23 << 24;
    QTest::newRow("unit 2") << int(TestProject::kBedroom) << bytes({1}) << 22 << 27 << 24 << 23;
}

void TestACItem::panelModeAndSpeed()
{
    QFETCH(int, roomId);
    QFETCH(QByteArray, prefix);
    QFETCH(int, cool);
    QFETCH(int, heat);
    QFETCH(int, autoPoint);
    QFETCH(int, dry);
    std::unique_ptr<ACItem> item(readItem(roomId, 0));
    QVERIFY(item);
    const int speed = item->getAirConditioner().speed;

    // The answer has to be queued before the click, because the picker opens during it and the new
    // mode is already in the record when press() returns.
    ModeSpeedSelectDlg::answerNext(3); // auto
    press(item->modeTile());
    QCOMPARE(item->getAirConditioner().mode, 3);
    QTRY_VERIFY(item->isFinished());
    // A new mode replaces only the upper half of the mode and speed byte: unit 1 at speed 1 sends
    // 0x31, unit 2 at speed 3 sends 0x33.
    QCOMPARE(framesOf(project->bus(), kPanel, Opcode::setAcStatus).first().content,
             prefix + bytes({1, cool, 0x30 | speed, 0x01, heat, autoPoint, dry, 0x00}));
    QCOMPARE(column(roomId, 0, "mode").toInt(), 3);
    QCOMPARE(item->modeTile()->value(), 3);

    QVERIFY(settle(project->bus()));
    project->bus().clearReceived();
    ModeSpeedSelectDlg::answerNext(2); // medium
    press(item->speedTile());
    QTRY_VERIFY(item->isFinished());
    // Now the lower half changes and the mode chosen above stays: auto with medium speed gives
    // 0x32 for both units.
    QCOMPARE(framesOf(project->bus(), kPanel, Opcode::setAcStatus).first().content,
             prefix + bytes({1, cool, 0x32, 0x01, heat, autoPoint, dry, 0x00}));
    QCOMPARE(column(roomId, 0, "speed").toInt(), 2);
    QCOMPARE(item->speedTile()->value(), 2);
}

// Neither closing the picker nor choosing the value already set may start a command. All three
// presses come before the check, so a single frame from any of them makes the count differ from 0.
void TestACItem::pickerClosedOrSameValueSendsNothing()
{
    std::unique_ptr<ACItem> item(readItem(TestProject::kLivingRoom, 0));
    QVERIFY(item);
    ModeSpeedSelectDlg::answerNext(ModeSpeedSelectDlg::kAnswerClose);
    press(item->modeTile());
    ModeSpeedSelectDlg::answerNext(0); // cool, the tile's own value
    press(item->modeTile());
    ModeSpeedSelectDlg::answerNext(1); // high, the tile's own value
    press(item->speedTile());
    QVERIFY(!item->isSetting());
    // The count means something only once the bus is quiet, as a frame still on its way would not
    // be in it yet.
    QVERIFY(waitForQuietBus(project->bus()));
    QCOMPARE(project->bus().receivedCount(), 0);
    QCOMPARE(item->getAirConditioner().mode, 0);
    QCOMPARE(item->getAirConditioner().speed, 1);
}

void TestACItem::panelSliderAtLimits()
{
    std::unique_ptr<ACItem> item(readItem(TestProject::kLivingRoom, 0)); // cool 18..30
    QVERIFY(item);
    // 40 is above the cool limit, so the record, the label and later the command all take 30.
    item->slider()->slider()->setValue(40);
    QCOMPARE(item->getAirConditioner().current_cool_temperature, 30);
    QCOMPARE(item->setPointLabel()->text(), QString("30°C"));
    // The first set waits a tick.
    QVERIFY(item->isSetting());
    QVERIFY(waitForQuietBus(project->bus()));
    QCOMPARE(project->bus().receivedCount(), 0);
    // This stands in for the set timer's tick. A slider move, unlike a power press, sends nothing
    // until then.
    item->slotsSetStatus();
    QTRY_VERIFY(item->isFinished());
    QCOMPARE(framesOf(project->bus(), kPanel, Opcode::setAcStatus).first().content,
             bytes({1, 30, 0x01, 0x01, 21, 23, 24, 0x00}));
    QCOMPARE(column(TestProject::kLivingRoom, 0, "current_cool_temperature").toInt(), 30);

    QVERIFY(settle(project->bus()));
    project->bus().clearReceived();
    // The same at the lower end: 0 becomes 18, and the panel itself must hold 18 afterwards.
    item->slider()->slider()->setValue(0);
    QCOMPARE(item->getAirConditioner().current_cool_temperature, 18);
    item->slotsSetStatus();
    QTRY_VERIFY(item->isFinished());
    QCOMPARE(framesOf(project->bus(), kPanel, Opcode::setAcStatus).first().content,
             bytes({1, 18, 0x01, 0x01, 21, 23, 24, 0x00}));
    QCOMPARE(int(testAcPanel(*project).unit(1).cool), 18);
}

void TestACItem::setPointKeptInNewestModesLimits_data()
{
    // The unit's mode when both tiles read it, the mode another tile of the unit sends, the set
    // point the slider is moved to in the first mode's range, the set point the newest mode takes.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("newest");
    QTest::addColumn<int>("moved");
    QTest::addColumn<int>("expected");
    // Unit 1: cool 18..30, heat 16..28, auto 17..29.
    QTest::newRow("cool's top, heat sent: heat's top") << 0 << 1 << 30 << 28;
    QTest::newRow("cool's top, auto sent: auto's top") << 0 << 3 << 30 << 29;
    // Going from heat to cool raises the lower limit from 16 to 18, so a point that was valid when
    // the slider moved has to be lifted by two degrees.
    QTest::newRow("heat's bottom, cool sent: cool's bottom") << 1 << 0 << 16 << 18;
    QTest::newRow("heat's bottom, auto sent: auto's bottom") << 1 << 3 << 16 << 17;
    QTest::newRow("inside both: as moved") << 0 << 1 << 24 << 24;
}

// A set point moved on a tile while another tile of the unit sends a new mode is the newest
// mode's: it is kept inside that mode's limits, on the label and in the command.
void TestACItem::setPointKeptInNewestModesLimits()
{
    QFETCH(int, mode);
    QFETCH(int, newest);
    QFETCH(int, moved);
    QFETCH(int, expected);
    SimAcPanel::Unit& unit = testAcPanel(*project).unit(1);
    // The panel packs the mode into the upper half of the byte and the speed into the lower: mode
    // 3 gives 3 * 16 + 1 = 0x31, auto at high speed.
    unit.modeSpeed = quint8(mode * 16 + 1);
    unit.clampsSetPoints = true;
    // Both tiles read the unit before any new mode is sent, so the first tile's slider still has
    // the range of the old mode when it is moved.
    std::unique_ptr<ACItem> tile(readItem(TestProject::kLivingRoom, 0));
    std::unique_ptr<ACItem> other(readItem(TestProject::kLivingRoom, 0));
    QVERIFY(tile && other);
    QCOMPARE(tile->getAirConditioner().mode, mode);

    // The other tile's mode is on its way: its confirmation is held back.
    project->bus().holdNext(Opcode::setAcStatus);
    // A failing check below returns from the case early; the guard then still lets the held
    // confirmation go, so that it is not kept back into later cases.
    const auto noneHeld = qScopeGuard([this] { project->bus().releaseHeld(); });
    ModeSpeedSelectDlg::answerNext(newest);
    press(other->modeTile());
    // The slider may move only after the other tile's command has reached the panel and its
    // confirmation is held; otherwise the two commands would not overlap as the case needs.
    QTRY_COMPARE(project->bus().repliesHeld(), 1);
    tile->slider()->slider()->setValue(moved);
    const airConditioner& ac = tile->getAirConditioner();
    // The tile has taken over the mode the other tile sent, although no confirmation of it has
    // been delivered yet.
    QCOMPARE(ac.mode, newest);
    const int setPoint = newest == 1 ? ac.current_heat_temperature
        : newest == 3                ? ac.current_auto_temperature
                                     : ac.current_cool_temperature;
    QCOMPARE(setPoint, expected);
    QCOMPARE(tile->setPointLabel()->text(), QString("%1°C").arg(expected));

    tile->slotsSetStatus();
    // The first command is the other tile's and the second is this tile's, which is why the
    // content is taken from index 1 below.
    QTRY_VERIFY(framesOf(project->bus(), kPanel, Opcode::setAcStatus).size() == 2);
    QCOMPARE(project->bus().releaseHeld(), 1);
    QTRY_VERIFY(tile->isFinished() && other->isFinished());
    const QByteArray sent = framesOf(project->bus(), kPanel, Opcode::setAcStatus).at(1).content;
    QCOMPARE(int(quint8(sent.at(2))) >> 4, newest);
    // The set points sit at byte 1 for cool, 4 for heat and 5 for auto. For cool's top with heat
    // sent, byte 2 has 1 in its upper half and byte 4 holds 28.
    QCOMPARE(int(quint8(sent.at(newest == 1 ? 4 : newest == 3 ? 5 : 1))), expected);
    const int taken = newest == 1 ? unit.heat : newest == 3 ? unit.autoPoint : unit.cool;
    QCOMPARE(taken, expected);
}

// The signal asks for everything to be switched off. The bedroom item exists and could react to
// it, but it was not shown, so it must neither start a command nor change unit 2.
void TestACItem::allOnOffOnlyWhenVisible()
{
    std::unique_ptr<ACItem> shown(readItem(TestProject::kLivingRoom, 0));
    QVERIFY(shown);
    ACItem hidden(testClimateRecord(TestProject::kBedroom, 0), true, nullptr);
    // No tick: the set goes out once, however slow the confirmation.
    emit gl_socket.signalsACStatus(0);
    QTRY_VERIFY(shown->isFinished());
    QVERIFY(waitForQuietBus(project->bus()));
    const QList<SimFrame> sets = framesOf(project->bus(), kPanel, Opcode::setAcStatus);
    QCOMPARE(sets.size(), 1);
    QCOMPARE(int(sets.first().content[0]), 0);
    // Eight bytes mean there is no unit prefix; a command to unit 2 would have nine.
    QVERIFY(sets.first().content.size() == 8); // unit 1 only
    QVERIFY(!hidden.isSetting());
    QCOMPARE(int(testAcPanel(*project).unit(2).status), 1);
}

void TestACItem::irReadsRoomTemperature_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("celsius");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("label");
    QTest::newRow("celsius") << 0 << 21 << 21 << "Room 21°C";
    // The simulator is given Celsius, while the item shows the unit the module works in: -10 * 9 /
    // 5 + 32 = 14. The negative value also has to survive as a signed byte.
    QTest::newRow("fahrenheit, below zero") << 1 << -10 << 14 << "Room 14°F";
}

// The controller is asked for firmware, temperature unit and room temperature only. Mode, speed
// and set point are not read back from it; the item takes those from its record.
void TestACItem::irReadsRoomTemperature()
{
    QFETCH(int, unit);
    QFETCH(int, celsius);
    QFETCH(int, shown);
    testIrController(*project).setTemperatureUnit(quint8(unit));
    testIrController(*project).setRoomTemperature(qint8(celsius));

    ACItem item(testClimateRecord(TestProject::kLivingRoom, 1), false, nullptr);
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    const QList<quint16> expected = {Opcode::readFirmwareVersion, Opcode::readTemperatureUnit,
                                     Opcode::readTemperature};
    QCOMPARE(steps(project->bus(), kIr), expected);
    QCOMPARE(framesOf(project->bus(), kIr, Opcode::readTemperature).first().content, bytes({0x00}));
    QCOMPARE(item.getAirConditioner().room_temperature, shown);
    QCOMPARE(column(TestProject::kLivingRoom, 1, "room_temperature").toInt(), shown);
    QCOMPARE(column(TestProject::kLivingRoom, 1, "temperature_unit").toInt(), unit);
    QFETCH(QString, label);
    QCOMPARE(item.roomLabel()->text(), label);
    // A room temperature read from the controller is stored in the row but adds no event to the
    // log.
    QCOMPARE(eventCount("ac_Living IR"), 0);
}

// Switching on sends the power code, then mode, speed and set point; the last code is 24 for cool
// at 24, 42 for heat at 22 and 63 for auto at 23. Fan mode has no set point and sends one code
// after power, and switching off sends a single code. On channel 2 the same sequence comes with
// 100 added to each code.
void TestACItem::irPowerSequence_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QByteArray>("codes");
    // cool 24, heat 22, auto 23
    QTest::newRow("on, cool, high") << 1 << 0 << 0 << 1 << bytes({11, 12, 15, 24});
    QTest::newRow("on, heat, medium") << 1 << 0 << 1 << 2 << bytes({11, 32, 34, 42});
    QTest::newRow("on, auto, auto speed") << 1 << 0 << 3 << 0 << bytes({11, 52, 56, 63});
    QTest::newRow("on, fan") << 1 << 0 << 2 << 1 << bytes({11, 31});
    QTest::newRow("off") << 1 << 1 << 0 << 1 << bytes({10});
    QTest::newRow("bank 2, on, cool, high") << 2 << 0 << 0 << 1 << bytes({111, 112, 115, 124});
}

// The controller confirms nothing that the item waits for, so a press is final at once: the row
// and the event are written before the codes have gone out, and no set timer runs.
void TestACItem::irPowerSequence()
{
    QFETCH(int, channel);
    QFETCH(int, status);
    QFETCH(int, mode);
    QFETCH(int, speed);
    QFETCH(QByteArray, codes);
    airConditioner record = testClimateRecord(TestProject::kLivingRoom, 1);
    record.channel = channel;
    record.status = status;
    record.mode = mode;
    record.speed = speed;
    record.current_cool_temperature = 24;
    record.current_heat_temperature = 22;
    record.current_auto_temperature = 23;
    ACItem item(record, false, nullptr);
    item.show();
    QTRY_VERIFY(item.isDisplayReady());

    QElapsedTimer clock;
    clock.start();
    QVector<qint64> sentAt;
    const auto connection = connect(&PacedFrameQueue::instance(), &PacedFrameQueue::frameSent, this,
                                    [&] { sentAt.append(clock.elapsed()); });
    press(item.powerIcon());
    // Stored and logged at once; the codes follow from the queue.
    QCOMPARE(column(TestProject::kLivingRoom, 1, "status").toInt(), status ? 0 : 1);
    QVERIFY(!lastEvent("ac_Living IR").first.isEmpty());
    // The first code leaves during the press and the rest wait their turn: three of four for cool,
    // none for off.
    QCOMPARE(PacedFrameQueue::instance().pending(), codes.size() - 1);
    QVERIFY(!item.isSetting());

    SimIrController& ir = testIrController(*project);
    QTRY_COMPARE(ir.codes(), codes);
    // The lambda refers to clock and sentAt, while the queue lives on after this case, so the
    // connection has to end before they do.
    disconnect(connection);
    // In order, 50 ms apart (the timer may fire a little early).
    QCOMPARE(sentAt.size(), codes.size());
    for (int i = 1; i < sentAt.size(); ++i)
        QVERIFY2(sentAt[i] - sentAt[i - 1] >= 45, qPrintable(QString::number(sentAt[i] - sentAt[i - 1])));
    for (const SimFrame& f : framesOf(project->bus(), kIr, Opcode::setUniversalSwitch))
        QCOMPARE(int(quint8(f.content[1])), 0xFF);
}

// Unlike a power press, a single change sends only the codes it affects. The steps build on one
// another: the speed and slider codes belong to heat mode because the first step chose it.
void TestACItem::irModeSpeedAndSlider()
{
    airConditioner record = testClimateRecord(TestProject::kLivingRoom, 1);
    record.status = 1;
    record.mode = 0;
    record.speed = 1;
    record.current_cool_temperature = 24;
    record.current_heat_temperature = 22;
    ACItem item(record, false, nullptr);
    item.show();
    QTRY_VERIFY(item.isDisplayReady());
    SimIrController& ir = testIrController(*project);

    ModeSpeedSelectDlg::answerNext(1); // heat
    press(item.modeTile());
    // A new mode is followed by that mode's own set point: 32 for heat, then 42 for the stored 22
    // degrees. The speed did not change and gets no code.
    QTRY_COMPARE(ir.codes(), bytes({32, 42}));
    QCOMPARE(column(TestProject::kLivingRoom, 1, "mode").toInt(), 1);
    // No read has run on this item, so the room temperature in the text is the one its record
    // started with.
    QCOMPARE(lastEvent("ac_Living IR").first,
             QString("room temperature is 0°C,heat mode,setting temperature is 22°C,high speed"));

    // The controller collects codes until it is cleared, and each comparison expects those of its
    // own step alone.
    ir.clearCodes();
    ModeSpeedSelectDlg::answerNext(3); // low
    press(item.speedTile());
    QTRY_COMPARE(ir.codes(), bytes({33}));
    QCOMPARE(column(TestProject::kLivingRoom, 1, "speed").toInt(), 3);

    ir.clearCodes();
    // The slider now works on the heat set point: 25 degrees goes out as code 45, and the cool set
    // point is not involved.
    item.slider()->slider()->setValue(25); // heat limits 16..30
    QTRY_COMPARE(ir.codes(), bytes({45}));
    QCOMPARE(column(TestProject::kLivingRoom, 1, "current_heat_temperature").toInt(), 25);
    QVERIFY(!item.isSetting());
}

// The item is deleted while all codes but the first are still waiting. The queue owns them by
// then, so the controller must receive the complete sequence.
void TestACItem::irCodesOutliveTheItem()
{
    airConditioner record = testClimateRecord(TestProject::kLivingRoom, 1);
    record.status = 0;
    record.mode = 0;
    record.speed = 1;
    record.current_cool_temperature = 24;
    auto* item = new ACItem(record, false, nullptr);
    item->show();
    QTRY_VERIFY(item->isDisplayReady());
    press(item->powerIcon());
    delete item;
    QTRY_COMPARE(testIrController(*project).codes(), bytes({11, 12, 15, 24}));
}

// Each row gives the limits as text, a mode and a set point, then the text the event gains and the
// event's type: 1 when a limit is exceeded, else 0. A limit that is empty or not a number is not
// checked, and the other one still applies.
void TestACItem::limitAlerts_data()
{
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("setPoint");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("type");
    const QString lower20 = ",the lower effective temperature limit(20°C) has been exceeded";
    const QString upper26 = ",the upper effective temperature limit(26°C) has been exceeded";

    QTest::newRow("no limits") << "" << "" << 0 << 40 << "" << 0;
    QTest::newRow("limits not numbers") << "cold" << "warm" << 0 << 5 << "" << 0;
    QTest::newRow("only low, below") << "20" << "" << 0 << 18 << lower20 << 1;
    QTest::newRow("only low, above it") << "20" << "" << 0 << 40 << "" << 0;
    QTest::newRow("only high, above") << "" << "26" << 0 << 30 << upper26 << 1;
    QTest::newRow("both, inside") << "20" << "26" << 0 << 24 << "" << 0;
    // A set point equal to the limit does not exceed it: 26 against an upper limit of 26 logs no
    // alert.
    QTest::newRow("both, at the limits") << "20" << "26" << 0 << 26 << "" << 0;
    QTest::newRow("both, below") << "20" << "26" << 0 << 18 << lower20 << 1;
    QTest::newRow("both, above") << "20" << "26" << 0 << 30 << upper26 << 1;
    QTest::newRow("both, heat above") << "20" << "26" << 1 << 30 << upper26 << 1;
    QTest::newRow("both, auto below") << "20" << "26" << 3 << 10 << lower20 << 1;
    // Fan mode has no set point, so the 40 left in the record is neither logged nor compared with
    // the limits.
    QTest::newRow("both, fan not checked") << "20" << "26" << 2 << 40 << "" << 0;
}

// The event is made straight from the record, without showing the item or reading the panel, so
// each part of the text follows from the row.
void TestACItem::limitAlerts()
{
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(int, mode);
    QFETCH(int, setPoint);
    QFETCH(QString, suffix);
    QFETCH(int, type);
    setIndoorLimits(low, high);

    airConditioner record = testClimateRecord(TestProject::kLivingRoom, 0);
    record.status = 1;
    record.mode = mode;
    record.speed = 3;
    record.room_temperature = 23;
    // The three set points are equal, so the row's number applies whichever mode it picks.
    record.current_cool_temperature = setPoint;
    record.current_heat_temperature = setPoint;
    record.current_auto_temperature = setPoint;
    ACItem item(record, false, nullptr);
    item.generateLog();

    static const char* const modes[] = {"cool", "heat", "fan", "auto"};
    QString text = QString("room temperature is 23°C,%1 mode").arg(modes[mode]);
    if (mode != 2)
        text += QString(",setting temperature is %1°C").arg(setPoint);
    // The alert stands between set point and speed. Heat at 30 with an upper limit of 26 gives
    // "...,heat mode,setting temperature is 30°C,the upper effective temperature limit(26°C) has
    // been exceeded,low speed".
    text += suffix + ",low speed";
    const auto logged = lastEvent("ac_Living AC");
    QCOMPARE(logged.first, text);
    QCOMPARE(logged.second, type);
}

void TestACItem::display_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("roomType");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("sliderShown");
    QTest::addColumn<bool>("tilesShown");
    QTest::addColumn<int>("modeTile");
    QTest::addColumn<int>("speedTile");
    QTest::addColumn<bool>("roomShown");
    // cool 24 (16..30), heat 22 (17..29), auto 23 (18..28)
    QTest::newRow("cool") << 1 << 0 << 1 << 0 << "24°C" << true << true << 0 << 1 << true;
    QTest::newRow("heat") << 1 << 1 << 2 << 0 << "22°C" << true << true << 1 << 2 << true;
    QTest::newRow("auto") << 1 << 3 << 3 << 0 << "23°C" << true << true << 3 << 3 << true;
    QTest::newRow("fan") << 1 << 2 << 0 << 0 << "FAN" << false << true << 2 << 0 << true;
    // Mode 4 and speed 7 are outside what the tiles can show: both tiles fall back to 0, and the
    // set point and slider are those of cool.
    QTest::newRow("mode 4 shows cool") << 1 << 4 << 7 << 0 << "24°C" << true << true << 0 << 0 << true;
    // Off hides the slider and both tiles, yet the tiles still hold the record's mode and speed,
    // ready for the next time the unit is on.
    QTest::newRow("off") << 0 << 1 << 1 << 0 << "OFF" << false << false << 1 << 1 << true;
    QTest::newRow("room temperature hidden") << 1 << 0 << 1 << 1 << "24°C" << true << true << 0 << 1 << false;
}

void TestACItem::display()
{
    QFETCH(int, status);
    QFETCH(int, mode);
    QFETCH(int, speed);
    QFETCH(int, roomType);
    airConditioner record = testClimateRecord(TestProject::kLivingRoom, 0);
    record.status = status;
    record.mode = mode;
    record.speed = speed;
    record.room_temperature_type = roomType;
    record.current_cool_temperature = 24;
    record.current_heat_temperature = 22;
    record.current_auto_temperature = 23;
    // The limits differ per mode, in the order cool-heat-auto, so a slider that took another
    // mode's range would be noticed: cool starts at 16, heat at 17, auto at 18.
    qstrcpy(record.low_limit, "16-17-18");
    qstrcpy(record.high_limit, "30-29-28");
    ACItem item(record, false, nullptr);
    item.show();
    QCOMPARE(item.size(), QSize(500, 320));
    // The record is not on display yet right after show(); the label still has its starting text
    // until the first display has run.
    QCOMPARE(item.setPointLabel()->text(), QString("0°C"));
    QTRY_VERIFY(item.isDisplayReady());

    QFETCH(QString, label);
    QFETCH(bool, sliderShown);
    QFETCH(bool, tilesShown);
    QFETCH(int, modeTile);
    QFETCH(int, speedTile);
    QFETCH(bool, roomShown);
    QCOMPARE(item.setPointLabel()->text(), label);
    QCOMPARE(item.slider()->isVisible(), sliderShown);
    QCOMPARE(item.modeTile()->isVisible(), tilesShown);
    QCOMPARE(item.speedTile()->isVisible(), tilesShown);
    QCOMPARE(item.modeTile()->value(), modeTile);
    QCOMPARE(item.speedTile()->value(), speedTile);
    QCOMPARE(item.roomLabel()->isVisible(), roomShown);
    QCOMPARE(item.thermometerIcon()->isVisible(), roomShown);
    QCOMPARE(item.nameLabel()->text(), QString("Living AC"));
    // The fallback for mode 4 covers input as well as display: the slider has cool's minimum,
    // moving it changes the cool set point and starts a command, and the event says cool mode.
    if (sliderShown && mode == 4) {
        // The slider changes the cool set point.
        QCOMPARE(item.slider()->slider()->minimum(), 16);
        item.slider()->slider()->setValue(20);
        QCOMPARE(item.getAirConditioner().current_cool_temperature, 20);
        QVERIFY(item.isSetting());
        item.generateLog();
        QVERIFY(lastEvent("ac_Living AC").first.contains("cool mode"));
    }
    if (mode == 2) {
        // Fan: slider signals change nothing.
        const airConditioner before = item.getAirConditioner();
        item.slider()->slider()->setValue(item.slider()->value() + 1);
        QCOMPARE(item.getAirConditioner().current_cool_temperature, before.current_cool_temperature);
        QVERIFY(!item.isSetting());
    }
}

// Until the first display the slider does not yet represent the record. Taking its signals then
// would overwrite the stored set point and send a command that nobody asked for.
void TestACItem::sliderIgnoredBeforeFirstDisplay()
{
    airConditioner record = testClimateRecord(TestProject::kLivingRoom, 0);
    record.status = 1;
    ACItem item(record, false, nullptr);
    item.show();
    // The range is widened by hand so that 33 is a value the slider can really take.
    item.slider()->setRange(0, 40);
    item.slider()->slider()->setValue(33);
    // This shows that the move came early enough: the event loop has not run since show(), so the
    // first display is still to come.
    QVERIFY(!item.isDisplayReady());
    QCOMPARE(item.getAirConditioner().current_cool_temperature, record.current_cool_temperature);
    QVERIFY(!item.isSetting());
}

// For a type the item has no frames for, polls and commands still run their ten ticks and end in
// the lost connection notice, one for each, without a frame on the bus.
void TestACItem::unknownTypeSendsNothing()
{
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    airConditioner record = testClimateRecord(TestProject::kLivingRoom, 0);
    record.air_conditioner_type = 2;
    ACItem item(record, false, nullptr);
    item.show();
    item.getStatus(0);
    QCOMPARE(tickPoll(item, project->bus()), 10);
    QCOMPARE(notices.count(), 1);
    QVERIFY(item.status());
    QCOMPARE(notices.first().first().toString(), QString("Living AC lost connection"));
    item.setStatus();
    QCOMPARE(tickSet(item, project->bus()), 10);
    QCOMPARE(notices.count(), 2);
    QCOMPARE(project->bus().receivedCount(), 0);
}

void TestACItem::unknownTypeCommandCountsItsTicks()
{
    QFETCH(int, action);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    airConditioner record = testClimateRecord(TestProject::kLivingRoom, 0);
    record.air_conditioner_type = 2;
    record.status = 1;
    ACItem item(record, false, nullptr);
    item.show();
    QTRY_VERIFY(item.isDisplayReady());
    if (action == 0)
        QTest::mouseClick(item.powerIcon(), Qt::LeftButton);
    else
        item.slider()->setValue(item.slider()->value() + 1);
    // The press is taken and counted like a panel's, but nothing goes out.
    QVERIFY(item.isSetting());
    // A power press counts its first try at once and is given up after 10 ticks. A slider move
    // waits one tick before its first try, which makes 11.
    QCOMPARE(tickSet(item, project->bus()), action == 0 ? 10 : 11);
    QVERIFY(!item.isSetting());
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.at(0).at(0).toString(), QString("%1 lost connection").arg(QString::fromUtf8(record.remark)));
    QCOMPARE(project->bus().receivedCount(), 0);
}

void TestACItem::unknownTypeCommandCountsItsTicks_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("power press") << 0;
    QTest::newRow("slider move") << 1;
}

// Firmware and temperature unit are read without naming a unit, so they succeed and the version is
// kept. The read stops at the mode and speed offer, the first request that depends on the channel,
// and ends in one notice without finishing.
void TestACItem::panelChannelZeroGivesUp()
{
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    airConditioner record = testClimateRecord(TestProject::kLivingRoom, 0);
    record.channel = 0;
    ACItem item(record, false, nullptr);
    item.show();
    item.getStatus(0);
    QVERIFY(tickPoll(item, project->bus()) != kBusStuck);
    QVERIFY(item.status());
    QCOMPARE(notices.count(), 1);
    QVERIFY(!item.isFinished());
    QCOMPARE(QString(item.getAirConditioner().version), QString("SIM-1.00"));
    const QList<quint16> expected = {Opcode::readFirmwareVersion, Opcode::readTemperatureUnit,
                                     Opcode::readAcModeSpeedFlags};
    QCOMPARE(steps(project->bus(), kPanel), expected);
}

// The record keeps at most 127 characters of the version, and the row stores the same shortened
// text. The overlong reply must not stop the rest of the read.
void TestACItem::longVersionIsCut()
{
    SimDevice* device = project->bus().device(TestProject::kSubnet, kPanel);
    device->setFirmware(QByteArray(200, 'V'));
    ACItem item(testClimateRecord(TestProject::kLivingRoom, 0), false, nullptr);
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    // The panel is shared, so its usual version comes back before the comparisons, which would
    // leave the case early if they failed.
    device->setFirmware("SIM-1.00");
    QCOMPARE(QByteArray(item.getAirConditioner().version), QByteArray(127, 'V'));
    QCOMPARE(column(TestProject::kLivingRoom, 0, "version").toString(), QString(127, 'V'));
}

QTEST_MAIN(TestACItem)
#include "tst_ac_item.moc"
