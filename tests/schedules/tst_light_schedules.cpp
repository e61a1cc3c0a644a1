// Light schedule tiles, their dialog and the light schedule page against simulated light modules.

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>
#include <cstring>

#include "items/ColorLabel.h"
#include "items/ItemReplies.h"
#include "items/LightSliderCtrl.h"
#include "link/Opcodes.h"
#include "material/QtMaterialCheckBox.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "schedules/LightScheduleDlg.h"
#include "schedules/PageScheduleLight.h"
#include "schedules/ScheduleCodec.h"
#include "schedules/ScheduleLightItem.h"
#include "shell/RefreshingCtrl.h"
#include "support/TestProjectSchedules.h"
#include "support/HandTicks.h"

namespace {

constexpr int kRoom = TestProject::kBedroom;
constexpr int kDimmer = TestProject::kLightBase;     // 1-10 channel 2
constexpr int kLamp = TestProject::kLightBase + 1;   // 1-11 channel 1
constexpr int kStrip = TestProject::kLightBase + 2;  // 1-12 channels 1, 2, 3
constexpr int kOld = TestProject::kLightBase + 3;    // 1-13, firmware too old
constexpr int kWhite = TestProject::kLightBase + 4;  // 1-14, white row of another model
constexpr int kHsb = TestProject::kLightBase + 5;    // 1-15 channel 1

SimSchedules::Entry lightEntry(int channel, int number, int action, int timeType, int relation, int minutes,
                               int days, int state)
{
    SimSchedules::Entry e;
    e.channel = quint8(channel);
    e.number = quint8(number);
    e.action = quint8(action);
    e.timeType = quint8(timeType);
    e.timeRelation = quint8(relation);
    e.minutes = quint16(minutes);
    e.weekDays = quint8(days);
    e.state = quint8(state);
    return e;
}

SimSchedules::Entry find(const QList<SimSchedules::Entry>& list, int channel, int number)
{
    for (const SimSchedules::Entry& e : list) {
        if (e.channel == channel && e.number == number)
            return e;
    }
    return SimSchedules::Entry();
}

} // namespace

class TestLightSchedules : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void pageListsCapableLights();
    void dimmerReadsPagesAndShowsEntry();
    void enabledEntryDrawsItsMark();
    void scheduleNumberSwitchesTiles();
    void dimmerWritesEdit();
    void readReplyDuringWrite();
    void lostWriteIsSentAgain_data();
    void lostWriteIsSentAgain();
    void lastTickOfAWriteKeepsIt_data();
    void lastTickOfAWriteKeepsIt();
    void writeSendsTheNumberItWasStartedFor();
    void writingRowOutlivesPageEntry();
    void writeEndIsToldOnce_data();
    void writeEndIsToldOnce();
    void newerWriteEndsTheOlder();
    void olderAcknowledgementLeavesNewerWrite();
    void saveIsToldOnceTheModuleHoldsIt_data();
    void saveIsToldOnceTheModuleHoldsIt();
    void projectClosingStopsTiles_data();
    void projectClosingStopsTiles();
    void everyReadPageGetsTenSends();
    void cutRepliesReadNoFurther_data();
    void cutRepliesReadNoFurther();
    void colourLightWritesOneBlock();
    void allEntryReachesEveryLight();
    void foreignRepliesAreNoProgress();
    void silentLightEndsWithoutSuccess();
    void answerToTheTenthSendEndsTheRefresh_data();
    void answerToTheTenthSendEndsTheRefresh();
    void answerAfterGivingUpChangesNothing_data();
    void answerAfterGivingUpChangesNothing();
    void dialogControls();
    void colourPickSetsEveryRow();

private:
    ScheduleLightItem* tile(const QString& name) const;
    void enter();
    // One poll tick for each tile still reading, the tick that gives up after the tenth send
    // included.
    void tickReads();
    // The page's check of its tiles, as its timer gives it while the refresh runs. True
    // when the refresh has ended.
    bool refreshEnded();
    // Gives every tile its delayed start at once.
    void startPendingTiles();
    // Ticks the write of a tile by hand until its outcome is told.
    bool tickWrite(ScheduleLightItem* t, QSignalSpy& notices, const QString& outcome);
    // The tile writes the 7:30 entry; its first frame is lost. True once the bus went quiet.
    bool startLostWrite(ScheduleLightItem* t);
    // The page is left and entered again: it builds its tiles anew.
    void enterAgain();

    TestProject* project = nullptr;
    SimSchedules* dimmer = nullptr;
    SimSchedules* lamp = nullptr;
    SimSchedules* strip = nullptr;
    SimSchedules* hsb = nullptr;
    PageScheduleLight* page = nullptr;
};

void TestLightSchedules::initTestCase()
{
    project = new TestProject;
    installTestScheduleCatalogue(*project);
    const int dim = TestSchedules::kDimmerType;
    addTestScheduleLightRow(kRoom, 1, 1, "Hall Dimmer", 0, kDimmer, 2, dim, "4.02");
    addTestScheduleLightRow(kRoom, 2, 0, "Lamp", 0, kLamp, 1, dim, "V4.10");
    for (int c = 1; c <= 3; ++c)
        addTestScheduleLightRow(kRoom, 3, 2, "Strip", c, kStrip, c, dim, "4.02");
    addTestScheduleLightRow(kRoom, 4, 7, "Scene", 0, kLamp, 5, dim, "4.02");
    addTestScheduleLightRow(kRoom, 5, 1, "Old Dimmer", 0, kOld, 1, dim, "4.01");
    for (int c = 1; c <= 3; ++c)
        addTestScheduleLightRow(kRoom, 6, 2, "Mixed Strip", c, kWhite, c, dim, "4.02");
    addTestScheduleLightRow(kRoom, 6, 2, "Mixed Strip", 4, kWhite, 4, TestSchedules::kOldType, "9.00");
    addTestScheduleLightRow(kRoom, 7, 6, "Colour Spot", 0, kHsb, 1, dim, "4.02");
    dimmer = new SimSchedules(addTestScheduleLightDevice(*project, kDimmer));
    lamp = new SimSchedules(addTestScheduleLightDevice(*project, kLamp));
    strip = new SimSchedules(addTestScheduleLightDevice(*project, kStrip));
    hsb = new SimSchedules(addTestScheduleLightDevice(*project, kHsb, true));
    ScheduleLightItem::setPollInterval(kNoTick);
    page = new PageScheduleLight("Light Schedule", "Light Schedule", nullptr);
}

