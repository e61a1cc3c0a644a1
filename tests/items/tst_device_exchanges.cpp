// Light and climate items against the simulated devices, where an exchange could end
// differently from what the user did or from what the device said: late state replies during
// a pending command, climate polls that step on replies meant for other items, failed writes of
// climate state, and lights that never answered.

#include <QApplication>
#include <QPointer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "ClimateTestSupport.h"
#include "ColourDialogHook.h"
#include "ItemReplies.h"
#include "NamedDevices.h"
#include "items/ACItem.h"
#include "items/ColorLabel.h"
#include "items/FloorHeatItem.h"
#include "items/PacedFrameQueue.h"
#include "items/LightItem.h"
#include "items/LightRecords.h"
#include "items/LightSliderCtrl.h"
#include "items/ModeSpeedSelectDlg.h"
#include "items/ReportedValues.h"
#include "items/StateReads.h"
#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "link/PendingCommands.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialSlider.h"
#include "shell/ModeSpeedItem.h"
#include "shell/SliderCtrl.h"
#include "sim/SimAirConditioner.h"
#include "sim/SimFloorHeat.h"
#include "sim/SimLight.h"
#include "sim/SimFrame.h"
#include "store/StoreGlobals.h"
#include "support/TestProjectClimate.h"
#include "support/TestProjectLights.h"

using namespace ClimateTest;
using namespace NamedDevices;

namespace
{
// "device opcode content" of a frame, e.g. "10 0031 02 37 00 00".
QString frameText(int device, quint16 opcode, const QByteArray& content)
{
    QString text = QString::asprintf("%d %04X", device, opcode);
    if (!content.isEmpty())
        text += " " + QString::fromLatin1(content.toHex(' ').toUpper());
    return text;
}

QString describe(const SimFrame& f)
{
    return frameText(f.targetDevice, f.opcode, f.content);
}

// Moves the item's level or set-point slider, as the user does once the item is shown.
void moveSlider(DeviceItem* item, int value)
{
    if (auto* lamp = qobject_cast<LightItem*>(item)) {
        lamp->updateStatus();
        lamp->levelSliderCtrl()->setValue(value);
        return;
    }
    auto* climate = qobject_cast<ClimateItem*>(item);
    climate->updateStatus();
    climate->slider()->slider()->setValue(value);
}

// The page of a tile still sending its command is left: it is hidden, every refresh stops and
// the page retires the tile, which goes once the command ends.
void leavePage(DeviceItem* tile)
{
    tile->hide();
    emit gl_socket.signalsStopRefresh(false);
    tile->retire();
}

// A command frame a device sends on its own (operated elsewhere), from the gateway to the link.
void sendFromDevice(BusSimulator& bus, int device, quint16 opcode, const QByteArray& content)
{
    const QByteArray frame =
        SimFrame::command(SimFrame::hostBytes(QHostAddress(QHostAddress::LocalHost)), TestProject::kSubnet,
                          quint8(device), 0, opcode, TestProject::kSubnet, TestProject::kOwnDevice, content);
    QVERIFY(bus.sendRaw(frame, QHostAddress(QHostAddress::LocalHost), gl_socket.udpLocalPort()));
}

QString counted(std::initializer_list<QPair<quint16, int>> list)
{
    QStringList parts;
    for (const auto& p : list)
        parts << QString::asprintf("%04X*%d", p.first, p.second);
    return parts.join(' ');
}

// Holds back the reply to the first request of one opcode to one device, and later lets it
// go to the link as the device would have sent it: a late reply.
class HeldReply : public QObject
{
public:
    HeldReply(BusSimulator& bus, int device, quint16 opcode) : m_bus(bus), m_device(device), m_opcode(opcode)
    {
        m_dev = bus.device(TestProject::kSubnet, quint8(device));
        connect(&bus, &BusSimulator::frameReceived, this, [this](const SimFrame& f) {
            const bool hold = m_raw.isEmpty() && f.targetDevice == m_device && f.opcode == m_opcode;
            if (hold)
                m_raw = f.raw;
            m_dev->setSilent(hold);
        });
    }
    ~HeldReply() override { m_dev->setSilent(false); }
    bool isHeld() const { return !m_raw.isEmpty(); }
    // Sends the device's reply to the held request now; returns its opcode.
    quint16 release()
    {
        disconnect(&m_bus, nullptr, this, nullptr);
        m_dev->setSilent(false);
        const QList<QByteArray> replies = m_bus.answer(m_raw);
        for (const QByteArray& r : replies)
            m_bus.sendRaw(r, QHostAddress(QHostAddress::LocalHost), gl_socket.udpLocalPort());
        return replies.isEmpty() ? 0 : SimFrame::parse(replies.first()).opcode;
    }

private:
    BusSimulator& m_bus;
    SimDevice* m_dev;
    int m_device;
    quint16 m_opcode;
    QByteArray m_raw;
};
} // namespace

class TestDeviceExchanges : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lateStateReplyKeepsPendingCommand_data();
    void lateStateReplyKeepsPendingCommand();
    void climatePollStepsOnlyForItsOwnStep_data();
    void climatePollStepsOnlyForItsOwnStep();
    void failedClimateWriteGivesNotice_data();
    void failedClimateWriteGivesNotice();
    void unansweredLightShowsConfirmedState_data();
    void unansweredLightShowsConfirmedState();
    void unsentMoveReachesTheDevice_data();
    void unsentMoveReachesTheDevice();
    void unconfirmedClimateSetShowsConfirmedState_data();
    void unconfirmedClimateSetShowsConfirmedState();
    void setPointThenPowerBothReachTheDevice_data();
    void setPointThenPowerBothReachTheDevice();
    void lostSetPointThenPowerBothReachThePanel_data();
    void lostSetPointThenPowerBothReachThePanel();
    void firstPollStepGetsTenSends_data();
    void firstPollStepGetsTenSends();
    void lostFlushedMoveIsSentAgain_data();
    void lostFlushedMoveIsSentAgain();
    void tunableWhiteFlushSendsTheLevelFirst_data();
    void tunableWhiteFlushSendsTheLevelFirst();
    void tunableWhitePartsAreCommandsOfTheirOwn_data();
    void tunableWhitePartsAreCommandsOfTheirOwn();
    void otherAnswerIsTheDeviceState_data();
    void otherAnswerIsTheDeviceState();
    void rebuiltTileEndsOnlyThePartItSets_data();
    void rebuiltTileEndsOnlyThePartItSets();
    void newerCommandForOneChannelEndsOnlyThatRow();
    void everySetCommandGetsTenSends_data();
    void tenthSendConfirmedOnHiddenItem_data();
    void tenthSendConfirmedOnHiddenItem();
    void retiredItemGoesAfterLateStop_data();
    void retiredItemGoesAfterLateStop();
    void refreshAskedDuringCommandSurvivesNewPress_data();
    void refreshAskedDuringCommandSurvivesNewPress();
    void lostPowerThenSetPointBothReachThePanel();
    void everySetCommandGetsTenSends();
    void rebuiltTileTakesWhatTheDeviceConfirmed_data();
    void rebuiltTileTakesWhatTheDeviceConfirmed();
    void partGoingOnGetsItsOwnTenSends_data();
    void partGoingOnGetsItsOwnTenSends();
    void olderAnswerLeavesTheNewerCommandInTheShippedWindow();
    void rebuiltAcTileKeepsTheNewerValues_data();
    void rebuiltAcTileKeepsTheNewerValues();
    void rebuiltColourTileKeepsTheNewerColour_data();
    void rebuiltColourTileKeepsTheNewerColour();
    void irTileShownShowsWhatAnotherTileSet_data();
    void irTileShownShowsWhatAnotherTileSet();
    void nextProjectsTileStartsFromItsOwnRow_data();
    void nextProjectsTileStartsFromItsOwnRow();
    void hiddenRebuiltTileShowsWhatThePanelConfirmed_data();
    void hiddenRebuiltTileShowsWhatThePanelConfirmed();
    void retiredTileLogsWhatTheFrameSays_data();
    void retiredTileLogsWhatTheFrameSays();
    void devicesOfOneNameLogAnEventEach_data();
    void devicesOfOneNameLogAnEventEach();
    void colourLightLogsTheRowsThatAnswered_data();
    void colourLightLogsTheRowsThatAnswered();
    void lightTakesAReadWhileItsCommandRuns_data();
    void lightTakesAReadWhileItsCommandRuns();
    void floorHeatingLogsWhatThePanelReported_data();
    void floorHeatingLogsWhatThePanelReported();
    void confirmationLeavesThePartNotSentYet_data();
    void confirmationLeavesThePartNotSentYet();
    void olderReadLeavesTheNewerCommand_data();
    void olderReadLeavesTheNewerCommand();
    void lateReplyLeavesTheNewerCommand_data();
    void lateReplyLeavesTheNewerCommand();
    void commandGivingUpReadsAgain_data();
    void commandGivingUpReadsAgain();
    void unreliableNetworkEndsAtTheDevicesState_data();
    void unreliableNetworkEndsAtTheDevicesState();
    void rebuiltTileLogsWhatFramesReported_data();
    void rebuiltTileLogsWhatFramesReported();
    void changeElsewhereAfterTheCommandIsReadLater_data();
    void changeElsewhereAfterTheCommandIsReadLater();
    void readAfterAGiveUpReadsAgainAwayFromItsPage_data();
    void readAfterAGiveUpReadsAgainAwayFromItsPage();
    void refreshDuringCommandIsTheCommandsRead_data();
    void refreshDuringCommandIsTheCommandsRead();
    void refreshDuringCommandFreesItsTargets_data();
    void refreshDuringCommandFreesItsTargets();
    void ownConfirmationAfterAChangeElsewhereIsLate_data();
    void ownConfirmationAfterAChangeElsewhereIsLate();
    void oneNoticeForOneCommand_data();
    void oneNoticeForOneCommand();
    void earlierCommandsConfirmationLeavesTheNewer_data();
    void earlierCommandsConfirmationLeavesTheNewer();
    void olderRepliesBytesAreTakenOnceReadAgain_data();
    void olderRepliesBytesAreTakenOnceReadAgain();
    void colourChannelsReadInTurnAreTakenAtOnce();

private:
    // The named item (shown) after a first refresh read its device (finished unless the device
    // is silent).
    std::unique_ptr<DeviceItem> readItem(const QString& name);
    // A refresh start, a page change or a room-tab change, as the pages give them to an item;
    // the item of the tab shown next, for a tab change.
    std::unique_ptr<DeviceItem> leaveBy(const QString& event, const QString& name, DeviceItem* item);
    // "what the device holds/what the item shows".
    QString stateOf(const QString& name, DeviceItem* item);
    // The level or set point the tile shows, as "30%" or "27°C".
    static QString shownText(const QString& name, DeviceItem* item);
    // The state of the named device as the module holds it, as the tile shows it and as its row
    // stores it (lights, colour lights, floor heating, air conditioners).
    QStringList heldShownStored(const QString& name, DeviceItem* tile);
    // The part of the named device that another program changes in the tests of the reply rules:
    // a light's level (the dimmer's channel, the RGBW module's red, the hue light's brightness),
    // a climate device's power.
    int partHeld(const QString& name);
    void setPartHeld(const QString& name, int value);
    // The latest read of the named device's state that went out, as sent.
    QByteArray lastRead(const QString& name);
    // A frame telling the device's state now, as another program gets it: "read" the reply to a
    // read like `read`, "confirmation" the confirmation of a command setting the part.
    void tellElsewhere(const QString& name, const QString& frame, const QByteArray& read);
    // Ticks the tile's running timer (set, then poll) until neither runs.
    bool runOut(DeviceItem& tile);
    // The named tile after a refresh its device answered, and the refresh's state read as sent;
    // no tile where either is missing.
    std::unique_ptr<DeviceItem> answeredTile(const QString& name, QByteArray* read = nullptr);
    // A frame that came was not taken: the tile still shows and stores `kept`, and reads its
    // device again once two late windows have passed (the clock `now` moved there), to the end.
    void readAgainOnceDue(const QString& name, DeviceItem& tile, qint64& now, const QString& kept);

    std::unique_ptr<TestProject> project;
};

void TestDeviceExchanges::initTestCase()
{
    project = makeProject();
}

void TestDeviceExchanges::init()
{
    QVERIFY(startCase(*project));
}

void TestDeviceExchanges::cleanup()
{
    PendingCommands::setLateWindow(-1);
    QTRY_VERIFY_WITH_TIMEOUT(PacedFrameQueue::instance().isIdle(), 15000);
    emit gl_socket.signalsStopRefresh(false);
    gl_sqlite3db.execDML("drop trigger if exists no_climate_update");
    for (int d : {int(TestClimate::kPanel), int(TestClimate::kFloorHeat)}) {
        SimDevice* device = project->bus().device(TestProject::kSubnet, quint8(d));
        device->clearReply(Opcode::readFloorHeatTemperatureRange);
        device->setSilent(false);
    }
    for (int d = TestLights::kRelayModule; d <= TestLights::kKitchenBlue; ++d)
        project->bus().device(TestProject::kSubnet, quint8(d))->setSilent(false);
    // Replies to the case's last requests reach no item of the next case.
    QVERIFY(waitForQuietBus(project->bus()));
}

std::unique_ptr<DeviceItem> TestDeviceExchanges::leaveBy(const QString& event, const QString& name,
                                                         DeviceItem* item)
{
    if (event == "refresh start") {
        item->getStatus(0);
    } else if (event == "page change") {
        // The main window hides the page, then stops every refresh.
        item->hide();
        emit gl_socket.signalsStopRefresh(false);
    } else {
        // A room page stops every refresh, then shows the new tab and starts its items.
        emit gl_socket.signalsStopRefresh(false);
        item->hide();
        std::unique_ptr<DeviceItem> nextTab = makeItem(name == "dimmer" ? "ac" : "dimmer");
        nextTab->getStatus(0);
        return nextTab;
    }
    return nullptr;
}

std::unique_ptr<DeviceItem> TestDeviceExchanges::readItem(const QString& name)
{
    std::unique_ptr<DeviceItem> item = makeItem(name);
    item->getStatus(0);
    if (!QTest::qWaitFor([&item] { return item->isFinished(); }))
        qWarning("item did not finish");
    if (!settleBus(project->bus()))
        return nullptr;
    return item;
}

QString TestDeviceExchanges::stateOf(const QString& name, DeviceItem* item)
{
    SimDevice* device = project->bus().device(TestProject::kSubnet, quint8(deviceOf(name)));
    if (name == "dimmer")
        return QString("%1/%2").arg(device->lightLevel(2)).arg(static_cast<LightItem*>(item)->getLight().brightness[0]);
    if (name == "rgbw") {
        QStringList held, shown;
        for (int i = 0; i < 4; ++i) {
            held << QString::number(device->lightLevel(i + 1));
            shown << QString::number(static_cast<LightItem*>(item)->getLight().brightness[i]);
        }
        return held.join(',') + "/" + shown.join(',');
    }
    if (name == "dt8")
        return QString("%1/%2").arg(device->lightLevel(1)).arg(static_cast<LightItem*>(item)->getLight().brightness[0]);
    if (name == "ac")
        return QString("%1/%2")
            .arg(testAcPanel(*project).unit(1).cool)
            .arg(static_cast<ACItem*>(item)->getAirConditioner().current_cool_temperature);
    return QString("%1/%2")
        .arg(testFloorHeat(*project).setPoint(1))
        .arg(static_cast<FloorHeatItem*>(item)->getAirConditioner().current_temperature);
}

QString TestDeviceExchanges::shownText(const QString& name, DeviceItem* item)
{
    if (auto* lamp = qobject_cast<LightItem*>(item))
        return lamp->levelSliderCtrl()->valueText();
    Q_UNUSED(name);
    return static_cast<ClimateItem*>(item)->setPointLabel()->text();
}

// ---- a late state reply during the wait of a pending command ----

void TestDeviceExchanges::lateStateReplyKeepsPendingCommand_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint16>("held");    // the poll's query whose reply comes late
    QTest::addColumn<QString>("action");  // "slider" or "all on"
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("sent"); // what goes to the device after the action
    QTest::addColumn<QString>("state");    // device/shown at the end

    QTest::newRow("dimmer slider") << "dimmer" << Opcode::readChannelStatus << "slider" << 55
                                   << QStringList{frameText(10, Opcode::setChannelLevel, bytes({2, 55, 0, 0}))}
                                   << "55/55";
    QTest::newRow("rgbw all on") << "rgbw" << Opcode::readChannelStatus << "all on" << 100
                                 << QStringList{frameText(11, Opcode::setChannelLevel, bytes({1, 100, 0, 0})),
                                                frameText(11, Opcode::setChannelLevel, bytes({2, 100, 0, 0})),
                                                frameText(11, Opcode::setChannelLevel, bytes({3, 100, 0, 0})),
                                                frameText(11, Opcode::setChannelLevel, bytes({4, 100, 0, 0}))}
                                 << "100,100,100,100/100,100,100,100";
    QTest::newRow("dt8 level slider") << "dt8" << Opcode::readFirmwareVersion << "slider" << 70
                                      << QStringList{frameText(14, Opcode::setChannelLevel, bytes({1, 70, 0, 0}))}
                                      << "70/70";
    QTest::newRow("ac set point") << "ac" << Opcode::readAcStatus << "slider" << 27
                                  << QStringList{frameText(20, Opcode::setAcStatus,
                                                           bytes({1, 27, 0x01, 0x01, 21, 23, 24, 0x00}))}
                                  << "27/27";
    QTest::newRow("floor heating set point") << "fh" << Opcode::readFloorHeatStatus << "slider" << 28
                                             << QStringList{frameText(30, Opcode::setPanelFunction,
                                                                      bytes({0x18, 28, 0, 0, 1}))}
                                             << "28/28";
}

void TestDeviceExchanges::lateStateReplyKeepsPendingCommand()
{
    QFETCH(QString, name);
    QFETCH(quint16, held);
    QFETCH(QString, action);
    QFETCH(int, value);
    QFETCH(QStringList, sent);
    QFETCH(QString, state);

    // A first refresh reads the device; the next one's reply comes late.
    BusSimulator& bus = project->bus();
    std::unique_ptr<DeviceItem> item = makeItem(name);
    item->getStatus(0);
    QTRY_VERIFY(item->isFinished());
    QVERIFY(waitForQuietBus(bus));
    HeldReply late(bus, deviceOf(name), held);
    item->getStatus(0);
    QTRY_VERIFY(late.isHeld());
    QVERIFY(waitForQuietBus(bus));
    QVERIFY(!item->isFinished());

    QList<quint16> heard;
    QMetaObject::Connection listening =
        connect(&gl_socket, &BroadcastSocket::dataIsComming, this, [&heard](quint8* buffer, qlonglong n) {
            if (n > 22)
                heard << quint16((buffer[21] << 8) | buffer[22]);
        });
    auto stopListening = qScopeGuard([&listening] { disconnect(listening); });

    // The user acts; the reply to the earlier query arrives before the first tick.
    bus.clearReceived();
    if (action == "slider") {
        moveSlider(item.get(), value);
    } else {
        auto* lamp = qobject_cast<LightItem*>(item.get());
        lamp->updateStatus();
        lamp->slotsLightStatus(value);
    }
    const quint16 reply = late.release();
    QVERIFY(reply != 0);
    QTRY_VERIFY(heard.contains(reply));

    // The pending command goes out on its tick and is confirmed.
    if (action == "slider")
        item->slotsSetStatus();
    QTRY_VERIFY(item->isFinished());
    QVERIFY(waitForQuietBus(bus));
    QStringList frames;
    for (const SimFrame& f : bus.received())
        frames << describe(f);
    QCOMPARE(frames, sent);
    QCOMPARE(stateOf(name, item.get()), state);
}

// ---- a climate poll steps only on replies to its own current step ----

