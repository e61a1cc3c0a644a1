// The alarm pop-up on a real X display of its own (the whole program on a 1024 x 600 panel,
// the demonstration house against the simulator's default devices), with no window manager,
// as on a bare wall panel, and, in a second run, under a window manager, as on a desktop:
// while the pop-up shows, it lies above every dialog of the menu bar, opened before it or
// after it or raised again, above any other window of the program shown meanwhile, and above
// the main window when that is tapped beside it, so that its fields can be read; a new alarm
// brings it above another program's window. Keys the user types into a password prompt while
// an alarm comes go on reaching the prompt; keys typed into the pop-up reach its remark, and
// none of them hides or answers it.

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "DemoPanelTest.h"
#include "LivingRoomTiles.h"
#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLineEdit.h"
#include "messages/AlarmDlg.h"
#include "messages/MessageBar.h"
#include "security/SecurityModeItem.h"
#include "security/SecurityUnlockDlg.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "shell/MyDialog.h"
#include "sim/SimFrame.h"
#include "sim/demo/DemoProject.h"
#include "support/OwnXServerMain.h"
#include "support/OwnXServerTaps.h"

namespace
{
// Only a guard against a window that never comes: a window that comes ends the wait. A row
// that fails ends on one such wait; the test's time-out leaves room for every row to fail.
const int kGuardMs = 30000;
} // namespace

class AlarmStacking : public DemoPanelTest
{
    Q_OBJECT

public:
    using DemoPanelTest::DemoPanelTest;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void popUpAboveDialogs_data();
    void popUpAboveDialogs();
    void popUpAboveMainWindow_data();
    void popUpAboveMainWindow();
    void newAlarmShowsPopUpWhole_data();
    void newAlarmShowsPopUpWhole();
    void keysStayWithThePrompt_data();
    void keysStayWithThePrompt();
    void noKeyAnswersThePopUp_data();
    void noKeyAnswersThePopUp();

private:
    AlarmDlg* popUp() const;
    // The hall panel's "Fire" alarm, from the bus to the program's link.
    bool sendFire();
    // Everything the program set going has run, and the display and the window manager have
    // done all it asked of them.
    bool windowManagerCaughtUp() const;
    // The pop-up's window lies above the other one in the display's stacking order, once
    // everything the program and the window manager were asked has been done.
    bool popUpAbove(QWidget* popup, QWidget* other) const;
    // The pop-up is mapped, wholly on the screen, with no window over it, above the main window.
    bool popUpWholeOnTop(AlarmDlg* popup) const;
    // What keeps the pop-up from being whole on top, for a failure's message.
    QString whatHidesPopUp(AlarmDlg* popup) const;
};

namespace
{
// The window lies over one of the fields of the pop-up that show the alarm.
bool overFields(const QRect& onScreen, AlarmDlg* popup)
{
    for (QWidget* field : {static_cast<QWidget*>(popup->recvTimeEdit()), static_cast<QWidget*>(popup->roomEdit()),
                           static_cast<QWidget*>(popup->panelEdit()), static_cast<QWidget*>(popup->messageEdit())}) {
        if (onScreen.intersects(QRect(field->mapToGlobal(QPoint(0, 0)), field->size())))
            return true;
    }
    return false;
}

bool shownOnScreen(QWidget* window)
{
    return QTest::qWaitFor([window] { return window->isVisible(); }, kGuardMs)
        && QTest::qWaitForWindowExposed(window, kGuardMs);
}

// Counts the releases of a mouse button that reach a window's widgets.
class TapCounter : public QObject
{
public:
    explicit TapCounter(QWidget* window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~TapCounter() override { qApp->removeEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() == m_window)
            ++m_count;
        return false;
    }

private:
    QWidget* m_window;
    int m_count = 0;
};

// Counts the key presses (or releases) that reach the program (each once, at the window that
// takes it).
class KeyCounter : public QObject
{
public:
    explicit KeyCounter(QEvent::Type type = QEvent::KeyPress)
        : m_type(type)
    {
        qApp->installEventFilter(this);
    }
    ~KeyCounter() override { qApp->removeEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == m_type && watched->isWindowType())
            ++m_count;
        return false;
    }

private:
    QEvent::Type m_type;
    int m_count = 0;
};
} // namespace

