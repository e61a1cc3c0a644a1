#pragma once

#include "settings/ChooserDlg.h"
#include "store/Records.h"

class NetworkStyleItem;

// Chooser of the current project's network style; a press on a row accepts it.
class NetworkStyleDlg : public ChooserDlg
{
    Q_OBJECT

public:
    explicit NetworkStyleDlg(QWidget* parent = nullptr);
    ~NetworkStyleDlg() override;

    // One row per style, the one of netStyle marked.
    void initDlgCtrl();

    QList<NetworkStyleItem*> rows() const { return items; }

    // Set by the caller before initDlgCtrl; the chosen style after an accepted run.
    NetStyle netStyle;

private slots:
    void slotsNetworkChanged(NetStyle netStyle);

private:
    QList<NetworkStyleItem*> items;
};
