#pragma once

#include "shell/MyDialog.h"

class QtMaterialFlatButton;
class QtMaterialLineEdit;
class SetupPageForm;

// A page that adds or edits one device row of a room made of a name and a bus address
// (subnet id, device id). Save stores it and returns to "Edit Room".
class NamedAddressPage : public MyDialog
{
    Q_OBJECT

public:
    ~NamedAddressPage() override;

    int roomId() const { return m_roomId; }
    int deviceRowId() const { return m_id; }
    bool rowExists() const { return m_rowExists; }
    QtMaterialLineEdit* nameEdit() const { return lineEditName; }
    QtMaterialLineEdit* subnetEdit() const { return lineEditSubnetId; }
    QtMaterialLineEdit* deviceEdit() const { return lineEditDeviceId; }
    QtMaterialFlatButton* saveButton() const { return pushButtonSave; }

public slots:
    void slotsPageEnter(QString deviceId, QString roomId);
    void textChanged(QString text);
    void pushButtonSave_clicked();

protected:
    // table: the device table; idColumn/remarkColumn: its id and name columns.
    NamedAddressPage(QString id, QString name, QWidget* parent, const char* className, const QString& table,
                     const QString& idColumn, const QString& remarkColumn);

    // Stores the checked input; false leaves the page as it is (the subclass told the user why).
    virtual bool save(const QString& name, int subnet, int device);

    bool insertRow(const QString& name, int subnet, int device);
    bool updateRow(const QString& name, int subnet, int device);

    const QString m_table;
    const QString m_idColumn;
    const QString m_remarkColumn;

private:
    int m_roomId = 0;
    int m_id = 0;
    bool m_rowExists = false;
    QtMaterialFlatButton* pushButtonSave;
    QtMaterialLineEdit* lineEditName;
    QtMaterialLineEdit* lineEditSubnetId;
    QtMaterialLineEdit* lineEditDeviceId;
    SetupPageForm* ui;
};
