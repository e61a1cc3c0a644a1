// Air-conditioner and floor-heating schedule pages, their rows and dialog, and the detail page,
// against simulated devices on loopback.

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

#include <functional>

#include "items/ItemReplies.h"
#include "link/Frames.h"
#include "link/Opcodes.h"
#include "material/QtMaterialCheckBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "schedules/ACScheduleDlg.h"
#include "schedules/PageScheduleAC.h"
#include "schedules/PageScheduleDetail.h"
#include "schedules/PageScheduleFloorHeat.h"
#include "schedules/ScheduleACItem.h"
#include "schedules/ScheduleCodec.h"
#include "shell/DetailItem.h"
#include "shell/RefreshingCtrl.h"
#include "sim/BusSimulator.h"
#include "sim/SimDefaultDevices.h"
#include "sim/SimFrame.h"
#include "store/StoreGlobals.h"
#include "support/QuietBus.h"
#include "support/HandTicks.h"
#include "support/TestProjectSchedules.h"

namespace {

constexpr int kAcDevice = TestProject::kAcBase;            // 1-20, air conditioner 2
constexpr int kOtherAcDevice = TestProject::kAcBase + 1;   // 1-21, an older panel
constexpr int kFhDevice = TestProject::kFloorHeatBase;     // 1-30, floor-heating channel 1

// Builds an entry as the device stores it: the channel counts from 0, the time is minutes after
// midnight, and bit 0 of the days is Sunday. So entry(1, 0, 540, 0x3E, 1, 24) is number 0 on the
// second channel, 09:00 Monday to Friday, on, at 24.
SimSchedules::Entry entry(int channel, int number, int minutes, int days, int state, int temperature)
{
    SimSchedules::Entry e;
    e.channel = quint8(channel);
    e.number = quint8(number);
    e.minutes = quint16(minutes);
    e.weekDays = quint8(days);
    e.state = quint8(state);
    e.temperature = quint8(temperature);
    return e;
}

// The dialog set to edit schedule 9: 9:05 on days 1 and 2, on, at 26.
void editScheduleNine(ACScheduleDlg& dlg)
{
    schedule s{};
    s.schedule_no = 9;
    ScheduleCodec::setMinutes(s, 9 * 60 + 5);
    s.week_days = 0x06;
    s.state = 1;
    s.temperature = 26;
    // The record must be in place before initDlgCtrl, which fills the controls from it. The action
    // stays 0 here, so that a later 0x80 shows that saving set it.
    dlg.m_schedule = s;
    dlg.m_edit = true;
}

} // namespace

// The project, the simulated devices and the two member pages are built once and shared by the
// cases, so each case starts from what init() resets and must set the rest itself. The pages'
// exchange timers get kNoTick; a case calls the tick slots itself, mostly through tickPage(),
// which makes the number of sends depend on the case and not on the clock. Cases that take a
// floorHeat column run the same steps on both pages, with channel byte 0 and 1 respectively.
class TestSchedulePages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void readsSeveralPages();
    void addChangeDelete();
    void lostAcknowledgement_data();
    void lostAcknowledgement();
    void earlyAcknowledgementIgnored();
    void rowKeptWhileItsDialogIsOpen();
    void cutRepliesReadNoFurther_data();
    void cutRepliesReadNoFurther();
    void silentDeviceEndsWithoutSuccess();
    void writeEndsReadUnfinished_data();
    void writeEndsReadUnfinished();
    void addWaitsForACompleteRead_data();
    void addWaitsForACompleteRead();
    void strayReadReplyAfterWrite_data();
    void strayReadReplyAfterWrite();
    void writeKeepsItsTriesThroughAPageChange_data();
    void writeKeepsItsTriesThroughAPageChange();
    void saveWhileAWriteRunsIsRefused();
    void refusedEditLeavesTheRow_data();
    void refusedEditLeavesTheRow();
    void writeEndIsToldOnce_data();
    void writeEndIsToldOnce();
    void newerWriteEndsTheOlder();
    void projectClosingStopsThePage_data();
    void projectClosingStopsThePage();
    void everyReadStepGetsTenSends_data();
    void everyReadStepGetsTenSends();
    void answerToTheTenthSendEndsTheRead_data();
    void answerToTheTenthSendEndsTheRead();
    void fullListRefusesAdd();
    void failedRefreshKeepsRowsAndNumbers();
    void maximumResetPerDevice();
    void floorHeatUsesItsCommands();
    void rowTexts_data();
    void rowTexts();
    void dialogRules();
    void returnKeepsWhatWasTyped_data();
    void returnKeepsWhatWasTyped();
    void freeNumber_data();
    void freeNumber();
    void detailListsCapableDevices();
    void defaultDevicesKeepSchedules_data();
    void defaultDevicesKeepSchedules();

private:
    // The channel is the one in the page id and counts from 1, while entry() and the frames count
    // from 0: channel 2 here is channel byte 1.
    PageScheduleAC* enterAc(int device, int channel, const QString& name = "Living");
    // Ticks the page's read or write by hand until done() holds.
    bool tickPage(PageScheduleAC* page, const std::function<bool()>& done);

    // These are plain pointers, made in initTestCase() and deleted in cleanupTestCase(). ac and fh
    // set up the lists of 1-20 and 1-30; the older panel has no such handle, so ac's settings do
    // not reach it.
    TestProject* project = nullptr;
    SimSchedules* ac = nullptr;
    SimSchedules* fh = nullptr;
    PageScheduleAC* acPage = nullptr;
    PageScheduleFloorHeat* fhPage = nullptr;
};

void TestSchedulePages::initTestCase()
{
    project = new TestProject;
    installTestScheduleCatalogue(*project);
    ac = new SimSchedules(addTestScheduleDevice(*project, TestProject::kLivingRoom, 0, "Living", kAcDevice, 2,
                                                TestSchedules::kAcType, "AC-V2.07"));
    addTestScheduleDevice(*project, TestProject::kLivingRoom, 1, "Old Panel", kOtherAcDevice, 1,
                          TestSchedules::kAcType, "AC-V2.06");
    fh = new SimSchedules(addTestScheduleDevice(*project, TestProject::kLivingRoom, 2, "Floor", kFhDevice, 1,
                                                TestSchedules::kFloorHeatType, "FH 1.10"));
    acPage = new PageScheduleAC("AC Schedule", "AC Schedule", nullptr);
    fhPage = new PageScheduleFloorHeat("Floor Heat Schedule", "Floor Heat Schedule", nullptr);
    // With kNoTick the page does not repeat a request by itself during a case. Without it, a
    // resend from the clock would disturb the cases that count sends exactly.
    acPage->setTimerIntervals(kNoTick, 10);
    fhPage->setTimerIntervals(kNoTick, 10);
}

void TestSchedulePages::init()
{
    // Replies to the last case's requests reach no page of this one.
    QVERIFY(waitForQuietBus(project->bus()));
    // The log is cleared only once the bus is quiet; a frame arriving after the clearing would be
    // counted for the new case.
    project->bus().clearReceived();
    // Several cases leave the device silent, and some also change the maximum or the
    // acknowledgements, so these go back to their defaults. The page size and the floor-heating
    // entries are not reset, so a case that depends on them sets them itself.
    project->bus().device(TestProject::kSubnet, kAcDevice)->setSilent(false);
    ac->setEntries(SimSchedules::AirConditioner, {});
    ac->setMaxCount(64);
    ac->dropAcknowledgements(0);
}

void TestSchedulePages::cleanup()
{
    // Some hooks capture locals of their case by reference, so a hook must not outlive the case
    // that set it.
    ACScheduleDlg::setExecHook(nullptr);
    emit gl_socket.signalsStopRefresh(false);
    // Page-enter signals go out through the shared gl_socket, so both pages are hidden and the
    // next case shows the one it means to use.
    acPage->hide();
    fhPage->hide();
}

void TestSchedulePages::cleanupTestCase()
{
    // The pages and the schedule handles go before the project, because the handles were built on
    // devices that were added to the project's bus.
    delete acPage;
    delete fhPage;
    delete ac;
    delete fh;
    delete project;
}

bool TestSchedulePages::tickPage(PageScheduleAC* page, const std::function<bool()>& done)
{
    // A write is ticked before a read: a read asked for while a write runs follows that write, so
    // its turn comes only when the write has ended. When neither runs, a tick does nothing and
    // only done() decides. The result must be checked by the caller, since false means done() did
    // not come to hold.
    return tickUntil(project->bus(), done, [page] {
        if (page->isWriting())
            page->slotsSetStatus();
        else if (page->isReading())
            page->slotsGetStatus();
    });
}

PageScheduleAC* TestSchedulePages::enterAc(int device, int channel, const QString& name)
{
    // The page is shown before the signal names its device. The id is subnet, device and channel,
    // so device 20 and channel 2 give "1-20-2".
    acPage->show();
    emit gl_socket.signalsPageEnter(name, QString("1-%1-%2").arg(device).arg(channel));
    return acPage;
}