void TestLightSchedules::init()
{
    // Replies to the last case's requests reach no tile of this one.
    QVERIFY(waitForQuietBus(project->bus()));
    project->bus().clearReceived();
    project->bus().device(TestProject::kSubnet, kLamp)->setSilent(false);
    dimmer->dropAcknowledgements(0);
    dimmer->ignoreWrites(0);
    project->bus().holdNext(0, 0);
    dimmer->setPerPage(3);
    dimmer->setEntries(SimSchedules::Light, {lightEntry(1, 0, 0x80, 2, 1, 30, 0x22, 55),
                                             lightEntry(1, 1, 0x00, 1, 1, 1439, 0x7F, 10),
                                             lightEntry(1, 2, 0x80, 3, 2, 90, 0x01, 20),
                                             lightEntry(1, 3, 0x80, 1, 1, 60, 0x02, 30),
                                             lightEntry(0, 0, 0x80, 1, 1, 0, 0x7F, 99),
                                             lightEntry(0, 1, 0x80, 1, 1, 0, 0x7F, 99)});
    strip->setEntries(SimSchedules::Light, {lightEntry(0, 0, 0x80, 1, 1, 480, 0x7F, 100),
                                            lightEntry(1, 0, 0x80, 1, 1, 480, 0x7F, 50),
                                            lightEntry(2, 0, 0x80, 1, 1, 480, 0x7F, 0)});
}

void TestLightSchedules::cleanup()
{
    LightScheduleDlg::setExecHook(nullptr);
}

void TestLightSchedules::cleanupTestCase()
{
    delete page;
    delete dimmer;
    delete lamp;
    delete strip;
    delete hsb;
    delete project;
}

ScheduleLightItem* TestLightSchedules::tile(const QString& name) const
{
    for (ScheduleLightItem* t : page->tiles()) {
        if (!t->isAll() && QString::fromUtf8(t->lightRecord().light_remark) == name)
            return t;
    }
    return nullptr;
}

void TestLightSchedules::enter()
{
    page->show();
    emit gl_socket.signalsPageEnter(QString::number(kRoom), QString());
    startPendingTiles();
    QVERIFY(tickUntil(project->bus(), [this] { return refreshEnded(); }, [this] { tickReads(); }, 14));
}

bool TestLightSchedules::refreshEnded()
{
    if (page->refreshRunning())
        page->finishRefresh();
    return !page->refreshRunning();
}

void TestLightSchedules::startPendingTiles()
{
    // The tiles' delayed starts, given at once in the order they were due.
    for (ScheduleLightItem* t : page->tiles())
        if (t->isStartPending())
            t->startRefresh();
}

void TestLightSchedules::tickReads()
{
    for (ScheduleLightItem* t : page->tiles()) {
        if (!t->status())
            t->slotsGetStatus();
    }
}

bool TestLightSchedules::tickWrite(ScheduleLightItem* t, QSignalSpy& notices, const QString& outcome)
{
    return tickUntil(
        project->bus(), [&] { return notices.contains(QVariantList{outcome}); }, [t] { t->slotsSetStatus(); });
}

void TestLightSchedules::pageListsCapableLights()
{
    QVERIFY(PageScheduleLight::isLightSchedule(TestSchedules::kDimmerType, 4.02f));
    QVERIFY(!PageScheduleLight::isLightSchedule(TestSchedules::kDimmerType, 4.01f));
    enter();
    QStringList names;
    for (ScheduleLightItem* t : page->tiles())
        names << (t->isAll() ? QString("All") : QString::fromUtf8(t->lightRecord().light_remark));
    QCOMPARE(names, (QStringList{"All", "Hall Dimmer", "Lamp", "Strip", "Colour Spot"}));
    for (ScheduleLightItem* t : page->tiles())
        QVERIFY(t->isFinished());
    QCOMPARE(page->refreshStrip()->statusText(), QString("Refresh Successfully"));
}

void TestLightSchedules::dimmerReadsPagesAndShowsEntry()
{
    enter();
    ScheduleLightItem* t = tile("Hall Dimmer");
    QVERIFY(t);
    QCOMPARE(t->timeText(), QString("Sunrise At Point 00:30"));
    QCOMPARE(t->repeatText(), QString("Repeat:Mon;Fri;"));
    QCOMPARE(t->levelText(), QString("55%"));
    QVERIFY(t->enabledShown());
    QList<QByteArray> reads;
    for (const SimFrame& f : project->bus().received()) {
        if (f.targetDevice == kDimmer && f.opcode == Opcode::extendedCommand)
            reads << f.content;
    }
    QCOMPARE(reads, (QList<QByteArray>{bytesOf({0x22, 0xFF, 0x00}), bytesOf({0x22, 0xFF, 0x01})}));

    ScheduleLightItem* s = tile("Strip");
    QCOMPARE(s->dotColor(), QColor(255, 127, 0));
    QVERIFY(tile("Colour Spot")->enabledShown()); // enabled is fixed on for colour spots
}

void TestLightSchedules::enabledEntryDrawsItsMark()
{
    enter();
    ScheduleLightItem* t = tile("Hall Dimmer");
    QVERIFY(t && t->enabledShown());
    QtMaterialCheckBox* box = t->findChild<QtMaterialCheckBox*>();
    QVERIFY(box);
    // Pixels of the check mark's colour in the box's 24-pixel glyph at its left.
    const QColor mark = box->checkedColor();
    auto markPixels = [box, mark]() {
        const QImage image = box->grab().toImage();
        int n = 0;
        for (int x = 0; x < qMin(48, image.width()); ++x)
            for (int y = 0; y < image.height(); ++y) {
                const QColor c = image.pixelColor(x, y);
                n += qAbs(c.red() - mark.red()) < 40 && qAbs(c.green() - mark.green()) < 40
                     && qAbs(c.blue() - mark.blue()) < 40;
            }
        return n;
    };
    // The check's animation is run to its end by hand.
    QCoreApplication::sendPostedEvents();
    for (QAbstractAnimation* animation : box->findChildren<QAbstractAnimation*>())
        if (animation->state() == QAbstractAnimation::Running)
            animation->setCurrentTime(animation->totalDuration());
    QVERIFY2(markPixels() > 40, qPrintable(QString::number(markPixels())));
}

void TestLightSchedules::scheduleNumberSwitchesTiles()
{
    enter();
    QSignalSpy changed(&gl_socket, &BroadcastSocket::signalsScheduleChanged);
    page->scheduleBox()->setCurrentIndex(2);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0][0].toInt(), 2);
    QCOMPARE(tile("Hall Dimmer")->timeText(), QString("Sunset Before 01:30"));
    QCOMPARE(tile("Hall Dimmer")->scheduleNumber(), 2);
    // A new entry resets the chooser quietly.
    enter();
    QCOMPARE(page->scheduleBox()->currentIndex(), 0);
    QCOMPARE(changed.size(), 1);
}

