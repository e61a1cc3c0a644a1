// Light items against the simulated light modules on loopback: reading each kind, switching,
// dimming, colours, scenes, giving up, and a room's lighting strip end to end.

#include <QApplication>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStateMachine>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

#include "items/ColorLabel.h"
#include "items/ColorPickerCtrl.h"
#include "items/ColorSelectDlg.h"
#include "items/LightItem.h"
#include "items/LightRecords.h"
#include "items/LightSliderCtrl.h"
#include "items/ReportedValues.h"
#include "items/StateReads.h"
#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialSlider.h"
#include "shell/SliderCtrl.h"
#include "sim/SimLight.h"
#include "store/CppSQLite3DB.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"
#include "support/HandTicks.h"
#include "support/QuietBus.h"
#include "support/TestProjectLights.h"

namespace
{
// "device opcode content" of a frame, e.g. "10 0031 01 64 00 00".
QString describe(const SimFrame& f)
{
    // The device is decimal and the opcode four upper-case hex digits. Device 10, opcode 0x31 and
    // bytes 1, 100, 0, 0 give "10 0031 01 64 00 00".
    QString text = QString::asprintf("%d %04X", f.targetDevice, f.opcode);
    // A frame without content gets no trailing space, so a version query compares equal to plain
    // "10 EFFD".
    if (!f.content.isEmpty())
        text += " " + QString::fromLatin1(f.content.toHex(' ').toUpper());
    return text;
}

// The brightness column of a light's rows, main row first.
QList<int> storedBrightness(int lightId)
{
    QList<int> values;
    // The order by rgb fixes which list index belongs to which row. A light with one row gives a
    // list of one value.
    QSqlQuery q = gl_sqlite3db.execQuery("select brightness from tbl_light where light_id=? order by rgb", {lightId});
    while (q.next())
        values.append(q.value(0).toInt());
    return values;
}

// Log rows carry the light's name behind the prefix "light_", so the remark passed here is the
// bare name, such as "Reading Lamp".
int logRows(const QString& remark)
{
    return getValueFromDb("select count(*) as n from tbl_log where log_device=?", {"light_" + remark}, "n");
}

// A reply frame from a module to the program, as the link receives it.
QByteArray replyFrame(int device, quint16 opcode, const QByteArray& content)
{
    // The module's address goes in as the sender and the program's own address as the target, the
    // reverse of a command. An item compares the sender with its own module, which the "other
    // module" row of the short replies relies on.
    return SimFrame::command(SimFrame::hostBytes(QHostAddress(QHostAddress::LocalHost)), quint8(TestLights::kSubnet),
                             quint8(device), 0x0101, opcode, quint8(TestProject::kSubnet),
                             quint8(TestProject::kOwnDevice), content);
}

// Hands the frame straight to the item's handler, past the socket, so its effect can be checked on
// the next line without waiting. The frame is taken by value because the handler wants a pointer
// to writable bytes.
void deliver(LightItem& item, QByteArray frame)
{
    item.dataIsComming(reinterpret_cast<quint8*>(frame.data()), frame.size());
}

// The colour dialog the item runs (shown full screen before its exec, so it is found among the
// top-level widgets rather than as the active modal one).
ColorSelectDlg* openColourDialog()
{
    // The visibility test passes over a dialog that still exists but has been closed, so a null
    // result means that no colour dialog is open.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<ColorSelectDlg*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Takes ints and casts each one, because a value such as 0xF8 in a list of plain char would be a
// narrowing error where char is signed.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}
// Runs `act` once on the colour dialog, from the dialog's own modal loop: the dialog's first
// Show event queues it, and the queue is first served once exec() runs.
class ColourDialogHook : public QObject
{
public:
    // The hook has to exist before the click that opens the dialog, since that click does not
    // return until the dialog is closed.
    explicit ColourDialogHook(std::function<void(ColorSelectDlg*)> act) : m_act(std::move(act))
    {
        // A filter on the application sees the events of all objects in its thread, so the dialog
        // need not exist yet. Qt drops the filter when the hook is destroyed.
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<ColorSelectDlg*>(watched);
        if (dialog && event->type() == QEvent::Show && m_act) {
            // Calling the function directly would run it inside the Show event, before exec() has
            // started its loop. It is moved into the queued call, so that call owns it and does
            // not depend on m_act.
            QMetaObject::invokeMethod(dialog, [dialog, act = std::move(m_act)] { act(dialog); }, Qt::QueuedConnection);
            // A moved-from std::function has an unspecified state. Setting it to null makes the
            // test above fail for later Show events, which keeps the action to a single run.
            m_act = nullptr;
        }
        // False lets the event travel on to its receiver, so the dialog is shown as usual.
        return false;
    }

private:
    std::function<void(ColorSelectDlg*)> m_act;
};

// True while one of the animations of the slider's state machine runs.
bool animating(QtMaterialSlider* slider)
{
    // Both searches are recursive, so machines and animations nested deeper in the slider are
    // found too. A paused animation does not count as running.
    for (QStateMachine* machine : slider->findChildren<QStateMachine*>())
        for (QPropertyAnimation* animation : machine->findChildren<QPropertyAnimation*>())
            if (animation->state() == QAbstractAnimation::Running)
                return true;
    return false;
}

// A light item that tells whether a set command is pending.
class LightProbe : public LightItem
{
public:
    using LightItem::LightItem;
    using DeviceItem::isSetting;
};
} // namespace

// One project, with its simulated bus and its tables, serves all cases, and init() puts it back to
// a known state before each. Items are locals of a case, because the signals of the global socket
// reach every item alive and one left over would send frames into the next case's counts.
class TestLightItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readsEachKind_data();
    void readsEachKind();
    void pressSendsAndConfirmationStores_data();
    void pressSendsAndConfirmationStores();
    void silentModuleGivesTenTriesAndOneNotice();
    void dimmerSliderSendsAfterTheLastMove();
    void dt8SendsLevelThenTemperature();
    void dt8StoresEachConfirmedCommand();
    void allOffThenAllOnRestoresLevels();
    void hiddenItemsIgnoreAllOnButTakeReplies();
    void pressOnSliderDoesNotSwitch();
    void colourDialogSetsTheRows();
    void colourDialogClosedChangesNothing();
    void colourDialogClosesWhileASliderAnimates();
    void sceneButtonsSendOneStepEach();
    void shortRepliesAreIgnored_data();
    void shortRepliesAreIgnored();
    void firmwareTextIsStoredAsData();
    void repeatedReplyLogsOnce();
    void failedWriteGivesNotice();
    void shownColours_data();
    void shownColours();
    void roomStripDrivesTheLights();

private:
    // Reads the simulated module itself, so a check on it shows that a command arrived and took
    // effect, not just what the item believes. The device number must be one of the modules that
    // addTestLights put on the bus.
    SimLight* module(int device) { return project->bus().device(quint8(TestLights::kSubnet), quint8(device))->light(); }
    // The frames the modules received since the last clearReceived(), in order of arrival, so
    // comparing the list also checks the sequence.
    QStringList framesSent() const;

