// Drags over the whole program as one table: the main window on a 1024 x 600 panel with a touch
// screen registered before its first widget (the demonstration house against the simulator's
// default devices), each row by mouse and by finger. On every page and dialog with a scrolling
// area, a drag along the area that starts on one widget of each class scrolls the area and acts
// on nothing: nothing is sent, no window opens, the page stays, no value changes. An area with
// too little room to scroll is lengthened for the row, and each drag goes where its area has
// room, so that every drag checks that the area scrolled. The widgets with drags of their own
// are this test's own list (a slider along its track, the colour ring, the panic knob, a
// placement marker), and each still moves under its drag. A disabled, read-only or locked field
// takes no drag: along it scrolls, across it selects nothing and opens nothing. The network
// page's locked fields ask for the password at a tap or a press held still, never at a drag:
// a drag at 50 to 300 pixels a second from them, across a light's level slider or
// from a button that holds presses scrolls the page and acts on nothing.

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QScroller>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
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
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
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
#include "settings/PageSettingProjectInformation.h"
#include "settings/PlacementCanvas.h"
#include "settings/ProjectSelectDlg.h"
#include "setup/IconSelectDlg.h"
#include "setup/PageSettingRoomManagerEdit.h"
#include "shell/MainWindow.h"
#include "shell/MarkerPlaces.h"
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
// The room an area is given to scroll its way, and the length of a drag along it: well past the
// drag start distance, and no more than the pointer has room for.
const int kRoom = 300;
const int kDrag = 120;
const int kLeastDrag = 40;
// A paced drag: long enough to scroll well past the drag start distance, short enough to be
// quick at 50 pixels a second.
const int kPacedDrag = 45;
// A drag across a field.
const int kAcross = 150;
// The pace of a quick drag, in pixels a second: 120 pixels in 80 ms.
const int kQuickPace = 1500;
// The pages with no scrolling area: the panic page's knob is its own drag.
const QStringList kPagesWithoutArea = {"Security Panic"};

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

// Scrolls the area to put the middle of the widget in the middle of its sight, as near as the
// area's ends let it.
void centre(QScrollArea* area, QWidget* widget)
{
    if (!area->widget() || !area->widget()->isAncestorOf(widget))
        return;
    const QPoint middle = widget->mapTo(area->widget(), widget->rect().center());
    area->ensureVisible(middle.x(), middle.y(), area->viewport()->width() / 2, area->viewport()->height() / 2);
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

const int kMarkerSide = MarkerPlaces::kMarkerSize;

// Where a drag from the point (in the widget) is a widget's own, by this test's own list of the
// widgets that take drags: a slider along its track, the colour ring, the panic knob, a
// placement marker; the widget or one around it.
bool ownDragAt(QWidget* widget, const QPoint& at, Qt::Orientation way)
{
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        const QPoint in = widget->mapTo(w, at);
        if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
            if (slider->orientation() == way)
                return true;
        } else if (auto* ring = qobject_cast<ColorPickerCtrl*>(w)) {
            if (ring->ringArea().contains(in) && !ring->holeArea().contains(in))
                return true;
        } else if (auto* panic = qobject_cast<PageSecurityPanic*>(w)) {
            if (panic->knobRect().contains(in))
                return true;
        } else if (auto* picture = qobject_cast<PlacementCanvas*>(w)) {
            for (int i = 0; i < picture->markerCount(); ++i) {
                if (QRect(picture->markerPosition(i), QSize(kMarkerSide, kMarkerSide)).contains(in))
                    return true;
            }
        }
    }
    return false;
}

void stopAreas(QWidget* root)
{
    for (auto* area : root->findChildren<QAbstractScrollArea*>())
        QScroller::scroller(area->viewport())->stop();
}

// A drag along an area: where it starts on the widget, which bar it moves, how far.
struct Plan
{
    QPoint at;
    QScrollBar* bar = nullptr;
    QPoint by;
    // The pointer goes back (up or left), showing what lies beyond.
    bool ahead = false;
    // The bar moved the way the drag went.
    bool scrolled(int from) const { return ahead ? bar->value() > from : bar->value() < from; }
};

enum class Planned { Drag, Covered, NoRoom };

