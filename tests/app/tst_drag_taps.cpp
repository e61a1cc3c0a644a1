// Real drags and taps on the tiles of the category pages, on an X display of the test's own
// (the whole program on a 1024 x 600 panel, the demonstration house against the simulator's
// default devices), with no window manager and, in a second run, under one: a drag or a flick
// that starts on a light tile, a mood tile or a room's section scrolls the page and sends
// nothing, also when it starts slowly, after a rest or right after a tap; a tap while the page
// glides only stops it; a tap still switches a light; a slider keeps its drag; a tile pressed
// long and then dragged is let go; the SOS icon held raises the panic, and the panic page's knob
// slid to the track's end disarms, also when the finger shifts a few millimetres and trembles
// while held; a light's level track held with a tremble under 1.5 mm steps on; a drag up at 20
// to 100 pixels a second, at once or after a rest, across a level or set-point track or from the
// network page's locked Password scrolls and acts on nothing; "Change Password" on the room
// editor's SECURITY tab held and then dragged or drifted away lets go, and opens nothing. The
// input is made through the display (XTest), as a user's, with the program's own press delay but
// where a row says otherwise; distances in millimetres go by the screen's physical size. The
// display stamps the moves as they come: a paced drag whose hand a busy machine held still past
// the hold time was rightly held by the program, and is made again (three tries at most, then
// the row fails).

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QStyleHints>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

#include "DemoPanelTest.h"
#include "PageCanvases.h"
#include "SosInSight.h"
#include "items/ACItem.h"
#include "items/FloorHeatItem.h"
#include "items/LightItem.h"
#include "items/LightSliderCtrl.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialSlider.h"
#include "material/QtMaterialTabs.h"
#include "moods/MoodItem.h"
#include "operate/PageDeviceOperate.h"
#include "operate/PageHome.h"
#include "operate/RoomItem.h"
#include "security/PageSecurityPanic.h"
#include "security/SecurityPasswordDlg.h"
#include "security/SecurityItem.h"
#include "security/SecurityMenuBarItem.h"
#include "security/SecurityUnlockDlg.h"
#include "settings/PageSettingNetwork.h"
#include "setup/PageSettingRoomManagerEdit.h"
#include "setup/PageSettingRoomManagerEnergyMeter.h"
#include "setup/PageSettingRoomManagerSecurity.h"
#include "sim/demo/DemoProject.h"
#include "shell/DynamicWidget.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "shell/RefreshingCtrl.h"
#include "shell/SliderCtrl.h"
#include "support/HandTicks.h"
#include "support/OpenedWindows.h"
#include "support/OwnXServerMain.h"
#include "support/OwnXServerTaps.h"

namespace
{
// Only a guard against input or frames that never come: what comes ends the wait.
const int kGuardMs = 30000;
// The single-channel light command.
const quint16 kLightCommand = 0x0031;
// The panic and the security mode.
const quint16 kPanicCommand = 0x010C;
const quint16 kModeCommand = 0x0104;
// A press held still longer than this reaches a slider: no step of a test takes so long.
const qreal kNeverSeconds = 3600;
// A press on a track, a locked field or a tile held within this distance for this long is a hold.
const qreal kStillMm = 1.75;
const qint64 kHoldMs = 500;
// How often a paced drag is made at most, while the machine holds the hand back into a hold.
const int kTries = 3;
// The pace of a quick drag by the hand, pixels a second.
const int kQuickPace = 1000;

void setPressDelay(QtMaterialCanvas* canvas, qreal seconds)
{
    QScroller* scroller = QScroller::scroller(canvas->viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, seconds);
    scroller->setScrollerProperties(properties);
}

// The screen's pixels per millimetre, across and down.
QPointF pixelsPerMm()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return QPointF(screen->physicalDotsPerInchX() / 25.4, screen->physicalDotsPerInchY() / 25.4);
}

// How far the pixels reach on the screen, in millimetres.
qreal mmOf(const QPoint& pixels)
{
    const QPointF perMm = pixelsPerMm();
    return std::hypot(pixels.x() / perMm.x(), pixels.y() / perMm.y());
}

// The pixels nearest to the millimetres; with below, shortened until they reach less far.
QPoint pixelsOf(const QPointF& mm, qreal below = 0)
{
    const QPointF perMm = pixelsPerMm();
    QPoint pixels(qRound(mm.x() * perMm.x()), qRound(mm.y() * perMm.y()));
    while (below > 0 && mmOf(pixels) >= below) {
        int& longer = qAbs(pixels.x()) >= qAbs(pixels.y()) ? pixels.rx() : pixels.ry();
        longer -= longer > 0 ? 1 : -1;
    }
    return pixels;
}

// How many pixels of the widget show the pressed tile's colour.
int pressedPixels(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    const QRgb pressed = DynamicWidget::pressColor().rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xffffff) == (pressed & 0xffffff))
                ++count;
        }
    }
    return count;
}
// How long the press stayed within the still distance, by the display's times of the moves the
// program read; -1 if it never left it.
qint64 heldStill(const QVector<XPointer::Move>& moves)
{
    for (const XPointer::Move& move : moves) {
        if (mmOf(move.by) > kStillMm)
            return move.after;
    }
    return -1;
}
} // namespace

class DragTaps : public DemoPanelTest
{
    Q_OBJECT

public:
    using DemoPanelTest::DemoPanelTest;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void dragScrollsAndSendsNothing_data();
    void dragScrollsAndSendsNothing();
    void tapDuringGlideOnlyStopsIt();
    void tapSwitchesLight();
    void sliderKeepsItsDrag();
    void tileDraggedAfterLongPressIsLetGo();
    void panicHeldThenSlidToDisarm();
    void knobLetGoWhenItsPageGoes();
    void fieldDragScrollsItsForm_data();
    void fieldDragScrollsItsForm();
    void sosHeldWhileShiftedAndTrembling_data();
    void sosHeldWhileShiftedAndTrembling();
    void levelTrackHeldWhileTrembling_data();
    void levelTrackHeldWhileTrembling();
    void slowDragActsOnNothing_data();
    void slowDragActsOnNothing();
    void changePasswordLetGoOpensNothing_data();
    void changePasswordLetGoOpensNothing();

private:
    // The category page as DemoPanelTest::openCategory shows it, its canvases with the shipped
    // press delay; with noHeldPress, no press of it reaches a slider by waiting.
    PageDeviceOperate* openCategory(const QString& name, bool noHeldPress = false);
    // The scroll values and the scrollers' states of the canvases around the widget.
    QString canvasesAround(QWidget* widget) const;
    // The first tile of the page of the type (or a point of a room's section off every tile)
    // that lies whole in sight with room above it for a drag; null if none.
    template<typename Tile>
    Tile* tileOn(PageDeviceOperate* page) const;
    // A point of a room's section that no tile covers, in the section, and the section; null
    // if none shows.
    QWidget* bareSection(PageDeviceOperate* page, QPoint* at) const;
    // The level slider of a light tile, scrolled into sight; null if none.
    QtMaterialSlider* sliderOn(PageDeviceOperate* page) const;
    // The set-point slider of the page's first climate tile of the type, its device switched on
    // by a tap on its power icon if it was off, scrolled into sight; null if none.
    template<typename Climate>
    QtMaterialSlider* setPointOn(PageDeviceOperate* page);
    // The panic page on show: its knob slid to the track's end sends the disarm.
    void disarmOnPanicPage();
    // The panic page on show, the bus quiet and its frames cleared; null if it never showed.
    PageSecurityPanic* panicPageShown();
    // The SOS icon held by the pointer until the panic went out; the pointer still holds it.
    void holdSosUntilPanic();
    // The form around the field scrolled to its top and still, the field in sight; null (with
    // why) if it never got there.
    QtMaterialCanvas* formAtTop(QWidget* field, QString* why);
    // The pointer lets go of SOS once its panic went out: what went out was the panic, and the
    // panic page's knob disarms it.
    void letGoOfPanic();
    // The hand of a paced drag was held back by the machine: the display took its press still
    // for the hold time before it went past the still distance, so the program rightly held it.
    // Such a try says nothing of the drag: what the hold did is undone and true returned, and the
    // row is made again. After kTries such tries the row fails: it never got its drag.
    bool handRested(int tries);
    // The hand's drag (XPointer::pressAndMoveAtPace), let go at its end: true when it is to be made
    // again (handRested); a step that failed has failed the test.
    bool dragAgain(QWidget* target, QPoint at, QPoint by, int pace, int restMs, int busyMs, int tries);
};

