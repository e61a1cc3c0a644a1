// A finger does what the mouse does: the whole program on a 1024 x 600 panel with a touch screen
// registered before its first widget (the demonstration house against the simulator's default
// devices), each row made once with the mouse and once with a finger, at the program's own press
// delay. A drag that starts on a light or mood tile scrolls the page and sends nothing, quick,
// slow, after a rest or right after a tap; two quick taps switch a light twice; a drag across a
// level slider or from a colour light's circle scrolls and opens nothing; the SOS icon held
// raises the panic and the panic page's knob slid to the track's end disarms. A marker, the knob
// or the colour ring dragged while the program leaves their page (or hides the ring's dialog) ends
// there as if lifted. A slow drag that the program, busy, reads late and in a burst leaves the page
// where the finger took it.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QScrollBar>
#include <QScroller>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

#include "DemoHouseStart.h"
#include "DemoWindow.h"
#include "PageCanvases.h"
#include "SosInSight.h"
#include "items/ColorLabel.h"
#include "items/ColorPickerCtrl.h"
#include "items/ColorSelectDlg.h"
#include "items/LightRecords.h"
#include "items/LightItem.h"
#include "items/LightSliderCtrl.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialSlider.h"
#include "material/QtMaterialTabs.h"
#include "messages/MessageItem.h"
#include "messages/PageMessage.h"
#include "moods/MoodItem.h"
#include "operate/PageHome.h"
#include "operate/PageDeviceOperate.h"
#include "operate/RoomItem.h"
#include "security/PageSecurityPanic.h"
#include "security/SecurityItem.h"
#include "material/QtMaterialLabel.h"
#include "security/SecurityMenuBarItem.h"
#include "settings/PageSetting3DViewManagerAC.h"
#include "settings/PageSetting3DViewManagerEdit.h"
#include "settings/PageSetting3DViewManagerFloorHeat.h"
#include "settings/PageSetting3DViewManagerLighting.h"
#include "settings/PageSetting3DViewManagerSecurityZones.h"
#include "settings/PlacementCanvas.h"
#include "shell/PictureScrollArea.h"
#include "shell/RefreshingCtrl.h"
#include "sim/demo/DemoProject.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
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
const quint16 kLightCommand = 0x0031;
const quint16 kPanicCommand = 0x010C;
const quint16 kModeCommand = 0x0104;

// Counts the presses a widget is given.
struct PressCount : QObject
{
    explicit PressCount(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            ++count;
        return false;
    }
    int count = 0;
};

// Notes each press, move and release of the mouse or a finger that any widget is given past the
// application's filters (where the pointer's own filter acts), while it lives: a filter on every
// widget there is when it is made, which runs after those of the application.
struct PointerEventsReached : QObject
{
    PointerEventsReached()
    {
        for (QWidget* widget : QApplication::allWidgets()) {
            widget->installEventFilter(this);
            m_watched << widget;
        }
    }
    ~PointerEventsReached() override
    {
        for (const QPointer<QWidget>& widget : m_watched) {
            if (widget)
                widget->removeEventFilter(this);
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            reached << QString("%1 to %2").arg(QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type()),
                                              watched->metaObject()->className());
            break;
        default:
            break;
        }
        return false;
    }
    // For a failure: how many of each reached each kind of widget, the first reached first (an
    // event a widget leaves goes on to its parents).
    QString summary() const
    {
        QStringList kinds;
        QVector<int> counts;
        for (const QString& one : reached) {
            const int at = kinds.indexOf(one);
            if (at < 0) {
                kinds << one;
                counts << 1;
            } else {
                ++counts[at];
            }
        }
        QStringList lines;
        for (int i = 0; i < kinds.size(); ++i)
            lines << QString("%1 %2").arg(counts.at(i)).arg(kinds.at(i));
        return "reached widgets: " + lines.join(", ");
    }
    QStringList reached;

private:
    QVector<QPointer<QWidget>> m_watched;
};

// The scroll area a room picture lies in; null if none.
PictureScrollArea* pictureArea(QWidget* picture)
{
    PictureScrollArea* area = nullptr;
    for (QWidget* w = picture->parentWidget(); w && !area; w = w->parentWidget())
        area = dynamic_cast<PictureScrollArea*>(w);
    return area;
}

// The colour dialog of a kitchen colour light, shown, and a point on its ring; none if there is
// no such light or the ring never showed.
std::unique_ptr<ColorSelectDlg> shownColourDialog(QPoint& onRing)
{
    std::unique_ptr<ColorSelectDlg> dialog;
    for (const light& l : readRoomLights(DemoProject::kKitchen)) {
        if (!dialog && (l.light_type == 2 || l.light_type == 6))
            dialog.reset(new ColorSelectDlg(l, nullptr));
    }
    if (!dialog)
        return nullptr;
    dialog->show();
    ColorPickerCtrl* ring = dialog->wheel();
    if (!QTest::qWaitFor([&ring] { return ring->isVisible() && !ring->ringArea().isEmpty(); }, kGuardMs))
        return nullptr;
    const QRect outer = ring->ringArea();
    const QRect hole = ring->holeArea();
    onRing = QPoint((outer.left() + hole.left()) / 2, outer.center().y());
    return dialog;
}
} // namespace

class FingerAndMouse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void dragScrollsAndActsOnNothing_data();
    void dragScrollsAndActsOnNothing();
    void quickTapsEachSwitch_data();
    void quickTapsEachSwitch();
    void panicHeldThenSlidToDisarm_data();
    void panicHeldThenSlidToDisarm();
    void heldStillActsOnce_data();
    void heldStillActsOnce();
    void cancelledTouchActsOnNothing_data();
    void cancelledTouchActsOnNothing();
    void cancelledOwnDragEndsWhereTheFingerWas_data();
    void cancelledOwnDragEndsWhereTheFingerWas();
    void ownDragEndsWhenItsPageGoes_data();
    void ownDragEndsWhenItsPageGoes();
    void busyProgramDragEndsAtTheFingersPace_data();
    void busyProgramDragEndsAtTheFingersPace();

