/*
 * Builds one row per network style, marks the one equal to netStyle, and ends the dialog with
 * acceptance as soon as a row reports a style.
 */
#include "settings/NetworkStyleDlg.h"

#include "shell/NetworkStyleItem.h"

NetworkStyleDlg::NetworkStyleDlg(QWidget* parent) : ChooserDlg(parent), netStyle(NetLocalNetwork)
{
    // Rows have no width of their own: start as wide as the other choosers.
    resize(400, 240);
    setFixedHeight(240);
}

NetworkStyleDlg::~NetworkStyleDlg() = default;

void NetworkStyleDlg::initDlgCtrl()
{
    items.clear();
    QList<QWidget*> rowWidgets;
    // Stays -1 if netStyle equals none of the three styles.
    int markedIndex = -1;
    const NetStyle styles[] = {NetLocalNetwork, NetCloudServer, NetDNSServer};
    for (int row = 0; row < 3; ++row) {
        const bool selected = styles[row] == netStyle;
        NetworkStyleItem* item = new NetworkStyleItem(styles[row], selected, nullptr);
        connect(item, &NetworkStyleItem::signalsNetworkChanged, this, &NetworkStyleDlg::slotsNetworkChanged);
        items.append(item);
        rowWidgets.append(item);
        if (selected)
            markedIndex = row;
    }
    setRows(rowWidgets, markedIndex);
}

void NetworkStyleDlg::slotsNetworkChanged(NetStyle style)
{
    // Stored before accept, because accept ends exec and the caller then reads netStyle.
    netStyle = style;
    accept();
}
