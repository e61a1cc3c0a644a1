/*
 * Presses mood tiles and checks what their runs send on a simulated bus: which modules get frames,
 * in what order, with what bytes and how far apart, and what is reported at the end. The tests
 * write a mood's rows straight into the tables of a fresh TestProject and build a MoodItem from a
 * record whose flags say which kinds of rows count. A press starts the run, which goes on from the
 * event loop, so the tests wait for its finished signal, and then for the frames or a quiet bus,
 * before they read what arrived. The socket is global and outlives each project, so a test that
 * closes it has to open it again.
 */
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "link/PendingCommands.h"
#include "items/LightItem.h"
#include "moods/MoodItem.h"
#include "store/CppSQLite3DB.h"
#include "support/HandTicks.h"
#include "support/QuietBus.h"
#include "support/TestProjectLights.h"
#include "support/TestProject.h"

namespace {
// The record and the row helpers share these two ids; a run finds its rows only when both agree.
constexpr int kMood = 1;
constexpr int kRoom = TestProject::kLivingRoom;

// One value serves all four flags: 1 lets the run take lights, climate and commands, 0 makes it
// skip them even when rows exist. The remaining fields are zero from the braces, and qstrncpy ends
// both names with a null within their size.
mood moodRecord(int flags)
{
    mood m{};
    m.mood_id = kMood;
    m.room_id = kRoom;
    m.light_bool = flags;
    m.ac1_bool = flags;
    m.floor_heat1_bool = flags;
    m.diy_bool = flags;
    qstrncpy(m.mood_name, "Evening", sizeof m.mood_name);
    qstrncpy(m.mood_icon_name, "moods_7", sizeof m.mood_icon_name);
    return m;
}

// The subnet is always 1. What brightness holds depends on the type: a plain level, or several
// values packed into one number, as the rows in capturedMoodRuns show. QVERIFY in a helper returns
// from the helper only, so the calling test runs on, already marked as failed.
void addLightRow(int lightId, int type, int rgb, int device, int channel, int brightness, int usId = 0)
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood_light_status(mood_id,light_id,light_type,light_remark,subnet_id,"
                                 "device_id,channel,brightness,us_id,fade,rgb,original_type,room_id) "
                                 "values(?,?,?,'',1,?,?,?,?,0,?,0,?)",
                                 {kMood, lightId, type, device, channel, brightness, usId, rgb, kRoom}));
}

// The last two arguments are bound in the opposite order: temperature goes to current_temperature,
// which comes before current_cool_temperature in the column list. The heat, auto and dry set
// points are fixed at 24.
void addClimateRow(int no, int type, int device, int channel, int status, int mode, int cool, int temperature)
{
    QVERIFY(gl_sqlite3db.execDML(
        "insert into tbl_mood_air_conditioner_status(mood_id,air_conditioner_no,air_conditioner_type,remark,subnet_id,"
        "device_id,channel,status,mode,speed,current_temperature,current_cool_temperature,current_heat_temperature,"
        "current_auto_temperature,current_dry_temperature,temperature_unit,original_type,room_id) "
        "values(?,?,?,'',1,?,?,?,?,1,?,?,24,24,24,0,0,?)",
        {kMood, no, type, device, channel, status, mode, temperature, cool, kRoom}));
}

void addCommandRow(int commandId, int type, int device, int p1, int p2, int p3, int p4)
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood_command(command_id,mood_id,subnet_id,device_id,command_type,"
                                 "prm1,prm2,prm3,prm4,room_id) values(?,?,1,?,?,?,?,?,?,?)",
                                 {commandId, kMood, device, type, p1, p2, p3, p4, kRoom}));
}

// Delivers the press directly and at once, so the tile need not be shown and has handled it when
// this returns. sendEvent does not take ownership, so the event can live on the stack.
void press(QWidget* w)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}
} // namespace

class TestMoodRun : public QObject
{
    Q_OBJECT
private slots:
    void capturedMoodRuns();
    void emptyMoodStillReports();
    void failedSendIsReported();
    void runsFollowOneAnother();
    void newestWordForALight_data();
    void newestWordForALight();
    void olderReadLeavesTheMood();
    void picture();
};

void TestMoodRun::newestWordForALight_data()
{
    QTest::addColumn<bool>("commandAfterStart");
    QTest::newRow("a command repeated for the light when the run starts") << false;
    QTest::newRow("a command for the light started while the run sends") << true;
}