private:
    QString currentId() const { return m_window->getMenuBar()->currentPage().id; }
    // The page on show and the bus quiet; null if it never got there.
    MyDialog* openPage(const QString& id, const QString& prm1 = {});
    PageDeviceOperate* openCategory(const QString& name);
    // The widget a row presses, on the page on show; null if none shows.
    QWidget* placeOn(const QString& place);
    // The SOS icon of the security page held until the panic is sent, then let go; false (with
    // a warning) if it never was.
    bool holdSos(PanelInput& input);
    // The panic raised by holding SOS, its page shown and still, the bus quiet and its frames
    // cleared; null if it never showed.
    PageSecurityPanic* raisePanic(PanelInput& input);
    // The marker picture of the tab ("Lighting", "AC", "Floor Heat", "Security Zones") of the first room
    // that has markers on it, shown with its first marker whole in sight; null if none.
    PlacementCanvas* markersOn(const QString& tab);
    // The first tile of the type in sight with room above it for a drag.
    template<typename Tile>
    Tile* tileOn(PageDeviceOperate* page, bool (*fits)(Tile*) = nullptr) const;

    QTemporaryDir m_dir;
    BusSimulator m_bus;
    MainWindow* m_window = nullptr;
};

void FingerAndMouse::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(startDemoHouse(m_dir.path(), m_bus, &error), qPrintable(error));
    m_window = openWindowOnPanel(kPanelWidth, kPanelHeight);
    QVERIFY(m_window);
}

void FingerAndMouse::cleanupTestCase()
{
    delete m_window;
    m_window = nullptr;
    gl_socket.closeSocket();
    gl_sqlite3db.close();
}

MyDialog* FingerAndMouse::openPage(const QString& id, const QString& prm1)
{
    MyDialog* page = showPage(m_window, id, kGuardMs, prm1);
    return page && settleBus(m_bus) ? page : nullptr;
}

PageDeviceOperate* FingerAndMouse::openCategory(const QString& name)
{
    auto* page = qobject_cast<PageDeviceOperate*>(openPage(name));
    if (!page)
        return nullptr;
    for (QtMaterialCanvas* canvas : page->findChildren<QtMaterialCanvas*>()) {
        QScroller::scroller(canvas->viewport())->stop();
        canvas->verticalScrollBar()->setValue(0);
        canvas->horizontalScrollBar()->setValue(0);
    }
    return page;
}

template<typename Tile>
Tile* FingerAndMouse::tileOn(PageDeviceOperate* page, bool (*fits)(Tile*)) const
{
    for (RoomItem* room : page->roomItems()) {
        for (QWidget* w : room->items()) {
            auto* tile = qobject_cast<Tile*>(w);
            if (!tile || (fits && !fits(tile)))
                continue;
            if (QtMaterialCanvas* canvas = pageCanvas(tile)) {
                canvas->ensureWidgetVisible(tile, 0, 0);
                QCoreApplication::processEvents();
            }
            if (inSight(tile) && tile->mapTo(m_window, tile->rect().center()).y() > 250)
                return tile;
        }
    }
    return nullptr;
}

void FingerAndMouse::dragScrollsAndActsOnNothing_data()
{
    QTest::addColumn<PanelInput::Kind>("kind");
    QTest::addColumn<QString>("page");
    // "light", "mood", "slider" (a light's level slider), "circle" (a colour light's circle).
    QTest::addColumn<QString>("on");
    QTest::addColumn<int>("distance");
    // Pixels a second.
    QTest::addColumn<int>("pace");
    // "rest": held still 0.35 s first; "after tap": a tap on the point just before; "after
    // flick": a flick up just before, and the drag 0.2 s after it; "during bounce": the same, the
    // drag as soon as the page bounces back from its end; "during glide": the page glides slowly
    // to its end, and the drag goes against it.
    QTest::addColumn<QString>("before");
    for (PanelInput::Kind kind : {PanelInput::Mouse, PanelInput::Touch}) {
        const QString by = " by " + PanelInput::name(kind);
        auto row = [&](const QString& name) -> QTestData& { return QTest::newRow(qPrintable(name + by)) << kind; };
        row("fast drag on a light tile") << "Lighting" << "light" << 300 << 2000 << "";
        row("slow drag on a light tile") << "Lighting" << "light" << 100 << 50 << "";
        row("drag after a rest on a light tile") << "Lighting" << "light" << 150 << 1000 << "rest";
        row("drag right after a tap on a light tile") << "Lighting" << "light" << 150 << 1000 << "after tap";
        row("fast drag on a mood tile") << "Moods" << "mood" << 300 << 2000 << "";
        row("slow drag on a mood tile") << "Moods" << "mood" << 100 << 50 << "";
        row("drag after a rest on a mood tile") << "Moods" << "mood" << 150 << 1000 << "rest";
        row("drag after a flick on a mood tile") << "Moods" << "mood" << 150 << 1000 << "after flick";
        row("drag during the bounce at the end on a mood tile") << "Moods" << "mood" << 150 << 1000 << "during bounce";
        row("drag during a slow glide on a light tile") << "Lighting" << "light" << 150 << 1000 << "during glide";
        row("drag across a level slider") << "Lighting" << "slider" << 150 << 1000 << "";
        // Still within the drag start distance when the press delay is over.
        row("slow drag across a level slider") << "Lighting" << "slider" << 100 << 50 << "";
        row("drag from a colour light's circle") << "Lighting" << "circle" << 150 << 1000 << "";
    }
}