void TestSchedulePages::readsSeveralPages()
{
    ac->setMaxCount(40);
    // With three entries to a page, the four entries of channel 1 need two pages, and so do all
    // five entries together. The expected requests below therefore end at page 1 either way.
    ac->setPerPage(3);
    ac->setEntries(SimSchedules::AirConditioner,
                   {entry(1, 0, 540, 0x3E, 1, 24), entry(1, 1, 600, 0x41, 0, 20), entry(1, 3, 700, 0x7F, 1, 22),
                    entry(1, 7, 1439, 0x01, 1, 26), entry(0, 2, 60, 0x01, 1, 18)});
    enterAc(kAcDevice, 2);
    QTRY_VERIFY(acPage->isFinished());
    QCOMPARE(acPage->scheduleList().size(), 4); // the other channel's entry is not shown
    QCOMPARE(acPage->maxCount(), 40);
    const QList<ScheduleACItem*> rows = acPage->rows();
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0]->timeText(), QString("09:00"));
    QCOMPARE(rows[0]->repeatText(), QString("Repeat:Mon;Tues;Wed;Thur;Fri;"));
    // A row's place is not its schedule number: the numbers held are 0, 1, 3 and 7, so the fourth
    // row has number 7.
    QCOMPARE(rows[3]->record().schedule_no, 7);

    // Unit, then pages 0 and 1, all to 1-20 with channel byte 1.
    QList<QByteArray> reads;
    for (const SimFrame& f : project->bus().received()) {
        QCOMPARE(f.targetDevice, kAcDevice);
        // Each page is asked for once, as the reply to the one before arrives.
        if (f.opcode == Opcode::extendedCommand)
            reads << f.content;
    }
    // Comparing the whole list also rules out a repeated request or one for a third page. The unit
    // request has another opcode and is not collected.
    QCOMPARE(reads, (QList<QByteArray>{bytesOf({0x28, 0x01, 0x00}), bytesOf({0x28, 0x01, 0x01})}));
    // The strip gets its text some time after the read has finished, so the text is waited for.
    QTRY_COMPARE(acPage->refreshStrip()->statusText(), QString("Refresh Successfully"));
}

void TestSchedulePages::addChangeDelete()
{
    ac->setEntries(SimSchedules::AirConditioner, {entry(1, 0, 540, 0x3E, 1, 24), entry(1, 1, 600, 0x41, 0, 20)});
    enterAc(kAcDevice, 2);
    QTRY_VERIFY(acPage->isFinished());
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);

    // Add: 07:30 on Monday, on, 23 degrees; the free number is 2.
    ACScheduleDlg::setExecHook([](ACScheduleDlg& dlg) {
        // The hook runs in place of the modal exec: it sets the controls, clicks a button and
        // hands back the dialog's result, all inside the click that opened the dialog. The label
        // click turns a new schedule from off to on.
        dlg.hourEdit()->setText("7");
        dlg.minuteEdit()->setText("30");
        dlg.temperatureEdit()->setText("23");
        dlg.dayBox(1)->setChecked(true);
        QTest::mouseClick(dlg.onOffLabel(), Qt::LeftButton);
        dlg.addButton()->click();
        return dlg.result();
    });
    acPage->addButton()->click();
    QTRY_COMPARE(acPage->scheduleList().size(), 3);
    // The list takes the new entry without a tick of the timer. The notice is waited for with
    // ticks, since the write timer does not run by itself here.
    QVERIFY(tickPage(acPage, [&] { return notices.contains(QVariantList{QString("Save successfully")}); }));
    QList<SimSchedules::Entry> stored = ac->entries(SimSchedules::AirConditioner);
    QCOMPARE(stored.size(), 3);
    // 07:30 is 7 * 60 + 30 = 450 and Monday is bit 1, so 0x02. Numbers 0 and 1 are taken, which
    // leaves 2 as the lowest free one.
    SimSchedules::Entry added = entry(1, 2, 450, 0x02, 1, 23);
    QVERIFY(stored.contains(added));
    QCOMPARE(acPage->rows().size(), 3);

    // Change entry 0 through its row: untick Friday.
    ACScheduleDlg::setExecHook([](ACScheduleDlg& dlg) {
        // Box 5 is Friday, bit 5: 0x3E without 0x20 is 0x1E.
        dlg.dayBox(5)->setChecked(false);
        dlg.updateButton()->click();
        return dlg.result();
    });
    acPage->rows()[0]->slotsPressed();
    QTRY_VERIFY(ac->entries(SimSchedules::AirConditioner).contains(entry(1, 0, 540, 0x1E, 1, 24)));
    QTRY_COMPARE(acPage->scheduleList()[0].week_days, 0x1E);

    // Delete entry 1.
    ACScheduleDlg::setExecHook([](ACScheduleDlg& dlg) {
        dlg.deleteButton()->click();
        return dlg.result();
    });
    acPage->rows()[1]->slotsPressed();
    QTRY_COMPARE(ac->entries(SimSchedules::AirConditioner).size(), 2);
    QTRY_COMPARE(acPage->scheduleList().size(), 2);
    // Deleting number 1 leaves 0 and 2. The added entry moves up to second place in the list but
    // keeps its number, by which the device knows it.
    QCOMPARE(acPage->scheduleList()[1].schedule_no, 2);

    // Closing the dialog sends nothing.
    project->bus().clearReceived();
    ACScheduleDlg::setExecHook([](ACScheduleDlg&) { return int(QDialog::Rejected); });
    acPage->addButton()->click();
    // The count is taken only after the bus has gone quiet, so that a write still on its way would
    // be seen.
    QVERIFY(waitForQuietBus(project->bus()));
    QCOMPARE(project->bus().receivedCount(), 0);
}

void TestSchedulePages::lostAcknowledgement_data()
{
    // What else arrives while the write waits: another controller reading the same device
    // acknowledges nothing.
    QTest::addColumn<ushort>("opcode");
    QTest::addColumn<QByteArray>("content");
    // Opcode 0 marks the row in which no extra reply is fed.
    QTest::newRow("nothing") << ushort(0) << QByteArray();
    QTest::newRow("unit reply") << ushort(Opcode::reply(Opcode::readTemperatureUnit)) << bytesOf({0x00});
    // An empty last page for channel 1. It has the same opcode as a write's acknowledgement and
    // differs in the first content byte, 0x28 instead of 0x29, so the page has to look at that
    // byte.
    QTest::newRow("page reply") << ushort(Opcode::extendedCommandReply)
                                << bytesOf({0x28, 0x01, 0xF8, 0x00, 0x40, 0x00, 0x01, 0x00});
}

void TestSchedulePages::lostAcknowledgement()
{
    QFETCH(ushort, opcode);
    QFETCH(QByteArray, content);
    enterAc(kAcDevice, 2);
    QTRY_VERIFY(acPage->isFinished());
    // A hundred is well above the ten sends a write gets, so no send of this write is acknowledged
    // although the device receives them.
    ac->dropAcknowledgements(100);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    schedule s{};
    s.schedule_no = 4;
    s.action = 0x80;
    s.week_days = 0x7F;
    acPage->slotsACScheduleEdit(s);
    if (opcode)
        feedReply(TestProject::kSubnet, kAcDevice, opcode, content);
    // The write has to end in the lost-connection notice in all three rows; a foreign reply must
    // neither complete it nor give it further sends.
    QVERIFY(tickPage(acPage, [&] { return notices.contains(QVariantList{QString("Living lost connection")}); }));
    QCOMPARE(ac->writesReceived() >= 10, true);
    QVERIFY(!notices.contains(QVariantList{QString("Save successfully")}));
    // An entry joins the page's list only with an acknowledgement, so the list is still empty,
    // whatever the device has stored.
    QVERIFY(acPage->scheduleList().isEmpty());
    int writes = 0;
    for (const SimFrame& f : project->bus().received()) {
        // Reads and writes share the opcode; the first byte tells them apart, 0x28 for a read and
        // 0x29 for a write.
        if (f.opcode == Opcode::extendedCommand && f.content.startsWith(char(0x29)))
            ++writes;
    }
    QCOMPARE(writes, 10);
}

void TestSchedulePages::earlyAcknowledgementIgnored()
{
    // The silent device keeps the read open, so the fed acknowledgement is the only reply that the
    // page can receive.
    project->bus().device(TestProject::kSubnet, kAcDevice)->setSilent(true);
    enterAc(kAcDevice, 2);
    // An acknowledgement while only a read is under way finishes nothing.
    feedReply(TestProject::kSubnet, kAcDevice, Opcode::extendedCommandReply, bytesOf({0x29, 0x01, 0xF8}));
    QVERIFY(!acPage->isFinished());
    QVERIFY(acPage->scheduleList().isEmpty());
}

