// Drags over the whole program as one table: the main window on a 1024 x 600 panel with a touch
// screen registered before its first widget (the demonstration house against the simulator's
// default devices), each row by mouse and by finger. On every page and dialog with a scrolling
// area, a drag along the area that starts on one widget of each class in sight scrolls the area
// where it has room, and acts on nothing: nothing is sent, no window opens, the page stays, no
// value changes. A widget with a drag of its own still moves under it: a slider along its
// track, the colour ring (in its dialog and in a scrolling area), the panic knob, a placement
// marker. The network page's locked fields ask for the password at a tap or a press held
// still, never at a drag.

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QScroller>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

#include "DemoHouseStart.h"
#include "DemoWindow.h"
#include "PageCanvases.h"
#include "SosInSight.h"
#include "items/ColorPickerCtrl.h"
#include "items/ColorSelectDlg.h"
#include "items/LightItem.h"
#include "items/LightRecords.h"
#include "items/LightSliderCtrl.h"
#include "items/ModeSpeedSelectDlg.h"
#include "link/BroadcastSocket.h"
#include "material/MouseDrags.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialSlider.h"
#include "material/QtMaterialTabs.h"
#include "messages/AlarmDlg.h"
#include "messages/MessageDlg.h"
#include "operate/PageDeviceOperate.h"
#include "operate/RoomItem.h"
#include "security/PageSecurityPanic.h"
#include "security/SecurityItem.h"
#include "security/SecurityMenuBarItem.h"
#include "settings/NetworkStyleDlg.h"
#include "settings/PageSetting3DViewManagerEdit.h"
#include "settings/PageSetting3DViewManagerLighting.h"
#include "settings/PageSettingNetwork.h"
#include "settings/ProjectSelectDlg.h"
#include "setup/IconSelectDlg.h"
#include "setup/PageSettingRoomManagerEdit.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "shell/PageFactory.h"
#include "shell/PictureScrollArea.h"
#include "sim/demo/DemoProject.h"
#include "store/ProjectList.h"
#include "support/HandTicks.h"
#include "support/OpenedWindows.h"
#include "support/PanelInput.h"

Q_DECLARE_METATYPE(PanelInput::Kind)

namespace
{
const int kPanelWidth = 1024;
const int kPanelHeight = 600;
// Only guards against states that never come.
const int kGuardMs = 20000;
const quint16 kModeCommand = 0x0104;
const quint16 kPanicCommand = 0x010C;

// A scroll area the drag filter drives, and the ways it scrolls.
struct Area
{
    QAbstractScrollArea* area = nullptr;
    Qt::Orientations ways;
};

QList<Area> areasAround(QWidget* widget)
{
    QList<Area> areas;
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        if (!area || !area->viewport()->isAncestorOf(widget))
            continue;
        if (auto* canvas = qobject_cast<QtMaterialCanvas*>(w))
            areas << Area{canvas, canvas->orientation()};
        else if (dynamic_cast<PictureScrollArea*>(w))
            areas << Area{area, Qt::Horizontal | Qt::Vertical};
    }
    return areas;
}

// Scrolls the area to show the whole widget with the margin around it (a text field's own
// ensureWidgetVisible shows only its cursor).
void showWhole(QScrollArea* area, QWidget* widget, int margin)
{
    if (!area->widget() || !area->widget()->isAncestorOf(widget))
        return;
    const QPoint middle = widget->mapTo(area->widget(), widget->rect().center());
    area->ensureVisible(middle.x(), middle.y(), widget->width() / 2 + margin, widget->height() / 2 + margin);
}

// The widget lies whole in the sight of every driven area around it.
bool wholeInSight(QWidget* widget)
{
    for (const Area& a : areasAround(widget)) {
        const QRect shown(widget->mapTo(a.area->viewport(), QPoint(0, 0)), widget->size());
        if (!a.area->viewport()->rect().contains(shown))
            return false;
    }
    return widget->isVisible();
}

QScrollBar* barOf(QAbstractScrollArea* area, Qt::Orientation way)
{
    return way == Qt::Vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
}

// The bar of the innermost area around the widget with room to scroll, and its way; with none,
// null and the way of the innermost area.
QScrollBar* scrolledBy(QWidget* widget, Qt::Orientation* way)
{
    const QList<Area> areas = areasAround(widget);
    for (const Area& a : areas) {
        for (Qt::Orientation o : {Qt::Vertical, Qt::Horizontal}) {
            if ((a.ways & o) && barOf(a.area, o)->maximum() > 0) {
                *way = o;
                return barOf(a.area, o);
            }
        }
    }
    *way = areas.isEmpty() || (areas.first().ways & Qt::Vertical) ? Qt::Vertical : Qt::Horizontal;
    return nullptr;
}

