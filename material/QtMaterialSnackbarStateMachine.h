/*
 * Declares the machine that times a snackbar and slides it. The states assign the offset property
 * and the animation moves it; the snackbar multiplies it by the box height to place the box.
 */
#ifndef QTMATERIALSNACKBARSTATEMACHINE_H
#define QTMATERIALSNACKBARSTATEMACHINE_H

#include <QStateMachine>
#include <QTimer>

class QtMaterialSnackbar;
class QPropertyAnimation;

// Hidden, visible and final states of a snackbar; offset 0 is fully shown, 1 hidden.
class QtMaterialSnackbarStateMachine : public QStateMachine
{
    Q_OBJECT

    Q_PROPERTY(qreal offset WRITE setOffset READ offset)

public:
    explicit QtMaterialSnackbarStateMachine(QtMaterialSnackbar *parent);
    ~QtMaterialSnackbarStateMachine() override;

    void setOffset(qreal offset);
    qreal offset() const { return m_offset; }

    void setTransitionDuration(int duration);
    int transitionDuration() const;

    QTimer *timer() { return &m_timer; }

public slots:
    // Ends the stay of the message on screen; reached from the timer, a click and
    // addInstantMessage().
    void progress();

protected slots:
    void snackbarShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QtMaterialSnackbar *const m_snackbar;
    QTimer m_timer;
    QPropertyAnimation *m_animation;
    qreal m_offset;
};

#endif // QTMATERIALSNACKBARSTATEMACHINE_H
