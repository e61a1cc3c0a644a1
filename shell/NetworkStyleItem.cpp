/*
 * Paints one network choice as a row and reports a press on it. The base widget's press signal
 * arrives at slotsPressed, which sends it on with the row's style. The mark is set at construction
 * and has no setter.
 */
#include "NetworkStyleItem.h"

#include "shell/ChoiceTilePainting.h"

NetworkStyleItem::NetworkStyleItem(NetStyle style, bool selected, QWidget* parent)
    : DynamicWidget(QColor(31, 41, 51), parent), m_style(style), m_selected(selected)
{
    setFixedHeight(40);
    connect(this, &DynamicWidget::signalsPressed, this, &NetworkStyleItem::slotsPressed);
}

QString NetworkStyleItem::picturePath(NetStyle style)
{
    if (style == NetDNSServer)
        return tr(":/myImages/png/network/icon-connection-dnsserver.png");
    if (style == NetCloudServer)
        return tr(":/myImages/png/network/icon-connection-cloudserver.png");
    // Any style other than the two above gets the local network picture, as in styleText.
    return tr(":/myImages/png/network/icon-connection-localnetwork.png");
}

QString NetworkStyleItem::styleText(NetStyle style)
{
    if (style == NetDNSServer)
        return tr("DNS Server");
    if (style == NetCloudServer)
        return tr("Cloud Server");
    return tr("Local Network");
}

void NetworkStyleItem::slotsPressed()
{
    emit signalsNetworkChanged(m_style);
}

void NetworkStyleItem::paintEvent(QPaintEvent* event)
{
    // The base paints first, so that the picture and text land on top.
    DynamicWidget::paintEvent(event);
    ChoiceTilePainting::paintRow(this, picturePath(m_style), m_selected, styleText(m_style));
}
