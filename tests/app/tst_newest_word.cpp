// The user's newest word for a device wins, and nothing of a project outlives it: the whole
// program on a 1024 x 600 panel, on the demonstration house against the simulator's devices,
// with the gateway losing set frames for a while. The set timers are ticked by hand, so the
// order in which two tiles send is the case's choice.

#include <QPointer>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "DemoHouseStart.h"
#include "DemoWindow.h"
#include "LivingRoomTiles.h"
#include "items/LightItem.h"
#include "items/LightSliderCtrl.h"
#include "items/StateReads.h"
#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "link/PendingCommands.h"
#include "operate/PageRoomOperate.h"
#include "operate/PageRoomOperateTabs.h"
#include "security/SecurityItem.h"
#include "security/SecurityModeItem.h"
#include "security/SecurityUnlockDlg.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "shell/OVUMessageBox.h"
#include "sim/SimFrame.h"
#include "sim/SimSecurityModule.h"
#include "store/ProjectList.h"
#include "support/HandTicks.h"

namespace
{
constexpr int kLampDevice = 10; // 1/10 channel 2: the living room's "Reading Lamp", a dimmer
constexpr int kLampChannel = 2;
constexpr int kLampId = LivingRoom::kLampId;
constexpr int kModule = 70; // 1/70 area 1: the living room's security area
constexpr int kLightingTab = LivingRoom::kLightingTab;
constexpr int kSecurityTab = LivingRoom::kSecurityTab;
const char* const kOther = "Other House";
} // namespace

class NewestWord : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void newestCommandWins_data();
    void newestCommandWins();
    void cancelledSwitchKeepsTheOpenProject();
    void projectSwitchEndsTheOldProject();

private:
    PageRoomOperate* openLivingRoom(int tab);
    DeviceItem* tile(PageRoomOperate* page, int tab) const;
    // The user's command on a tile: a level on the lamp's slider, a mode on the panel's tile.
    void give(DeviceItem* tile, int value);
    void goHome();
    // The lamp's level or the area's mode as the device holds it.
    int deviceValue(bool lamp);
    SimSecurityModule& module();
    // The set frames of `opcode` from index `from` on, by the value they carry.
    QList<int> sentValues(quint16 opcode, int from) const;

    QTemporaryDir m_dir;
    BusSimulator m_bus;
    MainWindow* m_window = nullptr;
};

void NewestWord::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(startDemoHouse(m_dir.path(), m_bus, &error), qPrintable(error));
    m_window = openWindowOnPanel(1024, 600);
    QVERIFY(m_window);
    // The set and poll timers give no tick of their own.
    DeviceItem::setTickInterval(kNoTick);
    // An ended command may be answered late however slowly the case runs.
    PendingCommands::setLateWindow(kNoTick);
}

void NewestWord::cleanupTestCase()
{
    delete m_window;
    m_window = nullptr;
    gl_socket.closeSocket();
    gl_sqlite3db.close();
}

void NewestWord::init()
{
    goHome();
    m_bus.dropNext(0, 0);
    m_bus.setDelay(0);
    m_bus.releaseReplies();
    // The level the simulator is given at a case's start is the lamp's state, not a reply that
    // may be older than the last case's command.
    StateReads::clear();
}

void NewestWord::goHome()
{
    emit gl_socket.signalsPageIdChanged("Home", "Home");
    QVERIFY(settleBus(m_bus));
}

PageRoomOperate* NewestWord::openLivingRoom(int tab) { return LivingRoom::open(m_window, m_bus, tab); }

DeviceItem* NewestWord::tile(PageRoomOperate* page, int tab) const { return LivingRoom::tile(page, tab); }

void NewestWord::give(DeviceItem* tile, int value)
{
    if (auto* lamp = qobject_cast<LightItem*>(tile)) {
        lamp->levelSliderCtrl()->setValue(value);
        return;
    }
    auto* panel = qobject_cast<SecurityItem*>(tile);
    for (SecurityModeItem* mode : panel->modeTiles()) {
        if (mode->getMode() == value) {
            SecurityUnlockDlg::answerNext(DemoProject::kUnlockPassword);
            // The tile's own press signal: the test screen is narrower than the panel.
            emit mode->signalsPressed();
        }
    }
}