// A run's frame for a light ends a command still repeated for it; a command started for the
// light after the run was is the newer word, and the run's frame for it is left out.
void TestMoodRun::newestWordForALight()
{
    QFETCH(bool, commandAfterStart);
    TestProject project;
    BusSimulator& bus = project.bus();
    addLightRow(1, 1, 0, 10, 1, 100);
    addLightRow(2, 1, 0, 11, 1, 50);
    // Names subnet 1, device 11, channel 1, the same output as the second light row; only then do
    // the run and the command compete.
    const CommandTarget second(1, 11, CommandTarget::LightChannel, 1);
    int ended = 0;
    // Only the address is used, as the key under which the command is claimed and released.
    const int owner = 0;
    const auto command = [&] { PendingCommands::instance().claim(&owner, {second}, [&ended] { ++ended; }); };
    // PendingCommands outlives the test and its callback refers to the local counter, so the claim
    // must go even when a check returns early. The guard is declared after the counter and
    // therefore runs before the counter is gone.
    const auto release = qScopeGuard([&] { PendingCommands::instance().release(&owner); });

    QWidget host;
    MoodItem item(moodRecord(1), &host);
    QSignalSpy done(&item.run(), &MoodRun::finished);
    bus.clearReceived();
    if (!commandAfterStart)
        command();
    press(&item);
    // The first frame goes out at once, the second a pause later.
    if (commandAfterStart)
        command();
    QVERIFY(done.wait(30000));
    QVERIFY(waitForQuietBus(bus));
    QList<int> devices;
    for (const SimFrame& frame : bus.received())
        if (frame.opcode == Opcode::setChannelLevel)
            devices << frame.targetDevice;
    // With the command claimed first, the run takes over light 2: devices 10 and 11 both get a
    // frame and the command is ended once. Claimed after the press, the command stands: only
    // device 10 gets a frame and the counter stays 0.
    const QList<int> expected = commandAfterStart ? QList<int>{10} : QList<int>{10, 11};
    QCOMPARE(devices, expected);
    QCOMPARE(ended, commandAfterStart ? 0 : 1);
}

// A light's tile reads its module and the reply is held back; a mood sets the light and the
// module confirms it; then the held reply comes, telling the level from before the mood. The
// tile, its stored row and the module end at the mood's level.
void TestMoodRun::olderReadLeavesTheMood()
{
    TestProject project;
    addTestLights(project);
    BusSimulator& bus = project.bus();
    addLightRow(TestLights::Dimmer, 1, 0, TestLights::kRelayModule, 2, 100);
    LightItem tile(testLightRecord(TestLights::Dimmer), false);
    tile.show();
    // Must be set before the read is started, or its reply would come straight through.
    bus.holdNext(Opcode::readChannelStatus, 1);
    tile.getStatus(0);
    // The tile's status slot is called by hand until the module has answered and the answer sits
    // in the simulator. Only then is the read known to be older than the mood.
    QVERIFY(tickUntil(bus, [&bus] { return bus.repliesHeld() == 1; }, [&tile] { tile.slotsGetStatus(); }));

    QWidget host;
    MoodItem item(moodRecord(1), &host);
    QSignalSpy done(&item.run(), &MoodRun::finished);
    press(&item);
    QVERIFY(done.wait(30000));
    QVERIFY(waitForQuietBus(bus));
    SimDevice* module = bus.device(TestLights::kSubnet, TestLights::kRelayModule);
    // Both are at 100 before the old reply is let go, so a wrong level further down can only come
    // from that reply.
    QCOMPARE(module->lightLevel(2), 100);
    QCOMPARE(tile.getLight().brightness[0], 100);

    QCOMPARE(bus.releaseHeld(), 1);
    QVERIFY(waitForQuietBus(bus));
    QCOMPARE(tile.getLight().brightness[0], 100);
    // The table is read as well as the tile, since an old level could be written there even if the
    // tile kept the right one.
    QSqlQuery stored = gl_sqlite3db.execQuery("select brightness from tbl_light where light_id=?", {TestLights::Dimmer});
    QVERIFY(stored.next());
    QCOMPARE(stored.value(0).toInt(), 100);
    QCOMPARE(module->lightLevel(2), 100);
}