// The drag scrolls the page; nothing is sent (but the command of the tap just before it), no
// window opens and no light changes.
void FingerAndMouse::dragScrollsAndActsOnNothing()
{
    QFETCH(PanelInput::Kind, kind);
    QFETCH(QString, page);
    QFETCH(QString, on);
    QFETCH(int, distance);
    QFETCH(int, pace);
    QFETCH(QString, before);
    PageDeviceOperate* category = openCategory(page);
    QVERIFY2(category, "the page never showed");
    QWidget* target = nullptr;
    LightItem* light = nullptr;
    if (on == "mood") {
        target = tileOn<MoodItem>(category);
    } else if (on == "light") {
        light = tileOn<LightItem>(category);
        target = light;
    } else if (on == "slider") {
        light = tileOn<LightItem>(category, [](LightItem* l) {
            return l->levelSliderCtrl() && l->levelSliderCtrl()->isVisible();
        });
        target = light ? light->levelSliderCtrl()->slider() : nullptr;
    } else {
        light = tileOn<LightItem>(category, [](LightItem* l) {
            return l->colorLabelWidget() && l->colorLabelWidget()->isVisible();
        });
        target = light ? light->colorLabelWidget() : nullptr;
    }
    QVERIFY2(target, "nothing to drag on shows");
    QtMaterialCanvas* canvas = pageCanvas(target);
    QVERIFY(canvas);
    QScrollBar* bar = canvas->verticalScrollBar();
    const bool wasOn = light && light->isOn();
    const int level = on == "slider" ? static_cast<QtMaterialSlider*>(target)->value() : 0;
    QVERIFY(settleBus(m_bus));
    QVERIFY(QTest::qWaitFor([target] { return canvasesStill(target); }, kGuardMs));
    m_bus.clearReceived();
    OpenedWindows opened({m_window});
    PanelInput input(kind);

    const int tapped = before == "after tap" ? 1 : 0;
    if (tapped)
        QVERIFY2(input.tap(target), qPrintable(input.error()));
    auto height = [this](QWidget* tile) { return tile->mapTo(m_window, tile->rect().center()).y(); };
    if (before == "after flick" || before == "during bounce") {
        // Up to the page's end and beyond. A flick that a busy machine made too slow to go past
        // the end is made again from the lowest tile in sight.
        for (int flick = 0;; ++flick) {
            // Past the still distance with the press, so that no hold comes of it, then on at
            // 5000 pixels a second on the clock: the page glides on.
            QVERIFY2(input.pressAndMoveAtPace(target, QPoint(-1, -1), QPoint(0, -25), 5000), qPrintable(input.error()));
            input.moveAlong(QPoint(0, -175), 7, 5);
            input.release();
            QVERIFY(QTest::qWaitFor([bar] { return bar->value() > 0; }, kGuardMs));
            if (before == "after flick") {
                QTest::qWait(200);
                break;
            }
            // Well past it: the drag back must first undo that.
            const auto past = [canvas] { return canvas->viewport()->y() <= -20; };
            if (QTest::qWaitFor([&] { return past() || canvasesStill(target); }, kGuardMs) && past())
                break;
            QVERIFY2(flick < 4, "the page never went past its end");
            const auto lowest = [&] {
                target = nullptr;
                for (MoodItem* tile : category->findChildren<MoodItem*>()) {
                    if (inSight(tile) && (!target || height(tile) > height(target)))
                        target = tile;
                }
                return target && height(target) > 210;
            };
            QVERIFY2(QTest::qWaitFor(lowest, kGuardMs), "no mood tile with room above it shows");
        }
        // The highest tile in sight, with room below it for the drag back (a page that glides
        // fast shows none whole for a moment).
        const auto highest = [&] {
            target = nullptr;
            for (MoodItem* tile : category->findChildren<MoodItem*>()) {
                if (inSight(tile) && (!target || height(tile) < height(target)))
                    target = tile;
            }
            return target != nullptr;
        };
        QVERIFY2(QTest::qWaitFor(highest, kGuardMs), "no mood tile shows after the flick");
    }
    if (before == "during glide") {
        QScroller* scroller = QScroller::scroller(canvas->viewport());
        const int from = bar->value();
        // A glide of a few seconds, slower than a press clicks through.
        scroller->scrollTo(QPointF(0, bar->maximum()), 3000);
        QVERIFY(QTest::qWaitFor([&] { return bar->value() > from + 5; }, kGuardMs));
        QCOMPARE(scroller->state(), QScroller::Scrolling);
    }
    const int start = bar->value();
    const int y = target->mapTo(m_window, target->rect().center()).y();
    // Up while the page has more below, else down.
    const QPoint by = start < bar->maximum() && before != "during glide" ? QPoint(0, -qMin(distance, y - 10))
                                                                         : QPoint(0, qMin(distance, kPanelHeight - 10 - y));
    QVERIFY2(input.pressAndMoveAtPace(target, QPoint(-1, -1), by, pace, before == "rest" ? 350 : 0),
             qPrintable(input.error()));
    // The page follows the drag while it is held: a drag up shows what lies below.
    const auto followed = [&] { return by.y() < 0 ? bar->value() > start : bar->value() < start; };
    QVERIFY2(QTest::qWaitFor(followed, kGuardMs),
             qPrintable(QString("the page never scrolled: %1 from %2").arg(bar->value()).arg(start)));
    const int highest = bar->value();
    input.release();
    QVERIFY(QTest::qWaitFor([target] { return canvasesStill(target); }, kGuardMs));
    QVERIFY2(followed(), qPrintable(QString("the page went back: %1 from %2 (highest while held %3, of %4)")
                                        .arg(bar->value())
                                        .arg(start)
                                        .arg(highest)
                                        .arg(bar->maximum())));
    QVERIFY(settleBus(m_bus));
    QVERIFY2(opened.opened().isEmpty(), qPrintable("opened: " + opened.opened().join(", ")));
    QCOMPARE(m_bus.receivedCount(kLightCommand), tapped);
    if (!tapped)
        QCOMPARE(m_bus.receivedCount(), 0);
    if (light)
        QCOMPARE(light->isOn(), tapped ? !wasOn : wasOn);
    if (on == "slider")
        QCOMPARE(static_cast<QtMaterialSlider*>(target)->value(), level);
}

void FingerAndMouse::quickTapsEachSwitch_data()
{
    QTest::addColumn<PanelInput::Kind>("kind");
    QTest::newRow("mouse") << PanelInput::Mouse;
    QTest::newRow("finger") << PanelInput::Touch;
}

// Two taps 0.1 s apart on a light tile switch the light twice.
void FingerAndMouse::quickTapsEachSwitch()
{
    QFETCH(PanelInput::Kind, kind);
    PageDeviceOperate* category = openCategory("Lighting");
    QVERIFY2(category, "the page never showed");
    auto* light = tileOn<LightItem>(category);
    QVERIFY2(light, "no light tile shows");
    const bool wasOn = light->isOn();
    m_bus.clearReceived();
    PanelInput input(kind);
    QVERIFY2(input.tap(light), qPrintable(input.error()));
    QTest::qWait(100);
    QVERIFY2(input.tap(light), qPrintable(input.error()));
    QVERIFY2(QTest::qWaitFor([&] { return m_bus.receivedCount(kLightCommand) >= 2; }, kGuardMs),
             qPrintable(QString("light commands sent: %1").arg(m_bus.receivedCount(kLightCommand))));
    QVERIFY(settleBus(m_bus));
    QCOMPARE(m_bus.receivedCount(kLightCommand), 2);
    QCOMPARE(light->isOn(), wasOn);
}

void FingerAndMouse::panicHeldThenSlidToDisarm_data()
{
    QTest::addColumn<PanelInput::Kind>("kind");
    // How long the knob is held still before it is slid.
    QTest::addColumn<int>("restMs");
    QTest::newRow("mouse") << PanelInput::Mouse << 0;
    QTest::newRow("finger") << PanelInput::Touch << 0;
    QTest::newRow("finger, knob held still first") << PanelInput::Touch << 800;
}