bool textField(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QComboBox*>(w);
}

// Every field kind has the property.
bool readOnly(const QWidget* w)
{
    return w->property("readOnly").toBool();
}

// The class of a widget and, for a field, whether it can be typed into.
QString kindOf(const QWidget* w)
{
    QString name = w->metaObject()->className();
    if (!w->isEnabled())
        name += QtMaterialCanvas::holdsPress(w) ? " locked" : " disabled";
    else if (textField(w))
        name += readOnly(w) ? " read-only" : " enabled";
    return name;
}

// What the user can change in a widget; empty where nothing.
QString valueOf(const QWidget* w)
{
    if (auto* line = qobject_cast<const QLineEdit*>(w))
        return line->text();
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return QString::number(combo->currentIndex());
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return spin->text();
    if (auto* slider = qobject_cast<const QAbstractSlider*>(w))
        return qobject_cast<const QScrollBar*>(w) ? QString() : QString::number(slider->value());
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->isCheckable() ? QString::number(button->isChecked()) : QString();
    if (auto* text = qobject_cast<const QTextEdit*>(w))
        return text->toPlainText();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return plain->toPlainText();
    return {};
}

// The values of every widget under root that holds one.
QMap<QWidget*, QString> valuesUnder(QWidget* root)
{
    QMap<QWidget*, QString> values;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const QString value = valueOf(w);
        if (!value.isNull())
            values.insert(w, value);
    }
    return values;
}

// Every area around the widget lies still.
bool areasStill(QWidget* widget)
{
    for (const Area& a : areasAround(widget)) {
        if (QScroller::scroller(a.area->viewport())->state() != QScroller::Inactive)
            return false;
    }
    return true;
}

void stopAreas(QWidget* root)
{
    for (auto* area : root->findChildren<QAbstractScrollArea*>())
        QScroller::scroller(area->viewport())->stop();
}
} // namespace

class DragsEverywhere : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void dragAlongActsOnNothing_data();
    void dragAlongActsOnNothing();
    void ownDragMoves_data();
    void ownDragMoves();
    void lockedFieldAsksOnlyAtPress_data();
    void lockedFieldAsksOnlyAtPress();

private:
    QString currentId() const { return m_window->getMenuBar()->currentPage().id; }
    // The page on show, its refresh over and the bus quiet; null if it never got there.
    MyDialog* openPage(const QString& id, const QString& prm1 = {}, const QString& prm2 = {});
    // A dialog of the place made and shown; null for a page.
    QWidget* openDialog(const QString& name);

    QTemporaryDir m_dir;
    BusSimulator m_bus;
    MainWindow* m_window = nullptr;
    QList<QPointer<QWidget>> m_made;
};

void DragsEverywhere::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(startDemoHouse(m_dir.path(), m_bus, &error), qPrintable(error));
    m_window = openWindowOnPanel(kPanelWidth, kPanelHeight);
    QVERIFY(m_window);
    // The setting pages open without the menu bar's password.
    m_window->getMenuBar()->slotsUnlock();
}

void DragsEverywhere::cleanupTestCase()
{
    delete m_window;
    m_window = nullptr;
    gl_socket.closeSocket();
    gl_sqlite3db.close();
}

// The dialogs a row made go with it.
void DragsEverywhere::cleanup()
{
    for (const QPointer<QWidget>& made : m_made)
        delete made.data();
    m_made.clear();
}

MyDialog* DragsEverywhere::openPage(const QString& id, const QString& prm1, const QString& prm2)
{
    m_window->getMenuBar()->slotsUnlock();
    emit gl_socket.signalsPageIdChanged(id, id, prm1, prm2);
    MyDialog* page = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        page = currentId() == id ? m_window->findPage(id) : nullptr;
        auto* category = qobject_cast<PageDeviceOperate*>(page);
        return page && page->isVisible() && (!category || !category->isRefreshRunning());
    }, kGuardMs);
    if (!shown || !settleBus(m_bus))
        return nullptr;
    // No late reply of the page's refresh changes what is dragged.
    emit gl_socket.signalsStopRefresh(false);
    return settleBus(m_bus) ? page : nullptr;
}

