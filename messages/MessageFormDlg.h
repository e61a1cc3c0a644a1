#pragma once

#include "shell/MyDialog.h"
#include "store/Records.h"

#include <QList>
#include <QPair>

class QtMaterialComboBox;
class QtMaterialFlatButton;
class QtMaterialIconButton;
class QtMaterialLabel;
class QtMaterialLineEdit;

// What the alarm pop-up and the message editor share: a frameless rounded dialog with a close
// button, a title and the message form, showing one message record.
class MessageFormDlg : public MyDialog
{
    Q_OBJECT

public:
    QtMaterialLabel* pictureLabel() const { return labelPicture; }
    QtMaterialLineEdit* recvTimeEdit() const { return lineEditRecvTime; }
    QtMaterialLineEdit* roomEdit() const { return lineEditRoom; }
    QtMaterialLineEdit* panelEdit() const { return lineEditPanel; }
    QtMaterialLineEdit* messageEdit() const { return lineEditMessage; }
    QtMaterialComboBox* statusCombo() const { return comboBoxStatus; }
    QtMaterialLineEdit* remarkEdit() const { return lineEditRemark; }
    QtMaterialIconButton* closeButton() const { return pushButtonClose; }

protected:
    // The frame, the close button, the title and the form fields (picture pictureSide pixels square).
    MessageFormDlg(const QString& title, int pictureSide, QWidget* parent);

    // The close button, the title, the form with its extra rows, then the buttons in a row.
    void layOutDialog(const QList<QtMaterialFlatButton*>& buttons,
                      const QList<QPair<QString, QWidget*>>& extraRows = {});
    // Shows the record in the form; the picture is read from picturePath(icon name).
    void showRecord(const messageRecord& record);
    virtual QString picturePath(const QString& iconName) const = 0;

    void paintEvent(QPaintEvent* event) override;

    QtMaterialIconButton* pushButtonClose;
    QtMaterialLabel* labelTitle;
    QtMaterialLabel* labelPicture;
    QtMaterialLineEdit* lineEditRecvTime;
    QtMaterialLineEdit* lineEditRoom;
    QtMaterialLineEdit* lineEditPanel;
    QtMaterialLineEdit* lineEditMessage;
    QtMaterialComboBox* comboBoxStatus;
    QtMaterialLineEdit* lineEditRemark;
};