void AlarmStacking::initTestCase()
{
    if (!startOnPanel(kPanelWidth, kPanelHeight, kGuardMs))
        return;
    QVERIFY(gl_socket.udpLocalPort() != 0);
}

void AlarmStacking::cleanupTestCase()
{
    closePanel();
}

void AlarmStacking::init()
{
    QVERIFY(m_window);
    popUp()->hide();
    QVERIFY(!QApplication::activeModalWidget());
}

// A step that failed leaves no button held for the next.
void AlarmStacking::cleanup()
{
    letGoOfPointer();
}

AlarmDlg* AlarmStacking::popUp() const
{
    auto* messages = qobject_cast<MessageBar*>(m_window->getMessageBar());
    return messages ? messages->alarmDialog() : nullptr;
}

bool AlarmStacking::sendFire()
{
    const QByteArray fire = SimFrame::command(SimFrame::hostBytes(m_bus.address()), DemoProject::kPanelSubnet,
                                              DemoProject::kPanelDevice, 0x0000, Opcode::setUniversalSwitch, 0xFF,
                                              0xFF, QByteArray(1, char(DemoProject::kFireSwitch)) + QByteArray(1, char(1)));
    return m_bus.sendRaw(fire, QHostAddress(QHostAddress::LocalHost), gl_socket.udpLocalPort());
}

bool AlarmStacking::windowManagerCaughtUp() const
{
    settleProgram();
    // The main window stays managed throughout (shown or minimised).
    return m_x.windowManagerCaughtUp(quint32(m_window->winId()), kGuardMs);
}