// The SOS icon held raises the panic; its page's knob slid to the track's end sends the disarm.
void FingerAndMouse::panicHeldThenSlidToDisarm()
{
    QFETCH(PanelInput::Kind, kind);
    QFETCH(int, restMs);
    PanelInput input(kind);
    PageSecurityPanic* panic = raisePanic(input);
    QVERIFY2(panic, "the panic page never showed");
    const QRect knob = panic->knobRect();
    const QRect track = panic->trackRect();
    QVERIFY2(input.press(panic, knob.center()), qPrintable(input.error()));
    if (restMs)
        QTest::qWait(restMs);
    input.moveAlong(QPoint(track.right() - knob.center().x(), 0), 10, 15);
    input.release();
    QVERIFY2(QTest::qWaitFor([&] { return m_bus.receivedCount(kModeCommand) > 0; }, kGuardMs),
             qPrintable(QString("the disarm was never sent; knob at %1, track ends at %2")
                            .arg(panic->knobRect().right())
                            .arg(track.right())));
    QVERIFY(settleBus(m_bus));
    for (const SimFrame& frame : m_bus.received()) {
        if (frame.opcode == kModeCommand)
            QCOMPARE(frame.content.left(2).toHex(), QByteArray("0106"));
    }
}

QWidget* FingerAndMouse::placeOn(const QString& place)
{
    if (place == "light tile" || place == "mood tile") {
        PageDeviceOperate* category = openCategory(place == "light tile" ? "Lighting" : "Moods");
        if (!category)
            return nullptr;
        return place == "light tile" ? static_cast<QWidget*>(tileOn<LightItem>(category))
                                     : static_cast<QWidget*>(tileOn<MoodItem>(category));
    }
    if (place == "category tile") {
        auto* home = qobject_cast<PageHome*>(openPage("Home"));
        if (!home)
            return nullptr;
        QScroller::scroller(home->categoryArea()->viewport())->stop();
        home->categoryArea()->verticalScrollBar()->setValue(0);
        for (int i = 0; i < home->categoryGrid()->count(); ++i) {
            QWidget* tile = home->categoryGrid()->itemAt(i)->widget();
            if (tile && inSight(tile))
                return tile;
        }
        return nullptr;
    }
    if (place == "message row" || place == "combo") {
        auto* messages = qobject_cast<PageMessage*>(openPage("Message"));
        if (!messages)
            return nullptr;
        if (place == "combo")
            return messages->typeList();
        for (MessageItem* row : messages->rows()) {
            if (inSight(row))
                return row;
        }
        return nullptr;
    }
    if (place == "project label") {
        if (!openPage("Home"))
            return nullptr;
        return m_window->getMenuBar()->projectNameLabel();
    }
    return nullptr;
}

void FingerAndMouse::heldStillActsOnce_data()
{
    QTest::addColumn<PanelInput::Kind>("kind");
    QTest::addColumn<QString>("place");
    for (PanelInput::Kind kind : {PanelInput::Mouse, PanelInput::Touch}) {
        const QString by = " by " + PanelInput::name(kind);
        for (const char* place : {"light tile", "mood tile"})
            QTest::newRow(qPrintable(place + by)) << kind << QString(place);
    }
}

// A tile held still 1 s then let go acts once, as a tap does.
void FingerAndMouse::heldStillActsOnce()
{
    QFETCH(PanelInput::Kind, kind);
    QFETCH(QString, place);
    QWidget* target = placeOn(place);
    QVERIFY2(target, "nothing to press shows");
    auto* light = qobject_cast<LightItem*>(target);
    const bool wasOn = light && light->isOn();
    QVERIFY(settleBus(m_bus));
    m_bus.clearReceived();
    // A mood runs at each press it is given (but while a run of it goes on).
    PressCount presses(target);
    OpenedWindows opened({m_window});
    PanelInput input(kind);
    QVERIFY2(input.press(target), qPrintable(input.error()));
    QTest::qWait(1000);
    input.release();
    QVERIFY2(QTest::qWaitFor([&] { return m_bus.receivedCount() > 0; }, kGuardMs), "the tile never acted");
    QVERIFY(settleBus(m_bus));
    QVERIFY2(opened.opened().isEmpty(), qPrintable("opened: " + opened.opened().join(", ")));
    if (light) {
        QCOMPARE(m_bus.receivedCount(kLightCommand), 1);
        QCOMPARE(light->isOn(), !wasOn);
    } else {
        QCOMPARE(presses.count, 1);
    }
}

void FingerAndMouse::cancelledTouchActsOnNothing_data()
{
    QTest::addColumn<QString>("place");
    // How long the finger is down before the system takes it back: before and after the hold
    // time.
    QTest::addColumn<int>("downMs");
    for (const char* place : {"light tile", "mood tile", "category tile", "message row", "combo", "project label"}) {
        for (int ms : {100, 700})
            QTest::newRow(qPrintable(QString("%1, cancelled after %2 ms").arg(place).arg(ms))) << QString(place) << ms;
    }
}

