// Holds and slow drags on the whole program: the main window on a 1024 x 600 panel with a touch
// screen registered before its first widget (the demonstration house against the simulator's
// default devices), each row by mouse and by finger, at the program's own press delay and drag
// start distance. A press held reaches what acts while held although the finger shifts and
// trembles as a real one does: SOS raises its panic with a 3 mm landing shift or a 3 mm wobble,
// a light's level track repeats its step under a 1.4 mm wobble. A drag at 20 px/s, or at 50 and
// 100 px/s after a 0.2 s rest, across a level or set-point track or from a locked field scrolls
// the page and acts on nothing. A hold is decided on where the pointer was at its time, also when
// the program was busy meanwhile and reads the moves late.

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QScroller>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <unistd.h>

#include "DemoHouseStart.h"
#include "DemoWindow.h"
#include "PageCanvases.h"
#include "SosInSight.h"
#include "items/ACItem.h"
#include "items/ClimateItem.h"
#include "items/DeviceItem.h"
#include "items/FloorHeatItem.h"
#include "items/LightItem.h"
#include "items/LightSliderCtrl.h"
#include "material/QtMaterialFlatButton.h"
#include "security/SecurityPasswordDlg.h"
#include "security/SecurityUnlockDlg.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialSlider.h"
#include "material/QtMaterialTabs.h"
#include "operate/PageDeviceOperate.h"
#include "operate/RoomItem.h"
#include "settings/PageSettingChangeDeviceAddress.h"
#include "settings/PageSettingNetwork.h"
#include "setup/PageSettingRoomManagerEdit.h"
#include "setup/PageSettingRoomManagerSecurity.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "shell/SliderCtrl.h"
#include "sim/demo/DemoProject.h"
#include "support/HandTicks.h"
#include "support/OpenedWindows.h"
#include "support/PanelInput.h"

Q_DECLARE_METATYPE(PanelInput::Kind)

namespace
{
const int kPanelWidth = 1024;
const int kPanelHeight = 600;
// Only a guard against frames or states that never come.
const int kGuardMs = 30000;
const quint16 kPanicCommand = 0x010C;
// How far a drag goes: well past the drag start distance, so that the page scrolls.
const int kDrag = 70;

// Pixels for millimetres on the panel's screen, along x and y.
QPointF pixels(QWidget* on, qreal mmX, qreal mmY)
{
    const QScreen* screen = on->screen();
    return QPointF(mmX * screen->physicalDotsPerInchX() / 25.4, mmY * screen->physicalDotsPerInchY() / 25.4);
}

QPoint rounded(const QPointF& p)
{
    return QPoint(qRound(p.x()), qRound(p.y()));
}

// The password dialogs shown while it lives: "security" or "unlock", the password each is for.
struct PasswordDialogs : QObject
{
    PasswordDialogs() { qApp->installEventFilter(this); }
    ~PasswordDialogs() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<SecurityPasswordDlg*>(watched);
        if (dialog && event->type() == QEvent::Show)
            shown << (dialog->securityPassword ? "security" : "unlock");
        return false;
    }
    QStringList shown;
};

// Waits on the event loop until the clock that stamps the input reads `when` (ms).
void waitUntil(qint64 when)
{
    while (qint64(PanelInput::now()) < when)
        QTest::qWait(int(qMin<qint64>(50, when - qint64(PanelInput::now()))));
}

// Input made where the window system's input enters the program, with times of our own clock,
// queued as it waits while the program is busy: nothing of it is read until the event loop runs.
class QueuedInput
{
public:
    QueuedInput(PanelInput::Kind kind, QWindow* window)
        : m_kind(kind), m_window(window)
    {
        m_clock.start();
    }

    qint64 now() const { return m_clock.elapsed(); }

    void press(QPoint at, qint64 when, bool queued = false) { send(at, when, QEvent::MouseButtonPress, queued); }
    void move(QPoint at, qint64 when) { send(at, when, QEvent::MouseMove, true); }
    void release(QPoint at, qint64 when) { send(at, when, QEvent::MouseButtonRelease, true); }

private:
    void send(QPoint at, qint64 when, QEvent::Type type, bool queued)
    {
        PanelInput::post(m_kind, m_window, at, ulong(when), type, queued);
    }

    PanelInput::Kind m_kind;
    QWindow* m_window;
    QElapsedTimer m_clock;
};

} // namespace

class Holds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void holdForgivesAFinger_data();
    void holdForgivesAFinger();
    void slowDragActsOnNothing_data();
    void slowDragActsOnNothing();
    void busyProgramHoldsWhereThePointerWas_data();
    void busyProgramHoldsWhereThePointerWas();
    void changePasswordHeldWhileTheFingerDrifts_data();
    void changePasswordHeldWhileTheFingerDrifts();
    void changePasswordHoldEndsWithThePress_data();
    void changePasswordHoldEndsWithThePress();
    void changePasswordHoldEndsUnderAFingerStillDown_data();
    void changePasswordHoldEndsUnderAFingerStillDown();