// The edit the write tests make: every day at 7:30, level 80.
static int editToEveryDayAt730(LightScheduleDlg& dlg)
{
    dlg.timeTypeBox()->setCurrentIndex(0);
    dlg.hourEdit()->setText("7");
    dlg.minuteEdit()->setText("30");
    for (int bit = 0; bit < 7; ++bit)
        dlg.dayBox(bit)->setChecked(true);
    dlg.levelSlider()->setValue(80);
    dlg.saveButton()->click();
    return dlg.result();
}

bool TestLightSchedules::startLostWrite(ScheduleLightItem* t)
{
    LightScheduleDlg::setExecHook(editToEveryDayAt730);
    project->bus().dropNext(Opcode::extendedCommand);
    t->slotsPressed();
    return settleBus(project->bus());
}

void TestLightSchedules::enterAgain()
{
    page->hide();
    emit gl_socket.signalsStopRefresh(false);
    enter();
}

void TestLightSchedules::dimmerWritesEdit()
{
    enter();
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    LightScheduleDlg::setExecHook(editToEveryDayAt730);
    tile("Hall Dimmer")->slotsPressed();
    QVERIFY(tickWrite(tile("Hall Dimmer"), notices, "Save successfully"));
    const SimSchedules::Entry e = find(dimmer->entries(SimSchedules::Light), 1, 0);
    QVERIFY(e == lightEntry(1, 0, 0x80, 1, 1, 450, 0x7F, 80));
    QCOMPARE(tile("Hall Dimmer")->levelText(), QString("80%"));
}

void TestLightSchedules::readReplyDuringWrite()
{
    enter();
    dimmer->dropAcknowledgements(100);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    LightScheduleDlg::setExecHook([](LightScheduleDlg& dlg) {
        dlg.dayBox(1)->setChecked(true);
        dlg.saveButton()->click();
        return dlg.result();
    });
    tile("Hall Dimmer")->slotsPressed();
    // Another controller reading the same module: its page acknowledges nothing.
    feedReply(TestProject::kSubnet, kDimmer, Opcode::extendedCommandReply, bytesOf({0x22, 0xFF, 0xF8, 0, 0, 0, 1, 0}));
    QVERIFY(tickWrite(tile("Hall Dimmer"), notices, "Hall Dimmer lost connection"));
    QVERIFY(!notices.contains(QVariantList{QString("Save successfully")}));
}

void TestLightSchedules::lostWriteIsSentAgain_data()
{
    QTest::addColumn<QString>("event");
    QTest::newRow("page change") << "page change";
    QTest::newRow("refresh start") << "refresh start";
}

// An edit whose first frame is lost is sent again after the page was left or a refresh
// started, until the light confirms it; a refresh reads the entries after it.
void TestLightSchedules::lostWriteIsSentAgain()
{
    QFETCH(QString, event);
    enter();
    BusSimulator& bus = project->bus();
    ScheduleLightItem* t = tile("Hall Dimmer");
    QVERIFY(t);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    QVERIFY(startLostWrite(t));
    QCOMPARE(bus.dropsLeft(), 0);
    QVERIFY(!(find(dimmer->entries(SimSchedules::Light), 1, 0) == lightEntry(1, 0, 0x80, 1, 1, 450, 0x7F, 80)));
    bus.clearReceived();
    if (event == "page change") {
        page->hide();
        emit gl_socket.signalsStopRefresh(false);
    } else {
        t->getStatus(0);
    }
    QVERIFY(t->isWriting());
    QVERIFY(!t->status());
    // The write timer's ticks, by hand, while it runs.
    QVERIFY(tickUntil(bus, [t] { return !t->isWriting(); }, [t] { t->slotsSetStatus(); }));
    QVERIFY(notices.contains(QVariantList{QString("Save successfully")}));
    QVERIFY(!notices.contains(QVariantList{QString("Hall Dimmer lost connection")}));
    QVERIFY(find(dimmer->entries(SimSchedules::Light), 1, 0) == lightEntry(1, 0, 0x80, 1, 1, 450, 0x7F, 80));
    QList<QByteArray> sent;
    for (const SimFrame& f : bus.received())
        if (f.targetDevice == kDimmer && f.opcode == Opcode::extendedCommand)
            sent << f.content.left(1);
    if (event == "page change") {
        // The write, then the two pages that read it back.
        QCOMPARE(sent, (QList<QByteArray>{bytesOf({0x23}), bytesOf({0x22}), bytesOf({0x22})}));
        page->show();
        return;
    }
    // The read comes after the confirmed write.
    QVERIFY(tickUntil(bus, [t] { return t->status(); }, [t] { t->slotsGetStatus(); }));
    QVERIFY(t->isFinished());
    sent.clear();
    for (const SimFrame& f : bus.received())
        if (f.targetDevice == kDimmer && f.opcode == Opcode::extendedCommand)
            sent << f.content.left(1);
    QCOMPARE(sent, (QList<QByteArray>{bytesOf({0x23}), bytesOf({0x22}), bytesOf({0x22})}));
    QCOMPARE(t->levelText(), QString("80%"));
}

void TestLightSchedules::lastTickOfAWriteKeepsIt_data()
{
    QTest::addColumn<QString>("event");
    QTest::newRow("page change") << "page change";
    QTest::newRow("refresh start") << "refresh start";
}

// After the tenth unanswered send the write still runs until the tick that gives it up, which
// tells it.
void TestLightSchedules::lastTickOfAWriteKeepsIt()
{
    QFETCH(QString, event);
    enter();
    BusSimulator& bus = project->bus();
    ScheduleLightItem* t = tile("Hall Dimmer");
    QVERIFY(t);
    dimmer->dropAcknowledgements(100);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    LightScheduleDlg::setExecHook(editToEveryDayAt730);
    t->slotsPressed();
    for (int i = 0; i < 9; ++i)
        t->slotsSetStatus();
    QVERIFY(settleBus(bus));
    if (event == "page change") {
        page->hide();
        emit gl_socket.signalsStopRefresh(false);
    } else {
        t->getStatus(0);
    }
    QVERIFY(t->isWriting());
    QVERIFY(tickWrite(t, notices, "Hall Dimmer lost connection"));
    QVERIFY(!notices.contains(QVariantList{QString("Save successfully")}));
    page->show();
}

