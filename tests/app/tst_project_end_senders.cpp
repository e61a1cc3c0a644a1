// Nothing that sends on a timer or a queue outlives its project: the whole program on the
// demonstration house against the simulator's devices. Each kind of sender is started, the user
// goes to where another project is picked (the home page's title, or the network page's own
// list) and picks an empty project while the sender still runs; a page's own poll also sees its
// project end while the page shows. Not one frame of it reaches the bus after that, once the
// devices answer again, however often its timer would still tick (the ticks are given by hand,
// each once the bus went quiet).

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include "DemoHouseStart.h"
#include "DemoWindow.h"
#include "LivingRoomTiles.h"
#include "items/LightSliderCtrl.h"
#include "items/PacedFrameQueue.h"
#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "material/QtMaterialCheckBox.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLineEdit.h"
#include "moods/MoodRun.h"
#include "operate/PageEnergyConsumption.h"
#include "schedules/LightScheduleDlg.h"
#include "schedules/PageScheduleAC.h"
#include "schedules/PageScheduleLight.h"
#include "schedules/ScheduleLightItem.h"
#include "security/PageSecurityLogs.h"
#include "security/SecurityItem.h"
#include "security/SecurityModeItem.h"
#include "security/SecurityUnlockDlg.h"
#include "settings/PageSettingNetwork.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "shell/OVUMessageBox.h"
#include "shell/ProjectSwitch.h"
#include "sim/RelaySimulator.h"
#include "sim/SimFrame.h"
#include "sim/SimGateway.h"
#include "store/DatabaseCloning.h"
#include "store/DatabaseOpening.h"
#include "store/ProjectList.h"
#include "store/StoreGlobals.h"
#include "support/HandTicks.h"

namespace
{
const char* const kEmpty = "Empty House";
constexpr int kGateway = 99; // 1/99: the gateway whose server settings the network page reads
constexpr int kLamp = 10;    // 1/10: the living room's lights
constexpr int kAcPanel = 20; // 1/20 unit 1: "Living AC"
constexpr int kModule = 70;  // 1/70 area 1: the living room's security area

enum class Sender {
    LightCommand,
    SecurityMode,
    MoodRun,
    LightScheduleWrite,
    AcScheduleWrite,
    EnergyPoll,
    SecurityLogsPoll,
    NetworkSave,
    NetworkRead,
    RelayLogin
};

// PageOnShow: the project ends while the sender's page shows, as when the open project's file
// fails its check.
enum class SwitchFrom { HomeTitle, NetworkPageList, PageOnShow };
} // namespace

Q_DECLARE_METATYPE(Sender)
Q_DECLARE_METATYPE(SwitchFrom)

class ProjectEndSenders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void noSenderOutlivesItsProject_data();
    void noSenderOutlivesItsProject();

private:
    // A sender under way: whether it still runs, and what its timer's tick does.
    struct Exchange {
        std::function<bool()> running;
        std::function<void()> tick;
    };

    template <typename Page>
    Page* open(const QString& id, const QString& prm1 = QString(), const QString& prm2 = QString());
    bool start(Sender sender, Exchange& exchange);
    void goTo(SwitchFrom from);
    void switchProject(SwitchFrom from);
    // Every fault of the simulated devices lifted.
    void heal();

    QTemporaryDir m_dir;
    BusSimulator m_bus;
    RelaySimulator m_relay;
    MainWindow* m_window = nullptr;
    std::unique_ptr<MoodRun> m_mood;
};