// A drag of the length along the innermost area around the widget with room its way: from a
// point of the widget that a press reaches (no other widget over it), in the sight of every
// area around it, where no widget takes the drag that way (its middle if it can, else the
// nearest point of a grid over it), towards where the area has room to scroll and the pointer
// room to move. Covered: no such point anywhere on the widget; NoRoom: no area around it has
// room, or the pointer has none where it can be pressed.
Planned planDrag(QWidget* widget, Plan* plan, int length = kDrag)
{
    QWidget* window = widget->window();
    const QList<Area> areas = areasAround(widget);
    QList<QPoint> points;
    const QRect inside = widget->rect().adjusted(1, 1, -1, -1);
    const int cells = 8;
    for (int i = 0; i <= cells; ++i) {
        for (int j = 0; j <= cells; ++j)
            points << QPoint(inside.left() + inside.width() * i / cells, inside.top() + inside.height() * j / cells);
    }
    const QPoint middle = widget->rect().center();
    std::stable_sort(points.begin(), points.end(), [middle](const QPoint& a, const QPoint& b) {
        return (a - middle).manhattanLength() < (b - middle).manhattanLength();
    });
    points.prepend(middle);
    // With no room anywhere there is none to drag.
    Planned found = Planned::NoRoom;
    bool room = false;
    for (const Area& a : areas) {
        for (Qt::Orientation way : {Qt::Vertical, Qt::Horizontal}) {
            QScrollBar* bar = barOf(a.area, way);
            if (!(a.ways & way) || bar->maximum() <= bar->minimum())
                continue;
            if (!room)
                found = Planned::Covered;
            room = true;
            for (const QPoint& p : points) {
                const QPoint inWindow = widget->mapTo(window, p);
                if (!window->rect().contains(inWindow) || window->childAt(inWindow) != widget
                    || ownDragAt(widget, p, way))
                    continue;
                bool shown = true;
                for (const Area& around : areas)
                    shown = shown && around.area->viewport()->rect().contains(widget->mapTo(around.area->viewport(), p));
                if (!shown)
                    continue;
                found = Planned::NoRoom;
                const int along = way == Qt::Vertical ? inWindow.y() : inWindow.x();
                const int end = way == Qt::Vertical ? window->height() : window->width();
                const int pointerAhead = along - 5;
                const int pointerBack = end - 5 - along;
                const bool ahead = bar->value() < bar->maximum() && pointerAhead >= kLeastDrag;
                const bool back = bar->value() > bar->minimum() && pointerBack >= kLeastDrag;
                if (!ahead && !back)
                    continue;
                plan->at = p;
                plan->bar = bar;
                plan->ahead = ahead && (!back || bar->maximum() - bar->value() >= bar->value() - bar->minimum());
                const int distance = plan->ahead ? -qMin(length, pointerAhead) : qMin(length, pointerBack);
                plan->by = way == Qt::Vertical ? QPoint(0, distance) : QPoint(distance, 0);
                return Planned::Drag;
            }
        }
    }
    return found;
}

// Puts the middle of the widget in the middle of the sight of every area around it, as near as
// their ends let it, and waits for the areas to lie still.
bool centreAndWait(QWidget* widget)
{
    QPointer<QWidget> guarded = widget;
    stopAreas(widget->window());
    for (const Area& a : areasAround(widget)) {
        if (auto* area = qobject_cast<QScrollArea*>(a.area))
            centre(area, widget);
    }
    QCoreApplication::sendPostedEvents();
    return QTest::qWaitFor([&] { return !guarded || areasStill(guarded); }, kGuardMs) && guarded;
}

