#ifndef MOUSEDRAGS_H
#define MOUSEDRAGS_H

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <QVector>

class QAbstractSlider;
class QMouseEvent;

// Drives the scrollers of scroll areas with the mouse and with a finger, from one filter on the
// application: a touch reaches the widgets as the mouse events Qt makes of it, so both follow the
// same rules, whatever devices the system reports. A press inside a driven area is held back from
// the widget under it until it is known to be a tap or a drag:
//
// | state     | what holds                                  | a move past the drag start distance          | the release                       |
// |-----------|---------------------------------------------|----------------------------------------------|-----------------------------------|
// | Idle      | no press of ours                            | -                                            | -                                 |
// | Held      | the press, held back from its widget         | Scrolling: the widget never sees the press   | the press, then the release: a tap |
// | Delivered | a widget that holds presses had the press    | Scrolling: the widget lets go of the press   | the widget's                      |
// | Scrolling | the scroller has the drag                   | the scroller's                               | the scroller's (a glide may follow) |
// | Dropped   | the widget or its area went away, or hid    | nobody's                                     | nobody's, then Idle               |
//
// - A press that a widget had ends however it ends: by a release on the widget, which is the
//   widget's (a button held down is first moved to where it is, as the moves held back from it
//   never were: it lets go there if that lies off it, and the release then does nothing); or
//   else (a drag taking over, a release that went to another widget, a cancelled touch, the
//   widget or its page hidden, its area lost) the widget lets go of it: a button held down sees
//   the pointer leave it, so it emits released as when a finger leaves it, and every widget then
//   gets a release far away, which does nothing. A slider is never moved so: a move would change
//   its value. A press held back from a widget that is hidden reaches no one.
// - A drag starts when the pointer goes past the scroller's drag start distance (5 mm) from the
//   press, in any direction (diagonals too: not the sum along the axes, which the scroller itself
//   would take).
// - A widget that takes its own drags (see QtMaterialCanvas::setOwnDrags and DragStart) gets the
//   press at once and every move and the release; no area scrolls. Hidden while the press lasts
//   (by itself, with its page or with its window), or its page starting to slide away
//   (QtMaterialSlideLayout), it ends the drag as at a cancelled touch, with a lift where the
//   finger last was; the rest of the press reaches no one (Dropped).
// - A slider takes the drags along it: it gets the held press when such a drag starts. A drag
//   across it scrolls.
// - An enabled, editable line edit, text edit or spin box takes the drags that run a way no area
//   around it scrolls (text selection), as a slider does; a drag the way an area scrolls scrolls
//   it. A disabled or read-only field takes no drag.
// - A press reaches a widget that holds presses (QtMaterialCanvas::setHoldsPress, buttons,
//   sliders, spin boxes) only once held still; its action comes at a click or while held, and the
//   far-away release of a drag after it undoes nothing it did. Any other widget gets the press
//   only with the release of a tap, so a drag at any pace acts on nothing. What holds:
//
//   | widget                                                   | held still for                | still: within, any direction              |
//   |----------------------------------------------------------|-------------------------------|-------------------------------------------|
//   | holds presses: a button, a step, a track, a locked field's prompt, a tile | twice the press delay (0.5 s) | 0.35 of the drag start distance (1.75 mm) |
//   | holds long presses (setHoldsLongPress): SOS, the room editor's "Change Password" | the press delay (0.25 s) | the drag start distance (5 mm), to the release |
//
//   A press that went past its still distance before its hold time ends as a drag or a tap,
//   never as a hold: a drag at pace v after a rest r is a hold only if v * (hold time - r) stays
//   within the still distance, so from a button, track, field or tile a drag faster than
//   3.5 mm/s (14 px/s at 100 dpi) is never a hold, and after a rest of 0.2 s one faster than
//   5.8 mm/s (23 px/s); from a long hold one slower than 20 mm/s (10 cm/s after a rest of
//   0.2 s) is a hold until it goes past the drag start distance, where the drag takes it from
//   the widget, which lets go of it. A press held still for its hold time and dragged after
//   stays a hold until the drag starts; a long hold's widget sees no move within the drag start
//   distance, so a finger that creeps off a button still holds it, until the lift, wherever it
//   is, ends the hold (off the button, with no click). The hold is decided on where the pointer
//   was at the hold time, by the time stamps of the input's events: when it comes due, the
//   decision waits (without an event loop of its own) until input that waited while the program
//   was busy is read; a move made before the hold came due that went past the still distance
//   ends it, a move made after does not.
// - A scroller takes each press, move and release at the time stamp of its event, so moves read
//   late in a burst keep the pointer's pace: the drag glides on only as fast as the pointer
//   went. It scrolls by the moves only at its next frame: a release waits for that frame (at
//   most 0.1 s), so the page ends where the pointer took it.
// - A touch the system cancels acts on nothing: the release Qt makes of it drops a held press and
//   makes a widget that had the press let go of it; a widget's own drag (a marker, a
//   slider along its track, the colour ring, the panic knob) ends as a lift where the finger last
//   was; a drag of an area ends as any other.
// - A press while an area around it glides only stops the glide; the drag then moves that area.
// - Qt gives a widget the press that follows a tap soon as a double-click: it is held back as a
//   press, and delivered as a plain press when it ends as a tap.
// - A drag goes to the innermost area that can scroll its way; else to the innermost of that
//   orientation (it overshoots); else to the innermost.
// Every position is mapped through the widgets from where the event reached its window: nothing
// depends on where the program believes its windows lie on the screen, which under a window
// manager can be wrong. A scroller is given the pointer where it lies in its window, which keeps
// its place while the content scrolls or is pulled past its end and while the page around the
// area is laid out anew (a strip folding away above it), so a drag read late ends where the
// pointer went.
class MouseDrags : public QObject
{
public:
    // The viewport's scroller follows mouse drags in these directions.
    static void drive(QWidget *viewport, Qt::Orientations directions);
    // A widget from the one pressed up to the window takes the drag from the point (in the
    // pressed widget's coordinates).
    static bool ownDragAt(QWidget *widget, const QPoint &at);
    // The filter hands the viewport's scroller the press now: the area takes it wherever it lies,
    // also on a slider, which a scroll area refuses by itself.
    static bool handedOver(const QWidget *viewport);
    // The page goes out of sight (it starts to slide away, or hides): a widget's own drag in it
    // ends as a lift where the finger last was, and the rest of the press reaches no one.
    static void leaving(QWidget *page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum State { Idle, Held, Delivered, Scrolling, Dropped };

    MouseDrags();

    QWidget *areaFor(Qt::Orientation direction) const;
    bool followed(Qt::Orientation direction) const;
    static void handOver(QWidget *viewport, const QPointF &at, qint64 when);
    bool lost() const;
    void reset();
    void drop();
    void letGo(QWidget *target);
    void releaseFarAway(QWidget *target);
    void deliverPress();
    void holdCameDue();
    void dragScroller(QMouseEvent *event);
    void releaseScroller();
    QPointF shareOfStartDistance(const QPointF &moved) const;
    bool pastStartDistance(const QPointF &moved) const;
    bool strayed(const QPointF &moved) const;
    void followOwnDrag(QMouseEvent *event);
    void endOwnDrag();
    bool cancel(QWidget *widget);
    bool press(QWidget *widget, QMouseEvent *event);
    bool move(QWidget *widget, QMouseEvent *event);
    bool release(QWidget *widget, QMouseEvent *event);

    QTimer m_delay;                         // a press held still this long reaches a widget that holds presses
    State m_state = Idle;
    QPointer<QWidget> m_target;             // the widget the press reached first
    QPointer<QAbstractSlider> m_slider;     // the slider pressed, which takes drags along it
    bool m_text = false;                    // an editable text field pressed, which takes drags across the areas
    QVector<QPointer<QWidget>> m_viewports; // the driven viewports around it, innermost first
    QPointer<QWidget> m_viewport;           // the viewport whose scroller has the drag
    bool m_unscrolled = false;              // its scroller has moves it has not scrolled by yet
    QPointer<QWidget> m_releasing;          // a viewport whose scroller waits for the drag's release
    QPointF m_releaseAt;                    // where and when the release was made, as it takes them
    qint64 m_releaseWhen = 0;
    QTimer m_releaseWait;                   // the release waits this long at most for the scroll
    bool m_holds = false;                   // the target holds presses
    bool m_long = false;                    // it holds long presses (setHoldsLongPress)
    qint64 m_holdTime = 0;                  // ms a press stays still before it reaches the target
    bool m_strayed = false;                 // the press moved: it is no longer a hold
    int m_waits = 0;                        // passes of the event loop the due hold waited for input
    bool m_cancelled = false;               // the touch was cancelled: its release acts on nothing
    QPointF m_pressedLocal;                 // the press, in its widget
    QPointF m_pressedInWindow;              // the press, in its window
    QPointF m_pressedOnScreen;
    ulong m_pressedWhen = 0;                // the press's time stamp, on the clock of the input's events
    Qt::KeyboardModifiers m_modifiers;
    QPointer<QWidget> m_own;                // the widget that has its own drag of the press
    QPointF m_ownLocal;                     // where that drag was last, in the widget
    QPointF m_ownInWindow;
    QPointF m_ownOnScreen;
    Qt::KeyboardModifiers m_ownModifiers;
    quint64 m_drags = 0; // counts presses, to tell a nested one

    static MouseDrags *s_drags; // the one filter, made by the first drive()
};

#endif // MOUSEDRAGS_H