QWidget* DragsEverywhere::openDialog(const QString& name)
{
    QWidget* dialog = nullptr;
    const int living = DemoProject::kLivingRoom;
    if (name == "alarm pop-up" || name == "message editor") {
        messageRecord record{};
        record.message_id = 1;
        record.room_id = living;
        qstrcpy(record.message_log_remark, "Drag test");
        qstrcpy(record.recv_time, "2024-01-01 12:00:00");
        if (name == "alarm pop-up") {
            auto* alarm = new AlarmDlg(nullptr);
            alarm->setOwner(m_window);
            alarm->setScreenArea(QRect(0, 0, kPanelWidth, kPanelHeight));
            alarm->append(record);
            alarm->popUp();
            dialog = alarm;
        } else {
            auto* editor = new MessageDlg(nullptr);
            editor->setScreenArea(QRect(0, 0, kPanelWidth, kPanelHeight));
            editor->record = record;
            editor->initDlgCtrl();
            editor->show();
            dialog = editor;
        }
    } else if (name == "mode picker") {
        auto* picker = new ModeSpeedSelectDlg(nullptr);
        picker->kind = 0;
        picker->initDlgCtrl();
        picker->show();
        dialog = picker;
    } else if (name == "icon picker") {
        auto* picker = new IconSelectDlg(nullptr);
        picker->iconType = 0;
        picker->initDlgCtrl();
        picker->show();
        dialog = picker;
    } else if (name == "network style chooser") {
        auto* chooser = new NetworkStyleDlg(nullptr);
        chooser->initDlgCtrl();
        chooser->show();
        dialog = chooser;
    } else if (name == "project chooser") {
        auto* chooser = new ProjectSelectDlg(nullptr);
        chooser->projectName = currentProjectName();
        chooser->initDlgCtrl();
        chooser->show();
        dialog = chooser;
    } else if (name == "colour dialog") {
        const QVector<light> lights = readRoomLights(DemoProject::kKitchen);
        for (const light& l : lights) {
            if (!dialog && (l.light_type == 2 || l.light_type == 6))
                dialog = new ColorSelectDlg(l, nullptr);
        }
    }
    if (!dialog)
        return nullptr;
    m_made << dialog;
    if (!QTest::qWaitForWindowExposed(dialog, kGuardMs))
        return nullptr;
    QCoreApplication::sendPostedEvents();
    return dialog;
}

void DragsEverywhere::dragAlongActsOnNothing_data()
{
    QTest::addColumn<PanelInput::Kind>("kind");
    // A page id, "Edit Room/<tab>" or "dialog/<name>".
    QTest::addColumn<QString>("place");
    QStringList places;
    for (const QString& id : PageFactory::pageIds())
        places << id;
    for (const QString& tab : PageSettingRoomManagerEdit::tabCaptions())
        places << "Edit Room/" + tab;
    for (const char* dialog : {"alarm pop-up", "message editor", "mode picker", "icon picker",
                               "network style chooser", "project chooser", "colour dialog"})
        places << QString("dialog/") + dialog;
    for (PanelInput::Kind kind : {PanelInput::Mouse, PanelInput::Touch}) {
        for (const QString& place : places)
            QTest::newRow(qPrintable(place + " by " + PanelInput::name(kind))) << kind << place;
    }
}