// A touch the system cancels acts on nothing: nothing is sent, no window or list opens, the page
// stays and no light changes (a mood held past the press delay has run at the press, once). The
// next tap on the same place acts.
void FingerAndMouse::cancelledTouchActsOnNothing()
{
    QFETCH(QString, place);
    QFETCH(int, downMs);
    QWidget* target = placeOn(place);
    QVERIFY2(target, "nothing to press shows");
    const QString page = currentId();
    auto* light = qobject_cast<LightItem*>(target);
    const bool wasOn = light && light->isOn();
    auto* combo = qobject_cast<QComboBox*>(target);
    QVERIFY(settleBus(m_bus));
    QVERIFY(QTest::qWaitFor([target] { return canvasesStill(target); }, kGuardMs));
    m_bus.clearReceived();
    // What a tap did: a tile's frames sent, a window or list opened, or another page shown (the
    // home page reads its strip's devices by itself).
    const bool tile = place.endsWith("tile") && place != "category tile";
    const auto acted = [&](const OpenedWindows& opened) {
        return (tile && m_bus.receivedCount() > 0) || !opened.opened().isEmpty() || currentId() != page
            || (combo && combo->view()->isVisible());
    };
    {
        OpenedWindows opened({m_window});
        PanelInput finger(PanelInput::Touch);
        QVERIFY2(finger.press(target), qPrintable(finger.error()));
        QTest::qWait(downMs);
        // A mood runs at its press: held past the hold time, it has run once already.
        if (place == "mood tile" && downMs > 500) {
            QVERIFY2(QTest::qWaitFor([&] { return m_bus.receivedCount() > 0; }, kGuardMs), "the held mood never ran");
            QVERIFY(settleBus(m_bus));
            m_bus.clearReceived();
        }
        finger.cancel();
        QVERIFY(settleBus(m_bus));
        QVERIFY2(!acted(opened), qPrintable(QString("sent %1 frames; opened: %2; page %3")
                                                .arg(m_bus.receivedCount())
                                                .arg(opened.opened().join(", "))
                                                .arg(currentId())));
        if (light)
            QCOMPARE(light->isOn(), wasOn);
    }
    OpenedWindows opened({m_window});
    PanelInput finger(PanelInput::Touch);
    QVERIFY2(finger.tap(target), qPrintable(finger.error()));
    QVERIFY2(QTest::qWaitFor([&] { return acted(opened); }, kGuardMs), "the next tap did nothing");
    if (combo) {
        combo->hidePopup();
        QVERIFY(QTest::qWaitFor([combo] { return !combo->view()->isVisible(); }, kGuardMs));
    }
    QVERIFY(settleBus(m_bus));
}

PageSecurityPanic* FingerAndMouse::raisePanic(PanelInput& input)
{
    if (!holdSos(input))
        return nullptr;
    auto* panic = qobject_cast<PageSecurityPanic*>(m_window->findPage("Security Panic"));
    if (!panic
        || !QTest::qWaitFor([&] { return panic->isVisible() && !panic->knobRect().isNull() && canvasesStill(panic); },
                            kGuardMs)
        || !settleBus(m_bus))
        return nullptr;
    m_bus.clearReceived();
    return panic;
}

bool FingerAndMouse::holdSos(PanelInput& input)
{
    PageDeviceOperate* category = openCategory("Security");
    QWidget* sos = category ? sosInSight(category, kGuardMs) : nullptr;
    if (!sos) {
        qWarning("no SOS icon shows");
        return false;
    }
    if (!settleBus(m_bus))
        return false;
    m_bus.clearReceived();
    if (!input.press(sos)) {
        qWarning("%s", qPrintable(input.error()));
        return false;
    }
    const bool sent = QTest::qWaitFor([&] { return m_bus.receivedCount(kPanicCommand) > 0; }, kGuardMs);
    input.release();
    if (!sent)
        qWarning("the panic was never sent");
    return sent;
}

PlacementCanvas* FingerAndMouse::markersOn(const QString& tab)
{
    m_window->getMenuBar()->slotsUnlock();
    for (int room : {DemoProject::kLivingRoom, DemoProject::kKitchen, DemoProject::kBedroom, DemoProject::kGarden}) {
        openPage("Home");
        auto* editor = qobject_cast<PageSetting3DViewManagerEdit*>(openPage("3D View Setting", QString::number(room)));
        if (!editor)
            return nullptr;
        PlacementCanvas* picture = tab == "Lighting" ? static_cast<PlacementCanvas*>(editor->lightingCanvas())
                                   : tab == "AC"     ? static_cast<PlacementCanvas*>(editor->acCanvas())
                                   : tab == "Floor Heat" ? static_cast<PlacementCanvas*>(editor->floorHeatCanvas())
                                                         : static_cast<PlacementCanvas*>(editor->securityCanvas());
        QtMaterialTabs* tabs = editor->tabBar();
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == tab)
                tabs->setCurrentIndex(i);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        if (!picture->isVisible() || picture->markerCount() == 0)
            continue;
        PictureScrollArea* area = nullptr;
        for (QWidget* w = picture->parentWidget(); w && !area; w = w->parentWidget())
            area = dynamic_cast<PictureScrollArea*>(w);
        if (!area)
            return nullptr;
        const QPoint middle = picture->markerPosition(0) + QPoint(40, 40);
        area->ensureVisible(middle.x(), middle.y(), 150, 150);
        if (QtMaterialCanvas* canvas = pageCanvas(area))
            canvas->ensureWidgetVisible(area, 0, 0);
        QCoreApplication::processEvents();
        if (!QTest::qWaitFor([picture] { return canvasesStill(picture); }, kGuardMs))
            return nullptr;
        return picture;
    }
    return nullptr;
}

void FingerAndMouse::cancelledOwnDragEndsWhereTheFingerWas_data()
{
    // A marker of the tab's picture ("marker"), a light's "level slider" along its track, the
    // "colour ring" of a colour light's dialog or the panic page's "knob".
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("tab");
    // Moved before the cancel, or only pressed.
    QTest::addColumn<bool>("moved");
    for (const char* tab : {"Lighting", "AC", "Floor Heat", "Security Zones"}) {
        QTest::newRow(qPrintable(QString("marker on the %1 tab, dragged").arg(tab))) << "marker" << QString(tab) << true;
        QTest::newRow(qPrintable(QString("marker on the %1 tab, pressed").arg(tab))) << "marker" << QString(tab) << false;
    }
    QTest::newRow("level slider along its track") << "level slider" << QString() << true;
    QTest::newRow("colour ring") << "colour ring" << QString() << true;
    QTest::newRow("panic knob halfway") << "knob" << QString() << true;
}

