#ifndef QTMATERIALSLIDER_P_H
#define QTMATERIALSLIDER_P_H

#include <QColor>
#include <QPointer>
#include <QRectF>

#include "material/QtMaterialSliderThumb.h"
#include "material/QtMaterialSliderTrack.h"

class QtMaterialSlider;
class QtMaterialSliderStateMachine;

class QtMaterialSliderPrivate
{
    Q_DISABLE_COPY(QtMaterialSliderPrivate)
    Q_DECLARE_PUBLIC(QtMaterialSlider)

public:
    explicit QtMaterialSliderPrivate(QtMaterialSlider *q);
    ~QtMaterialSliderPrivate();

    void init();

    QRectF trackBoundingRect() const;
    QRectF thumbBoundingRect() const;
    // The 16 x 16 square around the thumb centre that starts a drag.
    QRectF thumbHitRect() const;

    int valueFromPosition(const QPoint &pos) const;

    void setHovered(bool status);

    QtMaterialSlider *const q_ptr;
    // Overlays in the slider's parent; guarded because that parent may delete them first.
    QPointer<QtMaterialSliderThumb> thumb;
    QPointer<QtMaterialSliderTrack> track;
    QtMaterialSliderStateMachine *stateMachine;
    QColor thumbColor;
    QColor trackColor;
    QColor disabledColor;
    int oldValue;
    int trackWidth;
    bool hoverTrack;
    bool hoverThumb;
    bool hover;
    bool step;
    // Set by a press, cleared when the pointer leaves: the wheel then moves the slider even
    // inside a scrolling page.
    bool wheelArmed;
    bool pageStepMode;
    bool useThemeColors;
};

#endif // QTMATERIALSLIDER_P_H
