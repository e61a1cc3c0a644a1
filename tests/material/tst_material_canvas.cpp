#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScroller>
#include <QScrollerProperties>
#include <QSlider>
#include <QVBoxLayout>

#include <initializer_list>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

#include "MaterialTestUtil.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialScrollBar.h"
#include "material/QtMaterialScrollBarStateMachine.h"


namespace {
// A widget that counts what reaches it, and stays pressed between a press and a release, as a
// tile's pressed look does.
class Tile : public QWidget
{
public:
    explicit Tile(QWidget *parent = nullptr) : QWidget(parent) { setMinimumSize(100, 100); }
    int presses = 0;
    int releases = 0;
    int clicks = 0;
    bool pressed = false;

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        ++presses;
        pressed = true;
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        ++releases;
        if (pressed && rect().contains(event->pos()))
            ++clicks;
        pressed = false;
    }
};

// Counts what reaches it; takes the drags that start on its left half (a knob), or everywhere
// when it is set to own its drags.
class DragOwner : public QWidget
{
public:
    explicit DragOwner(QWidget *parent = nullptr) : QWidget(parent) { setMinimumSize(200, 100); }
    int presses = 0;
    int moves = 0;
    int releases = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QtMaterialCanvas::DragStart::eventType()) {
            event->setAccepted(static_cast<QtMaterialCanvas::DragStart *>(event)->pos().x() < width() / 2);
            return true;
        }
        return QWidget::event(event);
    }
    void mousePressEvent(QMouseEvent *) override { ++presses; }
    void mouseMoveEvent(QMouseEvent *) override { ++moves; }
    void mouseReleaseEvent(QMouseEvent *) override { ++releases; }
};

// A mouse event from the window system at a point of the widget's window, delivered to the
// widget (the one under the press, which has every move and the release of the drag).
void spontaneous(QWidget *widget, QEvent::Type type, const QPoint &inWindow, Qt::MouseButtons buttons)
{
    QWidget *window = widget->window();
    const QPoint local = widget == window ? inWindow : widget->mapFrom(window, inWindow);
    QMouseEvent event(type, local, inWindow, window->mapToGlobal(inWindow),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(widget, &event);
}

void pressAt(QWidget *widget, const QPoint &inWindow)
{
    spontaneous(widget, QEvent::MouseButtonPress, inWindow, Qt::LeftButton);
}

void releaseAt(QWidget *widget, const QPoint &inWindow)
{
    spontaneous(widget, QEvent::MouseButtonRelease, inWindow, Qt::NoButton);
}

// Moves in steps of 10 pixels from one point to another.
void dragTo(QWidget *widget, const QPoint &from, const QPoint &to)
{
    const QPoint step = to - from;
    const int steps = qMax(qAbs(step.x()), qAbs(step.y())) / 10;
    for (int i = 1; i <= steps; ++i)
        spontaneous(widget, QEvent::MouseMove, from + step * i / steps, Qt::LeftButton);
}

// The press held still reaches its widget after this many seconds.
void setPressDelay(QtMaterialCanvas *canvas, qreal seconds)
{
    QScroller *scroller = QScroller::scroller(canvas->viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, seconds);
    scroller->setScrollerProperties(properties);
}

// A delay no test outlasts.
constexpr qreal kNever = 3600;

// A window of 300 x 300 filled by a vertical canvas over a column.
struct CanvasWindow
{
    CanvasWindow()
    {
        window.resize(300, 300);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        canvas = new QtMaterialCanvas(&window);
        layout->addWidget(canvas);
    }

    // The widgets below each other in the column, which the canvas then holds and resizes.
    void fill(std::initializer_list<QWidget *> widgets)
    {
        auto *column = new QWidget;
        auto *columnLayout = new QVBoxLayout(column);
        for (QWidget *widget : widgets)
            columnLayout->addWidget(widget);
        canvas->setWidget(column);
        canvas->setWidgetResizable(true);
    }

    // Room of the height in the column.
    static QWidget *blank(int height)
    {
        auto *filler = new QWidget;
        filler->setMinimumHeight(height);
        return filler;
    }

    QWidget window;
    QtMaterialCanvas *canvas = nullptr;
};

// The canvas window's column: an inner canvas (vertical or horizontal, with or without something
// to scroll) holding the tile and a slider, over filler.
struct Pages : CanvasWindow
{
    explicit Pages(Qt::Orientation innerOrientation = Qt::Vertical, bool innerScrolls = false)
        : outer(canvas)
    {
        inner = new QtMaterialCanvas(innerOrientation);
        inner->setFixedHeight(200);
        auto *innerContent = new QWidget;
        auto *innerLayout = new QVBoxLayout(innerContent);
        tile = new Tile;
        slider = new QSlider(Qt::Horizontal);
        innerLayout->addWidget(tile);
        innerLayout->addWidget(slider);
        if (innerScrolls)
            innerContent->setMinimumSize(1000, 1000);
        inner->setWidget(innerContent);
        inner->setWidgetResizable(true);
        fill({inner, blank(1500)});
        setPressDelay(outer, kNever);
        setPressDelay(inner, kNever);
        window.show();
    }

    QPoint tileCentre() const { return tile->mapTo(&window, tile->rect().center()); }

    QtMaterialCanvas *outer;
    QtMaterialCanvas *inner = nullptr;
    Tile *tile = nullptr;
    QSlider *slider = nullptr;
};
} // namespace