// The write repeats the entry of the number it was started for, also when another number is
// chosen meanwhile.
void TestLightSchedules::writeSendsTheNumberItWasStartedFor()
{
    enter();
    BusSimulator& bus = project->bus();
    ScheduleLightItem* t = tile("Hall Dimmer");
    QVERIFY(t);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    QVERIFY(startLostWrite(t));
    page->scheduleBox()->setCurrentIndex(2);
    QCOMPARE(t->scheduleNumber(), 2);
    QVERIFY(tickWrite(t, notices, "Save successfully"));
    const QList<SimSchedules::Entry> entries = dimmer->entries(SimSchedules::Light);
    QVERIFY(find(entries, 1, 0) == lightEntry(1, 0, 0x80, 1, 1, 450, 0x7F, 80));
    QVERIFY(find(entries, 1, 2) == lightEntry(1, 2, 0x80, 3, 2, 90, 0x01, 20));
}

// A row whose write still runs when the page is entered again goes on hidden until the light
// confirmed it; the page shows a new row for the light.
void TestLightSchedules::writingRowOutlivesPageEntry()
{
    enter();
    BusSimulator& bus = project->bus();
    QPointer<ScheduleLightItem> t = tile("Hall Dimmer");
    QVERIFY(t);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    QVERIFY(startLostWrite(t));
    enterAgain();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(t);
    QVERIFY(t->isWriting());
    QVERIFY(!t->isVisible());
    QVERIFY(tile("Hall Dimmer") && tile("Hall Dimmer") != t);
    QVERIFY(!page->tiles().contains(t.data()));
    QVERIFY(tickUntil(bus, [&] { return notices.contains(QVariantList{QString("Save successfully")}); },
                      [&] {
                          if (t)
                              t->slotsSetStatus();
                      }));
    QVERIFY(find(dimmer->entries(SimSchedules::Light), 1, 0) == lightEntry(1, 0, 0x80, 1, 1, 450, 0x7F, 80));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(t.isNull());
}

void TestLightSchedules::writeEndIsToldOnce_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("moment");
    for (const char* event : {"page entered again", "refresh"}) {
        for (const char* moment : {"before the acknowledgement", "in the second after it", "after the write ended"})
            QTest::newRow(qPrintable(QString("%1, %2").arg(event, moment))) << QString(event) << QString(moment);
    }
}

// Whatever page change or refresh comes while a write runs, its end is told once; a row taken
// out of the page while the write ran goes with it.
void TestLightSchedules::writeEndIsToldOnce()
{
    QFETCH(QString, event);
    QFETCH(QString, moment);
    enter();
    BusSimulator& bus = project->bus();
    QPointer<ScheduleLightItem> t = tile("Hall Dimmer");
    QVERIFY(t);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    QVERIFY(startLostWrite(t));
    const bool pageChange = event == "page entered again";
    auto happen = [&] {
        if (pageChange) {
            page->hide();
            emit gl_socket.signalsStopRefresh(false);
            page->show();
            emit gl_socket.signalsPageEnter(QString::number(kRoom), QString());
        } else {
            page->labelRefresh_pressed();
        }
        startPendingTiles();
    };
    if (pageChange) {
        // The row leaves the page while its write runs.
        happen();
        QVERIFY(settleBus(bus));
        QVERIFY(t && t->isRetired());
    }
    if (moment == "before the acknowledgement")
        happen();
    // The write timer's tick: the write again, which the light acknowledges.
    if (t && t->isWriting())
        t->slotsSetStatus();
    QVERIFY(settleBus(bus));
    if (moment == "in the second after it")
        happen();
    QVERIFY(tickUntil(bus, [&] { return !t || !t->isWriting(); }, [&] { t->slotsSetStatus(); }));
    if (moment == "after the write ended")
        happen();
    QVERIFY(settleBus(bus));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(notices.count(QVariantList{QString("Save successfully")}), 1);
    QVERIFY(!notices.contains(QVariantList{QString("Hall Dimmer lost connection")}));
    QVERIFY(find(dimmer->entries(SimSchedules::Light), 1, 0) == lightEntry(1, 0, 0x80, 1, 1, 450, 0x7F, 80));
    QCOMPARE(t.isNull(), pageChange);
}

// Another edit of the same schedule: 21:00 on Monday only, level 20.
static int editToMondayAt2100(LightScheduleDlg& dlg)
{
    dlg.timeTypeBox()->setCurrentIndex(0);
    dlg.hourEdit()->setText("21");
    dlg.minuteEdit()->setText("0");
    for (int bit = 0; bit < 7; ++bit)
        dlg.dayBox(bit)->setChecked(bit == 1);
    dlg.levelSlider()->setValue(20);
    dlg.saveButton()->click();
    return dlg.result();
}

