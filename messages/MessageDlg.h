#pragma once

#include "shell/MyDialog.h"
#include "store/Records.h"

class QtMaterialComboBox;
class QtMaterialFlatButton;
class QtMaterialIconButton;
class QtMaterialLabel;
class QtMaterialLineEdit;

// Shows one logged panel message and stores its handling: status, remark and time.
class MessageDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit MessageDlg(QWidget* parent = nullptr);
    ~MessageDlg() override;

    messageRecord record;

    // Fills the controls from record; call after record is written, before the run.
    void initDlgCtrl();

    QtMaterialLabel* pictureLabel() const { return labelPicture; }
    QtMaterialLineEdit* recvTimeEdit() const { return lineEditRecvTime; }
    QtMaterialLineEdit* roomEdit() const { return lineEditRoom; }
    QtMaterialLineEdit* panelEdit() const { return lineEditPanel; }
    QtMaterialLineEdit* messageEdit() const { return lineEditMessage; }
    QtMaterialComboBox* statusCombo() const { return comboBoxStatus; }
    QtMaterialLineEdit* remarkEdit() const { return lineEditRemark; }
    QtMaterialFlatButton* okButton() const { return pushButtonOk; }
    QtMaterialFlatButton* cancelButton() const { return pushButtonCancel; }
    QtMaterialIconButton* closeButton() const { return pushButtonClose; }

public slots:
    void pushButtonOk_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QtMaterialIconButton* pushButtonClose;
    QtMaterialLabel* labelTitle;
    QtMaterialLabel* labelPicture;
    QtMaterialLineEdit* lineEditRecvTime;
    QtMaterialLineEdit* lineEditRoom;
    QtMaterialLineEdit* lineEditPanel;
    QtMaterialLineEdit* lineEditMessage;
    QtMaterialComboBox* comboBoxStatus;
    QtMaterialLineEdit* lineEditRemark;
    QtMaterialFlatButton* pushButtonOk;
    QtMaterialFlatButton* pushButtonCancel;
};
