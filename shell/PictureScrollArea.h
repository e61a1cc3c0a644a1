#pragma once

#include <QSize>

#include "material/SteadyScrollArea.h"

// Holds a room picture with its markers. Marker positions are pixels of the picture widget,
// so the widget keeps at least the size it has on a full-HD panel; a smaller panel scrolls
// it instead of squeezing the picture away from under the markers. A drag on it pans it; nothing
// else but the user moves it (SteadyScrollArea).
class PictureScrollArea : public SteadyScrollArea
{

public:
    // A little under the picture's size on a 1920 x 1080 panel, where nothing scrolls.
    static constexpr int kFullWidth = 1860;
    static constexpr int kFullHeight = 800;

    explicit PictureScrollArea(QWidget* picture, QWidget* parent = nullptr);

    // Scrolls rect (in the picture's pixels) to the middle of the sight, as far as the bars go.
    void centreOn(const QRect& rect);
};
