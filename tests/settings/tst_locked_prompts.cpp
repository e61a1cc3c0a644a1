// The locked controls of the network page, the "Change Device Address" page and the room
// editor's security tab, in the main window on a panel, pressed by mouse and by finger: a press
// held still opens "Please input the unlock password" while it is held, a tap opens it too, a
// drag opens nothing. And one Return answers one prompt: the rest of its keystroke (the keys the
// system repeats while Return is held, its release) reaches nothing after the prompt closed,
// whether the repeats come marked as such or, as an X server makes them, as a release and a
// press at one time that the platform did not pair. Nor does a held Return act again in the
// room's password dialog that refuses a wrong old password and stays open, while a held digit
// types on.

#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QScroller>
#include <QTimer>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <memory>

#include "app/DemoWindow.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialSnackbar.h"
#include "material/QtMaterialTabs.h"
#include "security/SecurityPasswordDlg.h"
#include "settings/PageSettingChangeDeviceAddress.h"
#include "settings/PageSettingNetwork.h"
#include "setup/PageSettingRoomManagerEdit.h"
#include "setup/PageSettingRoomManagerSecurity.h"
#include "shell/UnlockDlg.h"
#include "support/PanelInput.h"
#include "support/TestProject.h"
#include "support/WhenShown.h"

namespace
{

const char* const kPrompt = "Please input the unlock password";
const char* const kLockPassword = "kub304";   // the default lock password
const char* const kRoomPassword = "5281";     // the default area unlock password
constexpr int kGuardMs = 15000;

enum class Page { Network, Address, RoomSecurity };
enum class Gesture { Hold, Tap, Drag };
// How the Return that answers a prompt comes: let go at once; held, its repeats marked as
// repeats; held, each repeat a release and a press at one time, unmarked, as an X server's
// repeats reach the program when the platform does not see the two together.
enum class Stroke { Short, HeldMarked, HeldAsPairs };

// Keys as an X server's keyboard gives them.
struct SystemKey
{
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode;
    quint32 keysym;
    const char* text;
};
const SystemKey kReturn{Qt::Key_Return, Qt::NoModifier, 36, 0xff0d, "\r"};
const SystemKey kEnter{Qt::Key_Enter, Qt::KeypadModifier, 104, 0xff8d, "\r"};
const SystemKey kSeven{Qt::Key_7, Qt::NoModifier, 16, 0x37, "7"};

// One key event as the window system hands it to the program, at its own time.
void systemKey(QWindow* window, const SystemKey& key, ulong time, QEvent::Type type, bool repeat)
{
    QWindowSystemInterface::handleExtendedKeyEvent(window, time, type, key.key, key.modifiers, key.scanCode,
                                                   key.keysym, 0, key.text, repeat);
    QWindowSystemInterface::flushWindowSystemEvents();
}

void systemReturn(QWindow* window, ulong time, QEvent::Type type, bool repeat)
{
    systemKey(window, kReturn, time, type, repeat);
}

// A stroke of the key pressed at `pressed`: let go at once, or held and repeated `repeats`
// times, the first repeat after the repeat delay, the next at the repeat rate, then let go.
void systemStroke(QWindow* window, const SystemKey& key, ulong pressed, Stroke stroke, int repeats)
{
    systemKey(window, key, pressed, QEvent::KeyPress, false);
    ulong time = pressed + 660;
    for (int i = 0; stroke != Stroke::Short && i < repeats; ++i, time += 40) {
        if (stroke == Stroke::HeldAsPairs)
            systemKey(window, key, time, QEvent::KeyRelease, false);
        systemKey(window, key, time, QEvent::KeyPress, stroke == Stroke::HeldMarked);
    }
    systemKey(window, key, stroke == Stroke::Short ? pressed + 90 : time, QEvent::KeyRelease, false);
}

// The controls pressed, by name, on each page.
QWidget* control(MainWindow* window, Page page, const QString& name)
{
    switch (page) {
    case Page::Network: {
        auto* p = qobject_cast<PageSettingNetwork*>(window->findPage("Network Setting"));
        if (!p)
            return nullptr;
        if (name == "Password")
            return p->passwordEdit();
        if (name == "project list")
            return p->projectCombo();
        return nullptr;
    }
    case Page::Address: {
        auto* p = qobject_cast<PageSettingChangeDeviceAddress*>(window->findPage("Change Device Address"));
        if (!p)
            return nullptr;
        if (name == "Subnet ID")
            return p->subnetIdEdit();
        if (name == "Lock Password")
            return p->lockPasswordEdit();
        return nullptr;
    }
    case Page::RoomSecurity: {
        auto* editor = qobject_cast<PageSettingRoomManagerEdit*>(window->findPage("Edit Room"));
        auto* p = editor ? qobject_cast<PageSettingRoomManagerSecurity*>(editor->tabPage(3)) : nullptr;
        if (!p)
            return nullptr;
        if (name == "Subnet ID")
            return p->subnetEdit();
        if (name == "Zone NO")
            return p->zoneEdit();
        if (name == "Change Password")
            return p->changePasswordButton();
        return nullptr;
    }
    }
    return nullptr;
}

bool unlocked(MainWindow* window, Page page)
{
    switch (page) {
    case Page::Network: {
        auto* p = qobject_cast<PageSettingNetwork*>(window->findPage("Network Setting"));
        return p && p->isUnlocked();
    }
    case Page::Address: {
        auto* p = qobject_cast<PageSettingChangeDeviceAddress*>(window->findPage("Change Device Address"));
        return p && p->isUnlocked();
    }
    case Page::RoomSecurity: {
        auto* editor = qobject_cast<PageSettingRoomManagerEdit*>(window->findPage("Edit Room"));
        auto* p = editor ? qobject_cast<PageSettingRoomManagerSecurity*>(editor->tabPage(3)) : nullptr;
        return p && p->isUnlocked();
    }
    }
    return false;
}

QString pageName(Page page)
{
    switch (page) {
    case Page::Network:
        return "network page";
    case Page::Address:
        return "Change Device Address";
    case Page::RoomSecurity:
        return "room editor's security tab";
    }
    return QString();
}

bool saysPrompt(const QWidget* dialog)
{
    for (const QtMaterialLabel* label : dialog->findChildren<QtMaterialLabel*>())
        if (label->text() == kPrompt)
            return true;
    return false;
}

// Watches for the unlock prompt from inside the event loop that runs it, and answers it with
// `answer` (by default it is closed).
class PromptWatch : public QObject
{
public:
    PromptWatch()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<UnlockDlg*>(QApplication::activeModalWidget());
            if (!dialog || dialog == m_handled || !dialog->isVisible())
                return;
            m_handled = dialog;
            ++opened;
            said = saysPrompt(dialog);
            if (answer)
                answer(dialog);
            else
                dialog->close();
        });
        m_timer.start();
    }

    int opened = 0;
    bool said = false;
    std::function<void(UnlockDlg*)> answer;