bool AlarmStacking::popUpAbove(QWidget* popup, QWidget* other) const
{
    return windowManagerCaughtUp() && m_x.above(quint32(popup->winId()), quint32(other->winId()));
}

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
    AlarmDlg* popup = popUp();
    QVERIFY(popup);

    if (order != "under") {
        QVERIFY(sendFire());
        QVERIFY2(shownOnScreen(popup), "the pop-up never showed");
    }

    // Inside the dialog's own loop; whatever happens there, the dialog is closed so its run
    // ends, and what it found is checked once the run is over. With no dialog run, the check
    // goes with the row.
    bool ran = false;
    QString failure;
    QPointer<QWidget> modal;
    QObject row;
    QTimer::singleShot(0, &row, [&] {
        ran = true;
        modal = QApplication::activeModalWidget();
        if (!modal) {
            failure = "no dialog open";
            return;
        }
        const auto above = [&](QWidget* other, const QString& what) {
            if (!failure.isEmpty())
                return;
            if (!overFields(m_x.onScreen(quint32(other->winId())), popup))
                failure = what + " lies beside the pop-up's fields";
            else if (!popUpAbove(popup, other))
                failure = what + " lies above the pop-up";
        };
        if (!QTest::qWaitForWindowExposed(modal, kGuardMs))
            failure = "the dialog never showed";
        if (failure.isEmpty() && order == "under") {
            if (!sendFire())
                failure = "alarm not sent";
            else if (!shownOnScreen(popup))
                failure = "the pop-up never showed";
        }
        above(modal, "the dialog");
        if (failure.isEmpty() && order == "raised") {
            modal->raise();
            modal->activateWindow();
            above(modal, "the raised dialog");
        }
        if (failure.isEmpty() && order == "window") {
            MyDialog other;
            other.setGeometry(QRect(QPoint(0, 0), QSize(400, 200)).translated(popup->geometry().center() - QPoint(200, 100)));
            other.show();
            if (!QTest::qWaitForWindowExposed(&other, kGuardMs))
                failure = "the other window never showed";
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
    QVERIFY2(ran, "no dialog ran");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(!QApplication::activeModalWidget());
}

void AlarmStacking::popUpAboveMainWindow_data()
{
    // The pop-up came while the settings lock was open, and the lock was closed.
    QTest::addColumn<bool>("overDialog");
    QTest::newRow("pop-up over the main window") << false;
    QTest::newRow("pop-up left by the dialog it came over") << true;
}

// A tap on the main window beside the pop-up leaves the pop-up above it (a window manager
// raises the window tapped); a new alarm brings the pop-up above another program's window.
void AlarmStacking::popUpAboveMainWindow()
{
    QFETCH(bool, overDialog);
    AlarmDlg* popup = popUp();
    QVERIFY(popup);
    if (overDialog) {
        bool ran = false;
        bool shown = false;
        QObject row;
        QTimer::singleShot(0, &row, [&] {
            ran = true;
            QWidget* modal = QApplication::activeModalWidget();
            shown = modal && sendFire() && shownOnScreen(popup);
            if (modal)
                modal->close();
        });
        MenuBar* bar = m_window->getMenuBar();
        bar->slotsUnlock();
        bar->labelSetting_pressed();
        QVERIFY2(ran, "no dialog ran");
        QVERIFY2(shown, "the pop-up never showed over the dialog");
        settleProgram();
    } else {
        QVERIFY(sendFire());
    }
    QVERIFY2(shownOnScreen(popup), "the pop-up never showed");
    QVERIFY2(popUpAbove(popup, m_window), "the pop-up showed under the main window");

    const QRect covered = popup->frameGeometry();
    const QPoint beside(covered.left() / 2, kPanelHeight / 2);
    QVERIFY2(covered.left() > 0 && !covered.contains(beside), "no room beside the pop-up");
    TapCounter taps(m_window);
    const QPoint inWindow = beside - m_x.originOnScreen(quint32(m_window->winId()));
    QVERIFY2(m_pointer->tap(m_window, inWindow), qPrintable(m_pointer->error()));
    QVERIFY2(QTest::qWaitFor([&taps] { return taps.count() > 0; }, kGuardMs), "the tap never reached the main window");
    QVERIFY2(popup->isVisible(), "the tap closed the pop-up");
    QVERIFY2(popUpAbove(popup, m_window), "the tapped main window went above the pop-up");

    const quint32 other = m_x.mapOtherWindow(covered);
    struct Destroy {
        const OwnXServer& x;
        quint32 window;
        ~Destroy() { x.destroyWindow(window); }
    } destroy{m_x, other};
    QVERIFY2(QTest::qWaitFor([&] {
        return windowManagerCaughtUp() && m_x.above(other, quint32(popup->winId()));
    }, kGuardMs), "another program's window never came over the pop-up");

    const int alarms = popup->getRecords().size();
    QVERIFY(sendFire());
    QVERIFY2(QTest::qWaitFor([&] { return popup->getRecords().size() > alarms; }, kGuardMs), "the next alarm never came");
    QVERIFY2(popup->isVisible(), "the pop-up went with the next alarm");
    QVERIFY2(windowManagerCaughtUp(), "the window manager never answered");
    QVERIFY2(m_x.above(quint32(popup->winId()), other), "the next alarm left the pop-up under another window");
    QVERIFY2(popUpAbove(popup, m_window), "the next alarm left the pop-up under the main window");
}

bool AlarmStacking::popUpWholeOnTop(AlarmDlg* popup) const
{
    const quint32 own = quint32(popup->winId());
    return windowManagerCaughtUp() && m_x.viewable(own) && m_x.viewable(quint32(m_window->winId()))
        && QRect(0, 0, kPanelWidth, kPanelHeight).contains(m_x.onScreen(own)) && m_x.uncovered(own)
        && m_x.above(own, quint32(m_window->winId()));
}

QString AlarmStacking::whatHidesPopUp(AlarmDlg* popup) const
{
    const quint32 own = quint32(popup->winId());
    const QRect at = m_x.onScreen(own);
    if (!m_x.viewable(own))
        return "the pop-up is not on the screen";
    if (!m_x.viewable(quint32(m_window->winId())))
        return "the pop-up shows without the main window";
    if (!QRect(0, 0, kPanelWidth, kPanelHeight).contains(at))
        return QString("the pop-up lies partly off the screen, at %1,%2 %3x%4")
            .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height());
    if (!m_x.uncovered(own))
        return "another window lies over the pop-up";
    return "the pop-up lies under the main window";
}

void AlarmStacking::newAlarmShowsPopUpWhole_data()
{
    // What the user did to the pop-up or the main window while an alarm was unanswered.
    QTest::addColumn<QString>("act");
    QTest::newRow("main window minimised") << "minimise";
    QTest::newRow("show desktop") << "desktop";
    QTest::newRow("pop-up dragged off the screen") << "drag";
}

// While an alarm is unanswered, a new alarm shows the pop-up whole on the screen and on top,
// whatever the window manager did to it or to the main window.
void AlarmStacking::newAlarmShowsPopUpWhole()
{
    QFETCH(QString, act);
    if (act != "drag" && !m_x.hasWindowManager())
        QSKIP("without a window manager nothing minimises a window or shows the desktop");
    AlarmDlg* popup = popUp();
    QVERIFY(popup);
    const quint32 own = quint32(popup->winId());
    const quint32 main = quint32(m_window->winId());
    QVERIFY(sendFire());
    QVERIFY2(shownOnScreen(popup), "the pop-up never showed");
    QVERIFY2(QTest::qWaitFor([&] { return popUpWholeOnTop(popup); }, kGuardMs),
             qPrintable("first alarm: " + whatHidesPopUp(popup)));

    // Whatever the act leaves behind is undone for the next rows.
    struct Undo {
        const OwnXServer& x;
        MainWindow* window;
        ~Undo()
        {
            x.showDesktop(false);
            if (window->isMinimized())
                window->showNormal();
        }
    } undo{m_x, m_window};
    if (act == "minimise") {
        m_x.iconify(main);
        QVERIFY2(QTest::qWaitFor([&] { return windowManagerCaughtUp() && !m_x.viewable(own) && !m_x.viewable(main); },
                                 kGuardMs),
                 qPrintable(QString("the window manager never minimised the main window with its pop-up "
                                    "(main window %1, pop-up %2)")
                                .arg(m_x.viewable(main) ? "shown" : "minimised", m_x.viewable(own) ? "shown" : "hidden")));
    } else if (act == "desktop") {
        m_x.showDesktop(true);
        QVERIFY2(QTest::qWaitFor([&] { return windowManagerCaughtUp() && !m_x.viewable(own) && !m_x.viewable(main); },
                                 kGuardMs),
                 "the window manager never showed the desktop");
    } else {
        // Dragged down until its buttons are off the screen.
        const QRect before = m_x.onScreen(own);
        m_x.moveWindow(own, QPoint(before.x(), kPanelHeight - 150));
        QVERIFY2(QTest::qWaitFor([&] { return windowManagerCaughtUp() && m_x.onScreen(own).top() > kPanelHeight - 200; },
                                 kGuardMs),
                 "the pop-up was never moved");
    }
    // What the display said of it has reached the program, as it has by the time a user's act
    // is followed by an alarm.
    QVERIFY2(QTest::qWaitFor([&] {
        if (act == "drag")
            return popup->frameGeometry().top() > kPanelHeight - 200;
        return !popup->windowHandle()->isExposed() && !m_window->windowHandle()->isExposed();
    }, kGuardMs), "the program never learnt what the window manager did");

    const int alarms = popup->getRecords().size();
    QVERIFY(sendFire());
    QVERIFY2(QTest::qWaitFor([&] { return popup->getRecords().size() > alarms; }, kGuardMs), "the next alarm never came");
    QVERIFY2(QTest::qWaitFor([&] { return popUpWholeOnTop(popup); }, kGuardMs),
             qPrintable("after the new alarm " + whatHidesPopUp(popup)));
    QVERIFY(popup->isVisible());
}

void AlarmStacking::keysStayWithThePrompt_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("password");
    // The pop-up showed an earlier alarm before the prompt opened.
    QTest::addColumn<bool>("shown");
    for (bool shown : {false, true}) {
        const char* before = shown ? ", pop-up shown before" : "";
        QTest::newRow(qPrintable(QString("settings lock%1").arg(before))) << "lock" << "kub304" << shown;
        QTest::newRow(qPrintable(QString("security zone%1").arg(before)))
            << "zone" << QString(DemoProject::kUnlockPassword) << shown;
    }
}

