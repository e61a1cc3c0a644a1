// Keys held on an X display of the test's own (the whole program on a 1024 x 600 panel, the
// demonstration house against the simulator's default devices), with no window manager and, in
// a second run, under one. On the room editor's locked security tab a real tap on "Change
// Password" asks for the room's unlock password; typed, and Return pressed once or held while
// the display repeats it, as a user's keyboard does: the prompt is answered, the tab unlocked,
// and nothing else opens or warns. One Return answers one dialog, however long it is held.
// Unlocked, "Change Password" opens the password dialog: a wrong old password typed, and Return
// held, it is refused once, with one notice, and the dialog stays open.
// Keys and taps are made through the display (XTest), so they reach the window that has the
// keyboard there, as a user's do.

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

#include "DemoPanelTest.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialSnackbar.h"
#include "material/QtMaterialTabs.h"
#include "security/SecurityPasswordDlg.h"
#include "security/SecurityUnlockDlg.h"
#include "setup/PageSettingRoomManagerEdit.h"
#include "setup/PageSettingRoomManagerSecurity.h"
#include "shell/MainWindow.h"
#include "shell/UnlockDlg.h"
#include "support/OwnXServerMain.h"
#include "support/OwnXServerTaps.h"
#include "support/WhenShown.h"

namespace
{
// Only a guard against input that never takes effect: input that does ends the wait.
const int kGuardMs = 30000;
const int kSecurityTab = 3;
const quint32 kReturnKeysym = 0xff0d;

// What the program is given of the Return key, as the window system hands it to its windows
// (before any filter of the program's own), and every window that shows besides the main
// window and the prompt: noted, and closed, so that nothing waits for an answer.
class ReturnWatch : public QObject
{
public:
    ReturnWatch(QWidget* main)
        : m_main(main)
    {
        qApp->installEventFilter(this);
    }
    ~ReturnWatch() override { qApp->removeEventFilter(this); }

    // Presses given to the prompt; presses and releases given to another window once the
    // prompt was hidden; of those presses, the ones marked as repeats.
    int toPrompt = 0;
    int pressesAfter = 0;
    int releasesAfter = 0;
    int markedAfter = 0;
    QStringList opened;
    QPointer<UnlockDlg> prompt;
    int prompts = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (!widget->isWindow() || widget == m_main || widget->windowType() == Qt::ToolTip)
                return false;
            if (auto* unlock = qobject_cast<UnlockDlg*>(widget); unlock && !prompt) {
                prompt = unlock;
                ++prompts;
                return false;
            }
            opened << widget->metaObject()->className();
            QPointer<QWidget> other = widget;
            QTimer::singleShot(0, this, [other] {
                if (other)
                    other->close();
            });
            return false;
        }
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWindowType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return)
            return false;
        if (prompt && prompt->isVisible() && watched == prompt->windowHandle()) {
            toPrompt += type == QEvent::KeyPress;
        } else if (prompts > 0 && (!prompt || !prompt->isVisible())) {
            if (type == QEvent::KeyPress) {
                ++pressesAfter;
                markedAfter += key->isAutoRepeat();
            } else {
                ++releasesAfter;
            }
        }
        return false;
    }

private:
    QWidget* m_main;
};

// The notices the program shows through its link while this lives.
class LinkNotices : public QObject
{
public:
    LinkNotices()
    {
        connect(&gl_socket, &BroadcastSocket::signalsInformation, this, [this] { ++count; });
    }

    int count = 0;
};

// The presses of Return the window system gives a window (before any filter of the program's
// own), and of those the ones marked as repeats.
class ReturnPresses : public QObject
{
public:
    explicit ReturnPresses(QWindow* window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~ReturnPresses() override { qApp->removeEventFilter(this); }

    int presses = 0;
    int marked = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && watched == m_window
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) {
            ++presses;
            marked += static_cast<QKeyEvent*>(event)->isAutoRepeat();
        }
        return false;
    }

private:
    QPointer<QWindow> m_window;
};
} // namespace

class HeldKeys : public DemoPanelTest
{
    Q_OBJECT

public:
    using DemoPanelTest::DemoPanelTest;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void oneReturnAnswersOnePrompt_data();
    void oneReturnAnswersOnePrompt();
    void heldReturnSubmitsTheFormOnce();

private:
    PageSettingRoomManagerSecurity* securityTab() const;
};

