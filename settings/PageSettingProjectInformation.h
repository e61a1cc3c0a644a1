#pragma once

#include "shell/MyDialog.h"

class QtMaterialFlatButton;
class QtMaterialLabel;
class QtMaterialLineEdit;

// The "Project Information" page: a project's electricity price and valid indoor
// temperature range in the project list. The name is shown, never edited.
class PageSettingProjectInformation : public MyDialog
{
    Q_OBJECT

public:
    PageSettingProjectInformation(QString id, QString name, QWidget* parent);

    QtMaterialLineEdit* projectNameEdit() const { return lineEditProjectName; }
    QtMaterialLineEdit* electricityPriceEdit() const { return lineEditElectricityPrice; }
    QtMaterialLineEdit* temperatureLowEdit() const { return lineEditTemperatureLow; }
    QtMaterialLineEdit* temperatureHighEdit() const { return lineEditTemperatureHigh; }
    QtMaterialFlatButton* saveButton() const { return pushButtonSave; }

private slots:
    void slotsPageEnter(QString projectName);
    void pushButtonSave_clicked();

private:
    QtMaterialLineEdit* lineEditProjectName;
    QtMaterialLineEdit* lineEditElectricityPrice;
    QtMaterialLineEdit* lineEditTemperatureLow;
    QtMaterialLineEdit* lineEditTemperatureHigh;
    QtMaterialFlatButton* pushButtonSave;
};
