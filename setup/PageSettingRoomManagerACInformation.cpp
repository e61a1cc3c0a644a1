/*
 * Adds the choice between panel and infrared control to the climate page it derives from. The
 * overrides reset, load, show and read that choice, and pass the panel case on to the base class
 * for its channel number. The radio buttons hold the state: the visible input, the type and the
 * channel value all follow from them.
 */
#include "setup/PageSettingRoomManagerACInformation.h"

#include <QButtonGroup>
#include <QGridLayout>

#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialRadioButton.h"

PageSettingRoomManagerACInformation::PageSettingRoomManagerACInformation(QString id, QString name, QWidget* parent)
    : ClimateInformationPage(id, name, parent, "PageSettingRoomManagerACInformation", tr("AC Name"), tr("AC NO"),
                             true, tr("Failed to save the air conditioner!"))
{
    radioButtonPanel = new QtMaterialRadioButton(tr("Panel"), this);
    radioButtonIR = new QtMaterialRadioButton(tr("IR"), this);
    buttonGroup = new QButtonGroup(this);
    buttonGroup->setExclusive(true);
    buttonGroup->addButton(radioButtonPanel, 0);
    buttonGroup->addButton(radioButtonIR, 1);
    radioButtonPanel->setChecked(true);

    auto* controlGrid = new QGridLayout;
    controlGrid->setSpacing(20);
    controlGrid->setSizeConstraint(QLayout::SetNoConstraint);
    controlGrid->addWidget(new QtMaterialLabel(tr("Control Via "), this), 0, 0);
    controlGrid->addWidget(radioButtonPanel, 0, 1);
    controlGrid->addWidget(radioButtonIR, 0, 2);
    controlGrid->setColumnStretch(3, 1);
    controlGrid->setRowStretch(1, 1);
    pageGrid()->addLayout(controlGrid, 2, 0);

    comboBoxPatch = new QtMaterialComboBox(this);
    comboBoxPatch->setEditable(false);
    // The position in this list gives the stored channel: Patch A is 1 and Patch B is 2.
    comboBoxPatch->addItems({tr("Patch A"), tr("Patch B")});
    comboBoxPatch->setMinimumWidth(200);
    // Panel is checked at the start, so the patch list begins hidden.
    comboBoxPatch->hide();
    addressGrid()->addWidget(comboBoxPatch, 1, 2);

    // clicked comes from a press and not from setChecked(), so resetting or loading the buttons in
    // code doesn't run this slot.
    connect(radioButtonPanel, &QAbstractButton::clicked, this,
            &PageSettingRoomManagerACInformation::radioButtonACType_clicked);
    connect(radioButtonIR, &QAbstractButton::clicked, this,
            &PageSettingRoomManagerACInformation::radioButtonACType_clicked);
}

void PageSettingRoomManagerACInformation::radioButtonACType_clicked()
{
    updateControlView();
}

void PageSettingRoomManagerACInformation::resetControl()
{
    // The group is exclusive, so checking Panel is what unchecks IR.
    radioButtonPanel->setChecked(true);
    radioButtonIR->setChecked(false);
    comboBoxPatch->setCurrentIndex(1);
}

void PageSettingRoomManagerACInformation::loadControl(int type, int channel)
{
    if (type == 1) {
        radioButtonIR->setChecked(true);
        // Channels count from 1 and list positions from 0, so channel 2 selects position 1. A
        // channel outside the list leaves the selection as it was.
        if (channel >= 1 && channel <= comboBoxPatch->count())
            comboBoxPatch->setCurrentIndex(channel - 1);
        return;
    }
    // A type other than 0 or 1 leaves the buttons alone, but its channel still goes to the base
    // class.
    if (type == 0)
        radioButtonPanel->setChecked(true);
    ClimateInformationPage::loadControl(type, channel);
}

void PageSettingRoomManagerACInformation::updateControlView()
{
    numberEdit()->setVisible(radioButtonPanel->isChecked());
    comboBoxPatch->setVisible(radioButtonIR->isChecked());
}

int PageSettingRoomManagerACInformation::controlType() const
{
    return radioButtonIR->isChecked() ? 1 : 0;
}

int PageSettingRoomManagerACInformation::channelValue() const
{
    // The reverse of loadControl(): position 0 is returned as channel 1.
    if (radioButtonIR->isChecked())
        return comboBoxPatch->currentIndex() + 1;
    return ClimateInformationPage::channelValue();
}
