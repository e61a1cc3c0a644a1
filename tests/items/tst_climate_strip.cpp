// Every climate device of the test project on one page-like strip: started 100 ms apart,
// read against the simulator, then switched off and on together.

#include <QApplication>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QtTest>

#include "ClimateTestSupport.h"
#include "items/ACItem.h"
#include "items/FloorHeatItem.h"
#include "items/PacedFrameQueue.h"
#include "link/BroadcastSocket.h"
#include "sim/SimAirConditioner.h"
#include "sim/SimFloorHeat.h"
#include "support/TestProjectClimate.h"

using namespace ClimateTest;

// Runs all climate items of the test project together on one page, to show that they share the bus
// without losing replies or commands. The single case goes through three stages that build on each
// other: a staggered refresh, everything off, everything on. Each stage waits for the items, and
// the results are then compared with the database rows or the simulated devices. The bus has to
// settle between stages, so that frames of one are not taken for those of the next.
class TestClimateStrip : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void refreshThenAllOffAndOn();

private:
    // Belongs to the test object, which QTEST_MAIN destroys before the application object.
    std::unique_ptr<TestProject> project;
};

void TestClimateStrip::initTestCase()
{
    project = std::make_unique<TestProject>();
    project->bus();
    addTestClimate(*project);
    // The replies alone drive each item's poll and set cycle.
    DeviceItem::setTickInterval(kNoTick);
}

void TestClimateStrip::refreshThenAllOffAndOn()
{
    // Created before any item starts, so it also catches a lost-connection notice from the first
    // refresh.
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    QWidget page;
    auto* layout = new QHBoxLayout(&page);
    QList<ClimateItem*> items;
    for (const airConditioner& record : testClimateRecords()) {
        // Numbers 0 and 1 become air conditioners, higher ones floor heating. The cast gives both
        // branches the common type ClimateItem*.
        ClimateItem* item = record.air_conditioner_no <= 1 ? static_cast<ClimateItem*>(new ACItem(record, false, nullptr))
                                                           : new FloorHeatItem(record, false, nullptr);
        // The layout is installed on page, so adding an item makes it a child of page, which
        // deletes it; the list only borrows the pointers.
        layout->addWidget(item);
        items.append(item);
    }
    QCOMPARE(items.size(), 6);
    page.show();

    for (int i = 0; i < items.size(); ++i)
        items[i]->getStatus(i * 100);
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(items.begin(), items.end(), [](ClimateItem* it) { return it->status(); }),
                             10000);
    // Checked item by item after the joint wait, so that a failure names the device by its remark.
    for (ClimateItem* item : items)
        QVERIFY2(item->isFinished(), item->getAirConditioner().remark);
    QCOMPARE(notices.count(), 0);
    QVERIFY(settle(project->bus()));

    // The rows hold what the devices reported.
    QCOMPARE(column(TestProject::kLivingRoom, 0, "current_cool_temperature").toInt(), 25);
    // Column names depend on the kind of device, so each row is checked through a field its own
    // kind fills.
    QCOMPARE(column(TestProject::kLivingRoom, 1, "room_temperature").toInt(), 21);
    QCOMPARE(column(TestProject::kLivingRoom, 2, "current_temperature").toInt(), 26);
    QCOMPARE(column(TestProject::kBedroom, 0, "current_heat_temperature").toInt(), 27);
    QCOMPARE(column(TestProject::kBedroom, 3, "low_limit").toString(), QString("13"));

    // One signal reaches every item; 0 switches off, 1 on.
    emit gl_socket.signalsACStatus(0);
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(items.begin(), items.end(),
                                         [](ClimateItem* it) { return it->getAirConditioner().status == 0; }),
                             5000);
    QTRY_VERIFY(testIrController(*project).codes().endsWith(char(10)));
    // An item's own record can change before its command arrives, so the simulated devices are
    // polled separately.
    QTRY_COMPARE(int(testAcPanel(*project).unit(1).status), 0);
    QTRY_COMPARE(int(testAcPanel(*project).unit(2).status), 0);
    QTRY_COMPARE(int(testFloorHeat(*project).channel(1).status), 0);
    QTRY_COMPARE(int(testFloorHeat(*project).channel(3).status), 0);
    QVERIFY(settle(project->bus()));

    emit gl_socket.signalsACStatus(1);
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(items.begin(), items.end(), [](ClimateItem* it) { return it->isFinished(); }),
                             5000);
    QTRY_COMPARE(int(testAcPanel(*project).unit(1).status), 1);
    QTRY_COMPARE(int(testFloorHeat(*project).channel(2).status), 1);
    QTRY_VERIFY(PacedFrameQueue::instance().isIdle());
    // The floor heating rows: c = 1 reads living room number 2, while c = 2 and 3 read bedroom
    // numbers 2 and 3.
    for (int c = 1; c <= 3; ++c)
        QCOMPARE(column(c == 1 ? TestProject::kLivingRoom : TestProject::kBedroom, c == 1 ? 2 : c, "status").toInt(), 1);
    QCOMPARE(column(TestProject::kLivingRoom, 1, "status").toInt(), 1);
}

QTEST_MAIN(TestClimateStrip)
#include "tst_climate_strip.moc"