SimSecurityModule& NewestWord::module()
{
    return *m_bus.device(1, kModule)->findModel<SimSecurityModule>();
}

int NewestWord::deviceValue(bool lamp)
{
    return lamp ? m_bus.device(1, kLampDevice)->lightLevel(kLampChannel) : module().mode(1);
}

QList<int> NewestWord::sentValues(quint16 opcode, int from) const
{
    QList<int> values;
    const QList<SimFrame> frames = m_bus.received();
    for (int i = from; i < frames.size(); ++i)
        if (frames[i].opcode == opcode && frames[i].content.size() >= 2)
            values << quint8(frames[i].content.at(1));
    return values;
}

void NewestWord::newestCommandWins_data()
{
    QTest::addColumn<bool>("lamp");
    QTest::addColumn<int>("lostOfNewer");
    QTest::addColumn<bool>("olderTicksFirst");
    QTest::addColumn<bool>("lateOlderAnswer");
    for (const bool lamp : {true, false}) {
        const QByteArray device = lamp ? "dimmer" : "security area";
        for (const int lost : {0, 1, 3}) {
            for (const bool olderFirst : {true, false}) {
                const QByteArray name = device + ", gateway back after " + QByteArray::number(lost)
                                        + " sends of the newer command, "
                                        + (olderFirst ? "older tile ticks first" : "newer tile ticks first");
                QTest::newRow(name.constData()) << lamp << lost << olderFirst << false;
            }
        }
        // The older command's last send reaches the device; its answer comes after the newer
        // command's first send was lost.
        QTest::newRow((device + ", the older command answered late").constData()) << lamp << 1 << true << true;
    }
}

// A command is given on a tile while the gateway takes no set frames; the page is left and
// entered again, so the tile that still repeats the command is out of the page. The user gives
// a newer command for the same device on the new tile; the gateway comes back at some point.
void NewestWord::newestCommandWins()
{
    QFETCH(bool, lamp);
    QFETCH(int, lostOfNewer);
    QFETCH(bool, olderTicksFirst);
    QFETCH(bool, lateOlderAnswer);
    const int tab = lamp ? kLightingTab : kSecurityTab;
    const quint16 opcode = lamp ? Opcode::setChannelLevel : Opcode::setSecurityMode;
    const int older = lamp ? 30 : 6;  // Disarm
    const int newer = lamp ? 70 : 2;  // Away
    if (lamp)
        m_bus.device(1, kLampDevice)->setLightLevel(kLampChannel, 50);
    else
        module().setMode(1, 3);

    PageRoomOperate* page = openLivingRoom(tab);
    QVERIFY(page);
    QPointer<DeviceItem> first = tile(page, tab);
    QVERIFY(first);
    m_bus.dropNext(opcode, 1000);
    give(first, older);
    QVERIFY(first->isSetting());
    goHome();
    QVERIFY(first->isSetting());
    QVERIFY(openLivingRoom(tab));
    QPointer<DeviceItem> second = tile(page, tab);
    QVERIFY(second);
    QVERIFY(second != first);
    QVERIFY(first);
    QVERIFY(first->isSetting());
    QVERIFY(!first->isVisible());
    // The tile out of the page repeats its command; the gateway loses it.
    for (int i = 0; i < 2; ++i) {
        first->slotsSetStatus();
        QVERIFY(settleBus(m_bus));
    }

    const int from = m_bus.receivedCount();
    if (lateOlderAnswer) {
        m_bus.dropNext(opcode, 0);
        m_bus.holdReplies();
        first->slotsSetStatus();
        QVERIFY(m_bus.waitForFrames(from + 1, 15000));
        m_bus.dropNext(opcode, lostOfNewer);
        give(second, newer);
        if (lamp)
            second->slotsSetStatus();
        QVERIFY(m_bus.waitForFrames(from + 2, 15000));
        // The newer command's first frame went out while the older one's answer was held.
        QCOMPARE(m_bus.received().at(from + 1).opcode, opcode);
        QCOMPARE(sentValues(opcode, from), (QList<int>{older, newer}));
        QCOMPARE(m_bus.repliesHeld(), 1);
        m_bus.releaseReplies();
        QVERIFY(settleBus(m_bus));
        QCOMPARE(deviceValue(lamp), older);
    } else {
        give(second, newer);
        m_bus.dropNext(opcode, lostOfNewer);
    }
    for (int round = 0; round < 14; ++round) {
        QList<QPointer<DeviceItem>> order{first, second};
        if (!olderTicksFirst)
            std::swap(order[0], order[1]);
        for (const QPointer<DeviceItem>& item : order)
            if (item && item->isSetting())
                item->slotsSetStatus();
        QVERIFY(settleBus(m_bus));
    }

    QCOMPARE(deviceValue(lamp), newer);
    QVERIFY(second);
    if (lamp)
        QCOMPARE(qobject_cast<LightItem*>(second.data())->levelSliderCtrl()->valueText(), QString("%1%").arg(newer));
    else
        QCOMPARE(qobject_cast<SecurityItem*>(second.data())->checkedMode(), newer);
    QVERIFY(second->status());
    // No frame of the older command went out after the newer command's first.
    const QList<int> sent = sentValues(opcode, from);
    const int newerFirst = sent.indexOf(newer);
    QVERIFY(newerFirst >= 0);
    QStringList after;
    for (int value : sent.mid(newerFirst))
        after << QString::number(value);
    QVERIFY2(!sent.mid(newerFirst).contains(older), qPrintable("sent from the newer command's first on: " + after.join(",")));
    // The tile out of the page is gone.
    QTRY_VERIFY(!first);
}

