// The alarm pop-up over the dialogs of the menu bar on a real X display of its own, with no
// window manager, as on a bare wall panel (the whole program on a 1024 x 600 panel, the
// demonstration house against the simulator's default devices): while the pop-up shows, it
// lies above every dialog, opened before it or after it or raised again, and above any other
// window of the program shown meanwhile, so that its fields can be read.

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include "DemoHouseStart.h"
#include "DemoWindow.h"
#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "material/QtMaterialLineEdit.h"
#include "messages/AlarmDlg.h"
#include "messages/MessageBar.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "shell/MyDialog.h"
#include "sim/SimFrame.h"
#include "sim/demo/DemoProject.h"
#include "support/OwnXServer.h"

namespace
{
const int kPanelWidth = 1024;
const int kPanelHeight = 600;
// Only a guard against a window that never comes: a window that comes ends the wait.
const int kGuardMs = 60000;
} // namespace

class AlarmStacking : public QObject
{
    Q_OBJECT

public:
    explicit AlarmStacking(const OwnXServer& x)
        : m_x(x)
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void popUpAboveDialogs_data();
    void popUpAboveDialogs();

private:
    // The hall panel's "Fire" alarm, from the bus to the program's link.
    bool sendFire();
    // The pop-up's window lies above the other one in the display's stacking order.
    bool popUpAbove(QWidget* popup, QWidget* other) const;

    const OwnXServer& m_x;
    QTemporaryDir m_dir;
    BusSimulator m_bus;
    MainWindow* m_window = nullptr;
};

void AlarmStacking::initTestCase()
{
    if (!m_x.running())
        QSKIP(qPrintable("no X server of its own: " + m_x.error()));
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(startDemoHouse(m_dir.path(), m_bus, &error), qPrintable(error));
    m_window = openWindowOnPanel(kPanelWidth, kPanelHeight);
    QVERIFY(m_window);
}

void AlarmStacking::cleanupTestCase()
{
    delete m_window;
    m_window = nullptr;
    gl_socket.closeSocket();
    gl_sqlite3db.close();
}

bool AlarmStacking::sendFire()
{
    const QByteArray fire = SimFrame::command(SimFrame::hostBytes(m_bus.address()), DemoProject::kPanelSubnet,
                                              DemoProject::kPanelDevice, 0x0000, Opcode::setUniversalSwitch, 0xFF,
                                              0xFF, QByteArray(1, char(DemoProject::kFireSwitch)) + QByteArray(1, char(1)));
    return m_bus.sendRaw(fire, QHostAddress(QHostAddress::LocalHost), gl_socket.udpLocalPort());
}

bool AlarmStacking::popUpAbove(QWidget* popup, QWidget* other) const
{
    const QVector<quint32> stack = m_x.stackedWindows();
    const int popupAt = stack.indexOf(quint32(popup->winId()));
    const int otherAt = stack.indexOf(quint32(other->winId()));
    return popupAt >= 0 && otherAt >= 0 && popupAt > otherAt;
}

namespace
{
// What was set going has run and every request the program made has reached the display:
// asking for the pointer waits for the display's answer, which comes after all of them.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCursor::pos();
}

// The window lies over one of the fields of the pop-up that show the alarm.
bool overFields(QWidget* window, AlarmDlg* popup)
{
    const QRect onScreen = window->frameGeometry();
    for (QWidget* field : {static_cast<QWidget*>(popup->recvTimeEdit()), static_cast<QWidget*>(popup->roomEdit()),
                           static_cast<QWidget*>(popup->panelEdit()), static_cast<QWidget*>(popup->messageEdit())}) {
        if (onScreen.intersects(QRect(field->mapToGlobal(QPoint(0, 0)), field->size())))
            return true;
    }
    return false;
}
} // namespace