void ProjectEndSenders::initTestCase()
{
    QVERIFY(m_dir.isValid());
    installGateway(m_bus.addDevice(1, kGateway));
    QString error;
    QVERIFY2(startDemoHouse(m_dir.path(), m_bus, &error), qPrintable(error));
    // The project picked: a database of its own with no rooms, in the local-network style.
    QVERIFY(addProject(kEmpty));
    QVERIFY(QDir().mkpath(projectFolderPath(kEmpty)));
    QVERIFY(addDatabase(projectDatabasePath(kEmpty)));
    gl_sqlite3db.close();
    gl_sqlite3db.setDbName(projectDatabasePath(DemoProject::kName));
    getNetworkConfig();
    // The router of the domain style answers no login.
    QVERIFY(m_relay.start(0, 0));
    m_relay.setSilent(true);
    gl_socket.setRouterPort(m_relay.udpPort());
    // No timer gives a tick of its own.
    DeviceItem::setTickInterval(kNoTick);
    PageSettingNetwork::setExchangeInterval(kNoTick);
    ScheduleLightItem::setPollInterval(kNoTick);
    MainWindow::setLoginInterval(kNoTick);
    m_window = openWindowOnPanel(1024, 600);
    QVERIFY(m_window);
}

void ProjectEndSenders::cleanupTestCase()
{
    m_mood.reset();
    delete m_window;
    m_window = nullptr;
    gl_socket.closeSocket();
    gl_sqlite3db.close();
}

template <typename Page>
Page* ProjectEndSenders::open(const QString& id, const QString& prm1, const QString& prm2)
{
    emit gl_socket.signalsPageIdChanged(id, id, prm1, prm2);
    auto* page = qobject_cast<Page*>(m_window->findPage(id));
    return page && page->isVisible() ? page : nullptr;
}

