/*
 * Adds to the checkable's private part what a radio button needs: its own icons, their size and
 * colour in each state, and exclusivity.
 */
#ifndef QTMATERIALRADIOBUTTON_P_H
#define QTMATERIALRADIOBUTTON_P_H

#include "material/QtMaterialCheckable_p.h"

class QtMaterialRadioButton;

class QtMaterialRadioButtonPrivate : public QtMaterialCheckablePrivate
{
    Q_DISABLE_COPY(QtMaterialRadioButtonPrivate)
    Q_DECLARE_PUBLIC(QtMaterialRadioButton)

public:
    explicit QtMaterialRadioButtonPrivate(QtMaterialRadioButton *q);
    ~QtMaterialRadioButtonPrivate() override;

    // Meant to run once per button, since each call adds four more animations.
    void init();
    void assignColors();
    void applyLook() override;
};

#endif // QTMATERIALRADIOBUTTON_P_H
