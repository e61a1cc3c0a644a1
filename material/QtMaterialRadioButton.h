/*
 * Declares the radio form of the checkable button, whose icons, sizes and animations are set up by
 * its private class.
 */
#ifndef QTMATERIALRADIOBUTTON_H
#define QTMATERIALRADIOBUTTON_H

#include "material/QtMaterialCheckable.h"

class QtMaterialRadioButtonPrivate;

// Radio buttons sharing a parent widget form one exclusive group.
class QtMaterialRadioButton : public QtMaterialCheckable
{
    Q_OBJECT

public:
    explicit QtMaterialRadioButton(QWidget *parent = nullptr);
    explicit QtMaterialRadioButton(const QString &text, QWidget *parent = nullptr);
    ~QtMaterialRadioButton() override;

protected:
    // Extends the base version by renewing the colours stored in the states, which would otherwise
    // keep their old values.
    void setupProperties() override;

private:
    Q_DISABLE_COPY(QtMaterialRadioButton)
    Q_DECLARE_PRIVATE(QtMaterialRadioButton)
};

#endif // QTMATERIALRADIOBUTTON_H
