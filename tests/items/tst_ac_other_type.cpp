// An air conditioner of a type the program does not know (neither panel nor infrared): what a
// choice on its mode or fan-speed tile shows, sends, stores and logs.

#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "ClimateTestSupport.h"
#include "items/ACItem.h"
#include "items/ModeSpeedSelectDlg.h"
#include "items/PacedFrameQueue.h"
#include "link/BroadcastSocket.h"
#include "shell/ModeSpeedItem.h"
#include "sim/SimAirConditioner.h"
#include "support/TestProjectClimate.h"

using namespace ClimateTest;

class TestAcOtherType : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void tileChoiceIsShownAndSendsNothing_data();
    void tileChoiceIsShownAndSendsNothing();

private:
    std::unique_ptr<TestProject> project;
};

void TestAcOtherType::initTestCase()
{
    project = std::make_unique<TestProject>();
    DeviceItem::setTickInterval(kNoTick);
}

void TestAcOtherType::init()
{
    QVERIFY(settle(project->bus()));
    addTestClimate(*project);
    gl_sqlite3db.execDML("delete from tbl_log");
    ModeSpeedSelectDlg::clearAnswers();
    project->bus().clearReceived();
}

void TestAcOtherType::tileChoiceIsShownAndSendsNothing_data()
{
    QTest::addColumn<bool>("modeTile");
    QTest::addColumn<int>("chosen");
    QTest::newRow("mode tile, heat") << true << 1;
    QTest::newRow("mode tile, fan") << true << 2;
    QTest::newRow("speed tile, low") << false << 3;
    QTest::newRow("speed tile, auto") << false << 0;
}

void TestAcOtherType::tileChoiceIsShownAndSendsNothing()
{
    QFETCH(bool, modeTile);
    QFETCH(int, chosen);
    const char* field = modeTile ? "mode" : "speed";
    airConditioner record = testClimateRecord(TestProject::kLivingRoom, 0);
    record.air_conditioner_type = 2;
    record.status = 1;
    record.mode = 0;
    record.speed = 1;
    const int storedBefore = column(TestProject::kLivingRoom, 0, field).toInt();
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    ACItem item(record, false, nullptr);
    item.show();
    QTRY_VERIFY(item.isDisplayReady());
    ModeSpeedItem* tile = modeTile ? item.modeTile() : item.speedTile();
    const auto held = [&] { return modeTile ? item.getAirConditioner().mode : item.getAirConditioner().speed; };
    const int before = held();

    ModeSpeedSelectDlg::answerNext(chosen);
    QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, tile->rect().center());
    // The choice is shown and held as a panel's would be, and counted like a panel's command.
    QCOMPARE(tile->value(), chosen);
    QCOMPARE(held(), chosen);
    QVERIFY(item.hasCommandInProgress());
    QCOMPARE(PacedFrameQueue::instance().pending(), 0);
    QCOMPARE(tickSet(item, project->bus()), 10);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.first().first().toString(), QString("Living AC lost connection"));

    // Nothing went out, in neither form; the row and the log are as they were.
    QVERIFY(PacedFrameQueue::instance().isIdle());
    QVERIFY(settle(project->bus()));
    QCOMPARE(project->bus().receivedCount(), 0);
    QVERIFY(testIrController(*project).codes().isEmpty());
    QCOMPARE(column(TestProject::kLivingRoom, 0, field).toInt(), storedBefore);
    QCOMPARE(eventCount("ac_Living AC"), 0);
    // Given up, the tile goes back to the state nothing changed.
    QCOMPARE(held(), before);
    QCOMPARE(tile->value(), before);
}

QTEST_MAIN(TestAcOtherType)
#include "tst_ac_other_type.moc"