private:
    // The page on show and the bus quiet; null if it never got there.
    MyDialog* openPage(const QString& id, const QString& prm1 = {}, const QString& prm2 = {});
    // The track of the place ("level track", "AC set point", "floor heat set point") on its
    // category page, in sight with room around it, at its start; null if none shows.
    QtMaterialSlider* trackOn(const QString& place);
    // The locked field of the place ("network Password", "address Subnet ID", "security tab
    // Subnet ID"), its page shown anew (and so locked); null if it never showed locked.
    QWidget* lockedField(const QString& place);
    bool locked(const QString& place) const;
    // The page's area around the widget, the widget in the middle of its sight.
    QtMaterialCanvas* centred(QWidget* widget);
    // The room editor's SECURITY tab shown anew, its "Change Password" in sight and the tab
    // unlocked as a user does it: a tap on the button, and the room's unlock password typed into
    // the prompt; null (with a failure) if it never got there.
    PageSettingRoomManagerSecurity* unlockedSecurityTab(PanelInput& input);
    // The rows of a press on "Change Password" whose hold ends (see changePasswordHoldEnds()):
    // those ended by the press itself (a lift, a drag, a cancelled touch), or else those where
    // the finger stays down past the ten seconds or the page is left.
    static void changePasswordHoldEndsRows(bool byThePress);
    // The row of a press on "Change Password" whose hold ends: nothing opens, and a later tap on
    // the button is a tap.
    void changePasswordHoldEnds();

    QTemporaryDir m_dir;
    BusSimulator m_bus;
    MainWindow* m_window = nullptr;
    // The bodies of pages lengthened for a row, and their minimum sizes before.
    QList<QPair<QPointer<QWidget>, QSize>> m_lengthened;
};

void Holds::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(startDemoHouse(m_dir.path(), m_bus, &error), qPrintable(error));
    m_window = openWindowOnPanel(kPanelWidth, kPanelHeight);
    QVERIFY(m_window);
}

void Holds::cleanupTestCase()
{
    delete m_window;
    m_window = nullptr;
    gl_socket.closeSocket();
    gl_sqlite3db.close();
}

// A row that failed while a prompt was up leaves none for the next; lengthened pages take their
// size back.
void Holds::cleanup()
{
    while (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        QCoreApplication::processEvents();
    }
    for (const auto& lengthened : m_lengthened) {
        if (lengthened.first)
            lengthened.first->setMinimumSize(lengthened.second);
    }
    m_lengthened.clear();
}

MyDialog* Holds::openPage(const QString& id, const QString& prm1, const QString& prm2)
{
    m_window->getMenuBar()->slotsUnlock();
    // Shown anew: a page of settings is locked again.
    showPage(m_window, "Home", kGuardMs);
    MyDialog* page = showPage(m_window, id, kGuardMs, prm1, prm2);
    if (!page || !settleBus(m_bus))
        return nullptr;
    // No late reply of the page's refresh changes what is pressed.
    emit gl_socket.signalsStopRefresh(false);
    return settleBus(m_bus) ? page : nullptr;
}

QtMaterialCanvas* Holds::centred(QWidget* widget)
{
    QtMaterialCanvas* canvas = nullptr;
    for (QWidget* w = widget->parentWidget(); w && !canvas; w = w->parentWidget()) {
        auto* around = qobject_cast<QtMaterialCanvas*>(w);
        if (around && around->orientation() == Qt::Vertical)
            canvas = around;
    }
    if (!canvas || !canvas->widget())
        return nullptr;
    // A page with too little to scroll is lengthened for the row, so that every drag scrolls it.
    if (canvas->verticalScrollBar()->maximum() < 2 * kDrag) {
        QWidget* body = canvas->widget();
        m_lengthened << qMakePair(QPointer<QWidget>(body), body->minimumSize());
        body->setMinimumHeight(body->height() + 3 * kDrag);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        if (canvas->verticalScrollBar()->maximum() < 2 * kDrag)
            return nullptr;
    }
    QScroller::scroller(canvas->viewport())->stop();
    const int y = widget->mapTo(canvas->widget(), widget->rect().center()).y();
    canvas->verticalScrollBar()->setValue(y - canvas->viewport()->height() / 2);
    QCoreApplication::processEvents();
    return QTest::qWaitFor([widget] { return inSight(widget) && canvasesStill(widget); }, kGuardMs) ? canvas : nullptr;
}

QtMaterialSlider* Holds::trackOn(const QString& place)
{
    const QString id = place == "level track" ? "Lighting" : place == "AC set point" ? "AC" : "Floor Heat";
    auto* page = qobject_cast<PageDeviceOperate*>(openPage(id));
    if (!page)
        return nullptr;
    for (RoomItem* room : page->roomItems()) {
        for (QWidget* w : room->items()) {
            QtMaterialSlider* slider = nullptr;
            auto* device = qobject_cast<DeviceItem*>(w);
            if (auto* light = qobject_cast<LightItem*>(w)) {
                LightSliderCtrl* control = light->levelSliderCtrl();
                slider = control && control->isVisible() ? control->slider() : nullptr;
            } else if (place == "AC set point" && qobject_cast<ACItem*>(w)) {
                slider = static_cast<ClimateItem*>(w)->slider()->slider();
            } else if (place == "floor heat set point" && qobject_cast<FloorHeatItem*>(w)) {
                slider = static_cast<ClimateItem*>(w)->slider()->slider();
            }
            // A climate device shows its set point while on: switched on by a tap on its power icon.
            auto* climate = qobject_cast<ClimateItem*>(w);
            if (slider && climate && !slider->isVisible() && centred(climate->powerIcon())) {
                PanelInput finger(PanelInput::Touch);
                if (!finger.tap(climate->powerIcon())
                    || !QTest::qWaitFor([&] { return slider->isVisible() && !device->hasCommandInProgress(); }, kGuardMs)
                    || !settleBus(m_bus))
                    return nullptr;
            }
            if (!slider || !slider->isVisible() || !slider->pageStepMode() || !centred(slider))
                continue;
            // At its start, sent and confirmed, so that a press past the middle lies on the track
            // and a step goes up.
            slider->setValue(slider->minimum());
            if (!device || !QTest::qWaitFor([device] { return !device->hasCommandInProgress(); }, kGuardMs)
                || !settleBus(m_bus))
                return nullptr;
            return slider;
        }
    }
    return nullptr;
}