class TestMaterialCanvas : public QObject
{
    Q_OBJECT

private slots:
    void orientationRules_data();
    void orientationRules();
    void kineticScrolling();
    void pressesInCanvas_data();
    void pressesInCanvas();
    void dragGoesToCanvasThatScrolls_data();
    void dragGoesToCanvasThatScrolls();
    void ownDragsInCanvas_data();
    void ownDragsInCanvas();
    void sliderTakesDragsAlongIt_data();
    void sliderTakesDragsAlongIt();
    void widgetsGoingAway_data();
    void widgetsGoingAway();
    void focusMoves_data();
    void focusMoves();
    void background();
    void groupBox();
    void scrollBarSizeHint();
    void scrollBarHandle();
    void scrollBarNothingToScroll();
    void scrollBarFadesAfterMove();
    void scrollBarColours();
};

void TestMaterialCanvas::orientationRules_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("switchAfter");

    QTest::newRow("vertical") << int(Qt::Vertical) << false;
    QTest::newRow("horizontal") << int(Qt::Horizontal) << false;
    QTest::newRow("vertical made horizontal") << int(Qt::Vertical) << true;
    QTest::newRow("horizontal made vertical") << int(Qt::Horizontal) << true;
}

void TestMaterialCanvas::orientationRules()
{
    QFETCH(int, orientation);
    QFETCH(bool, switchAfter);

    Qt::Orientation o = Qt::Orientation(orientation);
    QtMaterialCanvas canvas(o);
    if (switchAfter) {
        o = o == Qt::Vertical ? Qt::Horizontal : Qt::Vertical;
        canvas.setOrientation(o);
    }
    QCOMPARE(canvas.orientation(), o);
    QCOMPARE(canvas.frameShape(), QFrame::NoFrame);

    const QScrollerProperties props = QScroller::scroller(canvas.viewport())->scrollerProperties();
    const auto vPolicy = props.scrollMetric(QScrollerProperties::VerticalOvershootPolicy)
                             .value<QScrollerProperties::OvershootPolicy>();
    const auto hPolicy = props.scrollMetric(QScrollerProperties::HorizontalOvershootPolicy)
                             .value<QScrollerProperties::OvershootPolicy>();
    QCOMPARE(props.scrollMetric(QScrollerProperties::OvershootDragResistanceFactor).toReal(), 0.1);
    QCOMPARE(props.scrollMetric(QScrollerProperties::OvershootDragDistanceFactor).toReal(), 0.1);
    QCOMPARE(props.scrollMetric(QScrollerProperties::OvershootScrollDistanceFactor).toReal(), 0.1);

    if (o == Qt::Vertical) {
        auto *bar = qobject_cast<QtMaterialScrollBar *>(canvas.verticalScrollBar());
        QVERIFY(bar);
        QCOMPARE(bar->orientation(), Qt::Vertical);
        QCOMPARE(canvas.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(vPolicy, QScrollerProperties::OvershootAlwaysOn);
        QCOMPARE(hPolicy, QScrollerProperties::OvershootAlwaysOff);
    } else {
        auto *bar = qobject_cast<QtMaterialScrollBar *>(canvas.horizontalScrollBar());
        QVERIFY(bar);
        QCOMPARE(bar->orientation(), Qt::Horizontal);
        QCOMPARE(canvas.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(vPolicy, QScrollerProperties::OvershootAlwaysOff);
        QCOMPARE(hPolicy, QScrollerProperties::OvershootAlwaysOn);
    }
}

void TestMaterialCanvas::kineticScrolling()
{
    QtMaterialCanvas canvas;
    QVERIFY(QScroller::hasScroller(canvas.viewport()));

    // A wide content never brings a horizontal scroll bar to a vertical canvas.
    QWidget *content = new QWidget;
    content->setMinimumSize(2000, 2000);
    canvas.setWidget(content);
    canvas.setWidgetResizable(true);
    canvas.resize(300, 300);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    QVERIFY(!canvas.horizontalScrollBar()->isVisible());
    QVERIFY(canvas.verticalScrollBar()->isVisible());

    // A drag up the content scrolls it.
    setPressDelay(&canvas, kNever);
    pressAt(content, QPoint(150, 250));
    dragTo(content, QPoint(150, 250), QPoint(150, 40));
    // The scroller moves the content on its own ticks while the drag is held.
    QTRY_VERIFY_WITH_TIMEOUT(canvas.verticalScrollBar()->value() > 0, 20000);
    releaseAt(content, QPoint(150, 40));
    QVERIFY(canvas.verticalScrollBar()->value() > 0);
}

void TestMaterialCanvas::pressesInCanvas_data()
{
    QTest::addColumn<QString>("gesture");
    // The tile holds presses (a pressed look while held, its action at a click).
    QTest::addColumn<bool>("holds");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("scrolls");
    // A tap reaches the tile once; a drag is the canvas's alone.
    QTest::newRow("tap") << "tap" << false << 1 << 1 << false;
    QTest::newRow("drag") << "drag" << false << 0 << 0 << true;
    // Held still, a tile that acts at its press gets nothing until the release of a tap: a drag
    // after a rest, however long, acts on nothing.
    QTest::newRow("long press, then a drag") << "long drag" << false << 0 << 0 << true;
    QTest::newRow("long press, then a release") << "long tap" << false << 1 << 1 << false;
    // A tile that holds presses gets the press held still; a drag after it lets it go far away.
    QTest::newRow("holding tile, long press, then a drag") << "long drag" << true << 1 << 0 << true;
    QTest::newRow("holding tile, long press, then a release") << "long tap" << true << 1 << 1 << false;
    // A press on a gliding canvas only stops it.
    QTest::newRow("tap during a glide") << "glide tap" << false << 0 << 0 << false;
    // Qt makes the press of a drag right after a tap a double-click: only the tap acts.
    QTest::newRow("tap, then a drag at once") << "tap drag" << false << 1 << 1 << true;
    QTest::newRow("holding tile, tap, then a drag at once") << "tap drag" << true << 1 << 1 << true;
}

// The tile inside a canvas sees a tap as before and nothing of a drag; it is never left pressed.
void TestMaterialCanvas::pressesInCanvas()
{
    QFETCH(QString, gesture);
    QFETCH(bool, holds);
    QFETCH(int, presses);
    QFETCH(int, clicks);
    QFETCH(bool, scrolls);

    Pages pages;
    QtMaterialCanvas::setHoldsPress(pages.tile, holds);
    QVERIFY(QTest::qWaitForWindowExposed(&pages.window));
    QScrollBar *bar = pages.outer->verticalScrollBar();
    QScroller *scroller = QScroller::scroller(pages.outer->viewport());
    QVERIFY(bar->maximum() > 0);
    const QPoint from = pages.tileCentre();
    const QPoint to = from - QPoint(0, 40);
    if (gesture == "glide tap") {
        scroller->scrollTo(QPointF(0, bar->maximum()), 60000);
        QTRY_VERIFY(bar->value() > 0);
        QCOMPARE(scroller->state(), QScroller::Scrolling);
    }
    if (gesture.startsWith("long"))
        setPressDelay(pages.inner, 0);
    const int start = bar->value();
    if (gesture == "tap drag") {
        pressAt(pages.tile, from);
        releaseAt(pages.tile, from);
        QCOMPARE(pages.tile->clicks, 1);
        // The second press reaches a widget only as the double-click.
        spontaneous(pages.tile, QEvent::MouseButtonDblClick, from, Qt::LeftButton);
    } else {
        pressAt(pages.tile, from);
    }
    if (gesture.startsWith("long")) {
        if (holds) {
            QTRY_COMPARE(pages.tile->presses, 1);
        } else {
            // The delay of no time has run out.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            QCOMPARE(pages.tile->presses, 0);
        }
    }
    if (gesture.endsWith("drag")) {
        dragTo(pages.tile, from, to);
        QTRY_VERIFY_WITH_TIMEOUT(bar->value() > start, 20000);
        releaseAt(pages.tile, to);
    } else {
        releaseAt(pages.tile, from);
    }
    QCOMPARE(pages.tile->presses, presses);
    QCOMPARE(pages.tile->releases, presses);
    QCOMPARE(pages.tile->clicks, clicks);
    QVERIFY(!pages.tile->pressed);
    if (gesture == "glide tap") {
        QVERIFY(scroller->state() != QScroller::Scrolling);
        const int stopped = bar->value();
        QTest::qWait(50);
        QCOMPARE(bar->value(), stopped);
    }
    if (!scrolls && gesture != "glide tap")
        QCOMPARE(bar->value(), start);
}

void TestMaterialCanvas::dragGoesToCanvasThatScrolls_data()
{
    QTest::addColumn<int>("innerOrientation");
    QTest::addColumn<bool>("innerScrolls");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("outerMoves");
    QTest::addColumn<bool>("innerMoves");
    QTest::newRow("up, inner vertical canvas with nothing to scroll")
        << int(Qt::Vertical) << false << false << true << false;
    QTest::newRow("up, inner horizontal canvas") << int(Qt::Horizontal) << true << false << true << false;
    QTest::newRow("up, inner vertical canvas that scrolls") << int(Qt::Vertical) << true << false << false << true;
    QTest::newRow("left, inner horizontal canvas") << int(Qt::Horizontal) << true << true << false << true;
}

// A drag goes to the innermost canvas that can scroll its way.
void TestMaterialCanvas::dragGoesToCanvasThatScrolls()
{
    QFETCH(int, innerOrientation);
    QFETCH(bool, innerScrolls);
    QFETCH(bool, horizontal);
    QFETCH(bool, outerMoves);
    QFETCH(bool, innerMoves);

    Pages pages(Qt::Orientation(innerOrientation), innerScrolls);
    QVERIFY(QTest::qWaitForWindowExposed(&pages.window));
    QScrollBar *outerBar = pages.outer->verticalScrollBar();
    QScrollBar *innerBar = innerOrientation == Qt::Vertical ? pages.inner->verticalScrollBar()
                                                            : pages.inner->horizontalScrollBar();
    const QPoint from = pages.tileCentre();
    const QPoint to = from - (horizontal ? QPoint(60, 0) : QPoint(0, 60));
    pressAt(pages.tile, from);
    dragTo(pages.tile, from, to);
    QScrollBar *moving = outerMoves ? outerBar : innerBar;
    QTRY_VERIFY_WITH_TIMEOUT(moving->value() > 0, 20000);
    releaseAt(pages.tile, to);
    QCOMPARE(outerBar->value() > 0, outerMoves);
    QCOMPARE(innerBar->value() > 0, innerMoves);
    QCOMPARE(pages.tile->presses, 0);
}

void TestMaterialCanvas::ownDragsInCanvas_data()
{
    QTest::addColumn<QString>("widget");
    // Where the drag starts, in tenths of the widget's width.
    QTest::addColumn<int>("startTenths");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<bool>("owned");
    const QPoint sideways(150, 0);
    const QPoint up(0, -60);
    QTest::newRow("line edit, a drag along its text selects it") << "edit" << 1 << sideways << true;
    QTest::newRow("widget set to own its drags, sideways") << "own" << 8 << sideways << true;
    QTest::newRow("widget set to own its drags, up") << "own" << 8 << up << true;
    QTest::newRow("knob of a widget, sideways") << "knob" << 2 << sideways << true;
    QTest::newRow("knob of a widget, up") << "knob" << 2 << up << true;
    QTest::newRow("widget off its knob, up") << "knob" << 8 << up << false;
}

// A widget inside a canvas that scrolls only up and down gets the press and every move of a drag
// it takes as its own, whichever way it goes, and the canvas stays; elsewhere the canvas scrolls.
void TestMaterialCanvas::ownDragsInCanvas()
{
    QFETCH(QString, widget);
    QFETCH(int, startTenths);
    QFETCH(QPoint, by);
    QFETCH(bool, owned);

    CanvasWindow view;
    QWidget &window = view.window;
    QtMaterialCanvas *canvas = view.canvas;
    auto *edit = new QLineEdit("a line of text to select");
    auto *owner = new DragOwner;
    QtMaterialCanvas::setOwnDrags(owner, widget == "own");
    view.fill({edit, owner, CanvasWindow::blank(1500)});
    // The shipped press delay: a slow drag could meet it.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QScrollBar *bar = canvas->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);

    QWidget *target = widget == "edit" ? static_cast<QWidget *>(edit) : owner;
    const QPoint from = target->mapTo(&window, QPoint(target->width() * startTenths / 10, target->height() / 2));
    const QPoint to = from + by;
    pressAt(target, from);
    dragTo(target, from, to);
    if (!owned)
        QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0, 20000);
    releaseAt(target, to);
    if (widget == "edit") {
        QVERIFY2(edit->hasSelectedText(), "the drag selected nothing");
    } else {
        QCOMPARE(owner->presses, owned ? 1 : 0);
        QCOMPARE(owner->moves > 0, owned);
        QCOMPARE(owner->releases, owned ? 1 : 0);
    }
    if (owned)
        QCOMPARE(bar->value(), 0);
}

void TestMaterialCanvas::sliderTakesDragsAlongIt_data()
{
    QTest::addColumn<bool>("along");
    QTest::newRow("along the slider") << true;
    QTest::newRow("across the slider") << false;
}

// A drag along a slider moves the slider; a drag across it scrolls the page and leaves it alone.
void TestMaterialCanvas::sliderTakesDragsAlongIt()
{
    QFETCH(bool, along);

    Pages pages;
    QVERIFY(QTest::qWaitForWindowExposed(&pages.window));
    QSlider *slider = pages.slider;
    slider->setRange(0, 100);
    slider->setValue(0);
    QSignalSpy pressed(slider, &QSlider::sliderPressed);
    QSignalSpy acted(slider, &QSlider::actionTriggered);
    QScrollBar *bar = pages.outer->verticalScrollBar();
    // Near the left end, where the handle of a slider at its minimum lies.
    const QPoint from = slider->mapTo(&pages.window, QPoint(4, slider->height() / 2));
    const QPoint to = from + (along ? QPoint(slider->width() / 2, 0) : QPoint(0, -60));
    pressAt(slider, from);
    dragTo(slider, from, to);
    if (!along)
        QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0, 20000);
    releaseAt(slider, to);
    QCOMPARE(pressed.count() + acted.count() > 0, along);
    QCOMPARE(slider->value() > 0, along);
    QCOMPARE(bar->value() > 0, !along);
    QVERIFY(!slider->isSliderDown());
}

