#pragma once

// What the schedule entry dialogs share: the close button, the number edits, the week day
// boxes (shown MON .. SUN) and the rounded background.

#include <QIntValidator>

#include "material/QtMaterialLineEdit.h"

class QDialog;
class QHBoxLayout;
class QWidget;
class QtMaterialCheckBox;
class QtMaterialIconButton;
class QtMaterialLabel;

// A white close icon that closes dialog.
QtMaterialIconButton* createCloseButton(QDialog* dialog);

// An edit for a whole number without sign, starting at "0"; the dialog's textChanged and
// editingFinished slots follow it.
template <class Dialog>
QtMaterialLineEdit* createNumberEdit(Dialog* dialog)
{
    auto* edit = new QtMaterialLineEdit("0", dialog);
    // No minus sign; the upper limits are applied while typing.
    edit->setValidator(new QIntValidator(0, 999, edit));
    QObject::connect(edit, &QtMaterialLineEdit::textChanged, dialog, &Dialog::textChanged);
    QObject::connect(edit, &QtMaterialLineEdit::editingFinished, dialog, &Dialog::editingFinished);
    return edit;
}

// Creates the seven day boxes as children of owner, in a row.
QHBoxLayout* createDayBoxes(QtMaterialCheckBox* boxes[7], QWidget* owner);
// The box of week_days bit (0 Sunday .. 6 Saturday).
QtMaterialCheckBox* dayBoxOfBit(QtMaterialCheckBox* const boxes[7], int bit);
// The week_days bits of the ticked boxes.
unsigned char checkedDays(QtMaterialCheckBox* const boxes[7]);
// Ticks the boxes of the set week_days bits.
void showDays(QtMaterialCheckBox* const boxes[7], unsigned char weekDays);

// An on/off switch picture, 64 x 36, showing off; owner filters its events.
QtMaterialLabel* createSwitchLabel(QWidget* owner);
void showSwitch(QtMaterialLabel* label, bool on);

// The dialogs' background: 0x1F2933 in a rounded rectangle.
void paintScheduleDlgBackground(QWidget* dialog);