void TestSchedulePages::rowKeptWhileItsDialogIsOpen()
{
    ac->setEntries(SimSchedules::AirConditioner, {entry(1, 0, 540, 0x3E, 1, 24)});
    enterAc(kAcDevice, 2);
    QTRY_VERIFY(acPage->isFinished());
    // The guarded pointer turns null when the row is deleted, which lets the hook and the last
    // check ask about the row without touching freed memory.
    QPointer<ScheduleACItem> row = acPage->rows().value(0);
    QVERIFY(row);
    bool kept = false;
    PageScheduleAC* page = acPage;
    ACScheduleDlg::setExecHook([&](ACScheduleDlg& dlg) {
        // While the dialog runs its own event loop, the page reads and rebuilds its rows.
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            // A different first row means that the read has ended and the rows were rebuilt. The
            // loop then runs 50 ms longer, so that a deletion put off until the event loop runs
            // would happen before the row is checked.
            if (page->isFinished() && page->rows().value(0) != row.data()) {
                poll.stop();
                QTimer::singleShot(50, &loop, &QEventLoop::quit);
            }
        });
        // Ends the loop after five seconds even if the rows are never rebuilt, so the case fails
        // instead of hanging.
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        page->startRefresh();
        poll.start(5);
        loop.exec();
        kept = !row.isNull();
        if (!kept)
            return int(QDialog::Rejected); // nothing of a deleted row may run any more
        dlg.dayBox(5)->setChecked(false);
        dlg.updateButton()->click();
        return dlg.result();
    });
    // The row's own slot is still running while the dialog is open. Deleting the row in the
    // rebuild would pull the object from under that slot, and the edit made afterwards would have
    // no row to come from.
    row->slotsPressed();
    QVERIFY(kept);
    QTRY_VERIFY(ac->entries(SimSchedules::AirConditioner).contains(entry(1, 0, 540, 0x1E, 1, 24)));
    // The old row is kept only for as long as its dialog needs it; after that it has to go, or
    // replaced rows would pile up.
    QTRY_VERIFY(row.isNull());
}

void TestSchedulePages::cutRepliesReadNoFurther_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("finished");
    // The reply stops after three bytes, before its header is complete, so it does not count as an
    // answer and the read stays unfinished.
    QTest::newRow("header") << bytesOf({0x28, 0x01, 0xF8}) << false;
    // The header is complete and announces one entry, but only eight of the entry's ten bytes
    // follow: state and temperature are missing. The read ends and the partial entry is dropped,
    // so nothing is read past the end of the reply.
    QTest::newRow("entry") << bytesOf({0x28, 0x01, 0xF8, 0x00, 0x40, 0x00, 0x01, 0x01, 0x01, 0x05, 0x80, 0x01, 0x01,
                                       0x01, 0xC2, 0x7F})
                           << true;
}

void TestSchedulePages::cutRepliesReadNoFurther()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, finished);
    project->bus().device(TestProject::kSubnet, kAcDevice)->setSilent(true);
    enterAc(kAcDevice, 2);
    // The unit is read first, so its reply has to be fed before a page reply can be the one the
    // page waits for.
    feedReply(TestProject::kSubnet, kAcDevice, Opcode::reply(Opcode::readTemperatureUnit), bytesOf({0x00}));
    feedReply(TestProject::kSubnet, kAcDevice, Opcode::extendedCommandReply, content);
    QCOMPARE(acPage->isFinished(), finished);
    QVERIFY(acPage->scheduleList().isEmpty());
}

void TestSchedulePages::silentDeviceEndsWithoutSuccess()
{
    project->bus().device(TestProject::kSubnet, kAcDevice)->setSilent(true);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    enterAc(kAcDevice, 2, "Quiet");
    QVERIFY(tickPage(acPage, [&] { return notices.contains(QVariantList{QString("Quiet lost connection")}); }));
    // The strip folds by its own timer some time after the notice, hence the wait.
    QTRY_VERIFY(!acPage->refreshStrip()->isVisible());
    QVERIFY(acPage->refreshStrip()->statusText() != QString("Refresh Successfully"));
    QVERIFY(!acPage->isFinished());
}

void TestSchedulePages::writeEndsReadUnfinished_data()
{
    QTest::addColumn<bool>("floorHeat");
    QTest::newRow("air conditioner") << false;
    QTest::newRow("floor heating") << true;
}

void TestSchedulePages::writeEndsReadUnfinished()
{
    QFETCH(bool, floorHeat);
    const SimSchedules::Family family = floorHeat ? SimSchedules::FloorHeat : SimSchedules::AirConditioner;
    SimSchedules* sim = floorHeat ? fh : ac;
    const int channel = floorHeat ? 0 : 1;
    // One entry to a page makes three entries need three page requests, so the second read is
    // still under way when the write starts.
    sim->setPerPage(1);
    sim->setEntries(family, {entry(channel, 0, 540, 0x3E, 1, 24), entry(channel, 1, 600, 0x41, 0, 20),
                             entry(channel, 2, 700, 0x7F, 1, 22)});
    PageScheduleAC* page = floorHeat ? fhPage : acPage;
    page->show();
    emit gl_socket.signalsPageEnter("Living", QString("1-%1-%2").arg(floorHeat ? kFhDevice : kAcDevice).arg(channel + 1));
    QTRY_VERIFY(page->isReadComplete());
    QCOMPARE(page->rows().size(), 3);
    // The strip of the first read must have folded first; otherwise its visibility after the
    // refresh would prove nothing about the new read.
    QTRY_VERIFY(page->refreshStrip()->isHidden());

    // A new read, and at once a change of a row: the write ends the read unfinished.
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    page->labelRefresh_pressed();
    QVERIFY(page->refreshStrip()->isVisible());
    schedule changed = page->rows()[0]->record();
    changed.week_days = 0x1E;
    // Sends the row's edit signal directly, with no dialog in between, so no event loop runs
    // between the refresh and the write.
    emit page->rows()[0]->signalsACScheduleEdit(changed);
    QVERIFY(tickPage(page, [&] { return notices.contains(QVariantList{QString("Save successfully")}); }));
    // Put back here because init() does not reset the page size.
    sim->setPerPage(3);
    QVERIFY(sim->entries(family).contains(entry(channel, 0, 540, 0x1E, 1, 24)));
    QCOMPARE(sim->entries(family).size(), 3);
    // A read cut short by a write must not be reported as a success, although the write itself was
    // one.
    QVERIFY(page->refreshStrip()->statusText() != QString("Refresh Successfully"));
    QVERIFY(page->refreshStrip()->isHidden());
    // The rows are those of the last complete read, with the write applied.
    QCOMPARE(page->rows().size(), 3);
    QCOMPARE(page->scheduleList()[0].week_days, 0x1E);
}

void TestSchedulePages::addWaitsForACompleteRead_data()
{
    // The device holds 09:00 Mon-Fri 24 degrees as entry 0.
    QTest::addColumn<bool>("readFirst");
    QTest::addColumn<QList<int>>("storedMeanwhile"); // by another controller, before Add
    QTest::addColumn<QList<int>>("stored");          // the numbers the device holds at the end
    QTest::addColumn<QString>("notice");
    // Nothing may be written here: without a complete read the free number is unknown, and number
    // 0, which looks free on an empty list, would overwrite the entry the device holds.
    QTest::newRow("before the first read") << false << QList<int>{} << QList<int>{0}
                                           << "The schedules have not been read yet";
    // Number 1 is taken by another controller while the dialog is open. The new entry must get 2,
    // so its number has to be chosen from the list as it stands when the dialog closes, not when
    // it opened.
    QTest::newRow("list grows while the dialog is open") << true << QList<int>{1} << QList<int>{0, 1, 2}
                                                          << "Save successfully";
}

void TestSchedulePages::addWaitsForACompleteRead()
{
    QFETCH(bool, readFirst);
    QFETCH(QList<int>, storedMeanwhile);
    QFETCH(QList<int>, stored);
    QFETCH(QString, notice);
    const SimSchedules::Entry kept = entry(1, 0, 540, 0x3E, 1, 24);
    ac->setEntries(SimSchedules::AirConditioner, {kept});
    enterAc(kAcDevice, 2);
    if (readFirst) {
        QTRY_VERIFY(acPage->isReadComplete());
        QList<SimSchedules::Entry> entries{kept};
        for (int number : storedMeanwhile)
            entries << entry(1, number, 1200, 0x01, 1, 21);
        ac->setEntries(SimSchedules::AirConditioner, entries);
        // A new read runs while the dialog is open.
        acPage->labelRefresh_pressed();
    }
    const int expectedRows = 1 + storedMeanwhile.size();
    PageScheduleAC* page = acPage;
    // Starts as true, so that a page which refuses without opening the dialog passes the check
    // below; the hook sets it only when it runs.
    bool readInTime = true;
    ACScheduleDlg::setExecHook([&](ACScheduleDlg& dlg) {
        QDeadlineTimer deadline(10000);
        // Waits with the event loop running, so that the page can receive its replies while the
        // dialog is open. The deadline keeps a read that never ends from blocking the case.
        while (!(page->isFinished() && page->scheduleList().size() == expectedRows) && !deadline.hasExpired())
            QTest::qWait(5);
        readInTime = !deadline.hasExpired();
        dlg.hourEdit()->setText("7");
        dlg.minuteEdit()->setText("30");
        dlg.temperatureEdit()->setText("23");
        dlg.dayBox(1)->setChecked(true);
        QTest::mouseClick(dlg.onOffLabel(), Qt::LeftButton);
        dlg.addButton()->click();
        return dlg.result();
    });
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    acPage->addButton()->click();
    QVERIFY(tickPage(page, [&] { return notices.contains(QVariantList{notice}); }));
    QVERIFY2(readInTime, "the read did not end while the dialog was open");
    // A refusal is told at once, so a write sent in spite of it might still be on its way; the
    // device's list is looked at only after the bus is quiet.
    QVERIFY(waitForQuietBus(project->bus()));
    QList<int> numbers;
    for (const SimSchedules::Entry& e : ac->entries(SimSchedules::AirConditioner))
        numbers << e.number;
    // Only the set of numbers matters, so the order in which the device lists them is taken out of
    // the comparison.
    std::sort(numbers.begin(), numbers.end());
    QCOMPARE(numbers, stored);
    // The numbers alone would not show an overwritten entry 0, so its contents are checked too.
    QVERIFY(ac->entries(SimSchedules::AirConditioner).contains(kept));
}