void DragTaps::initTestCase()
{
    startOnPanel(kPanelWidth, kPanelHeight, kGuardMs);
}

void DragTaps::cleanupTestCase()
{
    closePanel();
}

// A step that failed leaves no button held for the next.
void DragTaps::cleanup()
{
    letGoOfPointer();
}

PageDeviceOperate* DragTaps::openCategory(const QString& name, bool noHeldPress)
{
    const qreal delay = noHeldPress ? kNeverSeconds
                                    : QScrollerProperties().scrollMetric(QScrollerProperties::MousePressEventDelay).toReal();
    return DemoPanelTest::openCategory(name, [delay](QtMaterialCanvas* canvas) { setPressDelay(canvas, delay); });
}

QString DragTaps::canvasesAround(QWidget* widget) const
{
    QStringList canvases;
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* canvas = qobject_cast<QtMaterialCanvas*>(w)) {
            const QScrollBar* bar = canvas->orientation() == Qt::Vertical ? canvas->verticalScrollBar()
                                                                           : canvas->horizontalScrollBar();
            canvases << QString("%1 %2 of %3, scroller state %4")
                            .arg(canvas->orientation() == Qt::Vertical ? "vertical" : "horizontal")
                            .arg(bar->value())
                            .arg(bar->maximum())
                            .arg(int(QScroller::scroller(canvas->viewport())->state()));
        }
    }
    return "canvases, innermost first: " + canvases.join("; ");
}

template<typename Tile>
Tile* DragTaps::tileOn(PageDeviceOperate* page) const
{
    for (RoomItem* room : page->roomItems()) {
        for (QWidget* w : room->items()) {
            auto* tile = qobject_cast<Tile*>(w);
            if (tile && inSight(tile) && tile->mapTo(m_window, tile->rect().center()).y() > 250)
                return tile;
        }
    }
    return nullptr;
}

QWidget* DragTaps::bareSection(PageDeviceOperate* page, QPoint* at) const
{
    QtMaterialCanvas* canvas = nullptr;
    for (RoomItem* room : page->roomItems())
        canvas = canvas ? canvas : pageCanvas(room);
    if (!canvas)
        return nullptr;
    // The lower part of the page's sight, so that a drag up has room.
    const QRect sight(canvas->viewport()->mapTo(m_window, QPoint(0, 0)), canvas->viewport()->size());
    for (int y = qMax(sight.top(), 260); y < sight.bottom(); y += 4) {
        for (int x = sight.left() + 2; x < sight.right(); x += 4) {
            QWidget* under = m_window->childAt(QPoint(x, y));
            if (!under || qobject_cast<QScrollBar*>(under))
                continue;
            for (RoomItem* room : page->roomItems()) {
                if (!room->isAncestorOf(under))
                    continue;
                bool onTile = false;
                for (QWidget* tile : room->items())
                    onTile = onTile || under == tile || tile->isAncestorOf(under);
                // Inside the strip of the room's tiles.
                bool inStrip = false;
                for (QWidget* w = under; w && w != room; w = w->parentWidget())
                    inStrip = inStrip || qobject_cast<QtMaterialCanvas*>(w);
                if (!onTile && inStrip) {
                    *at = under->mapFrom(m_window, QPoint(x, y));
                    return under;
                }
            }
        }
    }
    return nullptr;
}

QtMaterialSlider* DragTaps::sliderOn(PageDeviceOperate* page) const
{
    for (RoomItem* room : page->roomItems()) {
        for (QWidget* w : room->items()) {
            auto* light = qobject_cast<LightItem*>(w);
            LightSliderCtrl* control = light ? light->levelSliderCtrl() : nullptr;
            if (!control || !control->isVisible())
                continue;
            // Scrolled into sight, as a user scrolls to it.
            if (QtMaterialCanvas* canvas = pageCanvas(control))
                canvas->ensureWidgetVisible(control, 0, 0);
            if (QTest::qWaitFor([control] { return inSight(control); }, kGuardMs))
                return control->slider();
        }
    }
    return nullptr;
}

template<typename Climate>
QtMaterialSlider* DragTaps::setPointOn(PageDeviceOperate* page)
{
    // No tile changes its height under the drag.
    Climate* climate = readyClimate<Climate>(page);
    if (!climate)
        return nullptr;
    SliderCtrl* control = climate->slider();
    if (!control->isVisible()) {
        QWidget* power = climate->powerIcon();
        if (QtMaterialCanvas* canvas = pageCanvas(power))
            canvas->ensureWidgetVisible(power, 0, 0);
        if (!QTest::qWaitFor([power] { return inSight(power) && canvasesStill(power); }, kGuardMs)
            || !m_pointer->tap(power)
            || !QTest::qWaitFor([&] { return control->isVisible() && !climate->isSetting(); }, kGuardMs)
            || !settleBus(m_bus))
            return nullptr;
    }
    if (QtMaterialCanvas* canvas = pageCanvas(control))
        canvas->ensureWidgetVisible(control, 0, 100);
    if (!QTest::qWaitFor([control] { return inSight(control) && canvasesStill(control); }, kGuardMs))
        return nullptr;
    return control->slider();
}