QWidget* Holds::lockedField(const QString& place)
{
    QWidget* field = nullptr;
    if (place == "network Password") {
        auto* page = qobject_cast<PageSettingNetwork*>(openPage("Network Setting"));
        field = page ? page->passwordEdit() : nullptr;
    } else if (place == "address Subnet ID") {
        auto* page = qobject_cast<PageSettingChangeDeviceAddress*>(openPage("Change Device Address"));
        field = page ? page->subnetIdEdit() : nullptr;
    } else {
        auto* editor = qobject_cast<PageSettingRoomManagerEdit*>(
            openPage("Edit Room", QString::number(DemoProject::kLivingRoom), "1"));
        if (!editor)
            return nullptr;
        editor->tabBar()->setCurrentIndex(3);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto* tab = qobject_cast<PageSettingRoomManagerSecurity*>(editor->tabPage(3));
        field = tab ? tab->subnetEdit() : nullptr;
    }
    if (!field || !QTest::qWaitFor([field] { return field->isVisible(); }, kGuardMs) || !locked(place)
        || !centred(field))
        return nullptr;
    return field;
}

bool Holds::locked(const QString& place) const
{
    if (place == "network Password") {
        auto* page = qobject_cast<PageSettingNetwork*>(m_window->findPage("Network Setting"));
        return page && !page->isUnlocked();
    }
    if (place == "address Subnet ID") {
        auto* page = qobject_cast<PageSettingChangeDeviceAddress*>(m_window->findPage("Change Device Address"));
        return page && !page->isUnlocked();
    }
    auto* editor = qobject_cast<PageSettingRoomManagerEdit*>(m_window->findPage("Edit Room"));
    auto* tab = editor ? qobject_cast<PageSettingRoomManagerSecurity*>(editor->tabPage(3)) : nullptr;
    return tab && !tab->isUnlocked();
}

void Holds::holdForgivesAFinger_data()
{
    QTest::addColumn<PanelInput::Kind>("kind");
    // "SOS" or "level track".
    QTest::addColumn<QString>("on");
    // Where the pointer lands right after the press, in millimetres from it.
    QTest::addColumn<QPointF>("shift");
    // How far it trembles around the press after, in millimetres (0: not at all).
    QTest::addColumn<qreal>("wobble");
    // What is held acts: SOS within the drag start distance (5 mm) in any direction; past it the
    // press is a drag.
    QTest::addColumn<bool>("acts");
    for (PanelInput::Kind kind : {PanelInput::Mouse, PanelInput::Touch}) {
        const QString by = " by " + PanelInput::name(kind);
        auto row = [&](const QString& name) -> QTestData& { return QTest::newRow(qPrintable(name + by)) << kind; };
        row("SOS landed 3 mm to the right") << "SOS" << QPointF(3, 0) << 0.0 << true;
        row("SOS landed 3 mm down") << "SOS" << QPointF(0, 3) << 0.0 << true;
        row("SOS landed 3 mm aside diagonally") << "SOS" << QPointF(2.12, -2.12) << 0.0 << true;
        row("SOS trembling 3 mm around") << "SOS" << QPointF(0, 0) << 3.0 << true;
        row("level track held still") << "level track" << QPointF(0, 0) << 0.0 << true;
        row("level track trembling 1.4 mm around") << "level track" << QPointF(0, 0) << 1.4 << true;
        row("level track landed 1 mm aside diagonally, trembling 1.4 mm") << "level track" << QPointF(0.7, 0.7) << 1.4 << true;
        // 3.18 mm along each axis is 4.5 mm away (13 + 13 px at 100 dpi: 4.7 mm); 3.89 mm is
        // 5.5 mm away (15 + 15 px: 5.4 mm).
        row("SOS landed 4.5 mm down and right") << "SOS" << QPointF(3.18, 3.18) << 0.0 << true;
        row("SOS landed 4.5 mm up and left") << "SOS" << QPointF(-3.18, -3.18) << 0.0 << true;
        row("SOS trembling 4.5 mm around") << "SOS" << QPointF(0, 0) << 4.5 << true;
        row("SOS landed 5.5 mm down and right") << "SOS" << QPointF(3.89, 3.89) << 0.0 << false;
    }
}