PageSettingRoomManagerSecurity* HeldKeys::securityTab() const
{
    auto* editor = qobject_cast<PageSettingRoomManagerEdit*>(m_window->findPage("Edit Room"));
    return editor ? qobject_cast<PageSettingRoomManagerSecurity*>(editor->tabPage(kSecurityTab)) : nullptr;
}

void HeldKeys::initTestCase()
{
    startOnPanel(kPanelWidth, kPanelHeight, kGuardMs);
}

void HeldKeys::cleanupTestCase()
{
    closePanel();
}

// The living room's security tab shown anew, and so locked.
void HeldKeys::init()
{
    QVERIFY(m_window);
    QVERIFY(m_pointer && !m_pointer->held());
    QVERIFY(!m_x.keyHeld());
    QVERIFY(!QApplication::activeModalWidget());
    UnlockDlg::clearAnswers();
    emit gl_socket.signalsPageIdChanged("Home", "Home");
    emit gl_socket.signalsPageIdChanged("Edit Room", "Edit Room", QString::number(DemoProject::kLivingRoom), "1");
    auto* editor = qobject_cast<PageSettingRoomManagerEdit*>(m_window->findPage("Edit Room"));
    QVERIFY(editor);
    editor->tabBar()->setCurrentIndex(kSecurityTab);
    PageSettingRoomManagerSecurity* tab = securityTab();
    QVERIFY(tab);
    QVERIFY(QTest::qWaitFor([tab] { return tab->changePasswordButton()->isVisible(); }, kGuardMs));
    QVERIFY2(!tab->isUnlocked(), "the security tab was not locked");
}

// A step that failed leaves no button or key held for the next.
void HeldKeys::cleanup()
{
    letGoOfPointer();
    QTRY_VERIFY_WITH_TIMEOUT(!m_x.keyHeld(), kGuardMs);
}

void HeldKeys::oneReturnAnswersOnePrompt_data()
{
    // How long Return is held; 0: pressed and let go at once. The display repeats it as a
    // release and a press at one time, which the platform marks as a repeat only when it reads
    // the two together; on a busy machine now and then it does not, and the longer hold gives
    // more such pairs.
    QTest::addColumn<int>("heldMs");
    QTest::newRow("one short Return") << 0;
    QTest::newRow("Return held 1.5 s") << 1500;
    QTest::newRow("Return held 6 s") << 6000;
}

// The prompt takes the typed password at the press of Return; the rest of the stroke, the
// repeats the display makes while Return is held and its release, reach the main window once
// the prompt closed, where "Change Password" has the keyboard, and do nothing there.
void HeldKeys::oneReturnAnswersOnePrompt()
{
    QFETCH(int, heldMs);
    PageSettingRoomManagerSecurity* tab = securityTab();
    QtMaterialFlatButton* button = tab->changePasswordButton();

    ReturnWatch watch(m_window);
    LinkNotices notices;

    QString failure;
    int result = -1;
    WhenShown<UnlockDlg> prompt([&](UnlockDlg* dialog) {
        connect(dialog, &MyDialog::signalsInformation, this, [&notices] { ++notices.count; });
        connect(dialog, &QDialog::finished, this, [&result](int answer) { result = answer; });
        QWindow* window = dialog->windowHandle();
        QtMaterialLineEdit* field = dialog->passwordEdit();
        if (!caughtUp(dialog)
            || !QTest::qWaitFor([window] { return QGuiApplication::focusWindow() == window; }, kGuardMs)) {
            failure = "the prompt never had the keyboard";
        } else if (!m_x.type(DemoProject::kUnlockPassword)
                   || !QTest::qWaitFor([field] { return field->text() == DemoProject::kUnlockPassword; }, kGuardMs)) {
            failure = "the password typed never reached the prompt: " + field->text();
        } else if (heldMs == 0 ? !m_x.pressReturn() : !m_x.holdKey(kReturnKeysym, heldMs)) {
            failure = "no Return on the display, or no auto-repeat for it";
        }
    });
    QVERIFY(caughtUp(m_window));
    QVERIFY2(m_pointer->tap(button), qPrintable(m_pointer->error()));
    QTRY_VERIFY_WITH_TIMEOUT(prompt.ran() && !QApplication::activeModalWidget(), kGuardMs);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The key let go, and all the program was given of it read.
    QTRY_VERIFY_WITH_TIMEOUT(!m_x.keyHeld(), kGuardMs);
    QVERIFY(caughtUp(m_window));
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), kGuardMs);
    settleProgram();

    qInfo("Return to the prompt: %d presses; after it closed: %d presses (%d marked as repeats), %d releases",
          watch.toPrompt, watch.pressesAfter, watch.markedAfter, watch.releasesAfter);
    QCOMPARE(watch.prompts, 1);
    QCOMPARE(watch.toPrompt, 1);
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY2(tab->isUnlocked(), "the prompt's password did not unlock the tab");
    if (heldMs > 0) {
        // The display repeated the held key, each repeat a release and a press, and the repeats
        // met the main window: the stroke was held on past the prompt, as a user's is.
        QVERIFY2(watch.pressesAfter >= 3, "the display's repeats never reached the main window");
        QVERIFY(watch.releasesAfter > watch.pressesAfter);
    } else {
        QCOMPARE(watch.pressesAfter, 0);
    }
    QVERIFY2(watch.opened.isEmpty(), qPrintable("opened: " + watch.opened.join(", ")));
    QCOMPARE(notices.count, 0);
}