// A drag along the scrolling area from one widget of each class in sight scrolls the area (where
// it has room) and acts on nothing.
void DragsEverywhere::dragAlongActsOnNothing()
{
    QFETCH(PanelInput::Kind, kind);
    QFETCH(QString, place);
    const QString living = QString::number(DemoProject::kLivingRoom);
    QWidget* root = nullptr;
    QString pageId;
    if (place.startsWith("dialog/")) {
        openPage("Home");
        root = openDialog(place.mid(7));
        QVERIFY2(root, "the dialog never showed");
    } else if (place.startsWith("Edit Room/")) {
        pageId = "Edit Room";
        auto* editor = qobject_cast<PageSettingRoomManagerEdit*>(openPage(pageId, living, "1"));
        QVERIFY2(editor, "the page never showed");
        const int index = PageSettingRoomManagerEdit::tabCaptions().indexOf(place.mid(10));
        editor->tabBar()->setCurrentIndex(index);
        QVERIFY(QTest::qWaitFor([&] { return editor->visibleTabPage() == editor->tabPage(index); }, kGuardMs));
        QVERIFY(settleBus(m_bus));
        root = editor->visibleTabPage();
    } else {
        pageId = place;
        QString prm1, prm2;
        if (place == "Operate Room" || place == "Edit Room") {
            prm1 = living;
            prm2 = "1";
        } else if (place == "Operate Room 3D View" || place == "3D View Setting") {
            prm1 = living;
        } else if (place == "Energy Detail") {
            prm1 = living;
            prm2 = "0";
        } else if (place == "Energy Consumption") {
            prm1 = "Ceiling";
            prm2 = "1-10-1";
        } else if (place == "Project Information") {
            prm1 = DemoProject::kName;
        } else if (place == "Moods Information" || place == "Water Manager Information"
                   || place == "RUR Information") {
            prm1 = "0";
            prm2 = living;
        }
        root = openPage(place, prm1, prm2);
        QVERIFY2(root, "the page never showed");
    }
    QWidget* window = root->window();

    // One widget of each class: the one a press on its middle reaches, inside a driven area, off
    // the points that take their own drags, not a slider along the area. A few of each class are
    // tried, those in sight first, each scrolled whole into sight.
    QMap<QString, QList<QPointer<QWidget>>> cases;
    for (bool shown : {true, false}) {
        for (QWidget* w : root->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->window() != window || w->testAttribute(Qt::WA_TransparentForMouseEvents)
                || areasAround(w).isEmpty() || wholeInSight(w) != shown)
                continue;
            Qt::Orientation way;
            scrolledBy(w, &way);
            auto* slider = qobject_cast<QAbstractSlider*>(w);
            if (slider && !qobject_cast<QScrollBar*>(slider) && slider->orientation() == way)
                continue;
            QList<QPointer<QWidget>>& tried = cases[kindOf(w)];
            if (tried.size() < 3)
                tried << w;
        }
    }
    const auto reached = [window](QWidget* w) {
        const QPoint centre = w->mapTo(window, w->rect().center());
        return wholeInSight(w) && window->rect().contains(centre) && window->childAt(centre) == w
            && !MouseDrags::ownDragAt(w, w->rect().center());
    };

    QStringList failures;
    int dragged = 0;
    PanelInput input(kind);
    for (auto it = cases.cbegin(); it != cases.cend(); ++it) {
        const QString what = place + ", " + it.key() + ": ";
        QWidget* w = nullptr;
        for (const QPointer<QWidget>& candidate : it.value()) {
            if (w || !candidate)
                continue;
            // In sight with room around it, the areas still.
            stopAreas(window);
            for (const Area& a : areasAround(candidate)) {
                if (auto* area = qobject_cast<QScrollArea*>(a.area))
                    showWhole(area, candidate, 60);
            }
            QCoreApplication::sendPostedEvents();
            if (QTest::qWaitFor([&] { return !candidate || areasStill(candidate); }, kGuardMs) && candidate
                && reached(candidate))
                w = candidate;
        }
        if (!w)
            continue;
        ++dragged;
        // Towards what lies beyond while there is more, else back.
        const QPoint centre = w->mapTo(window, w->rect().center());
        Qt::Orientation way;
        QScrollBar* bar = scrolledBy(w, &way);
        const int along = way == Qt::Vertical ? centre.y() : centre.x();
        const int end = way == Qt::Vertical ? window->height() : window->width();
        const int distance = !bar || bar->value() < bar->maximum() ? -qMin(120, along - 5) : qMin(120, end - 5 - along);
        const QPoint by = way == Qt::Vertical ? QPoint(0, distance) : QPoint(distance, 0);
        const QMap<QWidget*, QString> values = valuesUnder(root);
        const int start = bar ? bar->value() : 0;
        m_bus.clearReceived();
        OpenedWindows opened({m_window, window});
        if (!input.press(w)) {
            failures << what + input.error();
            continue;
        }
        input.moveAlong(by, 6, 10);
        input.release();
        if (bar) {
            const int moved = by.x() + by.y();
            const auto scrolled = [&] { return moved < 0 ? bar->value() > start : bar->value() < start; };
            // Until it scrolled, or the drag ended with every area still.
            const QPointer<QWidget> pressed = w;
            if (!QTest::qWaitFor([&] { return scrolled() || !pressed || areasStill(pressed); }, kGuardMs) || !scrolled())
                failures << what + QString("the area never scrolled: %1 from %2 of %3").arg(bar->value()).arg(start).arg(bar->maximum());
        }
        stopAreas(window);
        QVERIFY2(settleBus(m_bus), qPrintable(what + "the bus never settled"));
        if (m_bus.receivedCount() != 0)
            failures << what + QString("sent %1 frames, opcode %2").arg(m_bus.receivedCount()).arg(m_bus.received().first().opcode, 4, 16, QChar('0'));
        if (!opened.opened().isEmpty())
            failures << what + "opened " + opened.opened().join(", ");
        if (pageId.isEmpty() && !window->isVisible())
            failures << what + "closed the dialog";
        for (auto v = values.cbegin(); v != values.cend(); ++v) {
            if (!valuesUnder(root).contains(v.key()))
                continue;
            const QString now = valueOf(v.key());
            if (now != v.value())
                failures << what + QString("%1 changed from \"%2\" to \"%3\"").arg(v.key()->metaObject()->className(), v.value(), now);
        }
        if (!pageId.isEmpty() && currentId() != pageId) {
            // The rest would drag on a page that is gone.
            failures << what + "left for " + currentId();
            break;
        }
    }
    stopAreas(window);
    if (!dragged)
        QSKIP("no widget in a scrolling area can be reached");
    QVERIFY2(failures.isEmpty(), qPrintable("\n" + failures.join("\n")));
}