// Starts the sender with the device away, so that it goes on until the switch.
bool ProjectEndSenders::start(Sender sender, Exchange& exchange)
{
    switch (sender) {
    case Sender::LightCommand: {
        PageRoomOperate* page = LivingRoom::open(m_window, m_bus, LivingRoom::kLightingTab);
        QPointer<LightItem> lamp =
            page ? qobject_cast<LightItem*>(LivingRoom::tile(page, LivingRoom::kLightingTab)) : nullptr;
        if (!lamp)
            return false;
        m_bus.dropNext(Opcode::setChannelLevel, 1000);
        lamp->levelSliderCtrl()->setValue(lamp->levelSliderCtrl()->value() == 64 ? 32 : 64);
        lamp->slotsSetStatus();
        exchange = {[lamp] { return lamp && lamp->isSetting(); }, [lamp] { lamp->slotsSetStatus(); }};
        return true;
    }
    case Sender::SecurityMode: {
        PageRoomOperate* page = LivingRoom::open(m_window, m_bus, LivingRoom::kSecurityTab);
        QPointer<SecurityItem> panel =
            page ? qobject_cast<SecurityItem*>(LivingRoom::tile(page, LivingRoom::kSecurityTab)) : nullptr;
        if (!panel)
            return false;
        m_bus.dropNext(Opcode::setSecurityMode, 1000);
        const int mode = panel->checkedMode() == 2 ? 6 : 2; // Away, else Disarm
        for (SecurityModeItem* tile : panel->modeTiles()) {
            if (tile->getMode() == mode) {
                SecurityUnlockDlg::answerNext(DemoProject::kUnlockPassword);
                emit tile->signalsPressed();
            }
        }
        exchange = {[panel] { return panel && panel->isSetting(); }, [panel] { panel->slotsSetStatus(); }};
        return true;
    }
    case Sender::MoodRun: {
        // Started where the project is picked; see noSenderOutlivesItsProject.
        exchange = {[] { return !PacedFrameQueue::instance().isIdle(); }, [] {}};
        return true;
    }
    case Sender::LightScheduleWrite: {
        auto* page = open<PageScheduleLight>("Light Schedule", QString::number(DemoProject::kLivingRoom));
        if (!page)
            return false;
        const auto tiles = [page] {
            QList<QPointer<ScheduleLightItem>> list;
            for (ScheduleLightItem* t : page->tiles())
                list << t;
            return list;
        };
        for (ScheduleLightItem* t : page->tiles())
            if (t->isStartPending())
                t->startRefresh();
        const auto read = [tiles] {
            bool all = true;
            for (const QPointer<ScheduleLightItem>& t : tiles())
                all = all && t->isFinished();
            return all;
        };
        const auto tickReads = [tiles] {
            for (const QPointer<ScheduleLightItem>& t : tiles())
                if (!t->isFinished())
                    t->slotsGetStatus();
        };
        QPointer<ScheduleLightItem> light;
        for (const QPointer<ScheduleLightItem>& t : tiles())
            if (!light && !t->isAll())
                light = t;
        if (!light || !tickUntil(m_bus, read, tickReads))
            return false;
        LightScheduleDlg::setExecHook([](LightScheduleDlg& dlg) {
            dlg.hourEdit()->setText("7");
            dlg.minuteEdit()->setText("30");
            dlg.dayBox(0)->setChecked(true);
            dlg.saveButton()->click();
            return dlg.result();
        });
        m_bus.dropNext(Opcode::extendedCommand, 1000);
        light->slotsPressed();
        LightScheduleDlg::setExecHook(nullptr);
        exchange = {[light] { return light && light->isWriting(); }, [light] { light->slotsSetStatus(); }};
        return true;
    }
    case Sender::AcScheduleWrite: {
        auto* page = open<PageScheduleAC>("AC Schedule", "Living AC", QString("1-%1-1").arg(kAcPanel));
        if (!page)
            return false;
        if (!tickUntil(
                m_bus, [page] { return page->isReadComplete(); }, [page] { page->slotsGetStatus(); }))
            return false;
        schedule entry{};
        entry.schedule_no = 4;
        entry.action = 0x80;
        entry.week_days = 0x7F;
        m_bus.dropNext(Opcode::extendedCommand, 1000);
        page->slotsACScheduleEdit(entry);
        QPointer<PageScheduleAC> guard = page;
        exchange = {[guard] { return guard && guard->isWriting(); }, [guard] { guard->slotsSetStatus(); }};
        return true;
    }
    case Sender::EnergyPoll: {
        m_bus.device(1, kLamp)->setSilent(true);
        auto* page =
            open<PageEnergyConsumption>("Energy Consumption", "Ceiling", QString("1-%1-1").arg(kLamp));
        if (!page)
            return false;
        page->setPollInterval(kNoTick);
        page->labelRefresh_pressed();
        exchange = {[page] { return page->isPolling(); }, [page] { page->slotsGetStatus(); }};
        return true;
    }
    case Sender::SecurityLogsPoll: {
        m_bus.device(1, kModule)->setSilent(true);
        auto* page = open<PageSecurityLogs>("Security Logs", QString::number(DemoProject::kLivingRoom));
        if (!page)
            return false;
        exchange = {[page] { return page->isPolling(); }, [page] { page->slotsGetStatus(); }};
        return true;
    }
    case Sender::NetworkSave:
    case Sender::NetworkRead: {
        auto* page = open<PageSettingNetwork>("Network Setting");
        if (!page)
            return false;
        m_bus.device(1, kGateway)->setSilent(true);
        if (sender == Sender::NetworkSave) {
            page->subnetEdit()->setText("1");
            page->deviceEdit()->setText(QString::number(kGateway));
            OVUMessageBox::answerNext(OVUMessageBox::AnswerOk);
            page->pushButtonSave_clicked();
        } else {
            page->labelSearch_pressed();
            const QByteArray host = SimFrame::hostBytes(m_bus.address());
            if (!m_bus.sendRaw(
                    deviceJoinAnnouncement(host, 1, kGateway, QByteArray::fromHex("0102030405060708")),
                    QHostAddress(QHostAddress::LocalHost), gl_socket.udpLocalPort()) ||
                !QTest::qWaitFor([page] { return !page->isJoinArmed(); }, 20000))
                return false;
        }
        exchange = {[page] { return page->isExchangeRunning(); },
                    [page] {
                        page->slotsSetNetwork();
                        page->slotsGetNetwork();
                    }};
        return true;
    }
    case Sender::RelayLogin: {
        // The open project logs in to the router of the domain style, which does not answer.
        if (!setProjectNode(DemoProject::kName, "network_type", QString::number(NetDNSServer)))
            return false;
        gl_net_style = NetDNSServer;
        emit gl_socket.signalsNetworkStateChanged(false);
        emit gl_socket.signalsNetworkOpen();
        MainWindow* window = m_window;
        const auto tick = [window] { QMetaObject::invokeMethod(window, "slotsConnectNetwork"); };
        tick();
        exchange = {[] { return gl_socket.openStyle() == NetDNSServer; }, tick};
        return m_relay.waitForFrames(1, 20000);
    }
    }
    return false;
}