QtMaterialCanvas* DragTaps::formAtTop(QWidget* field, QString* why)
{
    QtMaterialCanvas* canvas = pageCanvas(field);
    if (!canvas) {
        *why = "the form does not scroll";
        return nullptr;
    }
    QScroller::scroller(canvas->viewport())->stop();
    canvas->verticalScrollBar()->setValue(0);
    canvas->ensureWidgetVisible(field, 0, 0);
    if (!QTest::qWaitFor([&] { return inSight(field) && canvasesStill(field); }, kGuardMs)) {
        *why = "the field never showed";
        return nullptr;
    }
    return canvas;
}

bool DragTaps::handRested(int tries)
{
    const qint64 still = heldStill(m_pointer->movesAfterPress());
    if (still >= 0 && still < kHoldMs)
        return false;
    const QString why = QString("the hand was held %1 within %2 mm of its press (try %3 of %4)")
                            .arg(still < 0 ? QString("all the way") : QString("%1 ms").arg(still))
                            .arg(kStillMm)
                            .arg(tries)
                            .arg(kTries);
    if (tries >= kTries) {
        QTest::qFail(qPrintable(why + ": the program held the press, as it should; the machine never let the hand "
                                      "drag at its pace"),
                     __FILE__, __LINE__);
        return false;
    }
    qWarning("%s: made again", qPrintable(why));
    m_pointer->letGo();
    while (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        QCoreApplication::processEvents();
    }
    if (!QTest::qWaitFor([&] { return commandsOver(m_window); }, kGuardMs) || !settleBus(m_bus))
        QTest::qFail("what the hold did never ended", __FILE__, __LINE__);
    return !QTest::currentTestFailed();
}

bool DragTaps::dragAgain(QWidget* target, QPoint at, QPoint by, int pace, int restMs, int busyMs, int tries)
{
    if (!m_pointer->pressAndMoveAtPace(target, at, by, pace, restMs, busyMs) || !m_pointer->release()) {
        QTest::qFail(qPrintable(m_pointer->error()), __FILE__, __LINE__);
        return false;
    }
    return handRested(tries);
}

void DragTaps::letGoOfPanic()
{
    QVERIFY2(m_pointer->release(), qPrintable(m_pointer->error()));
    for (const SimFrame& frame : m_bus.received()) {
        if (frame.opcode == kPanicCommand)
            QCOMPARE(frame.content.left(2).toHex(), QByteArray("0104"));
    }
    disarmOnPanicPage();
}

PageSecurityPanic* DragTaps::panicPageShown()
{
    auto* panic = qobject_cast<PageSecurityPanic*>(m_window->findPage("Security Panic"));
    if (!panic || !QTest::qWaitFor([&] { return panic->isVisible() && !panic->knobRect().isNull(); }, kGuardMs)
        || !settleBus(m_bus) || !m_x.windowManagerCaughtUp(quint32(m_window->winId()), kGuardMs))
        return nullptr;
    m_bus.clearReceived();
    return panic;
}

void DragTaps::disarmOnPanicPage()
{
    PageSecurityPanic* panic = panicPageShown();
    QVERIFY2(panic, "the panic page never showed");
    const QRect knob = panic->knobRect();
    const QRect track = panic->trackRect();
    QVERIFY2(m_pointer->drag(panic, knob.center(), QPoint(track.right() - knob.center().x(), 0), 10),
             qPrintable(m_pointer->error()));
    QVERIFY2(QTest::qWaitFor([&] { return m_bus.receivedCount(kModeCommand) > 0; }, kGuardMs),
             qPrintable(QString("the disarm was never sent; knob at %1, track ends at %2; ")
                            .arg(panic->knobRect().right())
                            .arg(track.right())
                        + canvasesAround(panic)));
    QVERIFY(settleBus(m_bus));
    for (const SimFrame& frame : m_bus.received()) {
        if (frame.opcode == kModeCommand)
            QCOMPARE(frame.content.left(2).toHex(), QByteArray("0106"));
    }
}

void DragTaps::dragScrollsAndSendsNothing_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("on");
    // Pixels per step of the pointer: small steps a slow drag, large ones a flick (a paced row's
    // hand moves a pixel at a time).
    QTest::addColumn<int>("step");
    // "quick": the steps follow each other at once; "slow": 50 pixels a second; "rest": the
    // pointer rests 0.35 s on the press first; "short rest": 0.1 s, less than the press delay;
    // "after tap": a tap on the same point just before.
    QTest::addColumn<QString>("pace");
    QTest::newRow("drag on a light tile") << "Lighting" << "tile" << 10 << "quick";
    QTest::newRow("flick on a light tile") << "Lighting" << "tile" << 50 << "quick";
    QTest::newRow("slow drag on a light tile") << "Lighting" << "tile" << 5 << "slow";
    QTest::newRow("drag after a rest on a light tile") << "Lighting" << "tile" << 10 << "rest";
    QTest::newRow("drag right after a tap on a light tile") << "Lighting" << "tile" << 10 << "after tap";
    QTest::newRow("drag on a mood tile") << "Moods" << "tile" << 10 << "quick";
    QTest::newRow("flick on a mood tile") << "Moods" << "tile" << 50 << "quick";
    QTest::newRow("slow drag on a mood tile") << "Moods" << "tile" << 5 << "slow";
    QTest::newRow("drag after a rest on a mood tile") << "Moods" << "tile" << 10 << "rest";
    QTest::newRow("drag on a room's section off its tiles") << "Lighting" << "section" << 10 << "quick";
    // Across a slider: along it, the drag would be the slider's.
    QTest::newRow("drag across a light's slider") << "Lighting" << "slider" << 10 << "quick";
    QTest::newRow("slow drag across a light's slider") << "Lighting" << "slider" << 5 << "slow";
    QTest::newRow("drag across a light's slider after a short rest") << "Lighting" << "slider" << 10 << "short rest";
}

