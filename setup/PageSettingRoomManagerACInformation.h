#pragma once

#include "setup/ClimateInformationPage.h"

class QButtonGroup;
class QtMaterialComboBox;
class QtMaterialRadioButton;

// "AC Information": adds or edits one of the room's two air conditioners, controlled
// through a panel (its AC number) or by infrared (its patch).
class PageSettingRoomManagerACInformation : public ClimateInformationPage
{
    Q_OBJECT

public:
    PageSettingRoomManagerACInformation(QString id, QString name, QWidget* parent);

    QtMaterialRadioButton* panelButton() const { return radioButtonPanel; }
    QtMaterialRadioButton* irButton() const { return radioButtonIR; }
    QtMaterialComboBox* patchList() const { return comboBoxPatch; }

public slots:
    void radioButtonACType_clicked();

protected:
    void resetControl() override;
    void loadControl(int type, int channel) override;
    void updateControlView() override;
    int controlType() const override;
    int channelValue() const override;

private:
    QtMaterialRadioButton* radioButtonPanel;
    QtMaterialRadioButton* radioButtonIR;
    QButtonGroup* buttonGroup;
    QtMaterialComboBox* comboBoxPatch;
};
