// A project switch that fails or is cancelled changes nothing: the whole program on a
// 1024 x 600 panel, on the demonstration house against the simulator's devices. The chosen
// project's file cannot be opened, is no database (Cancel on the question) or cannot be
// written; the open project's commands, settling panel messages, page and database check go on.

#include <QPointer>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "DemoHouseStart.h"
#include "DemoWindow.h"
#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "operate/PageRoomOperate.h"
#include "operate/PageRoomOperateTabs.h"
#include "security/SecurityItem.h"
#include "security/SecurityMenuBarItem.h"
#include "security/SecurityModeItem.h"
#include "security/SecurityUnlockDlg.h"
#include "settings/PageSettingNetwork.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "shell/OVUMessageBox.h"
#include "sim/SimPanelMessages.h"
#include "sim/SimSecurityModule.h"
#include "store/DatabaseCheck.h"
#include "store/ProjectList.h"
#include "support/HandTicks.h"

namespace
{
constexpr int kModule = 70; // 1/70 area 1: the living room's security area
constexpr int kSecurityTab = 3;
constexpr int kPanic = 4;
constexpr int kAway = 2;

// How the chosen project fails.
enum Failure { OpenError, Cancelled, NotWritable };
const char* const kProjects[] = {"Unopenable House", "Junk House", "Locked House"};
const char* const kFailures[] = {"file cannot be opened", "no database, Cancel on the question",
                                 "file cannot be written"};

void addFailureRows()
{
    QTest::addColumn<int>("failure");
    for (int failure : {OpenError, Cancelled, NotWritable})
        QTest::newRow(kFailures[failure]) << failure;
}

// Runs a statement on the file through a connection of its own.
bool execOn(const QString& path, const QStringList& statements)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "failed-switch");
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        for (const QString& sql : statements)
            ok = ok && query.exec(sql);
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("failed-switch");
    return ok;
}
} // namespace

class FailedSwitch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void commandsGoOn_data();
    void commandsGoOn();
    void settlingPanelMessageLogged_data();
    void settlingPanelMessageLogged();
    void pageAndTypedFieldsKept_data();
    void pageAndTypedFieldsKept();
    void databaseCheckGoesOn_data();
    void databaseCheckGoesOn();
    void switchEndsTheOpenProjectOnItsOwnFile();

private:
    // The user picks the failing project from the menu bar's title; empty when it failed as
    // the case says and the demonstration house stayed current, else what happened instead.
    [[nodiscard]] QString switchFails(int failure);
    SecurityItem* openSecurityTab();
    SimSecurityModule& module() { return *m_bus.device(1, kModule)->findModel<SimSecurityModule>(); }
    int messageLogRows(int switchNo);

    QTemporaryDir m_dir;
    BusSimulator m_bus;
    MainWindow* m_window = nullptr;
    time_t m_now = 0;
};

void FailedSwitch::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(startDemoHouse(m_dir.path(), m_bus, &error), qPrintable(error));
    m_window = openWindowOnPanel(1024, 600);
    QVERIFY(m_window);
    DeviceItem::setTickInterval(kNoTick);
    m_now = QDateTime::currentSecsSinceEpoch();
    m_window->setClock([this] { return m_now; });

    // The projects that cannot be switched to, copies of the house but for what fails.
    for (const char* name : kProjects) {
        QVERIFY(QDir().mkpath(projectFolderPath(name)));
        QVERIFY(addProject(name));
    }
    const QString unopenable = projectDatabasePath(kProjects[OpenError]);
    QVERIFY(gl_sqlite3db.execDML("vacuum into ?", {unopenable}));
    // Sound as a file, but the log purge of the opening is refused.
    QVERIFY(execOn(unopenable, {"insert into tbl_message_log(message_id,message_type,message_status,panel_id,"
                                "room_id,message_log_remark,recv_time,deal_time) "
                                "values(1,2,0,1,1,'','2000-01-01 00:00:00','')",
                                "create trigger kept before delete on tbl_message_log "
                                "begin select raise(abort,'kept'); end"}));
    QFile junk(projectDatabasePath(kProjects[Cancelled]));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    QVERIFY(junk.write(QByteArray(4096, 'x')) == 4096);
    junk.close();
    const QString locked = projectDatabasePath(kProjects[NotWritable]);
    QVERIFY(gl_sqlite3db.execDML("vacuum into ?", {locked}));
    QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner));
}

void FailedSwitch::cleanupTestCase()
{
    delete m_window;
    m_window = nullptr;
    gl_socket.closeSocket();
    gl_sqlite3db.close();
}

void FailedSwitch::init()
{
    emit gl_socket.signalsPageIdChanged("Home", "Home");
    m_bus.dropNext(0, 0);
    QVERIFY(settleBus(m_bus));
}