private:
    QTimer m_timer;
    QPointer<UnlockDlg> m_handled;
};

} // namespace

Q_DECLARE_METATYPE(Page)
Q_DECLARE_METATYPE(Gesture)
Q_DECLARE_METATYPE(Stroke)
Q_DECLARE_METATYPE(PanelInput::Kind)

class LockedPrompts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void pressOpensThePromptWhileHeld_data();
    void pressOpensThePromptWhileHeld();
    void oneReturnAnswersOnePrompt_data();
    void oneReturnAnswersOnePrompt();
    void heldReturnSubmitsTheFormOnce_data();
    void heldReturnSubmitsTheFormOnce();

private:
    // The page shown anew (and so locked again), laid out.
    bool show(Page page);

    std::unique_ptr<TestProject> m_project;
    MainWindow* m_window = nullptr;
    // Key strokes made so far: each one at times of its own.
    ulong m_strokes = 0;
};

void LockedPrompts::initTestCase()
{
    PanelInput::touchScreen();
    m_project = std::make_unique<TestProject>();
    m_project->bus(); // the link stays on loopback
    m_window = openWindowOnPanel(1024, 600);
    QVERIFY(m_window);
}

void LockedPrompts::cleanupTestCase()
{
    delete m_window;
    m_window = nullptr;
    m_project.reset();
}

void LockedPrompts::init()
{
    UnlockDlg::clearAnswers();
    QVERIFY(!QApplication::activeModalWidget());
}

