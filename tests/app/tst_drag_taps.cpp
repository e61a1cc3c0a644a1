// Real drags and taps on the tiles of the category pages, on an X display of the test's own
// (the whole program on a 1024 x 600 panel, the demonstration house against the simulator's
// default devices), with no window manager and, in a second run, under one: a drag or a flick
// that starts on a light tile, a mood tile or a room's section scrolls the page and sends
// nothing, also when it starts slowly, after a rest or right after a tap; a tap while the page
// glides only stops it; a tap still switches a light; a slider keeps its drag; a tile pressed
// long and then dragged is let go; the SOS icon held raises the panic, and the panic page's knob
// slid to the track's end disarms. The input is made through the display (XTest), as a user's,
// with the program's own press delay but where a row says otherwise.

#include <QApplication>
#include <QStyleHints>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "DemoHouseStart.h"
#include "DemoWindow.h"
#include "PageCanvases.h"
#include "SosInSight.h"
#include "items/LightItem.h"
#include "items/LightSliderCtrl.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialSlider.h"
#include "material/QtMaterialTabs.h"
#include "moods/MoodItem.h"
#include "operate/PageDeviceOperate.h"
#include "operate/PageHome.h"
#include "operate/RoomItem.h"
#include "security/PageSecurityPanic.h"
#include "security/SecurityItem.h"
#include "security/SecurityMenuBarItem.h"
#include "settings/PageSettingNetwork.h"
#include "setup/PageSettingRoomManagerEdit.h"
#include "setup/PageSettingRoomManagerEnergyMeter.h"
#include "sim/demo/DemoProject.h"
#include "shell/DynamicWidget.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "support/HandTicks.h"
#include "support/OpenedWindows.h"
#include "support/OwnXServerMain.h"
#include "support/OwnXServerTaps.h"

namespace
{
const int kPanelWidth = 1024;
const int kPanelHeight = 600;
// Only a guard against input or frames that never come: what comes ends the wait.
const int kGuardMs = 30000;
// The single-channel light command.
const quint16 kLightCommand = 0x0031;
// The panic and the security mode.
const quint16 kPanicCommand = 0x010C;
const quint16 kModeCommand = 0x0104;
// A press held still longer than this reaches a slider: no step of a test takes so long.
const qreal kNeverSeconds = 3600;

void setPressDelay(QtMaterialCanvas* canvas, qreal seconds)
{
    QScroller* scroller = QScroller::scroller(canvas->viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, seconds);
    scroller->setScrollerProperties(properties);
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
} // namespace

class DragTaps : public OwnXServerTest
{
    Q_OBJECT

public:
    using OwnXServerTest::OwnXServerTest;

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
    void fieldDragScrollsItsForm_data();
    void fieldDragScrollsItsForm();

private:
    // The category page on show, its refresh over, the bus quiet, scrolled to its top; with
    // noHeldPress, no press of it reaches a slider by waiting. Null if it never got there.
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