void TestDeviceExchanges::climatePollStepsOnlyForItsOwnStep_data()
{
    QTest::addColumn<QList<int>>("polled"); // room * 10 + number
    QTest::addColumn<int>("twins");         // hidden always-active items of each row, idle
    QTest::addColumn<quint16>("unanswered"); // a query the device does not answer (0: none)
    QTest::addColumn<int>("ticks");         // poll ticks after getStatus
    QTest::addColumn<int>("device");
    QTest::addColumn<QString>("sent");

    using namespace Opcode;
    const int livingAc = TestProject::kLivingRoom * 10 + 0;
    const int bedroomAc = TestProject::kBedroom * 10 + 0;
    const int livingFloor = TestProject::kLivingRoom * 10 + 2;
    const int panel = TestClimate::kPanel;
    const int fh = TestClimate::kFloorHeat;
    QTest::newRow("ac refresh beside a room picture's items")
        << QList<int>{livingAc} << 2 << quint16(0) << 0 << panel
        << counted({{readFirmwareVersion, 1}, {readTemperatureUnit, 1}, {readAcModeSpeedFlags, 1},
                    {readAcTemperatureRange, 1}, {readAcStatus, 1}});
    QTest::newRow("floor heating refresh beside a room picture's items")
        << QList<int>{livingFloor} << 2 << quint16(0) << 0 << fh
        << counted({{readFirmwareVersion, 1}, {readFloorHeatTemperatureRange, 1}, {readFloorHeatStatus, 1}});
    QTest::newRow("two units of one panel")
        << QList<int>{livingAc, bedroomAc} << 0 << quint16(0) << 0 << panel
        << counted({{readFirmwareVersion, 2}, {readTemperatureUnit, 2}, {readAcModeSpeedFlags, 2},
                    {readAcTemperatureRange, 2}, {readAcStatus, 2}});
    QTest::newRow("unanswered step: ten sends, the immediate one the first")
        << QList<int>{livingFloor} << 0 << quint16(readFloorHeatTemperatureRange) << 10 << fh
        << counted({{readFirmwareVersion, 1}, {readFloorHeatTemperatureRange, 10}});
}

void TestDeviceExchanges::climatePollStepsOnlyForItsOwnStep()
{
    QFETCH(QList<int>, polled);
    QFETCH(int, twins);
    QFETCH(quint16, unanswered);
    QFETCH(int, ticks);
    QFETCH(int, device);
    QFETCH(QString, sent);

    BusSimulator& bus = project->bus();
    if (unanswered)
        bus.device(TestProject::kSubnet, quint8(device))->setReply(unanswered, 0x0000, QByteArray());
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);

    std::vector<std::unique_ptr<ClimateItem>> items;
    std::vector<std::unique_ptr<ClimateItem>> hidden;
    auto make = [](const airConditioner& rec, bool alwaysActive) -> ClimateItem* {
        if (rec.air_conditioner_no >= 2)
            return new FloorHeatItem(rec, alwaysActive, nullptr);
        return new ACItem(rec, alwaysActive, nullptr);
    };
    for (int code : polled) {
        const airConditioner rec = testClimateRecord(code / 10, code % 10);
        for (int i = 0; i < twins; ++i)
            hidden.emplace_back(make(rec, true));
        items.emplace_back(make(rec, false));
        items.back()->show();
    }
    for (auto& item : items)
        item->getStatus(0);
    QVERIFY(waitForQuietBus(bus));
    for (int i = 0; i < ticks; ++i) {
        for (auto& item : items)
            item->slotsGetStatus();
        QVERIFY(waitForQuietBus(bus));
    }
    QCOMPARE(opcodeCounts(bus, device), sent);
    for (auto& item : items) {
        QVERIFY(item->status());
        QCOMPARE(item->isFinished(), unanswered == 0);
    }
    QCOMPARE(notices.count(), unanswered ? int(items.size()) : 0);
}

// ---- a failed write of climate state is not silent ----

void TestDeviceExchanges::failedClimateWriteGivesNotice_data()
{
    QTest::addColumn<int>("roomId");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("action"); // "read" or "power"
    QTest::addColumn<QString>("notice");
    QTest::newRow("panel ac read") << int(TestProject::kLivingRoom) << 0 << "read"
                                   << "Failed to save the state of Living AC";
    QTest::newRow("infrared ac switched on") << int(TestProject::kLivingRoom) << 1 << "power"
                                             << "Failed to save the state of Living IR";
    QTest::newRow("floor heating read") << int(TestProject::kLivingRoom) << 2 << "read"
                                        << "Failed to save the state of Living Floor";
}

void TestDeviceExchanges::failedClimateWriteGivesNotice()
{
    QFETCH(int, roomId);
    QFETCH(int, number);
    QFETCH(QString, action);
    QFETCH(QString, notice);

    QVERIFY(gl_sqlite3db.execDML("create trigger no_climate_update before update on tbl_air_conditioner "
                                 "begin select raise(abort,'read only'); end"));
    const airConditioner rec = testClimateRecord(roomId, number);
    std::unique_ptr<ClimateItem> item;
    if (number >= 2)
        item.reset(new FloorHeatItem(rec, false, nullptr));
    else
        item.reset(new ACItem(rec, false, nullptr));
    item->show();
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    if (action == "read") {
        item->getStatus(0);
        QTRY_VERIFY(item->isFinished());
        QVERIFY(waitForQuietBus(project->bus()));
    } else {
        QTest::mouseClick(item->powerIcon(), Qt::LeftButton);
        QCOMPARE(item->getAirConditioner().status, 1);
    }
    // One notice for the cycle, however many of its writes failed.
    QCOMPARE(notices.count(), 1);
    for (const QList<QVariant>& n : qAsConst(notices))
        QCOMPARE(n.first().toString(), notice);
}

// ---- a light that never answered is drawn as the device confirmed it ----

void TestDeviceExchanges::unansweredLightShowsConfirmedState_data()
{
    QTest::addColumn<int>("lightId");
    QTest::addColumn<int>("module");
    QTest::addColumn<QList<int>>("commands"); // All On (100) / All Off (0); all but the last unanswered
    QTest::addColumn<bool>("answers");        // the module answers the last command
    QTest::addColumn<bool>("offlineWhileSending");
    QTest::addColumn<bool>("drawnOn");
    QTest::addColumn<bool>("offline");

    QTest::newRow("scene never answered") << int(TestLights::Scene) << int(TestLights::kSceneModule)
                                          << QList<int>{100} << false << false << false << true;
    QTest::newRow("all off after not online") << int(TestLights::Scene) << int(TestLights::kSceneModule)
                                              << QList<int>{100, 0} << false << true << false << true;
    QTest::newRow("on/off light never answered") << int(TestLights::OnOff) << int(TestLights::kRelayModule)
                                                 << QList<int>{100} << false << false << false << true;
    QTest::newRow("answers again") << int(TestLights::Scene) << int(TestLights::kSceneModule)
                                   << QList<int>{100, 100} << true << true << true << false;
}

void TestDeviceExchanges::unansweredLightShowsConfirmedState()
{
    QFETCH(int, lightId);
    QFETCH(int, module);
    QFETCH(QList<int>, commands);
    QFETCH(bool, answers);
    QFETCH(bool, offlineWhileSending);
    QFETCH(bool, drawnOn);
    QFETCH(bool, offline);

    SimDevice* device = project->bus().device(TestProject::kSubnet, quint8(module));
    device->setSilent(true);
    LightItem item(testLightRecord(lightId), false);
    item.show();
    item.updateStatus();
    QVERIFY(!item.isOn());
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    for (int i = 0; i < commands.size(); ++i) {
        const bool last = i == commands.size() - 1;
        if (last)
            device->setSilent(!answers);
        const int before = notices.count();
        item.slotsLightStatus(commands[i]);
        if (last)
            QCOMPARE(item.offlineShown(), offlineWhileSending);
        // The set ticks by hand: a silent device is given its ten tries, then the item gives up.
        if (!last || !answers) {
            for (int tick = 0; tick < 10 && !item.isFinished() && notices.count() == before; ++tick)
                item.slotsSetStatus();
        }
        // Confirmed, or given up with its notice.
        QTRY_VERIFY(item.isFinished() || notices.count() > before);
    }
    QCOMPARE(item.isOn(), drawnOn);
    QCOMPARE(item.currentPicture().endsWith("_on.png"), drawnOn);
    QCOMPARE(item.offlineShown(), offline);
}

// ---- a move waiting for its first send survives what the pages do before it ----

void TestDeviceExchanges::unsentMoveReachesTheDevice_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("value");
    const QList<QPair<QString, int>> moves{{"dimmer", 30}, {"ac", 27}, {"fh", 28}};
    for (const auto& move : moves)
        for (const char* event : {"refresh start", "page change", "room-tab change"})
            QTest::newRow(qPrintable(move.first + ", " + event)) << move.first << QString(event) << move.second;
}

void TestDeviceExchanges::unsentMoveReachesTheDevice()
{
    QFETCH(QString, name);
    QFETCH(QString, event);
    QFETCH(int, value);

    BusSimulator& bus = project->bus();
    std::unique_ptr<DeviceItem> item = readItem(name);
    QVERIFY(item);
    QVERIFY(item->isFinished());
    const QString moved = QString::number(value);
    QVERIFY(stateOf(name, item.get()).section('/', 0, 0) != moved);

    // The move waits for the set timer's first tick, which never comes in this test.
    moveSlider(item.get(), value);
    std::unique_ptr<DeviceItem> nextTab = leaveBy(event, name, item.get());
    if (event == "refresh start") {
        QVERIFY(tickUntil(bus, [&item] { return item->status(); }, [&item] { item->slotsGetStatus(); }));
        QVERIFY(item->isFinished());
    }
    QVERIFY(settleBus(bus));
    QCOMPARE(stateOf(name, item.get()).section('/', 0, 0), moved);
    if (event == "refresh start")
        QCOMPARE(stateOf(name, item.get()), moved + "/" + moved);
}

// ---- a climate set the device never confirmed is not shown as done ----

void TestDeviceExchanges::unconfirmedClimateSetShowsConfirmedState_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("end");
    for (const char* name : {"ac", "fh"})
        for (const char* end : {"given up", "page left, then given up"})
            QTest::newRow(qPrintable(QString("%1, %2").arg(name, end))) << QString(name) << QString(end);
}

void TestDeviceExchanges::unconfirmedClimateSetShowsConfirmedState()
{
    QFETCH(QString, name);
    QFETCH(QString, end);

    BusSimulator& bus = project->bus();
    std::unique_ptr<DeviceItem> item = readItem(name);
    QVERIFY(item);
    QVERIFY(item->isFinished());
    const QString before = stateOf(name, item.get());

    SimDevice* device = bus.device(TestProject::kSubnet, quint8(deviceOf(name)));
    device->setSilent(true);
    bus.clearReceived();
    moveSlider(item.get(), 17);
    item->slotsSetStatus();
    QVERIFY(settleBus(bus));
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    auto* climate = static_cast<ClimateItem*>(item.get());
    if (end != "given up") {
        // Leaving the page does not drop the command: it keeps its tries, and the tile the value sent.
        const QString sentText = climate->setPointLabel()->text();
        QVERIFY(sentText != before.section('/', 1) + "°C");
        item->hide();
        emit gl_socket.signalsStopRefresh(false);
        QVERIFY(item->isSetting());
        QCOMPARE(climate->setPointLabel()->text(), sentText);
    }
    QVERIFY(tickSet(*item, bus) != kBusStuck);
    QCOMPARE(notices.count(), 1);
    // The tile reads the unit again once the command gave up, also once its page was left.
    QCOMPARE(opcodeCounts(bus, deviceOf(name)), counted({{setOpcodeOf(name), 10}, {Opcode::readFirmwareVersion, 1}}));
    QCOMPARE(stateOf(name, item.get()), before);
    QCOMPARE(climate->setPointLabel()->text(), before.section('/', 1) + "°C");
}

// ---- a set point moved, then power pressed before it went out ----

void TestDeviceExchanges::setPointThenPowerBothReachTheDevice_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value");
    QTest::newRow("air conditioner") << "ac" << 27;
    QTest::newRow("floor heating") << "fh" << 29;
}

void TestDeviceExchanges::setPointThenPowerBothReachTheDevice()
{
    QFETCH(QString, name);
    QFETCH(int, value);

    BusSimulator& bus = project->bus();
    std::unique_ptr<DeviceItem> item = readItem(name);
    QVERIFY(item);
    QVERIFY(item->isFinished());
    auto* climate = static_cast<ClimateItem*>(item.get());
    const int power = climate->getAirConditioner().status > 0 ? 0 : 1;
    bus.clearReceived();

    moveSlider(item.get(), value);
    QTest::mouseClick(climate->powerIcon(), Qt::LeftButton);
    QVERIFY(tickSet(*item, bus) != kBusStuck);
    QVERIFY(item->isFinished());
    const QString moved = QString::number(value);
    QCOMPARE(stateOf(name, item.get()), moved + "/" + moved);
    if (name == "ac") {
        QCOMPARE(int(testAcPanel(*project).unit(1).status), power);
        return;
    }
    QCOMPARE(int(testFloorHeat(*project).channel(1).status), power);
    // The set point first, then the power, each once it was given.
    QStringList frames;
    for (const SimFrame& f : bus.received())
        frames << describe(f);
    frames.removeDuplicates();
    QCOMPARE(frames, (QStringList{frameText(30, Opcode::setPanelFunction, bytes({0x18, value, 0, 0, 1})),
                                  frameText(30, Opcode::setPanelFunction, bytes({0x14, power, 0, 0, 1}))}));
}

// ---- a set point whose first frame is lost, then power: both reach the panel ----

void TestDeviceExchanges::lostSetPointThenPowerBothReachThePanel_data()
{
    QTest::addColumn<bool>("sentBefore"); // the set point's first frame went out before the press
    QTest::newRow("set point waiting") << false;
    QTest::newRow("set point sent") << true;
}

void TestDeviceExchanges::lostSetPointThenPowerBothReachThePanel()
{
    QFETCH(bool, sentBefore);

    BusSimulator& bus = project->bus();
    std::unique_ptr<DeviceItem> item = readItem("fh");
    QVERIFY(item);
    QVERIFY(item->isFinished());
    auto* climate = static_cast<ClimateItem*>(item.get());
    const int power = climate->getAirConditioner().status > 0 ? 0 : 1;
    const int value = 29;
    QVERIFY(int(testFloorHeat(*project).setPoint(1)) != value);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    bus.clearReceived();

    moveSlider(item.get(), value);
    bus.dropNext(Opcode::setPanelFunction);
    if (sentBefore) {
        item->slotsSetStatus();
        QVERIFY(settleBus(bus));
    }
    QTest::mouseClick(climate->powerIcon(), Qt::LeftButton);
    QVERIFY(settleBus(bus));
    QCOMPARE(bus.dropsLeft(), 0);
    QVERIFY(tickSet(*item, bus) != kBusStuck);
    QVERIFY(item->isFinished());
    QCOMPARE(notices.count(), 0);
    QCOMPARE(int(testFloorHeat(*project).setPoint(1)), value);
    QCOMPARE(int(testFloorHeat(*project).channel(1).status), power);
    QCOMPARE(climate->getAirConditioner().current_temperature, value);
    QCOMPARE(climate->getAirConditioner().status, power);
    // The set point again after its lost frame, then the power once the set point was confirmed.
    QStringList frames;
    for (const SimFrame& f : bus.received())
        frames << describe(f);
    const QString setPoint = frameText(30, Opcode::setPanelFunction, bytes({0x18, value, 0, 0, 1}));
    QCOMPARE(frames, (QStringList{setPoint, setPoint,
                                  frameText(30, Opcode::setPanelFunction, bytes({0x14, power, 0, 0, 1}))}));
}

// ---- the first poll step, like every other, has ten sends, the immediate one the first ----

void TestDeviceExchanges::firstPollStepGetsTenSends_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"dimmer", "ac", "fh"})
        QTest::newRow(name) << QString(name);
}

void TestDeviceExchanges::firstPollStepGetsTenSends()
{
    QFETCH(QString, name);
    BusSimulator& bus = project->bus();
    bus.device(TestProject::kSubnet, quint8(deviceOf(name)))->setSilent(true);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    std::unique_ptr<DeviceItem> item = makeItem(name);
    item->getStatus(0);
    QVERIFY(tickPoll(*item, bus) != kBusStuck);
    QVERIFY(item->status());
    QCOMPARE(notices.count(), 1);
    QCOMPARE(opcodeCounts(bus, deviceOf(name)), counted({{Opcode::readFirmwareVersion, 10}}));
}

// ---- a move sent by a refresh start or a page change keeps its tries ----

void TestDeviceExchanges::lostFlushedMoveIsSentAgain_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("sentBefore"); // the first frame went out, and was lost, before the event
    const QList<QPair<QString, int>> moves{{"dimmer", 30}, {"ac", 27}, {"fh", 28}};
    for (const bool sentBefore : {false, true})
        for (const auto& move : moves)
            for (const char* event : {"refresh start", "page change", "room-tab change"})
                QTest::newRow(qPrintable(move.first + ", " + event + (sentBefore ? ", sent before" : "")))
                    << move.first << QString(event) << move.second << QString(move.first == "dimmer" ? "%" : "°C")
                    << sentBefore;
}

void TestDeviceExchanges::lostFlushedMoveIsSentAgain()
{
    QFETCH(QString, name);
    QFETCH(QString, event);
    QFETCH(int, value);
    QFETCH(QString, unit);
    QFETCH(bool, sentBefore);

    BusSimulator& bus = project->bus();
    std::unique_ptr<DeviceItem> item = readItem(name);
    QVERIFY(item);
    QVERIFY(item->isFinished());
    const QString moved = QString::number(value);
    QVERIFY(stateOf(name, item.get()).section('/', 0, 0) != moved);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);

    // The move waits for the set timer's first tick; the event sends it first, and that frame
    // is lost on its way. Or the first tick sent it, was lost, and the event comes before the
    // next tick.
    moveSlider(item.get(), value);
    bus.clearReceived();
    bus.dropNext(setOpcodeOf(name));
    if (sentBefore) {
        item->slotsSetStatus();
        QVERIFY(settleBus(bus));
        QCOMPARE(bus.dropsLeft(), 0);
    }
    std::unique_ptr<DeviceItem> nextTab = leaveBy(event, name, item.get());
    QVERIFY(settleBus(bus));
    QCOMPARE(bus.dropsLeft(), 0);
    // The tile shows the value sent, not the state before the move.
    QCOMPARE(shownText(name, item.get()), moved + unit);

    // The set timer repeats the command until the device confirms it; a refresh polls after it.
    QVERIFY(tickUntil(bus, [&item] { return item->status(); }, [&item] { tickRunningTimer(item.get()); }));
    QVERIFY(item->isFinished());
    QCOMPARE(stateOf(name, item.get()), moved + "/" + moved);
    QCOMPARE(shownText(name, item.get()), moved + unit);
    QCOMPARE(notices.count(), 0);
    const QList<SimFrame> frames = framesTo(bus, deviceOf(name));
    QVERIFY(frames.size() >= 2);
    QCOMPARE(frames.at(0).opcode, setOpcodeOf(name));
    QCOMPARE(frames.at(1).opcode, setOpcodeOf(name));
    QCOMPARE(frames.at(1).content, frames.at(0).content);
    if (event == "refresh start") {
        // The poll comes after the confirmed command, from its first step.
        QVERIFY(frames.size() > 2);
        QCOMPARE(frames.at(2).opcode, Opcode::readFirmwareVersion);
    } else {
        QCOMPARE(frames.size(), 2);
    }
}

// ---- a tunable-white move sent by a refresh start or a page change keeps its order ----

void TestDeviceExchanges::tunableWhiteFlushSendsTheLevelFirst_data()
{
    QTest::addColumn<QString>("event");
    QTest::newRow("refresh start") << "refresh start";
    QTest::newRow("page change") << "page change";
}

void TestDeviceExchanges::tunableWhiteFlushSendsTheLevelFirst()
{
    QFETCH(QString, event);

    BusSimulator& bus = project->bus();
    std::unique_ptr<DeviceItem> item = readItem("dt8");
    QVERIFY(item);
    auto* lamp = static_cast<LightItem*>(item.get());
    lamp->updateStatus();
    lamp->levelSliderCtrl()->setValue(70);
    lamp->temperatureSliderCtrl()->setValue(40);
    bus.clearReceived();
    bus.dropNext(Opcode::setChannelLevel);
    if (event == "refresh start") {
        item->getStatus(0);
    } else {
        item->hide();
        emit gl_socket.signalsStopRefresh(false);
    }
    QVERIFY(settleBus(bus));
    QCOMPARE(bus.dropsLeft(), 0);
    QVERIFY(tickUntil(bus, [&item] { return item->status(); }, [&item] { tickRunningTimer(item.get()); }));
    QVERIFY(item->isFinished());

    // The level until it is confirmed, then the colour temperature.
    QStringList sets;
    for (const SimFrame& f : framesOf(bus, TestLights::kDt8Module, Opcode::setChannelLevel))
        sets << describe(f);
    QCOMPARE(sets, (QStringList{frameText(14, Opcode::setChannelLevel, bytes({1, 70, 0, 0})),
                                frameText(14, Opcode::setChannelLevel, bytes({1, 70, 0, 0})),
                                frameText(14, Opcode::setChannelLevel, bytes({101, 40, 0, 0}))}));
    SimDevice* module = bus.device(TestProject::kSubnet, quint8(TestLights::kDt8Module));
    QCOMPARE(module->light()->level(1), 70);
    QCOMPARE(module->light()->colourTemperature(1), 40);
    QCOMPARE(lamp->getLight().brightness[0], 70);
    QCOMPARE(lamp->getLight().brightness[1], 40);
}