    std::unique_ptr<TestProject> project;
};

void TestLightItem::initTestCase()
{
    // Built once for the whole run. The lights are added here and merely reset in init(), so a
    // case may change levels and rows but must not remove a light.
    project = std::make_unique<TestProject>();
    addTestLights(*project);
}

void TestLightItem::init()
{
    // With this interval no repeat timer fires during a case, so frame counts do not depend on the
    // speed of the machine. Cases about repeats drive the ticks by hand or set a short interval
    // themselves.
    DeviceItem::setTickInterval(kNoTick);
    // The wait comes first: a frame still under way from before would otherwise arrive after the
    // clearing below and be counted in this case.
    QVERIFY(waitForQuietBus(project->bus()));
    // No command of an earlier case is newer than this case's replies, and no value a frame
    // reported to one counts as reported.
    StateReads::clear();
    // Values kept from an earlier case could make a reply look like one already handled, and the
    // item would then not store or log it as a first report.
    ReportedValues::clear();
    resetTestLights(*project);
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_log"));
    // Cleared as the last step, so the received list starts empty for the case whatever the steps
    // above put on the bus.
    project->bus().clearReceived();
}

void TestLightItem::cleanup()
{
    emit gl_socket.signalsStopRefresh(false);
    // Replies to the case's last requests reach no item of the next case.
    QVERIFY(waitForQuietBus(project->bus()));
}

QStringList TestLightItem::framesSent() const
{
    QStringList list;
    for (const SimFrame& f : project->bus().received())
        list.append(describe(f));
    return list;
}

// The frames column is the exact traffic expected and stored holds one value per table row. Colour
// lights pack their values: HSB as brightness * 65536 + hue * 256 + saturation, so 80, 160, 240 is
// 5284080, and DT8 as level * 256 + colour temperature.
void TestLightItem::readsEachKind_data()
{
    QTest::addColumn<int>("lightId");
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<int>("deviceType");

    QTest::newRow("on/off") << int(TestLights::OnOff) << QStringList{"10 EFFD", "10 0033 01"} << QList<int>{100}
                            << int(SimLight::deviceType(SimLight::Channels));
    // The dimmer sits on channel 2 of the same module as the on/off light, hence the 02 in its
    // status query.
    QTest::newRow("dimmer") << int(TestLights::Dimmer) << QStringList{"10 EFFD", "10 0033 02"} << QList<int>{40}
                            << int(SimLight::deviceType(SimLight::Channels));
    // One version and one status reply answer all four rows on the same module.
    QTest::newRow("rgbw") << int(TestLights::Rgbw) << QStringList{"11 EFFD", "11 0033 01"}
                          << QList<int>{100, 50, 0, 20} << int(SimLight::deviceType(SimLight::Channels));
    QTest::newRow("hsb") << int(TestLights::Hsb) << QStringList{"12 EFFD", "12 2036 01"}
                         << QList<int>{80 * 65536 + 160 * 256 + 240} << int(SimLight::deviceType(SimLight::Hsb));
    // A scene light has nothing to ask its module, so its cycle ends without a frame. Device type
    // 0 makes the test skip the type and version check.
    QTest::newRow("scene") << int(TestLights::Scene) << QStringList{} << QList<int>{0} << 0;
    // The version reply ends a DT8 cycle; its state is not read.
    QTest::newRow("dt8") << int(TestLights::Dt8) << QStringList{"14 EFFD"} << QList<int>{0}
                         << int(SimLight::deviceType(SimLight::Dt8));
    // Both versions are asked before either state. Module 15 carries two of the three rows, and
    // one status reply covers both, so four frames are enough.
    QTest::newRow("rgb on two modules") << int(TestLights::KitchenRgb)
                                        << QStringList{"15 EFFD", "16 EFFD", "15 0033 01", "16 0033 01"}
                                        << QList<int>{10, 20, 30} << int(SimLight::deviceType(SimLight::Channels));
}

