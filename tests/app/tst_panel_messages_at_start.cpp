// The demonstration as a new user first sees it: the simulator raises the hall panel's messages
// while the program, just started, stays on its home page. The "Fire" alarm reaches it although
// it has sent the gateway nothing, as a gateway's broadcast reaches every controller on its
// network.

#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include "DemoHouseStart.h"
#include "DemoWindow.h"
#include "link/BroadcastSocket.h"
#include "messages/AlarmDlg.h"
#include "messages/MessageBar.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "sim/SimPanelMessages.h"
#include "sim/demo/DemoProject.h"

namespace
{
// Only a guard against what never comes: what comes ends the wait.
const int kGuardMs = 60000;
} // namespace

class PanelMessagesAtStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void alarmReachesTheHomePage();

private:
    QTemporaryDir m_dir;
    BusSimulator m_bus;
    MainWindow* m_window = nullptr;
};

void PanelMessagesAtStart::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The port the program and the simulator agree on, as rur --simulator and rur-sim do: a
    // free one, given up just before the program binds it as its own.
    QUdpSocket held;
    QVERIFY(held.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const quint16 controller = held.localPort();
    QString error;
    QVERIFY2(startDemoHouse(m_dir.path(), m_bus, &error, controller), qPrintable(error));
    held.close();
    m_window = openWindowOnPanel(1024, 600);
    QVERIFY(m_window);
    // The window opened the link as it was built.
    QCOMPARE(gl_socket.udpLocalPort(), controller);
}

void PanelMessagesAtStart::cleanupTestCase()
{
    delete m_window;
    m_window = nullptr;
    gl_socket.closeSocket();
    gl_sqlite3db.close();
}

void PanelMessagesAtStart::alarmReachesTheHomePage()
{
    MenuBar* menu = m_window->getMenuBar();
    QVERIFY(QTest::qWaitFor([menu] { return menu->currentPage().id == "Home"; }, kGuardMs));
    // The program has said nothing to the gateway: the gateway does not know where it is.
    QCOMPARE(m_bus.datagramsFrom(gl_socket.udpLocalPort()), 0);

    SimPanelMessages panel(m_bus, quint8(DemoProject::kPanelSubnet), quint8(DemoProject::kPanelDevice),
                           DemoProject::panelSteps());
    QCOMPARE(panel.sendNext(), 1); // "Fire"
    auto* messages = qobject_cast<MessageBar*>(m_window->getMessageBar());
    QVERIFY(messages);
    QVERIFY2(QTest::qWaitFor([messages] { return !messages->items().isEmpty(); }, kGuardMs),
             "the alarm never reached the message bar");
    AlarmDlg* popUp = messages->alarmDialog();
    QVERIFY(popUp->isVisible());
    QCOMPARE(popUp->getRecords().size(), 1);
    QCOMPARE(popUp->getCurrentRecord().message_type, 1);
    QCOMPARE(popUp->getCurrentRecord().room_id, DemoProject::kLivingRoom);
    QCOMPARE(menu->currentPage().id, QString("Home"));
}

QTEST_MAIN(PanelMessagesAtStart)
#include "tst_panel_messages_at_start.moc"