void TestDeviceExchanges::tunableWhitePartsAreCommandsOfTheirOwn_data()
{
    QTest::addColumn<bool>("bothMoved"); // the tile that left moved the colour temperature too
    QTest::newRow("level moved") << false;
    QTest::newRow("level and colour temperature moved") << true;
}

// A level move kept by a tile that left its page, and a colour temperature move on another tile
// of the same light, reach different parts of it: neither ends the other, and each tile shows the
// part the other one set.
void TestDeviceExchanges::tunableWhitePartsAreCommandsOfTheirOwn()
{
    QFETCH(bool, bothMoved);
    BusSimulator& bus = project->bus();
    std::unique_ptr<DeviceItem> left = readItem("dt8");
    std::unique_ptr<DeviceItem> shown = readItem("dt8");
    QVERIFY(left && shown);
    auto* levelTile = static_cast<LightItem*>(left.get());
    auto* temperatureTile = static_cast<LightItem*>(shown.get());
    levelTile->updateStatus();
    temperatureTile->updateStatus();
    bus.dropNext(Opcode::setChannelLevel, 1000);
    levelTile->levelSliderCtrl()->setValue(70);
    if (bothMoved)
        levelTile->temperatureSliderCtrl()->setValue(30);
    levelTile->slotsSetStatus();
    levelTile->hide();
    emit gl_socket.signalsStopRefresh(false);
    QVERIFY(settleBus(bus));
    temperatureTile->temperatureSliderCtrl()->setValue(40);
    QVERIFY(levelTile->isSetting());
    bus.dropNext(Opcode::setChannelLevel, 0);
    QVERIFY(tickUntil(
        bus, [&] { return !levelTile->isSetting() && !temperatureTile->isSetting(); },
        [&] {
            for (LightItem* tile : {levelTile, temperatureTile})
                if (tile->isSetting())
                    tile->slotsSetStatus();
        }));
    SimDevice* module = bus.device(TestProject::kSubnet, quint8(TestLights::kDt8Module));
    QCOMPARE(module->light()->level(1), 70);
    QCOMPARE(module->light()->colourTemperature(1), 40);
    QCOMPARE(temperatureTile->levelSliderCtrl()->valueText(), QString("70%"));
    QCOMPARE(temperatureTile->getLight().brightness[0], 70);
}

// ---- a device that confirms another value than the one asked: its state ----

void TestDeviceExchanges::otherAnswerIsTheDeviceState_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QString>("shown"); // the level or set point shown, the device's
    QTest::addColumn<QString>("source"); // the event log's device
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("before"); // a level the tile set and the device confirmed just before
    QTest::newRow("dimmer with a maximum level") << "dimmer" << 80 << "50%" << "light_Reading Lamp"
                                                 << "status is 50%" << 0;
    // Moved again within the same second: the confirmed command is no late answer.
    QTest::newRow("dimmer keeping its confirmed level") << "dimmer" << 70 << "30%" << "light_Reading Lamp"
                                                        << "status is 30%" << 30;
    QTest::newRow("air conditioner clamping its set point")
        << "ac" << 29 << "24°C" << "ac_Living AC"
        << "room temperature is 26°C,cool mode,setting temperature is 24°C,high speed" << 0;
}

// The device takes the command and confirms its own value: the command ends at its first answer,
// the tile shows and stores the device's value and logs it, and nothing is sent again.
void TestDeviceExchanges::otherAnswerIsTheDeviceState()
{
    QFETCH(QString, name);
    QFETCH(int, asked);
    QFETCH(QString, shown);
    QFETCH(QString, source);
    QFETCH(QString, event);
    QFETCH(int, before);

    BusSimulator& bus = project->bus();
    qint64 now = 0;
    PendingCommands::setClock([&now] { return now; });
    const auto realClock = qScopeGuard([] { PendingCommands::setClock({}); });
    std::unique_ptr<DeviceItem> item = readItem(name);
    QVERIFY(item);
    SimDevice* device = bus.device(TestProject::kSubnet, quint8(deviceOf(name)));
    SimAcPanel::Unit& unit = testAcPanel(*project).unit(1);
    const auto restore = qScopeGuard([&] {
        if (device->light())
            device->light()->setMaximumLevel(2, 255);
        unit.clampsSetPoints = false;
        unit.highCool = 30;
    });
    if (before > 0) {
        moveSlider(item.get(), before);
        item->slotsSetStatus();
        QVERIFY(settleBus(bus));
        QVERIFY(item->isFinished());
        QCOMPARE(device->lightLevel(2), before);
        // A while ago: no answer to that command can still be on its way.
        now += 10000;
    }
    if (name == "dimmer") {
        device->light()->setMaximumLevel(2, before > 0 ? before : 50);
    } else {
        unit.highCool = 24;
        unit.clampsSetPoints = true;
    }
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    bus.clearReceived();

    moveSlider(item.get(), asked);
    item->slotsSetStatus();
    QVERIFY(settleBus(bus));
    QVERIFY(item->isFinished());
    QCOMPARE(shownText(name, item.get()), shown);
    QCOMPARE(stateOf(name, item.get()), QString("%1/%1").arg(shown.left(2).toInt()));
    QCOMPARE(lastEvent(source).first, event);
    // Over: the timer's next ticks send nothing and give no notice.
    for (int i = 0; i < 10; ++i)
        item->slotsSetStatus();
    QVERIFY(settleBus(bus));
    QCOMPARE(framesOf(bus, deviceOf(name), setOpcodeOf(name)).size(), 1);
    QCOMPARE(notices.count(), 0);
    QVERIFY(!item->isSetting());
}

// ---- floor heating: the set point and the power are targets of their own ----

void TestDeviceExchanges::rebuiltTileEndsOnlyThePartItSets_data()
{
    QTest::addColumn<bool>("power"); // the new tile switches the power, else moves the set point
    QTest::newRow("power pressed") << true;
    QTest::newRow("set point moved") << false;
}

// The set point is moved, the page left and entered again; on the new tile, before the panel
// confirmed the set point, power is pressed: both reach the panel, and both tiles show both. A
// set point moved there instead ends the older one before its own first frame.
void TestDeviceExchanges::rebuiltTileEndsOnlyThePartItSets()
{
    QFETCH(bool, power);
    BusSimulator& bus = project->bus();
    QPointer<DeviceItem> left = readItem("fh").release();
    QVERIFY(left);
    auto* leftClimate = static_cast<ClimateItem*>(left.data());
    const int status = leftClimate->getAirConditioner().status;
    const int switched = power ? (status > 0 ? 0 : 1) : status;
    const int value = 29;
    const int newer = power ? value : 27;
    QVERIFY(int(testFloorHeat(*project).setPoint(1)) != value);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);

    bus.dropNext(Opcode::setPanelFunction, 1000);
    moveSlider(left, value);
    left->slotsSetStatus();
    leavePage(left);
    QVERIFY(settleBus(bus));
    QVERIFY(left && left->isSetting());

    std::unique_ptr<DeviceItem> rebuilt = readItem("fh");
    QVERIFY(rebuilt);
    auto* climate = static_cast<ClimateItem*>(rebuilt.get());
    const int from = bus.receivedCount();
    if (power) {
        QTest::mouseClick(climate->powerIcon(), Qt::LeftButton);
        QVERIFY(settleBus(bus));
        QVERIFY(left && left->isSetting());
    } else {
        moveSlider(rebuilt.get(), newer);
        QVERIFY(!left || !left->isSetting());
        rebuilt->slotsSetStatus();
        QVERIFY(settleBus(bus));
    }
    bus.dropNext(Opcode::setPanelFunction, 0);
    QVERIFY(tickUntil(
        bus, [&] { return (!left || !left->isSetting()) && !rebuilt->isSetting(); },
        [&] {
            for (DeviceItem* tile : {left.data(), rebuilt.get()})
                if (tile && tile->isSetting())
                    tile->slotsSetStatus();
        }));
    QCOMPARE(int(testFloorHeat(*project).setPoint(1)), newer);
    QCOMPARE(int(testFloorHeat(*project).channel(1).status), switched);
    QCOMPARE(climate->getAirConditioner().current_temperature, newer);
    QCOMPARE(climate->getAirConditioner().status, switched);
    QCOMPARE(notices.count(), 0);
    if (!power) {
        // Not a frame of the older set point from the newer one's first on.
        for (const SimFrame& f : bus.received().mid(from))
            QVERIFY2(f.opcode != Opcode::setPanelFunction || f.content != bytes({0x18, value, 0, 0, 1}),
                     qPrintable(describe(f)));
    }
    QTRY_VERIFY(!left);
}

// ---- a light of channel rows: a newer command for one channel ends only that row ----

void TestDeviceExchanges::newerCommandForOneChannelEndsOnlyThatRow()
{
    BusSimulator& bus = project->bus();
    std::unique_ptr<DeviceItem> item = readItem("rgbw");
    QVERIFY(item);
    auto* lamp = static_cast<LightItem*>(item.get());
    const light rows = lamp->getLight();
    SimDevice* module = bus.device(TestProject::kSubnet, quint8(deviceOf("rgbw")));
    module->setLightLevel(rows.channel[1], 20);
    bus.clearReceived();

    bus.dropNext(Opcode::setChannelLevel, 1000);
    lamp->updateStatus();
    lamp->slotsLightStatus(100);
    QVERIFY(settleBus(bus));
    // Another command takes the green channel alone.
    int ended = 0;
    int owner = 0;
    PendingCommands::instance().claim(
        &owner, {CommandTarget(rows.subnet_id[1], rows.device_id[1], CommandTarget::LightChannel, rows.channel[1])},
        [&ended] { ++ended; });
    const auto release = qScopeGuard([&] { PendingCommands::instance().release(&owner); });
    QVERIFY(item->isSetting());
    bus.dropNext(Opcode::setChannelLevel, 0);
    QVERIFY(tickUntil(bus, [&] { return item->isFinished(); }, [&] { item->slotsSetStatus(); }));
    QCOMPARE(ended, 0);
    for (int i : {0, 2, 3})
        QCOMPARE(module->lightLevel(rows.channel[i]), 100);
    QCOMPARE(module->lightLevel(rows.channel[1]), 20);
    QCOMPARE(lamp->getLight().brightness[1], rows.brightness[1]);
}

// ---- a set command the device never confirms gets ten sends, however it started ----

void TestDeviceExchanges::everySetCommandGetsTenSends_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("start");
    for (const char* name : {"dimmer", "ac", "fh"})
        for (const char* start : {"all on", "slider", "refresh start", "page change"})
            QTest::newRow(qPrintable(QString("%1, %2").arg(name, start))) << QString(name) << QString(start);
}

void TestDeviceExchanges::everySetCommandGetsTenSends()
{
    QFETCH(QString, name);
    QFETCH(QString, start);

    BusSimulator& bus = project->bus();
    std::unique_ptr<DeviceItem> item = readItem(name);
    QVERIFY(item);
    QVERIFY(item->isFinished());
    const QString before = shownText(name, item.get());
    bus.device(TestProject::kSubnet, quint8(deviceOf(name)))->setSilent(true);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    bus.clearReceived();

    if (start == "all on") {
        if (auto* lamp = qobject_cast<LightItem*>(item.get()))
            lamp->slotsLightStatus(100);
        else
            static_cast<ClimateItem*>(item.get())->slotsACStatus(1);
    } else {
        moveSlider(item.get(), 17);
        if (start == "refresh start") {
            item->getStatus(0);
        } else if (start == "page change") {
            item->hide();
            emit gl_socket.signalsStopRefresh(false);
        }
    }
    // Until the tick that gives up stopped the timers.
    QVERIFY(tickUntil(bus, [&item] { return !item->isSetting() && !item->isPolling(); },
                      [&item] { tickRunningTimer(item.get()); }, 30));
    QVERIFY(item->status());
    QVERIFY(!item->isFinished());
    QCOMPARE(notices.count(), 1);
    // Ten sends of the command; the tile, shown or its page left, then reads the device again,
    // ten sends that give no second notice.
    QCOMPARE(opcodeCounts(bus, deviceOf(name)),
             counted({{setOpcodeOf(name), 10}, {Opcode::readFirmwareVersion, 10}}));
    if (start != "all on")
        QCOMPARE(shownText(name, item.get()), before);
}


// ---- the reply to a command's tenth send, on an item its page left ----

void TestDeviceExchanges::tenthSendConfirmedOnHiddenItem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value");
    QTest::newRow("dimmer") << "dimmer" << 30;
    QTest::newRow("air conditioner") << "ac" << 27;
    QTest::newRow("floor heating") << "fh" << 28;
}

void TestDeviceExchanges::tenthSendConfirmedOnHiddenItem()
{
    QFETCH(QString, name);
    QFETCH(int, value);

    BusSimulator& bus = project->bus();
    std::unique_ptr<DeviceItem> item = readItem(name);
    QVERIFY(item);
    QVERIFY(item->isFinished());
    SimDevice* device = bus.device(TestProject::kSubnet, quint8(deviceOf(name)));
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    device->setSilent(true);
    moveSlider(item.get(), value);
    leaveBy("page change", name, item.get());
    QVERIFY(settleBus(bus));
    QCOMPARE(item->triesCount(), 1);
    for (int i = 0; i < 8; ++i) {
        item->slotsSetStatus();
        QVERIFY(settleBus(bus));
    }
    QCOMPARE(item->triesCount(), 9);
    device->setSilent(false);
    item->slotsSetStatus();
    QVERIFY(settleBus(bus));
    QVERIFY(item->isFinished());
    item->slotsSetStatus();
    QVERIFY(!item->isSetting());
    QCOMPARE(notices.count(), 0);
    const QString moved = QString::number(value);
    QCOMPARE(stateOf(name, item.get()), moved + "/" + moved);
}

// ---- a retired item whose page changes again in the last second of its command ----

void TestDeviceExchanges::retiredItemGoesAfterLateStop_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value");
    QTest::newRow("dimmer") << "dimmer" << 30;
    QTest::newRow("floor heating") << "fh" << 28;
}

void TestDeviceExchanges::retiredItemGoesAfterLateStop()
{
    QFETCH(QString, name);
    QFETCH(int, value);

    BusSimulator& bus = project->bus();
    std::unique_ptr<DeviceItem> owned = readItem(name);
    QVERIFY(owned);
    QVERIFY(owned->isFinished());
    SimDevice* device = bus.device(TestProject::kSubnet, quint8(deviceOf(name)));
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    device->setSilent(true);
    moveSlider(owned.get(), value);
    owned->hide();
    QPointer<DeviceItem> item = owned.release();
    item->retire();
    QVERIFY(settleBus(bus));
    while (item && item->triesCount() < 10) {
        item->slotsSetStatus();
        QVERIFY(settleBus(bus));
    }
    QVERIFY(item);
    emit gl_socket.signalsStopRefresh(false);
    QVERIFY(item);
    QVERIFY(item->isSetting());
    item->slotsSetStatus();
    QCOMPARE(notices.count(), 1);
    // The item reads the silent device before it goes; that read gives no second notice.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(item && item->isPolling());
    QVERIFY(tickUntil(bus, [&item] { return !item || !item->isPolling(); }, [&item] { item->slotsGetStatus(); }));
    QCOMPARE(notices.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(item.isNull());
}

// ---- a refresh asked while a command waits is not lost when the user presses again ----

void TestDeviceExchanges::refreshAskedDuringCommandSurvivesNewPress_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("dimmer") << "dimmer" << 30 << 50;
    QTest::newRow("air conditioner") << "ac" << 26 << 27;
    QTest::newRow("floor heating") << "fh" << 27 << 28;
}

void TestDeviceExchanges::refreshAskedDuringCommandSurvivesNewPress()
{
    QFETCH(QString, name);
    QFETCH(int, first);
    QFETCH(int, second);

    BusSimulator& bus = project->bus();
    std::unique_ptr<DeviceItem> item = readItem(name);
    QVERIFY(item);
    QVERIFY(item->isFinished());
    SimDevice* device = bus.device(TestProject::kSubnet, quint8(deviceOf(name)));
    device->setSilent(true);
    moveSlider(item.get(), first);
    item->getStatus(0);
    QVERIFY(settleBus(bus));
    QVERIFY(!item->isPolling());
    moveSlider(item.get(), second);
    device->setSilent(false);
    bus.clearReceived();
    item->slotsSetStatus();
    QVERIFY(settleBus(bus));
    // The refresh starts once the new command was confirmed.
    QVERIFY(item->isPolling());
    const quint16 set = setOpcodeOf(name);
    QStringList others;
    for (const SimFrame& f : framesTo(bus, deviceOf(name)))
        if (f.opcode != set)
            others << describe(f);
    QVERIFY(!others.isEmpty());
    QVERIFY(framesTo(bus, deviceOf(name)).first().opcode == set);
    const QString moved = QString::number(second);
    QCOMPARE(stateOf(name, item.get()), moved + "/" + moved);
}

// ---- a power command lost, then the set point moved: both reach the panel ----

void TestDeviceExchanges::lostPowerThenSetPointBothReachThePanel()
{
    BusSimulator& bus = project->bus();
    std::unique_ptr<DeviceItem> item = readItem("fh");
    QVERIFY(item);
    QVERIFY(item->isFinished());
    auto* climate = static_cast<ClimateItem*>(item.get());
    const int power = climate->getAirConditioner().status > 0 ? 0 : 1;
    const int value = 29;
    QVERIFY(int(testFloorHeat(*project).setPoint(1)) != value);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    bus.clearReceived();

    bus.dropNext(Opcode::setPanelFunction);
    QTest::mouseClick(climate->powerIcon(), Qt::LeftButton);
    QVERIFY(settleBus(bus));
    QCOMPARE(bus.dropsLeft(), 0);
    moveSlider(item.get(), value);
    QVERIFY(tickSet(*item, bus) != kBusStuck);
    QVERIFY(item->isFinished());
    QCOMPARE(notices.count(), 0);
    QCOMPARE(int(testFloorHeat(*project).setPoint(1)), value);
    QCOMPARE(int(testFloorHeat(*project).channel(1).status), power);
    QCOMPARE(climate->getAirConditioner().status, power);
    QCOMPARE(climate->getAirConditioner().current_temperature, value);
}

// ---- a confirmation of the retired tile's command reaches the rebuilt tile of the device ----

void TestDeviceExchanges::rebuiltTileTakesWhatTheDeviceConfirmed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("newTile"); // what the rebuilt tile does when the confirmation comes
    for (const char* name : {"dt8", "fh"}) {
        // A power press goes out at once: only a colour temperature move waits for its frame.
        if (QByteArray(name) == "dt8")
            QTest::newRow("tunable white, new tile waiting for its first frame") << "dt8" << "waiting";
        const QByteArray device = QByteArray(name) == "dt8" ? "tunable white" : "floor heating";
        QTest::newRow(device + ", new tile sending its part") << QString(name) << "sending";
        QTest::newRow(device + ", new tile's part confirmed") << QString(name) << "confirmed";
    }
}