// The user picks a project whose file is no database and answers Cancel to the question about
// it: the open project stays open, and its command goes on to the lamp.
void NewestWord::cancelledSwitchKeepsTheOpenProject()
{
    const QString broken = "Broken House";
    QVERIFY(QDir().mkpath(projectFolderPath(broken)));
    QFile junk(projectDatabasePath(broken));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    QVERIFY(addProject(broken));

    m_bus.device(1, kLampDevice)->setLightLevel(kLampChannel, 50);
    PageRoomOperate* page = openLivingRoom(kLightingTab);
    QVERIFY(page);
    QPointer<DeviceItem> lamp = tile(page, kLightingTab);
    QVERIFY(lamp);
    m_bus.dropNext(Opcode::setChannelLevel, 1000);
    give(lamp, 64);
    goHome();
    QVERIFY(lamp->isSetting());

    QSignalSpy closing(&gl_socket, &BroadcastSocket::signalsProjectClosing);
    OVUMessageBox::answerNext(OVUMessageBox::AnswerCancel);
    m_window->setProjectChooser([broken](QString, QString& chosen) {
        chosen = broken;
        return true;
    });
    m_window->getMenuBar()->labelProject_pressed();
    QCOMPARE(currentProjectName(), QString(DemoProject::kName));
    QCOMPARE(closing.count(), 0);
    QVERIFY(lamp);
    QVERIFY(lamp->isSetting());
    m_bus.dropNext(Opcode::setChannelLevel, 0);
    QVERIFY(tickUntil(m_bus, [&] { return lamp->isFinished(); }, [&] { lamp->slotsSetStatus(); }));
    QCOMPARE(deviceValue(true), 64);
}