// A write to a schedule ends the older write to it that a row taken out of the page still
// sends: nothing of the older goes out after the newer one's first frame, it tells nothing and
// its row goes; the light keeps the newer entry.
void TestLightSchedules::newerWriteEndsTheOlder()
{
    enter();
    BusSimulator& bus = project->bus();
    QPointer<ScheduleLightItem> older = tile("Hall Dimmer");
    QVERIFY(older);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    QVERIFY(startLostWrite(older));
    enterAgain();
    ScheduleLightItem* newer = tile("Hall Dimmer");
    QVERIFY(newer && newer != older);
    QVERIFY(older && older->isWriting());

    bus.clearReceived();
    LightScheduleDlg::setExecHook(editToMondayAt2100);
    bus.dropNext(Opcode::extendedCommand, 2);
    newer->slotsPressed();
    // Both write timers' ticks, as long as they run.
    QVERIFY(tickUntil(
        bus, [&] { return !newer->isWriting() && !(older && older->isWriting()); },
        [&] {
            if (newer->isWriting())
                newer->slotsSetStatus();
            if (older && older->isWriting())
                older->slotsSetStatus();
        }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(older.isNull());
    QVERIFY(find(dimmer->entries(SimSchedules::Light), 1, 0) == lightEntry(1, 0, 0x80, 1, 1, 1260, 0x02, 20));
    QCOMPARE(notices.count(QVariantList{QString("Save successfully")}), 1);
    QVERIFY(!notices.contains(QVariantList{QString("Hall Dimmer lost connection")}));
    // The level (the block's last byte) tells the two writes apart: 80 the older, 20 the newer.
    QList<int> levels;
    for (const SimFrame& f : bus.received())
        if (f.targetDevice == kDimmer && f.opcode == Opcode::extendedCommand && f.content.startsWith(char(0x23)))
            levels << quint8(f.content.at(f.content.size() - 1));
    QVERIFY(levels.contains(20));
    QVERIFY(!levels.mid(levels.indexOf(20)).contains(80));
}

// A colour light whose rows lie on two modules: the acknowledgement of an older write from the
// module the newer write has not reached yet does not count for the newer one.
void TestLightSchedules::olderAcknowledgementLeavesNewerWrite()
{
    BusSimulator& bus = project->bus();
    light l;
    std::memset(&l, 0, sizeof l);
    l.light_type = 2;
    const int devices[3] = {kDimmer, kLamp, kLamp};
    const int channels[3] = {3, 2, 3};
    for (int k = 0; k < 3; ++k) {
        l.subnet_id[k] = TestProject::kSubnet;
        l.device_id[k] = devices[k];
        l.channel[k] = channels[k];
    }
    std::strcpy(l.light_remark, "Split Strip");
    ScheduleLightItem older(l, false, nullptr);
    ScheduleLightItem newer(l, false, nullptr);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    older.show();
    newer.show();
    auto days = [](int bits) {
        return [bits](LightScheduleDlg& dlg) {
            for (int bit = 0; bit < 7; ++bit)
                dlg.dayBox(bit)->setChecked(bits & (1 << bit));
            dlg.saveButton()->click();
            return dlg.result();
        };
    };
    LightScheduleDlg::setExecHook(days(0x02));
    older.slotsPressed();
    QVERIFY(settleBus(bus)); // the first module confirmed
    // The block for the second module goes out; its acknowledgement comes after the newer
    // write started.
    older.slotsSetStatus();
    LightScheduleDlg::setExecHook(days(0x04));
    newer.slotsPressed();
    QVERIFY(tickUntil(
        bus, [&] { return !newer.isWriting() && !older.isWriting(); },
        [&] {
            if (newer.isWriting())
                newer.slotsSetStatus();
            if (older.isWriting())
                older.slotsSetStatus();
        }));
    // Both modules were read back holding the newer entries.
    QCOMPARE(notices, (QList<QVariantList>{{QString("Save successfully")}}));
    QCOMPARE(int(find(dimmer->entries(SimSchedules::Light), 2, 0).weekDays), 0x04);
    QCOMPARE(int(find(lamp->entries(SimSchedules::Light), 1, 0).weekDays), 0x04);
    QCOMPARE(int(find(lamp->entries(SimSchedules::Light), 2, 0).weekDays), 0x04);
}

void TestLightSchedules::saveIsToldOnceTheModuleHoldsIt_data()
{
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<int>("held"); // the level of the entry the module holds in the end
    QTest::newRow("module holds it") << "plain" << "Save successfully" << 20;
    QTest::newRow("module keeps its entry") << "ignored" << "Save failed" << 55;
    QTest::newRow("late acknowledgement of the row's older write") << "again" << "Save failed" << 80;
    QTest::newRow("late acknowledgement of a row taken off the page") << "retired" << "Save failed" << 80;
    QTest::newRow("read back unanswered") << "unread" << "Save failed" << 20;
}

// An acknowledgement names no schedule: a save is told a success only once the module is read
// back holding what was saved, else a failure; the row shows what the module holds.
void TestLightSchedules::saveIsToldOnceTheModuleHoldsIt()
{
    QFETCH(QString, save);
    QFETCH(QString, outcome);
    QFETCH(int, held);
    enter();
    BusSimulator& bus = project->bus();
    ScheduleLightItem* t = tile("Hall Dimmer");
    QVERIFY(t);
    SimDevice* device = bus.device(TestProject::kSubnet, kDimmer);
    auto answerAgain = qScopeGuard([device] { device->setSilent(false); });
    QObject hold;
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    const bool late = save == "again" || save == "retired";
    if (late) {
        // The older write: the module takes it; its acknowledgement is held back.
        LightScheduleDlg::setExecHook(editToEveryDayAt730);
        bus.holdNext(Opcode::extendedCommand);
        t->slotsPressed();
        QVERIFY(settleBus(bus));
        if (save == "retired") {
            enterAgain();
            t = tile("Hall Dimmer");
        }
        // The newer write's frame is lost; the older acknowledgement comes after it.
        bus.dropNext(Opcode::extendedCommand);
    } else if (save == "ignored") {
        dimmer->ignoreWrites(1);
    } else if (save == "unread") {
        // The module goes silent once it is read.
        connect(&bus, &BusSimulator::frameReceived, &hold, [device](const SimFrame& f) {
            if (f.targetDevice == kDimmer && f.content.startsWith(char(0x22)))
                device->setSilent(true);
        });
    }
    LightScheduleDlg::setExecHook(editToMondayAt2100);
    t->slotsPressed();
    QVERIFY(settleBus(bus));
    QCOMPARE(bus.releaseHeld(), late ? 1 : 0);
    QVERIFY(tickWrite(t, notices, outcome));
    QCOMPARE(notices.size(), 1);
    QCOMPARE(int(find(dimmer->entries(SimSchedules::Light), 1, 0).state), held);
    QCOMPARE(t->levelText(), QString("%1%").arg(held));
}

void TestLightSchedules::projectClosingStopsTiles_data()
{
    QTest::addColumn<QString>("exchange");
    QTest::newRow("read") << "read";
    QTest::newRow("write") << "write";
    QTest::newRow("write of a row taken off the page") << "retired write";
}

// When the project closes, a tile's read or write stops at once: nothing is sent or told
// afterwards, also when a reply comes; a tile taken off the page goes, and the page's refresh
// claims no success.
void TestLightSchedules::projectClosingStopsTiles()
{
    QFETCH(QString, exchange);
    enter();
    BusSimulator& bus = project->bus();
    QPointer<ScheduleLightItem> t = tile("Hall Dimmer");
    QVERIFY(t);
    if (exchange == "read") {
        page->labelRefresh_pressed();
        startPendingTiles();
    } else {
        QVERIFY(startLostWrite(t));
        if (exchange == "retired write") {
            enterAgain();
            QVERIFY(t && t->isRetired());
        } else {
            t->getStatus(0); // a read follows the write
        }
        // The write again; its acknowledgement comes after the project closed.
        t->slotsSetStatus();
    }
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    const auto sent = [&bus] { return gl_socket.datagramsSent(gl_socket.udpLocalPort(), bus.address(), bus.port()); };
    const quint64 sentBefore = sent();
    emit gl_socket.signalsProjectClosing();
    // The timers' ticks, were they running.
    QVERIFY(tickUntil(bus, [&] { return !t || !t->isWriting(); }, [&] { t->slotsSetStatus(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(sent(), sentBefore);
    QCOMPARE(notices.size(), 0);
    if (exchange == "read") {
        QVERIFY(refreshEnded());
        QVERIFY(page->refreshStrip()->statusText() != QString("Refresh Successfully"));
    }
    if (exchange == "retired write")
        QVERIFY(t.isNull());
    else
        QVERIFY(t && t->isClosed() && !t->isStartPending());
}

// A read page not answered gets ten requests, the one sent when the page before it came the
// first, and the tile gives up ten ticks later.
void TestLightSchedules::everyReadPageGetsTenSends()
{
    enter();
    BusSimulator& bus = project->bus();
    ScheduleLightItem* t = tile("Hall Dimmer");
    QVERIFY(t);
    SimDevice* device = bus.device(TestProject::kSubnet, kDimmer);
    // The module goes silent once the second page is asked.
    QObject hold;
    connect(&bus, &BusSimulator::frameReceived, &hold, [device](const SimFrame& f) {
        if (f.targetDevice == kDimmer && f.content == bytesOf({0x22, 0xFF, 0x01}))
            device->setSilent(true);
    });
    auto answerAgain = qScopeGuard([device] { device->setSilent(false); });
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    bus.clearReceived();
    t->getStatus(0);
    QVERIFY(tickUntil(
        bus, [&] { return notices.contains(QVariantList{QString("Hall Dimmer lost connection")}); },
        [t] { t->slotsGetStatus(); }, 14));
    QVERIFY(t->status());
    QVERIFY(!t->isFinished());
    QList<QByteArray> reads;
    for (const SimFrame& f : bus.received())
        if (f.targetDevice == kDimmer && f.opcode == Opcode::extendedCommand)
            reads << f.content;
    QCOMPARE(reads.count(bytesOf({0x22, 0xFF, 0x00})), 1);
    QCOMPARE(reads.count(bytesOf({0x22, 0xFF, 0x01})), 10);
}

void TestLightSchedules::cutRepliesReadNoFurther_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("finished");
    QTest::newRow("header") << bytesOf({0x22, 0xFF, 0xF8}) << false;
    QTest::newRow("entry") << bytesOf({0x22, 0xFF, 0xF8, 0, 0, 0, 1, 1, 0x00, 0x00, 0x80, 0x01, 0x01, 0x01, 0xC2})
                           << true;
}

void TestLightSchedules::cutRepliesReadNoFurther()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, finished);
    light l;
    std::memset(&l, 0, sizeof l);
    l.light_type = 1;
    l.subnet_id[0] = 1;
    l.device_id[0] = 99; // nobody answers there
    l.channel[0] = 1;
    std::strcpy(l.light_remark, "Far Dimmer");
    ScheduleLightItem t(l, false, nullptr);
    t.show();
    t.getStatus(0);
    feedReply(1, 99, Opcode::extendedCommandReply, content);
    QCOMPARE(t.isFinished(), finished);
    const schedule first = t.entries().value(0);
    QCOMPARE(int(first.action), 0); // nothing of a cut entry is taken
    QCOMPARE(ScheduleCodec::minutes(first), 0);
}

void TestLightSchedules::colourLightWritesOneBlock()
{
    enter();
    project->bus().clearReceived();
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    LightScheduleDlg::setExecHook([](LightScheduleDlg& dlg) {
        for (int bit = 0; bit < 7; ++bit)
            dlg.dayBox(bit)->setChecked(bit == 1);
        dlg.saveButton()->click();
        return dlg.result();
    });
    tile("Strip")->slotsPressed();
    QVERIFY(tickWrite(tile("Strip"), notices, "Save successfully"));
    QList<QByteArray> writes;
    for (const SimFrame& f : project->bus().received()) {
        if (f.targetDevice == kStrip && f.opcode == Opcode::extendedCommand)
            writes << f.content;
    }
    // One block, then the one page that reads it back.
    QCOMPARE(writes.size(), 2);
    QCOMPARE(writes[0].size(), 31);
    QCOMPARE(writes[0].left(4), bytesOf({0x23, 0x00, 0x01, 0x03}));
    QCOMPARE(writes[1], bytesOf({0x22, 0xFF, 0x00}));
    const QList<SimSchedules::Entry> stored = strip->entries(SimSchedules::Light);
    QVERIFY(find(stored, 0, 0) == lightEntry(0, 0, 0x80, 1, 1, 480, 0x02, 100));
    QVERIFY(find(stored, 1, 0) == lightEntry(1, 0, 0x80, 1, 1, 480, 0x02, 50));
    QVERIFY(find(stored, 2, 0) == lightEntry(2, 0, 0x80, 1, 1, 480, 0x02, 0));
}

void TestLightSchedules::allEntryReachesEveryLight()
{
    enter();
    LightScheduleDlg::setExecHook([](LightScheduleDlg& dlg) {
        QTest::mousePress(dlg.levelLabel(), Qt::LeftButton);
        dlg.hourEdit()->setText("7");
        dlg.minuteEdit()->setText("30");
        dlg.enableBox()->setChecked(true);
        for (int bit = 0; bit < 7; ++bit)
            dlg.dayBox(bit)->setChecked(true);
        dlg.saveButton()->click();
        return dlg.result();
    });
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    page->tiles().first()->slotsPressed();
    // Every tile writes until its light confirmed.
    QVERIFY(tickUntil(
        project->bus(),
        [this] {
            for (ScheduleLightItem* t : page->tiles())
                if (t->isWriting() && !t->isFinished())
                    return false;
            return true;
        },
        [this] {
            for (ScheduleLightItem* t : page->tiles())
                if (t->isWriting())
                    t->slotsSetStatus();
        }));
    // Each light is read back holding what it was sent, whatever its entry form.
    for (ScheduleLightItem* t : page->tiles())
        if (t->isWriting())
            t->slotsSetStatus();
    QCOMPARE(notices.count(QVariantList{QString("Save successfully")}), 4);
    QCOMPARE(notices.size(), 4);
    const SimSchedules::Entry on = lightEntry(0, 0, 0x80, 1, 1, 450, 0x7F, 100);
    QVERIFY(find(lamp->entries(SimSchedules::Light), 0, 0) == on);
    QVERIFY(find(dimmer->entries(SimSchedules::Light), 1, 0) == lightEntry(1, 0, 0x80, 1, 1, 450, 0x7F, 100));
    // The colour light keeps its colour.
    QVERIFY(find(strip->entries(SimSchedules::Light), 1, 0) == lightEntry(1, 0, 0x80, 1, 1, 450, 0x7F, 50));
    QVERIFY(find(strip->entries(SimSchedules::Light), 2, 0) == lightEntry(2, 0, 0x80, 1, 1, 450, 0x7F, 0));
    // The colour spot takes the level as its brightness.
    QCOMPARE(int(find(hsb->entries(SimSchedules::Light), 0, 0).state), 100);
    QCOMPARE(int(find(hsb->entries(SimSchedules::Light), 0, 0).minutes), 450);
}

void TestLightSchedules::foreignRepliesAreNoProgress()
{
    light l;
    std::memset(&l, 0, sizeof l);
    l.light_type = 2;
    for (int k = 0; k < 3; ++k) {
        l.subnet_id[k] = 1;
        l.device_id[k] = 99; // nobody answers there
        l.channel[k] = k + 1;
    }
    std::strcpy(l.light_remark, "Far Strip");
    ScheduleLightItem t(l, false, nullptr);
    t.show();
    t.getStatus(0);
    for (int i = 0; i < 10 && !t.status(); ++i) {
        feedReply(1, kStrip, Opcode::extendedCommandReply, bytesOf({0x22, 0xFF, 0xF8, 0, 0, 0, 1, 0}));
        t.slotsGetStatus();
    }
    QVERIFY(t.status());
    QVERIFY(!t.isFinished());
}

void TestLightSchedules::silentLightEndsWithoutSuccess()
{
    project->bus().device(TestProject::kSubnet, kLamp)->setSilent(true);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    page->show();
    emit gl_socket.signalsPageEnter(QString::number(kRoom), QString());
    startPendingTiles();
    QVERIFY(tickUntil(
        project->bus(),
        [&] { return refreshEnded() && notices.contains(QVariantList{QString("Lamp lost connection")}); },
        [this] { tickReads(); }, 16));
    QVERIFY(page->refreshStrip()->statusText() != QString("Refresh Successfully"));
    QVERIFY(!page->refreshStrip()->isVisible());
}

void TestLightSchedules::answerToTheTenthSendEndsTheRefresh_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("answered");
    QTest::newRow("read, answered on the tenth send") << false << true;
    QTest::newRow("read, never answered") << false << false;
    QTest::newRow("refresh during a save, answered on the tenth send") << true << true;
    QTest::newRow("refresh during a save, never answered") << true << false;
}

// The modules answer only the tenth send of every request, 150 ms late, or never; the page
// checks its tiles right after each tick, by its own timer meanwhile, and once the bus went
// quiet. Read: every light's
// module. Save: the dimmer's, while the page is refreshed during its save, whose confirmation
// and read-back the refresh waits for. The refresh ends only when every tile has read its
// entries, or has given up with its notice at the tick after its tenth send.
void TestLightSchedules::answerToTheTenthSendEndsTheRefresh()
{
    QFETCH(bool, save);
    QFETCH(bool, answered);
    BusSimulator& bus = project->bus();
    const QList<int> modules = save ? QList<int>{kDimmer} : QList<int>{kDimmer, kLamp, kStrip, kHsb};
    const auto restore = qScopeGuard([&bus, modules] {
        bus.setDelay(0);
        for (int address : modules) {
            bus.device(TestProject::kSubnet, quint8(address))->keepReplies();
            bus.device(TestProject::kSubnet, quint8(address))->setSilent(false);
        }
    });
    if (save)
        enter();
    for (int address : modules) {
        SimDevice* device = bus.device(TestProject::kSubnet, quint8(address));
        QVERIFY(device);
        if (answered)
            device->answerOnlyEvery(Opcode::extendedCommand, 10);
        else
            device->setSilent(true);
    }
    bus.setDelay(150);
    bus.clearReceived();
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    if (save) {
        LightScheduleDlg::setExecHook(editToEveryDayAt730);
        tile("Hall Dimmer")->slotsPressed();
        page->labelRefresh_pressed();
    } else {
        page->show();
        emit gl_socket.signalsPageEnter(QString::number(kRoom), QString());
    }
    startPendingTiles();
    QVERIFY(tickUntil(
        bus, [this] { return refreshEnded(); },
        [this] {
            for (ScheduleLightItem* t : page->tiles()) {
                if (t->status())
                    continue;
                if (t->isWriting())
                    t->slotsSetStatus();
                else
                    t->slotsGetStatus();
            }
            refreshEnded();
        },
        40));
    // What the tiles have told when the refresh ended.
    QStringList lost;
    for (ScheduleLightItem* t : page->tiles()) {
        const QString name = QString::fromUtf8(t->lightRecord().light_remark);
        if (!t->isAll() && !t->isFinished())
            lost << name;
        if (!t->isAll() && modules.contains(t->lightRecord().device_id[0]))
            QCOMPARE(t->isFinished(), answered);
    }
    QStringList told;
    for (const QList<QVariant>& notice : notices)
        told << notice.at(0).toString();
    // A save given up is told as its light's lost connection.
    QStringList expected;
    if (save && answered)
        expected << "Save successfully";
    for (const QString& name : lost)
        expected << name + " lost connection";
    QCOMPARE(told, expected);
    if (answered) {
        QVERIFY(lost.isEmpty());
        QTRY_COMPARE(page->refreshStrip()->statusText(), QString("Refresh Successfully"));
    } else {
        QVERIFY(!page->refreshStrip()->isVisible());
        QVERIFY(page->refreshStrip()->statusText() != QString("Refresh Successfully"));
    }
    // Ten sends of each request, none more.
    int dimmerRequests = 0;
    for (const SimFrame& f : bus.received())
        dimmerRequests += f.targetDevice == kDimmer && f.opcode == Opcode::extendedCommand ? 1 : 0;
    // Answered: the two pages, or the save and its read-back of both pages.
    QCOMPARE(dimmerRequests, answered ? (save ? 30 : 20) : 10);
}

void TestLightSchedules::answerAfterGivingUpChangesNothing_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("read, while the page's refresh waits for other tiles") << false;
    QTest::newRow("read-back of a save") << true;
}

// The dimmer's module (two pages of entries) leaves every read request unanswered until the
// tile gave up; then its answer to the first page comes, and the module is silent again. Read:
// the dimmer's tile starts alone and gives up while the other tiles still wait for their start.
// Save: the module confirms the write and leaves its read-back unanswered. The late answer is
// no progress: the tile stays given up, shows what it showed, asks nothing more, and the page's
// refresh ends when the other tiles have read theirs, with one notice and no success.
void TestLightSchedules::answerAfterGivingUpChangesNothing()
{
    QFETCH(bool, save);
    BusSimulator& bus = project->bus();
    SimDevice* device = bus.device(TestProject::kSubnet, kDimmer);
    QVERIFY(device);
    const auto restore = qScopeGuard([device] { device->setSilent(false); });
    const auto isRead = [](const SimFrame& f) {
        return f.targetDevice == kDimmer && f.opcode == Opcode::extendedCommand
            && f.content.startsWith(char(ScheduleCodec::kReadLight));
    };
    QObject hold;
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    ScheduleLightItem* t = nullptr;
    if (save) {
        enter();
        notices.clear();
        bus.clearReceived();
        t = tile("Hall Dimmer");
        QVERIFY(t);
        // The module goes silent once it is read back.
        connect(&bus, &BusSimulator::frameReceived, &hold, [device, isRead](const SimFrame& f) {
            if (isRead(f))
                device->setSilent(true);
        });
        LightScheduleDlg::setExecHook(editToEveryDayAt730);
        t->slotsPressed();
        QVERIFY(tickWrite(t, notices, "Save failed"));
    } else {
        device->setSilent(true);
        page->show();
        emit gl_socket.signalsPageEnter(QString::number(kRoom), QString());
        t = tile("Hall Dimmer");
        QVERIFY(t && t->isStartPending());
        t->startRefresh();
        QVERIFY(tickUntil(bus, [t] { return t->status(); }, [t] { t->slotsGetStatus(); }));
        QVERIFY(!refreshEnded());
    }
    QVERIFY(t->status());
    QVERIFY(!t->isFinished());
    QVERIFY(!t->isPolling() && !t->isWriting());
    const QString time = t->timeText();
    const QString level = t->levelText();
    // The module's answer to its first read request, late.
    const QList<SimFrame> asked = bus.received();
    const auto first = std::find_if(asked.cbegin(), asked.cend(), isRead);
    QVERIFY(first != asked.cend());
    QCOMPARE(int(first->content.at(2)), 0); // the first page
    device->setSilent(false);
    const QList<QByteArray> late = bus.answer(first->raw);
    device->setSilent(true);
    QCOMPARE(late.size(), 1);
    QVERIFY(bus.sendRaw(late.first(), QHostAddress(QHostAddress::LocalHost), gl_socket.udpLocalPort()));
    // The other tiles start; every timer that runs gives its ticks.
    startPendingTiles();
    QVERIFY(tickUntil(
        bus, [this] { return refreshEnded(); },
        [this] {
            for (ScheduleLightItem* other : page->tiles()) {
                if (other->isWriting())
                    other->slotsSetStatus();
                else if (other->isPolling())
                    other->slotsGetStatus();
            }
        },
        14));
    QVERIFY(t->status());
    QVERIFY(!t->isFinished());
    QCOMPARE(t->timeText(), time);
    QCOMPARE(t->levelText(), level);
    QStringList told;
    for (const QList<QVariant>& notice : notices)
        told << notice.at(0).toString();
    QCOMPARE(told, QStringList{save ? QString("Save failed") : QString("Hall Dimmer lost connection")});
    if (!save) {
        QVERIFY(!page->refreshStrip()->isVisible());
        QVERIFY(page->refreshStrip()->statusText() != QString("Refresh Successfully"));
    }
    // Ten sends of the first page, after the write's one in a save; none more.
    int requests = 0;
    for (const SimFrame& f : bus.received())
        requests += f.targetDevice == kDimmer && f.opcode == Opcode::extendedCommand ? 1 : 0;
    QCOMPARE(requests, save ? 11 : 10);
}

void TestLightSchedules::dialogControls()
{
    light l;
    std::memset(&l, 0, sizeof l);
    l.light_type = 1;
    l.subnet_id[0] = 1;
    l.device_id[0] = 10;
    l.channel[0] = 2;
    LightScheduleDlg dlg(l, nullptr);
    QSignalSpy notices(&dlg, &MyDialog::signalsInformation);
    for (int n = 0; n < 4; ++n) {
        schedule s{};
        s.subnet_id = 1;
        s.device_id = 10;
        s.channel = 1;
        s.schedule_no = quint8(n);
        dlg.m_entries << s;
    }
    dlg.m_entries[1].time_type = 3;
    dlg.m_entries[1].time_relation = 2;
    ScheduleCodec::setMinutes(dlg.m_entries[1], 90);
    dlg.m_scheduleNo = 1;
    dlg.initDlgCtrl();
    QCOMPARE(dlg.timeTypeBox()->currentIndex(), 2);
    QCOMPARE(dlg.relationBox()->currentIndex(), 1);
    QCOMPARE(dlg.hourEdit()->text(), QString("1"));
    QCOMPARE(dlg.minuteEdit()->text(), QString("30"));
    QVERIFY(dlg.timeFieldsShown());
    dlg.timeTypeBox()->setCurrentIndex(1); // Sunrise, At Point: no time fields
    QCOMPARE(dlg.relationBox()->currentIndex(), 0);
    QVERIFY(!dlg.timeFieldsShown());
    dlg.minuteEdit()->setText("99");
    QCOMPARE(dlg.minuteEdit()->text(), QString("59"));

    dlg.saveButton()->click();
    QCOMPARE(notices.last().at(0).toString(), QString("Please select day of week!"));
    dlg.dayBox(1)->setChecked(true);
    dlg.dayBox(3)->setChecked(true);
    dlg.dayBox(5)->setChecked(true);
    dlg.saveButton()->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.m_entries[1].week_days, 0x2A);
    QCOMPARE(dlg.m_entries[1].time_type, 2);
    QCOMPARE(dlg.m_entries[1].time_relation, 1);
    QCOMPARE(ScheduleCodec::minutes(dlg.m_entries[1]), 1 * 60 + 59);
}