void TestSchedulePages::strayReadReplyAfterWrite_data()
{
    QTest::addColumn<bool>("floorHeat");
    QTest::newRow("air conditioner") << false;
    QTest::newRow("floor heating") << true;
}

void TestSchedulePages::strayReadReplyAfterWrite()
{
    QFETCH(bool, floorHeat);
    const SimSchedules::Family family = floorHeat ? SimSchedules::FloorHeat : SimSchedules::AirConditioner;
    SimSchedules* sim = floorHeat ? fh : ac;
    const int channel = floorHeat ? 0 : 1;
    const int device = floorHeat ? kFhDevice : kAcDevice;
    sim->setPerPage(3);
    sim->setEntries(family, {entry(channel, 0, 540, 0x3E, 1, 24)});
    PageScheduleAC* page = floorHeat ? fhPage : acPage;
    page->show();
    emit gl_socket.signalsPageEnter("Living", QString("1-%1-%2").arg(device).arg(channel + 1));
    QTRY_VERIFY(page->isReadComplete());
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    schedule changed = page->scheduleList().value(0);
    changed.week_days = 0x1E;
    page->slotsACScheduleEdit(changed);
    QVERIFY(tickPage(page, [&] { return notices.contains(QVariantList{QString("Save successfully")}); }));
    // The write's own traffic has to be over, so that the reply fed next is the only one that
    // could change the list.
    QVERIFY(waitForQuietBus(project->bus()));

    // A last-page read reply nobody here asked for (another controller's read): an empty list.
    const int readCommand = floorHeat ? 0x2A : 0x28;
    feedReply(TestProject::kSubnet, device, Opcode::extendedCommandReply,
              bytesOf({readCommand, channel, 0xF8, 0x00, 0x40, 0x00, 0x01, 0x00}));
    // Taken as an answer, the empty list would remove the row that was just saved. With no read
    // running, the page must leave its entries alone.
    QCOMPARE(page->scheduleList().size(), 1);
    QCOMPARE(page->scheduleList()[0].week_days, 0x1E);
    QCOMPARE(page->rows().size(), 1);
    page->hide();
}

void TestSchedulePages::writeKeepsItsTriesThroughAPageChange_data()
{
    QTest::addColumn<bool>("floorHeat");
    QTest::addColumn<QString>("after");
    // Four events on two pages give eight rows, each with the same loss of the write's first
    // frame.
    for (const QString& after : {"page left", "refresh", "page entered again", "another device entered"}) {
        QTest::newRow(qPrintable("air conditioner, " + after)) << false << after;
        QTest::newRow(qPrintable("floor heating, " + after)) << true << after;
    }
}

void TestSchedulePages::writeKeepsItsTriesThroughAPageChange()
{
    QFETCH(bool, floorHeat);
    QFETCH(QString, after);
    const SimSchedules::Family family = floorHeat ? SimSchedules::FloorHeat : SimSchedules::AirConditioner;
    SimSchedules* sim = floorHeat ? fh : ac;
    const int channel = floorHeat ? 0 : 1;
    const QString id = QString("1-%1-%2").arg(floorHeat ? kFhDevice : kAcDevice).arg(channel + 1);
    sim->setPerPage(3);
    sim->setEntries(family, {entry(channel, 0, 540, 0x3E, 1, 24)});
    PageScheduleAC* page = floorHeat ? fhPage : acPage;
    page->show();
    emit gl_socket.signalsPageEnter("Living", id);
    QTRY_VERIFY(page->isReadComplete());
    // The read's last frames have to arrive before the log is cleared, so that the log holds only
    // what follows.
    QVERIFY(settleBus(project->bus()));
    project->bus().clearReceived();
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);

    // The write's first frame is lost, and the page is left or read again at once.
    project->bus().dropNext(Opcode::extendedCommand);
    schedule changed = page->scheduleList().value(0);
    changed.week_days = 0x1E;
    page->slotsACScheduleEdit(changed);
    if (after == "refresh") {
        page->labelRefresh_pressed();
    } else {
        // Leaving a page is this signal followed by hiding it. The two events further on enter a
        // page again after having left it.
        emit gl_socket.signalsStopRefresh(false);
        page->hide();
        if (after == "page entered again") {
            page->show();
            emit gl_socket.signalsPageEnter("Living", id);
        } else if (after == "another device entered") {
            // The page shows the older panel's empty list meanwhile.
            page->show();
            emit gl_socket.signalsPageEnter("Old Panel", QString("1-%1-1").arg(kOtherAcDevice));
        }
    }
    QVERIFY(settleBus(project->bus()));
    // The write outlives the page change: leaving, refreshing or entering another device must not
    // cancel it, or the user's edit would be lost without notice.
    QVERIFY(page->isWriting());
    QVERIFY(tickPage(page, [&] { return notices.contains(QVariantList{QString("Save successfully")}); }));
    QVERIFY(sim->entries(family).contains(entry(channel, 0, 540, 0x1E, 1, 24)));
    const char writeCommand = char(floorHeat ? 0x2B : 0x29);
    int writes = 0;
    for (const SimFrame& f : project->bus().received())
        writes += f.opcode == Opcode::extendedCommand && f.content.startsWith(writeCommand) ? 1 : 0;
    // The bus logs dropped frames too, so two means the lost first send and one repeat. A write
    // restarted by the page change would show more.
    QCOMPARE(writes, 2);
    QVERIFY(!notices.contains(QVariantList{QString("Living lost connection")}));
    if (after != "page left") {
        // The read asked while the write ran follows it.
        QVERIFY(tickPage(page, [&] { return !page->isWriting() && page->isFinished(); }));
        QTRY_COMPARE(page->refreshStrip()->statusText(), QString("Refresh Successfully"));
    }
    if (after == "another device entered") {
        // The written entry is not shown among another device's schedules.
        QVERIFY(page->scheduleList().isEmpty());
        QVERIFY(page->rows().isEmpty());
        return;
    }
    QCOMPARE(page->scheduleList().size(), 1);
    QCOMPARE(page->scheduleList()[0].week_days, 0x1E);
    QCOMPARE(page->rows().size(), 1);
}

// A second save while a write still waits for its acknowledgement is refused; the first
// goes on to its end.
void TestSchedulePages::saveWhileAWriteRunsIsRefused()
{
    ac->setPerPage(3);
    ac->setEntries(SimSchedules::AirConditioner, {entry(1, 0, 540, 0x3E, 1, 24)});
    enterAc(kAcDevice, 2);
    QTRY_VERIFY(acPage->isReadComplete());
    QVERIFY(settleBus(project->bus()));
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    // Losing the first frame keeps the write waiting. As the timer does not tick by itself, it
    // stays so until tickPage() runs.
    project->bus().dropNext(Opcode::extendedCommand);
    schedule first = acPage->scheduleList().value(0);
    first.week_days = 0x1E;
    acPage->slotsACScheduleEdit(first);
    QVERIFY(settleBus(project->bus()));
    schedule second = first;
    second.week_days = 0x01;
    // The second edit goes to the same schedule, so sending both would leave the outcome to the
    // order of arrival. The page refuses it with a notice and keeps nothing of it for later.
    acPage->slotsACScheduleEdit(second);
    QVERIFY(notices.contains(QVariantList{QString("Saving, please wait!")}));
    QVERIFY(acPage->isWriting());
    QVERIFY(tickPage(acPage, [&] { return notices.contains(QVariantList{QString("Save successfully")}); }));
    QVERIFY(ac->entries(SimSchedules::AirConditioner).contains(entry(1, 0, 540, 0x1E, 1, 24)));
    // Checked after the first write has ended, so a second edit that was merely put off and sent
    // afterwards would have had its chance to show.
    QVERIFY(!ac->entries(SimSchedules::AirConditioner).contains(entry(1, 0, 540, 0x01, 1, 24)));
}

