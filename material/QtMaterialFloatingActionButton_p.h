/*
 * Adds the corner, offset and mini flag to the flat button's private data, and derives the
 * diameter, icon size and position from them on demand, so no computed size can go stale.
 */
#ifndef QTMATERIALFLOATINGACTIONBUTTON_P_H
#define QTMATERIALFLOATINGACTIONBUTTON_P_H

#include <QPoint>
#include <QRect>

#include "material/QtMaterialFlatButton_p.h"

class QtMaterialFloatingActionButton;

class QtMaterialFloatingActionButtonPrivate : public QtMaterialFlatButtonPrivate
{
    Q_DISABLE_COPY(QtMaterialFloatingActionButtonPrivate)
    Q_DECLARE_PUBLIC(QtMaterialFloatingActionButton)

public:
    enum { DefaultDiameter = 56, MiniDiameter = 40 };
    enum { DefaultIconSize = 24, MiniIconSize = 18 };

    explicit QtMaterialFloatingActionButtonPrivate(QtMaterialFloatingActionButton *q);
    ~QtMaterialFloatingActionButtonPrivate() override;

    // Hides the base init() instead of overriding it, as that one is not virtual.
    void init();
    QRect fabGeometry() const;
    // Must run again after each change of mini.
    void setupProperties();

    int diameter() const { return mini ? MiniDiameter : DefaultDiameter; }
    int iconSize() const { return mini ? MiniIconSize : DefaultIconSize; }

    Qt::Corner corner = Qt::BottomRightCorner;
    bool mini = false;
    QPoint offset = QPoint(34, 36);
};

#endif // QTMATERIALFLOATINGACTIONBUTTON_P_H