// A drag up that starts on a tile or a room's section scrolls the page; the tile sends nothing
// (but for the command of the tap just before it).
void DragTaps::dragScrollsAndSendsNothing()
{
    QFETCH(QString, page);
    QFETCH(QString, on);
    QFETCH(int, step);
    QFETCH(QString, pace);
    // Rows of a pace are drawn by the hand, and made again where the machine held it back.
    const bool paced = pace == "slow" || pace == "rest" || pace == "short rest";
    QWidget* target = nullptr;
    QScrollBar* bar = nullptr;
    LightItem* light = nullptr;
    bool on0 = false;
    int start = 0;
    const int tapped = pace == "after tap" ? 1 : 0;
    for (int tries = 1;; ++tries) {
        PageDeviceOperate* category = openCategory(page);
        QVERIFY2(category, "the page never showed");
        QPoint at;
        if (on == "section") {
            target = bareSection(category, &at);
        } else if (on == "slider") {
            target = sliderOn(category);
            if (target)
                at = target->rect().center();
        } else {
            target = page == "Moods" ? static_cast<QWidget*>(tileOn<MoodItem>(category))
                                     : static_cast<QWidget*>(tileOn<LightItem>(category));
            if (target)
                at = target->rect().center();
        }
        QVERIFY2(target, "nothing to drag on shows");
        QtMaterialCanvas* canvas = pageCanvas(target);
        QVERIFY(canvas);
        bar = canvas->verticalScrollBar();
        QVERIFY2(bar->maximum() > 0, "the page has nothing to scroll");
        light = qobject_cast<LightItem*>(target);
        on0 = light && light->isOn();
        m_bus.clearReceived();

        // Up while the page has more below, else down.
        start = bar->value();
        const int y = target->mapTo(m_window, at).y();
        const QPoint by =
            start < bar->maximum() ? QPoint(0, -qMin(250, y - 10)) : QPoint(0, qMin(250, kPanelHeight - 10 - y));
        if (paced) {
            // "slow": 50 pixels a second; a rest: then quick.
            const int rest = pace == "rest" ? 350 : pace == "short rest" ? 100 : 0;
            if (dragAgain(target, at, by, pace == "slow" ? 50 : kQuickPace, rest, 0, tries))
                continue;
            if (QTest::currentTestFailed())
                return;
            break;
        }
        // Whatever the machine's pace, the press after the tap comes within Qt's double-click
        // time: the time is put back once that press was read.
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        const auto intervalBack = qScopeGuard([interval] {
            QGuiApplication::styleHints()->setMouseDoubleClickInterval(interval);
        });
        if (tapped) {
            QGuiApplication::styleHints()->setMouseDoubleClickInterval(60000);
            QVERIFY2(m_pointer->tap(target, at), qPrintable(m_pointer->error()));
        }
        QVERIFY2(m_pointer->press(target, at), qPrintable(m_pointer->error()));
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(interval);
        const QPoint from = m_pointer->pointer();
        const int steps = qMax(1, qAbs(by.y()) / step);
        for (int i = 1; i <= steps; ++i)
            QVERIFY2(m_pointer->moveTo(from + by * i / steps), qPrintable(m_pointer->error()));
        QVERIFY2(m_pointer->release(), qPrintable(m_pointer->error()));
        break;
    }
    QVERIFY2(QTest::qWaitFor([bar, start] { return bar->value() != start; }, kGuardMs),
             qPrintable("the page never scrolled; " + canvasesAround(target)));
    // A slider that moved sends its level once its set timer fires: nothing is judged before.
    QVERIFY2(QTest::qWaitFor([&] { return commandsOver(m_window); }, kGuardMs), "a command never ended");
    QVERIFY(settleBus(m_bus));
    QCOMPARE(m_bus.receivedCount(kLightCommand), tapped);
    if (!tapped)
        QCOMPARE(m_bus.receivedCount(), 0);
    if (light)
        QCOMPARE(light->isOn(), tapped ? !on0 : on0);
}

// A tap while the page glides stops it and reaches no tile.
void DragTaps::tapDuringGlideOnlyStopsIt()
{
    PageDeviceOperate* category = openCategory("Lighting");
    QVERIFY2(category, "the page never showed");
    auto* light = tileOn<LightItem>(category);
    QVERIFY2(light, "no light tile shows");
    QtMaterialCanvas* canvas = pageCanvas(light);
    QScroller* scroller = QScroller::scroller(canvas->viewport());
    QScrollBar* bar = canvas->verticalScrollBar();
    const bool wasOn = light->isOn();
    m_bus.clearReceived();
    // A slow glide to the end: the tile moves a few pixels while the tap is made.
    scroller->scrollTo(QPointF(0, bar->maximum()), 120000);
    QVERIFY(QTest::qWaitFor([bar] { return bar->value() > 0; }, kGuardMs));
    QCOMPARE(scroller->state(), QScroller::Scrolling);
    QVERIFY2(m_pointer->tap(light), qPrintable(m_pointer->error()));
    QVERIFY(scroller->state() != QScroller::Scrolling);
    QVERIFY(settleBus(m_bus));
    QCOMPARE(m_bus.receivedCount(), 0);
    QCOMPARE(light->isOn(), wasOn);
}

// A tap on a light tile switches the light, with one command.
void DragTaps::tapSwitchesLight()
{
    PageDeviceOperate* category = openCategory("Lighting");
    QVERIFY2(category, "the page never showed");
    auto* light = tileOn<LightItem>(category);
    QVERIFY2(light, "no light tile shows");
    const bool wasOn = light->isOn();
    m_bus.clearReceived();
    QVERIFY2(m_pointer->tap(light), qPrintable(m_pointer->error()));
    QVERIFY2(QTest::qWaitFor([&] { return m_bus.receivedCount(kLightCommand) > 0; }, kGuardMs), "the light was never sent");
    QVERIFY(settleBus(m_bus));
    QCOMPARE(m_bus.receivedCount(kLightCommand), 1);
    QCOMPARE(light->isOn(), !wasOn);
}

// A slider on a light tile follows the pointer's drag to where it let go.
void DragTaps::sliderKeepsItsDrag()
{
    PageDeviceOperate* category = openCategory("Lighting", true);
    QVERIFY2(category, "the page never showed");
    LightItem* light = nullptr;
    for (RoomItem* room : category->roomItems()) {
        for (QWidget* w : room->items()) {
            auto* item = qobject_cast<LightItem*>(w);
            if (!light && item && item->levelSliderCtrl() && item->levelSliderCtrl()->isVisible())
                light = item;
        }
    }
    QVERIFY2(light, "no light has a slider");
    LightSliderCtrl* control = light->levelSliderCtrl();
    // Scrolled into sight, as a user scrolls to it.
    QtMaterialCanvas* canvas = pageCanvas(control);
    QVERIFY(canvas);
    canvas->ensureWidgetVisible(control, 0, 0);
    QVERIFY2(QTest::qWaitFor([control] { return inSight(control); }, kGuardMs), "the slider never came into sight");
    QtMaterialSlider* slider = control->slider();
    // The light at the lowest level, its command (if any) over.
    slider->setValue(slider->minimum());
    QVERIFY2(QTest::qWaitFor([&] { return !light->isSetting(); }, kGuardMs), "the lowest level was never confirmed");
    QVERIFY(settleBus(m_bus));
    // A press on a gliding canvas would only stop it.
    QVERIFY2(QTest::qWaitFor([&] { return canvasesStill(slider); }, kGuardMs), qPrintable(canvasesAround(slider)));
    m_bus.clearReceived();
    const int y = slider->height() / 2;
    const QPoint from(slider->width() / 10, y);
    const QPoint to(slider->width() * 7 / 10, y);
    // Where the pointer lets go, the level the slider takes (its handle's middle follows the
    // pointer along the track).
    QVERIFY2(m_pointer->drag(slider, from, to - from, 10), qPrintable(m_pointer->error()));
    const int span = slider->maximum() - slider->minimum();
    QVERIFY2(slider->value() > slider->minimum() + span / 2 && slider->value() < slider->maximum() - span / 10,
             qPrintable(QString("level %1; ").arg(slider->value()) + canvasesAround(slider)));
    // The level a command carried last; -1 before any.
    const auto lastLevel = [this] {
        int level = -1;
        for (const SimFrame& frame : m_bus.received()) {
            if (frame.opcode == kLightCommand && frame.content.size() > 1)
                level = quint8(frame.content.at(1));
        }
        return level;
    };
    // Levels passed on the way may go out first (a tick after a slow step): the command
    // of the level where the pointer let go follows them, and is the last.
    QVERIFY2(QTest::qWaitFor([&] { return lastLevel() == slider->value() && !light->isSetting(); }, kGuardMs),
             qPrintable(QString("the level %1 was never sent; the last sent %2").arg(slider->value()).arg(lastLevel())));
    QVERIFY(settleBus(m_bus));
    QCOMPARE(lastLevel(), slider->value());
}