void TestSchedulePages::refusedEditLeavesTheRow_data()
{
    QTest::addColumn<bool>("floorHeat");
    QTest::newRow("air conditioner") << false;
    QTest::newRow("floor heating") << true;
}

// A row edit refused while a write runs leaves the row showing what it showed before.
void TestSchedulePages::refusedEditLeavesTheRow()
{
    QFETCH(bool, floorHeat);
    const SimSchedules::Family family = floorHeat ? SimSchedules::FloorHeat : SimSchedules::AirConditioner;
    SimSchedules* sim = floorHeat ? fh : ac;
    const int channel = floorHeat ? 0 : 1;
    sim->setPerPage(3);
    sim->setEntries(family, {entry(channel, 0, 540, 0x3E, 1, 24)});
    PageScheduleAC* page = floorHeat ? fhPage : acPage;
    page->show();
    emit gl_socket.signalsPageEnter("Living", QString("1-%1-%2").arg(floorHeat ? kFhDevice : kAcDevice).arg(channel + 1));
    QVERIFY(settleBus(project->bus()));
    QVERIFY(page->isReadComplete());
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    // The first edit's first frame is lost: its write runs on.
    project->bus().dropNext(Opcode::extendedCommand);
    ACScheduleDlg::setExecHook([](ACScheduleDlg& dlg) {
        dlg.dayBox(5)->setChecked(false);
        dlg.updateButton()->click();
        return dlg.result();
    });
    // The first edit goes through the row and its dialog, as a user would make it, and its write
    // is left waiting by the dropped frame.
    page->rows().value(0)->slotsPressed();
    QVERIFY(settleBus(project->bus()));
    // The row is fetched again, because the first edit may have replaced the row that was pressed.
    ScheduleACItem* row = page->rows().value(0);
    QVERIFY(row);
    ACScheduleDlg::setExecHook([](ACScheduleDlg& dlg) {
        // Were it taken, this edit would show 06:00, or 360 minutes, in the row.
        dlg.hourEdit()->setText("6");
        dlg.updateButton()->click();
        return dlg.result();
    });
    row->slotsPressed();
    QVERIFY(notices.contains(QVariantList{QString("Saving, please wait!")}));
    QCOMPARE(row->timeText(), QString("09:00"));
    QCOMPARE(ScheduleCodec::minutes(row->record()), 540);
    // 0x1E is the first edit, whose write still waits for its acknowledgement. The row therefore
    // falls back to the edit that was accepted, not to the days last read from the device.
    QCOMPARE(int(row->record().week_days), 0x1E);
    QVERIFY(tickPage(page, [&] { return notices.contains(QVariantList{QString("Save successfully")}); }));
    QVERIFY(sim->entries(family).contains(entry(channel, 0, 540, 0x1E, 1, 24)));
}

void TestSchedulePages::writeEndIsToldOnce_data()
{
    QTest::addColumn<bool>("floorHeat");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("moment");
    // Two pages, two events and three moments give twelve rows.
    for (bool floorHeat : {false, true}) {
        for (const char* event : {"page left", "refresh"}) {
            for (const char* moment : {"before the acknowledgement", "in the second after it", "after the write ended"})
                QTest::newRow(qPrintable(QString("%1, %2, %3")
                                             .arg(floorHeat ? "floor heating" : "air conditioner", event, moment)))
                    << floorHeat << QString(event) << QString(moment);
        }
    }
}

// Whatever page change or refresh comes while a write runs, its end is told once.
void TestSchedulePages::writeEndIsToldOnce()
{
    QFETCH(bool, floorHeat);
    QFETCH(QString, event);
    QFETCH(QString, moment);
    const SimSchedules::Family family = floorHeat ? SimSchedules::FloorHeat : SimSchedules::AirConditioner;
    SimSchedules* sim = floorHeat ? fh : ac;
    const int channel = floorHeat ? 0 : 1;
    BusSimulator& bus = project->bus();
    sim->setPerPage(3);
    sim->setEntries(family, {entry(channel, 0, 540, 0x3E, 1, 24)});
    PageScheduleAC* page = floorHeat ? fhPage : acPage;
    page->show();
    emit gl_socket.signalsPageEnter("Living", QString("1-%1-%2").arg(floorHeat ? kFhDevice : kAcDevice).arg(channel + 1));
    QVERIFY(settleBus(bus));
    QVERIFY(page->isReadComplete());
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    bus.dropNext(Opcode::extendedCommand);
    schedule changed = page->scheduleList().value(0);
    changed.week_days = 0x1E;
    page->slotsACScheduleEdit(changed);
    QVERIFY(settleBus(bus));
    // One action used at three possible points below; the moment column decides at which of them
    // it runs, so it happens once in each row.
    auto happen = [&] {
        if (event == "page left") {
            emit gl_socket.signalsStopRefresh(false);
            page->hide();
        } else {
            page->labelRefresh_pressed();
        }
    };
    if (moment == "before the acknowledgement")
        happen();
    // The write timer's tick: the write again, which the device acknowledges.
    if (page->isWriting())
        page->slotsSetStatus();
    QVERIFY(settleBus(bus));
    // The acknowledgement has arrived, but the write may not have ended yet: its end comes with a
    // later tick. A page change in this gap could lose the notice or cause a second one.
    if (moment == "in the second after it")
        happen();
    QVERIFY(tickUntil(bus, [&] { return !page->isWriting(); }, [&] { page->slotsSetStatus(); }));
    if (moment == "after the write ended")
        happen();
    QVERIFY(settleBus(bus));
    // The notices are counted, since a check with contains() would pass on a notice told twice.
    QCOMPARE(notices.count(QVariantList{QString("Save successfully")}), 1);
    QVERIFY(sim->entries(family).contains(entry(channel, 0, 540, 0x1E, 1, 24)));
}

// A write to a schedule ends the older write to it that another page still sends, kept
// through a page change: nothing of the older goes out after the newer one's first frame, and
// the older tells nothing.
void TestSchedulePages::newerWriteEndsTheOlder()
{
    BusSimulator& bus = project->bus();
    const QString id = QString("1-%1-2").arg(kAcDevice);
    ac->setPerPage(3);
    ac->setEntries(SimSchedules::AirConditioner, {entry(1, 0, 540, 0x3E, 1, 24)});
    enterAc(kAcDevice, 2);
    QVERIFY(settleBus(bus));
    QVERIFY(acPage->isReadComplete());
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    // Leaves the older write without an answer, so it is still waiting when its page is left.
    bus.dropNext(Opcode::extendedCommand);
    schedule older = acPage->scheduleList().value(0);
    older.week_days = 0x1E;
    acPage->slotsACScheduleEdit(older);
    QVERIFY(settleBus(bus));
    emit gl_socket.signalsStopRefresh(false);
    acPage->hide();
    QVERIFY(acPage->isWriting());

    // A second page of the same kind, local to this case. Its timer is stopped as well, so both
    // writes advance only in the loop below.
    PageScheduleAC other("AC Schedule", "AC Schedule", nullptr);
    other.setTimerIntervals(kNoTick, 10);
    other.show();
    emit gl_socket.signalsPageEnter("Living", id);
    QVERIFY(settleBus(bus));
    QVERIFY(other.isReadComplete());
    bus.clearReceived();
    // The newer write loses its first two frames and so needs several ticks. That gives the older
    // write several chances to send again, if it were still running.
    bus.dropNext(Opcode::extendedCommand, 2);
    schedule newer = other.scheduleList().value(0);
    newer.week_days = 0x01;
    other.slotsACScheduleEdit(newer);
    // Both write timers' ticks, as long as they run.
    QVERIFY(tickUntil(
        bus, [&] { return !other.isWriting() && !acPage->isWriting(); },
        [&] {
            if (other.isWriting())
                other.slotsSetStatus();
            if (acPage->isWriting())
                acPage->slotsSetStatus();
        }));
    QVERIFY(ac->entries(SimSchedules::AirConditioner).contains(entry(1, 0, 540, 0x01, 1, 24)));
    // One notice in all, for the newer write. The older one ends silently: neither a success,
    // which would be untrue, nor a lost connection.
    QCOMPARE(notices.count(QVariantList{QString("Save successfully")}), 1);
    QVERIFY(!notices.contains(QVariantList{QString("Living lost connection")}));
    // The week days (block byte 11) tell the two writes apart.
    QList<int> days;
    // A write block is fourteen bytes, a four-byte head and a ten-byte entry, in which byte 11
    // holds the days: 0x1E for the older write, 0x01 for the newer.
    for (const SimFrame& f : bus.received())
        if (f.opcode == Opcode::extendedCommand && f.content.size() == 14 && f.content.startsWith(char(0x29)))
            days << quint8(f.content.at(11));
    QVERIFY(days.contains(0x01));
    // Looks only at what follows the newer write's first frame. The check before it makes sure
    // that there is such a frame, so indexOf() gives a valid start.
    QVERIFY(!days.mid(days.indexOf(0x01)).contains(0x1E));
}