// A widget's own drag that the system cancels ends as a lift where the finger last was: a marker
// is shown and stored there (and there when the page is opened again), a level slider keeps and
// sends the level the finger set, the colour ring keeps its colour, the panic knob short of the
// track's end disarms nothing.
void FingerAndMouse::cancelledOwnDragEndsWhereTheFingerWas()
{
    QFETCH(QString, what);
    QFETCH(QString, tab);
    QFETCH(bool, moved);
    PanelInput finger(PanelInput::Touch);
    if (what == "marker") {
        PlacementCanvas* picture = markersOn(tab);
        QVERIFY2(picture, "no marker shows on the tab");
        const int room = qobject_cast<PageSetting3DViewManagerEdit*>(m_window->findPage("3D View Setting"))->roomId();
        PictureScrollArea* area = pictureArea(picture);
        QVERIFY(area);
        const QPoint box = picture->markerPosition(0);
        const QPoint middle = box + QPoint(40, 40);
        // Towards the middle of the sight.
        const QPoint inSightAt = picture->mapTo(area->viewport(), middle);
        const QPoint by = !moved ? QPoint()
                                 : QPoint(inSightAt.x() < area->viewport()->width() / 2 ? 60 : -60,
                                          inSightAt.y() < area->viewport()->height() / 2 ? 50 : -50);
        QVERIFY2(finger.press(picture, middle), qPrintable(finger.error()));
        if (moved)
            finger.moveAlong(by, 6, 15);
        QTRY_VERIFY_WITH_TIMEOUT(picture->isMarkerSelected(0), kGuardMs);
        QCOMPARE(picture->markerPosition(0), box + by);
        finger.cancel();
        QVERIFY(settleBus(m_bus));
        QCOMPARE(picture->markerPosition(0), box + by);
        QVERIFY(!picture->isMarkerSelected(0));
        // Stored where it is shown.
        openPage("Home");
        QVERIFY(openPage("3D View Setting", QString::number(room)));
        QCOMPARE(picture->markerPosition(0), box + by);
        return;
    }
    if (what == "level slider") {
        PageDeviceOperate* category = openCategory("Lighting");
        QVERIFY2(category, "the page never showed");
        auto* light = tileOn<LightItem>(category, [](LightItem* l) {
            return l->levelSliderCtrl() && l->levelSliderCtrl()->isVisible();
        });
        QVERIFY2(light, "no level slider shows");
        QtMaterialSlider* slider = light->levelSliderCtrl()->slider();
        slider->setValue(slider->minimum());
        QVERIFY2(QTest::qWaitFor([&] { return !light->hasCommandInProgress(); }, kGuardMs), "the level was never confirmed");
        QVERIFY(settleBus(m_bus));
        m_bus.clearReceived();
        QVERIFY2(finger.press(slider, QPoint(slider->width() / 10, slider->height() / 2)), qPrintable(finger.error()));
        finger.moveAlong(QPoint(slider->width() * 5 / 10, 0), 10, 15);
        QVERIFY2(QTest::qWaitFor([&] { return slider->isSliderDown() && slider->value() > slider->minimum(); }, kGuardMs),
                 "the slider never took the drag");
        const int level = slider->value();
        finger.cancel();
        QVERIFY2(QTest::qWaitFor([&] { return !light->hasCommandInProgress(); }, kGuardMs), "the level was never confirmed");
        QVERIFY(settleBus(m_bus));
        QVERIFY(!slider->isSliderDown());
        QCOMPARE(slider->value(), level);
        // The last level sent is the one the finger set.
        QByteArray sent;
        for (const SimFrame& frame : m_bus.received()) {
            if (frame.opcode == kLightCommand)
                sent = frame.content;
        }
        QVERIFY2(sent.size() >= 2, "no level was sent");
        QCOMPARE(int(quint8(sent.at(1))), level);
        return;
    }
    if (what == "colour ring") {
        QPoint on;
        const std::unique_ptr<ColorSelectDlg> dialog = shownColourDialog(on);
        QVERIFY2(dialog, "no colour light, or its ring never showed");
        ColorPickerCtrl* ring = dialog->wheel();
        const double angle = ring->currentAngle();
        m_bus.clearReceived();
        QVERIFY2(finger.press(ring, on), qPrintable(finger.error()));
        finger.moveAlong(QPoint(20, 100), 8, 15);
        QVERIFY2(QTest::qWaitFor([&] { return ring->currentAngle() != angle; }, kGuardMs), "the ring never moved");
        const double moved = ring->currentAngle();
        finger.cancel();
        QCOMPARE(ring->currentAngle(), moved);
        QVERIFY(dialog->isVisible());
        QVERIFY(settleBus(m_bus));
        QCOMPARE(m_bus.receivedCount(), 0);
        return;
    }
    // The knob, raised as a user raises it: the SOS icon held.
    PageSecurityPanic* panic = raisePanic(finger);
    QVERIFY2(panic, "the panic page never showed");
    const QRect knob = panic->knobRect();
    const QRect track = panic->trackRect();
    QVERIFY2(finger.press(panic, knob.center()), qPrintable(finger.error()));
    finger.moveAlong(QPoint((track.right() - knob.center().x()) / 2, 0), 6, 15);
    QVERIFY2(QTest::qWaitFor([&] { return panic->knobRect().center().x() > knob.center().x() + 20; }, kGuardMs),
             "the knob never moved");
    finger.cancel();
    QVERIFY(settleBus(m_bus));
    QCOMPARE(m_bus.receivedCount(kModeCommand), 0);
    QCOMPARE(currentId(), QString("Security Panic"));
}

void FingerAndMouse::ownDragEndsWhenItsPageGoes_data()
{
    QTest::addColumn<PanelInput::Kind>("kind");
    // A "marker" of the living room's lighting picture or the panic page's "knob", their page
    // left for Home; the "colour ring", its dialog hidden.
    QTest::addColumn<QString>("what");
    for (PanelInput::Kind kind : {PanelInput::Mouse, PanelInput::Touch}) {
        const QString by = " by " + PanelInput::name(kind);
        for (const char* what : {"marker", "knob", "colour ring"})
            QTest::newRow(qPrintable(what + by)) << kind << QString(what);
    }
}