// SOS held with the pointer shifted or trembling raises the panic; the level track held the same
// way repeats its step, as held still. SOS pressed and then shifted past the drag start distance
// raises nothing.
void Holds::holdForgivesAFinger()
{
    QFETCH(PanelInput::Kind, kind);
    QFETCH(QString, on);
    QFETCH(QPointF, shift);
    QFETCH(qreal, wobble);
    QFETCH(bool, acts);
    QWidget* target = nullptr;
    QtMaterialSlider* track = nullptr;
    if (on == "SOS") {
        auto* category = qobject_cast<PageDeviceOperate*>(openPage("Security"));
        QVERIFY2(category, "the page never showed");
        target = sosInSight(category, kGuardMs);
    } else {
        track = trackOn(on);
        target = track;
    }
    QVERIFY2(target, "nothing to hold shows");
    const int level = track ? track->value() : 0;
    m_bus.clearReceived();
    OpenedWindows opened({m_window});
    PanelInput input(kind);
    // On the track past its middle, away from the thumb at its start.
    const QPoint at = track ? QPoint(track->width() * 3 / 4, track->height() / 2) : target->rect().center();
    QVERIFY2(input.press(target, at), qPrintable(input.error()));
    const QPoint down = input.pointer();
    QTest::qWait(30);
    input.moveTo(down + rounded(pixels(target, shift.x(), shift.y())));
    // Around the press, a tremble every 40 ms, until what is held acts.
    int turn = 0;
    const auto acted = [&] {
        return track ? track->value() >= level + 20 : m_bus.receivedCount(kPanicCommand) > 0;
    };
    QElapsedTimer held;
    held.start();
    // A press that acts on nothing is held four times the long hold's time.
    while (!acted() && held.elapsed() < (acts ? kGuardMs : 1000) && input.held()) {
        QTest::qWait(40);
        if (wobble > 0) {
            const qreal angle = turn++ * 2.4;
            input.moveTo(down + rounded(pixels(target, wobble * std::cos(angle), wobble * std::sin(angle))));
        }
    }
    const bool done = acted();
    input.release();
    QVERIFY(settleBus(m_bus));
    if (track)
        QVERIFY2(done, qPrintable(QString("the level stepped from %1 to %2 only").arg(level).arg(track->value())));
    else if (acts)
        QVERIFY2(done, "the panic was never sent");
    else
        QVERIFY2(!done, "the panic was sent");
    if (track)
        QVERIFY2(opened.opened().isEmpty(), qPrintable("opened: " + opened.opened().join(", ")));
}

void Holds::slowDragActsOnNothing_data()
{
    QTest::addColumn<PanelInput::Kind>("kind");
    QTest::addColumn<QString>("on");
    // Pixels a second, and how long the pointer rests still first.
    QTest::addColumn<int>("pace");
    QTest::addColumn<int>("restMs");
    for (PanelInput::Kind kind : {PanelInput::Mouse, PanelInput::Touch}) {
        if (!PanelInput::tested(kind))
            continue;
        for (const char* on : {"level track", "AC set point", "floor heat set point", "network Password",
                               "address Subnet ID", "security tab Subnet ID"}) {
            for (const auto& pace : {QPair<int, int>{20, 0}, {50, 200}, {100, 200}}) {
                QTest::newRow(qPrintable(QString("%1 at %2 px/s after %3 ms by %4")
                                             .arg(on)
                                             .arg(pace.first)
                                             .arg(pace.second)
                                             .arg(PanelInput::name(kind))))
                    << kind << QString(on) << pace.first << pace.second;
            }
        }
    }
}

// A slow drag across a track or from a locked field scrolls the page and acts on nothing: no
// frame, no prompt, the value stays and the field stays locked.
void Holds::slowDragActsOnNothing()
{
    QFETCH(PanelInput::Kind, kind);
    QFETCH(QString, on);
    QFETCH(int, pace);
    QFETCH(int, restMs);
    QtMaterialSlider* track = nullptr;
    QWidget* target = nullptr;
    if (on.contains("track") || on.contains("set point")) {
        track = trackOn(on);
        target = track;
    } else {
        target = lockedField(on);
    }
    QVERIFY2(target, "nothing to drag from shows");
    QtMaterialCanvas* canvas = centred(target);
    QVERIFY(canvas);
    QScrollBar* bar = canvas->verticalScrollBar();
    const int start = bar->value();
    const int level = track ? track->value() : 0;
    // Up while the page has more below, else down.
    const QPoint by(0, start < bar->maximum() ? -kDrag : kDrag);
    const auto scrolled = [&] { return by.y() < 0 ? bar->value() > start : bar->value() < start; };
    QVERIFY(settleBus(m_bus));
    m_bus.clearReceived();
    OpenedWindows opened({m_window});
    QWindow* window = m_window->windowHandle();
    QVERIFY(window);
    const QPoint at = target->mapTo(m_window, track ? QPoint(track->width() * 3 / 4, track->height() / 2)
                                                    : target->rect().center());
    QWidget* under = m_window->childAt(at);
    QVERIFY2(under == target || target->isAncestorOf(under),
             qPrintable(QString("%1 lies over the target").arg(under ? under->metaObject()->className() : "nothing")));
    QueuedInput input(kind, window);
    const qint64 pressed = input.now();
    // The press and the hand's path, written ahead with the times it makes them: the program
    // judges them by those times, however late it reads them.
    input.press(at, pressed, true);
    const qint64 moved = PanelInput::writePath(kind, window, at, by, pressed + restMs, pace);
    QWindowSystemInterface::flushWindowSystemEvents();
    QVERIFY2(QTest::qWaitFor([&] { return scrolled() || !opened.opened().isEmpty(); }, kGuardMs) && scrolled(),
             qPrintable(QString("the page never scrolled: %1 from %2; opened: %3")
                            .arg(bar->value())
                            .arg(start)
                            .arg(opened.opened().join(", "))));
    input.release(at + by, qMax(input.now(), moved + 10));
    QCoreApplication::processEvents();
    QVERIFY(QTest::qWaitFor([&] { return canvasesStill(target); }, kGuardMs));
    // A track that moved sends its value once its set timer fires: nothing is judged before.
    QVERIFY2(QTest::qWaitFor([&] { return commandsOver(m_window); }, kGuardMs), "a command never ended");
    QVERIFY(settleBus(m_bus));
    QVERIFY2(opened.opened().isEmpty(), qPrintable("opened: " + opened.opened().join(", ")));
    QCOMPARE(m_bus.receivedCount(), 0);
    if (track)
        QCOMPARE(track->value(), level);
    else
        QVERIFY2(locked(on), "the field was unlocked");
}