void TestSchedulePages::projectClosingStopsThePage_data()
{
    QTest::addColumn<bool>("floorHeat");
    QTest::addColumn<QString>("exchange");
    for (bool floorHeat : {false, true}) {
        for (const char* exchange : {"read", "write"})
            QTest::newRow(qPrintable(QString("%1, %2").arg(floorHeat ? "floor heating" : "air conditioner", exchange)))
                << floorHeat << QString(exchange);
    }
}

// When the project closes, the page's read or write stops at once: nothing is sent, told or
// stored afterwards, also when a reply comes.
void TestSchedulePages::projectClosingStopsThePage()
{
    QFETCH(bool, floorHeat);
    QFETCH(QString, exchange);
    const SimSchedules::Family family = floorHeat ? SimSchedules::FloorHeat : SimSchedules::AirConditioner;
    SimSchedules* sim = floorHeat ? fh : ac;
    const int channel = floorHeat ? 0 : 1;
    BusSimulator& bus = project->bus();
    // Two entries at one to a page make the read take two requests. In the read rows the case does
    // not wait for the bus, so the read is still running when the project closes.
    sim->setPerPage(1);
    sim->setEntries(family, {entry(channel, 0, 540, 0x3E, 1, 24), entry(channel, 1, 600, 0x41, 0, 20)});
    PageScheduleAC* page = floorHeat ? fhPage : acPage;
    page->show();
    emit gl_socket.signalsPageEnter("Living", QString("1-%1-%2").arg(floorHeat ? kFhDevice : kAcDevice).arg(channel + 1));
    if (exchange == "write") {
        QVERIFY(settleBus(bus));
        QVERIFY(page->isReadComplete());
        bus.dropNext(Opcode::extendedCommand);
        schedule changed = page->scheduleList().value(0);
        changed.week_days = 0x1E;
        page->slotsACScheduleEdit(changed);
        QVERIFY(settleBus(bus));
        page->labelRefresh_pressed(); // a read follows the write
        // The write again; its acknowledgement comes after the project closed.
        page->slotsSetStatus();
    }
    // Emptied just before the closing, so that a row found in the table afterwards can only have
    // been written after this point.
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_last_update"));
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    // Counts at the sending socket, so a frame that has left the page but not yet reached the bus
    // is included. The count before the closing is the baseline, and it must not move.
    const auto sent = [&bus] { return gl_socket.datagramsSent(gl_socket.udpLocalPort(), bus.address(), bus.port()); };
    const quint64 sentBefore = sent();
    emit gl_socket.signalsProjectClosing();
    // The timers' ticks, were they running.
    QVERIFY(tickPage(page, [page] { return !page->isWriting() && !page->isReading(); }));
    QCOMPARE(sent(), sentBefore);
    // The spy was set up before the closing, so neither a success nor a lost connection may be
    // told for the exchange that was broken off.
    QCOMPARE(notices.size(), 0);
    QSqlQuery stored = gl_sqlite3db.execQuery("select count(*) from tbl_last_update");
    QVERIFY(stored.next());
    QCOMPARE(stored.value(0).toInt(), 0);
}

void TestSchedulePages::everyReadStepGetsTenSends_data()
{
    QTest::addColumn<bool>("floorHeat");
    QTest::newRow("air conditioner") << false;
    QTest::newRow("floor heating") << true;
}

void TestSchedulePages::everyReadStepGetsTenSends()
{
    QFETCH(bool, floorHeat);
    PageScheduleAC* page = floorHeat ? fhPage : acPage;
    const int channel = floorHeat ? 0 : 1;
    const QString id = QString("1-%1-%2").arg(floorHeat ? kFhDevice : kAcDevice).arg(channel + 1);
    // The unit is answered; every page request is lost.
    project->bus().dropNext(Opcode::extendedCommand, 100);
    // A failed check returns from the function at once, so the guard, not a last line, ends the
    // dropping; otherwise the following cases would lose their page requests.
    const auto stopDropping = qScopeGuard([this] { project->bus().dropNext(Opcode::extendedCommand, 0); });
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    page->show();
    emit gl_socket.signalsPageEnter("Quiet", id);
    QVERIFY(tickPage(page, [&] { return notices.contains(QVariantList{QString("Quiet lost connection")}); }));
    int units = 0;
    int pages = 0;
    for (const SimFrame& f : project->bus().received()) {
        units += f.opcode == Opcode::readTemperatureUnit ? 1 : 0;
        pages += f.opcode == Opcode::extendedCommand ? 1 : 0;
    }
    // The answered unit step is not repeated, and its single send is not taken from the ten of the
    // page step.
    QCOMPARE(units, 1);
    // The request sent as the unit came is the first of the page step's ten.
    QCOMPARE(pages, 10);
}

void TestSchedulePages::answerToTheTenthSendEndsTheRead_data()
{
    QTest::addColumn<bool>("floorHeat");
    QTest::addColumn<bool>("answered");
    QTest::newRow("air conditioner, answered on the tenth send") << false << true;
    QTest::newRow("floor heating, answered on the tenth send") << true << true;
    QTest::newRow("air conditioner, never answered") << false << false;
    QTest::newRow("floor heating, never answered") << true << false;
}

// The device answers only the tenth send of every request (the unit and each of two pages),
// 150 ms late; the strip is checked right after each send and by its own timer meanwhile. The
// strip stays up while the read goes on, the read ends with both rows and "Refresh
// Successfully". A device that never answers is given up by the tick after the tenth send, with
// its notice, and only then does the strip fold, without success.
void TestSchedulePages::answerToTheTenthSendEndsTheRead()
{
    QFETCH(bool, floorHeat);
    QFETCH(bool, answered);
    const SimSchedules::Family family = floorHeat ? SimSchedules::FloorHeat : SimSchedules::AirConditioner;
    SimSchedules* sim = floorHeat ? fh : ac;
    const int channel = floorHeat ? 0 : 1;
    const int address = floorHeat ? kFhDevice : kAcDevice;
    sim->setPerPage(1);
    sim->setEntries(family, {entry(channel, 0, 540, 0x3E, 1, 24), entry(channel, 1, 600, 0x41, 0, 20)});
    BusSimulator& bus = project->bus();
    SimDevice* device = bus.device(TestProject::kSubnet, address);
    QVERIFY(device);
    // The device and the bus are shared with the other cases, so delay, reply rule and silence are
    // undone on every way out, including a failed check.
    const auto restore = qScopeGuard([&bus, device] {
        bus.setDelay(0);
        device->keepReplies();
        device->setSilent(false);
    });
    if (answered) {
        device->answerOnlyEvery(Opcode::readTemperatureUnit, 10);
        device->answerOnlyEvery(Opcode::extendedCommand, 10);
    } else {
        device->setSilent(true);
    }
    // The late reply keeps the read waiting after its tenth send. In that gap the strip could fold
    // too early if it went by the number of sends and not by the state of the read.
    bus.setDelay(150);
    PageScheduleAC* page = floorHeat ? fhPage : acPage;
    RefreshingCtrl* strip = page->refreshStrip();
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    bool foldedWhileReading = false;
    const auto check = [&] {
        page->finishRefresh();
        // Once set, the flag stays set, so a strip that folded early and came back is still
        // noticed. It is judged after the loop, because a failed check in here would leave only
        // the lambda.
        foldedWhileReading = foldedWhileReading || (page->isReading() && !strip->isVisible());
    };
    page->show();
    emit gl_socket.signalsPageEnter("Quiet", QString("1-%1-%2").arg(address).arg(channel + 1));
    check();
    // The strip is checked before each test for the end and right after each tick, so the moment
    // after the last send is covered too.
    QVERIFY(tickUntil(
        bus,
        [&] {
            check();
            return !page->isReading();
        },
        [&] {
            page->slotsGetStatus();
            check();
        },
        40));
    QVERIFY(!foldedWhileReading);
    int units = 0;
    int pages = 0;
    for (const SimFrame& f : bus.received()) {
        units += f.opcode == Opcode::readTemperatureUnit ? 1 : 0;
        pages += f.opcode == Opcode::extendedCommand ? 1 : 0;
    }
    // Ten unit requests in both cases: the tenth is either answered or the last one before giving
    // up.
    QCOMPARE(units, 10);
    if (answered) {
        // Two pages at ten sends each, so the count starts anew with every page.
        QCOMPARE(pages, 20);
        QVERIFY(page->isFinished());
        QCOMPARE(page->rows().size(), 2);
        QCOMPARE(notices.count(), 0);
        QTRY_COMPARE(strip->statusText(), QString("Refresh Successfully"));
    } else {
        // Pages are asked for only after the unit has been answered, so a device that never
        // answers is not asked for any.
        QCOMPARE(pages, 0);
        QVERIFY(!page->isFinished());
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.at(0).at(0).toString(), QString("Quiet lost connection"));
        QTRY_VERIFY(!strip->isVisible());
        QVERIFY(strip->statusText() != QString("Refresh Successfully"));
    }
}