void TestMaterialCanvas::widgetsGoingAway_data()
{
    QTest::addColumn<QString>("loss");
    QTest::addColumn<bool>("longPress");
    QTest::addColumn<bool>("dragging");
    const QStringList losses{"tile reparented", "tile deleted", "canvas deleted"};
    for (const QString &loss : losses) {
        QTest::newRow(qPrintable(loss + ", press held")) << loss << false << false;
        QTest::newRow(qPrintable(loss + ", long press")) << loss << true << false;
        QTest::newRow(qPrintable(loss + ", while dragging")) << loss << false << true;
    }
}

// A drag whose widget leaves its canvas, or whose widget or canvas is deleted, ends quietly:
// nothing acts, nothing scrolls, and the next tap works.
void TestMaterialCanvas::widgetsGoingAway()
{
    QFETCH(QString, loss);
    QFETCH(bool, longPress);
    QFETCH(bool, dragging);

    Pages pages;
    auto *parked = new QWidget(&pages.window);
    parked->hide();
    QVERIFY(QTest::qWaitForWindowExposed(&pages.window));
    QScrollBar *bar = pages.outer->verticalScrollBar();
    QPointer<Tile> tile = pages.tile;
    QtMaterialCanvas::setHoldsPress(tile);
    if (longPress)
        setPressDelay(pages.inner, 0);
    const QPoint from = pages.tileCentre();
    pressAt(tile, from);
    if (longPress)
        QTRY_COMPARE(tile->presses, 1);
    QPoint at = from;
    if (dragging) {
        dragTo(tile, from, from - QPoint(0, 40));
        QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0, 20000);
        at = from - QPoint(0, 40);
    }
    QWidget *receiver = tile;
    if (loss == "tile reparented") {
        tile->setParent(parked);
    } else if (loss == "tile deleted") {
        delete tile;
        receiver = &pages.window;
    } else {
        delete pages.outer;
        pages.outer = nullptr;
        receiver = &pages.window;
    }
    const int scrolled = pages.outer ? bar->value() : 0;
    dragTo(receiver, at, at - QPoint(0, 100));
    releaseAt(receiver, at - QPoint(0, 100));
    if (tile) {
        QCOMPARE(tile->presses, longPress ? 1 : 0);
        QCOMPARE(tile->clicks, 0);
        QVERIFY(!tile->pressed);
    }
    if (pages.outer) {
        QCOMPARE(bar->value(), scrolled);
        QVERIFY(QScroller::scroller(pages.outer->viewport())->state() != QScroller::Dragging);
    }

    // The next tap on a tile in a canvas reaches it.
    QtMaterialCanvas canvas(&pages.window);
    setPressDelay(&canvas, kNever);
    auto *next = new Tile;
    canvas.setWidget(next);
    canvas.setGeometry(0, 0, 200, 200);
    canvas.show();
    const QPoint centre = next->mapTo(&pages.window, next->rect().center());
    pressAt(next, centre);
    releaseAt(next, centre);
    QCOMPARE(next->clicks, 1);
}