void TestLightItem::readsEachKind()
{
    QFETCH(int, lightId);
    QFETCH(QStringList, frames);
    QFETCH(QList<int>, stored);
    QFETCH(int, deviceType);

    LightItem item(testLightRecord(lightId), false);
    item.show();
    // The argument is a delay in milliseconds before the cycle starts, and 0 sends the first query
    // at once.
    item.getStatus(0);
    QTRY_VERIFY(item.status());
    // status() also turns true when the item gives up on a silent module. isFinished() is what
    // tells an answered cycle from an abandoned one.
    QVERIFY(item.isFinished());
    // Lets any surplus frame arrive before the comparison, which would otherwise miss it.
    QVERIFY(waitForQuietBus(project->bus()));
    QCOMPARE(framesSent(), frames);
    QCOMPARE(storedBrightness(lightId), stored);
    if (deviceType != 0) {
        // Each row of the light must carry the type and version, including those whose channel is
        // on a second module.
        QSqlQuery q = gl_sqlite3db.execQuery("select original_type,version from tbl_light where light_id=?", {lightId});
        while (q.next()) {
            QCOMPARE(q.value(0).toInt(), deviceType);
            QCOMPARE(q.value(1).toString(), QString("SIM-1.00"));
        }
    }
    const light shown = item.getLight();
    // For this type the array holds one level per table row, so the indexes match. Where one row
    // packs several values, as in 70 * 256 + 40, the two could not be compared one to one.
    if (shown.light_type == 2)
        for (int i = 0; i < stored.size(); ++i)
            QCOMPARE(shown.brightness[i], stored[i]);
}

void TestLightItem::pressSendsAndConfirmationStores_data()
{
    QTest::addColumn<int>("lightId");
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QList<int>>("stored");

    // Every light starts off in the table, so a press switches it on.
    QTest::newRow("on/off") << int(TestLights::OnOff) << QStringList{"10 0031 01 64 00 00"} << QList<int>{100};
    QTest::newRow("dimmer") << int(TestLights::Dimmer) << QStringList{"10 0031 02 64 00 00"} << QList<int>{100};
    // Each channel gets its own command, in row order, and the light counts as finished when the
    // confirmations for all four are in.
    QTest::newRow("rgbw") << int(TestLights::Rgbw)
                          << QStringList{"11 0031 01 64 00 00", "11 0031 02 64 00 00", "11 0031 03 64 00 00",
                                         "11 0031 04 64 00 00"}
                          << QList<int>{100, 100, 100, 100};
    // Hex 64 is 100, the brightness; hue and saturation go out as 0, so the row becomes 100 *
    // 65536 = 6553600.
    QTest::newRow("hsb") << int(TestLights::Hsb) << QStringList{"12 2034 01 64 00 00 00"}
                         << QList<int>{100 * 65536};
    // The frame runs scene 3. A scene has no level of its own, so the row holds 100 for on and 0
    // for off.
    QTest::newRow("scene") << int(TestLights::Scene) << QStringList{"13 0002 01 03"} << QList<int>{100};
    // Just the level is sent, because a press leaves the colour temperature alone. With
    // temperature 0 the row is 100 * 256 = 25600.
    QTest::newRow("dt8") << int(TestLights::Dt8) << QStringList{"14 0031 01 64 00 00"} << QList<int>{100 * 256};
    QTest::newRow("rgb on two modules") << int(TestLights::KitchenRgb)
                                        << QStringList{"15 0031 01 64 00 00", "15 0031 02 64 00 00",
                                                       "16 0031 01 64 00 00"}
                                        << QList<int>{100, 100, 100};
}

void TestLightItem::pressSendsAndConfirmationStores()
{
    QFETCH(int, lightId);
    QFETCH(QStringList, frames);
    QFETCH(QList<int>, stored);

    LightItem item(testLightRecord(lightId), false);
    item.show();
    QVERIFY(!item.isOn());
    QTest::mouseClick(item.nameLabelWidget(), Qt::LeftButton);
    // The item shows the new state at once, before the module has confirmed it. The confirmation
    // is waited for on the next line.
    QVERIFY(item.isOn());
    QTRY_VERIFY(item.isFinished());
    QVERIFY(waitForQuietBus(project->bus()));
    QCOMPARE(framesSent(), frames);
    QCOMPARE(storedBrightness(lightId), stored);
    QVERIFY(item.currentPicture().endsWith("_on.png"));
    // One press gives one log row, even where it took four commands and four confirmations.
    QCOMPARE(logRows(QString::fromUtf8(item.getLight().light_remark)), 1);

    // A second press, on the picture, switches it off again.
    project->bus().clearReceived();
    QTest::mouseClick(item.iconLabelWidget(), Qt::LeftButton);
    QVERIFY(!item.isOn());
    QTRY_VERIFY(item.isFinished());
    // Zero is right for the packed kinds as well, since the hue, saturation and colour temperature
    // of these rows are 0 too.
    for (int v : storedBrightness(lightId))
        QCOMPARE(v, 0);
    QVERIFY(item.currentPicture().endsWith("_off.png"));
}