QString FailedSwitch::switchFails(int failure)
{
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    if (failure == Cancelled)
        OVUMessageBox::answerNext(OVUMessageBox::AnswerCancel);
    m_window->setProjectChooser([failure](QString, QString& chosen) {
        chosen = kProjects[failure];
        return true;
    });
    m_window->getMenuBar()->labelProject_pressed();
    QStringList said;
    for (const QList<QVariant>& notice : qAsConst(notices))
        said << notice.first().toString();
    const QString outcome = QString("project \"%1\", notices: [%2]").arg(currentProjectName(), said.join(" | "));
    if (currentProjectName() != DemoProject::kName)
        return outcome;
    bool asExpected = false;
    if (failure == OpenError)
        asExpected = said == QStringList{"database open error."};
    else
        asExpected = failure == Cancelled ? said.isEmpty() : said.size() == 1;
    return asExpected ? QString() : outcome;
}

SecurityItem* FailedSwitch::openSecurityTab()
{
    emit gl_socket.signalsPageIdChanged("Operate Room", "Living Room", QString::number(DemoProject::kLivingRoom), "1");
    auto* page = qobject_cast<PageRoomOperate*>(m_window->findPage("Operate Room"));
    if (!page || !page->isVisible())
        return nullptr;
    for (int i = 0; i < page->tabs()->count(); ++i)
        if (page->tabs()->tabText(i) == "Security")
            page->tabs()->setCurrentIndex(i);
    if (!QTest::qWaitFor([&] { return !page->tabPage(kSecurityTab)->isRefreshRunning(); }, 20000) || !settleBus(m_bus))
        return nullptr;
    for (QWidget* w : page->tabPage(kSecurityTab)->items())
        if (auto* panel = qobject_cast<SecurityItem*>(w))
            return panel;
    return nullptr;
}

int FailedSwitch::messageLogRows(int switchNo)
{
    QSqlQuery q = gl_sqlite3db.execQuery("select count(*) from tbl_message_log l join tbl_message m on "
                                         "m.message_id=l.message_id where m.universal_switch_no=?",
                                         {switchNo});
    return q.next() ? q.value(0).toInt() : -1;
}

void FailedSwitch::commandsGoOn_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<int>("mode");
    for (int failure : {OpenError, Cancelled, NotWritable}) {
        const QByteArray kind = kFailures[failure];
        QTest::newRow((kind + ": panic raised by holding SOS").constData()) << failure << kPanic;
        QTest::newRow((kind + ": Away").constData()) << failure << kAway;
    }
}

// The gateway loses the panic or mode change, which goes on being repeated; the user picks a
// project that cannot be switched to; the gateway comes back, and the command reaches the
// security module.
void FailedSwitch::commandsGoOn()
{
    QFETCH(int, failure);
    QFETCH(int, mode);
    module().setMode(1, 6);
    QPointer<SecurityItem> panel = openSecurityTab();
    QVERIFY(panel);
    const quint16 opcode = mode == kPanic ? Opcode::setSecurityPanic : Opcode::setSecurityMode;
    m_bus.dropNext(opcode, 1000);
    if (mode == kPanic) {
        SecurityMenuBarItem* menu = panel->menu();
        QTest::mousePress(menu->sos(), Qt::LeftButton);
        for (int i = 0; i < 5; ++i)
            menu->slotsDelayPanic();
        QVERIFY(m_window->findPage("Security Panic")->isVisible());
    } else {
        for (SecurityModeItem* tile : panel->modeTiles()) {
            if (tile->getMode() == mode) {
                SecurityUnlockDlg::answerNext(DemoProject::kUnlockPassword);
                emit tile->signalsPressed();
            }
        }
    }
    const int sent = m_bus.receivedCount();
    panel->slotsSetStatus();
    QVERIFY(settleBus(m_bus));
    QVERIFY(panel->isSetExchangeRunning());
    QVERIFY(m_bus.receivedCount() > sent);

    const QString unexpected = switchFails(failure);
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected));
    QVERIFY(panel);
    QVERIFY(panel->isSetExchangeRunning());
    m_bus.dropNext(opcode, 0);
    QVERIFY(tickUntil(m_bus, [&] { return panel->isFinished(); }, [&] { panel->slotsSetStatus(); }));
    if (mode == kPanic)
        QCOMPARE(module().lastPanic(1), kPanic);
    else
        QCOMPARE(module().mode(1), kAway);
}

void FailedSwitch::settlingPanelMessageLogged_data() { addFailureRows(); }