void TestMaterialCanvas::focusMoves_data()
{
    // What happens to the focused track: "disabled", "hidden", "holder hidden" (a widget around
    // it hidden) are Qt's own focus moves; "Tab" and "Backtab" the user's.
    QTest::addColumn<QString>("move");
    // The track focused first: the top one (the canvas at its top) or the bottom one (scrolled
    // into sight, far from the top).
    QTest::addColumn<bool>("fromTop");
    // Whether the canvas scrolls to the track that takes the focus.
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("top track disabled") << "disabled" << true << false;
    QTest::newRow("top track hidden") << "hidden" << true << false;
    QTest::newRow("top track's holder hidden") << "holder hidden" << true << false;
    QTest::newRow("bottom track disabled") << "disabled" << false << false;
    QTest::newRow("bottom track hidden") << "hidden" << false << false;
    QTest::newRow("Tab from the top track") << "Tab" << true << true;
    QTest::newRow("Backtab from the bottom track") << "Backtab" << false << true;
}

// A focused track taken away hands the focus on without scrolling the canvas (only the user
// moves a page); a Tab or Backtab brings the track it reaches into sight.
void TestMaterialCanvas::focusMoves()
{
    QFETCH(QString, move);
    QFETCH(bool, fromTop);
    QFETCH(bool, scrolls);

    CanvasWindow view;
    QWidget &window = view.window;
    QtMaterialCanvas *canvas = view.canvas;
    auto *holder = new QWidget;
    auto *holderLayout = new QVBoxLayout(holder);
    auto *top = new QSlider(Qt::Horizontal);
    holderLayout->addWidget(top);
    auto *bottom = new QSlider(Qt::Horizontal);
    // Room below the bottom track: what goes away leaves the canvas room to move either way.
    view.fill({holder, CanvasWindow::blank(1000), bottom, CanvasWindow::blank(600)});
    // The two tracks alone take the focus: from either, it goes on to the other.
    canvas->setFocusPolicy(Qt::NoFocus);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QScrollBar *bar = canvas->verticalScrollBar();
    QSlider *from = fromTop ? top : bottom;
    QSlider *to = fromTop ? bottom : top;
    bar->setValue(0);
    canvas->ensureWidgetVisible(from);
    from->setFocus(Qt::MouseFocusReason);
    QVERIFY(from->hasFocus());
    const int start = bar->value();
    QVERIFY(fromTop ? start == 0 : start > 500 && start < bar->maximum() - 500);

    if (move == "disabled")
        from->setEnabled(false);
    else if (move == "hidden")
        from->hide();
    else if (move == "holder hidden")
        holder->hide();
    else if (move == "Tab")
        QTest::keyClick(from, Qt::Key_Tab);
    else
        QTest::keyClick(from, Qt::Key_Backtab, Qt::ShiftModifier);
    QCoreApplication::processEvents();

    QVERIFY2(!from->hasFocus(), "the focus stayed");
    if (scrolls) {
        QVERIFY(to->hasFocus());
        const QRect shown(to->mapTo(canvas->viewport(), QPoint(0, 0)), to->size());
        QVERIFY2(canvas->viewport()->rect().contains(shown), qPrintable(QString("at %1").arg(bar->value())));
    } else {
        QCOMPARE(bar->value(), start);
    }
}

