#pragma once

#include "shell/MyDialog.h"

#include <QList>

class QGridLayout;
class QtMaterialGroupBox;
class QtMaterialIconButton;

// A frameless chooser: a close icon over a scrolling list of rows, one of them marked;
// the subclasses accept the dialog when a row is pressed.
class ChooserDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit ChooserDlg(QWidget* parent = nullptr);
    ~ChooserDlg() override;

    // Index of the marked row, -1 when none.
    int markedRow() const { return marked; }
    QtMaterialIconButton* closeButton() const { return pushButtonClose; }

protected:
    // Puts the rows in the list from the top, replacing any earlier ones.
    void setRows(const QList<QWidget*>& rows, int markedRow);
    QGridLayout* frameLayout() const { return frame; }
    void paintEvent(QPaintEvent* event) override;

private:
    QtMaterialIconButton* pushButtonClose;
    QtMaterialGroupBox* groupBox;
    QGridLayout* frame;
    int marked = -1;
};