void AlarmStacking::popUpAboveDialogs_data()
{
    QTest::addColumn<QString>("dialog");
    // "over": the dialog is opened while the pop-up shows; "under": the pop-up comes while the
    // dialog is open; "raised": the dialog, opened over the pop-up, is raised again (as a second
    // press on a locked input does); "window": another window of the program is shown while both
    // are open, one that blocks nothing.
    QTest::addColumn<QString>("order");
    const struct {
        const char* name;
        const char* dialog;
    } dialogs[] = {{"settings lock", "lock"}, {"network style chooser", "network"}, {"project chooser", "project"}};
    for (const auto& d : dialogs) {
        QTest::newRow(qPrintable(QString("%1 opened over the pop-up").arg(d.name))) << QString(d.dialog) << "over";
        QTest::newRow(qPrintable(QString("pop-up opened over the %1").arg(d.name))) << QString(d.dialog) << "under";
    }
    QTest::newRow("settings lock raised again over the pop-up") << "lock" << "raised";
    QTest::newRow("a window shown over the pop-up that blocks nothing") << "lock" << "window";
}

// A window above the pop-up would cover fields of it; the pop-up must be the one above, and
// stay so while it shows.
void AlarmStacking::popUpAboveDialogs()
{
    QFETCH(QString, dialog);
    QFETCH(QString, order);
    auto* messages = qobject_cast<MessageBar*>(m_window->getMessageBar());
    QVERIFY(messages);
    AlarmDlg* popup = messages->alarmDialog();
    popup->hide();
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(gl_socket.udpLocalPort() != 0);

    if (order != "under") {
        QVERIFY(sendFire());
        QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), kGuardMs);
        QVERIFY(QTest::qWaitForWindowExposed(popup, kGuardMs));
    }

    // Inside the dialog's own loop; whatever happens there, the dialog is closed so its run ends.
    QString failure;
    QPointer<QWidget> modal;
    QTimer::singleShot(0, this, [&] {
        modal = QApplication::activeModalWidget();
        if (!modal) {
            failure = "no dialog open";
            return;
        }
        const auto above = [&](QWidget* other, const QString& what) {
            if (!failure.isEmpty())
                return;
            if (!overFields(other, popup))
                failure = what + " lies beside the pop-up's fields";
            else if (!QTest::qWaitFor([&] { return popUpAbove(popup, other); }, kGuardMs))
                failure = what + " lies above the pop-up";
            // Still so once everything the showing set going has reached the display.
            settle();
            if (failure.isEmpty() && !popUpAbove(popup, other))
                failure = what + " went above the pop-up again";
        };
        if (!QTest::qWaitForWindowExposed(modal, kGuardMs))
            failure = "the dialog never showed";
        if (failure.isEmpty() && order == "under") {
            if (!sendFire())
                failure = "alarm not sent";
            else if (!QTest::qWaitFor([popup] { return popup->isVisible(); }, kGuardMs)
                     || !QTest::qWaitForWindowExposed(popup, kGuardMs))
                failure = "the pop-up never showed";
        }
        above(modal, "the dialog");
        if (failure.isEmpty() && order == "raised") {
            modal->raise();
            modal->activateWindow();
            settle();
            above(modal, "the raised dialog");
        }
        if (failure.isEmpty() && order == "window") {
            MyDialog other;
            other.setGeometry(QRect(QPoint(0, 0), QSize(400, 200)).translated(popup->geometry().center() - QPoint(200, 100)));
            other.show();
            if (!QTest::qWaitForWindowExposed(&other, kGuardMs))
                failure = "the other window never showed";
            settle();
            above(&other, "the other window");
        }
        popup->hide();
        if (modal)
            modal->close();
    });

    MenuBar* bar = m_window->getMenuBar();
    bar->slotsUnlock();
    if (dialog == "network")
        bar->labelNetwork_pressed();
    else if (dialog == "project")
        bar->labelProject_pressed();
    else
        bar->labelSetting_pressed();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(!QApplication::activeModalWidget());
}

int main(int argc, char** argv)
{
    // Before the application: it connects to the display it finds then.
    OwnXServer x;
    x.start(kPanelWidth, kPanelHeight);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    AlarmStacking test(x);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_alarm_stacking.moc"
