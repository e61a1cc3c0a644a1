#ifndef QTMATERIALSLIDEROVERLAY_H
#define QTMATERIALSLIDEROVERLAY_H

#include "platform/QtMaterialOverlayWidget.h"

class QtMaterialSlider;

// An overlay that paints a part of a slider on the slider's parent widget: it moves with
// the slider to a new parent, repaints when the slider moves, resizes, shows or hides,
// and lets the mouse through to the slider.
class QtMaterialSliderOverlay : public QtMaterialOverlayWidget
{
    Q_OBJECT

public:
    explicit QtMaterialSliderOverlay(QtMaterialSlider *slider);

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;
    // Nothing of a hidden slider shows.
    bool isSliderHidden() const;

    QtMaterialSlider *const m_slider;
};

#endif // QTMATERIALSLIDEROVERLAY_H
