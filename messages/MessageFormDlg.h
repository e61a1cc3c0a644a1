#pragma once

#include "shell/MyDialog.h"
#include "store/Records.h"

#include <QList>
#include <QPair>
#include <QRect>

class QtMaterialCanvas;
class QtMaterialComboBox;
class QtMaterialFlatButton;
class QtMaterialIconButton;
class QtMaterialLabel;
class QtMaterialLineEdit;

// What the alarm pop-up and the message editor share: a frameless rounded dialog with a close
// button, a title and the message form, showing one message record. Each time it is shown it
// is fitted into its screen and centred there: the form scrolls when the screen is too low
// for it, while the title and the buttons stay in sight.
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
    QtMaterialCanvas* formCanvas() const { return canvasForm; }

    // The area the dialog is fitted into when shown; an empty one (the default) stands for the
    // available geometry of its screen.
    void setScreenArea(const QRect& area) { screenArea = area; }
    void setVisible(bool visible) override;

    static constexpr int kMinimumWidth = 800;
    static constexpr int kMinimumHeight = 600;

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

private:
    void fitToScreen();

    QRect screenArea;
    QtMaterialCanvas* canvasForm = nullptr;
};
