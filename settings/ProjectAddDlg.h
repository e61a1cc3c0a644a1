#pragma once

#include "shell/MyDialog.h"

class QtMaterialFlatButton;
class QtMaterialIconButton;
class QtMaterialLabel;
class QtMaterialLineEdit;

// Creates a new, empty project under a typed name: its list entry, folder and database.
// Accepted when the project was created; the current project stays current.
class ProjectAddDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit ProjectAddDlg(QWidget* parent = nullptr);
    ~ProjectAddDlg() override;

    QtMaterialLineEdit* nameEdit() const { return lineEditName; }
    QtMaterialFlatButton* addButton() const { return pushButtonAdd; }
    QtMaterialFlatButton* cancelButton() const { return pushButtonCancel; }
    QtMaterialIconButton* closeButton() const { return pushButtonClose; }

public slots:
    void pushButtonAdd_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QtMaterialIconButton* pushButtonClose;
    QtMaterialLabel* labelTitle;
    QtMaterialLineEdit* lineEditName;
    QtMaterialFlatButton* pushButtonCancel;
    QtMaterialFlatButton* pushButtonAdd;
};