// The user types a password into a prompt and an alarm comes halfway: every key, the Return
// too, reaches the prompt, which takes the password; the pop-up shows on top, its alarms
// unanswered, until the user taps its Ok.
void AlarmStacking::keysStayWithThePrompt()
{
    QFETCH(QString, prompt);
    QFETCH(QString, password);
    QFETCH(bool, shown);
    AlarmDlg* popup = popUp();
    QVERIFY(popup);
    SecurityModeItem* away = nullptr;
    if (prompt == "zone") {
        PageRoomOperate* page = LivingRoom::open(m_window, m_bus, LivingRoom::kSecurityTab);
        QVERIFY(page);
        auto* zone = qobject_cast<SecurityItem*>(LivingRoom::tile(page, LivingRoom::kSecurityTab));
        QVERIFY(zone);
        for (SecurityModeItem* tile : zone->modeTiles()) {
            if (tile->getMode() == 2)
                away = tile;
        }
        QVERIFY(away);
    }
    struct Home {
        ~Home() { emit gl_socket.signalsPageIdChanged("Home", "Home", "", ""); }
    } home;
    int alarms = 0;
    if (shown) {
        QVERIFY(sendFire());
        QVERIFY2(shownOnScreen(popup), "the pop-up never showed");
        alarms = popup->getRecords().size();
    }

    const QString first = password.left(password.size() / 2);
    bool ran = false;
    QString failure;
    QObject row;
    QTimer::singleShot(0, &row, [&] {
        ran = true;
        QPointer<UnlockDlg> dialog = qobject_cast<UnlockDlg*>(QApplication::activeModalWidget());
        KeyCounter keys;
        const auto typed = [&](const QString& text, int presses) {
            return m_x.type(text) && QTest::qWaitFor([&] { return keys.count() >= presses; }, kGuardMs);
        };
        const auto steps = [&]() -> QString {
            if (!dialog)
                return "no password prompt open";
            if (!QTest::qWaitForWindowExposed(dialog, kGuardMs))
                return "the prompt never showed";
            const auto overPrompt = [&] {
                QWindow* own = popup->windowHandle();
                return own->transientParent() == dialog->windowHandle() && own->isExposed();
            };
            if (shown && !QTest::qWaitFor(overPrompt, kGuardMs))
                return "the pop-up never came over the prompt";
            if (!QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == dialog->windowHandle(); }, kGuardMs))
                return "the prompt never took the keyboard";
            if (!typed(first, first.size()))
                return "the first keys never reached the program";
            if (dialog->passwordEdit()->text() != first)
                return "the prompt lost the first keys";
            if (!sendFire() || !QTest::qWaitFor([&] { return popup->getRecords().size() > alarms; }, kGuardMs))
                return "the alarm never came";
            if (!shownOnScreen(popup) || !windowManagerCaughtUp())
                return "the pop-up never showed";
            alarms = popup->getRecords().size();
            if (!typed(password.mid(first.size()), password.size()) || !m_x.pressReturn()
                || !QTest::qWaitFor([&] { return keys.count() > password.size(); }, kGuardMs))
                return "the last keys never reached the program";
            settleProgram();
            const QString got = dialog ? dialog->passwordEdit()->text() : QString();
            if (got != password)
                return QString("the prompt got \"%1\" of \"%2\"").arg(got, password);
            if (!dialog || dialog->isVisible() || dialog->result() != QDialog::Accepted)
                return "the Return never confirmed the password";
            return QString();
        };
        failure = steps();
        if (dialog && dialog->isVisible())
            dialog->close();
    });

    if (away) {
        emit away->signalsPressed();
    } else {
        MenuBar* bar = m_window->getMenuBar();
        bar->slotsUnlock();
        bar->labelSetting_pressed();
    }
    QVERIFY2(ran, "no prompt ran");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY2(popup->isVisible() && popup->getRecords().size() == alarms && alarms > 0,
             "a key meant for the prompt answered the alarm");
    QVERIFY2(QTest::qWaitFor([&] { return popUpWholeOnTop(popup); }, kGuardMs), qPrintable(whatHidesPopUp(popup)));

    // The user's own tap answers it.
    QtMaterialFlatButton* ok = popup->okButton();
    QVERIFY2(m_pointer->tap(ok), qPrintable(m_pointer->error()));
    QVERIFY2(QTest::qWaitFor([&] { return !popup->isVisible(); }, kGuardMs), "a tap on Ok never answered the alarm");
    QCOMPARE(popup->result(), int(QDialog::Accepted));
}