void TestLightItem::silentModuleGivesTenTriesAndOneNotice()
{
    project->bus().device(quint8(TestLights::kSubnet), quint8(TestLights::kRelayModule))->setSilent(true);
    // The spy records from its creation on, so it has to stand before the first tick that could
    // give up.
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    LightItem item(testLightRecord(TestLights::Dimmer), false);
    item.show();
    item.getStatus(0);
    QVERIFY(!item.offlineShown());
    // Ten sends, the immediate one the first; the tenth tick gives up.
    QCOMPARE(tickPoll(item, project->bus()), 10);
    // Giving up also ends the cycle as far as status() is concerned, so a page waiting for its
    // lights is not held up by a dead module.
    QVERIFY(item.status());
    // The query from getStatus(0) and one on each of the first nine ticks make ten. The tenth tick
    // sends nothing.
    QCOMPARE(project->bus().receivedCount(), 10);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.first().first().toString(), QString("Reading Lamp lost connection"));
    QVERIFY(item.offlineShown());
    QVERIFY(!item.isFinished());

    // The marks stay through a new refresh until the module answers; then the cycle ends normally.
    project->bus().device(quint8(TestLights::kSubnet), quint8(TestLights::kRelayModule))->setSilent(false);
    item.getStatus(0);
    QVERIFY(item.offlineShown());
    QTRY_VERIFY(item.isFinished());
    QVERIFY(!item.offlineShown());
    // Coming back online is shown by the marks alone and adds no second notice.
    QCOMPARE(notices.count(), 1);
}

void TestLightItem::dimmerSliderSendsAfterTheLastMove()
{
    LightProbe item(testLightRecord(TestLights::Dimmer), false);
    item.show();
    item.updateStatus();
    // The first move starts a wait no case outlasts; nothing goes out during it.
    item.levelSliderCtrl()->setValue(30);
    // The slider move has left a command pending, though the bus stays silent until the wait is
    // over.
    QVERIFY(item.isSetting());
    QVERIFY(waitForQuietBus(project->bus()));
    QCOMPARE(project->bus().receivedCount(), 0);
    // The second move starts the wait again, now a short one: the command goes out when it
    // ends, which it would not if the first wait ran on.
    DeviceItem::setTickInterval(20);
    item.levelSliderCtrl()->setValue(55);
    QTRY_VERIFY(project->bus().receivedCount() > 0);
    DeviceItem::setTickInterval(kNoTick);
    QTRY_VERIFY(item.isFinished());
    QVERIFY(waitForQuietBus(project->bus()));
    // The last level only (repeated if a tick came before its confirmation was read).
    QStringList sent = framesSent();
    // Removing duplicates hides repeats of the same frame but not a different one, so a command
    // for the level 30 (hex 1E) would still fail the comparison.
    sent.removeDuplicates();
    // Hex 37 is 55, the level of the second move, sent to channel 2.
    QCOMPARE(sent, QStringList{"10 0031 02 37 00 00"});
    QCOMPARE(module(TestLights::kRelayModule)->level(2), 55);
    QCOMPARE(storedBrightness(TestLights::Dimmer), QList<int>{55});
    QCOMPARE(item.levelSliderCtrl()->valueText(), QString("55%"));
}

void TestLightItem::dt8SendsLevelThenTemperature()
{
    LightItem item(testLightRecord(TestLights::Dt8), false);
    item.show();
    item.updateStatus();
    item.levelSliderCtrl()->setValue(70);
    item.temperatureSliderCtrl()->setValue(40);
    QVERIFY(waitForQuietBus(project->bus()));
    QCOMPARE(project->bus().receivedCount(), 0);
    // Sends what the two moves left pending. With no tick in this case nothing else would start
    // the sending.
    item.slotsSetStatus();
    QTRY_VERIFY(item.isFinished());
    QVERIFY(waitForQuietBus(project->bus()));
    // Both commands go out, the level first; each is stored when it is confirmed.
    QCOMPARE(framesSent(), (QStringList{"14 0031 01 46 00 00", "14 0031 65 28 00 00"}));
    QCOMPARE(module(TestLights::kDt8Module)->level(1), 70);
    QCOMPARE(module(TestLights::kDt8Module)->colourTemperature(1), 40);
    // 70 * 256 + 40 = 17960: the level in the upper byte, the temperature in the lower.
    QCOMPARE(storedBrightness(TestLights::Dt8), QList<int>{70 * 256 + 40});
    // The scale runs from 6500K at 0 down to 2700K at 100, which is 38K a step, so 40 gives 6500 -
    // 1520 = 4980.
    QCOMPARE(item.temperatureSliderCtrl()->valueText(), QString("4980K"));
}

void TestLightItem::dt8StoresEachConfirmedCommand()
{
    // Level 50 and temperature 10 pack to 12810. Both differ from the values set below, so the
    // final row shows which half was replaced.
    gl_sqlite3db.execDML("update tbl_light set brightness=? where light_id=?", {50 * 256 + 10, int(TestLights::Dt8)});
    // The module answers every command with a confirmation of the level 70 only.
    project->bus()
        .device(quint8(TestLights::kSubnet), quint8(TestLights::kDt8Module))
        ->setReply(Opcode::setChannelLevel, bytes({1, 0xF8, 70}));
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    LightItem item(testLightRecord(TestLights::Dt8), false);
    item.show();
    item.updateStatus();
    // Two changes become two commands, and the module's fixed reply names channel 1. It confirms
    // this one, but never the temperature command, which waits for channel 101.
    item.levelSliderCtrl()->setValue(70);
    item.temperatureSliderCtrl()->setValue(90);
    QVERIFY(tickSet(item, project->bus(), 20) != kBusStuck);
    QVERIFY(!item.isSetting());
    // The one notice is for the temperature command. The confirmed level causes none.
    QCOMPARE(notices.count(), 1);
    // The confirmed level is stored with the colour temperature the device still has.
    QCOMPARE(storedBrightness(TestLights::Dt8), QList<int>{70 * 256 + 10});
    // A confirmed command is not repeated while the other one is still being retried.
    QCOMPARE(framesSent().count("14 0031 01 46 00 00"), 1);
    // Sent at once after the level's confirmation: the first of its own ten sends.
    QCOMPARE(framesSent().count("14 0031 65 5A 00 00"), 10);
    // The command gave up: the light is read again.
    QVERIFY(framesSent().contains("14 EFFD"));
}