// A home page tile held long shows pressed; dragged then, the page scrolls and the tile is let
// go without a click: it shows unpressed and opens nothing.
void DragTaps::tileDraggedAfterLongPressIsLetGo()
{
    emit gl_socket.signalsPageIdChanged("Home", "Home");
    auto* home = qobject_cast<PageHome*>(m_window->findPage("Home"));
    QVERIFY(home && QTest::qWaitFor([home] { return home->isVisible(); }, kGuardMs));
    QtMaterialCanvas* area = home->categoryArea();
    QScroller::scroller(area->viewport())->stop();
    area->verticalScrollBar()->setValue(0);
    QVERIFY2(area->verticalScrollBar()->maximum() > 0, "the home page has nothing to scroll");
    // Held still, a press reaches the tile at once.
    setPressDelay(area, 0);
    // The strip above gives up height for a full row of tiles.
    DynamicWidget* tile = nullptr;
    const bool shows = QTest::qWaitFor([&] {
        for (int i = 0; !tile && i < home->categoryGrid()->count(); ++i) {
            auto* candidate = qobject_cast<DynamicWidget*>(home->categoryGrid()->itemAt(i)->widget());
            if (candidate && inSight(candidate))
                tile = candidate;
        }
        return tile != nullptr;
    }, kGuardMs);
    QVERIFY2(shows && tile, "no category tile shows");
    QVERIFY(m_x.windowManagerCaughtUp(quint32(m_window->winId()), kGuardMs));
    const int unpressed = pressedPixels(tile);
    QVERIFY2(m_pointer->press(tile), qPrintable(m_pointer->error()));
    QVERIFY2(QTest::qWaitFor([&] { return pressedPixels(tile) > unpressed + 100; }, kGuardMs),
             "the tile never showed pressed");
    const int up = qMin(150, tile->mapTo(m_window, tile->rect().center()).y() - 10);
    QVERIFY2(m_pointer->moveBy(QPoint(0, -up)), qPrintable(m_pointer->error()));
    QVERIFY2(m_pointer->release(), qPrintable(m_pointer->error()));
    setPressDelay(area, QScrollerProperties().scrollMetric(QScrollerProperties::MousePressEventDelay).toReal());
    QVERIFY2(QTest::qWaitFor([area] { return area->verticalScrollBar()->value() > 0; }, kGuardMs),
             qPrintable("the page never scrolled; " + canvasesAround(tile)));
    QCOMPARE(pressedPixels(tile), unpressed);
    QVERIFY(home->isVisible());
}

// The SOS icon held raises the panic, and the page that opens ends it when its knob is slid to
// the track's end: the disarm is sent.
void DragTaps::panicHeldThenSlidToDisarm()
{
    holdSosUntilPanic();
    if (QTest::currentTestFailed())
        return;
    letGoOfPanic();
}

void DragTaps::holdSosUntilPanic()
{
    PageDeviceOperate* category = openCategory("Security");
    QVERIFY2(category, "the page never showed");
    QWidget* sos = sosInSight(category, kGuardMs);
    QVERIFY2(sos, "no SOS icon shows");
    m_bus.clearReceived();

    QVERIFY2(m_pointer->press(sos), qPrintable(m_pointer->error()));
    // The count runs while the icon is held.
    QVERIFY2(QTest::qWaitFor([&] { return m_bus.receivedCount(kPanicCommand) > 0; }, kGuardMs), "the panic was never sent");
}

// The panic page's knob slid halfway, and the program leaves the page while the pointer is still
// down (the display keeps the pointer on the main window): the knob is back at its start, and the
// pointer's slide on past the track's end and its lift send nothing. Back by SOS, a slide from
// the knob's start disarms.
void DragTaps::knobLetGoWhenItsPageGoes()
{
    holdSosUntilPanic();
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(m_pointer->release(), qPrintable(m_pointer->error()));
    PageSecurityPanic* panic = panicPageShown();
    QVERIFY2(panic, "the panic page never showed");
    const QRect knob = panic->knobRect();
    const QRect track = panic->trackRect();
    const int half = (track.right() - knob.center().x()) / 2;
    QVERIFY2(m_pointer->press(panic, knob.center()), qPrintable(m_pointer->error()));
    QVERIFY2(m_pointer->moveBy(QPoint(half, 0)), qPrintable(m_pointer->error()));
    QVERIFY2(QTest::qWaitFor([&] { return panic->isDragging() && panic->knobRect().center().x() >= knob.center().x() + half - 1; },
                             kGuardMs),
             "the knob never followed the pointer");
    QVERIFY2(showPage(m_window, "Home", kGuardMs), "the Home page never showed");
    QVERIFY(!panic->isDragging());
    QCOMPARE(panic->knobRect(), knob);
    QVERIFY2(m_pointer->moveBy(QPoint(track.right() + 20 - knob.center().x() - half, 0)), qPrintable(m_pointer->error()));
    QVERIFY2(m_pointer->release(), qPrintable(m_pointer->error()));
    QVERIFY(settleBus(m_bus));
    QCOMPARE(m_window->getMenuBar()->currentPage().id, QString("Home"));
    QCOMPARE(m_bus.receivedCount(kModeCommand), 0);
    QCOMPARE(panic->knobRect(), knob);
    holdSosUntilPanic();
    if (QTest::currentTestFailed())
        return;
    letGoOfPanic();
}

void DragTaps::fieldDragScrollsItsForm_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("gesture");
    QTest::newRow("drag up from the network page's locked Password") << "Password" << "drag";
    QTest::newRow("drag up from the network page's locked Device ID") << "Device ID" << "drag";
    QTest::newRow("tap on the network page's locked Password") << "Password" << "tap";
    QTest::newRow("drag up from the energy meter's Subnet ID") << "Subnet ID" << "drag";
}

