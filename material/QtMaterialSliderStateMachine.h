#ifndef QTMATERIALSLIDERSTATEMACHINE_H
#define QTMATERIALSLIDERSTATEMACHINE_H

#include <QStateMachine>

class QtMaterialSlider;
class QtMaterialSliderThumb;
class QtMaterialSliderTrack;
class QState;

// Focus, hover and drag looks of a slider, and its ring look at the minimum value.
class QtMaterialSliderStateMachine : public QStateMachine
{
    Q_OBJECT

public:
    QtMaterialSliderStateMachine(QtMaterialSlider *slider, QtMaterialSliderThumb *thumb,
                                 QtMaterialSliderTrack *track);
    ~QtMaterialSliderStateMachine() override;

    void setupProperties();

    // True while the first region is in its inactive state (also before the machine runs).
    bool isInactive() const;

private:
    QtMaterialSlider *const m_slider;
    QtMaterialSliderThumb *const m_thumb;
    QtMaterialSliderTrack *const m_track;
    QState *const m_topState;
    QState *const m_fstState;
    QState *const m_sndState;
    QState *const m_inactiveState;
    QState *const m_focusState;
    QState *const m_slidingState;
    QState *const m_pulseOutState;
    QState *const m_pulseInState;
    QState *const m_minState;
    QState *const m_normalState;
};

#endif // QTMATERIALSLIDERSTATEMACHINE_H