void DragsEverywhere::ownDragMoves_data()
{
    QTest::addColumn<PanelInput::Kind>("kind");
    QTest::addColumn<QString>("what");
    for (PanelInput::Kind kind : {PanelInput::Mouse, PanelInput::Touch}) {
        for (const char* what : {"level slider along its track", "colour ring in its dialog",
                                 "colour ring in a scrolling area", "panic knob", "placement marker"})
            QTest::newRow(qPrintable(QString(what) + " by " + PanelInput::name(kind))) << kind << QString(what);
    }
}

// A widget that takes its own drag moves under it, and no area around it scrolls.
void DragsEverywhere::ownDragMoves()
{
    QFETCH(PanelInput::Kind, kind);
    QFETCH(QString, what);
    PanelInput input(kind);
    if (what == "level slider along its track") {
        auto* page = qobject_cast<PageDeviceOperate*>(openPage("Lighting"));
        QVERIFY2(page, "the page never showed");
        QtMaterialSlider* slider = nullptr;
        for (RoomItem* room : page->roomItems()) {
            for (QWidget* w : room->items()) {
                auto* light = qobject_cast<LightItem*>(w);
                LightSliderCtrl* control = light ? light->levelSliderCtrl() : nullptr;
                if (slider || !control || !control->isVisible())
                    continue;
                if (QtMaterialCanvas* canvas = pageCanvas(control))
                    canvas->ensureWidgetVisible(control, 0, 0);
                if (QTest::qWaitFor([control] { return inSight(control) && canvasesStill(control); }, kGuardMs))
                    slider = control->slider();
            }
        }
        QVERIFY2(slider, "no level slider shows");
        QtMaterialCanvas* canvas = pageCanvas(slider);
        const int scrolled = canvas ? canvas->verticalScrollBar()->value() : 0;
        slider->setValue(slider->minimum());
        const int from = slider->value();
        QVERIFY(settleBus(m_bus));
        const QPoint start(slider->width() / 10, slider->height() / 2);
        QVERIFY2(input.drag(slider, start, QPoint(slider->width() * 6 / 10, 0), 10, 15), qPrintable(input.error()));
        QVERIFY2(QTest::qWaitFor([&] { return slider->value() > from; }, kGuardMs),
                 qPrintable(QString("the level stayed at %1").arg(slider->value())));
        QVERIFY(settleBus(m_bus));
        if (canvas)
            QCOMPARE(canvas->verticalScrollBar()->value(), scrolled);
        return;
    }
    if (what.startsWith("colour ring")) {
        ColorPickerCtrl* ring = nullptr;
        QtMaterialCanvas* canvas = nullptr;
        if (what == "colour ring in its dialog") {
            auto* dialog = qobject_cast<ColorSelectDlg*>(openDialog("colour dialog"));
            QVERIFY2(dialog, "the colour dialog never showed");
            ring = dialog->wheel();
        } else {
            // The ring in a vertical area taller than its sight, as a page holds it.
            auto* window = new QWidget;
            m_made << window;
            window->setGeometry(0, 0, kPanelWidth, kPanelHeight);
            canvas = new QtMaterialCanvas(Qt::Vertical, window);
            canvas->setGeometry(window->rect());
            auto* body = new QWidget;
            auto* layout = new QVBoxLayout(body);
            ring = new ColorPickerCtrl;
            ring->setFixedSize(500, 500);
            layout->addWidget(ring);
            layout->addSpacing(800);
            canvas->setWidget(body);
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window, kGuardMs));
        }
        QVERIFY(QTest::qWaitFor([ring] { return ring->isVisible() && !ring->ringArea().isEmpty(); }, kGuardMs));
        QVERIFY(QTest::qWaitFor([ring] { return areasStill(ring); }, kGuardMs));
        const QRect outer = ring->ringArea();
        const QRect hole = ring->holeArea();
        // Halfway across the ring, left of the middle; then down along it.
        const QPoint on((outer.left() + hole.left()) / 2, outer.center().y());
        const double angle = ring->currentAngle();
        const int scrolled = canvas ? canvas->verticalScrollBar()->value() : 0;
        QVERIFY2(input.drag(ring, on, QPoint(20, 100), 8, 15), qPrintable(input.error()));
        QVERIFY2(QTest::qWaitFor([&] { return ring->currentAngle() != angle; }, kGuardMs),
                 qPrintable(QString("the marker stayed at %1 degrees").arg(angle)));
        if (canvas)
            QCOMPARE(canvas->verticalScrollBar()->value(), scrolled);
        return;
    }
    if (what == "panic knob") {
        // Raised as a user raises it: the SOS icon held.
        auto* category = qobject_cast<PageDeviceOperate*>(openPage("Security"));
        QVERIFY2(category, "the page never showed");
        QWidget* sos = sosInSight(category, kGuardMs);
        QVERIFY2(sos, "no SOS icon shows");
        m_bus.clearReceived();
        QVERIFY2(input.press(sos), qPrintable(input.error()));
        QVERIFY2(QTest::qWaitFor([&] { return m_bus.receivedCount(kPanicCommand) > 0; }, kGuardMs), "the panic was never sent");
        input.release();
        auto* panic = qobject_cast<PageSecurityPanic*>(m_window->findPage("Security Panic"));
        QVERIFY(panic && QTest::qWaitFor([&] { return panic->isVisible(); }, kGuardMs));
        QVERIFY(settleBus(m_bus));
        QVERIFY(QTest::qWaitFor([&] { return !panic->knobRect().isNull() && canvasesStill(panic); }, kGuardMs));
        m_bus.clearReceived();
        const QRect knob = panic->knobRect();
        const QRect track = panic->trackRect();
        QVERIFY2(input.drag(panic, knob.center(), QPoint(track.right() - knob.center().x(), 0), 10, 15),
                 qPrintable(input.error()));
        QVERIFY2(QTest::qWaitFor([&] { return m_bus.receivedCount(kModeCommand) > 0; }, kGuardMs),
                 qPrintable(QString("the disarm was never sent; knob at %1, track ends at %2")
                                .arg(panic->knobRect().right())
                                .arg(track.right())));
        QVERIFY(settleBus(m_bus));
        return;
    }
    // A marker of the lighting picture, moved a little within the picture's sight.
    auto* editor = qobject_cast<PageSetting3DViewManagerEdit*>(
        openPage("3D View Setting", QString::number(DemoProject::kLivingRoom)));
    QVERIFY2(editor, "the page never showed");
    PlacementCanvas* picture = editor->lightingCanvas();
    QVERIFY(QTest::qWaitFor([&] { return picture->isVisible() && picture->markerCount() > 0; }, kGuardMs));
    PictureScrollArea* area = nullptr;
    for (QWidget* w = picture->parentWidget(); w && !area; w = w->parentWidget())
        area = dynamic_cast<PictureScrollArea*>(w);
    QVERIFY(area);
    const QPoint middle = picture->markerPosition(0) + QPoint(40, 40);
    area->ensureVisible(middle.x(), middle.y(), 150, 150);
    QVERIFY(QTest::qWaitFor([&] { return areasStill(picture); }, kGuardMs));
    const QPoint scrolled(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
    const QPoint box = picture->markerPosition(0);
    // Towards the middle of the sight.
    const QPoint inSightAt = picture->mapTo(area->viewport(), middle);
    const QPoint by(inSightAt.x() < area->viewport()->width() / 2 ? 60 : -60,
                    inSightAt.y() < area->viewport()->height() / 2 ? 60 : -60);
    QVERIFY2(input.drag(picture, middle, by, 8, 15), qPrintable(input.error()));
    QVERIFY2(QTest::qWaitFor([&] { return picture->markerPosition(0) != box; }, kGuardMs), "the marker never moved");
    QCOMPARE(QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()), scrolled);
    QVERIFY(settleBus(m_bus));
}