void TestSchedulePages::fullListRefusesAdd()
{
    // The device holds two entries and no more: Add refuses, whatever the dialog was given.
    ac->setMaxCount(2);
    ac->setEntries(SimSchedules::AirConditioner, {entry(1, 0, 540, 0x3E, 1, 24), entry(1, 1, 600, 0x41, 0, 20)});
    enterAc(kAcDevice, 2);
    QTRY_VERIFY(acPage->isReadComplete());
    // The limit of 2 comes from the device's reply, so it is known only after the read.
    QCOMPARE(acPage->maxCount(), 2);
    ACScheduleDlg::setExecHook([](ACScheduleDlg& dlg) {
        dlg.dayBox(0)->setChecked(true);
        dlg.addButton()->click();
        return dlg.result();
    });
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    // The simulated device's counter is not reset by init(), so the case compares it with its
    // value before the click.
    const int writesBefore = ac->writesReceived();
    acPage->addButton()->click();
    // The notice must be there when click() returns: no event loop runs in between, and takeLast()
    // needs at least one entry.
    QCOMPARE(notices.takeLast().at(0).toString(), QString("Can not be more than 2 schedules"));
    QVERIFY(waitForQuietBus(project->bus()));
    QCOMPARE(ac->entries(SimSchedules::AirConditioner).size(), 2);
    QCOMPARE(ac->writesReceived(), writesBefore);
}

void TestSchedulePages::failedRefreshKeepsRowsAndNumbers()
{
    ac->setEntries(SimSchedules::AirConditioner, {entry(1, 0, 540, 0x3E, 1, 24), entry(1, 1, 600, 0x41, 0, 20)});
    enterAc(kAcDevice, 2);
    QTRY_VERIFY(acPage->isFinished());
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);

    // A refresh that gets no answer leaves the two rows on screen; an entry added then takes
    // the next free number and joins them.
    project->bus().device(TestProject::kSubnet, kAcDevice)->setSilent(true);
    acPage->labelRefresh_pressed();
    QVERIFY(tickPage(acPage, [&] { return notices.contains(QVariantList{QString("Living lost connection")}); }));
    // The rows of the last complete read stay; a refresh without an answer must not empty the
    // list.
    QCOMPARE(acPage->rows().size(), 2);
    project->bus().device(TestProject::kSubnet, kAcDevice)->setSilent(false);
    ACScheduleDlg::setExecHook([](ACScheduleDlg& dlg) {
        dlg.hourEdit()->setText("23");
        dlg.minuteEdit()->setText("59");
        dlg.dayBox(0)->setChecked(true);
        dlg.addButton()->click();
        return dlg.result();
    });
    acPage->addButton()->click();
    // The silent device left the page with a failed read, yet adding is allowed, because the
    // earlier complete read still tells which numbers are taken.
    QVERIFY(tickPage(acPage, [&] { return notices.contains(QVariantList{QString("Save successfully")}); }));
    const QList<SimSchedules::Entry> stored = ac->entries(SimSchedules::AirConditioner);
    QVERIFY(stored.contains(entry(1, 0, 540, 0x3E, 1, 24)));
    QVERIFY(stored.contains(entry(1, 1, 600, 0x41, 0, 20)));
    // 23:59 is 1439 and Sunday is bit 0. The hook touches neither the label nor the temperature,
    // so a new schedule starts as off with temperature 0.
    QVERIFY(stored.contains(entry(1, 2, 1439, 0x01, 0, 0)));
    QCOMPARE(acPage->rows().size(), 3);
}

void TestSchedulePages::maximumResetPerDevice()
{
    ac->setMaxCount(8);
    enterAc(kAcDevice, 2);
    QTRY_VERIFY(acPage->isFinished());
    QCOMPARE(acPage->maxCount(), 8);
    emit gl_socket.signalsStopRefresh(false);
    enterAc(kOtherAcDevice, 1, "Old Panel"); // checked before its reply arrives
    // 64 is what the page assumes until a device has told its own maximum. An 8 here would be the
    // limit of the device shown before, applied to another one.
    QCOMPARE(acPage->maxCount(), 64);
}

void TestSchedulePages::floorHeatUsesItsCommands()
{
    fh->setEntries(SimSchedules::FloorHeat, {entry(0, 0, 360, 0x7F, 1, 21)});
    fh->setTemperatureUnit(1);
    fhPage->show();
    // Channel 1 in the id is channel byte 0, the channel of the entry set above.
    emit gl_socket.signalsPageEnter("Floor", QString("1-%1-1").arg(kFhDevice));
    QTRY_VERIFY(fhPage->isFinished());
    QCOMPARE(fhPage->scheduleList().size(), 1);
    QCOMPARE(fhPage->temperatureUnit(), 1);
    // Unit 1 is Fahrenheit. It reaches the row through the device's unit reply and changes the
    // suffix only: the stored 21 is shown as 21.
    QCOMPARE(fhPage->rows()[0]->temperatureText(), QString("21°F"));

    ACScheduleDlg::setExecHook([](ACScheduleDlg& dlg) {
        dlg.temperatureEdit()->setText("19");
        dlg.updateButton()->click();
        return dlg.result();
    });
    fhPage->rows()[0]->slotsPressed();
    QTRY_VERIFY(fh->entries(SimSchedules::FloorHeat).contains(entry(0, 0, 360, 0x7F, 1, 19)));
    bool sawWrite = false;
    for (const SimFrame& f : project->bus().received()) {
        if (f.opcode == Opcode::extendedCommand && f.targetDevice == kFhDevice) {
            // Floor heating reads with 0x2A and writes with 0x2B. Its page shares the
            // air-conditioner page's code, so a 0x28 or 0x29 here would mean that the wrong
            // family's list is addressed.
            QVERIFY(quint8(f.content[0]) == 0x2A || quint8(f.content[0]) == 0x2B);
            sawWrite |= quint8(f.content[0]) == 0x2B;
        }
    }
    QVERIFY(sawWrite);
}

void TestSchedulePages::rowTexts_data()
{
    QTest::addColumn<int>("temperature");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("temperatureText");
    QTest::addColumn<QString>("timeText");
    QTest::addColumn<QString>("repeat");
    // The number is not converted: 200 stays 200 with either unit. Days 0x3E are bits 1 to 5,
    // Monday to Friday.
    QTest::newRow("fahrenheit") << 200 << 1 << 540 << 0x3E << "200°F" << "09:00" << "Repeat:Mon;Tues;Wed;Thur;Fri;";
    QTest::newRow("celsius") << 200 << 0 << 1439 << 0x41 << "200°C" << "23:59" << "Repeat:Sun;Sat;";
    // With no day bit set only the label is left, and the time and the temperature still show
    // their zeros.
    QTest::newRow("no day") << 0 << 0 << 0 << 0 << "0°C" << "00:00" << "Repeat:";
}

void TestSchedulePages::rowTexts()
{
    QFETCH(int, temperature);
    QFETCH(int, unit);
    QFETCH(int, minutes);
    QFETCH(int, days);
    schedule s{};
    s.temperature = quint8(temperature);
    ScheduleCodec::setMinutes(s, minutes);
    s.week_days = quint8(days);
    ScheduleACItem row(s, unit, nullptr);
    QTEST(row.temperatureText(), "temperatureText");
    QTEST(row.timeText(), "timeText");
    QTEST(row.repeatText(), "repeat");
}