// A fast drag up that starts on a field of a set-up form scrolls the form and opens nothing, be
// the field locked or one to type into; a tap on a locked field asks for the unlock password.
void DragTaps::fieldDragScrollsItsForm()
{
    QFETCH(QString, field);
    QFETCH(QString, gesture);
    QWidget* target = nullptr;
    if (field == "Subnet ID") {
        emit gl_socket.signalsPageIdChanged("Edit Room", "Edit Room", QString::number(DemoProject::kLivingRoom), "1");
        auto* editor = qobject_cast<PageSettingRoomManagerEdit*>(m_window->findPage("Edit Room"));
        QVERIFY(editor && QTest::qWaitFor([editor] { return editor->isVisible(); }, kGuardMs));
        const int index = PageSettingRoomManagerEdit::tabCaptions().indexOf("Energy Meter");
        QVERIFY(index >= 0);
        editor->tabBar()->setCurrentIndex(index);
        QVERIFY(QTest::qWaitFor([&] { return editor->visibleTabPage() == editor->tabPage(index); }, kGuardMs));
        auto* meter = editor->visibleTabPage()->findChild<PageSettingRoomManagerEnergyMeter*>();
        if (!meter)
            meter = qobject_cast<PageSettingRoomManagerEnergyMeter*>(editor->visibleTabPage());
        QVERIFY(meter);
        target = meter->subnetEdit(0);
        QVERIFY(target->isEnabled());
    } else {
        emit gl_socket.signalsPageIdChanged("Network Setting", "Network Setting");
        auto* network = qobject_cast<PageSettingNetwork*>(m_window->findPage("Network Setting"));
        QVERIFY(network && QTest::qWaitFor([network] { return network->isVisible(); }, kGuardMs));
        target = field == "Password" ? static_cast<QWidget*>(network->passwordEdit())
                                     : static_cast<QWidget*>(network->deviceEdit());
        QVERIFY2(!target->isEnabled(), "the field is not locked");
    }
    QVERIFY(settleBus(m_bus));
    QString why;
    QtMaterialCanvas* canvas = formAtTop(target, &why);
    QVERIFY2(canvas, qPrintable(why));
    QVERIFY(m_x.windowManagerCaughtUp(quint32(m_window->winId()), kGuardMs));
    QScrollBar* bar = canvas->verticalScrollBar();
    const int start = bar->value();
    QVERIFY2(start < bar->maximum(), "the form has nothing more below");
    OpenedWindows opened({m_window});
    m_bus.clearReceived();
    if (gesture == "tap") {
        QVERIFY2(m_pointer->tap(target), qPrintable(m_pointer->error()));
        QVERIFY2(QTest::qWaitFor([&] { return !opened.opened().isEmpty(); }, kGuardMs), "no prompt opened");
        QVERIFY2(opened.opened().first().startsWith("UnlockDlg"), qPrintable(opened.opened().join(", ")));
        return;
    }
    const int up = qMin(250, target->mapTo(m_window, target->rect().center()).y() - 10);
    QVERIFY2(m_pointer->drag(target, target->rect().center(), QPoint(0, -up), 50), qPrintable(m_pointer->error()));
    QVERIFY2(QTest::qWaitFor([&] { return bar->value() > start; }, kGuardMs),
             qPrintable("the form never scrolled; " + canvasesAround(target)));
    QVERIFY(QTest::qWaitFor([&] { return canvasesStill(target); }, kGuardMs));
    QVERIFY2(opened.opened().isEmpty(), qPrintable("opened: " + opened.opened().join(", ")));
    QCOMPARE(m_bus.receivedCount(), 0);
}

void DragTaps::sosHeldWhileShiftedAndTrembling_data()
{
    // Where the finger goes within the first 0.2 s, from the press, in millimetres.
    QTest::addColumn<QPointF>("shift");
    for (const QPointF& shift : {QPointF(3, 0), QPointF(2.1, 2.1)}) {
        const QPoint pixels = pixelsOf(shift);
        QTest::addRow("SOS held, shifted %s (%.1f mm, %d+%d px), trembling 1-3 mm",
                      shift.y() == 0 ? "along an axis" : "diagonally", mmOf(pixels), pixels.x(), pixels.y())
            << shift;
    }
}

// The SOS icon held by a finger that lands a few millimetres aside at once and trembles after,
// all within the drag start distance, raises the panic: the panic is sent.
void DragTaps::sosHeldWhileShiftedAndTrembling()
{
    QFETCH(QPointF, shift);
    // Around the press, 1 to 3 mm away, in millimetres.
    const QVector<QPointF> tremble{{1, 0},      {0, -2},  {-3, 0}, {2.1, 2.1}, {0, 1.5},
                                   {-1.4, 1.4}, {-2, -2}, {0, 3},  {2, -1},    {1, 1}};
    PageDeviceOperate* category = openCategory("Security");
    QVERIFY2(category, "the page never showed");
    QWidget* sos = sosInSight(category, kGuardMs);
    QVERIFY2(sos, "no SOS icon shows");
    m_bus.clearReceived();

    QVERIFY2(m_pointer->press(sos), qPrintable(m_pointer->error()));
    const QPoint pressed = m_pointer->pointer();
    QVERIFY2(m_pointer->moveBy(pixelsOf(shift), 3), qPrintable(m_pointer->error()));
    // A few moves a second until the count is over.
    QElapsedTimer held;
    held.start();
    for (int i = 0; m_bus.receivedCount(kPanicCommand) == 0 && held.elapsed() < kGuardMs; ++i) {
        QTest::qWait(250);
        const QPoint to = pressed + pixelsOf(tremble.at(i % tremble.size()));
        QVERIFY2(m_pointer->moveTo(to), qPrintable(m_pointer->error()));
    }
    QVERIFY2(m_bus.receivedCount(kPanicCommand) > 0,
             qPrintable("the panic was never sent; " + canvasesAround(sos)));
    letGoOfPanic();
}

void DragTaps::levelTrackHeldWhileTrembling_data()
{
    // How far the finger trembles from the press, in millimetres, before the screen's pixels
    // round it (to less than 1.5 mm).
    QTest::addColumn<QPointF>("tremble");
    for (const QPointF& tremble : {QPointF(0.99, 0.99), QPointF(1.4, 0)}) {
        const QPoint pixels = pixelsOf(tremble, 1.5);
        QTest::addRow("level track held, trembling %.2f mm %s (%d+%d px)", mmOf(pixels),
                      tremble.y() == 0 ? "along an axis" : "diagonally", pixels.x(), pixels.y())
            << tremble;
    }
}