void DragsEverywhere::lockedFieldAsksOnlyAtPress_data()
{
    QTest::addColumn<PanelInput::Kind>("kind");
    QTest::addColumn<QString>("field");
    // "tap", "hold" (held still until the prompt comes, then let go) or "drag" (along the page).
    QTest::addColumn<QString>("gesture");
    for (PanelInput::Kind kind : {PanelInput::Mouse, PanelInput::Touch}) {
        for (const char* field : {"Password", "Device ID", "host address"}) {
            for (const char* gesture : {"tap", "hold", "drag"}) {
                QTest::newRow(qPrintable(QString("%1 on the locked %2 by %3").arg(gesture, field, PanelInput::name(kind))))
                    << kind << QString(field) << QString(gesture);
            }
        }
    }
}

// A locked field of the network page asks for the password at a tap and while a press is held
// still; a drag from it scrolls the page and asks nothing.
void DragsEverywhere::lockedFieldAsksOnlyAtPress()
{
    QFETCH(PanelInput::Kind, kind);
    QFETCH(QString, field);
    QFETCH(QString, gesture);
    auto* network = qobject_cast<PageSettingNetwork*>(openPage("Network Setting"));
    QVERIFY2(network, "the page never showed");
    QVERIFY2(!network->isUnlocked(), "the page is not locked");
    QWidget* target = field == "Password"    ? static_cast<QWidget*>(network->passwordEdit())
                      : field == "Device ID" ? static_cast<QWidget*>(network->deviceEdit())
                                             : static_cast<QWidget*>(network->hostAddressCombo());
    QVERIFY2(!target->isEnabled(), "the field is not locked");
    QtMaterialCanvas* canvas = pageCanvas(target);
    QVERIFY2(canvas, "the page does not scroll");
    QVERIFY2(QTest::qWaitFor([&] {
        QScroller::scroller(canvas->viewport())->stop();
        showWhole(canvas, target, 0);
        return inSight(target) && canvasesStill(target);
    }, kGuardMs), "the field never showed");
    QScrollBar* bar = canvas->verticalScrollBar();
    const int start = bar->value();
    OpenedWindows opened({m_window});
    m_bus.clearReceived();
    const auto prompted = [&] {
        return !opened.opened().isEmpty() && opened.opened().first().startsWith("UnlockDlg");
    };
    PanelInput input(kind);
    if (gesture == "drag") {
        const int y = target->mapTo(m_window, target->rect().center()).y();
        const QPoint by = start < bar->maximum() ? QPoint(0, -qMin(150, y - 10)) : QPoint(0, qMin(150, kPanelHeight - 10 - y));
        QVERIFY2(input.drag(target, target->rect().center(), by, 8, 10), qPrintable(input.error()));
        const auto scrolled = [&] { return by.y() < 0 ? bar->value() > start : bar->value() < start; };
        // Until it scrolled, or the drag ended with the page still.
        QVERIFY2(QTest::qWaitFor([&] { return scrolled() || canvasesStill(target); }, kGuardMs) && scrolled(),
                 "the page never scrolled");
        QScroller::scroller(canvas->viewport())->stop();
        QVERIFY(settleBus(m_bus));
        QVERIFY2(opened.opened().isEmpty(), qPrintable("opened: " + opened.opened().join(", ")));
        QVERIFY(!network->isUnlocked());
        return;
    }
    QVERIFY2(input.press(target), qPrintable(input.error()));
    if (gesture == "hold") {
        // Held still past the press delay: the prompt comes while the press lasts.
        QVERIFY2(QTest::qWaitFor(prompted, kGuardMs), qPrintable("no prompt while held; opened: " + opened.opened().join(", ")));
    }
    input.release();
    QVERIFY2(QTest::qWaitFor(prompted, kGuardMs), qPrintable("no prompt; opened: " + opened.opened().join(", ")));
    QVERIFY(!network->isUnlocked());
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Registered before the first widget, as a wall panel's screen is.
    PanelInput::touchScreen();
    DragsEverywhere test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_drags_everywhere.moc"