void TestSchedulePages::dialogRules()
{
    ACScheduleDlg dlg;
    QSignalSpy notices(&dlg, &MyDialog::signalsInformation);
    // Set before initDlgCtrl, as a page would hand the values over before the dialog sets up its
    // controls.
    dlg.m_maxCount = 2;
    dlg.initDlgCtrl();
    // The dialog is never shown in this case, so isVisible() would be false for both buttons.
    // isVisibleTo() tells what would be seen if the dialog were shown.
    QVERIFY(dlg.addButton()->isVisibleTo(&dlg));
    QVERIFY(!dlg.updateButton()->isVisibleTo(&dlg));
    // Values that are too large are cut to the field's top as they are set: 59 minutes, 23 hours,
    // and 255 for the temperature, which has one byte in the record.
    dlg.minuteEdit()->setText("75");
    QCOMPARE(dlg.minuteEdit()->text(), QString("59"));
    dlg.hourEdit()->setText("30");
    QCOMPARE(dlg.hourEdit()->text(), QString("23"));
    dlg.temperatureEdit()->setText("300");
    QCOMPARE(dlg.temperatureEdit()->text(), QString("255"));
    QTest::keyClick(dlg.hourEdit(), Qt::Key_Minus);
    QVERIFY(!dlg.hourEdit()->text().contains('-'));

    // With no day ticked the dialog tells why and does not accept. Its result is still Rejected,
    // the value a dialog has before it is finished.
    dlg.addButton()->click();
    QCOMPARE(notices.takeLast().at(0).toString(), QString("Please select day of week!"));
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    // A full list is the page's to refuse (fullListRefusesAdd): the dialog only takes the fields.
    dlg.dayBox(0)->setChecked(true);
    dlg.addButton()->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));

    // Edit mode: the record's fields fill the controls.
    ACScheduleDlg edit;
    editScheduleNine(edit);
    edit.initDlgCtrl();
    QCOMPARE(edit.hourEdit()->text(), QString("9"));
    // The fields show plain numbers without a leading zero, so 9:05 appears as 9 and 5.
    QCOMPARE(edit.minuteEdit()->text(), QString("5"));
    QVERIFY(edit.dayBox(1)->isChecked() && edit.dayBox(2)->isChecked() && !edit.dayBox(0)->isChecked());
    edit.dayBox(2)->setChecked(false);
    QTest::mouseClick(edit.onOffLabel(), Qt::LeftButton);
    edit.updateButton()->click();
    QCOMPARE(edit.result(), int(QDialog::Accepted));
    // 0x06 without Tuesday, bit 2, is 0x02. The label click turned the state from 1 to 0, and the
    // number is kept, since a changed number would write to another schedule.
    QCOMPARE(edit.m_schedule.week_days, 0x02);
    QCOMPARE(edit.m_schedule.state, 0);
    QCOMPARE(edit.m_schedule.schedule_no, 9);
    // The record came in with action 0, so the 0x80 was set by saving.
    QCOMPARE(edit.m_schedule.action, 0x80);
}

void TestSchedulePages::returnKeepsWhatWasTyped_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<int>("days");
    QTest::newRow("a new schedule") << false << 0x01;
    // The edited schedule already has days 1 and 2, 0x06; ticking Sunday adds bit 0 and makes
    // 0x07.
    QTest::newRow("a schedule edited") << true << 0x07;
}

// Return in a field of the shown dialog takes what was typed: a new schedule is added, an
// edited one saved.
void TestSchedulePages::returnKeepsWhatWasTyped()
{
    QFETCH(bool, edit);
    ACScheduleDlg dlg;
    dlg.m_maxCount = 2;
    if (edit)
        editScheduleNine(dlg);
    dlg.initDlgCtrl();
    // Keyboard focus and the Return key need a window that is really shown, so this case waits
    // until it is exposed.
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.dayBox(0)->setChecked(true);
    QtMaterialLineEdit* field = dlg.temperatureEdit();
    field->setFocus();
    // In edit mode the field already holds 26, and typing would add to it.
    field->clear();
    QTest::keyClicks(field, "23");
    QTest::keyClick(field, Qt::Key_Return);
    // Return has to act like the button that fits the mode, Add or Update. A Return that merely
    // closed the dialog would leave the result at Rejected and the typed 23 unsaved.
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!dlg.isVisible());
    QCOMPARE(int(dlg.m_schedule.temperature), 23);
    QTEST(int(dlg.m_schedule.week_days), "days");
    QCOMPARE(dlg.m_schedule.action, 0x80);
    if (edit)
        QCOMPARE(dlg.m_schedule.schedule_no, 9);
}

void TestSchedulePages::freeNumber_data()
{
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("expected");
    // The lowest unused number below the maximum is taken: 0 and 1 are in use, so the gap at 2
    // comes before 4.
    QTest::newRow("gap") << QList<int>{0, 1, 3} << 64 << 2;
    QTest::newRow("empty") << QList<int>{} << 64 << 0;
    // With a maximum of 2 the valid numbers are 0 and 1, both in use, so -1 says that none is
    // free. A maximum of 0 allows no number, not even on an empty list.
    QTest::newRow("full") << QList<int>{0, 1} << 2 << -1;
    QTest::newRow("no maximum, empty") << QList<int>{} << 0 << -1;
}

void TestSchedulePages::freeNumber()
{
    QFETCH(QList<int>, numbers);
    QFETCH(int, maximum);
    ACScheduleDlg dlg;
    dlg.m_maxCount = maximum;
    for (int n : numbers) {
        schedule s{};
        s.schedule_no = quint8(n);
        dlg.m_list << s;
    }
    QTEST(dlg.getScheduleNO(), "expected");
}

void TestSchedulePages::detailListsCapableDevices()
{
    PageScheduleDetail page("Schedule Detail", "AC Schedule Detail", nullptr);
    page.show();
    QVERIFY(PageScheduleDetail::isACSchedule(TestSchedules::kAcType, 2.07f));
    // Both the type and the version decide. 2.07 is enough for the air conditioner and 2.06 is
    // not, while a high version does not help a device of another type or family.
    QVERIFY(!PageScheduleDetail::isACSchedule(TestSchedules::kAcType, 2.06f));
    QVERIFY(!PageScheduleDetail::isFHSchedule(TestSchedules::kAcType, 9.0f));
    QVERIFY(!PageScheduleDetail::isACSchedule(TestSchedules::kOldType, 9.0f));

    // For this page the name carries the room's id, and the second text picks the kind: "1" lists
    // air conditioners, "2" floor heating.
    emit gl_socket.signalsPageEnter(QString::number(TestProject::kLivingRoom), "1");
    QList<DetailItem*> rows = page.rows();
    QCOMPARE(rows.size(), 1); // the 2.06 panel is left out

    QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    rows[0]->flatButton()->click();
    QCOMPARE(pages.size(), 1);
    // The last two texts are the device's name and its subnet, device and channel, just what the
    // schedule page is given when it is entered.
    QCOMPARE(pages[0], (QVariantList{"AC Schedule", "AC Schedule", "Living", QString("1-%1-2").arg(kAcDevice)}));

    emit gl_socket.signalsPageEnter(QString::number(TestProject::kLivingRoom), "2");
    // The list is rebuilt on each entry, so the rows are fetched again and the earlier pointers
    // are not used any more.
    rows = page.rows();
    QCOMPARE(rows.size(), 1);
    rows[0]->flatButton()->click();
    QCOMPARE(pages.last(),
             (QVariantList{"Floor Heat Schedule", "Floor Heat Schedule", "Floor", QString("1-%1-1").arg(kFhDevice)}));

    emit gl_socket.signalsPageEnter(QString::number(TestProject::kKitchen), "1");
    QCOMPARE(page.rows().size(), 0);
    // A kind that the page does not know gives an empty list, even in a room that has devices.
    emit gl_socket.signalsPageEnter(QString::number(TestProject::kLivingRoom), "5");
    QCOMPARE(page.rows().size(), 0);
}

// The pages and dialogs are widgets, so this main makes a QApplication, unlike the codec's test.
// The test slots defined below it still run, because they are declared in the class above.
QTEST_MAIN(TestSchedulePages)
void TestSchedulePages::defaultDevicesKeepSchedules_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<ushort>("opcode");
    QTest::addColumn<QByteArray>("content");
    // The column is declared as ushort, and test data must be streamed with exactly the column's
    // type, hence the variable and the casts below.
    const ushort extended = Opcode::extendedCommand;
    QTest::newRow("light 1/10") << 10 << extended << bytesOf({0x22, 0xFF, 0x00});
    QTest::newRow("light 1/11") << 11 << extended << bytesOf({0x22, 0xFF, 0x00});
    QTest::newRow("air conditioner") << 20 << extended << bytesOf({0x28, 0x01, 0x00});
    QTest::newRow("floor heating") << 30 << extended << bytesOf({0x2A, 0x01, 0x00});
    // The unit request has no content, so the check for an echoed sub-command holds for any reply,
    // and the opcode is what this row tests.
    QTest::newRow("floor heating unit") << 30 << ushort(Opcode::readTemperatureUnit) << QByteArray();
    QTest::newRow("air conditioner unit") << 20 << ushort(Opcode::readTemperatureUnit) << QByteArray();
}

void TestSchedulePages::defaultDevicesKeepSchedules()
{
    QFETCH(int, device);
    QFETCH(ushort, opcode);
    QFETCH(QByteArray, content);
    // The devices of the default set (those of the demonstration house) answer the schedule pages.
    BusSimulator bus;
    addDefaultDevices(bus);
    // The request goes straight to a bus of this case's own and the replies come back as the
    // return value, so neither sockets nor the shared project take part.
    const QList<QByteArray> replies = bus.answer(SimFrame::command(SimFrame::hostBytes(bus.address()), 1, 254,
                                                                   Frame::kSystemType, opcode, 1, quint8(device),
                                                                   content));
    // Has to come before first(), which needs at least one reply; no reply at all means that the
    // default set lacks the device or its schedules.
    QVERIFY(!replies.isEmpty());
    const SimFrame reply = SimFrame::parse(replies.first());
    QCOMPARE(reply.opcode, Opcode::reply(opcode));
    QVERIFY(reply.content.startsWith(content.left(1))); // the sub-command is echoed
}

#include "tst_schedule_pages.moc"