void TestLightItem::allOffThenAllOnRestoresLevels()
{
    LightItem dimmer(testLightRecord(TestLights::Dimmer), false);
    LightItem rgbw(testLightRecord(TestLights::Rgbw), false);
    dimmer.show();
    rgbw.show();
    // The items must learn their real levels first, because those are what All Off remembers: 40
    // for the dimmer and 100, 50, 0, 20 for the colour light.
    dimmer.getStatus(0);
    rgbw.getStatus(0);
    QTRY_VERIFY(dimmer.isFinished() && rgbw.isFinished());

    // The argument is the level asked of every shown light, here 0 for off and further down 100
    // for on.
    emit gl_socket.signalsLightStatus(0);
    QTRY_VERIFY(dimmer.isFinished() && rgbw.isFinished());
    QCOMPARE(module(TestLights::kRelayModule)->level(2), 0);
    QCOMPARE(storedBrightness(TestLights::Rgbw), (QList<int>{0, 0, 0, 0}));
    // A second All Off keeps what the first remembered.
    emit gl_socket.signalsLightStatus(0);
    // Had the second All Off remembered the zeros now shown, the All On below could not bring back
    // 40.
    QTRY_VERIFY(dimmer.isFinished() && rgbw.isFinished());

    emit gl_socket.signalsLightStatus(100);
    QTRY_VERIFY(dimmer.isFinished() && rgbw.isFinished());
    QCOMPARE(module(TestLights::kRelayModule)->level(2), 40);
    QCOMPARE(storedBrightness(TestLights::Dimmer), QList<int>{40});
    // A channel that was at 0 before stays at 0, so the remembered colour comes back rather than
    // full white.
    QCOMPARE(storedBrightness(TestLights::Rgbw), (QList<int>{100, 50, 0, 20}));

    // Nothing remembered: All On is full level.
    LightItem fresh(testLightRecord(TestLights::KitchenRgb), false);
    fresh.show();
    emit gl_socket.signalsLightStatus(100);
    QTRY_VERIFY(fresh.isFinished());
    QCOMPARE(storedBrightness(TestLights::KitchenRgb), (QList<int>{100, 100, 100}));
}

void TestLightItem::hiddenItemsIgnoreAllOnButTakeReplies()
{
    LightItem hidden(testLightRecord(TestLights::OnOff), false);
    LightItem picture(testLightRecord(TestLights::OnOff), true);
    // Neither item has been shown, so both let the signal pass, whatever their second constructor
    // argument.
    emit gl_socket.signalsLightStatus(100);
    QVERIFY(waitForQuietBus(project->bus()));
    QCOMPARE(project->bus().receivedCount(), 0);

    // A shown item polls; every item of the light takes the replies, hidden ones too.
    LightItem shown(testLightRecord(TestLights::OnOff), false);
    shown.show();
    shown.getStatus(0);
    QTRY_VERIFY(shown.isFinished());
    // Each item takes the reply in its own handler, so these two may be a moment behind the shown
    // one, hence the retrying compare.
    QTRY_COMPARE(picture.getLight().brightness[0], 100);
    QTRY_COMPARE(hidden.getLight().brightness[0], 100);
}

void TestLightItem::pressOnSliderDoesNotSwitch()
{
    LightItem item(testLightRecord(TestLights::Dimmer), false);
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    QTest::qWait(150); // the first display of the record has run
    QVERIFY(item.isOn());
    QtMaterialSlider* slider = item.levelSliderCtrl()->slider();
    // Two pixels from the right edge at mid-height is still on the slider. If the press also
    // reached the item behind it, the light, now at 40, would be switched off.
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() - 2, slider->height() / 2));
    QVERIFY(item.isOn());
    // The click may move the level, so any value above 0 passes.
    QVERIFY(item.getLight().brightness[0] > 0);
}

void TestLightItem::colourDialogSetsTheRows()
{
    LightItem item(testLightRecord(TestLights::Rgbw), false);
    item.show();
    bool seen = false;
    // Queued before the click, because the click opens a modal dialog and blocks until it closes.
    // The timer then fires inside the dialog's own loop.
    QTimer::singleShot(200, [&seen] {
        ColorSelectDlg* dialog = openColourDialog();
        if (!dialog)
            return;
        seen = true;
        // Colour sliders run from 0 to 255 while the modules take percent, so 255 becomes 100 and
        // 128 becomes 50. The white slider is in percent already and 30 stays 30.
        dialog->redSlider()->setValue(255);
        dialog->greenSlider()->setValue(128);
        dialog->blueSlider()->setValue(0);
        dialog->whiteSlider()->setValue(30);
        dialog->colorSelected();
    });
    const QPoint centre = item.colorLabelWidget()->rect().center();
    QTest::mouseClick(item.colorLabelWidget(), Qt::LeftButton, Qt::NoModifier, centre);
    // Without this flag a dialog that was not found would show up merely as wrong levels further
    // down.
    QVERIFY(seen);
    QTRY_VERIFY(item.isFinished());
    QCOMPARE(storedBrightness(TestLights::Rgbw), (QList<int>{100, 50, 0, 30}));
    QCOMPARE(module(TestLights::kRgbwModule)->level(2), 50);
    // The colour is worked out from the stored percent: 50 of 255 is 127.5, cut to 127, so the 128
    // chosen in the dialog does not come back exactly. White has no part in it.
    QCOMPARE(item.colorLabelWidget()->backgroundColor(), QColor(255, 127, 0));
}