// "Room service" comes in and settles over the switch: it is logged once its switch has stayed
// put for the settling time.
void FailedSwitch::settlingPanelMessageLogged()
{
    QFETCH(int, failure);
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_message_log"));
    SimPanelMessages panelMessages(m_bus, DemoProject::kPanelSubnet, DemoProject::kPanelDevice,
                                   {{quint8(DemoProject::kRoomServiceSwitch), 1}});
    QVERIFY(panelMessages.sendNext() > 0);
    QVERIFY(settleBus(m_bus));
    QCOMPARE(m_window->pendingSwitchCount(), 1);
    m_now += 10;
    QVERIFY(QMetaObject::invokeMethod(m_window, "slotsUniversalSwitch"));
    QCOMPARE(messageLogRows(DemoProject::kRoomServiceSwitch), 0);

    const QString unexpected = switchFails(failure);
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected));
    m_now += 10;
    QVERIFY(QMetaObject::invokeMethod(m_window, "slotsUniversalSwitch"));
    QCOMPARE(m_window->pendingSwitchCount(), 0);
    QCOMPARE(messageLogRows(DemoProject::kRoomServiceSwitch), 1);
}

void FailedSwitch::pageAndTypedFieldsKept_data() { addFailureRows(); }

// The user types on "Network Setting" and picks the failing project in its list: the page
// stays on show with what was typed, and the list shows the open project again.
void FailedSwitch::pageAndTypedFieldsKept()
{
    QFETCH(int, failure);
    emit gl_socket.signalsPageIdChanged("Network Setting", "Network Setting");
    auto* page = qobject_cast<PageSettingNetwork*>(m_window->findPage("Network Setting"));
    QVERIFY(page && page->isVisible());
    QVERIFY(settleBus(m_bus));
    page->routerDomainEdit()->setText("typed.router");
    page->passwordEdit()->setText("zz77");

    QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    if (failure == Cancelled)
        OVUMessageBox::answerNext(OVUMessageBox::AnswerCancel);
    page->projectCombo()->setCurrentIndex(page->projectCombo()->findText(kProjects[failure]));
    QCOMPARE(currentProjectName(), QString(DemoProject::kName));
    QCOMPARE(notices.size(), failure == Cancelled ? 0 : 1);
    QCOMPARE(pages.size(), 0);
    QVERIFY(page->isVisible());
    QCOMPARE(page->projectCombo()->currentText(), QString(DemoProject::kName));
    QCOMPARE(page->routerDomainEdit()->text(), QString("typed.router"));
    QCOMPARE(page->passwordEdit()->text(), QString("zz77"));
}

void FailedSwitch::databaseCheckGoesOn_data() { addFailureRows(); }

// The whole-file check of the open project, running as the switch begins, reports on it after
// the switch failed.
void FailedSwitch::databaseCheckGoesOn()
{
    QFETCH(int, failure);
    const QString path = projectDatabasePath(DemoProject::kName);
    QSignalSpy finished(&databaseCheck(), &DatabaseCheck::finished);
    databaseCheck().start(path);
    QVERIFY(databaseCheck().isRunning());
    const QString unexpected = switchFails(failure);
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected));
    // Delivers a result not delivered yet: none when the check was dropped.
    databaseCheck().waitForFinished();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(0).toString(), path);
    QCOMPARE(finished.first().at(1).toBool(), true);
}

// A switch to a sound project ends the open one while its own file is still open, so that what
// its exchanges store as they stop stays there; the chosen project is checked behind the program.
void FailedSwitch::switchEndsTheOpenProjectOnItsOwnFile()
{
    const QString demo = projectDatabasePath(DemoProject::kName);
    const QString other = "Sound House";
    QVERIFY(QDir().mkpath(projectFolderPath(other)));
    QVERIFY(gl_sqlite3db.execDML("vacuum into ?", {projectDatabasePath(other)}));
    QVERIFY(addProject(other));

    QStringList openWhenEnded;
    QSignalSpy announced(&gl_socket, &BroadcastSocket::signalsProjectStateChanged);
    const QMetaObject::Connection ended = connect(&gl_socket, &BroadcastSocket::signalsProjectClosing, this,
        [&] { openWhenEnded << gl_sqlite3db.databaseName() << QString::number(announced.size()); });
    QSignalSpy finished(&databaseCheck(), &DatabaseCheck::finished);
    m_window->setProjectChooser([other](QString, QString& chosen) {
        chosen = other;
        return true;
    });
    m_window->getMenuBar()->labelProject_pressed();
    disconnect(ended);
    QCOMPARE(currentProjectName(), other);
    QCOMPARE(openWhenEnded, (QStringList{demo, "0"}));
    QCOMPARE(announced.size(), 1);
    QCOMPARE(gl_sqlite3db.databaseName(), projectDatabasePath(other));
    databaseCheck().waitForFinished();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(0).toString(), projectDatabasePath(other));
}

QTEST_MAIN(FailedSwitch)
#include "tst_failed_switch.moc"