// Runs a mood with every kind of row and checks the whole exchange. The lights give 8 frames (1
// for the first, 3 for the RGB light, 1 each for devices 12 and 13, 2 for device 14), the climate
// rows 1, 4 and 2, and the commands 2, which makes 17.
void TestMoodRun::capturedMoodRuns()
{
    TestProject project;
    BusSimulator& bus = project.bus();
    addLightRow(1, 0, 0, 10, 1, 100);
    addLightRow(3, 2, 1, 11, 1, 50);
    addLightRow(3, 2, 2, 11, 2, 60);
    addLightRow(3, 2, 3, 11, 3, 70); // no fourth row
    // Three values packed into one number: 0x11, 0xAA and 0x33 are 17, 170 and 51. The frame
    // carries them with a zero before the last.
    addLightRow(4, 6, 0, 12, 1, 0x11AA33);
    addLightRow(5, 7, 0, 13, 1, 0, 3);
    // 75 in the high byte and 30 in the low one, 19230 in all. They leave as two frames, to
    // channel 5 and to channel 105, which is 5 + 100.
    addLightRow(6, 8, 0, 14, 5, (75 << 8) | 30);
    // The climate rows go in as numbers 1, 0, 2 but are sent by number: device 20 first, then 21,
    // then 30.
    addClimateRow(1, 1, 21, 1, 1, 0, 35, 0); // IR, cool set point out of range
    addClimateRow(0, 0, 20, 1, 1, 0, 24, 0); // panel, channel 1
    addClimateRow(2, 0, 30, 1, 1, 0, 0, 24); // floor heating
    // Commands run by command id, not in the order they were inserted: the silent type 94, with id
    // 1, comes first, so its pause falls before the frame to device 40.
    addCommandRow(2, 112, 40, 5, 2, 80, 3);
    addCommandRow(1, 94, 41, 1, 1, 0, 0);
    addCommandRow(3, 85, 41, 1, 2, 0, 0);

    QWidget host;
    MoodItem item(moodRecord(1), &host);
    QCOMPARE(item.size(), QSize(500, 320));
    // Both spies are attached before the press, because the first frame leaves at once and a
    // signal sent before a spy exists is lost.
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    QSignalSpy done(&item.run(), &MoodRun::finished);
    bus.clearReceived();
    press(&item);
    QVERIFY(item.run().isRunning());
    press(&item); // ignored while running
    QVERIFY(done.wait(30000));
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(0).toBool(), true);
    QCOMPARE(notices.last().at(0).toString(), QString("Send successfully"));
    // The run can finish before its last frame has been taken in by the simulator, so the count is
    // waited for and then compared exactly.
    QVERIFY(bus.waitForFrames(17, 10000));
    const QList<SimFrame> frames = bus.received();
    QCOMPARE(frames.size(), 17);

    auto target = [&](int i) { return frames.at(i).targetDevice; };
    const QList<int> devices{10, 11, 11, 11, 12, 13, 14, 14, 20, 21, 21, 21, 21, 30, 30, 40, 41};
    for (int i = 0; i < devices.size(); ++i)
        QCOMPARE(int(target(i)), devices.at(i));

    // The length is passed because the contents hold zero bytes, at which a plain string
    // constructor would stop.
    QCOMPARE(frames.at(3).content, QByteArray("\x03\x46\x00\x00", 4));         // RGB third channel 70
    QCOMPARE(frames.at(4).content, QByteArray("\x01\x11\xAA\x00\x33", 5));     // HSB 17, 170, 51
    QCOMPARE(frames.at(5).content, QByteArray("\x01\x00", 2));                 // scene 0 while brightness 0
    QCOMPARE(frames.at(6).content, QByteArray("\x05\x4B\x00\x00", 4));         // DT8 level 75 on channel 5
    QCOMPARE(frames.at(7).content, QByteArray("\x69\x1E\x00\x00", 4));         // 30 on channel 105
    QCOMPARE(frames.at(15).opcode, quint16(Opcode::upbCommand));
    // After the leading 1 come the row's four parameters 5, 2, 80 (0x50) and 3.
    QCOMPARE(frames.at(15).content, QByteArray("\x01\x05\x02\x50\x03", 5));
    QCOMPARE(frames.at(16).opcode, quint16(Opcode::runScene));
    QCOMPARE(frames.at(16).content, QByteArray("\x01\x02\x00\x00", 4));

    for (int i = 1; i < frames.size(); ++i)
        QVERIFY2(frames.at(i).arrivedMs - frames.at(i - 1).arrivedMs >= 40,
                 qPrintable(QString("frames %1 and %2 too close").arg(i - 1).arg(i)));
    // the command of type 94 sends nothing but keeps its pause
    QVERIFY(frames.at(15).arrivedMs - frames.at(14).arrivedMs >= 90);
    // 17 frames have 16 gaps, and the silent command adds one more pause: 17 pauses of 50 ms are
    // 850 ms, less 60 ms of tolerance.
    QVERIFY(frames.last().arrivedMs - frames.first().arrivedMs >= 17 * 50 - 60);
}

