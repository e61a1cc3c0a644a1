// The paced frame queue and a project that closes: the mood frames and infrared codes the old
// project queued and has not sent yet never reach the bus.

#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "items/ACItem.h"
#include "items/PacedFrameQueue.h"
#include "link/BroadcastSocket.h"
#include "link/DeviceCommands.h"
#include "link/Opcodes.h"
#include "material/QtMaterialLabel.h"
#include "moods/MoodRun.h"
#include "sim/SimAirConditioner.h"
#include "store/StoreGlobals.h"
#include "support/HandTicks.h"
#include "support/QuietBus.h"
#include "support/TestProjectClimate.h"

namespace
{
constexpr int kMood = 1;
constexpr int kRoom = TestProject::kLivingRoom;
constexpr int kMoodLights = 12;
// No device answers here: a frame that only marks the end of what the queue holds.
constexpr int kMarkerDevice = 99;

// A mood of the living room with a dozen dimmer channels and the infrared air conditioner
// switched on in cool mode: sixteen frames.
mood storeMood()
{
    gl_sqlite3db.execDML("delete from tbl_mood_light_status");
    gl_sqlite3db.execDML("delete from tbl_mood_air_conditioner_status");
    for (int i = 1; i <= kMoodLights; ++i)
        gl_sqlite3db.execDML("insert into tbl_mood_light_status(mood_id,light_id,light_type,light_remark,subnet_id,"
                             "device_id,channel,brightness,us_id,fade,rgb,original_type,room_id) "
                             "values(?,?,1,'',?,?,?,50,0,0,0,0,?)",
                             {kMood, i, TestProject::kSubnet, TestProject::kLightBase + (i - 1) / 4, 1 + (i - 1) % 4,
                              kRoom});
    gl_sqlite3db.execDML(
        "insert into tbl_mood_air_conditioner_status(mood_id,air_conditioner_no,air_conditioner_type,remark,subnet_id,"
        "device_id,channel,status,mode,speed,current_temperature,current_cool_temperature,current_heat_temperature,"
        "current_auto_temperature,current_dry_temperature,temperature_unit,original_type,room_id) "
        "values(?,1,1,'',?,?,1,1,0,1,0,24,24,24,24,0,0,?)",
        {kMood, TestProject::kSubnet, TestClimate::kIr, kRoom});
    mood m{};
    m.mood_id = kMood;
    m.room_id = kRoom;
    m.light_bool = 1;
    m.ac2_bool = 1;
    return m;
}
} // namespace

class TestPacedQueueClosing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void closingDropsWhatTheProjectQueued_data();
    void closingDropsWhatTheProjectQueued();

private:
    std::unique_ptr<TestProject> project;
};

void TestPacedQueueClosing::initTestCase()
{
    project = std::make_unique<TestProject>();
    addTestClimate(*project);
    DeviceItem::setTickInterval(kNoTick);
}

void TestPacedQueueClosing::init()
{
    QTRY_VERIFY_WITH_TIMEOUT(PacedFrameQueue::instance().isIdle(), 15000);
    QVERIFY(waitForQuietBus(project->bus()));
    testIrController(*project).clearCodes();
    project->bus().clearReceived();
}

void TestPacedQueueClosing::closingDropsWhatTheProjectQueued_data()
{
    QTest::addColumn<bool>("moodRun");
    QTest::addColumn<bool>("infrared"); // the infrared air conditioner switched on from its tile
    QTest::addColumn<int>("queued");    // frames queued in all
    QTest::newRow("mood run") << true << false << kMoodLights + 4;
    QTest::newRow("infrared codes of an air conditioner") << false << true << 4;
    QTest::newRow("mood run, then infrared codes") << true << true << kMoodLights + 8;
}

void TestPacedQueueClosing::closingDropsWhatTheProjectQueued()
{
    QFETCH(bool, moodRun);
    QFETCH(bool, infrared);
    QFETCH(int, queued);
    BusSimulator& bus = project->bus();
    PacedFrameQueue& queue = PacedFrameQueue::instance();
    QSignalSpy sent(&queue, &PacedFrameQueue::frameSent);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);

    airConditioner record = testClimateRecord(kRoom, 1);
    record.status = 0;
    record.mode = 0;
    ACItem item(record, false, nullptr);
    if (infrared) {
        item.show();
        QTRY_VERIFY(item.isDisplayReady());
    }
    // Everything is queued before the queue sends its second frame.
    MoodRun run;
    if (moodRun)
        QVERIFY(run.start(storeMood()));
    if (infrared)
        QTest::mouseClick(item.powerIcon(), Qt::LeftButton);
    // The mood's notice is queued after its last frame.
    QCOMPARE(queue.pending() + sent.count(), queued + (moodRun ? 1 : 0));

    QVERIFY(sent.count() > 0 || sent.wait(5000));
    emit gl_socket.signalsProjectClosing();
    const int before = sent.count();
    QVERIFY(before < queued);
    QCOMPARE(queue.pending(), 0);
    QVERIFY(queue.isIdle());

    // A frame queued now comes after anything the queue would still have sent.
    queue.add({[] { fn_getFirmwareVersion(TestProject::kSubnet, kMarkerDevice); }});
    QTRY_VERIFY_WITH_TIMEOUT(!bus.received().isEmpty() && bus.received().last().targetDevice == kMarkerDevice, 15000);
    QVERIFY(waitForQuietBus(bus));
    QCOMPARE(bus.receivedCount(), before + 1);
    QCOMPARE(sent.count(), before + 1);
    QCOMPARE(bus.received().last().opcode, quint16(Opcode::readFirmwareVersion));
    // The codes the infrared controller replayed are those sent before the close.
    int codes = 0;
    for (const SimFrame& f : bus.received())
        if (f.targetDevice == TestClimate::kIr)
            ++codes;
    QCOMPARE(testIrController(*project).codes().size(), codes);
    QVERIFY(!run.isRunning());
    // The old project's run gives no notice of its end.
    QCOMPARE(notices.count(), 0);
}

QTEST_MAIN(TestPacedQueueClosing)
#include "tst_paced_queue_closing.moc"
