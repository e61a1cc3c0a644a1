#pragma once

#include "shell/MyDialog.h"
#include "store/Records.h"

#include <QList>

class NetworkStyleItem;
class QtMaterialGroupBox;
class QtMaterialIconButton;

// Chooser of the current project's network style; a press on a row accepts it.
class NetworkStyleDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit NetworkStyleDlg(QWidget* parent = nullptr);
    ~NetworkStyleDlg() override;

    // One row per style, the one of netStyle marked.
    void initDlgCtrl();

    QList<NetworkStyleItem*> rows() const { return items; }
    // Index of the marked row, -1 when none.
    int markedRow() const { return marked; }
    QtMaterialIconButton* closeButton() const { return pushButtonClose; }

    // Set by the caller before initDlgCtrl; the chosen style after an accepted run.
    NetStyle netStyle;

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void slotsNetworkChanged(NetStyle netStyle);

private:
    QtMaterialIconButton* pushButtonClose;
    QtMaterialGroupBox* groupBox;
    QList<NetworkStyleItem*> items;
    int marked = -1;
};