bool LockedPrompts::show(Page page)
{
    emit gl_socket.signalsPageIdChanged("Home", "Home");
    switch (page) {
    case Page::Network:
        emit gl_socket.signalsPageIdChanged("Network Setting", "Network Setting");
        break;
    case Page::Address:
        emit gl_socket.signalsPageIdChanged("Change Device Address", "Change Device Address");
        break;
    case Page::RoomSecurity: {
        emit gl_socket.signalsPageIdChanged("Edit Room", "Edit Room", QString::number(TestProject::kLivingRoom), "1");
        auto* editor = qobject_cast<PageSettingRoomManagerEdit*>(m_window->findPage("Edit Room"));
        if (!editor)
            return false;
        editor->tabBar()->setCurrentIndex(3);
        break;
    }
    }
    // Laid out, at its top, and no page glides on from a drag before: a press would only stop it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    for (QAbstractScrollArea* area : m_window->findChildren<QAbstractScrollArea*>())
        if (area->isVisible())
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->minimum());
    return QTest::qWaitFor(
        [this] {
            for (QWidget* widget : m_window->findChildren<QWidget*>())
                if (QScroller::hasScroller(widget) && QScroller::scroller(widget)->state() != QScroller::Inactive)
                    return false;
            return true;
        },
        kGuardMs);
}

void LockedPrompts::pressOpensThePromptWhileHeld_data()
{
    QTest::addColumn<Page>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<PanelInput::Kind>("kind");
    QTest::addColumn<Gesture>("gesture");

    const struct {
        Page page;
        const char* name;
    } controls[] = {{Page::Network, "Password"},
                    {Page::Address, "Subnet ID"},
                    {Page::Address, "Lock Password"},
                    {Page::RoomSecurity, "Subnet ID"},
                    {Page::RoomSecurity, "Zone NO"}};
    const struct {
        Gesture gesture;
        const char* name;
    } gestures[] = {{Gesture::Hold, "held still"}, {Gesture::Tap, "tapped"}, {Gesture::Drag, "dragged"}};
    for (const auto& c : controls)
        for (PanelInput::Kind kind : {PanelInput::Mouse, PanelInput::Touch})
            for (const auto& g : gestures)
                QTest::newRow(qPrintable(QString("%1, %2, %3 by %4")
                                             .arg(pageName(c.page), c.name, g.name, PanelInput::name(kind))))
                    << c.page << QString(c.name) << kind << g.gesture;
}

// Held still past the press delay, the prompt opens while the press is held; a tap opens it at
// the release; a drag opens nothing, and the control stays locked.
void LockedPrompts::pressOpensThePromptWhileHeld()
{
    QFETCH(Page, page);
    QFETCH(QString, name);
    QFETCH(PanelInput::Kind, kind);
    QFETCH(Gesture, gesture);
    QVERIFY(show(page));
    QWidget* target = control(m_window, page, name);
    QVERIFY(target);
    QVERIFY2(!target->isEnabled(), "the control is not locked");

    PromptWatch watch;
    PanelInput input(kind);
    QVERIFY2(input.press(target), qPrintable(input.error()));
    switch (gesture) {
    case Gesture::Hold:
        // Still held: the prompt comes by itself, or never.
        QVERIFY2(QTest::qWaitFor([&] { return watch.opened > 0; }, kGuardMs), "no prompt while the press was held");
        QVERIFY(input.held());
        input.release();
        break;
    case Gesture::Tap:
        input.release();
        QVERIFY2(QTest::qWaitFor([&] { return watch.opened > 0; }, kGuardMs), "no prompt at the tap");
        break;
    case Gesture::Drag:
        input.moveAlong(QPoint(0, -120), 10);
        input.release();
        QCoreApplication::processEvents();
        QCOMPARE(watch.opened, 0);
        break;
    }
    if (gesture != Gesture::Drag) {
        QCOMPARE(watch.opened, 1);
        QVERIFY(watch.said);
    }
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY2(!unlocked(m_window, page) && !target->isEnabled(), "a closed prompt unlocked the control");
}

void LockedPrompts::oneReturnAnswersOnePrompt_data()
{
    QTest::addColumn<Page>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<Stroke>("stroke");

    const struct {
        Page page;
        const char* name;
        const char* password;
    } controls[] = {{Page::Network, "Password", kLockPassword},
                    {Page::Network, "project list", kLockPassword},
                    {Page::Address, "Subnet ID", kLockPassword},
                    {Page::RoomSecurity, "Subnet ID", kRoomPassword},
                    {Page::RoomSecurity, "Change Password", kRoomPassword}};
    const struct {
        Stroke stroke;
        const char* name;
    } strokes[] = {{Stroke::Short, "one short Return"},
                   {Stroke::HeldMarked, "Return held, repeats marked"},
                   {Stroke::HeldAsPairs, "Return held, repeats as release and press"}};
    for (const auto& c : controls)
        for (const auto& k : strokes)
            QTest::newRow(qPrintable(QString("%1's %2, %3").arg(pageName(c.page), c.name, k.name)))
                << c.page << QString(c.name) << QString(c.password) << k.stroke;
}