// The level of a tunable white (the set point of a floor heating) is moved, its first frame is
// lost, and the page is left and entered again. On the rebuilt tile the user moves the colour
// temperature (presses power); the retired tile's next frame is confirmed at a moment the table
// chooses. The rebuilt tile shows the retired tile's value, both tiles store and log only what
// the device confirmed, and one confirmation gives one event.
void TestDeviceExchanges::rebuiltTileTakesWhatTheDeviceConfirmed()
{
    QFETCH(QString, name);
    QFETCH(QString, newTile);
    const bool dt8 = name == "dt8";
    BusSimulator& bus = project->bus();
    SimDevice* device = bus.device(TestProject::kSubnet, quint8(deviceOf(name)));
    const quint16 opcode = setOpcodeOf(name);
    const int retiredValue = dt8 ? 60 : 29;
    if (dt8) {
        // Off before: the light's row and the light hold level 0.
        device->light()->setLevel(1, 0);
        QVERIFY(gl_sqlite3db.execDML("update tbl_light set brightness=? where light_id=?",
                                     {device->light()->colourTemperature(1), TestLights::Dt8}));
    }
    QPointer<DeviceItem> retired = readItem(name).release();
    QVERIFY(retired);
    QVERIFY(dt8 ? device->light()->level(1) != retiredValue : int(testFloorHeat(*project).setPoint(1)) != retiredValue);

    bus.dropNext(opcode, 1);
    moveSlider(retired, retiredValue);
    retired->slotsSetStatus();
    leavePage(retired);
    QVERIFY(settleBus(bus));
    QVERIFY(retired && retired->isSetting());

    // The rebuilt tile reads another room temperature than the retired one holds.
    if (!dt8)
        ++testFloorHeat(*project).channel(1).room;
    std::unique_ptr<DeviceItem> rebuilt = readItem(name);
    QVERIFY(rebuilt);
    auto* lamp = qobject_cast<LightItem*>(rebuilt.get());
    auto* heating = qobject_cast<FloorHeatItem*>(rebuilt.get());
    const int power = dt8 ? 0 : (heating->getAirConditioner().status > 0 ? 0 : 1);
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_log"));
    if (newTile != "waiting")
        bus.dropNext(opcode, newTile == "sending" ? 1 : 0);
    if (dt8) {
        lamp->updateStatus();
        lamp->temperatureSliderCtrl()->setValue(80);
        if (newTile != "waiting")
            rebuilt->slotsSetStatus();
    } else {
        QTest::mouseClick(heating->powerIcon(), Qt::LeftButton);
    }
    QVERIFY(settleBus(bus));
    QCOMPARE(bus.dropsLeft(), 0);
    QCOMPARE(rebuilt->isFinished(), newTile == "confirmed");

    // The device's state, as shown, stored and logged.
    const QString source = dt8 ? "light_" + QString::fromUtf8(lamp->getLight().light_remark)
                               : "fh_" + QString::fromUtf8(heating->getAirConditioner().remark);
    const auto stored = [&] {
        if (dt8)
            return storedLevel(TestLights::Dt8);
        return column(TestProject::kLivingRoom, 2, "current_temperature").toInt() * 256
               + column(TestProject::kLivingRoom, 2, "status").toInt();
    };
    const auto held = [&] {
        if (dt8)
            return device->light()->level(1) * 256 + device->light()->colourTemperature(1);
        return int(testFloorHeat(*project).setPoint(1)) * 256 + testFloorHeat(*project).channel(1).status;
    };
    const auto event = [&] {
        if (dt8)
            return QString("status is level %1%,temperature is %2(kelvin)")
                .arg(device->light()->level(1))
                .arg(6500 - 38 * device->light()->colourTemperature(1));
        if (testFloorHeat(*project).channel(1).status == 0)
            return QString("status is off");
        return QString("setting temperature is %1°C").arg(testFloorHeat(*project).setPoint(1));
    };
    const auto shown = [&] {
        return dt8 ? lamp->getLight().brightness[0] : heating->getAirConditioner().current_temperature;
    };

    // The retired tile's frame is confirmed now.
    const int rows = eventCount(source);
    retired->slotsSetStatus();
    QVERIFY(settleBus(bus));
    QCOMPARE(held() / 256, retiredValue);
    QCOMPARE(shown(), retiredValue);
    QCOMPARE(stored(), held());
    QVERIFY2(lastEvent(source).first.endsWith(event()), qPrintable(lastEvent(source).first));
    QVERIFY(eventCount(source) <= rows + 1);

    QVERIFY(tickUntil(
        bus, [&] { return (!retired || !retired->isSetting()) && !rebuilt->isSetting(); },
        [&] {
            for (DeviceItem* tile : {retired.data(), rebuilt.get()})
                if (tile && tile->isSetting())
                    tile->slotsSetStatus();
        }));
    QCOMPARE(held(), dt8 ? retiredValue * 256 + 80 : retiredValue * 256 + power);
    QCOMPARE(shown(), retiredValue);
    QCOMPARE(stored(), held());
    QVERIFY2(lastEvent(source).first.endsWith(event()), qPrintable(lastEvent(source).first));
    // The retired tile goes once its command ended, or once it read again after a reply it did
    // not take (two late windows later); whatever that read told agrees.
    QTRY_VERIFY_WITH_TIMEOUT(!retired, 4 * int(StateReads::unsureSpan()));
    QCOMPARE(stored(), held());
}

// ---- the part of a command that goes on after a newer command took the one being sent ----

void TestDeviceExchanges::partGoingOnGetsItsOwnTenSends_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("floor heating: the power after a taken set point") << "fh";
    QTest::newRow("tunable white: the colour temperature after a taken level") << "dt8";
    QTest::newRow("channel rows: the green row after a taken red row") << "rgbw";
}

// The device answers nothing. A command of two parts (set point and power, level and colour
// temperature, the rows of a colour light) has sent its first part nine times when a newer command
// takes that part: the part that goes on is sent ten times before the tile gives up, once.
void TestDeviceExchanges::partGoingOnGetsItsOwnTenSends()
{
    QFETCH(QString, name);
    BusSimulator& bus = project->bus();
    std::unique_ptr<DeviceItem> item = readItem(name);
    QVERIFY(item);
    QVERIFY(item->isFinished());
    SimDevice* device = bus.device(TestProject::kSubnet, quint8(deviceOf(name)));
    device->setSilent(true);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);

    CommandTarget taken;
    std::function<bool(const SimFrame&)> goesOn;
    if (name == "fh") {
        auto* heating = static_cast<FloorHeatItem*>(item.get());
        const airConditioner ac = heating->getAirConditioner();
        taken = CommandTarget::floorHeat(ac.subnet_id, ac.device_id, ac.channel, CommandTarget::FloorHeatSetPoint);
        moveSlider(item.get(), 29);
        QTest::mouseClick(heating->powerIcon(), Qt::LeftButton);
        goesOn = [](const SimFrame& f) { return f.content.startsWith(char(0x14)); };
    } else {
        auto* lamp = static_cast<LightItem*>(item.get());
        const light rows = lamp->getLight();
        taken = CommandTarget(rows.subnet_id[0], rows.device_id[0], CommandTarget::LightChannel, rows.channel[0]);
        const int next = name == "dt8" ? rows.channel[0] + 100 : rows.channel[1];
        // The rows of the colour light are channels of one module.
        QVERIFY(name == "dt8" || rows.device_id[1] == rows.device_id[0]);
        if (name == "dt8") {
            lamp->updateStatus();
            lamp->levelSliderCtrl()->setValue(70);
            lamp->temperatureSliderCtrl()->setValue(40);
        } else {
            lamp->updateStatus();
            lamp->slotsLightStatus(0);
        }
        goesOn = [next](const SimFrame& f) { return !f.content.isEmpty() && quint8(f.content.at(0)) == next; };
    }
    while (item->triesCount() < 9)
        item->slotsSetStatus();
    QVERIFY(settleBus(bus));
    QCOMPARE(item->triesCount(), 9);
    bus.clearReceived();

    int owner = 0;
    const auto release = qScopeGuard([&] { PendingCommands::instance().release(&owner); });
    PendingCommands::instance().claim(&owner, QVector<CommandPart>{{taken, 0}}, {});
    QVERIFY(item->isSetting());
    QVERIFY(tickUntil(bus, [&] { return !item->isSetting(); }, [&] { item->slotsSetStatus(); }, 30));
    int sends = 0;
    for (const SimFrame& f : framesOf(bus, deviceOf(name), setOpcodeOf(name))) {
        QVERIFY2(goesOn(f), qPrintable(describe(f)));
        ++sends;
    }
    QCOMPARE(sends, 10);
    QCOMPARE(notices.count(), 1);
}

// ---- the late-answer window as shipped (this program leaves it as it is) ----

// A dimmer's level 30 reaches the device, whose answer is held back; the user moves it to 70,
// whose first frame is lost, and the answer of 30 comes just inside the shipped window. It tells
// the device's state: the newer command goes on, shows 70, and its own answer ends it. The
// register's clock is driven by hand, so a busy machine cannot stretch the wait.
void TestDeviceExchanges::olderAnswerLeavesTheNewerCommandInTheShippedWindow()
{
    qint64 now = 0;
    PendingCommands::setClock([&now] { return now; });
    const auto realClock = qScopeGuard([] { PendingCommands::setClock({}); });
    BusSimulator& bus = project->bus();
    std::unique_ptr<DeviceItem> item = readItem("dimmer");
    QVERIFY(item);
    QVERIFY(item->isFinished());
    auto* lamp = static_cast<LightItem*>(item.get());
    SimDevice* device = bus.device(TestProject::kSubnet, quint8(deviceOf("dimmer")));
    QVERIFY(device->lightLevel(2) != 30);
    bus.clearReceived();

    bus.holdNext(Opcode::setChannelLevel, 1);
    moveSlider(item.get(), 30);
    item->slotsSetStatus();
    QVERIFY(settleBus(bus));
    QCOMPARE(bus.repliesHeld(), 1);
    QCOMPARE(device->lightLevel(2), 30);
    bus.dropNext(Opcode::setChannelLevel, 1);
    moveSlider(item.get(), 70);
    item->slotsSetStatus();
    now += 2499;
    QCOMPARE(bus.releaseHeld(), 1);
    QVERIFY(settleBus(bus));
    QCOMPARE(bus.dropsLeft(), 0);
    QVERIFY(item->hasCommandInProgress());
    QCOMPARE(lamp->levelSliderCtrl()->valueText(), QString("70%"));

    QVERIFY(tickUntil(bus, [&] { return item->isFinished(); }, [&] { item->slotsSetStatus(); }));
    QCOMPARE(stateOf("dimmer", item.get()), QString("70/70"));
    QCOMPARE(storedLevel(TestLights::Dimmer), 70);
    QCOMPARE(lastEvent("light_Reading Lamp").first, QString("status is 70%"));
    QStringList sets;
    for (const SimFrame& f : framesOf(bus, deviceOf("dimmer"), Opcode::setChannelLevel))
        sets << QString::number(quint8(f.content.at(1)));
    QCOMPARE(sets, (QStringList{"30", "70", "70"}));
}

// ---- every tile of a device holds what the device confirmed ----

void TestDeviceExchanges::rebuiltAcTileKeepsTheNewerValues_data()
{
    // The unit runs cool at 25 (heat 21), speed 1.
    QTest::addColumn<QString>("first"); // what the user changes on the tile that is left
    QTest::addColumn<QString>("then");  // what the user changes on the rebuilt tile
    QTest::addColumn<int>("value");     // the set point moved to, the mode or speed picked
    QTest::addColumn<int>("status");    // the unit in the end
    QTest::addColumn<int>("modeSpeed");
    QTest::addColumn<int>("cool");
    QTest::addColumn<int>("heat");
    QTest::newRow("set point, then fan speed") << "set point" << "speed" << 3 << 1 << 0x03 << 27 << 21;
    QTest::newRow("set point, then mode") << "set point" << "mode" << 1 << 1 << 0x11 << 27 << 21;
    QTest::newRow("set point, then power off") << "set point" << "power" << 0 << 0 << 0x01 << 27 << 21;
    QTest::newRow("heat mode, then set point") << "mode" << "set point" << 19 << 1 << 0x11 << 25 << 19;
    QTest::newRow("heat mode, then cool, the mode the tile shows")
        << "mode" << "mode" << 0 << 1 << 0x01 << 25 << 21;
}

// The set point of an air conditioner is moved to 27 (or its mode changed to heat), the first
// frame is lost, and the room is left and entered again: the rebuilt tile shows what the unit
// runs while the retired tile's command goes on. What the user changes there counts against the
// newest values: the unit ends with the retired tile's change and the new one, a set point in
// the field of the newest mode, a pick of the mode the tile shows sent.
void TestDeviceExchanges::rebuiltAcTileKeepsTheNewerValues()
{
    QFETCH(QString, first);
    QFETCH(QString, then);
    QFETCH(int, value);
    QFETCH(int, status);
    QFETCH(int, modeSpeed);
    QFETCH(int, cool);
    QFETCH(int, heat);
    BusSimulator& bus = project->bus();
    SimAcPanel::Unit& unit = testAcPanel(*project).unit(1);
    QCOMPARE(int(unit.status), 1);
    QCOMPARE(int(unit.modeSpeed), 0x01);
    QCOMPARE(int(unit.cool), 25);
    QCOMPARE(int(unit.heat), 21);
    QPointer<DeviceItem> retired = readItem("ac").release();
    QVERIFY(retired);
    auto* left = static_cast<ACItem*>(retired.data());
    QCOMPARE(left->getAirConditioner().mode, 0);

    bus.dropNext(Opcode::setAcStatus, 1);
    if (first == "set point") {
        moveSlider(retired, 27);
        retired->slotsSetStatus();
    } else {
        ModeSpeedSelectDlg::answerNext(1);
        QTest::mouseClick(left->modeTile(), Qt::LeftButton);
    }
    leavePage(retired);
    QVERIFY(settleBus(bus));
    QCOMPARE(bus.dropsLeft(), 0);
    QVERIFY(retired && retired->isSetting());
    QCOMPARE(int(unit.modeSpeed), 0x01);
    QCOMPARE(int(unit.cool), 25);

    std::unique_ptr<DeviceItem> rebuilt = readItem("ac");
    QVERIFY(rebuilt);
    auto* tile = static_cast<ACItem*>(rebuilt.get());
    QCOMPARE(tile->getAirConditioner().mode, 0);
    if (then == "speed") {
        ModeSpeedSelectDlg::answerNext(value);
        QTest::mouseClick(tile->speedTile(), Qt::LeftButton);
    } else if (then == "mode") {
        ModeSpeedSelectDlg::answerNext(value);
        QTest::mouseClick(tile->modeTile(), Qt::LeftButton);
    } else if (then == "power") {
        QTest::mouseClick(tile->powerIcon(), Qt::LeftButton);
    } else {
        moveSlider(tile, value);
    }
    QVERIFY(rebuilt->isSetting());
    QVERIFY(tickUntil(
        bus, [&] { return (!retired || !retired->isSetting()) && !rebuilt->isSetting(); },
        [&] {
            for (DeviceItem* t : {retired.data(), rebuilt.get()})
                if (t && t->isSetting())
                    t->slotsSetStatus();
        }));
    QCOMPARE(int(unit.status), status);
    QCOMPARE(int(unit.modeSpeed), modeSpeed);
    QCOMPARE(int(unit.cool), cool);
    QCOMPARE(int(unit.heat), heat);
    const airConditioner shown = tile->getAirConditioner();
    QCOMPARE(shown.mode, modeSpeed >> 4);
    QCOMPARE(shown.current_cool_temperature, cool);
    QCOMPARE(shown.current_heat_temperature, heat);
    QCOMPARE(column(TestProject::kLivingRoom, 0, "current_cool_temperature").toInt(), cool);
    QCOMPARE(column(TestProject::kLivingRoom, 0, "current_heat_temperature").toInt(), heat);
    QTRY_VERIFY(!retired);
}

void TestDeviceExchanges::rebuiltColourTileKeepsTheNewerColour_data()
{
    QTest::addColumn<bool>("allOff"); // All Off on the rebuilt tile's page, else a press on the tile
    QTest::newRow("press on the tile") << false;
    QTest::newRow("All Off") << true;
}

// A colour light's colour is chosen, its first frame is lost, and the room is entered again. On
// the rebuilt tile the light is switched off before the colour was confirmed: the light ends off
// with the newer colour, which the off command carries.
void TestDeviceExchanges::rebuiltColourTileKeepsTheNewerColour()
{
    QFETCH(bool, allOff);
    BusSimulator& bus = project->bus();
    SimLight* module = bus.device(TestProject::kSubnet, quint8(deviceOf("hsb")))->light();
    QPointer<DeviceItem> retired = readItem("hsb").release();
    QVERIFY(retired);
    auto* left = static_cast<LightItem*>(retired.data());
    const light before = left->getLight();
    QVERIFY(before.brightness[0] > 0);
    const int hue = before.brightness[1] > 120 ? 40 : 200;
    const int saturation = before.brightness[2] > 120 ? 100 : 220;

    bus.dropNext(Opcode::setHsbRgbStatus, 1);
    ColourDialogStep choose([&](ColorSelectDlg* dialog) {
        dialog->hueSlider()->setValue(hue);
        dialog->saturationSlider()->setValue(saturation);
        dialog->colorSelected();
    });
    QTest::mouseClick(left->colorLabelWidget(), Qt::LeftButton, Qt::NoModifier,
                      left->colorLabelWidget()->rect().center());
    QVERIFY(choose.ran());
    leavePage(retired);
    QVERIFY(settleBus(bus));
    QCOMPARE(bus.dropsLeft(), 0);
    QVERIFY(retired && retired->isSetting());

    std::unique_ptr<DeviceItem> rebuilt = readItem("hsb");
    QVERIFY(rebuilt);
    auto* lamp = static_cast<LightItem*>(rebuilt.get());
    QCOMPARE(lamp->getLight().brightness[1], before.brightness[1]);
    if (allOff)
        emit gl_socket.signalsLightStatus(0);
    else
        QTest::mouseClick(lamp->nameLabelWidget(), Qt::LeftButton);
    QVERIFY(rebuilt->isSetting());
    QVERIFY(tickUntil(
        bus, [&] { return (!retired || !retired->isSetting()) && !rebuilt->isSetting(); },
        [&] {
            for (DeviceItem* t : {retired.data(), rebuilt.get()})
                if (t && t->isSetting())
                    t->slotsSetStatus();
        }));
    QCOMPARE(int(module->colour(1).brightness), 0);
    QCOMPARE(int(module->colour(1).hue), hue);
    QCOMPARE(int(module->colour(1).saturation), saturation);
    QCOMPARE(lamp->getLight().brightness[1], hue);
    QTRY_VERIFY(!retired);
}

void TestDeviceExchanges::irTileShownShowsWhatAnotherTileSet_data()
{
    QTest::addColumn<bool>("power"); // the power is switched, else the mode changed
    QTest::newRow("power") << true;
    QTest::newRow("mode") << false;
}

// An IR air conditioner cannot report its state: a tile keeps what the user set. Another tile of
// the same unit, hidden meanwhile (another page), shows that state once it is shown.
void TestDeviceExchanges::irTileShownShowsWhatAnotherTileSet()
{
    QFETCH(bool, power);
    airConditioner record = testClimateRecord(TestProject::kLivingRoom, 1);
    QCOMPARE(record.air_conditioner_type, 1);
    record.status = 1;
    record.mode = 0;
    ACItem used(record, false, nullptr);
    ACItem other(record, false, nullptr);
    used.show();
    other.show();
    QTRY_VERIFY(used.isDisplayReady() && other.isDisplayReady());
    other.hide();
    if (power) {
        QTest::mouseClick(used.powerIcon(), Qt::LeftButton);
    } else {
        ModeSpeedSelectDlg::answerNext(1); // heat
        QTest::mouseClick(used.modeTile(), Qt::LeftButton);
    }
    const airConditioner set = used.getAirConditioner();
    QCOMPARE(set.status, power ? 0 : 1);
    QCOMPARE(set.mode, power ? 0 : 1);
    other.show();
    QCOMPARE(other.getAirConditioner().status, set.status);
    QCOMPARE(other.getAirConditioner().mode, set.mode);
    QCOMPARE(other.setPointLabel()->text(), used.setPointLabel()->text());
}

void TestDeviceExchanges::nextProjectsTileStartsFromItsOwnRow_data()
{
    QTest::addColumn<int>("no");
    QTest::newRow("air conditioner") << 0;
    QTest::newRow("floor heating") << 2;
}