void Holds::busyProgramHoldsWhereThePointerWas_data()
{
    QTest::addColumn<PanelInput::Kind>("kind");
    QTest::addColumn<QString>("on");
    // The pointer rests this long after the press, then goes at 100 px/s, all while the program
    // is busy; it reads the moves only well after the hold time.
    QTest::addColumn<int>("restMs");
    // The moves wait in the window system, or in a device that the program reads through a socket
    // notifier (as a wall panel's input without a window system) and that gets them only while
    // the program runs the timers that came due meanwhile, the hold's among them.
    QTest::addColumn<bool>("device");
    for (PanelInput::Kind kind : {PanelInput::Mouse, PanelInput::Touch}) {
        for (const char* on : {"level track", "network Password"}) {
            for (int rest : {50, 800}) {
                for (bool device : {false, true}) {
                    QTest::newRow(qPrintable(QString("%1, moved after %2 ms by %3%4")
                                                 .arg(on)
                                                 .arg(rest)
                                                 .arg(PanelInput::name(kind))
                                                 .arg(device ? ", read from a device" : "")))
                        << kind << QString(on) << rest << device;
                }
            }
        }
    }
}

// A pointer that moved away before the hold time is no hold, although the program read its moves
// only after that time; one that rested still past it is a hold, however late its moves are read.
void Holds::busyProgramHoldsWhereThePointerWas()
{
    QFETCH(PanelInput::Kind, kind);
    QFETCH(QString, on);
    QFETCH(int, restMs);
    QFETCH(bool, device);
    QtMaterialSlider* track = on == "level track" ? trackOn(on) : nullptr;
    QWidget* target = track ? static_cast<QWidget*>(track) : lockedField(on);
    QVERIFY2(target, "nothing to press shows");
    QtMaterialCanvas* canvas = centred(target);
    QVERIFY(canvas);
    QScrollBar* bar = canvas->verticalScrollBar();
    const int start = bar->value();
    const int level = track ? track->value() : 0;
    const int way = start < bar->maximum() ? -1 : 1;
    QVERIFY(settleBus(m_bus));
    m_bus.clearReceived();
    OpenedWindows opened({m_window});
    QWindow* window = m_window->windowHandle();
    QVERIFY(window);
    const QPoint at = target->mapTo(m_window, track ? QPoint(track->width() * 3 / 4, track->height() / 2)
                                                    : target->rect().center());
    QueuedInput input(kind, window);
    const qint64 pressed = input.now();
    input.press(at, pressed);
    // The pointer's path, made while the program is busy, and read only once it is free again.
    const int steps = kDrag / 5;
    int moves = 0;
    const auto moveOn = [&] {
        ++moves;
        input.move(at + QPoint(0, way * 5 * moves), pressed + restMs + moves * 50);
    };
    // A byte a move, which the notifier hands on as the device's driver does.
    int pipe[2];
    QVERIFY(::pipe(pipe) == 0);
    const auto closePipe = qScopeGuard([&pipe] {
        ::close(pipe[0]);
        ::close(pipe[1]);
    });
    QSocketNotifier notifier(pipe[0], QSocketNotifier::Read);
    connect(&notifier, &QSocketNotifier::activated, this, [&] {
        char bytes[64];
        for (ssize_t i = ::read(pipe[0], bytes, sizeof bytes); i > 0 && moves < steps; --i)
            moveOn();
    });
    if (!device) {
        while (moves < steps)
            moveOn();
    } else {
        // From a timer that comes due just before the hold (twice the press delay, 0.5 s), and so
        // runs just before the hold's in one go once the program is free.
        QTimer::singleShot(400, this, [&] {
            const QByteArray path(steps, 'm');
            if (::write(pipe[1], path.constData(), size_t(path.size())) != ssize_t(steps))
                qWarning("the device took not all of the path");
        });
    }
    QThread::msleep(ulong(qMax(restMs + steps * 50, 500) + 300));
    const bool prompts = !track && restMs >= 500;
    // A prompt that opens takes the moves that come while it is up: only the drag scrolls.
    if (!prompts)
        QVERIFY2(QTest::qWaitFor([&] { return moves == steps && (way < 0 ? bar->value() > start : bar->value() < start); },
                                 kGuardMs),
                 qPrintable(QString("the page never scrolled: %1 from %2, %3 moves read; opened: %4")
                                .arg(bar->value())
                                .arg(start)
                                .arg(moves)
                                .arg(opened.opened().join(", "))));
    else
        QVERIFY2(QTest::qWaitFor([&] { return !opened.opened().isEmpty(); }, kGuardMs), "no prompt came");
    QVERIFY2(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, kGuardMs), "the prompt stayed");
    input.release(at + QPoint(0, way * 5 * steps), input.now());
    QCoreApplication::processEvents();
    // The prompt took the rest of the stroke, the release among it: the next press would end the
    // drag that went on under it.
    if (prompts)
        QScroller::scroller(canvas->viewport())->stop();
    QVERIFY2(QTest::qWaitFor([&] { return canvasesStill(target); }, kGuardMs), "the page never stood still");
    QVERIFY2(QTest::qWaitFor([&] { return commandsOver(m_window); }, kGuardMs), "a command never ended");
    QVERIFY(settleBus(m_bus));
    if (restMs < 500) {
        // Gone before the hold time: nothing acted.
        QVERIFY2(opened.opened().isEmpty(), qPrintable("opened: " + opened.opened().join(", ")));
        QCOMPARE(m_bus.receivedCount(), 0);
        if (track)
            QCOMPARE(track->value(), level);
    } else if (track) {
        // Held still past the hold time: the track stepped at the hold, and the drag after ended it.
        QCOMPARE(track->value(), level + track->pageStep());
    } else {
        QVERIFY2(opened.opened().size() == 1 && opened.opened().first().startsWith("UnlockDlg"),
                 qPrintable("opened: " + opened.opened().join(", ")));
    }
    if (!track)
        QVERIFY2(locked(on), "the field was unlocked");
}

