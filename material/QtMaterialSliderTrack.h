/*
 * Declares the track overlay, which asks the thumb where to split the bar and repaints when its
 * colour or width is set.
 */
#ifndef QTMATERIALSLIDERTRACK_H
#define QTMATERIALSLIDERTRACK_H

#include <QColor>

#include "material/QtMaterialSliderOverlay.h"

class QtMaterialSlider;
class QtMaterialSliderThumb;

// Paints the slider's track, split at the thumb, over the slider's parent widget.
class QtMaterialSliderTrack : public QtMaterialSliderOverlay
{
    Q_OBJECT

    Q_PROPERTY(QColor fillColor WRITE setFillColor READ fillColor)

public:
    QtMaterialSliderTrack(QtMaterialSliderThumb *thumb, QtMaterialSlider *slider);
    ~QtMaterialSliderTrack() override;

    void setFillColor(const QColor &color);
    QColor fillColor() const { return m_fillColor; }

    void setTrackWidth(int width);
    int trackWidth() const { return m_trackWidth; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Not owned. It must stay alive as long as the track can be painted, because painting asks it
    // for the offset.
    QtMaterialSliderThumb *const m_thumb;
    QColor m_fillColor;
    int m_trackWidth;
};

#endif // QTMATERIALSLIDERTRACK_H
