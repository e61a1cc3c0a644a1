/*
 * Extends the checkable's private part with the tick's size, in its animations and in its
 * immediate look.
 */
#ifndef QTMATERIALCHECKBOX_P_H
#define QTMATERIALCHECKBOX_P_H

#include "material/QtMaterialCheckable_p.h"

class QtMaterialCheckBox;

class QtMaterialCheckBoxPrivate : public QtMaterialCheckablePrivate
{
    Q_DISABLE_COPY(QtMaterialCheckBoxPrivate)
    Q_DECLARE_PUBLIC(QtMaterialCheckBox)

public:
    explicit QtMaterialCheckBoxPrivate(QtMaterialCheckBox *q);
    ~QtMaterialCheckBoxPrivate() override;

    void init();
    // Calls the base version first, then sets the size.
    void applyLook() override;
};

#endif // QTMATERIALCHECKBOX_P_H
