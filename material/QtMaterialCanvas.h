#ifndef QTMATERIALCANVAS_H
#define QTMATERIALCANVAS_H

#include <QEvent>
#include <QPoint>
#include <QScopedPointer>

#include "material/SteadyScrollArea.h"

class QtMaterialCanvasPrivate;

// The scrolling body of a page: frameless, kinetic, with the layer's scroll bar along
// its orientation and the other scroll bar always off; background #263440 by default. Only the
// user scrolls it (SteadyScrollArea).
class QtMaterialCanvas : public SteadyScrollArea
{
    Q_OBJECT

    Q_PROPERTY(Qt::Orientation orientation WRITE setOrientation READ orientation)

public:
    explicit QtMaterialCanvas(QWidget *parent = nullptr);
    explicit QtMaterialCanvas(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~QtMaterialCanvas() override;

    void setOrientation(Qt::Orientation orientation);
    Qt::Orientation orientation() const;

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;

    // How a widget inside a canvas meets the mouse or a finger (the filter is MouseDrags; its
    // header has the whole rule). A press inside a canvas is held back from the widget under it until it is a
    // tap, which the widget gets as its press and release, or a drag, which scrolls the canvas
    // that can scroll its way and of which the widget sees nothing. So a widget that acts at its
    // press acts only at a tap. A widget that wants more declares it:
    // - It takes its own drags everywhere on it: setOwnDrags(widget). It gets the press at once,
    //   every move and the release, and no canvas scrolls. A slider takes the drags along it,
    //   and an editable text field those across the canvases around it (text selection).
    // - It takes its own drags from some points only (a knob, a marker): it accepts the
    //   DragStart event sent to it and to each of its parents at a press, when pos() (in its own
    //   coordinates) is such a point, and then accepts the press itself.
    // - It holds presses: setHoldsPress(widget). A press held still reaches it after the press
    //   delay (a pressed look, a count or a repeat while held), and a drag after that sends it a
    //   release far away, which must undo what the hold started: it acts at a release inside (a
    //   click) or while held, never at the press. Buttons and sliders hold presses by themselves.
    //   The press reaches it once held still (within 1.75 mm) for twice the press delay.
    // - Its action needs a press held for seconds and stops at any release (SOS, the room
    //   editor's "Change Password"): setHoldsLongPress(widget). The press reaches it after the
    //   press delay while it stays within the drag start distance (in any direction), and it sees
    //   no move within that distance, so a finger that shifts, trembles or creeps off it still
    //   holds it; past that distance a drag starts and sends it a release far away.
    static void setOwnDrags(QWidget *widget, bool own = true);
    static bool ownsDrags(const QWidget *widget);
    static void setHoldsPress(QWidget *widget, bool holds = true);
    static bool holdsPress(const QWidget *widget);
    static void setHoldsLongPress(QWidget *widget, bool holds = true);
    static bool holdsLongPress(const QWidget *widget);

    // Asks a widget under a press whether the drag from pos() is its own; see above.
    class DragStart : public QEvent
    {
    public:
        explicit DragStart(const QPoint &pos);
        static QEvent::Type eventType();
        QPoint pos() const { return m_pos; }

    private:
        QPoint m_pos;
    };

protected:
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;

    const QScopedPointer<QtMaterialCanvasPrivate> d_ptr;

private:
    Q_DISABLE_COPY(QtMaterialCanvas)
    Q_DECLARE_PRIVATE(QtMaterialCanvas)
};

#endif // QTMATERIALCANVAS_H