PageSettingRoomManagerSecurity* Holds::unlockedSecurityTab(PanelInput& input)
{
    auto* editor = qobject_cast<PageSettingRoomManagerEdit*>(
        openPage("Edit Room", QString::number(DemoProject::kLivingRoom), "1"));
    if (!editor) {
        QTest::qFail("the room editor never showed", __FILE__, __LINE__);
        return nullptr;
    }
    editor->tabBar()->setCurrentIndex(3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto* tab = qobject_cast<PageSettingRoomManagerSecurity*>(editor->tabPage(3));
    QtMaterialFlatButton* button = tab ? tab->changePasswordButton() : nullptr;
    const char* failure = nullptr;
    if (!button || !QTest::qWaitFor([button] { return button->isVisible(); }, kGuardMs))
        failure = "the SECURITY tab never showed";
    else if (!centred(button))
        failure = "the button never showed in sight";
    else if (tab->isUnlocked())
        failure = "the tab was not locked";
    if (failure) {
        QTest::qFail(failure, __FILE__, __LINE__);
        return nullptr;
    }
    SecurityUnlockDlg::clearAnswers();
    SecurityUnlockDlg::answerNext(DemoProject::kUnlockPassword);
    const bool tapped = input.tap(button);
    const bool unlocked = tapped && QTest::qWaitFor([&] { return tab->isUnlocked() && !QApplication::activeModalWidget(); },
                                                    kGuardMs);
    SecurityUnlockDlg::clearAnswers();
    if (!tapped || !unlocked) {
        QTest::qFail(tapped ? "the tab was never unlocked" : qPrintable(input.error()), __FILE__, __LINE__);
        return nullptr;
    }
    if (!QTest::qWaitFor([button] { return canvasesStill(button); }, kGuardMs)) {
        QTest::qFail("the page never stood still", __FILE__, __LINE__);
        return nullptr;
    }
    return tab;
}

void Holds::changePasswordHeldWhileTheFingerDrifts_data()
{
    QTest::addColumn<PanelInput::Kind>("kind");
    // Where the press lands: "middle", or "lower edge" (1 mm above the button's lower edge).
    QTest::addColumn<QString>("at");
    // Where the pointer has gone from the press, in millimetres, and in how long, at an even pace
    // (it stays there after).
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<int>("overMs");
    for (PanelInput::Kind kind : {PanelInput::Mouse, PanelInput::Touch}) {
        const QString by = " by " + PanelInput::name(kind);
        auto row = [&](const QString& name) -> QTestData& { return QTest::newRow(qPrintable(name + by)) << kind; };
        row("landed in the middle, 2.5 mm down and right in the first 0.3 s") << "middle" << QPointF(1.77, 1.77) << 300;
        row("pressed near its lower edge, drifting 2.5 mm down over ten seconds")
            << "lower edge" << QPointF(0, 2.5) << 10000;
        if (kind == PanelInput::Touch)
            row("landed in the middle, 4.5 mm up and left in the first 0.3 s") << "middle" << QPointF(-3.18, -3.18) << 300;
    }
}

// "Change Password" on the room editor's SECURITY tab, unlocked, held ten seconds while the finger
// shifts or creeps away from the press, within the drag start distance, also off the button: the
// password dialog opens for the security password, once, and nothing else opens, also at the lift.
void Holds::changePasswordHeldWhileTheFingerDrifts()
{
    QFETCH(PanelInput::Kind, kind);
    QFETCH(QString, at);
    QFETCH(QPointF, to);
    QFETCH(int, overMs);
    PanelInput input(kind);
    PageSettingRoomManagerSecurity* tab = unlockedSecurityTab(input);
    if (!tab)
        return;
    QtMaterialFlatButton* button = tab->changePasswordButton();
    PasswordDialogs dialogs;
    OpenedWindows opened({m_window});
    const QPoint local = at == "middle" ? button->rect().center()
                                        : QPoint(button->width() / 2,
                                                 button->height() - 1 - rounded(pixels(button, 0, 1)).y());
    QVERIFY2(input.press(button, local), qPrintable(input.error()));
    const QPoint down = input.pointer();
    const QPointF by = pixels(button, to.x(), to.y());
    // A move every 50 ms, held until a dialog opens (ten seconds after the hold came).
    QElapsedTimer held;
    held.start();
    while (dialogs.shown.isEmpty() && opened.opened().isEmpty() && held.elapsed() < 20000) {
        QTest::qWait(50);
        input.moveTo(down + rounded(by * qMin<qreal>(1, qreal(held.elapsed()) / overMs)));
    }
    const QPoint last = input.pointer() - down;
    const qint64 heldMs = held.elapsed();
    // The lift is read at once: a dialog it opened has run and closed by then.
    input.release();
    QVERIFY(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, kGuardMs));
    QVERIFY2(dialogs.shown == QStringList{"security"},
             qPrintable(QString("password dialogs: %1; opened: %2; held %3 ms, the pointer %4, %5 px from the press")
                            .arg(dialogs.shown.join(", "))
                            .arg(opened.opened().join(", "))
                            .arg(heldMs)
                            .arg(last.x())
                            .arg(last.y())));
    QCOMPARE(opened.opened().size(), 1);
}