// The password typed and Return pressed: let go at once, or held, repeated by the system three
// times and let go, each to the window that has the keyboard then. The press answers the prompt,
// and the control is unlocked; nothing else is answered, opened or told. A list pressed opens
// (its press goes on once unlocked) and stays open; "Change Password" pressed again opens the
// password dialog, which stays open with no notice until its own Return.
void LockedPrompts::oneReturnAnswersOnePrompt()
{
    QFETCH(Page, page);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(Stroke, stroke);
    QVERIFY(show(page));
    QWidget* target = control(m_window, page, name);
    QVERIFY(target);

    int notices = 0;
    const QMetaObject::Connection told =
        connect(&gl_socket, &BroadcastSocket::signalsInformation, this, [&notices] { ++notices; });
    auto disconnectTold = qScopeGuard([told] { QObject::disconnect(told); });
    // Any window but the prompt and the list pressed that opens from now on.
    auto* combo = qobject_cast<QComboBox*>(target);
    QList<QPointer<QWidget>> others;
    QStringList opened;
    QTimer spy;
    spy.setInterval(5);
    connect(&spy, &QTimer::timeout, this, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget == m_window || !widget->isVisible() || qobject_cast<UnlockDlg*>(widget)
                || others.contains(widget) || (combo && widget->isAncestorOf(combo->view())))
                continue;
            others << widget;
            opened << widget->metaObject()->className();
            // Noted and closed: nothing waits for an answer that never comes.
            if (auto* dialog = qobject_cast<MyDialog*>(widget))
                connect(dialog, &MyDialog::signalsInformation, this, [&notices] { ++notices; });
            if (auto* dialog = qobject_cast<QDialog*>(widget))
                QTimer::singleShot(0, dialog, [dialog] { dialog->close(); });
        }
    });
    spy.start();

    PromptWatch watch;
    QPointer<UnlockDlg> prompt;
    bool repeated = false;
    watch.answer = [&](UnlockDlg* dialog) {
        prompt = dialog;
        connect(dialog, &MyDialog::signalsInformation, this, [&notices] { ++notices; });
        QWindow* window = dialog->windowHandle();
        for (const QChar c : password)
            QTest::keyClick(window, c.toLatin1());
        // The times of the stroke's events, as the system stamps them: the first repeat comes
        // after the repeat delay, the next ones at the repeat rate.
        const ulong pressed = ++m_strokes * 100000;
        systemReturn(window, pressed, QEvent::KeyPress, false);
        // The rest of the keystroke comes once the program got on from the prompt, to the main
        // window, which has the keyboard again.
        QTimer::singleShot(0, this, [&, stroke, pressed] {
            QWindow* main = m_window->windowHandle();
            m_window->activateWindow();
            if (!QTest::qWaitFor([main] { return QGuiApplication::focusWindow() == main; }, kGuardMs))
                qWarning("the main window never had the keyboard again");
            ulong time = pressed + 660;
            for (int i = 0; stroke != Stroke::Short && i < 3; ++i, time += 40) {
                if (stroke == Stroke::HeldAsPairs)
                    systemReturn(main, time, QEvent::KeyRelease, false);
                systemReturn(main, time, QEvent::KeyPress, stroke == Stroke::HeldMarked);
            }
            systemReturn(main, stroke == Stroke::Short ? pressed + 90 : time, QEvent::KeyRelease, false);
            repeated = true;
        });
    };
    PanelInput input(PanelInput::Mouse);
    QVERIFY2(input.tap(target), qPrintable(input.error()));
    QTRY_VERIFY_WITH_TIMEOUT(repeated, kGuardMs);
    QCoreApplication::processEvents();

    QCOMPARE(watch.opened, 1);
    QVERIFY(!prompt || prompt->result() == QDialog::Accepted);
    QVERIFY2(unlocked(m_window, page), "the prompt's password did not unlock the page");
    spy.stop();
    QVERIFY2(opened.isEmpty(), qPrintable("opened: " + opened.join(", ")));
    QCOMPARE(notices, 0);
    if (combo) {
        QVERIFY2(combo->view()->isVisible(), "the list pressed did not stay open");
        QTest::keyClick(combo->view()->window()->windowHandle(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!combo->view()->isVisible(), kGuardMs);
    }
    if (page == Page::RoomSecurity && name == "Change Password") {
        // The next dialog: open until its own Return, which it answers with its notice.
        bool quiet = false;
        int answered = -1;
        QTimer next;
        next.setInterval(5);
        connect(&next, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<SecurityPasswordDlg*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || answered >= 0)
                return;
            QCoreApplication::processEvents();
            int said = 0;
            QObject listening;
            connect(dialog, &MyDialog::signalsInformation, &listening, [&said] { ++said; });
            quiet = dialog->isVisible() && notices == 0;
            QWindow* window = dialog->windowHandle();
            // A stroke of its own, at a time of its own: no repeat of the one before.
            const ulong pressed = ++m_strokes * 100000;
            systemReturn(window, pressed, QEvent::KeyPress, false);
            systemReturn(window, pressed + 90, QEvent::KeyRelease, false);
            answered = said;
            dialog->close();
        });
        next.start();
        QVERIFY2(input.tap(target), qPrintable(input.error()));
        QTRY_VERIFY_WITH_TIMEOUT(answered >= 0, kGuardMs);
        QVERIFY2(quiet, "the password dialog told something before its own Return");
        QCOMPARE(answered, 1);
    }
}