// Commands are being repeated for the lamp and the security area while the gateway is away; the
// user opens another project from the title on the home page. Nothing of the first project
// follows: no frame, no notice, nothing written into the other project's database, also when
// a confirmation of the old commands arrives afterwards.
void NewestWord::projectSwitchEndsTheOldProject()
{
    // The other project: the same house under another name, so every row of the first project
    // has a row of the same key there.
    const QString otherFolder = projectFolderPath(kOther);
    QVERIFY(QDir().mkpath(otherFolder));
    QVERIFY(gl_sqlite3db.execDML("vacuum into ?", {projectDatabasePath(kOther)}));
    QVERIFY(addProject(kOther));

    m_bus.device(1, kLampDevice)->setLightLevel(kLampChannel, 50);
    module().setMode(1, 3);
    PageRoomOperate* page = openLivingRoom(kSecurityTab);
    QVERIFY(page);
    QPointer<DeviceItem> panel = tile(page, kSecurityTab);
    m_bus.dropNext(Opcode::setSecurityMode, 1000);
    give(panel, 2);
    QVERIFY(openLivingRoom(kLightingTab));
    QPointer<DeviceItem> lamp = tile(page, kLightingTab);
    QVERIFY(lamp && panel);
    m_bus.dropNext(Opcode::setChannelLevel, 1000);
    for (int i = 0; i < 40; ++i)
        give(lamp, 20 + i);
    goHome();
    QVERIFY(lamp->isSetting());
    QVERIFY(panel->isSetting());

    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    const int from = m_bus.receivedCount();
    m_window->setProjectChooser([](QString, QString& chosen) {
        chosen = kOther;
        return true;
    });
    m_window->getMenuBar()->labelProject_pressed();
    QCOMPARE(currentProjectName(), QString(kOther));
    QVERIFY(settleBus(m_bus));
    const auto lampRow = [] {
        QSqlQuery q = gl_sqlite3db.execQuery("select brightness from tbl_light where light_id=? and room_id=?",
                                             {kLampId, DemoProject::kLivingRoom});
        return q.next() ? q.value(0).toInt() : -1;
    };
    const auto rows = [](const char* table) {
        QSqlQuery q = gl_sqlite3db.execQuery(QString("select count(*) from %1").arg(table));
        return q.next() ? q.value(0).toInt() : -1;
    };
    const int storedLevel = lampRow();
    const int events = rows("tbl_log");

    // The gateway is back; whatever of the old project still ticks, and a confirmation of its
    // commands that arrives now, reaches nothing.
    m_bus.dropNext(0, 0);
    for (int i = 0; i < 12; ++i) {
        for (const QPointer<DeviceItem>& item : {lamp, panel})
            if (item)
                item->slotsSetStatus();
        QVERIFY(settleBus(m_bus));
    }
    const QByteArray host = SimFrame::hostBytes(QHostAddress::LocalHost);
    m_bus.announce(SimFrame::command(host, 1, kLampDevice, 0, Opcode::reply(Opcode::setChannelLevel), 0xFF, 0xFF,
                                     QByteArray::fromHex("02f83b00")));
    m_bus.announce(SimFrame::command(host, 1, kModule, 0, Opcode::reply(Opcode::setSecurityMode), 0xFF, 0xFF,
                                     QByteArray::fromHex("0102")));
    QVERIFY(settleBus(m_bus));

    // Not a frame to the lamp's module or the security module since the switch began.
    const QList<SimFrame> frames = m_bus.received();
    for (int i = from; i < frames.size(); ++i)
        QVERIFY2(frames[i].targetDevice != kLampDevice && frames[i].targetDevice != kModule,
                 qPrintable(QString("opcode %1 to 1/%2").arg(frames[i].opcode, 4, 16).arg(frames[i].targetDevice)));
    for (const QList<QVariant>& notice : qAsConst(notices))
        QVERIFY2(!notice.at(0).toString().contains("lost connection"), qPrintable(notice.at(0).toString()));
    QCOMPARE(lampRow(), storedLevel);
    QCOMPARE(rows("tbl_log"), events);
    // The tiles of the old project that were still sending are gone or stopped for good.
    QTRY_VERIFY(!lamp || !lamp->isSetting());
    QVERIFY(!panel || !panel->isSetting());

    // The other project's room page builds tiles of its own, and they work.
    PageRoomOperate* again = openLivingRoom(kLightingTab);
    QVERIFY(again);
    QPointer<DeviceItem> fresh = tile(again, kLightingTab);
    QVERIFY(fresh);
    QVERIFY(fresh != lamp);
    QVERIFY(!fresh->isClosed());
    give(fresh, 45);
    QVERIFY(tickUntil(m_bus, [&] { return fresh->isFinished(); }, [&] { fresh->slotsSetStatus(); }));
    QCOMPARE(deviceValue(true), 45);
    QCOMPARE(lampRow(), 45);
}

QTEST_MAIN(NewestWord)
#include "tst_newest_word.moc"