void TestMaterialCanvas::background()
{
    QtMaterialCanvas canvas;
    canvas.resize(200, 200);
    QCOMPARE(canvas.backgroundColor(), QColor("#263440"));
    QCOMPARE(MaterialTest::pixel(MaterialTest::grab(&canvas), 50, 50), QColor("#263440"));

    canvas.setBackgroundColor(QColor("#1F2933"));
    QVERIFY(!canvas.useThemeColors());
    QCOMPARE(MaterialTest::pixel(MaterialTest::grab(&canvas), 50, 50), QColor("#1F2933"));

    canvas.setUseThemeColors(true);
    QCOMPARE(MaterialTest::pixel(MaterialTest::grab(&canvas), 50, 50), QColor("#263440"));

    canvas.setBackgroundColor(QColor()); // invalid: default again
    QCOMPARE(canvas.backgroundColor(), QColor("#263440"));
}

void TestMaterialCanvas::groupBox()
{
    QtMaterialGroupBox box("");
    QCOMPARE(box.color(), QColor(Qt::white));
    QCOMPARE(box.palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(box.font().pointSizeF(), 16.0);
    QCOMPARE(box.fontType(), Material::FontBody1);
    QVERIFY(box.style() != &QtMaterialStyle::instance()); // keeps the application's style

    QtMaterialLabel *label = new QtMaterialLabel("child", &box);
    label->setColor(Qt::green);

    box.setColor(Qt::yellow);
    QVERIFY(!box.useThemeColors());
    QCOMPARE(box.palette().color(QPalette::WindowText), QColor(Qt::yellow));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::green));

    QEvent styleChange(QEvent::StyleChange);
    QApplication::sendEvent(&box, &styleChange);
    QCOMPARE(box.palette().color(QPalette::WindowText), QColor(Qt::yellow));

    box.setUseThemeColors(true);
    QCOMPARE(box.palette().color(QPalette::WindowText), QColor(Qt::white));

    QtMaterialGroupBox titled("T", Material::FontH6);
    QCOMPARE(titled.fontType(), Material::FontH6);
    QCOMPARE(titled.font().pointSizeF(), 20.0);
    titled.setFontType(Material::FontCaption);
    QCOMPARE(titled.font().pointSizeF(), 12.0);
}

