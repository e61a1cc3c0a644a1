/*
 * Declares the machine that turns mouse enter and leave, value changes and a timeout into one
 * opacity, which the scroll bar reads when it paints.
 */
#ifndef QTMATERIALSCROLLBARSTATEMACHINE_H
#define QTMATERIALSCROLLBARSTATEMACHINE_H

#include <QStateMachine>

class QtMaterialScrollBar;
class QState;
class QTimer;

// Hidden, shown on hover and shown after a move; animates the bar's opacity.
class QtMaterialScrollBarStateMachine : public QStateMachine
{
    Q_OBJECT

    Q_PROPERTY(qreal opacity WRITE setOpacity READ opacity)

public:
    explicit QtMaterialScrollBarStateMachine(QtMaterialScrollBar *parent);
    ~QtMaterialScrollBarStateMachine() override;

    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }

    QTimer *timer() const { return m_timer; }
    // Applies from the next entry to the moved state; a countdown already running keeps its old
    // length.
    void setHideDelay(int msecs) { m_hideDelay = msecs; }
    int hideDelay() const { return m_hideDelay; }

private:
    QtMaterialScrollBar *const m_scrollBar;
    QState *const m_focusState;
    QState *const m_movedState;
    QState *const m_hiddenState;
    QTimer *const m_timer;
    // From 0, invisible, to 1, fully shown; it starts at 0 to match the initial hidden state.
    qreal m_opacity;
    int m_hideDelay;
};

#endif // QTMATERIALSCROLLBARSTATEMACHINE_H