void TestLightItem::colourDialogClosedChangesNothing()
{
    LightItem item(testLightRecord(TestLights::Hsb), false);
    item.show();
    QTimer::singleShot(200, [] {
        if (ColorSelectDlg* dialog = openColourDialog())
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    });
    QTest::mouseClick(item.colorLabelWidget(), Qt::LeftButton, Qt::NoModifier,
                      item.colorLabelWidget()->rect().center());
    QVERIFY(waitForQuietBus(project->bus()));
    // The quiet wait above gives a frame sent on closing time to arrive, which makes the zero
    // count meaningful.
    QCOMPARE(project->bus().receivedCount(), 0);
    QCOMPARE(item.getLight().brightness[0], 0);
}

void TestLightItem::colourDialogClosesWhileASliderAnimates()
{
    LightItem item(testLightRecord(TestLights::Hsb), false);
    item.show();
    bool animated = false;
    // A timer with a fixed delay could fire at any stage of the dialog. The hook acts as soon as
    // its loop runs, while the animation started by the focus is still under way.
    ColourDialogHook hook([&animated](ColorSelectDlg* dialog) {
        // A slider takes the focus, and the dialog closes while the focus animation runs.
        QApplication::setActiveWindow(dialog);
        QtMaterialSlider* slider = dialog->hueSlider()->slider();
        slider->setFocus(Qt::TabFocusReason);
        // Noted before the close, while the slider certainly exists. The check after the dialog
        // has gone shows that the case really met a running animation.
        animated = slider->hasFocus() && animating(slider);
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    });
    QTest::mouseClick(item.colorLabelWidget(), Qt::LeftButton, Qt::NoModifier,
                      item.colorLabelWidget()->rect().center());
    QVERIFY(animated);
    QVERIFY(!openColourDialog());
    QCOMPARE(item.getLight().brightness[0], 0);
}

void TestLightItem::sceneButtonsSendOneStepEach()
{
    LightProbe item(testLightRecord(TestLights::Scene), false);
    item.show();
    QTest::mouseClick(item.sceneAddButton(), Qt::LeftButton);
    QTest::mouseClick(item.sceneAddButton(), Qt::LeftButton);
    QTest::mouseClick(item.sceneReduceButton(), Qt::LeftButton);
    // Nothing waits to be repeated.
    QVERIFY(!item.isSetting());
    QVERIFY(waitForQuietBus(project->bus()));
    // Add and reduce differ in the top bit of the last byte, hex 87 against 07.
    QCOMPARE(framesSent(), (QStringList{"13 F03C 01 87", "13 F03C 01 87", "13 F03C 01 07"}));
    // Two steps up and one down leave the module at 1.
    QCOMPARE(module(TestLights::kSceneModule)->sceneSteps(1), 1);
    QCOMPARE(item.getLight().brightness[0], 0);

    // All On runs scene us_id; a confirmation naming it ends the cycle; All Off runs scene 0.
    // No tick: each command goes out once however slow the confirmation.
    QVERIFY(waitForQuietBus(project->bus()));
    project->bus().clearReceived();
    emit gl_socket.signalsLightStatus(100);
    QTRY_VERIFY(item.isFinished());
    QCOMPARE(module(TestLights::kSceneModule)->scene(1), TestLights::kSceneNumber);
    emit gl_socket.signalsLightStatus(0);
    QTRY_VERIFY(item.isFinished());
    QCOMPARE(framesSent(), (QStringList{"13 0002 01 03", "13 0002 01 00"}));
    QCOMPARE(storedBrightness(TestLights::Scene), QList<int>{0});
}

void TestLightItem::shortRepliesAreIgnored_data()
{
    QTest::addColumn<int>("lightId");
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("opcode");
    QTest::addColumn<QByteArray>("content");

    // The first byte of a status reply is the number of channels and the levels follow. This one
    // announces four but carries the level of channel 1 alone, and the dimmer is on channel 2.
    QTest::newRow("status without the channel's level")
        << int(TestLights::Dimmer) << int(TestLights::kRelayModule)
        << int(Opcode::reply(Opcode::readChannelStatus)) << bytes({4, 100});
    QTest::newRow("status without count") << int(TestLights::OnOff) << int(TestLights::kRelayModule)
                                          << int(Opcode::reply(Opcode::readChannelStatus)) << QByteArray();
    QTest::newRow("confirmation without level")
        << int(TestLights::OnOff) << int(TestLights::kRelayModule)
        << int(Opcode::reply(Opcode::setChannelLevel)) << bytes({1, 0xF8});
    // The second byte tells whether the command succeeded. F8 is success, so the level 100 behind
    // this F5 must not be taken.
    QTest::newRow("confirmation not ok")
        << int(TestLights::OnOff) << int(TestLights::kRelayModule)
        << int(Opcode::reply(Opcode::setChannelLevel)) << bytes({1, 0xF5, 100});
    QTest::newRow("other channel") << int(TestLights::OnOff) << int(TestLights::kRelayModule)
                                   << int(Opcode::reply(Opcode::setChannelLevel)) << bytes({3, 0xF8, 100});
    // The content would be a valid confirmation for this light. Just the sender is wrong.
    QTest::newRow("other module") << int(TestLights::OnOff) << int(TestLights::kRgbwModule)
                                  << int(Opcode::reply(Opcode::setChannelLevel)) << bytes({1, 0xF8, 100});
    QTest::newRow("colour cut short")
        << int(TestLights::Hsb) << int(TestLights::kHsbModule) << int(Opcode::reply(Opcode::readHsbRgbStatus))
        << bytes({0xF8, 1, 0, 0, 0, 100, 20});
    QTest::newRow("dt8 without level") << int(TestLights::Dt8) << int(TestLights::kDt8Module)
                                       << int(Opcode::reply(Opcode::setChannelLevel)) << bytes({101, 0xF8});
    // The reply names scene 9, while this light runs scene 3 or, for off, scene 0.
    QTest::newRow("scene not ours") << int(TestLights::Scene) << int(TestLights::kSceneModule)
                                    << int(Opcode::reply(Opcode::runScene)) << bytes({1, 9});
}

