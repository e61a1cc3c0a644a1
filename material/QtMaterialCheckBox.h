/*
 * Declares a check box whose only additions to the checkable base are constructors and a private
 * class that animates the tick.
 */
#ifndef QTMATERIALCHECKBOX_H
#define QTMATERIALCHECKBOX_H

#include "material/QtMaterialCheckable.h"

class QtMaterialCheckBoxPrivate;

class QtMaterialCheckBox : public QtMaterialCheckable
{
    Q_OBJECT

public:
    explicit QtMaterialCheckBox(QWidget *parent = nullptr);
    explicit QtMaterialCheckBox(const QString &text, QWidget *parent = nullptr);
    ~QtMaterialCheckBox() override;

private:
    Q_DISABLE_COPY(QtMaterialCheckBox)
    Q_DECLARE_PRIVATE(QtMaterialCheckBox)
};

#endif // QTMATERIALCHECKBOX_H