// A light's level track held away from its thumb while the finger trembles less than 1.5 mm
// steps the level on and on, as held still.
void DragTaps::levelTrackHeldWhileTrembling()
{
    QFETCH(QPointF, tremble);
    const QPoint by = pixelsOf(tremble, 1.5);
    QVERIFY2(mmOf(by) > 1 && mmOf(by) < 1.5, qPrintable(QString("the tremble is %1 mm").arg(mmOf(by))));
    PageDeviceOperate* category = openCategory("Lighting");
    QVERIFY2(category, "the page never showed");
    QtMaterialSlider* slider = sliderOn(category);
    QVERIFY2(slider, "no light has a level slider");
    LightItem* light = nullptr;
    for (QWidget* w = slider; w && !light; w = w->parentWidget())
        light = qobject_cast<LightItem*>(w);
    QVERIFY(light);
    // The light at the lowest level, its command (if any) over.
    slider->setValue(slider->minimum());
    QVERIFY2(QTest::qWaitFor([&] { return !light->isSetting(); }, kGuardMs),
             "the lowest level was never confirmed");
    QVERIFY(settleBus(m_bus));
    QVERIFY2(QTest::qWaitFor([&] { return canvasesStill(slider); }, kGuardMs),
             qPrintable(canvasesAround(slider)));
    const int start = slider->value();

    // Far from the thumb at the lowest level: each step goes up.
    QVERIFY2(m_pointer->press(slider, QPoint(slider->width() * 3 / 4, slider->height() / 2)),
             qPrintable(m_pointer->error()));
    const QPoint pressed = m_pointer->pointer();
    // The repeat runs every 8 ms after 0.4 s held: held on, trembling, until it went far (or
    // a busy program's guard ran out).
    QElapsedTimer held;
    held.start();
    for (int i = 1; slider->value() - start <= 20 && held.elapsed() < kGuardMs; ++i) {
        QTest::qWait(100);
        const QPoint to = i % 4 == 1 ? pressed + by : i % 4 == 3 ? pressed - by : pressed;
        QVERIFY2(m_pointer->moveTo(to), qPrintable(m_pointer->error()));
    }
    QVERIFY2(m_pointer->release(), qPrintable(m_pointer->error()));
    QVERIFY2(slider->value() - start > 20,
             qPrintable(QString("the level went from %1 to %2; ").arg(start).arg(slider->value())
                        + canvasesAround(slider)));
    QVERIFY2(QTest::qWaitFor([&] { return !light->isSetting(); }, kGuardMs), "the level was never confirmed");
    QVERIFY(settleBus(m_bus));
}

void DragTaps::slowDragActsOnNothing_data()
{
    // "level": across a light's level track; "AC", "floor": across the set-point track of an
    // air conditioner, a floor heating; "Password": from the network page's locked field.
    QTest::addColumn<QString>("on");
    QTest::addColumn<int>("pace");
    // How long the pointer rests on the press first, in ms.
    QTest::addColumn<int>("rest");
    // How long the program is busy as the drag starts, in ms: it reads the moves late.
    QTest::addColumn<int>("busy");
    const QPointF perMm = pixelsPerMm();
    const QList<QPair<QString, QString>> targets{{"level", "across a light's level track"},
                                                 {"AC", "across an air conditioner's set-point track"},
                                                 {"floor", "across a floor heating's set-point track"},
                                                 {"Password", "from the network page's locked Password"}};
    const QList<QPair<int, int>> paces{{20, 0}, {50, 200}, {100, 200}};
    for (const auto& target : targets) {
        for (const auto& pace : paces) {
            QTest::addRow("drag up at %d px/s (%.1f mm/s)%s %s", pace.first, pace.first / perMm.y(),
                          pace.second ? " after a 0.2 s rest" : "", qPrintable(target.second))
                << target.first << pace.first << pace.second << 0;
        }
        QTest::addRow("drag up at 50 px/s (%.1f mm/s) %s, the program busy for 0.8 s", 50 / perMm.y(),
                      qPrintable(target.second))
            << target.first << 50 << 0 << 800;
    }
}

// A slow drag up that starts on a widget that holds presses strays past its still distance
// before the press would reach it, also when the program reads the moves only after the hold
// came due: the page scrolls, nothing is sent, no window opens, the value or the lock stays.
void DragTaps::slowDragActsOnNothing()
{
    QFETCH(QString, on);
    QFETCH(int, pace);
    QFETCH(int, rest);
    QFETCH(int, busy);
    QWidget* target = nullptr;
    PageSettingNetwork* network = nullptr;
    QtMaterialSlider* slider = nullptr;
    QScrollBar* bar = nullptr;
    int start = 0;
    int value = 0;
    int y = 0;
    OpenedWindows opened({m_window});
    for (int tries = 1;; ++tries) {
        QPoint at;
        if (on == "Password") {
            emit gl_socket.signalsPageIdChanged("Network Setting", "Network Setting");
            network = qobject_cast<PageSettingNetwork*>(m_window->findPage("Network Setting"));
            QVERIFY(network && QTest::qWaitFor([network] { return network->isVisible(); }, kGuardMs));
            target = network->passwordEdit();
            QVERIFY2(!target->isEnabled() && !network->isUnlocked(), "the field is not locked");
            QVERIFY(settleBus(m_bus));
            QString why;
            QVERIFY2(formAtTop(target, &why), qPrintable(why));
            at = target->rect().center();
        } else {
            const QString page = on == "level" ? "Lighting" : on == "AC" ? "AC" : "Floor Heat";
            PageDeviceOperate* category = openCategory(page);
            QVERIFY2(category, "the page never showed");
            slider = on == "level" ? sliderOn(category)
                : on == "AC"       ? setPointOn<ACItem>(category)
                                   : setPointOn<FloorHeatItem>(category);
            QVERIFY2(slider, "no track shows");
            QVERIFY2(QTest::qWaitFor([&] { return canvasesStill(slider); }, kGuardMs),
                     qPrintable(canvasesAround(slider)));
            // On the track, in the half away from the thumb.
            const qreal share =
                qreal(slider->value() - slider->minimum()) / qMax(1, slider->maximum() - slider->minimum());
            at = QPoint(share < 0.5 ? slider->width() * 3 / 4 : slider->width() / 4, slider->height() / 2);
            target = slider;
        }
        QVERIFY(settleBus(m_bus));
        QVERIFY(m_x.windowManagerCaughtUp(quint32(m_window->winId()), kGuardMs));
        QtMaterialCanvas* canvas = pageCanvas(target);
        QVERIFY(canvas);
        bar = canvas->verticalScrollBar();
        start = bar->value();
        value = slider ? slider->value() : 0;
        // Up: the page has more below, the window room above.
        y = target->mapTo(m_window, at).y();
        const int length = 60;
        QVERIFY2(start < bar->maximum() && y - length > 10,
                 qPrintable(QString("no room to drag up from %1: ").arg(y) + canvasesAround(target)));
        opened.clear();
        m_bus.clearReceived();

        if (dragAgain(target, at, QPoint(0, -length), pace, rest, busy, tries))
            continue;
        if (QTest::currentTestFailed())
            return;
        break;
    }
    QVERIFY2(QTest::qWaitFor([&] { return bar->value() != start; }, kGuardMs),
             qPrintable(QString("the page never scrolled from %1, dragged up from %2; ").arg(start).arg(y)
                        + canvasesAround(target)));
    QVERIFY(QTest::qWaitFor([&] { return canvasesStill(target); }, kGuardMs));
    // A track that moved sends its value once its set timer fires: nothing is judged before.
    QVERIFY2(QTest::qWaitFor([&] { return commandsOver(m_window); }, kGuardMs), "a command never ended");
    QVERIFY(settleBus(m_bus));
    QVERIFY2(opened.opened().isEmpty(), qPrintable("opened: " + opened.opened().join(", ")));
    QCOMPARE(m_bus.receivedCount(), 0);
    if (slider)
        QCOMPARE(slider->value(), value);
    if (network) {
        QVERIFY(!network->isUnlocked());
        QVERIFY(!target->isEnabled());
    }
}