// The tab unlocked, "Change Password" tapped opens the password dialog, which has the keyboard:
// new and confirmation filled in, a wrong old password typed, and Return held 1.5 s while the
// display repeats it. The press submits the form, which tells "The old password error" once and
// stays open; none of the repeats submits it again.
void HeldKeys::heldReturnSubmitsTheFormOnce()
{
    PageSettingRoomManagerSecurity* tab = securityTab();
    QtMaterialFlatButton* button = tab->changePasswordButton();
    SecurityUnlockDlg::answerNext(DemoProject::kUnlockPassword);
    QVERIFY(caughtUp(m_window));
    QVERIFY2(m_pointer->tap(button), qPrintable(m_pointer->error()));
    QTRY_VERIFY_WITH_TIMEOUT(tab->isUnlocked() && !QApplication::activeModalWidget(), kGuardMs);

    LinkNotices notices;

    QString failure;
    int submitted = -1;
    QStringList shown; // the most notices queued at once
    bool stayed = false;
    int presses = 0;
    int marked = 0;
    WhenShown<SecurityPasswordDlg> form([&](SecurityPasswordDlg* dialog) {
        int said = 0;
        QObject listening;
        connect(dialog, &MyDialog::signalsInformation, &listening, [&said] { ++said; });
        QWindow* window = dialog->windowHandle();
        ReturnPresses returns(window);
        QtMaterialLineEdit* field = dialog->oldEdit();
        dialog->newEdit()->setText("5678");
        dialog->confirmEdit()->setText("5678");
        if (!caughtUp(dialog)
            || !QTest::qWaitFor([window] { return QGuiApplication::focusWindow() == window; }, kGuardMs)) {
            failure = "the password dialog never had the keyboard";
        } else if (!m_x.type("7777") || !QTest::qWaitFor([field] { return field->text() == "7777"; }, kGuardMs)) {
            failure = "the old password typed never reached the dialog: " + field->text();
        } else if (!m_x.holdKey(kReturnKeysym, 1500)) {
            failure = "no Return on the display, or no auto-repeat for it";
        } else if (!QTest::qWaitFor(
                       [&] {
                           // The notices queued: each shows about a second, in turn.
                           if (dialog->notices()->messages().size() > shown.size())
                               shown = dialog->notices()->messages();
                           return !m_x.keyHeld();
                       },
                       kGuardMs)
                   || !caughtUp(dialog)) {
            failure = "Return was never let go";
        }
        submitted = said;
        stayed = dialog->isVisible();
        presses = returns.presses;
        marked = returns.marked;
        dialog->close();
    });
    QVERIFY(caughtUp(m_window));
    QVERIFY2(m_pointer->tap(button), qPrintable(m_pointer->error()));
    QTRY_VERIFY_WITH_TIMEOUT(form.ran() && !QApplication::activeModalWidget(), kGuardMs);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(caughtUp(m_window));
    settleProgram();

    qInfo("Return to the password dialog: %d presses (%d marked as repeats)", presses, marked);
    // The display repeated the held key to the dialog, as a user's keyboard does.
    QVERIFY2(presses >= 4, "the display's repeats never reached the dialog");
    QVERIFY2(stayed, "the dialog took the wrong old password");
    QCOMPARE(submitted, 1);
    QCOMPARE(shown, QStringList{"The old password error"});
    QCOMPARE(notices.count, 0);
}

int main(int argc, char** argv)
{
    return runOnOwnXServer<HeldKeys>(argc, argv, kPanelWidth, kPanelHeight, kGuardMs);
}

#include "tst_held_keys.moc"