void AlarmStacking::noKeyAnswersThePopUp_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("Escape") << "escape";
    QTest::newRow("Space") << "space";
    QTest::newRow("Return") << "return";
}

// With the keyboard on the pop-up, what the user types goes into its remark and no key hides
// or answers it; the user's tap on its Ok stores the remark.
void AlarmStacking::noKeyAnswersThePopUp()
{
    QFETCH(QString, key);
    AlarmDlg* popup = popUp();
    QVERIFY(popup);
    QVERIFY(sendFire());
    QVERIFY2(shownOnScreen(popup), "the pop-up never showed");
    const int alarms = popup->getRecords().size();
    popup->activateWindow();
    QVERIFY2(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == popup->windowHandle(); }, kGuardMs),
             "the pop-up never took the keyboard");

    KeyCounter releases(QEvent::KeyRelease);
    QSignalSpy stored(&gl_socket, &BroadcastSocket::signalsUpdateMessage);
    QVERIFY(m_x.type("ok"));
    if (key == "escape")
        QVERIFY(m_x.pressEscape());
    else if (key == "return")
        QVERIFY(m_x.pressReturn());
    else
        QVERIFY(m_x.type(" "));
    QVERIFY(m_x.type("ay"));
    QVERIFY2(QTest::qWaitFor([&] { return releases.count() >= 5; }, kGuardMs), "the keys never reached the program");
    settleProgram();
    QVERIFY2(popup->isVisible(), "a key hid the pop-up");
    QVERIFY2(stored.isEmpty() && popup->getRecords().size() == alarms, "a key answered the alarm");
    const QString remark = key == "space" ? "ok ay" : "okay";
    QCOMPARE(popup->remarkEdit()->text(), remark);

    QVERIFY2(m_pointer->tap(popup->okButton()), qPrintable(m_pointer->error()));
    QVERIFY2(QTest::qWaitFor([&] { return !popup->isVisible(); }, kGuardMs), "a tap on Ok never answered the alarm");
    QCOMPARE(popup->result(), int(QDialog::Accepted));
    QVERIFY(!stored.isEmpty());
    QCOMPARE(QString::fromUtf8(stored.last().at(0).value<messageRecord>().message_log_remark), remark);
}

int main(int argc, char** argv)
{
    return runOnOwnXServer<AlarmStacking>(argc, argv, kPanelWidth, kPanelHeight, kGuardMs);
}

#include "tst_alarm_stacking.moc"