void DragTaps::changePasswordLetGoOpensNothing_data()
{
    // "drag": rested 1 s, then 100 px up at 400 px/s and lifted; "drift": up a pixel at a time
    // over 5 s, held on past the ten seconds.
    QTest::addColumn<QString>("how");
    QTest::addColumn<qreal>("mm");
    QTest::newRow("Change Password rested on 1 s, dragged 100 px up, lifted") << "drag" << 0.0;
    QTest::newRow("Change Password drifted 8 mm up over 5 s, held on") << "drift" << 8.0;
}

// "Change Password" on the room editor's unlocked SECURITY tab, held past the press delay and then
// dragged or drifted past the drag start distance: its hold lets go, nothing opens through the
// ten seconds it takes nor at the lift, and a later tap on it opens the click's dialog.
void DragTaps::changePasswordLetGoOpensNothing()
{
    QFETCH(QString, how);
    QFETCH(qreal, mm);
    // Shown anew, the tab is locked.
    QVERIFY(showPage(m_window, "Home", kGuardMs));
    auto* editor = qobject_cast<PageSettingRoomManagerEdit*>(
        showPage(m_window, "Edit Room", kGuardMs, QString::number(DemoProject::kLivingRoom), "1"));
    QVERIFY2(editor && settleBus(m_bus), "the room editor never showed");
    editor->tabBar()->setCurrentIndex(3);
    auto* tab = qobject_cast<PageSettingRoomManagerSecurity*>(editor->tabPage(3));
    QVERIFY(tab);
    QtMaterialFlatButton* button = tab->changePasswordButton();
    QVERIFY2(QTest::qWaitFor([&] { return inSight(button) && canvasesStill(button); }, kGuardMs),
             qPrintable("the button never showed in sight; " + canvasesAround(button)));
    QVERIFY(m_x.windowManagerCaughtUp(quint32(m_window->winId()), kGuardMs));
    QVERIFY2(!tab->isUnlocked(), "the tab was not locked");
    SecurityUnlockDlg::clearAnswers();
    SecurityUnlockDlg::answerNext(DemoProject::kUnlockPassword);
    const auto noAnswers = qScopeGuard([] { SecurityUnlockDlg::clearAnswers(); });
    QVERIFY2(m_pointer->tap(button), qPrintable(m_pointer->error()));
    QVERIFY2(QTest::qWaitFor([&] { return tab->isUnlocked() && !QApplication::activeModalWidget(); }, kGuardMs),
             "the tab was never unlocked");
    QVERIFY(QTest::qWaitFor([&] { return canvasesStill(button); }, kGuardMs));

    // The password dialogs shown: "security" or "unlock", the password each is for.
    QStringList dialogs;
    QElapsedTimer held;
    const QMetaObject::Connection noted = connect(button, &QAbstractButton::pressed, this, [&held] { held.start(); });
    const auto unnote = qScopeGuard([noted] { QObject::disconnect(noted); });
    OpenedWindows opened({m_window});
    struct PasswordDialogs : QObject
    {
        explicit PasswordDialogs(QStringList* shown) : shown(shown) { qApp->installEventFilter(this); }
        ~PasswordDialogs() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* dialog = qobject_cast<SecurityPasswordDlg*>(watched);
            if (dialog && event->type() == QEvent::Show)
                *shown << (dialog->securityPassword ? "security" : "unlock");
            return false;
        }
        QStringList* shown;
    } watch(&dialogs);
    const auto shown = [&] {
        return QString("password dialogs: %1; opened: %2").arg(dialogs.join(", "), opened.opened().join(", "));
    };

    if (how == "drag") {
        QVERIFY2(m_pointer->pressAndMoveAtPace(button, button->rect().center(), QPoint(0, -100), 400, 1000),
                 qPrintable(m_pointer->error()));
        QVERIFY2(held.isValid(), "the hold never reached the button");
        QVERIFY2(m_pointer->release(), qPrintable(m_pointer->error()));
    } else {
        QVERIFY2(m_pointer->press(button), qPrintable(m_pointer->error()));
        const QPoint from = m_pointer->pointer();
        const QPoint by = pixelsOf(QPointF(0, -mm));
        QElapsedTimer drift;
        drift.start();
        while (drift.elapsed() < 5000 && dialogs.isEmpty()) {
            QTest::qWait(50);
            const QPoint to = from + by * int(qMin<qint64>(drift.elapsed(), 5000)) / 5000;
            QVERIFY2(m_pointer->moveTo(to), qPrintable(m_pointer->error()));
        }
        QVERIFY2(held.isValid(), "the hold never reached the button");
    }
    // The hold ended with the drag: its timer stops, and nothing opens through its ten seconds,
    // nor a while after.
    QVERIFY2(QTest::qWaitFor([&] { return !tab->holdTimer()->isActive() || !dialogs.isEmpty(); }, kGuardMs),
             "the hold never ended");
    QTest::qWait(int(qMax<qint64>(0, 11000 - held.elapsed())));
    QVERIFY2(dialogs.isEmpty() && opened.opened().isEmpty(), qPrintable(shown()));
    if (m_pointer->held()) {
        QVERIFY2(m_pointer->release(), qPrintable(m_pointer->error()));
        QTest::qWait(200);
        QVERIFY2(dialogs.isEmpty() && opened.opened().isEmpty(), qPrintable("at the lift: " + shown()));
    }

    // A later tap is a tap: the click's dialog, and nothing else.
    QVERIFY(QTest::qWaitFor([&] { return canvasesStill(button) && inSight(button); }, kGuardMs));
    QVERIFY2(m_pointer->tap(button), qPrintable(m_pointer->error()));
    QVERIFY2(QTest::qWaitFor([&] { return !dialogs.isEmpty() && !QApplication::activeModalWidget(); }, kGuardMs),
             "the tap opened nothing");
    QVERIFY2(dialogs == QStringList{"unlock"} && opened.opened().size() == 1, qPrintable("the tap: " + shown()));
}

int main(int argc, char** argv)
{
    return runOnOwnXServer<DragTaps>(argc, argv, kPanelWidth, kPanelHeight, kGuardMs);
}

#include "tst_drag_taps.moc"
