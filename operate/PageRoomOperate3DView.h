#pragma once

// "Operate Room 3D View": one room as its picture with device markers, one tab per category
// present in it (lights, air conditioners, floor heating, security sensors). Every entry
// rebuilds the tabs and selects the first.

#include "operate/RoomTabsDialog.h"

class PageRoomOperate3DViewTab;

class PageRoomOperate3DView : public RoomTabsDialog<PageRoomOperate3DViewTab>
{
    Q_OBJECT

public:
    PageRoomOperate3DView(QString id, QString name, QWidget* parent);

    // Tab captions in their fixed order.
    static QStringList captions();

private slots:
    void slotsPageEnter(QString roomId);
    void currentChanged(int index);
};
