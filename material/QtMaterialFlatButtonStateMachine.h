#ifndef QTMATERIALFLATBUTTONSTATEMACHINE_H
#define QTMATERIALFLATBUTTONSTATEMACHINE_H

#include <QEvent>
#include <QStateMachine>

class QtMaterialFlatButton;
class QSequentialAnimationGroup;
class QState;

// Hover, focus, press and checked states of a flat button, animating the values it paints with.
class QtMaterialFlatButtonStateMachine : public QStateMachine
{
    Q_OBJECT

    Q_PROPERTY(qreal overlayOpacity WRITE setOverlayOpacity READ overlayOpacity)
    Q_PROPERTY(qreal checkedOverlayProgress WRITE setCheckedOverlayProgress READ checkedOverlayProgress)
    Q_PROPERTY(qreal haloOpacity WRITE setHaloOpacity READ haloOpacity)
    Q_PROPERTY(qreal haloSize WRITE setHaloSize READ haloSize)
    Q_PROPERTY(qreal haloScaleFactor WRITE setHaloScaleFactor READ haloScaleFactor)

public:
    explicit QtMaterialFlatButtonStateMachine(QtMaterialFlatButton *parent);
    ~QtMaterialFlatButtonStateMachine() override;

    void setOverlayOpacity(qreal opacity);
    qreal overlayOpacity() const { return m_overlayOpacity; }

    void setCheckedOverlayProgress(qreal progress);
    qreal checkedOverlayProgress() const { return m_checkedOverlayProgress; }

    void setHaloOpacity(qreal opacity);
    qreal haloOpacity() const { return m_haloOpacity; }

    void setHaloSize(qreal size);
    qreal haloSize() const { return m_haloSize; }

    void setHaloScaleFactor(qreal factor);
    qreal haloScaleFactor() const { return m_haloScaleFactor; }

    // Starts the machine; the halo's pulse runs only while it can be seen to move.
    void startAnimations();
    // The halo pulses while the button is shown, focused and its halo visible, and stands
    // still otherwise, so an idle screen runs no animation.
    void updateHaloAnimation();
    void setupProperties();
    void updateCheckedStatus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addTransition(QObject *object, QEvent::Type eventType, QState *fromState, QState *toState);
    void addTransition(QAbstractTransition *transition, QState *fromState, QState *toState);

    QtMaterialFlatButton *const m_button;
    QState *const m_topLevelState;
    QState *const m_configState;
    QState *const m_checkableState;
    QState *const m_checkedState;
    QState *const m_uncheckedState;
    QState *const m_neutralState;
    QState *const m_neutralFocusedState;
    QState *const m_hoveredState;
    QState *const m_hoveredFocusedState;
    QState *const m_pressedState;
    QSequentialAnimationGroup *const m_haloAnimation;
    qreal m_overlayOpacity;
    qreal m_checkedOverlayProgress;
    qreal m_haloOpacity;
    qreal m_haloSize;
    qreal m_haloScaleFactor;
    bool m_wasChecked;
    bool m_inFocusedState = false;
};

#endif // QTMATERIALFLATBUTTONSTATEMACHINE_H
