/*
 * Holds a canvas's orientation and colour settings, and the two steps that put an orientation into
 * effect.
 */
#ifndef QTMATERIALCANVAS_P_H
#define QTMATERIALCANVAS_P_H

#include <QColor>
#include <QtGlobal>

class QtMaterialCanvas;

class QtMaterialCanvasPrivate
{
    Q_DISABLE_COPY(QtMaterialCanvasPrivate)
    Q_DECLARE_PUBLIC(QtMaterialCanvas)

public:
    explicit QtMaterialCanvasPrivate(QtMaterialCanvas *q);
    ~QtMaterialCanvasPrivate();

    void init(Qt::Orientation orientation);
    // Reads the orientation field, so set that first.
    void applyOrientation();

    QtMaterialCanvas *const q_ptr;
    Qt::Orientation orientation;
    bool useThemeColors;
    // Invalid until set, which the getter takes as a request for the default.
    QColor backgroundColor;
};

#endif // QTMATERIALCANVAS_P_H