// Two projects hold a climate device at the same address in different states. A tile of the
// first is still there when its project closes (deleted later); the second project's tile of
// the device starts from its own project's row.
void TestDeviceExchanges::nextProjectsTileStartsFromItsOwnRow()
{
    QFETCH(int, no);
    const auto tileOf = [no](const airConditioner& record) -> std::unique_ptr<ClimateItem> {
        if (no == 2)
            return std::make_unique<FloorHeatItem>(record, false, nullptr);
        return std::make_unique<ACItem>(record, false, nullptr);
    };
    const airConditioner first = testClimateRecord(TestProject::kLivingRoom, no);
    airConditioner second = first;
    second.status = first.status > 0 ? 0 : 1;
    second.mode = first.mode == 1 ? 0 : 1;
    second.room_temperature = first.room_temperature + 5;
    second.current_temperature = first.current_temperature + 3;
    second.current_cool_temperature = first.current_cool_temperature + 3;
    second.current_heat_temperature = first.current_heat_temperature + 3;
    std::unique_ptr<ClimateItem> left = tileOf(first);
    emit gl_socket.signalsProjectClosing();
    std::unique_ptr<ClimateItem> next = tileOf(second);
    QVERIFY(ClimateState::of(next->getAirConditioner()) == ClimateState::of(second));
}

void TestDeviceExchanges::hiddenRebuiltTileShowsWhatThePanelConfirmed_data()
{
    QTest::addColumn<bool>("power"); // the retired tile switches the power, else moves the set point
    QTest::newRow("set point") << false;
    QTest::newRow("power") << true;
}

// A floor heating's set point is moved (its power pressed), the first frame is lost, and the
// room is entered again: the rebuilt tile sits on a tab not shown when the panel confirms the
// retired tile's command, and its first status read is lost once the tab is shown. The tile shows,
// and the table holds, what the panel confirmed.
void TestDeviceExchanges::hiddenRebuiltTileShowsWhatThePanelConfirmed()
{
    QFETCH(bool, power);
    BusSimulator& bus = project->bus();
    SimFloorHeat& panel = testFloorHeat(*project);
    QPointer<DeviceItem> retired = readItem("fh").release();
    QVERIFY(retired);
    auto* left = static_cast<FloorHeatItem*>(retired.data());
    const airConditioner before = left->getAirConditioner();
    QVERIFY(before.status > 0);

    bus.dropNext(Opcode::setPanelFunction, 1);
    if (power) {
        QTest::mouseClick(left->powerIcon(), Qt::LeftButton);
    } else {
        moveSlider(retired, before.current_temperature + 1);
        retired->slotsSetStatus();
    }
    leavePage(retired);
    QVERIFY(settleBus(bus));
    QCOMPARE(bus.dropsLeft(), 0);
    QVERIFY(retired && retired->isSetting());

    std::unique_ptr<DeviceItem> rebuilt = makeItem("fh");
    rebuilt->hide();
    auto* heating = static_cast<FloorHeatItem*>(rebuilt.get());
    // The retired tile's next frame is confirmed while the new tile is hidden.
    retired->slotsSetStatus();
    QVERIFY(settleBus(bus));
    QTRY_VERIFY(!retired);
    QCOMPARE(int(panel.channel(1).status), power ? 0 : 1);
    QCOMPARE(int(panel.setPoint(1)), power ? before.current_temperature : before.current_temperature + 1);

    // The tab is shown and started; its status read is lost.
    rebuilt->show();
    bus.dropNext(Opcode::readFloorHeatStatus, 1);
    rebuilt->getStatus(0);
    QVERIFY(settleBus(bus));
    QCOMPARE(bus.dropsLeft(), 0);
    QVERIFY(!rebuilt->isFinished());
    const airConditioner shown = heating->getAirConditioner();
    QCOMPARE(shown.status, int(panel.channel(1).status));
    QCOMPARE(shown.current_temperature, int(panel.setPoint(1)));
    QCOMPARE(heating->setPointLabel()->text(), power ? QString("OFF") : QString("%1°C").arg(panel.setPoint(1)));
    QCOMPARE(column(TestProject::kLivingRoom, 2, "status").toInt(), int(panel.channel(1).status));
    QCOMPARE(column(TestProject::kLivingRoom, 2, "current_temperature").toInt(), int(panel.setPoint(1)));
}

void TestDeviceExchanges::retiredTileLogsWhatTheFrameSays_data()
{
    QTest::addColumn<bool>("power"); // the retired tile switches the power on, else moves the set point
    QTest::newRow("power on, the set point changed at the panel") << true;
    QTest::newRow("set point, the room warmed meanwhile") << false;
}

// A retired floor-heating tile still sends its command while the panel changes on its own and
// the rebuilt tile reads it. The confirmation of the retired tile's command gives one event,
// and it tells the panel's state: what the frame says, with what the panel reported before it.
void TestDeviceExchanges::retiredTileLogsWhatTheFrameSays()
{
    QFETCH(bool, power);
    BusSimulator& bus = project->bus();
    SimFloorHeat& panel = testFloorHeat(*project);
    if (power) {
        panel.channel(1).status = 0;
        QVERIFY(gl_sqlite3db.execDML("update tbl_air_conditioner set status=0 where room_id=? and air_conditioner_no=2",
                                     {TestProject::kLivingRoom}));
    }
    QPointer<DeviceItem> retired = readItem("fh").release();
    QVERIFY(retired);
    auto* left = static_cast<FloorHeatItem*>(retired.data());
    const QString source = "fh_" + QString::fromUtf8(left->getAirConditioner().remark);
    const int setPoint = left->getAirConditioner().current_temperature + (power ? 0 : 1);

    bus.dropNext(Opcode::setPanelFunction, 1);
    if (power) {
        QTest::mouseClick(left->powerIcon(), Qt::LeftButton);
    } else {
        moveSlider(retired, setPoint);
        retired->slotsSetStatus();
    }
    leavePage(retired);
    QVERIFY(settleBus(bus));
    QCOMPARE(bus.dropsLeft(), 0);
    QVERIFY(retired && retired->isSetting());

    // The panel changes on its own, and the rebuilt tile reads it.
    if (power)
        panel.channel(1).points[0] = quint8(setPoint + 3);
    else
        panel.channel(1).room = quint8(panel.channel(1).room + 4);
    std::unique_ptr<DeviceItem> rebuilt = readItem("fh");
    QVERIFY(rebuilt);
    QVERIFY(retired && retired->isSetting());
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_log"));

    retired->slotsSetStatus();
    QVERIFY(settleBus(bus));
    QTRY_VERIFY(!retired);
    QCOMPARE(int(panel.channel(1).status), 1);
    QCOMPARE(eventCount(source), 1);
    const QString event = QString("room temperature is %1°C,setting temperature is %2°C")
                              .arg(panel.channel(1).room)
                              .arg(panel.setPoint(1));
    QVERIFY2(lastEvent(source).first.startsWith(event), qPrintable(lastEvent(source).first));
    QCOMPARE(static_cast<FloorHeatItem*>(rebuilt.get())->getAirConditioner().current_temperature,
             int(panel.setPoint(1)));
}

void TestDeviceExchanges::devicesOfOneNameLogAnEventEach_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("two lights of a module") << "lights";
    QTest::newRow("two floor-heating channels of a panel") << "floor heating";
}

// Two devices of one room share a name. One frame answers both with the same text (a module's
// channel status, a panel's confirmation for every channel from 2 on): each gets its event. Then
// each device is read, twice: its changed state is written once, its unchanged state never again,
// whatever the other device wrote between. Once the project is opened again, the rows do not
// tell which device wrote them: each device's first event is written again.
void TestDeviceExchanges::devicesOfOneNameLogAnEventEach()
{
    QFETCH(QString, kind);
    BusSimulator& bus = project->bus();
    std::unique_ptr<DeviceItem> first;
    std::unique_ptr<DeviceItem> second;
    QString source;
    QString renamed; // the light whose stored name the case borrowed, with its own name
    const auto restore = qScopeGuard([&renamed] {
        if (!renamed.isEmpty())
            gl_sqlite3db.execDML("update tbl_light set light_remark=? where light_id=?",
                                 {renamed, int(TestLights::OnOff)});
    });
    if (kind == "lights") {
        // Two dimmers of one module, both off, then at 70 and 60; the project has two lights
        // of the name in the room.
        light one = testLightRecord(TestLights::Dimmer);
        light two = testLightRecord(TestLights::Dimmer);
        one.channel[0] = 1;
        QCOMPARE(two.channel[0], 2);
        source = "light_" + QString::fromUtf8(one.light_remark);
        renamed = QString::fromUtf8(testLightRecord(TestLights::OnOff).light_remark);
        QVERIFY(gl_sqlite3db.execDML("update tbl_light set light_remark=? where light_id=?",
                                     {QString::fromUtf8(one.light_remark), int(TestLights::OnOff)}));
        first.reset(new LightItem(one, false));
        second.reset(new LightItem(two, false));
        SimLight* module = bus.device(TestProject::kSubnet, quint8(deviceOf("dimmer")))->light();
        module->setLevel(1, 0);
        module->setLevel(2, 0);
    } else {
        airConditioner one = testClimateRecord(TestProject::kBedroom, 2);
        airConditioner two = testClimateRecord(TestProject::kBedroom, 3);
        qstrncpy(two.remark, one.remark, sizeof two.remark);
        QCOMPARE(two.room_temperature, one.room_temperature);
        QVERIFY(gl_sqlite3db.execDML("update tbl_air_conditioner set remark=? where room_id=? and air_conditioner_no=3",
                                     {QString::fromUtf8(one.remark), int(TestProject::kBedroom)}));
        source = "fh_" + QString::fromUtf8(one.remark);
        first.reset(new FloorHeatItem(one, false, nullptr));
        second.reset(new FloorHeatItem(two, false, nullptr));
    }
    first->show();
    second->show();
    QVERIFY(settleBus(bus));
    QCOMPARE(eventCount(source), 0);
    if (kind == "lights") {
        first->getStatus(0);
    } else {
        QTest::mouseClick(static_cast<ClimateItem*>(first.get())->powerIcon(), Qt::LeftButton);
    }
    QVERIFY(settleBus(bus));
    QVERIFY(first->isFinished());
    QVERIFY(second->isFinished());
    QCOMPARE(eventCount(source), 2);

    if (kind == "lights") {
        SimLight* module = bus.device(TestProject::kSubnet, quint8(deviceOf("dimmer")))->light();
        module->setLevel(1, 70);
        module->setLevel(2, 60);
    }
    for (int read = 1; read <= 4; ++read) {
        if (read == 3) {
            // Another session's rows, then the project opened again.
            QVERIFY(gl_sqlite3db.execDML("update tbl_log set log_time='2020-01-01 10:00:00'"));
            gl_sqlite3db.close();
        }
        for (DeviceItem* item : {first.get(), second.get()}) {
            item->getStatus(0);
            QVERIFY(tickUntil(bus, [item] { return item->isFinished(); }, [item] { item->slotsGetStatus(); }));
        }
        QCOMPARE(eventCount(source), read < 3 ? 4 : 6);
    }
}

void TestDeviceExchanges::colourLightLogsTheRowsThatAnswered_data()
{
    QTest::addColumn<quint16>("lost"); // the blue row's module loses its replies to this request
    QTest::addColumn<QString>("shown"); // red,green,blue on the tile in the end
    QTest::addColumn<QStringList>("events");
    QTest::newRow("nothing lost") << quint16(0) << "10,20,30" << QStringList{"status is red=25,green=51,blue=76"};
    QTest::newRow("read") << Opcode::readChannelStatus << "10,20,0"
                          << QStringList{"status is red=25,green=51,blue=unknown"};
    // The blue module took no command: the read after the command that gave up tells so.
    QTest::newRow("All Off") << Opcode::setChannelLevel << "0,0,30"
                             << QStringList{"status is red=25,green=51,blue=76", "status is red=0,green=0,blue=76"};
}

// The Kitchen Strip's red and green rows are channels of one module, its blue row of another,
// whose replies may be lost: the tile gives up on the blue row. What the rows reported or
// confirmed is the light's state: the tile shows it and the log says it, one row a read once
// both modules answered it (or the read ended), a row that never answered left unknown.
void TestDeviceExchanges::colourLightLogsTheRowsThatAnswered()
{
    QFETCH(quint16, lost);
    QFETCH(QString, shown);
    QFETCH(QStringList, events);
    BusSimulator& bus = project->bus();
    LightItem tile(testLightRecord(TestLights::KitchenRgb), false);
    tile.show();
    const QString source = "light_" + QString::fromUtf8(tile.getLight().light_remark);
    if (lost == Opcode::setChannelLevel) {
        tile.getStatus(0);
        QVERIFY(tickPoll(tile, bus) != kBusStuck);
        QVERIFY(tile.answered());
    }
    SimDevice* blue = bus.device(TestProject::kSubnet, TestLights::kKitchenBlue);
    connect(&bus, &BusSimulator::frameReceived, &tile, [blue, lost](const SimFrame& f) {
        blue->setSilent(f.targetDevice == TestLights::kKitchenBlue && f.opcode == lost);
    });
    if (lost == Opcode::setChannelLevel) {
        // The blue row's read after the command tells a level the command did not set: taken
        // at once, with no wait for a late reply (the hand's ticks take no time).
        PendingCommands::setLateWindow(0);
        tile.slotsLightStatus(0);
        QVERIFY(tickSet(tile, bus) != kBusStuck);
        QVERIFY(!tile.isSetting());
        QVERIFY(tickPoll(tile, bus) != kBusStuck);
    } else {
        tile.getStatus(0);
        QVERIFY(tickPoll(tile, bus) != kBusStuck);
    }
    QVERIFY(tile.status());
    QCOMPARE(tile.answered(), lost != Opcode::readChannelStatus);
    const light l = tile.getLight();
    QCOMPARE(QString("%1,%2,%3").arg(l.brightness[0]).arg(l.brightness[1]).arg(l.brightness[2]), shown);
    QCOMPARE(logEvents(source), events);
}

void TestDeviceExchanges::lightTakesAReadWhileItsCommandRuns_data()
{
    QTest::addColumn<int>("lightId");
    QTest::addColumn<int>("module"); // takes the tile's command and loses every confirmation of it
    // "late": the tile's own read, sent before its command and answered once that went out;
    // "rebuilt": another tile of the light (the page shown again) reads it after.
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("shown"); // levels on the tile once its command gave up
    QTest::addColumn<int>("stored");    // brightness of the light's main row
    QTest::addColumn<QStringList>("events");
    QTest::newRow("dimmer, own read answered late")
        << int(TestLights::Dimmer) << int(TestLights::kRelayModule) << "late" << "100,0,0" << 100
        << QStringList{"status is 100%"};
    QTest::newRow("dimmer, read by a rebuilt tile")
        << int(TestLights::Dimmer) << int(TestLights::kRelayModule) << "rebuilt" << "100,0,0" << 100
        << QStringList{"status is 100%"};
    QTest::newRow("colour by rows, read by a rebuilt tile")
        << int(TestLights::KitchenRgb) << int(TestLights::kKitchenBlue) << "rebuilt" << "100,100,100" << 100
        << QStringList{"status is red=255,green=255,blue=255"};
    QTest::newRow("colour by hue, own read answered late")
        << int(TestLights::Hsb) << int(TestLights::kHsbModule) << "late" << "100,0,0" << (100 << 16)
        << QStringList{"status is red=127,green=127,blue=127"};
}

// A tile switches its light on; the module takes the command and every confirmation of it is
// lost, so the tile sends it until it gives up. A state read sent after the command went out and
// answered meanwhile is what the device reported: stored, logged once and shown once the command
// gave up; the command goes on. One sent before may tell the state from before the command: it
// is neither stored nor logged nor shown, and once the command gave up the tile reads the light
// again, and shows, stores and logs what that read reported.
void TestDeviceExchanges::lightTakesAReadWhileItsCommandRuns()
{
    QFETCH(int, lightId);
    QFETCH(int, module);
    QFETCH(QString, reader);
    QFETCH(QString, shown);
    QFETCH(int, stored);
    QFETCH(QStringList, events);
    BusSimulator& bus = project->bus();
    const light record = testLightRecord(lightId);
    const bool hsb = record.light_type == 6;
    const QString source = "light_" + QString::fromUtf8(record.light_remark);
    // A reply comes late here as long as the machine takes, not within the shipped window.
    PendingCommands::setLateWindow(kNoTick);
    const auto window = qScopeGuard([] { PendingCommands::setLateWindow(-1); });
    LightItem tile(record, false);
    tile.show();
    if (reader == "late") {
        bus.holdNext(hsb ? Opcode::readHsbRgbStatus : Opcode::readChannelStatus);
        tile.getStatus(0);
        QVERIFY(settleBus(bus));
        QCOMPARE(bus.repliesHeld(), 1);
    }
    bus.device(TestProject::kSubnet, quint8(module))->loseReplies(hsb ? Opcode::setHsbRgbStatus
                                                                      : Opcode::setChannelLevel);
    tile.slotsLightStatus(100);
    QVERIFY(settleBus(bus));
    QVERIFY(tile.hasCommandInProgress());
    std::unique_ptr<LightItem> rebuilt;
    if (reader == "late") {
        QCOMPARE(bus.releaseHeld(), 1);
    } else {
        rebuilt.reset(new LightItem(testLightRecord(lightId), false));
        rebuilt->show();
        rebuilt->getStatus(0);
        QVERIFY(tickPoll(*rebuilt, bus) != kBusStuck);
        QVERIFY(rebuilt->answered());
    }
    QVERIFY(settleBus(bus));
    QVERIFY(tile.hasCommandInProgress());
    const int sent = bus.receivedCount();
    const quint16 read = hsb ? Opcode::readHsbRgbStatus : Opcode::readChannelStatus;
    const int readsBefore = bus.receivedCount(read);
    QVERIFY(tickSet(tile, bus) != kBusStuck);
    QVERIFY(bus.receivedCount() > sent);
    // The command gave up: the tile reads the light again.
    QVERIFY(!tile.isSetting());
    QVERIFY(tickPoll(tile, bus) != kBusStuck);
    QVERIFY(tile.answered());
    QVERIFY(bus.receivedCount(read) > readsBefore);
    const light l = tile.getLight();
    QCOMPARE(QString("%1,%2,%3").arg(l.brightness[0]).arg(l.brightness[1]).arg(l.brightness[2]), shown);
    QCOMPARE(storedLevel(lightId), stored);
    QCOMPARE(logEvents(source), events);
}

void TestDeviceExchanges::floorHeatingLogsWhatThePanelReported_data()
{
    QTest::addColumn<quint16>("lost"); // the panel loses its replies to this request (0: none)
    // "first": the tile reads the channel before it is switched; "late": that read is answered
    // once the power command went out; "none": the channel is switched at once.
    QTest::addColumn<QString>("read");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("switched at once, every state reply lost")
        << Opcode::readFloorHeatStatus << "none"
        << QStringList{"room temperature is unknown,setting temperature is unknown"};
    QTest::newRow("switched after a read whose replies were lost")
        << Opcode::readFloorHeatStatus << "first"
        << QStringList{"room temperature is unknown,setting temperature is unknown"};
    QTest::newRow("switched after a read")
        << quint16(0) << "first"
        << QStringList{"room temperature is 22°C,status is off", "room temperature is 22°C,setting temperature is 24°C"};
    QTest::newRow("read answered late, the confirmations lost")
        << Opcode::setPanelFunction << "late"
        << QStringList{"room temperature is 22°C,status is off", "room temperature is 22°C,setting temperature is 24°C"};
}

// The Bedroom's floor heating (stored: off, room 0 °C, set point 20 °C; the panel: room 22 °C,
// set point 24 °C) is switched on from its tile. Its events tell only what the panel reported:
// a temperature no frame reported is unknown. A read answered once the command went out is read
// again once the command ended.
void TestDeviceExchanges::floorHeatingLogsWhatThePanelReported()
{
    QFETCH(quint16, lost);
    QFETCH(QString, read);
    QFETCH(QStringList, events);
    BusSimulator& bus = project->bus();
    const airConditioner record = testClimateRecord(TestProject::kBedroom, 2);
    QCOMPARE(record.room_temperature, 0);
    QCOMPARE(record.current_temperature, 20);
    const QString source = "fh_" + QString::fromUtf8(record.remark);
    FloorHeatItem tile(record, false, nullptr);
    tile.show();
    QVERIFY(settleBus(bus));
    SimDevice* panel = bus.device(TestProject::kSubnet, quint8(TestClimate::kFloorHeat));
    if (lost != 0)
        panel->loseReplies(lost);
    if (read == "late")
        bus.holdNext(Opcode::readFloorHeatStatus);
    if (read != "none") {
        tile.getStatus(0);
        if (read == "late")
            QVERIFY(tickUntil(bus, [&bus] { return bus.repliesHeld() == 1; }, [&tile] { tile.slotsGetStatus(); }));
        else
            QVERIFY(tickPoll(tile, bus) != kBusStuck);
    }
    QTest::mouseClick(tile.powerIcon(), Qt::LeftButton);
    QVERIFY(settleBus(bus));
    if (read == "late")
        QCOMPARE(bus.releaseHeld(), 1);
    QVERIFY(tickSet(tile, bus) != kBusStuck);
    QVERIFY(tile.status());
    QCOMPARE(logEvents(source), events);
}

