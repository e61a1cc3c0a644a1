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
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cmath>
#include <functional>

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
    for (PanelInput::Kind kind : {PanelInput::Mouse, PanelInput::Touch}) {
        const QString by = " by " + PanelInput::name(kind);
        auto row = [&](const QString& name) -> QTestData& { return QTest::newRow(qPrintable(name + by)) << kind; };
        row("SOS landed 3 mm to the right") << "SOS" << QPointF(3, 0) << 0.0;
        row("SOS landed 3 mm down") << "SOS" << QPointF(0, 3) << 0.0;
        row("SOS landed 3 mm aside diagonally") << "SOS" << QPointF(2.12, -2.12) << 0.0;
        row("SOS trembling 3 mm around") << "SOS" << QPointF(0, 0) << 3.0;
        row("level track held still") << "level track" << QPointF(0, 0) << 0.0;
        row("level track trembling 1.4 mm around") << "level track" << QPointF(0, 0) << 1.4;
        row("level track landed 1 mm aside diagonally, trembling 1.4 mm") << "level track" << QPointF(0.7, 0.7) << 1.4;
    }
}

// SOS held with the pointer shifted or trembling raises the panic; the level track held the same
// way repeats its step, as held still.
void Holds::holdForgivesAFinger()
{
    QFETCH(PanelInput::Kind, kind);
    QFETCH(QString, on);
    QFETCH(QPointF, shift);
    QFETCH(qreal, wobble);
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
    while (!acted() && held.elapsed() < kGuardMs && input.held()) {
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
    else
        QVERIFY2(done, "the panic was never sent");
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
    for (PanelInput::Kind kind : {PanelInput::Mouse, PanelInput::Touch}) {
        for (const char* on : {"level track", "network Password"}) {
            for (int rest : {50, 800}) {
                QTest::newRow(qPrintable(QString("%1, moved after %2 ms by %3").arg(on).arg(rest).arg(PanelInput::name(kind))))
                    << kind << QString(on) << rest;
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
    // The pointer's path, written down at once, and read only once the program is free again.
    const int steps = kDrag / 5;
    for (int i = 1; i <= steps; ++i)
        input.move(at + QPoint(0, way * 5 * i), pressed + restMs + i * 50);
    const qint64 moved = pressed + restMs + steps * 50;
    QThread::msleep(ulong(moved - pressed + 300));
    const bool prompts = !track && restMs >= 500;
    // A prompt that opens takes the moves that come while it is up: only the drag scrolls.
    if (!prompts)
        QVERIFY2(QTest::qWaitFor([&] { return way < 0 ? bar->value() > start : bar->value() < start; }, kGuardMs),
                 qPrintable(QString("the page never scrolled: %1 from %2; opened: %3")
                                .arg(bar->value())
                                .arg(start)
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

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Registered before the first widget, as a wall panel's screen is.
    PanelInput::touchScreen();
    Holds test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_holds.moc"
