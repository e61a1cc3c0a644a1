#pragma once

#include "shell/MyDialog.h"

class PageForm;
class QtMaterialLineEdit;

// The "About" page: the maker, the software and database versions, and the vendor's
// name and phone kept in the settings file.
class PageSettingAbout : public MyDialog
{
    Q_OBJECT

public:
    PageSettingAbout(QString id, QString name, QWidget* parent);
    ~PageSettingAbout() override;

    static constexpr double kSoftwareVersion = 3.07;

    QtMaterialLineEdit* nameEdit() const { return lineEditName; }
    QtMaterialLineEdit* phoneEdit() const { return lineEditPhone; }

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void editingFinished();
    void pushButtonCheckForUpdate_clicked();

private:
    QtMaterialLineEdit* lineEditName;
    QtMaterialLineEdit* lineEditPhone;
    PageForm* ui;
};