void TestDeviceExchanges::confirmationLeavesThePartNotSentYet_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("behind"); // the part waits behind the first part, which went out
    QTest::newRow("floor heating: a set point not sent yet") << "fh" << false;
    QTest::newRow("floor heating: a power waiting behind the set point") << "fh" << true;
    QTest::newRow("tunable white: a level not sent yet") << "dt8" << false;
    QTest::newRow("tunable white: a colour temperature waiting behind the level") << "dt8" << true;
}

// A tile holds a part of its command not sent yet (the wait after a slider move, or a part that
// goes once the one before is confirmed) when the device confirms another value for that part,
// operated elsewhere. That is the device's state; the tile's part still goes out as the user set it.
void TestDeviceExchanges::confirmationLeavesThePartNotSentYet()
{
    QFETCH(QString, name);
    QFETCH(bool, behind);
    BusSimulator& bus = project->bus();
    std::unique_ptr<DeviceItem> item = readItem(name);
    QVERIFY(item);
    const int device = deviceOf(name);
    const quint16 opcode = setOpcodeOf(name);
    // What the user sets, and what the device reports meanwhile for the same part.
    int wanted = 0;
    QByteArray elsewhere;
    std::function<int()> held;
    if (name == "fh") {
        auto* heating = static_cast<FloorHeatItem*>(item.get());
        const airConditioner ac = heating->getAirConditioner();
        const int setPoint = ac.current_temperature + 2;
        if (behind) {
            bus.dropNext(opcode, 1);
            moveSlider(item.get(), setPoint);
            wanted = ac.status > 0 ? 0 : 1;
            QTest::mouseClick(heating->powerIcon(), Qt::LeftButton);
            elsewhere = bytes({0x14, ac.status});
            held = [this] { return int(testFloorHeat(*project).channel(1).status); };
        } else {
            wanted = setPoint;
            moveSlider(item.get(), wanted);
            elsewhere = bytes({0x18, ac.current_temperature + 1});
            held = [this] { return int(testFloorHeat(*project).setPoint(1)); };
        }
    } else {
        auto* lamp = static_cast<LightItem*>(item.get());
        const light l = lamp->getLight();
        SimLight* module = bus.device(TestProject::kSubnet, quint8(device))->light();
        lamp->updateStatus();
        if (behind) {
            bus.dropNext(opcode, 1);
            wanted = l.brightness[1] > 50 ? 20 : 70;
            lamp->levelSliderCtrl()->setValue(l.brightness[0] > 50 ? 30 : 80);
            lamp->temperatureSliderCtrl()->setValue(wanted);
            item->slotsSetStatus();
            elsewhere = bytes({l.channel[0] + 100, 0xF8, l.brightness[1]});
            held = [module] { return module->colourTemperature(1); };
        } else {
            wanted = l.brightness[0] > 50 ? 30 : 80;
            lamp->levelSliderCtrl()->setValue(wanted);
            elsewhere = bytes({l.channel[0], 0xF8, l.brightness[0] > 50 ? 40 : 60});
            held = [module] { return module->level(1); };
        }
    }
    QVERIFY(settleBus(bus));
    QCOMPARE(bus.dropsLeft(), 0);
    QVERIFY(item->isSetting());
    sendFromDevice(bus, device, Opcode::reply(opcode), elsewhere);
    QVERIFY(settleBus(bus));
    QVERIFY(item->isSetting());
    QVERIFY(tickUntil(bus, [&] { return !item->isSetting(); }, [&] { item->slotsSetStatus(); }));
    QCOMPARE(held(), wanted);
}


// ---- an older read never undoes a newer command ----

// The device's state, as the module holds it, as the tile shows it and as its row stores it.
QStringList TestDeviceExchanges::heldShownStored(const QString& name, DeviceItem* tile)
{
    return {heldState(*project, name), shownState(name, tile), storedState(name)};
}

void TestDeviceExchanges::olderReadLeavesTheNewerCommand_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("rebuilt"); // the command is given on a tile built after the read went out
    QTest::addColumn<bool>("readAgain"); // the tile reads again after the command, answered late too
    // What the module holds once the command was confirmed, as the tile shows it and the row
    // stores it: the level(s); for a colour by hue brightness, hue, saturation; for climate the
    // power and the set point.
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("event"); // the newest event of the device
    const struct
    {
        const char* row;
        const char* name;
        const char* state;
        const char* event;
    } kinds[] = {
        {"plain light", "dimmer", "0", "status is off"},
        {"colour light by rows", "rgbw", "0,0,0,0", "status is red=0,green=0,blue=0"},
        {"colour light by hue", "hsb", "0,0,0", "status is red=0,green=0,blue=0"},
        {"floor heating", "fh", "0,26", "room temperature is 21°C,status is off"},
        {"air conditioner", "ac", "0,24", "room temperature is 26°C,status is off"},
    };
    for (const auto& k : kinds) {
        QTest::addRow("%s, the command on the same tile", k.row) << k.name << false << false << k.state << k.event;
        QTest::addRow("%s, the command on a tile rebuilt since the read", k.row)
            << k.name << true << false << k.state << k.event;
        QTest::addRow("%s, read again after the command", k.row) << k.name << false << true << k.state << k.event;
    }
}

// A tile reads its device (stored: off; the device: on) and the reply is held back. All Off is
// given, on the same tile or on one rebuilt since the read (the page shown again), and the device
// confirms it; then the held reply comes, telling the state from before the command (followed by
// the reply to a read sent after it, where the tile reads again). From the confirmation on, the
// tile shows the device's state, and the stored row and the newest event end at it. What no
// command touched is taken from the older reply: a floor heating's set point and room
// temperature, and the other channel of a plain light's module, shown by its own tile.
void TestDeviceExchanges::olderReadLeavesTheNewerCommand()
{
    QFETCH(QString, name);
    QFETCH(bool, rebuilt);
    QFETCH(bool, readAgain);
    QFETCH(QString, state);
    QFETCH(QString, event);
    BusSimulator& bus = project->bus();
    // A reply comes late here as long as the machine takes, not within the shipped window.
    PendingCommands::setLateWindow(kNoTick);
    const auto window = qScopeGuard([] { PendingCommands::setLateWindow(-1); });
    std::unique_ptr<LightItem> otherChannel;
    if (name == "dimmer") {
        otherChannel.reset(new LightItem(testLightRecord(TestLights::OnOff), false));
        otherChannel->show();
    }
    QPointer<DeviceItem> reader = makeItem(name).release();
    const auto gone = qScopeGuard([&reader] { delete reader.data(); });
    const QString source = sourceOf(reader);
    bus.holdNext(stateReadOf(name), readAgain ? 2 : 1);
    reader->getStatus(0);
    QVERIFY(tickUntil(bus, [&bus] { return bus.repliesHeld() == 1; }, [&reader] { reader->slotsGetStatus(); }));

    std::unique_ptr<DeviceItem> rebuiltTile;
    DeviceItem* tile = reader;
    if (rebuilt) {
        leavePage(reader);
        QVERIFY(settleBus(bus));
        QTRY_VERIFY(!reader);
        rebuiltTile = makeItem(name);
        tile = rebuiltTile.get();
    }
    if (auto* lamp = qobject_cast<LightItem*>(tile))
        lamp->slotsLightStatus(0);
    else
        static_cast<ClimateItem*>(tile)->slotsACStatus(0);
    QVERIFY(tickSet(*tile, bus) != kBusStuck);
    QVERIFY(tile->answered());
    if (readAgain) {
        tile->getStatus(0);
        QVERIFY(tickUntil(bus, [&bus] { return bus.repliesHeld() == 2; }, [tile] { tile->slotsGetStatus(); }));
    } else {
        // The set timer's next tick ends the command's cycle.
        tile->slotsSetStatus();
    }
    QVERIFY(!tile->isSetting());

    SimDevice* device = bus.device(TestProject::kSubnet, quint8(deviceOf(name)));
    const auto states = [&] { return heldShownStored(name, tile); };
    // What the tile shows once each frame from here on was taken.
    QStringList shown;
    QObject watch;
    connect(&gl_socket, &BroadcastSocket::dataIsComming, &watch, [&] { shown << states().at(1); });
    QCOMPARE(bus.releaseHeld(), readAgain ? 2 : 1);
    QVERIFY(settleBus(bus));

    // The held replies, and those of the read that the tile sends again after a reply it did not
    // take.
    QVERIFY(shown.size() >= (readAgain ? 2 : 1));
    for (const QString& s : qAsConst(shown))
        QCOMPARE(s, state);
    QCOMPARE(states(), QStringList({state, state, state}));
    QCOMPARE(lastEvent(source).first, event);
    if (otherChannel) {
        QCOMPARE(otherChannel->getLight().brightness[0], device->lightLevel(1));
        QCOMPARE(storedLevel(TestLights::OnOff), device->lightLevel(1));
    }
}

void TestDeviceExchanges::lateReplyLeavesTheNewerCommand_data()
{
    QTest::addColumn<QString>("name");
    // How the reply telling the state from before the command comes: "twice" (a read answered
    // once the command was confirmed, the datagram delivered twice), "twice, read again" (the
    // same, and the tile read again after the command, answered after it), "after 3 s" (held
    // by the device past the shipped window of 2.5 s, the command given meanwhile), "nobody's
    // read" (a reply to a read the program never sent, after the command), "nobody's read, ours
    // on its way" (the same, its bytes other than the tile's last reply's, while a read the tile
    // sent after the command waits for its reply).
    QTest::addColumn<QString>("delivery");
    QTest::addColumn<QString>("state"); // as in olderReadLeavesTheNewerCommand
    QTest::addColumn<QString>("event");
    const struct
    {
        const char* row;
        const char* name;
        const char* state;
        const char* event;
    } kinds[] = {
        {"colour light by rows", "rgbw", "0,0,0,0", "status is red=0,green=0,blue=0"},
        {"colour light by hue", "hsb", "0,160,240", "status is red=0,green=0,blue=0"},
        {"plain light", "dimmer", "0", "status is off"},
        {"floor heating", "fh", "0,26", "room temperature is 21°C,status is off"},
    };
    for (const auto& k : kinds)
        for (const char* delivery : {"twice", "twice, read again", "after 3 s", "nobody's read"})
            QTest::addRow("%s, %s", k.row, delivery) << k.name << delivery << k.state << k.event;
    QTest::addRow("plain light, nobody's read, ours on its way")
        << "dimmer" << "nobody's read, ours on its way" << "0" << "status is off";
}

// A tile read its device (stored: on as the device) and gives All Off, which the device confirms;
// a reply telling the state from before the command comes too late, or once more. From the
// confirmation on, the tile shows the device's state, and the stored row and the newest event
// end at it.
void TestDeviceExchanges::lateReplyLeavesTheNewerCommand()
{
    QFETCH(QString, name);
    QFETCH(QString, delivery);
    QFETCH(QString, state);
    QFETCH(QString, event);
    BusSimulator& bus = project->bus();
    // The shipped window where the reply comes past it; elsewhere a reply comes late as long as
    // the machine takes.
    if (delivery != "after 3 s")
        PendingCommands::setLateWindow(kNoTick);
    const auto window = qScopeGuard([] { PendingCommands::setLateWindow(-1); });
    std::unique_ptr<DeviceItem> tile = readItem(name);
    QVERIFY(tile);
    QVERIFY(tile->answered());
    const QString source = sourceOf(tile.get());
    const quint16 read = stateReadOf(name);
    const QStringList before = heldShownStored(name, tile.get());
    QCOMPARE(before.at(0), before.at(1));
    QVERIFY(before.at(0) != state);
    const auto off = [&] {
        if (auto* lamp = qobject_cast<LightItem*>(tile.get()))
            lamp->slotsLightStatus(0);
        else
            static_cast<ClimateItem*>(tile.get())->slotsACStatus(0);
    };
    // What the tile shows once each frame from the late reply's on was taken.
    QStringList shown;
    QObject watch;
    const auto watchShown = [&] {
        connect(&gl_socket, &BroadcastSocket::dataIsComming, &watch,
                [&] { shown << heldShownStored(name, tile.get()).at(1); });
    };

    if (delivery == "after 3 s") {
        bus.delayNext(read, 3000);
        const int reads = bus.receivedCount(read);
        tile->getStatus(0);
        QTRY_VERIFY_WITH_TIMEOUT(bus.receivedCount(read) > reads, 15000);
        QCOMPARE(bus.repliesWaiting(), 1);
        off();
        watchShown();
        // The held reply comes while the set timer waits for its next tick.
        QVERIFY(tickSet(*tile, bus) != kBusStuck);
        QCOMPARE(bus.repliesWaiting(), 0);
        QVERIFY(tile->answered());
        tile->slotsSetStatus();
        QVERIFY(!tile->isSetting());
        QVERIFY(tickPoll(*tile, bus) != kBusStuck);
    } else if (delivery.startsWith("nobody's read")) {
        const bool oursOnItsWay = delivery.endsWith("on its way");
        QList<SimFrame> reads;
        for (const SimFrame& f : bus.received())
            if (f.opcode == read)
                reads << f;
        QVERIFY(!reads.isEmpty());
        // The module's other channel changed since the tile's last read: the reply's bytes differ.
        if (oursOnItsWay)
            bus.device(TestProject::kSubnet, quint8(deviceOf(name)))->setLightLevel(1, 37);
        // The device's answer to such a read now, sent once the command was confirmed.
        const QList<QByteArray> older = bus.answer(reads.last().raw);
        QCOMPARE(older.size(), 1);
        off();
        QVERIFY(tickSet(*tile, bus) != kBusStuck);
        QVERIFY(tile->answered());
        tile->slotsSetStatus();
        QVERIFY(!tile->isSetting());
        if (oursOnItsWay) {
            bus.holdNext(read);
            tile->getStatus(0);
            QVERIFY(tickUntil(bus, [&bus] { return bus.repliesHeld() == 1; }, [&tile] { tile->slotsGetStatus(); }));
        }
        watchShown();
        QVERIFY(bus.sendRaw(older.first(), QHostAddress(QHostAddress::LocalHost), gl_socket.udpLocalPort()));
        if (oursOnItsWay) {
            QVERIFY(settleBus(bus));
            QCOMPARE(bus.releaseHeld(), 1);
        }
    } else {
        const bool readAgain = delivery == "twice, read again";
        bus.holdNext(read, readAgain ? 2 : 1);
        bus.deliverTwice(Opcode::reply(read));
        tile->getStatus(0);
        QVERIFY(tickUntil(bus, [&bus] { return bus.repliesHeld() == 1; }, [&tile] { tile->slotsGetStatus(); }));
        off();
        QVERIFY(tickSet(*tile, bus) != kBusStuck);
        QVERIFY(tile->answered());
        if (readAgain) {
            tile->getStatus(0);
            QVERIFY(tickUntil(bus, [&bus] { return bus.repliesHeld() == 2; }, [&tile] { tile->slotsGetStatus(); }));
        } else {
            tile->slotsSetStatus();
        }
        QVERIFY(!tile->isSetting());
        watchShown();
        QCOMPARE(bus.releaseHeld(), readAgain ? 2 : 1);
        QCOMPARE(bus.twiceLeft(), 0);
    }
    QVERIFY(settleBus(bus));
    QVERIFY(!shown.isEmpty());
    for (const QString& s : qAsConst(shown))
        QCOMPARE(s, state);
    QCOMPARE(heldShownStored(name, tile.get()), QStringList({state, state, state}));
    QCOMPARE(lastEvent(source).first, event);
}

void TestDeviceExchanges::commandGivingUpReadsAgain_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("loss"); // in 100, of every reply to the light's modules
    QTest::addColumn<quint32>("seed");
    for (const char* name : {"Kitchen Strip", "hsb"})
        for (int loss : {30, 50})
            for (quint32 seed : {1u, 2u, 3u})
                QTest::addRow("%s, %d %% lost, seed %u", name, loss, seed) << QString(name) << loss << seed;
}

// A colour light is on (tile, row and module alike); its tile reads it, and the reply comes once
// All Off went out. The module takes the command; every confirmation of one channel (the Kitchen
// Strip's blue, the hue light's only one) is lost, and of every other reply a seeded share, so
// the tile gives up. The reply it withheld is read again once the command gave up: the tile's
// levels, the stored rows and the newest event end at what the module holds.
void TestDeviceExchanges::commandGivingUpReadsAgain()
{
    QFETCH(QString, name);
    QFETCH(int, loss);
    QFETCH(quint32, seed);
    BusSimulator& bus = project->bus();
    const bool rows = name == "Kitchen Strip";
    const light record = testLightRecord(rows ? TestLights::KitchenRgb : TestLights::Hsb);
    const QString source = "light_" + QString::fromUtf8(record.light_remark);
    const quint16 read = rows ? Opcode::readChannelStatus : Opcode::readHsbRgbStatus;
    const quint16 set = rows ? Opcode::setChannelLevel : Opcode::setHsbRgbStatus;
    QList<SimDevice*> modules;
    for (int m : rows ? QList<int>{TestLights::kKitchenRedGreen, TestLights::kKitchenBlue}
                      : QList<int>{TestLights::kHsbModule})
        modules << bus.device(TestProject::kSubnet, quint8(m));
    LightItem tile(record, false);
    tile.show();
    tile.getStatus(0);
    QVERIFY(tickPoll(tile, bus) != kBusStuck);
    QVERIFY(tile.answered());
    QVERIFY(tile.isOn());
    // The module's state, as it holds it, as the tile shows it and as the rows store it.
    const auto states = [&]() -> QStringList {
        const light l = tile.getLight();
        if (!rows) {
            const SimLight::Colour c = modules.first()->light()->colour(1);
            const int packed = storedLevel(l.light_id);
            return {joined({c.brightness, c.hue, c.saturation}), joined(
                        {l.brightness[0], l.brightness[1], l.brightness[2]}),
                    joined({packed >> 16, (packed >> 8) & 0xFF, packed & 0xFF})};
        }
        return {joined({modules[0]->lightLevel(1), modules[0]->lightLevel(2), modules[1]->lightLevel(1)}),
                joined({l.brightness[0], l.brightness[1], l.brightness[2]}),
                joined({storedRow(l.light_id, 1), storedRow(l.light_id, 2), storedRow(l.light_id, 3)})};
    };
    const QString on = states().at(0);
    QCOMPARE(states(), QStringList({on, on, on}));

    bus.holdNext(read);
    tile.getStatus(0);
    QVERIFY(tickUntil(bus, [&bus] { return bus.repliesHeld() == 1; }, [&tile] { tile.slotsGetStatus(); }));
    for (int i = 0; i < modules.size(); ++i) {
        modules[i]->loseReplies(read, loss, seed + quint32(i));
        modules[i]->loseReplies(set, loss, seed + 10 + quint32(i));
    }
    modules.last()->loseReplies(set);
    const int reads = bus.receivedCount(read);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    tile.slotsLightStatus(0);
    QVERIFY(settleBus(bus));
    QVERIFY(tile.hasCommandInProgress());
    QCOMPARE(bus.releaseHeld(), 1);
    QVERIFY(tickSet(tile, bus) != kBusStuck);
    // The command gave up.
    QVERIFY(!tile.isSetting());
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().first().toString(), QString("%1 lost connection").arg(QString::fromUtf8(record.light_remark)));
    // The read asked again, with its own ten sends.
    if (tile.isPolling())
        QVERIFY(tickPoll(tile, bus) != kBusStuck);
    const QString held = states().at(0);
    QVERIFY(held != on);
    QCOMPARE(states(), QStringList({held, held, held}));
    QCOMPARE(lastEvent(source).first, QString("status is red=0,green=0,blue=0"));
    QVERIFY(bus.receivedCount(read) > reads);
    QVERIFY(tile.answered());
}