void LockedPrompts::heldReturnSubmitsTheFormOnce_data()
{
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<Stroke>("stroke");
    QTest::newRow("Return held, repeats marked") << false << Stroke::HeldMarked;
    QTest::newRow("Return held, repeats as release and press") << false << Stroke::HeldAsPairs;
    QTest::newRow("keypad Enter held, repeats marked") << true << Stroke::HeldMarked;
    QTest::newRow("keypad Enter held, repeats as release and press") << true << Stroke::HeldAsPairs;
}

// The room's password dialog, opened by "Change Password" once the tab is unlocked: a digit held
// in the old password field types on, a wrong old password, and Return (or Enter) held 1.5 s.
// The press submits the form, which tells "The old password error" and stays open; the repeats
// submit nothing. A second stroke of its own submits it again.
void LockedPrompts::heldReturnSubmitsTheFormOnce()
{
    QFETCH(bool, keypad);
    QFETCH(Stroke, stroke);
    const SystemKey& answer = keypad ? kEnter : kReturn;
    QVERIFY(show(Page::RoomSecurity));
    QWidget* button = control(m_window, Page::RoomSecurity, "Change Password");
    QVERIFY(button);
    PromptWatch watch;
    watch.answer = [](UnlockDlg* dialog) {
        QTest::keyClicks(dialog->passwordEdit(), kRoomPassword);
        dialog->confirmButton()->click();
    };
    PanelInput input(PanelInput::Mouse);
    QVERIFY2(input.tap(button), qPrintable(input.error()));
    QTRY_VERIFY_WITH_TIMEOUT(unlocked(m_window, Page::RoomSecurity), kGuardMs);
    QVERIFY(!QApplication::activeModalWidget());

    QString typed;
    int submitted = -1;
    int submittedAgain = -1;
    QStringList shown;
    QStringList shownAgain;
    bool stayed = false;
    WhenShown<SecurityPasswordDlg> dialogRun([&](SecurityPasswordDlg* dialog) {
        int said = 0;
        QObject listening;
        connect(dialog, &MyDialog::signalsInformation, &listening, [&said] { ++said; });
        QWindow* window = dialog->windowHandle();
        // The keys go to the old password field; 7777 is not the room's password.
        systemStroke(window, kSeven, ++m_strokes * 100000, stroke, 3);
        typed = dialog->oldEdit()->text();
        QTest::keyClicks(dialog->newEdit(), "1234");
        QTest::keyClicks(dialog->confirmEdit(), "1234");
        systemStroke(window, answer, ++m_strokes * 100000, stroke, 21);
        QCoreApplication::processEvents();
        submitted = said;
        shown = dialog->notices()->messages();
        stayed = dialog->isVisible();
        systemStroke(window, answer, ++m_strokes * 100000, Stroke::Short, 0);
        QCoreApplication::processEvents();
        submittedAgain = said;
        shownAgain = dialog->notices()->messages();
        dialog->close();
    });
    QVERIFY2(input.tap(button), qPrintable(input.error()));
    QTRY_VERIFY_WITH_TIMEOUT(dialogRun.ran() && !QApplication::activeModalWidget(), kGuardMs);

    QCOMPARE(typed, QString("7777"));
    QVERIFY2(stayed, "the dialog took the wrong old password");
    QCOMPARE(submitted, 1);
    QCOMPARE(shown, QStringList{"The old password error"});
    QCOMPARE(submittedAgain, 2);
    QCOMPARE(shownAgain, QStringList({"The old password error", "The old password error"}));
}

QTEST_MAIN(LockedPrompts)
#include "tst_locked_prompts.moc"