    QTemporaryDir m_dir;
    BusSimulator m_bus;
    MainWindow* m_window = nullptr;
    std::unique_ptr<XPointer> m_pointer;
};

void DragTaps::initTestCase()
{
    if (m_x.missing())
        QSKIP("no Xvfb to start");
    QVERIFY2(displayProblem().isEmpty(), qPrintable(displayProblem()));
    QVERIFY(m_dir.isValid());
    m_pointer.reset(new XPointer(m_x, kGuardMs));
    QString error;
    QVERIFY2(startDemoHouse(m_dir.path(), m_bus, &error), qPrintable(error));
    m_window = openWindowOnPanel(kPanelWidth, kPanelHeight);
    QVERIFY(m_window);
    QVERIFY(fillPanel(m_window, m_windowManager, kPanelWidth, kPanelHeight, kGuardMs));
}

void DragTaps::cleanupTestCase()
{
    m_pointer.reset();
    delete m_window;
    m_window = nullptr;
    gl_socket.closeSocket();
    gl_sqlite3db.close();
}

// A step that failed leaves no button held for the next.
void DragTaps::cleanup()
{
    if (m_pointer)
        m_pointer->letGo();
}

PageDeviceOperate* DragTaps::openCategory(const QString& name, bool noHeldPress)
{
    emit gl_socket.signalsPageIdChanged(name, name);
    auto* page = qobject_cast<PageDeviceOperate*>(m_window->findPage(name));
    if (!page || !QTest::qWaitFor([page] { return page->isVisible() && !page->isRefreshRunning(); }, kGuardMs)
        || !settleBus(m_bus))
        return nullptr;
    for (QtMaterialCanvas* canvas : page->findChildren<QtMaterialCanvas*>()) {
        QScroller::scroller(canvas->viewport())->stop();
        canvas->verticalScrollBar()->setValue(0);
        canvas->horizontalScrollBar()->setValue(0);
        setPressDelay(canvas, noHeldPress ? kNeverSeconds : QScrollerProperties().scrollMetric(
                                                                 QScrollerProperties::MousePressEventDelay).toReal());
    }
    if (!m_x.windowManagerCaughtUp(quint32(m_window->winId()), kGuardMs))
        return nullptr;
    return page;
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

void DragTaps::dragScrollsAndSendsNothing_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("on");
    // Pixels per step of the pointer: small steps a slow drag, large ones a flick.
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
    PageDeviceOperate* category = openCategory(page);
    QVERIFY2(category, "the page never showed");
    QWidget* target = nullptr;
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
    QScrollBar* bar = canvas->verticalScrollBar();
    QVERIFY2(bar->maximum() > 0, "the page has nothing to scroll");
    auto* light = qobject_cast<LightItem*>(target);
    const bool on0 = light && light->isOn();
    m_bus.clearReceived();

    // Up while the page has more below, else down.
    const int start = bar->value();
    const int y = target->mapTo(m_window, at).y();
    const QPoint by = start < bar->maximum() ? QPoint(0, -qMin(250, y - 10)) : QPoint(0, qMin(250, kPanelHeight - 10 - y));
    const int tapped = pace == "after tap" ? 1 : 0;
    // Whatever the machine's pace, the press after the tap comes within Qt's double-click time:
    // the time is put back once that press was read.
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
    if (pace == "rest")
        QTest::qWait(350);
    else if (pace == "short rest")
        QTest::qWait(100);
    const QPoint from = m_pointer->pointer();
    const int steps = qMax(1, qAbs(by.y()) / step);
    for (int i = 1; i <= steps; ++i) {
        QVERIFY2(m_pointer->moveTo(from + by * i / steps), qPrintable(m_pointer->error()));
        // 50 pixels a second.
        if (pace == "slow")
            QTest::qWait(1000 * step / 50);
    }
    QVERIFY2(m_pointer->release(), qPrintable(m_pointer->error()));
    QVERIFY2(QTest::qWaitFor([bar, start] { return bar->value() != start; }, kGuardMs),
             qPrintable("the page never scrolled; " + canvasesAround(target)));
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
    PageDeviceOperate* category = openCategory("Security");
    QVERIFY2(category, "the page never showed");
    QWidget* sos = sosInSight(category, kGuardMs);
    QVERIFY2(sos, "no SOS icon shows");
    m_bus.clearReceived();

    QVERIFY2(m_pointer->press(sos), qPrintable(m_pointer->error()));
    // The count runs while the icon is held.
    QVERIFY2(QTest::qWaitFor([&] { return m_bus.receivedCount(kPanicCommand) > 0; }, kGuardMs), "the panic was never sent");
    QVERIFY2(m_pointer->release(), qPrintable(m_pointer->error()));
    for (const SimFrame& frame : m_bus.received()) {
        if (frame.opcode == kPanicCommand)
            QCOMPARE(frame.content.left(2).toHex(), QByteArray("0104"));
    }

    auto* panic = qobject_cast<PageSecurityPanic*>(m_window->findPage("Security Panic"));
    QVERIFY(panic);
    QVERIFY2(QTest::qWaitFor([&] { return panic->isVisible() && !panic->knobRect().isNull(); }, kGuardMs),
             "the panic page never showed");
    QVERIFY(settleBus(m_bus));
    QVERIFY(m_x.windowManagerCaughtUp(quint32(m_window->winId()), kGuardMs));
    m_bus.clearReceived();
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
    QtMaterialCanvas* canvas = pageCanvas(target);
    QVERIFY2(canvas, "the form does not scroll");
    QScroller::scroller(canvas->viewport())->stop();
    canvas->verticalScrollBar()->setValue(0);
    canvas->ensureWidgetVisible(target, 0, 0);
    QVERIFY2(QTest::qWaitFor([&] { return inSight(target) && canvasesStill(target); }, kGuardMs),
             "the field never showed");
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

int main(int argc, char** argv)
{
    return runOnOwnXServer<DragTaps>(argc, argv, kPanelWidth, kPanelHeight, kGuardMs);
}

#include "tst_drag_taps.moc"