void TestLightSchedules::colourPickSetsEveryRow()
{
    light l;
    std::memset(&l, 0, sizeof l);
    l.light_type = 2;
    for (int k = 0; k < 4; ++k) {
        l.subnet_id[k] = 1;
        l.device_id[k] = kStrip;
        l.channel[k] = k + 1;
    }
    LightScheduleDlg dlg(l, nullptr);
    for (int k = 0; k < 4; ++k) {
        for (int n = 0; n < 4; ++n) {
            schedule s{};
            s.subnet_id = 1;
            s.device_id = quint8(kStrip);
            s.channel = quint8(k);
            s.schedule_no = quint8(n);
            dlg.m_entries << s;
        }
    }
    dlg.m_scheduleNo = 1;
    dlg.initDlgCtrl();
    LightScheduleDlg::setColorPicker([](light& picked, QWidget*) {
        picked.brightness[0] = 100;
        picked.brightness[1] = 50;
        picked.brightness[2] = 0;
        picked.brightness[3] = 70;
        return true;
    });
    QTest::mousePress(dlg.colorDot(), Qt::LeftButton);
    LightScheduleDlg::setColorPicker(nullptr);
    QCOMPARE(dlg.dotColor(), QColor(255, 127, 0));
    dlg.dayBox(0)->setChecked(true);
    dlg.saveButton()->click();
    const int levels[4] = {100, 50, 0, 70};
    for (int k = 0; k < 4; ++k) {
        const schedule& s = dlg.m_entries.at(k * 4 + 1);
        QCOMPARE(int(s.state), levels[k]);
        QCOMPARE(int(s.week_days), 0x01);
        QCOMPARE(int(s.action), 0x80 * int(dlg.enableBox()->isChecked()));
    }
    QCOMPARE(int(dlg.m_entries.at(0).week_days), 0); // other numbers untouched
}

QTEST_MAIN(TestLightSchedules)
#include "tst_light_schedules.moc"