void TestLightItem::shortRepliesAreIgnored()
{
    QFETCH(int, lightId);
    QFETCH(int, device);
    QFETCH(int, opcode);
    QFETCH(QByteArray, content);

    LightItem item(testLightRecord(lightId), false);
    item.show();
    // A copy taken before the frame arrives, since the item's own record is what a wrongly
    // accepted reply would change.
    const light before = item.getLight();
    deliver(item, replyFrame(device, quint16(opcode), content));
    // No cycle has been started, so the item could count as finished here only by accepting the
    // reply.
    QVERIFY(!item.isFinished());
    QCOMPARE(std::memcmp(before.brightness, item.getLight().brightness, sizeof before.brightness), 0);
    for (int v : storedBrightness(lightId))
        QCOMPARE(v, 0);

    // The same reply whole is taken.
    if (QTest::currentDataTag() == QByteArray("status without the channel's level")) {
        // Four channels are announced and two levels follow, 100 for channel 1 and 35 for channel
        // 2. The reply is accepted because the dimmer's own level is there.
        deliver(item, replyFrame(device, quint16(opcode), bytes({4, 100, 35})));
        QVERIFY(item.isFinished());
        QCOMPARE(storedBrightness(lightId), QList<int>{35});
    }
}

void TestLightItem::firmwareTextIsStoredAsData()
{
    // Pasted into a statement, the quote would end the string and the rest would run as SQL. Bound
    // as a value, it is stored as it stands.
    const QByteArray text = "V1.0'; drop table tbl_light; --";
    // The text is expected to end at the first control character, so "junk" must not be stored.
    // The escape stops after 01 because j is not a hex digit.
    project->bus().device(quint8(TestLights::kSubnet), quint8(TestLights::kRelayModule))->setFirmware(text + "\x01junk");
    LightItem item(testLightRecord(TestLights::OnOff), false);
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    QString stored;
    // The query succeeding also shows that the table is still there.
    QVERIFY(getTextFromDb("select version from tbl_light where light_id=?", {int(TestLights::OnOff)}, "version",
                          stored));
    QCOMPARE(stored, QString::fromLatin1(text));
    QCOMPARE(QString::fromLatin1(item.getLight().version[0]), QString::fromLatin1(text));

    // Cut to 63 characters.
    const QByteArray longText(100, 'A');
    project->bus().device(quint8(TestLights::kSubnet), quint8(TestLights::kRelayModule))->setFirmware(longText);
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    QVERIFY(getTextFromDb("select version from tbl_light where light_id=?", {int(TestLights::OnOff)}, "version",
                          stored));
    // Of the 100 characters sent, 63 are stored and the rest is dropped without a notice.
    QCOMPARE(stored, QString(63, 'A'));
}

void TestLightItem::repeatedReplyLogsOnce()
{
    LightItem item(testLightRecord(TestLights::Dimmer), false);
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    // The first reading takes the light from 0 to 40 and logs it. The second finds 40 again and
    // adds nothing.
    QCOMPARE(logRows("Reading Lamp"), 1);
    QString event;
    QVERIFY(getTextFromDb("select log_event from tbl_log where log_device=?", {QString("light_Reading Lamp")},
                          "log_event", event));
    QCOMPARE(event, QString("status is 40%"));
}

void TestLightItem::failedWriteGivesNotice()
{
    // The trigger makes each update of tbl_light fail while reading it and writing other tables
    // still work, so only the saving of the state is disturbed.
    QVERIFY(gl_sqlite3db.execDML("create trigger no_light_update before update on tbl_light "
                                 "begin select raise(abort,'read only'); end"));
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    LightItem item(testLightRecord(TestLights::OnOff), false);
    item.show();
    item.getStatus(0);
    // The cycle ends normally, because the module did answer. A failed write must not lead to more
    // queries.
    QTRY_VERIFY(item.isFinished());
    // Dropped before the checks below, so that a failing check cannot leave the trigger in place
    // for the next case.
    QVERIFY(gl_sqlite3db.execDML("drop trigger no_light_update"));
    // One cycle may write more than once and each failed write may give a notice, so the count has
    // just a lower bound and the last notice is compared.
    QVERIFY(notices.count() >= 1);
    QCOMPARE(notices.last().first().toString(), QString("Failed to save the state of Ceiling"));
    QCOMPARE(item.getLight().brightness[0], 100); // shown as the device reported it
}