void TestMoodRun::emptyMoodStillReports()
{
    TestProject project;
    BusSimulator& bus = project.bus();
    // The row exists but light_bool is 0, so it is the flag that makes the mood empty.
    addLightRow(1, 0, 0, 10, 1, 100);
    MoodItem item(moodRecord(0));
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    bus.clearReceived();
    press(&item);
    // At once, or one code gap after the previous case's last code.
    QTRY_COMPARE(notices.count(), 1);
    QCOMPARE(notices.at(0).at(0).toString(), QString("Send successfully"));
    QVERIFY(waitForQuietBus(bus));
    QCOMPARE(bus.receivedCount(), 0);
}

void TestMoodRun::failedSendIsReported()
{
    TestProject project;
    project.bus();
    addLightRow(1, 0, 0, 10, 1, 100);
    // With the socket closed the frame cannot be sent, which has to show in both the finished
    // signal and the notice.
    gl_socket.closeSocket();
    MoodItem item(moodRecord(1));
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    QSignalSpy done(&item.run(), &MoodRun::finished);
    press(&item);
    QVERIFY(done.wait(30000));
    QCOMPARE(done.at(0).at(0).toBool(), false);
    QVERIFY(notices.last().at(0).toString() != QString("Send successfully"));
    // The socket is global and the next test sends through it.
    gl_socket.createSocket();
}

void TestMoodRun::runsFollowOneAnother()
{
    TestProject project;
    BusSimulator& bus = project.bus();
    for (int light = 1; light <= 3; ++light)
        addLightRow(light, 0, 0, 10, light, 100);
    mood second = moodRecord(1);
    second.mood_id = kMood + 1;
    for (int light = 1; light <= 3; ++light) {
        // Written out here because addLightRow always uses kMood. Device 11 instead of 10 lets the
        // frames tell which run they belong to.
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood_light_status(mood_id,light_id,light_type,light_remark,"
                                     "subnet_id,device_id,channel,brightness,us_id,fade,rgb,original_type,room_id) "
                                     "values(?,?,0,'',1,11,?,0,0,0,0,0,?)",
                                     {second.mood_id, light, light, kRoom}));
    }
    MoodItem first(moodRecord(1));
    MoodItem later(second);
    QSignalSpy firstDone(&first.run(), &MoodRun::finished);
    QSignalSpy laterDone(&later.run(), &MoodRun::finished);
    bus.clearReceived();
    // A second mood pressed while the first is still sending follows it whole.
    press(&first);
    press(&later);
    QVERIFY(laterDone.wait(30000));
    // Only the later run was waited for; the first must have finished by then.
    QCOMPARE(firstDone.count(), 1);
    QVERIFY(bus.waitForFrames(6, 10000));
    const QList<SimFrame> frames = bus.received();
    QList<int> devices;
    for (const SimFrame& f : frames)
        devices << f.targetDevice;
    QCOMPARE(devices, (QList<int>{10, 10, 10, 11, 11, 11}));
    // The gap must also hold where one run hands over to the next, between frames 2 and 3.
    for (int i = 1; i < frames.size(); ++i)
        QVERIFY2(frames.at(i).arrivedMs - frames.at(i - 1).arrivedMs >= 40,
                 qPrintable(QString("frames %1 and %2 too close").arg(i - 1).arg(i)));
}

void TestMoodRun::picture()
{
    TestProject project;
    // A built-in icon name is turned into a resource path.
    QCOMPARE(MoodItem(moodRecord(0)).picturePath(), QString(":/myImages/jpg/moods/moods_7.jpg"));
    mood m = moodRecord(0);
    qstrncpy(m.mood_icon_name, "photo_Mood_12", sizeof m.mood_icon_name);
    // A name starting with photo_ refers to a file in the project folder, and the path is empty
    // while that file is not there. Creating it empty is enough, as only its existence counts
    // here.
    QVERIFY(MoodItem(m).picturePath().isEmpty());
    QFile file(project.projectFolder() + "/photo_Mood_12.png");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(MoodItem(m).picturePath(), project.projectFolder() + "/photo_Mood_12.png");
}

QTEST_MAIN(TestMoodRun)
#include "tst_mood_run.moc"