// A widget's own drag whose page the program leaves (or whose dialog it hides) while the finger is
// still down ends there, as a cancelled touch ends it: the marker is shown, stored and reopened
// where the finger had taken it, the knob is back at its start with nothing sent, the ring keeps
// its colour and lets go. What the finger does after, until its lift, reaches no widget at all
// (neither the one away nor what shows under the finger now), and the next press is a press like
// any other: it drags the marker back, slides the knob from its start to disarm, turns the ring.
void FingerAndMouse::ownDragEndsWhenItsPageGoes()
{
    QFETCH(PanelInput::Kind, kind);
    QFETCH(QString, what);
    PanelInput input(kind);
    // Pixels a second.
    const int pace = 400;
    // The rest of the press: the finger moves on by `by` and is lifted. Empty when none of it
    // reached a widget, else what reached which.
    const auto restReached = [&](const QPoint& by) {
        PointerEventsReached rest;
        if (!input.moveAtPace(by, pace))
            return QString("the rest of the press was not given: %1").arg(input.error());
        input.release();
        if (!settleBus(m_bus))
            return QString("the bus never went quiet");
        return rest.reached.isEmpty() ? QString() : rest.summary();
    };
    if (what == "marker") {
        PlacementCanvas* picture = markersOn("Lighting");
        QVERIFY2(picture, "no marker shows");
        const int room = qobject_cast<PageSetting3DViewManagerEdit*>(m_window->findPage("3D View Setting"))->roomId();
        PictureScrollArea* area = pictureArea(picture);
        QVERIFY(area);
        const QPoint box = picture->markerPosition(0);
        const QPoint middle = box + QPoint(40, 40);
        const QPoint inSightAt = picture->mapTo(area->viewport(), middle);
        const QPoint by(inSightAt.x() < area->viewport()->width() / 2 ? 60 : -60,
                        inSightAt.y() < area->viewport()->height() / 2 ? 60 : -60);
        QVERIFY2(input.pressAndMoveAtPace(picture, middle, by, pace), qPrintable(input.error()));
        QVERIFY2(QTest::qWaitFor([&] { return picture->markerPosition(0) == box + by; }, kGuardMs),
                 "the marker never followed the finger");
        QVERIFY2(showPage(m_window, "Home", kGuardMs), "the Home page never showed");
        QCOMPARE(picture->markerPosition(0), box + by);
        QVERIFY(!picture->isMarkerSelected(0));
        // The finger goes on over the Home page, and is lifted there.
        const QString reached = restReached(QPoint(-by.x(), -2 * by.y()));
        QVERIFY2(reached.isEmpty(), qPrintable(reached));
        QCOMPARE(picture->markerPosition(0), box + by);
        QVERIFY(!picture->isMarkerSelected(0));
        QSqlQuery row = gl_sqlite3db.execQuery("select xp1,yp1 from tbl_3d_view_light where light_id=? and room_id=?",
                                               {picture->markerId(0), room});
        QVERIFY(row.next());
        QCOMPARE(QPoint(row.value(0).toInt(), row.value(1).toInt()), box + by);
        QVERIFY(openPage("3D View Setting", QString::number(room)));
        QCOMPARE(picture->markerPosition(0), box + by);
        // The next press drags it back, and it is stored there.
        QVERIFY(QTest::qWaitFor([picture] { return canvasesStill(picture); }, kGuardMs));
        QVERIFY2(input.pressAndMoveAtPace(picture, middle + by, -by, pace), qPrintable(input.error()));
        QVERIFY2(QTest::qWaitFor([&] { return picture->markerPosition(0) == box; }, kGuardMs),
                 "the next press never dragged the marker");
        input.release();
        QVERIFY(settleBus(m_bus));
        QCOMPARE(picture->markerPosition(0), box);
        row = gl_sqlite3db.execQuery("select xp1,yp1 from tbl_3d_view_light where light_id=? and room_id=?",
                                     {picture->markerId(0), room});
        QVERIFY(row.next());
        QCOMPARE(QPoint(row.value(0).toInt(), row.value(1).toInt()), box);
        return;
    }
    if (what == "colour ring") {
        QPoint on;
        const std::unique_ptr<ColorSelectDlg> dialog = shownColourDialog(on);
        QVERIFY2(dialog, "no colour light, or its ring never showed");
        ColorPickerCtrl* ring = dialog->wheel();
        const double angle = ring->currentAngle();
        QSignalSpy changes(ring, &ColorPickerCtrl::colorChanged);
        QVERIFY2(input.pressAndMoveAtPace(ring, on, QPoint(20, 100), pace), qPrintable(input.error()));
        QVERIFY2(QTest::qWaitFor([&] { return ring->isPressed() && ring->currentAngle() != angle; }, kGuardMs),
                 "the ring never moved");
        const double moved = ring->currentAngle();
        const QColor colour = ring->currentColor();
        dialog->hide();
        QVERIFY(!ring->isPressed());
        QCOMPARE(ring->currentAngle(), moved);
        QCOMPARE(ring->currentColor(), colour);
        // Down the ring's other side, then lifted.
        const QString reached =
            restReached(QPoint(ring->ringArea().width() - 2 * (on.x() - ring->ringArea().left()), -100));
        QVERIFY2(reached.isEmpty(), qPrintable(reached));
        QVERIFY(!ring->isPressed());
        QCOMPARE(ring->currentAngle(), moved);
        QCOMPARE(changes.last().at(0).value<QColor>(), colour);
        // Shown again, the next press turns the ring, up this time.
        dialog->show();
        QVERIFY(QTest::qWaitFor([ring] { return ring->isVisible(); }, kGuardMs));
        QVERIFY2(input.pressAndMoveAtPace(ring, on, QPoint(20, -100), pace), qPrintable(input.error()));
        QVERIFY2(QTest::qWaitFor([&] { return ring->isPressed() && ring->currentAngle() != moved; }, kGuardMs),
                 "the next press never turned the ring");
        input.release();
        QVERIFY(QTest::qWaitFor([ring] { return !ring->isPressed(); }, kGuardMs));
        QCOMPARE(changes.last().at(0).value<QColor>(), ring->currentColor());
        return;
    }
    // The knob, raised as a user raises it: the SOS icon held.
    PageSecurityPanic* panic = raisePanic(input);
    QVERIFY2(panic, "the panic page never showed");
    const QRect knob = panic->knobRect();
    const QRect track = panic->trackRect();
    const QPoint half((track.right() - knob.center().x()) / 2, 0);
    QVERIFY2(input.pressAndMoveAtPace(panic, knob.center(), half, pace), qPrintable(input.error()));
    QVERIFY2(QTest::qWaitFor([&] { return qAbs(panic->knobRect().center().x() - knob.center().x() - half.x()) <= 1; },
                             kGuardMs),
             "the knob never followed the finger");
    QVERIFY2(showPage(m_window, "Home", kGuardMs), "the Home page never showed");
    QVERIFY(!panic->isDragging());
    QCOMPARE(panic->knobRect(), knob);
    // The finger goes on past the track's end, and is lifted there.
    const QString reached = restReached(QPoint(track.right() + 20 - (knob.center().x() + half.x()), 0));
    QVERIFY2(reached.isEmpty(), qPrintable(reached));
    QCOMPARE(currentId(), QString("Home"));
    QVERIFY(!panic->isDragging());
    QCOMPARE(panic->knobRect(), knob);
    QCOMPARE(m_bus.receivedCount(kModeCommand), 0);
    // Back by SOS: a slide from the knob's start disarms.
    QCOMPARE(raisePanic(input), panic);
    QCOMPARE(panic->knobRect(), knob);
    QVERIFY2(input.pressAndMoveAtPace(panic, knob.center(), QPoint(track.right() - knob.center().x(), 0), pace),
             qPrintable(input.error()));
    input.release();
    QVERIFY2(QTest::qWaitFor([&] { return m_bus.receivedCount(kModeCommand) > 0; }, kGuardMs),
             "the slide from the knob's start never disarmed");
}