void Holds::changePasswordHoldEndsRows(bool byThePress)
{
    QTest::addColumn<PanelInput::Kind>("kind");
    // How the press goes after it landed on the button (in its middle, or 1 mm above its lower
    // edge to creep off it): "drift" up at an even pace, "drag" 100 px up at 400 px/s after a
    // rest of 1 s, "drag back" the same and back onto the button, "creep off" down its lower edge,
    // "rest" still, "page left" (the Home page shown after a rest of 1 s while the finger stays
    // down), "cancel" (the touch cancelled after a rest of 1 s).
    QTest::addColumn<QString>("how");
    // How far and in how long a drift or creep goes, in millimetres and ms.
    QTest::addColumn<qreal>("mm");
    QTest::addColumn<int>("overMs");
    // When it is lifted, in ms after the press; 0: still down past the ten seconds.
    QTest::addColumn<int>("liftMs");
    // The Home page is shown after the lift.
    QTest::addColumn<bool>("home");
    // The lift is on the button, before the ten seconds: the click's dialog opens.
    QTest::addColumn<bool>("click");
    for (PanelInput::Kind kind : {PanelInput::Mouse, PanelInput::Touch}) {
        if (!PanelInput::tested(kind))
            continue;
        const QString by = " by " + PanelInput::name(kind);
        auto row = [&](const QString& name) -> QTestData& { return QTest::newRow(qPrintable(name + by)) << kind; };
        if (byThePress) {
            row("drifted 6 mm up over 5 s, lifted at 6 s") << "drift" << 6.0 << 5000 << 6000 << false << false;
            row("rested 1 s, dragged 100 px up, lifted at 1.35 s") << "drag" << 0.0 << 0 << 1350 << false << false;
            row("rested 1 s, dragged 100 px up and back onto it, lifted there at 1.7 s")
                << "drag back" << 0.0 << 0 << 1700 << false << false;
            row("crept 3 mm down off it in 1 s, lifted there at 2 s")
                << "creep off" << 3.0 << 1000 << 2000 << false << false;
            if (kind == PanelInput::Touch)
                row("rested 1 s, the touch cancelled") << "cancel" << 0.0 << 0 << 0 << false << false;
            row("rested 2 s, lifted on it") << "rest" << 0.0 << 0 << 2000 << false << true;
        } else {
            row("drifting 6 mm up over ten seconds, still down") << "drift" << 6.0 << 10000 << 0 << false << false;
            row("drifting 8 mm up over ten seconds, still down") << "drift" << 8.0 << 10000 << 0 << false << false;
            row("crept 3 mm down off it in 1 s, lifted there at 2 s, then the Home page")
                << "creep off" << 3.0 << 1000 << 2000 << true << false;
            row("rested 1 s, the Home page shown with the finger down") << "page left" << 0.0 << 0 << 0 << false << false;
        }
    }
}

void Holds::changePasswordHoldEndsWithThePress_data()
{
    changePasswordHoldEndsRows(true);
}

// "Change Password" on the unlocked SECURITY tab, held past the press delay: its hold ends with
// the press (a lift anywhere, the pointer past the drag start distance, a drag, a cancelled
// touch), and nothing opens through the ten seconds nor after; a lift on the button before them
// opens the click's dialog only. A later tap on the button opens the click's dialog.
void Holds::changePasswordHoldEndsWithThePress()
{
    changePasswordHoldEnds();
}

void Holds::changePasswordHoldEndsUnderAFingerStillDown_data()
{
    changePasswordHoldEndsRows(false);
}

// The same, the finger still down past the ten seconds once it went past the drag start
// distance, or the page left (with the finger down, or after a lift off the button).
void Holds::changePasswordHoldEndsUnderAFingerStillDown()
{
    changePasswordHoldEnds();
}