void TestMaterialCanvas::scrollBarSizeHint()
{
    QCOMPARE(QtMaterialScrollBar(Qt::Vertical).sizeHint(), QSize(10, 1));
    QCOMPARE(QtMaterialScrollBar(Qt::Horizontal).sizeHint(), QSize(1, 10));
}

void TestMaterialCanvas::scrollBarHandle()
{
    QtMaterialScrollBar bar(Qt::Vertical);
    bar.setHideOnMouseOut(false);
    bar.setRange(0, 600);
    bar.setPageStep(400);
    bar.setValue(300);
    bar.resize(10, 400);

    // q = 400 / 999: the handle spans 160 pixels from 120.
    const QImage image = MaterialTest::grab(&bar);
    const QColor track("#3D5366"), handle("#263440");
    QCOMPARE(MaterialTest::pixel(image, 5, 60), track);
    QCOMPARE(MaterialTest::pixel(image, 5, 125), handle);
    QCOMPARE(MaterialTest::pixel(image, 5, 200), handle);
    QCOMPARE(MaterialTest::pixel(image, 5, 275), handle);
    QCOMPARE(MaterialTest::pixel(image, 5, 290), track);
    QCOMPARE(MaterialTest::pixel(image, 0, 200), handle); // the canvas colour around the track
}