void FingerAndMouse::busyProgramDragEndsAtTheFingersPace_data()
{
    QTest::addColumn<PanelInput::Kind>("kind");
    // "light" (a light tile) or "slider" (a light's level slider, dragged across).
    QTest::addColumn<QString>("on");
    // How long into the drag the program is read as it goes; from then on it is busy until after
    // the release, and reads the rest of the moves and the release at once.
    QTest::addColumn<int>("readMs");
    // What reading each of those late moves takes the program, in ms.
    QTest::addColumn<int>("costMs");
    for (PanelInput::Kind kind : {PanelInput::Mouse, PanelInput::Touch}) {
        const QString by = " by " + PanelInput::name(kind);
        for (const char* on : {"light", "slider"}) {
            const QString what = QString(on) == "light" ? " on a light tile" : " on a level slider";
            auto row = [&](const QString& name) -> QTestData& {
                return QTest::newRow(qPrintable(name + what + by)) << kind << QString(on);
            };
            row("busy through the drag") << 0 << 0;
            row("busy from halfway") << 600 << 0;
            row("busy through the drag, each late move read in 3 ms") << 0 << 3;
        }
    }
}

// A slow drag (100 px/s, 120 px) while the program is busy, from some time into it until after
// the release: the rest of the moves and the release are read late, in a burst, each stamped with
// the time it was made. The page ends where the finger took it, with no glide on or back at the
// release, and nothing acts.
void FingerAndMouse::busyProgramDragEndsAtTheFingersPace()
{
    QFETCH(PanelInput::Kind, kind);
    QFETCH(QString, on);
    QFETCH(int, readMs);
    QFETCH(int, costMs);
    PageDeviceOperate* category = openCategory("Lighting");
    QVERIFY2(category, "the page never showed");
    // The refresh strip folded away: the page is laid out as it stays during the drag.
    QVERIFY2(QTest::qWaitFor([category] { return !category->refreshStrip()->isVisible(); }, kGuardMs),
             "the refresh strip never folded away");
    LightItem* light = on == "light" ? tileOn<LightItem>(category) : tileOn<LightItem>(category, [](LightItem* l) {
        return l->levelSliderCtrl() && l->levelSliderCtrl()->isVisible();
    });
    QVERIFY2(light, "no light tile shows");
    QWidget* target = on == "light" ? static_cast<QWidget*>(light) : light->levelSliderCtrl()->slider();
    QtMaterialCanvas* canvas = pageCanvas(target);
    QVERIFY(canvas);
    QScrollBar* bar = canvas->verticalScrollBar();
    const bool wasOn = light->isOn();
    const int level = on == "slider" ? static_cast<QtMaterialSlider*>(target)->value() : 0;
    QVERIFY(settleBus(m_bus));
    QVERIFY(QTest::qWaitFor([target] { return canvasesStill(target); }, kGuardMs));
    m_bus.clearReceived();
    OpenedWindows opened({m_window});
    const int start = bar->value();
    const QPoint at = target->mapTo(m_window, target->rect().center());
    // Up, one pixel every 10 ms.
    const int distance = 120;
    QVERIFY2(at.y() > distance + 10 && bar->maximum() >= start + distance + 20,
             qPrintable(QString("no room for the drag: the target at %1, the page at %2 of %3")
                            .arg(at.y())
                            .arg(start)
                            .arg(bar->maximum())));
    QWindow* window = m_window->windowHandle();
    QVERIFY(window);
    const ulong pressed = PanelInput::now();
    PanelInput::post(kind, window, at, pressed, QEvent::MouseButtonPress, false);
    QCoreApplication::processEvents();
    const auto stamp = [pressed](int step) { return pressed + 20 + ulong(step) * 10; };
    const auto moveTo = [&](int step) {
        PanelInput::post(kind, window, at - QPoint(0, step), stamp(step), QEvent::MouseMove, true);
    };
    int step = 1;
    for (; step <= distance && stamp(step) < pressed + ulong(readMs); ++step) {
        const ulong now = PanelInput::now();
        if (now < stamp(step))
            QTest::qWait(int(stamp(step) - now));
        moveTo(step);
        QCoreApplication::processEvents();
    }
    const int beforeBusy = bar->value();
    // Each move the program reads from now on keeps it busy a while.
    struct SlowReads : QObject
    {
        explicit SlowReads(int ms) : costMs(ms) { qApp->installEventFilter(this); }
        ~SlowReads() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (costMs > 0 && event->type() == QEvent::MouseMove && event->spontaneous() && watched->isWidgetType()) {
                QElapsedTimer busy;
                busy.start();
                while (busy.elapsed() < costMs) {
                }
            }
            return false;
        }
        int costMs;
    } slowReads(costMs);
    // Busy: the rest of the stroke is written down as it will be made, and read only after it.
    for (; step <= distance; ++step)
        moveTo(step);
    const ulong released = stamp(distance) + 30;
    PanelInput::post(kind, window, at - QPoint(0, distance), released, QEvent::MouseButtonRelease, true);
    const ulong now = PanelInput::now();
    QThread::msleep(now < released + 100 ? released + 100 - now : 0);
    QVERIFY2(QTest::qWaitFor([] { return !(QGuiApplication::mouseButtons() & Qt::LeftButton); }, kGuardMs),
             "the release was never read");
    QVERIFY2(QTest::qWaitFor([target] { return canvasesStill(target); }, kGuardMs), "the page never stood still");
    const QString where = QString("the page ended at %1 from %2 (%3 before the program got busy, of %4); the "
                                  "finger went %5")
                              .arg(bar->value())
                              .arg(start)
                              .arg(beforeBusy)
                              .arg(bar->maximum())
                              .arg(distance);
    QVERIFY2(qAbs(bar->value() - (start + distance)) <= 3, qPrintable(where));
    QVERIFY(settleBus(m_bus));
    QVERIFY2(opened.opened().isEmpty(), qPrintable("opened: " + opened.opened().join(", ")));
    QCOMPARE(m_bus.receivedCount(), 0);
    QCOMPARE(light->isOn(), wasOn);
    if (on == "slider")
        QCOMPARE(static_cast<QtMaterialSlider*>(target)->value(), level);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Registered before the first widget, as a wall panel's screen is.
    PanelInput::touchScreen();
    FingerAndMouse test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_finger_and_mouse.moc"
