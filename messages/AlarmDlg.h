#pragma once

#include "shell/MyDialog.h"
#include "store/Records.h"

#include <QList>

class QtMaterialComboBox;
class QtMaterialFlatButton;
class QtMaterialIconButton;
class QtMaterialLabel;
class QtMaterialLineEdit;

// The pop-up of newly arrived alarm messages: pages through them with Prev and Next and
// stores every collected alarm with Ok.
class AlarmDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit AlarmDlg(QWidget* parent = nullptr);
    ~AlarmDlg() override;

    void append(messageRecord record);
    void clear();
    void showMessageRecord();
    void setMessageRecord();

    int getCurrentIndex() const { return currentIndex; }
    messageRecord getCurrentRecord() const { return currentRecord; }
    QList<messageRecord> getRecords() const { return records; }

    QtMaterialLabel* pictureLabel() const { return labelPicture; }
    QtMaterialLineEdit* recvTimeEdit() const { return lineEditRecvTime; }
    QtMaterialLineEdit* roomEdit() const { return lineEditRoom; }
    QtMaterialLineEdit* panelEdit() const { return lineEditPanel; }
    QtMaterialLineEdit* messageEdit() const { return lineEditMessage; }
    QtMaterialComboBox* statusCombo() const { return comboBoxStatus; }
    QtMaterialLineEdit* remarkEdit() const { return lineEditRemark; }
    QtMaterialLabel* positionLabel() const { return labelPosition; }
    QtMaterialFlatButton* prevButton() const { return pushButtonPrev; }
    QtMaterialFlatButton* okButton() const { return pushButtonOk; }
    QtMaterialFlatButton* nextButton() const { return pushButtonNext; }
    QtMaterialIconButton* closeButton() const { return pushButtonClose; }

public slots:
    void pushButtonPrev_clicked();
    void pushButtonNext_clicked();
    void pushButtonOk_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void storeCurrentInList();
    void showPosition();

    int currentIndex;
    messageRecord currentRecord;
    QList<messageRecord> records;

    QtMaterialIconButton* pushButtonClose;
    QtMaterialLabel* labelTitle;
    QtMaterialLabel* labelPicture;
    QtMaterialLineEdit* lineEditRecvTime;
    QtMaterialLineEdit* lineEditRoom;
    QtMaterialLineEdit* lineEditPanel;
    QtMaterialLineEdit* lineEditMessage;
    QtMaterialComboBox* comboBoxStatus;
    QtMaterialLineEdit* lineEditRemark;
    QtMaterialLabel* labelPosition;
    QtMaterialFlatButton* pushButtonPrev;
    QtMaterialFlatButton* pushButtonOk;
    QtMaterialFlatButton* pushButtonNext;
};
