#pragma once

// "Operate Room": one room, one tab per device category present in it.

#include "shell/MyDialog.h"

class PageForm;
class PageRoomOperateTab;
class QtMaterialTabs;

class PageRoomOperate : public MyDialog
{
    Q_OBJECT

public:
    PageRoomOperate(QString id, QString name, QWidget* parent);
    ~PageRoomOperate() override;

    // Tab captions in their fixed order.
    static QStringList captions();

    // Test seams.
    int roomId() const { return room_id; }
    QtMaterialTabs* tabs() const { return tabStrip; }
    PageRoomOperateTab* tabPage(int index) const { return pages.value(index); }

private slots:
    void slotsPageEnter(QString roomId, QString resetTabs);
    void currentChanged(int index);

private:
    int room_id = 0;
    QtMaterialTabs* tabStrip = nullptr;
    QList<PageRoomOperateTab*> pages;
    PageForm* ui = nullptr;
};