void TestDeviceExchanges::unreliableNetworkEndsAtTheDevicesState_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("holdMs"); // how long a reply held back is held
    QTest::addColumn<int>("loss");   // in 100, of the replies while the commands run
    QTest::addColumn<quint32>("seed");
    // Every confirmation of a command is lost (the module takes the commands): they give up.
    QTest::addColumn<bool>("unconfirmed");
    for (const char* name : {"rgbw", "dimmer", "ac", "fh"}) {
        for (int hold : {500, 1000, 1500, 2000})
            for (int loss : {30, 50})
                for (quint32 seed = 1; seed <= 6; ++seed)
                    QTest::addRow("%s, held %d ms, %d %% lost, seed %u", name, hold, loss, seed)
                        << QString(name) << hold << loss << seed << false;
        for (int hold : {1000, 2000})
            for (int loss : {30, 50})
                for (quint32 seed = 1; seed <= 6; ++seed)
                    QTest::addRow("%s, never confirmed, held %d ms, %d %% lost, seed %u", name, hold, loss, seed)
                        << QString(name) << hold << loss << seed << true;
    }
}

// Two tiles of a device (another page's reads it now and then) on a network that loses a seeded
// share of the replies, holds back half of them and delivers a third twice, on the shipped late
// window, time given by hand; in some trials every confirmation is lost. One tile gives two
// commands (the air conditioner's two set points both other than the unit's), the first not at
// the clock's time 0. Once a frame told the newer command's state, no frame makes the tile show
// or store an older one; once the network delivers again, tile, stored row and newest event end
// at what the module holds.
void TestDeviceExchanges::unreliableNetworkEndsAtTheDevicesState()
{
    QFETCH(QString, name);
    QFETCH(int, holdMs);
    QFETCH(int, loss);
    QFETCH(quint32, seed);
    QFETCH(bool, unconfirmed);
    BusSimulator& bus = project->bus();
    // The trial's time; the clock is a panel's, which did not start with the trial.
    qint64 now = 0;
    constexpr qint64 kClockAtStart = 86400000;
    PendingCommands::setClock([&now] { return kClockAtStart + now; });
    const auto restore = qScopeGuard([&bus] {
        PendingCommands::setClock({});
        bus.takeHeld();
        bus.releaseReplies();
    });
    // The unit holds neither set point: a tile that never followed the newer command ends apart
    // from the unit.
    if (name == "ac")
        testAcPanel(*project).unit(1).cool = 21;
    std::unique_ptr<DeviceItem> tile = readItem(name);
    QVERIFY(tile && tile->answered());
    std::unique_ptr<DeviceItem> reader = makeItem(name);
    const QString source = sourceOf(tile.get());
    auto* lamp = qobject_cast<LightItem*>(tile.get());
    // All On then All Off on a light, two set points on a climate tile.
    const auto give = [&](bool newer) {
        if (lamp)
            lamp->slotsLightStatus(newer ? 0 : 100);
        else
            moveSlider(tile.get(), newer ? 25 : 17);
    };
    constexpr qint64 kNewer = 2500;
    constexpr qint64 kLossEnds = 14000;
    constexpr qint64 kEnd = 40000;

    QRandomGenerator random(seed);
    QList<QPair<qint64, QByteArray>> due;
    const auto route = [&] {
        for (const QByteArray& reply : bus.takeHeld()) {
            if (now < kLossEnds && int(random.bounded(100)) < loss)
                continue;
            if (unconfirmed && SimFrame::parse(reply).opcode == Opcode::reply(setOpcodeOf(name)))
                continue;
            const int copies = random.bounded(3) == 0 ? 2 : 1;
            for (int c = 0; c < copies; ++c)
                due.append({now + (random.bounded(2) ? holdMs : 50), reply});
        }
        std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    };
    // What the tile shows and its row stores after each frame.
    struct Seen
    {
        qint64 at;
        QString shown;
        QString stored;
        bool commandRuns;
    };
    QList<Seen> seen;
    QObject watch;
    connect(&gl_socket, &BroadcastSocket::dataIsComming, &watch, [&] {
        const QStringList states = heldShownStored(name, tile.get());
        seen.append({now, states.at(1), states.at(2), tile->hasCommandInProgress()});
    });

    bus.holdReplies();
    for (; now <= kEnd; now += 100) {
        if (now == 0 || now == kNewer)
            give(now == kNewer);
        if (now == 700 || now == 3300)
            reader->getStatus(0);
        if (now % 1000 == 0) {
            for (DeviceItem* item : {tile.get(), reader.get()}) {
                tickRunningTimer(item);
                if (item->readAgainDue() >= 0 && kClockAtStart + now >= item->readAgainDue())
                    item->readAgainNow();
            }
        }
        QVERIFY(settleBus(bus));
        route();
        while (!due.isEmpty() && due.first().first <= now) {
            QVERIFY(bus.sendRaw(due.takeFirst().second, QHostAddress(QHostAddress::LocalHost), gl_socket.udpLocalPort()));
            QVERIFY(settleBus(bus));
            route();
        }
    }
    QVERIFY(due.isEmpty());
    for (DeviceItem* item : {tile.get(), reader.get()}) {
        QVERIFY(!item->isSetting());
        QVERIFY(!item->isPolling());
        QCOMPARE(item->readAgainDue(), qint64(-1));
    }
    const QStringList states = heldShownStored(name, tile.get());
    const QString held = states.at(0);
    // From the newer command on the module changes once at most, to what it holds in the end:
    // once a frame told that, the row stores it and the tile shows it when no command of its own
    // runs.
    bool told = false;
    for (const Seen& s : qAsConst(seen)) {
        told = told || (s.at >= kNewer && s.stored == held);
        if (told)
            QVERIFY2(s.stored == held && (s.commandRuns || s.shown == held),
                     qPrintable(QString("at %1 ms the tile shows %2 and its row stores %3, after %4 was told")
                                    .arg(s.at)
                                    .arg(s.shown, s.stored, held)));
    }
    QCOMPARE(states, QStringList({held, held, held}));
    // The newest event tells it: a tile reading the device on a network that delivers logs no
    // other state.
    bus.releaseReplies();
    const QString newest = lastEvent(source).first;
    std::unique_ptr<DeviceItem> fresh = readItem(name);
    QVERIFY(fresh && fresh->answered());
    QCOMPARE(lastEvent(source).first, newest);
}

// ---- a rebuilt tile logs what frames reported to an earlier one ----

void TestDeviceExchanges::rebuiltTileLogsWhatFramesReported_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("reported"); // frames reported the value to the earlier tile
    // How the value's stored row is rewritten before the tile is rebuilt: "" not at all; "moved"
    // given another channel (one no frame reports) in place; "added again" deleted and added
    // again with the same ids and values.
    QTest::addColumn<QString>("rewrite");
    QTest::addColumn<QString>("event"); // the rebuilt tile's event
    QTest::newRow("colour light, blue reported to the earlier tile")
        << "colour" << true << "" << "status is red=102,green=51,blue=76";
    QTest::newRow("colour light, blue never reported")
        << "colour" << false << "" << "status is red=102,green=51,blue=unknown";
    QTest::newRow("colour light, blue reported, its row moved to another channel since")
        << "colour" << true << "moved" << "status is red=102,green=51,blue=unknown";
    QTest::newRow("colour light, blue reported, the light deleted and added again since")
        << "colour" << true << "added again" << "status is red=102,green=51,blue=unknown";
    QTest::newRow("floor heating, set point confirmed to the earlier tile")
        << "floor heating" << true << "" << "room temperature is unknown,setting temperature is 25°C";
    QTest::newRow("floor heating, nothing reported")
        << "floor heating" << false << "" << "room temperature is unknown,setting temperature is unknown";
    QTest::newRow("floor heating, set point confirmed, its row deleted and added again since")
        << "floor heating" << true << "added again" << "room temperature is unknown,setting temperature is unknown";
}

namespace
{
// Deletes the rows of `table` that `where` picks and adds them again as they were, ids too.
bool addRowsAgain(const QString& table, const QString& where, const QVariantList& values)
{
    return gl_sqlite3db.execDML("drop table if exists temp.rows_again")
           && gl_sqlite3db.execDML("create temp table rows_again as select * from " + table + " where 0")
           && gl_sqlite3db.execDML("insert into temp.rows_again select * from " + table + " where " + where, values)
           && gl_sqlite3db.execDML("delete from " + table + " where " + where, values)
           && gl_sqlite3db.execDML("insert into " + table + " select * from temp.rows_again")
           && gl_sqlite3db.execDML("drop table temp.rows_again");
}
} // namespace

// A value that frames reported to a device's tile is known to the tile rebuilt after it (the page
// shown again), which logs it when its own frames leave it out; a value no frame reported is
// unknown, and so is one whose stored row was rewritten since (the room editor moved it to
// another channel, or the device was deleted and added again). The Kitchen Strip: the rebuilt
// tile's read of the blue row's module is lost, and its red row changed meanwhile. The Bedroom's
// floor heating: the earlier tile set the set point, the rebuilt one switches the channel on; no
// frame reported the room temperature.
void TestDeviceExchanges::rebuiltTileLogsWhatFramesReported()
{
    QFETCH(QString, kind);
    QFETCH(bool, reported);
    QFETCH(QString, rewrite);
    QFETCH(QString, event);
    BusSimulator& bus = project->bus();
    const bool colour = kind == "colour";
    const auto make = [colour]() -> DeviceItem* {
        if (colour)
            return new LightItem(testLightRecord(TestLights::KitchenRgb), false);
        return new FloorHeatItem(testClimateRecord(TestProject::kBedroom, 2), false, nullptr);
    };
    SimDevice* blue = bus.device(TestProject::kSubnet, TestLights::kKitchenBlue);
    QPointer<DeviceItem> earlier = make();
    const auto gone = qScopeGuard([&earlier] { delete earlier.data(); });
    earlier->show();
    const QString source = sourceOf(earlier);
    if (colour) {
        if (!reported)
            blue->loseReplies(Opcode::readChannelStatus);
        earlier->getStatus(0);
        QVERIFY(tickPoll(*earlier, bus) != kBusStuck);
        QCOMPARE(earlier->answered(), reported);
    } else if (reported) {
        moveSlider(earlier, 25);
        QVERIFY(tickSet(*earlier, bus) != kBusStuck);
        QVERIFY(earlier->answered());
        QCOMPARE(int(testFloorHeat(*project).setPoint(2)), 25);
    }
    leavePage(earlier);
    QVERIFY(settleBus(bus));
    QTRY_VERIFY(!earlier);

    const int blueChannel = testLightRecord(TestLights::KitchenRgb).channel[2];
    const auto channelBack = qScopeGuard([blueChannel] {
        gl_sqlite3db.execDML("update tbl_light set channel=? where light_id=? and rgb=3",
                             {blueChannel, int(TestLights::KitchenRgb)});
    });
    if (rewrite == "moved") {
        QVERIFY(colour);
        QVERIFY(gl_sqlite3db.execDML("update tbl_light set channel=?,brightness=0 where light_id=? and rgb=3",
                                     {blueChannel + 1, int(TestLights::KitchenRgb)}));
    } else if (rewrite == "added again") {
        QVERIFY(colour ? addRowsAgain("tbl_light", "light_id=?", {int(TestLights::KitchenRgb)})
                       : addRowsAgain("tbl_air_conditioner", "room_id=? and air_conditioner_no=?",
                                      {int(TestProject::kBedroom), 2}));
    }

    std::unique_ptr<DeviceItem> tile(make());
    tile->show();
    if (colour) {
        blue->loseReplies(Opcode::readChannelStatus);
        bus.device(TestProject::kSubnet, TestLights::kKitchenRedGreen)->setLightLevel(1, 40);
        tile->getStatus(0);
        QVERIFY(tickPoll(*tile, bus) != kBusStuck);
        QVERIFY(tile->status() && !tile->answered());
    } else {
        static_cast<FloorHeatItem*>(tile.get())->slotsACStatus(1);
        QVERIFY(tickSet(*tile, bus) != kBusStuck);
        QVERIFY(tile->answered());
        QCOMPARE(int(testFloorHeat(*project).channel(2).status), 1);
    }
    QCOMPARE(lastEvent(source).first, event);
}

// ---- each rule for a reply that may tell an older state ----

namespace
{
// The older of two commands (`newer` false: a light's All On, a climate set point of 17) or the
// newer (All Off, 21).
void giveCommand(DeviceItem* tile, bool newer)
{
    if (auto* lamp = qobject_cast<LightItem*>(tile))
        lamp->slotsLightStatus(newer ? 0 : 100);
    else
        moveSlider(tile, newer ? 21 : 17);
}

// All Off, or a climate device's power off.
void switchOff(DeviceItem* tile)
{
    if (auto* lamp = qobject_cast<LightItem*>(tile))
        lamp->slotsLightStatus(0);
    else
        static_cast<ClimateItem*>(tile)->slotsACStatus(0);
}

// The pending commands' clock, moved by hand from `start`, and no real timer ending a late
// window; both as shipped again once it goes.
class HandClock
{
public:
    explicit HandClock(qint64 start) : now(start)
    {
        PendingCommands::setClock([this] { return now; });
        PendingCommands::setLateWindow(kNoTick);
    }
    ~HandClock()
    {
        PendingCommands::setClock({});
        PendingCommands::setLateWindow(-1);
    }
    HandClock(const HandClock&) = delete;
    HandClock& operator=(const HandClock&) = delete;

    qint64 now;
};
} // namespace

int TestDeviceExchanges::partHeld(const QString& name)
{
    SimDevice* device = project->bus().device(TestProject::kSubnet, quint8(deviceOf(name)));
    if (name == "dimmer")
        return device->lightLevel(2);
    if (name == "rgbw")
        return device->lightLevel(1);
    if (name == "hsb")
        return device->light()->colour(1).brightness;
    if (name == "ac")
        return testAcPanel(*project).unit(1).status;
    return testFloorHeat(*project).channel(1).status;
}

void TestDeviceExchanges::setPartHeld(const QString& name, int value)
{
    SimDevice* device = project->bus().device(TestProject::kSubnet, quint8(deviceOf(name)));
    if (name == "dimmer") {
        device->setLightLevel(2, value);
    } else if (name == "rgbw") {
        device->setLightLevel(1, value);
    } else if (name == "hsb") {
        SimLight::Colour c = device->light()->colour(1);
        c.brightness = quint8(value);
        device->light()->setColour(1, c);
    } else if (name == "ac") {
        testAcPanel(*project).unit(1).status = quint8(value);
    } else {
        testFloorHeat(*project).channel(1).status = quint8(value);
    }
}

QByteArray TestDeviceExchanges::lastRead(const QString& name)
{
    QByteArray raw;
    for (const SimFrame& f : project->bus().received())
        if (f.opcode == stateReadOf(name) && f.targetDevice == deviceOf(name))
            raw = f.raw;
    return raw;
}

void TestDeviceExchanges::tellElsewhere(const QString& name, const QString& frame, const QByteArray& read)
{
    BusSimulator& bus = project->bus();
    const QList<QByteArray> replies = bus.answer(read);
    QCOMPARE(replies.size(), 1);
    if (frame == "read") {
        QVERIFY(bus.sendRaw(replies.first(), QHostAddress(QHostAddress::LocalHost), gl_socket.udpLocalPort()));
        return;
    }
    // The confirmation the device gives another program's command that set what it holds now.
    const QByteArray state = SimFrame::parse(replies.first()).content;
    QByteArray content;
    if (name == "dimmer")
        content = bytes({2, 0xF8, partHeld(name)});
    else if (name == "rgbw")
        content = bytes({1, 0xF8, partHeld(name)});
    else if (name == "hsb")
        content = state;
    else if (name == "ac")
        content = bytes({0xF8}) + state;
    else
        content = bytes({0x14, partHeld(name)});
    sendFromDevice(bus, deviceOf(name), Opcode::reply(setOpcodeOf(name)), content);
}

bool TestDeviceExchanges::runOut(DeviceItem& tile)
{
    return tickUntil(
        project->bus(), [&tile] { return !tile.isSetting() && !tile.isPolling(); },
        [&tile] { tickRunningTimer(&tile); }, 60);
}

std::unique_ptr<DeviceItem> TestDeviceExchanges::answeredTile(const QString& name, QByteArray* read)
{
    std::unique_ptr<DeviceItem> tile = readItem(name);
    if (!tile || !tile->answered())
        return nullptr;
    if (read) {
        *read = lastRead(name);
        if (read->isEmpty())
            return nullptr;
    }
    return tile;
}

void TestDeviceExchanges::readAgainOnceDue(const QString& name, DeviceItem& tile, qint64& now, const QString& kept)
{
    QVERIFY(settleBus(project->bus()));
    QCOMPARE(heldShownStored(name, &tile).mid(1), QStringList({kept, kept}));
    QCOMPARE(tile.readAgainDue(), now + StateReads::unsureSpan());
    now = tile.readAgainDue();
    tile.readAgainNow();
    QVERIFY(runOut(tile));
}

void TestDeviceExchanges::changeElsewhereAfterTheCommandIsReadLater_data()
{
    QTest::addColumn<QString>("name");
    // What tells the change: "read" a reply to another program's read, "confirmation" the
    // confirmation of another program's command.
    QTest::addColumn<QString>("frame");
    for (const char* name : {"dimmer", "rgbw", "hsb", "fh", "ac"})
        for (const char* frame : {"read", "confirmation"})
            QTest::addRow("%s, %s", name, frame) << QString(name) << QString(frame);
}

// A tile read its device and switched it off, which the device confirmed; a second later another
// program switches it on (a light to 55) and a frame tells it. Within two late windows of the
// command such a frame may tell the state from before it and is not taken; once they have passed
// the tile reads the device, and it, the stored row and the module agree.
void TestDeviceExchanges::changeElsewhereAfterTheCommandIsReadLater()
{
    QFETCH(QString, name);
    QFETCH(QString, frame);
    // No real timer ends the late windows: the test moves the clock.
    HandClock clock(60000);
    QByteArray read;
    std::unique_ptr<DeviceItem> tile = answeredTile(name, &read);
    QVERIFY(tile);
    switchOff(tile.get());
    QVERIFY(runOut(*tile));
    QVERIFY(tile->answered());
    const QString off = heldShownStored(name, tile.get()).at(0);
    QCOMPARE(heldShownStored(name, tile.get()), QStringList({off, off, off}));

    clock.now += 1000;
    setPartHeld(name, name == "ac" || name == "fh" ? 1 : 55);
    tellElsewhere(name, frame, read);
    readAgainOnceDue(name, *tile, clock.now, off);
    if (QTest::currentTestFailed())
        return;
    const QString held = heldShownStored(name, tile.get()).at(0);
    QVERIFY(held != off);
    QCOMPARE(heldShownStored(name, tile.get()), QStringList({held, held, held}));
}

void TestDeviceExchanges::readAfterAGiveUpReadsAgainAwayFromItsPage_data()
{
    QTest::addColumn<QString>("name");
    // "page left": the page is left while the command runs; "... then another": the next page is
    // left while the read waits to read again; "retired ...": the page also retires the tile.
    QTest::addColumn<QString>("how");
    for (const char* name : {"dimmer", "rgbw", "hsb", "fh", "ac"})
        for (const char* how : {"page left", "page left, then another", "retired, then another"})
            QTest::addRow("%s, %s", name, how) << QString(name) << QString(how);
}

