#pragma once

#include "shell/MyDialog.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QtMaterialFlatButton;
class QtMaterialIconButton;
class QtMaterialLabel;

// The frame of the project transfer dialogs: the percent label and the close icon on top,
// a picture, a tip, one middle row of the dialog's own and two buttons side by side (the
// first one red), on a dark rounded background. The parts are made in that order.
class ProjectTransferDlg : public MyDialog
{
    Q_OBJECT

public:
    QtMaterialIconButton* closeButton() const { return pushButtonClose; }
    QtMaterialLabel* percentLabel() const { return labelPercent; }

public slots:
    void slotsReplyPercent(int percent);

protected:
    explicit ProjectTransferDlg(QWidget* parent);

    // The picture, the tip and the percent label.
    void addHeader(const QString& picture, const QString& tip);
    // The close icon and the two buttons.
    void addButtons(const QString& firstText, QtMaterialFlatButton*& first, const QString& secondText,
                    QtMaterialFlatButton*& second);
    // Lays the parts out with the middle row between the tip and the buttons.
    void layOut(QWidget* middle);
    void layOut(QLayout* middle);

    void paintEvent(QPaintEvent* event) override;
    // Closing or hiding the dialog ends its transfer.
    void hideEvent(QHideEvent* event) override;
    // Ends a running transfer or wait: nothing of it is kept, and nothing follows from it.
    virtual void cancelTransfer() = 0;

    QLabel* labelPicture = nullptr;
    QtMaterialLabel* labelTip = nullptr;
    QtMaterialLabel* labelPercent = nullptr;
    QtMaterialIconButton* pushButtonClose = nullptr;

private:
    // The rows above the middle one.
    QGridLayout* topRows();
    // The buttons' row below the middle one, the stretch and the size.
    void bottomRows(QGridLayout* layout);

    QtMaterialFlatButton* m_first = nullptr;
    QtMaterialFlatButton* m_second = nullptr;
    QHBoxLayout* m_buttons = nullptr;
};