// The field has text selected.
bool selects(QWidget* field)
{
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
        field = spin->findChild<QLineEdit*>();
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return line->hasSelectedText();
    if (auto* text = qobject_cast<QTextEdit*>(field))
        return text->textCursor().hasSelection();
    return false;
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
    void fieldTakesNoDrag_data();
    void fieldTakesNoDrag();
    void pacedDragActsOnNothing_data();
    void pacedDragActsOnNothing();

private:
    QString currentId() const { return m_window->getMenuBar()->currentPage().id; }
    // The page on show, its refresh over and the bus quiet; null if it never got there.
    MyDialog* openPage(const QString& id, const QString& prm1 = {}, const QString& prm2 = {});
    // A dialog of the place made and shown; null for a page.
    QWidget* openDialog(const QString& name);
    bool giveRoom(const QList<QAbstractScrollArea*>& areas);
    // The network page's field of the name, or its "Save button", the page on show and locked;
    // null if it never showed locked.
    QWidget* networkField(const QString& name);
    bool networkLocked() const;

    QTemporaryDir m_dir;
    BusSimulator m_bus;
    MainWindow* m_window = nullptr;
    QList<QPointer<QWidget>> m_made;
    // The bodies of areas lengthened for a row, and their minimum sizes before.
    QList<QPair<QPointer<QWidget>, QSize>> m_lengthened;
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
    for (const auto& lengthened : m_lengthened) {
        if (lengthened.first)
            lengthened.first->setMinimumSize(lengthened.second);
    }
    m_lengthened.clear();
}