// A tile gives a command (a light All Off, a climate device a set point of 21) and its page is
// left; every confirmation is lost, so the command gives up and the tile reads the device.
// Meanwhile another program changed it (a light to 55, a set point to 28): within two late
// windows of the command the read's reply may tell the state from before it and is not taken. Once they have passed the tile reads the device again, also after another
// page change and when its page retired it: the module, the stored row and the tile agree, and a
// retired tile goes once that read ended.
void TestDeviceExchanges::readAfterAGiveUpReadsAgainAwayFromItsPage()
{
    QFETCH(QString, name);
    QFETCH(QString, how);
    BusSimulator& bus = project->bus();
    SimDevice* device = bus.device(TestProject::kSubnet, quint8(deviceOf(name)));
    const auto restore = qScopeGuard([device] { device->keepReplies(); });
    HandClock clock(60000);
    std::unique_ptr<DeviceItem> owned = answeredTile(name);
    QVERIFY(owned);
    QPointer<DeviceItem> tile = owned.get();
    const QString on = heldShownStored(name, tile).at(0);
    QCOMPARE(heldShownStored(name, tile), QStringList({on, on, on}));

    device->loseReplies(setOpcodeOf(name));
    giveCommand(tile, true);
    QVERIFY(settleBus(bus));
    QVERIFY(tile->hasCommandInProgress());
    tile->hide();
    emit gl_socket.signalsStopRefresh(false);
    if (how.startsWith("retired")) {
        tile->retire();
        owned.release();
    }
    // The command's sends; the device is changed after the last, before the give-up.
    for (int ticks = 0; tile->triesCount() < 10; ++ticks) {
        QVERIFY(ticks < 10);
        tickRunningTimer(tile);
        QVERIFY(settleBus(bus));
    }
    const QString commanded = heldState(*project, name);
    QVERIFY(commanded != on);
    if (name == "ac")
        testAcPanel(*project).unit(1).cool = 28;
    else if (name == "fh")
        testFloorHeat(*project).channel(1).points[testFloorHeat(*project).channel(1).active - 1] = 28;
    else
        setPartHeld(name, 55);
    const QString changed = heldState(*project, name);
    QVERIFY(changed != on && changed != commanded);
    // The give-up, and the read after it.
    tickRunningTimer(tile);
    QVERIFY(!tile->isSetting());
    QVERIFY(tickUntil(
        bus, [&tile] { return !tile || !tile->isPolling(); }, [&tile] { tickRunningTimer(tile); }, 30));
    QVERIFY2(tile, "the tile went before it read its device again");
    QCOMPARE(storedState(name), on);
    if (how.endsWith("then another"))
        emit gl_socket.signalsStopRefresh(false);
    QCOMPARE(tile->readAgainDue(), clock.now + StateReads::unsureSpan());
    clock.now = tile->readAgainDue();
    tile->readAgainNow();
    QVERIFY2(tile && tile->isPolling(), "the tile did not read its device again");
    QVERIFY(tickUntil(
        bus, [&tile] { return !tile || !tile->isPolling(); }, [&tile] { tickRunningTimer(tile); }, 30));
    const QString held = heldState(*project, name);
    QCOMPARE(held, changed);
    QCOMPARE(storedState(name), held);
    if (how.startsWith("retired"))
        QTRY_VERIFY(!tile);
    else
        QCOMPARE(shownState(name, tile), held);
}

void TestDeviceExchanges::refreshDuringCommandIsTheCommandsRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("seen"); // a frame tells the change while the command runs
    for (const char* name : {"dimmer", "rgbw", "hsb", "fh", "ac"}) {
        QTest::addRow("%s, change seen", name) << QString(name) << true;
        QTest::addRow("%s, change unseen", name) << QString(name) << false;
    }
}

// A tile switches its device off; before the confirmation comes, another program switches it on
// (a light to 55), and a frame tells it, which the tile does not take then, or none does; the
// user taps refresh. Once the confirmation came the refresh reads the device: its reply within
// two late windows is not taken either, the page is left, and once the windows have passed the
// tile reads the device all the same. It, the stored row, the newest event and the module agree.
void TestDeviceExchanges::refreshDuringCommandIsTheCommandsRead()
{
    QFETCH(QString, name);
    QFETCH(bool, seen);
    BusSimulator& bus = project->bus();
    const auto restore = qScopeGuard([&bus] { bus.takeHeld(); });
    HandClock clock(60000);
    QByteArray read;
    std::unique_ptr<DeviceItem> tile = answeredTile(name, &read);
    QVERIFY(tile);
    const QString source = sourceOf(tile.get());
    bus.holdNext(setOpcodeOf(name));
    switchOff(tile.get());
    QVERIFY(settleBus(bus));
    QVERIFY(tile->hasCommandInProgress());
    QCOMPARE(bus.repliesHeld(), 1);
    setPartHeld(name, name == "ac" || name == "fh" ? 1 : 55);
    if (seen)
        tellElsewhere(name, "read", read);
    QVERIFY(settleBus(bus));
    // The refresh tapped waits for the confirmation.
    tile->getStatus(0);
    QVERIFY(tile->hasCommandInProgress());
    QCOMPARE(bus.releaseHeld(), 1);
    QVERIFY(runOut(*tile));
    QVERIFY(tile->readAgainDue() >= 0);
    const QString off = heldShownStored(name, tile.get()).at(1);
    tile->hide();
    emit gl_socket.signalsStopRefresh(false);
    clock.now = tile->readAgainDue();
    tile->readAgainNow();
    QVERIFY2(tile->isPolling(), "the tile did not read its device again");
    QVERIFY(runOut(*tile));
    const QString held = heldState(*project, name);
    QVERIFY(held != off);
    QCOMPARE(heldShownStored(name, tile.get()), QStringList({held, held, held}));
    // The newest event tells it: a tile reading the device logs no other state.
    const QString newest = lastEvent(source).first;
    std::unique_ptr<DeviceItem> fresh = readItem(name);
    QVERIFY(fresh && fresh->answered());
    QCOMPARE(lastEvent(source).first, newest);
}

void TestDeviceExchanges::refreshDuringCommandFreesItsTargets_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"ac", "hsb"})
        QTest::newRow(name) << QString(name);
}

// A tile gives a command (an air conditioner's set point of 17, a colour light All Off) and the
// user taps refresh before the confirmation comes; the refresh reads the device once it came.
// Later another program changes the device (a set point of 28, another colour), which the tile
// takes. The user then switches the device off from the tile: the command starts from what the
// device holds, not from the first command, which is over, and the device keeps the other
// program's set point or colour.
void TestDeviceExchanges::refreshDuringCommandFreesItsTargets()
{
    QFETCH(QString, name);
    BusSimulator& bus = project->bus();
    const auto restore = qScopeGuard([&bus] { bus.takeHeld(); });
    HandClock clock(60000);
    QByteArray read;
    std::unique_ptr<DeviceItem> tile = answeredTile(name, &read);
    QVERIFY(tile);
    bus.holdNext(setOpcodeOf(name));
    if (name == "ac") {
        moveSlider(tile.get(), 17);
        tile->slotsSetStatus();
    } else {
        switchOff(tile.get());
    }
    QVERIFY(settleBus(bus));
    QVERIFY(tile->hasCommandInProgress());
    QCOMPARE(bus.repliesHeld(), 1);
    tile->getStatus(0);
    QCOMPARE(bus.releaseHeld(), 1);
    QVERIFY(runOut(*tile));
    QVERIFY(tile->answered());
    QCOMPARE(tile->readAgainDue(), qint64(-1));
    const QString commanded = heldState(*project, name);
    QCOMPARE(heldShownStored(name, tile.get()), QStringList({commanded, commanded, commanded}));

    clock.now += StateReads::unsureSpan();
    SimDevice* device = bus.device(TestProject::kSubnet, quint8(deviceOf(name)));
    SimLight::Colour colour;
    if (name == "ac") {
        testAcPanel(*project).unit(1).cool = 28;
    } else {
        colour = {65, 80, 120};
        device->light()->setColour(1, colour);
    }
    tellElsewhere(name, "confirmation", read);
    QVERIFY(settleBus(bus));
    const QString changed = heldState(*project, name);
    QVERIFY(changed != commanded);
    QCOMPARE(heldShownStored(name, tile.get()), QStringList({changed, changed, changed}));

    switchOff(tile.get());
    QVERIFY(runOut(*tile));
    QVERIFY(tile->answered());
    const QString off = name == "ac" ? "0,28" : joined({0, colour.hue, colour.saturation});
    QCOMPARE(heldShownStored(name, tile.get()), QStringList({off, off, off}));
}

void TestDeviceExchanges::ownConfirmationAfterAChangeElsewhereIsLate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("late"); // ms from the command's frame to its confirmation
    QTest::addColumn<bool>("pageLeft"); // the page is left once the command went out
    for (const char* name : {"dimmer", "rgbw", "hsb", "ac", "fh"})
        for (int late : {1000, 2000, 3000})
            for (bool left : {false, true})
                QTest::addRow("%s, confirmed after %d ms, page %s", name, late, left ? "left" : "kept")
                    << QString(name) << late << left;
}

// A tile gives a command (the dimmer's level 80, the colour lights All Off, the air conditioner's
// set point 17, the floor heating's power off), whose confirmation is held back. 0.6 s later
// another program changes the device (a light's level to 65, a set point of 28, the power on)
// and its confirmation comes, which ends the tile's command. The command's own confirmation comes
// late: it tells no state, and the tile reads the device once two late windows have passed, also
// with its page left. The tile, the stored row and the newest event end at what the device holds.
void TestDeviceExchanges::ownConfirmationAfterAChangeElsewhereIsLate()
{
    QFETCH(QString, name);
    QFETCH(int, late);
    QFETCH(bool, pageLeft);
    BusSimulator& bus = project->bus();
    const auto restore = qScopeGuard([&bus] { bus.takeHeld(); });
    HandClock clock(60000);
    QByteArray read;
    std::unique_ptr<DeviceItem> tile = answeredTile(name, &read);
    QVERIFY(tile);
    const QString source = sourceOf(tile.get());
    bus.holdNext(setOpcodeOf(name));
    if (name == "dimmer" || name == "ac") {
        moveSlider(tile.get(), name == "ac" ? 17 : 80);
        tile->slotsSetStatus();
    } else {
        switchOff(tile.get());
    }
    const qint64 sentAt = clock.now;
    QVERIFY(settleBus(bus));
    QVERIFY(tile->hasCommandInProgress());
    QCOMPARE(bus.repliesHeld(), 1);
    const QString commanded = heldState(*project, name);
    if (pageLeft) {
        tile->hide();
        emit gl_socket.signalsStopRefresh(false);
    }

    clock.now += 600;
    if (name == "ac")
        testAcPanel(*project).unit(1).cool = 28;
    else
        setPartHeld(name, name == "fh" ? 1 : 65);
    tellElsewhere(name, "confirmation", read);
    QVERIFY(settleBus(bus));
    QVERIFY(runOut(*tile));
    const QString changed = heldState(*project, name);
    QVERIFY(changed != commanded);
    QCOMPARE(heldShownStored(name, tile.get()), QStringList({changed, changed, changed}));

    clock.now = sentAt + late;
    QCOMPARE(bus.releaseHeld(), 1);
    const int reads = bus.receivedCount(stateReadOf(name));
    readAgainOnceDue(name, *tile, clock.now, changed);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(bus.receivedCount(stateReadOf(name)) > reads, "the tile did not read its device again");
    QCOMPARE(heldShownStored(name, tile.get()), QStringList({changed, changed, changed}));
    // The newest event tells it: a tile reading the device logs no other state.
    const QString newest = lastEvent(source).first;
    std::unique_ptr<DeviceItem> fresh = readItem(name);
    QVERIFY(fresh && fresh->answered());
    QCOMPARE(lastEvent(source).first, newest);
}

void TestDeviceExchanges::oneNoticeForOneCommand_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"dimmer", "rgbw", "hsb", "fh", "ac"})
        QTest::newRow(name) << QString(name);
}

// A tile's command gives up (every confirmation lost) with its notice, and the tile reads the
// device, which another program switched meanwhile (a light to 55): the reply within two late
// windows is not taken. When the tile reads again the device has gone silent, and that read
// gives up as well, with no second notice for the one command.
void TestDeviceExchanges::oneNoticeForOneCommand()
{
    QFETCH(QString, name);
    BusSimulator& bus = project->bus();
    SimDevice* device = bus.device(TestProject::kSubnet, quint8(deviceOf(name)));
    const auto restore = qScopeGuard([device] {
        device->keepReplies();
        device->setSilent(false);
    });
    HandClock clock(60000);
    std::unique_ptr<DeviceItem> tile = answeredTile(name);
    QVERIFY(tile);
    device->loseReplies(setOpcodeOf(name));
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    switchOff(tile.get());
    for (int ticks = 0; tile->triesCount() < 10; ++ticks) {
        QVERIFY(ticks < 10);
        tickRunningTimer(tile.get());
        QVERIFY(settleBus(bus));
    }
    setPartHeld(name, name == "ac" || name == "fh" ? 1 : 55);
    // The give-up, and the read after it.
    tickRunningTimer(tile.get());
    QVERIFY(!tile->isSetting());
    QCOMPARE(notices.count(), 1);
    QVERIFY(runOut(*tile));
    QVERIFY(tile->readAgainDue() >= 0);
    device->setSilent(true);
    clock.now = tile->readAgainDue();
    tile->readAgainNow();
    QVERIFY2(tile->isPolling(), "the tile did not read its device again");
    QVERIFY(runOut(*tile));
    QVERIFY(tile->status());
    QCOMPARE(notices.count(), 1);
}

void TestDeviceExchanges::earlierCommandsConfirmationLeavesTheNewer_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("firstAt"); // the clock's time when the first command goes out
    for (const char* name : {"dimmer", "rgbw", "hsb", "fh", "ac"})
        for (qint64 at : {qint64(0), qint64(60000)})
            QTest::addRow("%s, first command at %lld ms", name, at) << QString(name) << at;
}

// A tile gives a command (a light All On, a climate tile a set point of 17), confirmed, and a
// second later a newer one (All Off, 21): the device takes it, its confirmation is lost. Then the
// first command's confirmation comes again (delivered late, or twice). The newer command goes on
// until the device confirms it, and the tile, the stored row and the module end at it, whatever
// the clock's time at the first command.
void TestDeviceExchanges::earlierCommandsConfirmationLeavesTheNewer()
{
    QFETCH(QString, name);
    QFETCH(qint64, firstAt);
    BusSimulator& bus = project->bus();
    HandClock clock(firstAt);
    const auto restore = qScopeGuard([&bus] { bus.takeHeld(); });
    std::unique_ptr<DeviceItem> tile = answeredTile(name);
    QVERIFY(tile);
    const quint16 set = setOpcodeOf(name);

    bus.holdNext(set);
    giveCommand(tile.get(), false);
    QVERIFY(tickUntil(bus, [&bus] { return bus.repliesHeld() == 1; }, [&tile] { tile->slotsSetStatus(); }));
    const QList<QByteArray> first = bus.takeHeld();
    QCOMPARE(first.size(), 1);
    QVERIFY(bus.sendRaw(first.first(), QHostAddress(QHostAddress::LocalHost), gl_socket.udpLocalPort()));
    QVERIFY(runOut(*tile));
    QVERIFY(tile->answered());
    const QString older = heldShownStored(name, tile.get()).at(0);
    QCOMPARE(heldShownStored(name, tile.get()), QStringList({older, older, older}));

    clock.now += 1000;
    bus.holdNext(set);
    giveCommand(tile.get(), true);
    QVERIFY(tickUntil(bus, [&bus] { return bus.repliesHeld() == 1; }, [&tile] { tile->slotsSetStatus(); }));
    QCOMPARE(bus.takeHeld().size(), 1);
    QVERIFY(tile->hasCommandInProgress());
    QVERIFY(bus.sendRaw(first.first(), QHostAddress(QHostAddress::LocalHost), gl_socket.udpLocalPort()));
    QVERIFY(settleBus(bus));
    QVERIFY(tile->hasCommandInProgress());
    QVERIFY(runOut(*tile));
    QVERIFY(tile->answered());
    const QString newer = heldShownStored(name, tile.get()).at(0);
    QVERIFY(newer != older);
    QCOMPARE(heldShownStored(name, tile.get()), QStringList({newer, newer, newer}));
}

void TestDeviceExchanges::olderRepliesBytesAreTakenOnceReadAgain_data()
{
    QTest::addColumn<QString>("name");
    // "copy": the first reply comes again, delivered late; "switched back": the device went
    // back to its first state (a wall switch pressed twice), and another program's read tells it.
    QTest::addColumn<QString>("delivery");
    for (const char* name : {"dimmer", "rgbw", "hsb", "fh", "ac"})
        for (const char* delivery : {"copy", "switched back"})
            QTest::addRow("%s, %s", name, delivery) << QString(name) << QString(delivery);
}

// Nothing is commanded. A tile read its device, and another program's read tells that the device
// changed since (a light to 55, a climate device's power switched), taken at once. A second
// later a reply with the first reply's bytes comes: it may be a copy of that older reply and is
// not taken, so it undoes nothing; the tile shows the change until it reads the device once two
// late windows have passed, and then what the device holds.
void TestDeviceExchanges::olderRepliesBytesAreTakenOnceReadAgain()
{
    QFETCH(QString, name);
    QFETCH(QString, delivery);
    BusSimulator& bus = project->bus();
    HandClock clock(60000);
    QByteArray read;
    std::unique_ptr<DeviceItem> tile = answeredTile(name, &read);
    QVERIFY(tile);
    const int part = partHeld(name);
    const QString first = heldShownStored(name, tile.get()).at(0);
    QCOMPARE(heldShownStored(name, tile.get()), QStringList({first, first, first}));
    const QList<QByteArray> firstReply = bus.answer(read);
    QCOMPARE(firstReply.size(), 1);

    clock.now += 1000;
    setPartHeld(name, name == "ac" || name == "fh" ? 1 - part : 55);
    tellElsewhere(name, "read", read);
    QVERIFY(settleBus(bus));
    const QString changed = heldShownStored(name, tile.get()).at(0);
    QVERIFY(changed != first);
    QCOMPARE(heldShownStored(name, tile.get()), QStringList({changed, changed, changed}));
    QCOMPARE(tile->readAgainDue(), qint64(-1));

    clock.now += 1000;
    if (delivery == "copy") {
        QVERIFY(bus.sendRaw(firstReply.first(), QHostAddress(QHostAddress::LocalHost), gl_socket.udpLocalPort()));
    } else {
        setPartHeld(name, part);
        tellElsewhere(name, "read", read);
    }
    readAgainOnceDue(name, *tile, clock.now, changed);
    if (QTest::currentTestFailed())
        return;
    const QString held = delivery == "copy" ? changed : first;
    QCOMPARE(heldShownStored(name, tile.get()), QStringList({held, held, held}));
}

// A colour module of two channels, nothing commanded: the tile of channel 1 reads it, then the
// tile of channel 2, then a tile of channel 1 again, built from the record as the page held it
// before (off). Each reply tells its own channel, and each tile takes it at once: it shows what
// its channel holds and reads nothing again.
void TestDeviceExchanges::colourChannelsReadInTurnAreTakenAtOnce()
{
    BusSimulator& bus = project->bus();
    constexpr int kSecond = 8;
    SimLight& module = bus.device(TestProject::kSubnet, TestLights::kHsbModule)->setLight(SimLight::Hsb, 2);
    const SimLight::Colour colours[] = {{80, 160, 240}, {30, 10, 200}};
    module.setColour(1, colours[0]);
    module.setColour(2, colours[1]);
    QVERIFY(gl_sqlite3db.execDML(
        "insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,"
        "icon_name_of_light_on,icon_name_of_light_off,brightness,us_id,fade,rgb,original_type,version,room_id) "
        "values(?,6,'Mood Lamp 2',?,?,2,'light_04_on.png','light_04_off.png',0,0,0,0,0,'',?)",
        {kSecond, TestLights::kSubnet, TestLights::kHsbModule, TestProject::kLivingRoom}));
    const auto drop = qScopeGuard([] { gl_sqlite3db.execDML("delete from tbl_light where light_id=?", {kSecond}); });
    const light before = testLightRecord(TestLights::Hsb);
    QCOMPARE(before.brightness[0], 0);

    std::vector<std::unique_ptr<LightItem>> tiles;
    for (const light& record : {before, testLightRecord(kSecond), before}) {
        tiles.emplace_back(new LightItem(record, false));
        LightItem& tile = *tiles.back();
        tile.show();
        tile.getStatus(0);
        QVERIFY(tickPoll(tile, bus) != kBusStuck);
        QVERIFY(tile.answered());
        const SimLight::Colour& c = colours[record.channel[0] - 1];
        const light l = tile.getLight();
        QCOMPARE(joined({l.brightness[0], l.brightness[1], l.brightness[2]}),
                 joined({c.brightness, c.hue, c.saturation}));
    }
    for (const auto& tile : tiles)
        QCOMPARE(tile->readAgainDue(), qint64(-1));
}

QTEST_MAIN(TestDeviceExchanges)
#include "tst_device_exchanges.moc"
