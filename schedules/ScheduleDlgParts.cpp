/*
 * Supplies the widgets and day conversions that schedule dialogs share. Day boxes are kept in
 * shown order, Monday first, whereas week_days has Sunday at bit 0; kDayBit links the two. The box
 * arrays given to the other day functions must therefore have the order in which createDayBoxes()
 * fills them.
 */
#include "ScheduleDlgParts.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>

#include "material/QtMaterialCheckBox.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialTheme.h"
#include "shell/RoundedBackground.h"

namespace {

// Shown order MON..SUN -> week_days bit.
const int kDayBit[7] = {1, 2, 3, 4, 5, 6, 0};

const char* const kOn = ":/myImages/png/icon_checkbox_on.png";
const char* const kOff = ":/myImages/png/icon_checkbox_off.png";

} // namespace

QtMaterialIconButton* createCloseButton(QDialog* dialog)
{
    auto* button = new QtMaterialIconButton(QtMaterialTheme::icon("navigation", "close"), dialog);
    button->setColor(Qt::white);
    QObject::connect(button, &QtMaterialIconButton::clicked, dialog, &QDialog::close);
    return button;
}

QHBoxLayout* createDayBoxes(QtMaterialCheckBox* boxes[7], QWidget* owner)
{
    // A free function has no tr() of its own; the day names are looked up in the context
    // "ScheduleDlg".
    auto tr = [](const char* text) { return QCoreApplication::translate("ScheduleDlg", text); };
    // The row has no parent yet, so the caller must add it to a layout; the boxes belong to owner.
    auto* row = new QHBoxLayout;
    const QString names[7] = {tr("MON"), tr("TUE"), tr("WED"), tr("THU"), tr("FRI"), tr("SAT"), tr("SUN")};
    for (int i = 0; i < 7; ++i) {
        boxes[i] = new QtMaterialCheckBox(names[i], owner);
        row->addWidget(boxes[i]);
    }
    return row;
}

// Bit 0 finds the last box, SUN; a bit outside 0 to 6 gives null.
QtMaterialCheckBox* dayBoxOfBit(QtMaterialCheckBox* const boxes[7], int bit)
{
    for (int i = 0; i < 7; ++i) {
        if (kDayBit[i] == bit)
            return boxes[i];
    }
    return nullptr;
}

// With WED and SUN ticked, boxes 2 and 6 set bits 3 and 0, which gives 0x09.
unsigned char checkedDays(QtMaterialCheckBox* const boxes[7])
{
    unsigned char days = 0;
    for (int i = 0; i < 7; ++i) {
        if (boxes[i]->isChecked())
            days |= static_cast<unsigned char>(1 << kDayBit[i]);
    }
    return days;
}

// Boxes of clear bits are unticked too, so no earlier tick remains.
void showDays(QtMaterialCheckBox* const boxes[7], unsigned char weekDays)
{
    for (int i = 0; i < 7; ++i)
        boxes[i]->setChecked(weekDays & (1 << kDayBit[i]));
}

QtMaterialLabel* createSwitchLabel(QWidget* owner)
{
    auto* label = new QtMaterialLabel("", owner);
    label->setFixedSize(64, 36);
    label->setScaledContents(true);
    label->setPixmap(QPixmap(kOff));
    // The label gets no press handler here, so owner has to react in its eventFilter().
    label->installEventFilter(owner);
    return label;
}

// Changes the picture only; the caller keeps the on/off state.
void showSwitch(QtMaterialLabel* label, bool on)
{
    label->setPixmap(QPixmap(on ? kOn : kOff));
}

void paintScheduleDlgBackground(QWidget* dialog)
{
    paintRoundedBackground(dialog, QColor(0x1F, 0x29, 0x33));
}