void ProjectEndSenders::goTo(SwitchFrom from)
{
    if (from == SwitchFrom::HomeTitle)
        emit gl_socket.signalsPageIdChanged("Home", "Home");
    else
        emit gl_socket.signalsPageIdChanged("Network Setting", "Network Setting");
}

void ProjectEndSenders::switchProject(SwitchFrom from)
{
    if (from == SwitchFrom::PageOnShow) {
        QVERIFY(switchToProject(kEmpty));
        return;
    }
    if (from == SwitchFrom::HomeTitle) {
        m_window->setProjectChooser([](QString, QString& chosen) {
            chosen = kEmpty;
            return true;
        });
        m_window->getMenuBar()->labelProject_pressed();
        return;
    }
    auto* page = qobject_cast<PageSettingNetwork*>(m_window->findPage("Network Setting"));
    QVERIFY(page && page->isVisible());
    page->projectCombo()->setCurrentIndex(page->projectCombo()->findText(kEmpty));
}

void ProjectEndSenders::heal()
{
    m_bus.dropNext(0, 0);
    for (int device : {kLamp, kModule, kGateway})
        m_bus.device(1, device)->setSilent(false);
}

void ProjectEndSenders::noSenderOutlivesItsProject_data()
{
    QTest::addColumn<Sender>("sender");
    QTest::addColumn<bool>("outlivesItsPage");
    QTest::addColumn<SwitchFrom>("from");
    const struct {
        const char* name;
        Sender sender;
        bool outlivesItsPage;
    } senders[] = {{"light tile's command (items)", Sender::LightCommand, true},
                   {"security area's mode (security)", Sender::SecurityMode, true},
                   {"mood run on the paced frame queue (moods)", Sender::MoodRun, true},
                   {"light schedule write (schedules)", Sender::LightScheduleWrite, true},
                   {"AC schedule write (schedules)", Sender::AcScheduleWrite, true},
                   {"energy consumption poll (operate)", Sender::EnergyPoll, false},
                   {"security log poll (security)", Sender::SecurityLogsPoll, false},
                   {"network page's synchronising save (settings)", Sender::NetworkSave, true},
                   {"network page's gateway read (settings)", Sender::NetworkRead, true},
                   {"relay login (shell)", Sender::RelayLogin, true}};
    for (const auto& s : senders) {
        QTest::newRow(qPrintable(QString("%1, home page's title").arg(s.name)))
            << s.sender << s.outlivesItsPage << SwitchFrom::HomeTitle;
        QTest::newRow(qPrintable(QString("%1, network page's list").arg(s.name)))
            << s.sender << s.outlivesItsPage << SwitchFrom::NetworkPageList;
        // A page's own poll ends with its project, not only when the page is left.
        if (!s.outlivesItsPage)
            QTest::newRow(qPrintable(QString("%1, while its page shows").arg(s.name)))
                << s.sender << s.outlivesItsPage << SwitchFrom::PageOnShow;
    }
}