void Holds::changePasswordHoldEnds()
{
    QFETCH(PanelInput::Kind, kind);
    QFETCH(QString, how);
    QFETCH(qreal, mm);
    QFETCH(int, overMs);
    QFETCH(int, liftMs);
    QFETCH(bool, home);
    QFETCH(bool, click);
    PanelInput input(kind);
    PageSettingRoomManagerSecurity* tab = unlockedSecurityTab(input);
    if (!tab)
        return;
    QtMaterialFlatButton* button = tab->changePasswordButton();
    QTimer* hold = tab->holdTimer();
    QtMaterialCanvas* canvas = centred(button);
    QVERIFY(canvas);
    const int start = canvas->verticalScrollBar()->value();
    // When the hold reached the button, on the input's clock.
    qint64 pressedAt = -1;
    const QMetaObject::Connection noted =
        connect(button, &QAbstractButton::pressed, this, [&pressedAt] { pressedAt = qint64(PanelInput::now()); });
    const auto unnote = qScopeGuard([noted] { QObject::disconnect(noted); });
    // Watched anew for the later tap: the unlock prompt of a page shown anew is answered.
    auto dialogs = std::make_unique<PasswordDialogs>();
    auto opened = std::make_unique<OpenedWindows>(QList<QWidget*>{m_window});
    const auto shown = [&] {
        return QString("password dialogs: %1; opened: %2").arg(dialogs->shown.join(", "), opened->opened().join(", "));
    };

    const bool creep = how == "creep off";
    const QPoint local = creep ? QPoint(button->width() / 2, button->height() - 1 - rounded(pixels(button, 0, 1)).y())
                               : button->rect().center();
    const qint64 down = qint64(PanelInput::now());
    if (how == "drag" || how == "drag back") {
        QVERIFY2(input.pressAndMoveAtPace(button, local, QPoint(0, -100), 400, 1000), qPrintable(input.error()));
        if (how == "drag back")
            QVERIFY(input.moveAtPace(QPoint(0, 100), 400));
    } else {
        QVERIFY2(input.press(button, local), qPrintable(input.error()));
    }
    const QPoint from = input.pointer();
    if (how == "drift" || creep) {
        // A move every 50 ms, as the pointer goes at an even pace.
        const QPointF by = pixels(button, 0, creep ? mm : -mm);
        for (qint64 after = 0; after < overMs && dialogs->shown.isEmpty() && opened->opened().isEmpty();) {
            QTest::qWait(50);
            after = qint64(PanelInput::now()) - down;
            input.moveTo(from + rounded(by * qMin<qreal>(1, qreal(after) / overMs)));
        }
    } else if (how == "page left" || how == "cancel") {
        waitUntil(down + 1000);
        QVERIFY2(hold->isActive(), "the hold never came");
        if (how == "page left")
            QVERIFY2(showPage(m_window, "Home", kGuardMs), "the Home page never showed");
        else
            input.cancel();
    }
    if (liftMs > 0) {
        waitUntil(down + liftMs);
        const QPoint at = button->mapFrom(m_window, input.pointer());
        if (creep)
            QVERIFY2(!button->rect().contains(at), "the pointer never left the button");
        else if (how == "drag back" || click)
            QVERIFY2(button->rect().contains(at), "the pointer is not on the button at the lift");
        input.release();
        if (home)
            QVERIFY2(showPage(m_window, "Home", kGuardMs), "the Home page never showed");
    }
    if (how.startsWith("drag"))
        QVERIFY2(canvas->verticalScrollBar()->value() != start || how == "drag back",
                 "the drag never scrolled the page");
    QVERIFY2(pressedAt >= 0, "the hold never reached the button");
    if (click)
        QVERIFY2(QTest::qWaitFor([&] { return !dialogs->shown.isEmpty(); }, kGuardMs), "the click opened nothing");
    // The hold ended with the press: its timer stops (at once, or once the pointer went past the
    // drag start distance)...
    QVERIFY2(QTest::qWaitFor([&] { return !hold->isActive() || dialogs->shown.size() > int(click); }, kGuardMs),
             "the hold never ended");
    // ...and nothing opens through its ten seconds, nor a while after.
    waitUntil(pressedAt + 10000 + 1000);
    const QStringList opens = click ? QStringList{"unlock"} : QStringList();
    QVERIFY2(dialogs->shown == opens && opened->opened().size() == opens.size(), qPrintable(shown()));
    if (input.held()) {
        input.release();
        QTest::qWait(200);
        QVERIFY2(dialogs->shown == opens && opened->opened().isEmpty() == opens.isEmpty(), qPrintable("at the lift: " + shown()));
    }

    // A later tap on the button is a tap: the click's dialog, and nothing else.
    dialogs.reset();
    opened.reset();
    if (home || how == "page left") {
        tab = unlockedSecurityTab(input);
        if (!tab)
            return;
        button = tab->changePasswordButton();
    } else {
        QVERIFY2(centred(button), "the button never showed in sight again");
    }
    dialogs = std::make_unique<PasswordDialogs>();
    opened = std::make_unique<OpenedWindows>(QList<QWidget*>{m_window});
    QVERIFY2(input.tap(button), qPrintable(input.error()));
    QVERIFY2(QTest::qWaitFor([&] { return !dialogs->shown.isEmpty() && !QApplication::activeModalWidget(); }, kGuardMs),
             "the tap opened nothing");
    QVERIFY2(dialogs->shown == QStringList{"unlock"} && opened->opened().size() == 1, qPrintable("the tap: " + shown()));
    QVERIFY(!tab->holdTimer()->isActive());
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Registered before the first widget, as a wall panel's screen is.
    PanelInput::touchScreen();
    Holds test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_holds.moc"