void TestLightItem::shownColours_data()
{
    QTest::addColumn<int>("lightId");
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("rgb 100/50/0") << int(TestLights::Rgbw) << QList<int>{100, 50, 0, 0} << QColor(255, 127, 0);
    // The levels are brightness, hue and saturation here, so hue 0 with the full saturation of 240
    // is pure red.
    QTest::newRow("hsb red") << int(TestLights::Hsb) << QList<int>{100, 0, 240, 0} << QColor(255, 0, 0);
    // The level 50 does not darken the label: a DT8 light shows the tint of its colour temperature
    // alone.
    QTest::newRow("dt8 6500K") << int(TestLights::Dt8) << QList<int>{50, 0, 0, 0} << QColor(Qt::white);
    QTest::newRow("dt8 value 40") << int(TestLights::Dt8) << QList<int>{50, 40, 0, 0} << QColor(254, 239, 96);
    QTest::newRow("dt8 2700K") << int(TestLights::Dt8) << QList<int>{50, 100, 0, 0} << QColor(218, 103, 19);
}

void TestLightItem::shownColours()
{
    QFETCH(int, lightId);
    QFETCH(QList<int>, levels);
    QFETCH(QColor, colour);

    light record = testLightRecord(lightId);
    // Levels go straight into the record, with no frame and no table row involved. The array has
    // four entries, so each data row has to list four levels.
    for (int i = 0; i < 4; ++i)
        record.brightness[i] = levels[i];
    LightItem item(record, false);
    // The item displays its record a little after construction, so the colour is polled for rather
    // than compared at once.
    QTRY_COMPARE(item.colorLabelWidget()->backgroundColor(), colour);
    if (record.light_type == 8) {
        QCOMPARE(item.levelSliderCtrl()->value(), levels[0]);
        QCOMPARE(item.temperatureSliderCtrl()->value(), levels[1]);
    }
}

void TestLightItem::roomStripDrivesTheLights()
{
    QWidget strip;
    auto* layout = new QVBoxLayout(&strip);
    QList<LightItem*> items;
    for (const light& record : readRoomLights(TestProject::kLivingRoom)) {
        // The strip is the parent and deletes the items when it leaves scope, so they must not be
        // deleted here.
        auto* item = new LightItem(record, false, &strip);
        layout->addWidget(item);
        items.append(item);
    }
    // The light on two modules belongs to another room and must not turn up in this strip.
    QCOMPARE(items.size(), 6);
    strip.show();

    // Started 100 ms apart, done when every item reports its status.
    for (int i = 0; i < items.size(); ++i)
        items[i]->getStatus(i * 100);
    auto allDone = [&items] {
        for (LightItem* item : items)
            if (!item->status())
                return false;
        return true;
    };
    // The sixth item starts after 500 ms, and the limit leaves ample time for its replies.
    QTRY_VERIFY_WITH_TIMEOUT(allDone(), 5000);
    for (LightItem* item : items)
        QVERIFY2(item->isFinished(), item->getLight().light_remark);
    QCOMPARE(storedBrightness(TestLights::Dimmer), QList<int>{40});
    QCOMPARE(storedBrightness(TestLights::Hsb), QList<int>{80 * 65536 + 160 * 256 + 240});

    // All Off from the strip reaches every light of the room.
    emit gl_socket.signalsLightStatus(0);
    QTRY_VERIFY_WITH_TIMEOUT(allDone(), 5000);
    for (LightItem* item : items)
        QVERIFY2(item->isFinished() && !item->isOn(), item->getLight().light_remark);
    QCOMPARE(module(TestLights::kRelayModule)->level(1), 0);
    QCOMPARE(module(TestLights::kRgbwModule)->level(4), 0);
    QCOMPARE(module(TestLights::kHsbModule)->colour(1).brightness, quint8(0));
    // Switching off sets the brightness to 0 and keeps the hue of 160, so the colour is still
    // there when the light comes on again.
    QCOMPARE(module(TestLights::kHsbModule)->colour(1).hue, quint8(160));
    QCOMPARE(module(TestLights::kDt8Module)->level(1), 0);
    // Scene 0 is the off state of a scene light.
    QCOMPARE(module(TestLights::kSceneModule)->scene(1), 0);

    // Pressing the dimmer brings back its level.
    LightItem* dimmer = items[1];
    // The index relies on the order in which the room's lights are read, so it is checked before
    // the item is used.
    QCOMPARE(dimmer->getLight().light_id, int(TestLights::Dimmer));
    QTest::mouseClick(dimmer->nameLabelWidget(), Qt::LeftButton);
    QTRY_VERIFY(dimmer->isFinished());
    // All Off had remembered 40, so the press sends that. With nothing remembered a press sends
    // 100, as in the case for single presses.
    QCOMPARE(module(TestLights::kRelayModule)->level(2), 40);
    QCOMPARE(storedBrightness(TestLights::Dimmer), QList<int>{40});

    // Leaving the page stops every item.
    for (int i = 0; i < items.size(); ++i)
        items[i]->getStatus(i * 100);
    // Five of the six items are still waiting out their start delay, and the signal has to cancel
    // those starts as well.
    emit gl_socket.signalsStopRefresh(false);
    // The first item's query, sent at once, and its replies.
    QVERIFY(waitForQuietBus(project->bus()));
    project->bus().clearReceived();
    // Long enough for starts planned at 100 and 200 ms to show up as frames if they had not been
    // cancelled.
    QTest::qWait(300);
    QCOMPARE(project->bus().receivedCount(), 0);
}

QTEST_MAIN(TestLightItem)
#include "tst_light_item.moc"