// The sender runs with its device away; the user picks the empty project. From then on not
// a frame reaches the bus or the router, however often the sender's timer would still tick
// and when the device is back; the sender has stopped and nothing of it is told.
void ProjectEndSenders::noSenderOutlivesItsProject()
{
    QFETCH(Sender, sender);
    QFETCH(bool, outlivesItsPage);
    QFETCH(SwitchFrom, from);
    Exchange exchange;
    const bool staysOnNetworkPage = from == SwitchFrom::NetworkPageList &&
                                    (sender == Sender::NetworkSave || sender == Sender::NetworkRead);
    const bool staysOnPage = staysOnNetworkPage || from == SwitchFrom::PageOnShow;
    QVERIFY(start(sender, exchange));
    if (!staysOnPage)
        goTo(from);
    QVERIFY(settleBus(m_bus));

    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    int busFrom = m_bus.receivedCount();
    int relayFrom = m_relay.received().size();
    if (sender == Sender::MoodRun) {
        // Picked while the run sends: right after its first frame went out.
        bool switched = false;
        const QMetaObject::Connection connection =
            connect(&PacedFrameQueue::instance(), &PacedFrameQueue::frameSent, this, [&] {
                if (switched)
                    return;
                switched = true;
                QVERIFY(PacedFrameQueue::instance().pending() > 0);
                busFrom = m_bus.receivedCount() + 1; // the frame that went out now
                switchProject(from);
            });
        m_mood = std::make_unique<MoodRun>();
        mood evening{};
        evening.mood_id = 0;
        evening.room_id = DemoProject::kLivingRoom;
        evening.light_bool = 1;
        evening.ac1_bool = 1;
        QVERIFY(m_mood->start(evening));
        QVERIFY(QTest::qWaitFor([&] { return switched; }, 20000));
        disconnect(connection);
    } else {
        QCOMPARE(exchange.running(), outlivesItsPage || staysOnPage);
        switchProject(from);
    }
    QCOMPARE(currentProjectName(), QString(kEmpty));

    // The devices are back; whatever still ticks reaches nothing.
    heal();
    for (int i = 0; i < 12; ++i) {
        QVERIFY(QTest::qWaitFor([] { return PacedFrameQueue::instance().isIdle(); }, 20000));
        QVERIFY(settleBus(m_bus));
        if (exchange.running())
            exchange.tick();
    }
    QVERIFY(settleBus(m_bus));

    QStringList after;
    const QList<SimFrame> frames = m_bus.received();
    for (int i = busFrom; i < frames.size(); ++i)
        after << QString("%1 to %2/%3")
                     .arg(frames[i].opcode, 4, 16)
                     .arg(frames[i].targetSubnet)
                     .arg(frames[i].targetDevice);
    for (int i = relayFrom; i < m_relay.received().size(); ++i)
        after << "router login";
    QVERIFY2(after.isEmpty(), qPrintable("after the switch: " + after.join(", ")));
    QVERIFY(!exchange.running());
    QStringList told;
    for (const QList<QVariant>& notice : qAsConst(notices))
        told << notice.at(0).toString();
    QVERIFY2(told.isEmpty(), qPrintable(told.join(" | ")));
}

// Back to the demonstration house in the local-network style, on Home, for the next case.
void ProjectEndSenders::cleanup()
{
    heal();
    m_mood.reset();
    QVERIFY(setProjectNode(DemoProject::kName, "network_type", QString::number(NetLocalNetwork)));
    if (currentProjectName() != DemoProject::kName) {
        QVERIFY(switchToProject(DemoProject::kName));
    } else if (gl_net_style != NetLocalNetwork) {
        gl_net_style = NetLocalNetwork;
        emit gl_socket.signalsNetworkOpen();
    }
    emit gl_socket.signalsPageIdChanged("Home", "Home");
    QVERIFY(settleBus(m_bus));
}

QTEST_MAIN(ProjectEndSenders)
#include "tst_project_end_senders.moc"