MyDialog* DragsEverywhere::openPage(const QString& id, const QString& prm1, const QString& prm2)
{
    m_window->getMenuBar()->slotsUnlock();
    MyDialog* page = showPage(m_window, id, kGuardMs, prm1, prm2);
    if (!page || !settleBus(m_bus))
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
    for (const QString& id : PageFactory::pageIds()) {
        if (!kPagesWithoutArea.contains(id))
            places << id;
    }
    for (const QString& tab : PageSettingRoomManagerEdit::tabCaptions())
        places << "Edit Room/" + tab;
    for (const char* dialog : {"alarm pop-up", "message editor", "mode picker", "icon picker",
                               "network style chooser", "project chooser"})
        places << QString("dialog/") + dialog;
    for (PanelInput::Kind kind : {PanelInput::Mouse, PanelInput::Touch}) {
        if (!PanelInput::tested(kind))
            continue;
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

    // One widget of each class inside a driven area: a few of each are tried, those in sight
    // first.
    QMap<QString, QList<QPointer<QWidget>>> cases;
    QList<QAbstractScrollArea*> areas;
    // The classes of which no widget is tried, and why: the furthest any of them got.
    const QStringList whyLeftOut = {"not shown", "in another window", "transparent for the mouse",
                                    "no scrolling area around it", "covered, or taking the drag itself"};
    QMap<QString, int> leftOut;
    for (bool shown : {true, false}) {
        for (QWidget* w : root->findChildren<QWidget*>()) {
            int why = -1;
            if (!w->isVisible())
                why = 0;
            else if (w->window() != window)
                why = 1;
            else if (w->testAttribute(Qt::WA_TransparentForMouseEvents))
                why = 2;
            else if (areasAround(w).isEmpty())
                why = 3;
            if (why >= 0) {
                const QString kind = kindOf(w);
                leftOut[kind] = qMax(leftOut.value(kind, why), why);
                continue;
            }
            if (wholeInSight(w) != shown)
                continue;
            QList<QPointer<QWidget>>& tried = cases[kindOf(w)];
            if (tried.size() < 3)
                tried << w;
            for (const Area& a : areasAround(w)) {
                if (!areas.contains(a.area))
                    areas << a.area;
            }
        }
    }
    for (auto it = cases.cbegin(); it != cases.cend(); ++it)
        leftOut.remove(it.key());
    QVERIFY2(giveRoom(areas), "an area never took its room");

    QStringList failures;
    int dragged = 0;
    int scrollChecks = 0;
    PanelInput input(kind);
    for (auto it = cases.cbegin(); it != cases.cend(); ++it) {
        const QString what = place + ", " + it.key() + ": ";
        QWidget* w = nullptr;
        Plan plan;
        // Left out only where no point of any widget of the class can be pressed: another
        // widget lies over every one, or it takes the drag itself.
        bool covered = true;
        for (const QPointer<QWidget>& candidate : it.value()) {
            if (w || !candidate)
                continue;
            if (!centreAndWait(candidate)) {
                covered = false;
                continue;
            }
            const Planned planned = planDrag(candidate, &plan);
            if (planned == Planned::Drag)
                w = candidate;
            covered = covered && planned == Planned::Covered;
        }
        if (!w) {
            if (!covered)
                failures << what + "no room to drag along an area, or it never lay still";
            else
                leftOut[it.key()] = 4;
            continue;
        }
        QScrollBar* bar = plan.bar;
        const QMap<QWidget*, QString> values = valuesUnder(root);
        const int start = bar->value();
        m_bus.clearReceived();
        OpenedWindows opened({m_window, window});
        if (!input.pressAndMoveAtPace(w, plan.at, plan.by, kQuickPace)) {
            failures << what + input.error();
            continue;
        }
        ++dragged;
        input.release();
        ++scrollChecks;
        // Until it scrolled, or the drag ended with every area still.
        const QPointer<QWidget> pressed = w;
        const auto scrolled = [&] { return plan.scrolled(start); };
        if (!QTest::qWaitFor([&] { return scrolled() || !pressed || areasStill(pressed); }, kGuardMs) || !scrolled())
            failures << what + QString("the area never scrolled: %1 from %2 of %3").arg(bar->value()).arg(start).arg(bar->maximum());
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
    QStringList reasons;
    for (int why = 0; why < whyLeftOut.size(); ++why) {
        const QStringList kinds = leftOut.keys(why);
        if (!kinds.isEmpty())
            reasons << whyLeftOut.at(why) + ": " + kinds.join(", ");
    }
    qInfo("%s: %d of %d classes of widget left out%s", qPrintable(place), int(leftOut.size()),
          int(cases.size() + leftOut.size() - leftOut.keys(4).size()),
          qPrintable(reasons.isEmpty() ? QString() : "; " + reasons.join("; ")));
    QVERIFY2(failures.isEmpty(), qPrintable("\n" + failures.join("\n")));
    QVERIFY2(dragged > 0 && scrollChecks == dragged,
             qPrintable(QString("%1 widgets dragged, %2 scrolls checked").arg(dragged).arg(scrollChecks)));
}

// Lengthens the body of each area that has less than kRoom to scroll its way, as more devices
// would: a drag along it then has somewhere to go. Put back at cleanup.
bool DragsEverywhere::giveRoom(const QList<QAbstractScrollArea*>& areas)
{
    QList<QScrollBar*> bars;
    for (QAbstractScrollArea* area : areas) {
        auto* canvas = qobject_cast<QtMaterialCanvas*>(area);
        QWidget* body = canvas ? canvas->widget() : nullptr;
        if (!body || !canvas->widgetResizable())
            continue;
        const Qt::Orientation way = canvas->orientation();
        QScrollBar* bar = barOf(canvas, way);
        if (bar->maximum() >= kRoom)
            continue;
        m_lengthened << qMakePair(QPointer<QWidget>(body), body->minimumSize());
        if (way == Qt::Vertical)
            body->setMinimumHeight(canvas->viewport()->height() + kRoom);
        else
            body->setMinimumWidth(canvas->viewport()->width() + kRoom);
        bars << bar;
    }
    return QTest::qWaitFor([&] {
        for (QScrollBar* bar : bars) {
            if (bar->maximum() < kRoom)
                return false;
        }
        return true;
    }, kGuardMs);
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

QWidget* DragsEverywhere::networkField(const QString& name)
{
    auto* network = qobject_cast<PageSettingNetwork*>(openPage("Network Setting"));
    if (!network || network->isUnlocked())
        return nullptr;
    if (name == "Password")
        return network->passwordEdit();
    if (name == "Device ID")
        return network->deviceEdit();
    if (name == "host list")
        return network->hostAddressCombo();
    return name == "Save button" ? network->saveButton() : nullptr;
}

bool DragsEverywhere::networkLocked() const
{
    auto* network = qobject_cast<PageSettingNetwork*>(m_window->findPage("Network Setting"));
    return network && !network->isUnlocked();
}

void DragsEverywhere::lockedFieldAsksOnlyAtPress_data()
{
    QTest::addColumn<PanelInput::Kind>("kind");
    QTest::addColumn<QString>("field");
    // "tap", "hold" (held still until the prompt comes, then let go), "drag along" (the page) or
    // "drag across" (sideways, where the page does not scroll).
    QTest::addColumn<QString>("gesture");
    for (PanelInput::Kind kind : {PanelInput::Mouse, PanelInput::Touch}) {
        for (const char* field : {"Password", "Device ID", "host list"}) {
            for (const char* gesture : {"tap", "hold", "drag along", "drag across"}) {
                QTest::newRow(qPrintable(QString("%1 on the locked %2 by %3").arg(gesture, field, PanelInput::name(kind))))
                    << kind << QString(field) << QString(gesture);
            }
        }
    }
}

// A locked field of the network page asks for the password at a tap and while a press is held
// still; a drag from it, along the page or across it, asks nothing.
void DragsEverywhere::lockedFieldAsksOnlyAtPress()
{
    QFETCH(PanelInput::Kind, kind);
    QFETCH(QString, field);
    QFETCH(QString, gesture);
    QWidget* target = networkField(field);
    QVERIFY2(target, "the locked page never showed");
    QVERIFY2(!target->isEnabled(), "the field is not locked");
    QVERIFY2(centreAndWait(target), "the field never showed");
    OpenedWindows opened({m_window});
    m_bus.clearReceived();
    const auto prompted = [&] {
        return !opened.opened().isEmpty() && opened.opened().first().startsWith("UnlockDlg");
    };
    PanelInput input(kind);
    if (gesture.startsWith("drag")) {
        Plan plan;
        QVERIFY2(planDrag(target, &plan) == Planned::Drag, "no room to drag along the page");
        QScrollBar* bar = plan.bar;
        const int start = bar->value();
        QPoint by = plan.by;
        if (gesture == "drag across") {
            const int x = target->mapTo(m_window, plan.at).x();
            by = QPoint(x + kAcross < kPanelWidth - 5 ? kAcross : -kAcross, 0);
        }
        QVERIFY2(input.pressAndMoveAtPace(target, plan.at, by, kQuickPace), qPrintable(input.error()));
        input.release();
        if (gesture == "drag along") {
            // Until it scrolled, or the drag ended with the page still.
            QVERIFY2(QTest::qWaitFor([&] { return plan.scrolled(start) || areasStill(target); }, kGuardMs)
                         && plan.scrolled(start),
                     qPrintable(QString("the page never scrolled: %1 from %2").arg(bar->value()).arg(start)));
        } else {
            QVERIFY(QTest::qWaitFor([&] { return areasStill(target); }, kGuardMs));
            QCOMPARE(bar->value(), start);
        }
        stopAreas(m_window);
        QVERIFY(settleBus(m_bus));
        QVERIFY2(opened.opened().isEmpty(), qPrintable("opened: " + opened.opened().join(", ")));
        QCOMPARE(m_bus.receivedCount(), 0);
        QVERIFY(networkLocked());
        return;
    }
    QVERIFY2(input.press(target), qPrintable(input.error()));
    if (gesture == "hold") {
        // Held still past the press delay: the prompt comes while the press lasts.
        QVERIFY2(QTest::qWaitFor(prompted, kGuardMs), qPrintable("no prompt while held; opened: " + opened.opened().join(", ")));
    }
    input.release();
    QVERIFY2(QTest::qWaitFor(prompted, kGuardMs), qPrintable("no prompt; opened: " + opened.opened().join(", ")));
    QVERIFY(networkLocked());
}

void DragsEverywhere::fieldTakesNoDrag_data()
{
    QTest::addColumn<PanelInput::Kind>("kind");
    // A field of its kind and state in a scrolling area made here, or "project name" (the
    // project page's, disabled).
    QTest::addColumn<QString>("field");
    // "along" (the area) or "across".
    QTest::addColumn<QString>("way");
    for (PanelInput::Kind kind : {PanelInput::Mouse, PanelInput::Touch}) {
        for (const char* field : {"read-only line edit", "disabled line edit", "read-only text edit",
                                  "read-only spin box", "editable line edit", "project name"}) {
            for (const char* way : {"along", "across"}) {
                QTest::newRow(qPrintable(QString("%1 %2 by %3").arg(way, field, PanelInput::name(kind))))
                    << kind << QString(field) << QString(way);
            }
        }
    }
}

// A drag along the area from a disabled or read-only field scrolls it and selects nothing; a
// drag across selects nothing either, and the area stays. Only a field that can be typed into
// takes the drag across, selecting text.
void DragsEverywhere::fieldTakesNoDrag()
{
    QFETCH(PanelInput::Kind, kind);
    QFETCH(QString, field);
    QFETCH(QString, way);
    const QString text = "A line of text longer than the field shows, so that a drag across it selects some";
    QWidget* target = nullptr;
    QWidget* root = nullptr;
    if (field == "project name") {
        auto* page = qobject_cast<PageSettingProjectInformation*>(
            openPage("Project Information", DemoProject::kName));
        QVERIFY2(page, "the page never showed");
        target = page->projectNameEdit();
        QVERIFY2(!target->isEnabled(), "the project name can be typed into");
        QList<QAbstractScrollArea*> areas;
        for (const Area& a : areasAround(target))
            areas << a.area;
        QVERIFY2(giveRoom(areas), "the page never took its room");
        root = page;
    } else {
        // A vertical area taller than its sight, as a page holds it.
        auto* window = new QWidget;
        m_made << window;
        window->setGeometry(0, 0, kPanelWidth, kPanelHeight);
        auto* canvas = new QtMaterialCanvas(Qt::Vertical, window);
        canvas->setGeometry(window->rect());
        auto* body = new QWidget;
        auto* layout = new QVBoxLayout(body);
        layout->addSpacing(kPanelHeight);
        if (field.endsWith("line edit")) {
            auto* line = new QtMaterialLineEdit;
            line->setText(text);
            line->setCursorPosition(0);
            line->setReadOnly(field.startsWith("read-only"));
            line->setEnabled(!field.startsWith("disabled"));
            target = line;
        } else if (field.endsWith("text edit")) {
            auto* edit = new QTextEdit;
            edit->setPlainText(text + "\n" + text);
            edit->setReadOnly(true);
            edit->setFixedHeight(120);
            target = edit;
        } else {
            auto* spin = new QSpinBox;
            spin->setRange(0, 999999999);
            spin->setValue(123456789);
            spin->setReadOnly(true);
            target = spin;
        }
        target->setFixedWidth(400);
        layout->addWidget(target, 0, Qt::AlignLeft);
        layout->addSpacing(kPanelHeight);
        canvas->setWidget(body);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window, kGuardMs));
        root = window;
    }
    // Pressed where its text lies: a text edit on its viewport, a spin box on its line edit.
    QWidget* pressed = target;
    if (auto* edit = qobject_cast<QTextEdit*>(target))
        pressed = edit->viewport();
    else if (qobject_cast<QAbstractSpinBox*>(target))
        pressed = target->findChild<QLineEdit*>();
    QVERIFY(pressed);
    QVERIFY2(centreAndWait(pressed), "the field never showed");
    Plan plan;
    QVERIFY2(planDrag(pressed, &plan) == Planned::Drag, "no room to drag along the area");
    QScrollBar* bar = plan.bar;
    const int start = bar->value();
    const QString value = valueOf(target);
    QWidget* window = root->window();
    OpenedWindows opened({m_window, window});
    m_bus.clearReceived();
    PanelInput input(kind);
    if (way == "along") {
        QVERIFY2(input.pressAndMoveAtPace(pressed, plan.at, plan.by, kQuickPace), qPrintable(input.error()));
        input.release();
        // Until it scrolled, or the drag ended with the area still.
        QVERIFY2(QTest::qWaitFor([&] { return plan.scrolled(start) || areasStill(target); }, kGuardMs)
                     && plan.scrolled(start),
                 qPrintable(QString("the area never scrolled: %1 from %2").arg(bar->value()).arg(start)));
    } else {
        // From the start of its text to the right, over the text.
        const QPoint from(qMin(20, pressed->width() / 10), pressed->height() / 2);
        QVERIFY2(input.pressAndMoveAtPace(pressed, from, QPoint(kAcross, 0), kQuickPace), qPrintable(input.error()));
        input.release();
        QVERIFY(QTest::qWaitFor([&] { return areasStill(target); }, kGuardMs));
        QCOMPARE(bar->value(), start);
    }
    stopAreas(window);
    QVERIFY(settleBus(m_bus));
    QCOMPARE(selects(target), field.startsWith("editable") && way == "across");
    QCOMPARE(valueOf(target), value);
    QVERIFY2(opened.opened().isEmpty(), qPrintable("opened: " + opened.opened().join(", ")));
    QCOMPARE(m_bus.receivedCount(), 0);
}

void DragsEverywhere::pacedDragActsOnNothing_data()
{
    QTest::addColumn<PanelInput::Kind>("kind");
    // The network page's locked "Password", "Device ID" or "host list", its "Save button", or a
    // light's "level slider" (dragged across its track).
    QTest::addColumn<QString>("on");
    // Pixels a second, from the press on.
    QTest::addColumn<int>("pace");
    for (PanelInput::Kind kind : {PanelInput::Mouse, PanelInput::Touch}) {
        for (const char* on : {"Password", "Device ID", "host list", "Save button", "level slider"}) {
            for (int pace : {50, 75, 100, 300}) {
                QTest::newRow(qPrintable(QString("%1 at %2 px/s by %3").arg(on).arg(pace).arg(PanelInput::name(kind))))
                    << kind << QString(on) << pace;
            }
        }
    }
}

// A drag that starts moving at once, at a steady pace of 50 pixels a second or more, from a widget that holds
// presses scrolls the page and acts on nothing: no prompt, no frame, the level stays.
void DragsEverywhere::pacedDragActsOnNothing()
{
    QFETCH(PanelInput::Kind, kind);
    QFETCH(QString, on);
    QFETCH(int, pace);
    QWidget* target = nullptr;
    QtMaterialSlider* slider = nullptr;
    if (on == "level slider") {
        auto* page = qobject_cast<PageDeviceOperate*>(openPage("Lighting"));
        QVERIFY2(page, "the page never showed");
        LightItem* light = nullptr;
        for (RoomItem* room : page->roomItems()) {
            for (QWidget* w : room->items()) {
                auto* item = qobject_cast<LightItem*>(w);
                LightSliderCtrl* control = item ? item->levelSliderCtrl() : nullptr;
                if (!slider && control && control->isVisible()) {
                    light = item;
                    slider = control->slider();
                }
            }
        }
        QVERIFY2(slider, "no level slider shows");
        // At its start, so that a press in its middle lies on the track, which steps the level;
        // the level sent and confirmed before the drag.
        slider->setValue(slider->minimum());
        QVERIFY2(QTest::qWaitFor([&] { return !light->hasCommandInProgress(); }, kGuardMs), "the level was never confirmed");
        target = slider;
    } else {
        target = networkField(on);
        QVERIFY2(target, "the locked page never showed");
    }
    QVERIFY2(centreAndWait(target), "the widget never showed");
    QVERIFY(settleBus(m_bus));
    Plan plan;
    QVERIFY2(planDrag(target, &plan, kPacedDrag) == Planned::Drag, "no room to drag along the page");
    QVERIFY2(plan.by.x() == 0, "the page does not scroll across the widget");
    QScrollBar* bar = plan.bar;
    const int start = bar->value();
    const int level = slider ? slider->value() : 0;
    OpenedWindows opened({m_window});
    m_bus.clearReceived();
    PanelInput input(kind);
    QVERIFY2(input.pressAndMoveAtPace(target, plan.at, plan.by, pace), qPrintable(input.error()));
    // The page follows the drag while it is held.
    QVERIFY2(QTest::qWaitFor([&] { return plan.scrolled(start) || !opened.opened().isEmpty(); }, kGuardMs)
                 && plan.scrolled(start),
             qPrintable(QString("the page never scrolled: %1 from %2; opened: %3")
                            .arg(bar->value()).arg(start).arg(opened.opened().join(", "))));
    input.release();
    QVERIFY(QTest::qWaitFor([&] { return areasStill(target); }, kGuardMs));
    stopAreas(m_window);
    // A track that moved sends its value once its set timer fires: nothing is judged before.
    QVERIFY2(QTest::qWaitFor([&] { return commandsOver(m_window); }, kGuardMs), "a command never ended");
    QVERIFY(settleBus(m_bus));
    QVERIFY2(opened.opened().isEmpty(), qPrintable("opened: " + opened.opened().join(", ")));
    if (m_bus.receivedCount() != 0)
        QFAIL(qPrintable(QString("sent %1 frames, opcode %2").arg(m_bus.receivedCount()).arg(m_bus.received().first().opcode, 4, 16, QChar('0'))));
    if (slider)
        QCOMPARE(slider->value(), level);
    else
        QVERIFY(networkLocked());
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
