#pragma once

// "Operate Room": one room, one tab per device category present in it.

#include "operate/RoomTabsDialog.h"

class PageRoomOperateTab;

class PageRoomOperate : public RoomTabsDialog<PageRoomOperateTab>
{
    Q_OBJECT

public:
    PageRoomOperate(QString id, QString name, QWidget* parent);

    // Tab captions in their fixed order.
    static QStringList captions();

private slots:
    void slotsPageEnter(QString roomId, QString resetTabs);
    void currentChanged(int index);
};
