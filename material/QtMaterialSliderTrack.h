#ifndef QTMATERIALSLIDERTRACK_H
#define QTMATERIALSLIDERTRACK_H

#include <QColor>

#include "platform/QtMaterialOverlayWidget.h"

class QtMaterialSlider;
class QtMaterialSliderThumb;

// Paints the slider's track, split at the thumb, over the slider's parent widget.
class QtMaterialSliderTrack : public QtMaterialOverlayWidget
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
    bool eventFilter(QObject *obj, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QtMaterialSlider *const m_slider;
    QtMaterialSliderThumb *const m_thumb;
    QColor m_fillColor;
    int m_trackWidth;
};

#endif // QTMATERIALSLIDERTRACK_H