void TestMaterialCanvas::scrollBarNothingToScroll()
{
    QtMaterialScrollBar bar(Qt::Vertical);
    bar.setHideOnMouseOut(false);
    bar.setRange(0, 0);
    bar.setPageStep(1);
    bar.resize(10, 100);
    QCOMPARE(MaterialTest::pixel(MaterialTest::grab(&bar), 5, 50), QColor("#3D5366"));
}

void TestMaterialCanvas::scrollBarFadesAfterMove()
{
    QtMaterialScrollBar bar(Qt::Vertical);
    bar.setHideDelay(600); // longer than the 340 ms fade-in
    bar.setRange(0, 100);
    bar.resize(10, 200);
    bar.show();
    QtMaterialScrollBarStateMachine *machine = bar.findChild<QtMaterialScrollBarStateMachine *>();
    QVERIFY(machine);
    QTRY_VERIFY(machine->isRunning());
    QCOMPARE(machine->opacity(), 0.0);
    // Hidden: the track is not drawn.
    QCOMPARE(MaterialTest::pixel(MaterialTest::grab(&bar), 5, 100), QColor("#263440"));

    bar.setValue(10);
    QTRY_COMPARE(machine->opacity(), 1.0);
    QCOMPARE(MaterialTest::pixel(MaterialTest::grab(&bar), 5, 150), QColor("#3D5366"));
    QTRY_COMPARE(machine->opacity(), 0.0);
}

void TestMaterialCanvas::scrollBarColours()
{
    QtMaterialScrollBar bar;
    QCOMPARE(bar.backgroundColor(), QColor("#3D5366"));
    QCOMPARE(bar.sliderColor(), QColor("#263440"));
    QCOMPARE(bar.canvasColor(), QColor("#263440"));
    bar.setSliderColor(Qt::red);
    QVERIFY(!bar.useThemeColors());
    QCOMPARE(bar.sliderColor(), QColor(Qt::red));
    QCOMPARE(bar.backgroundColor(), QColor("#3D5366"));
    bar.setUseThemeColors(true);
    QCOMPARE(bar.sliderColor(), QColor("#263440"));
    QVERIFY(bar.hideOnMouseOut());
}

QTEST_MAIN(TestMaterialCanvas)
#include "tst_material_canvas.moc"
