#pragma once

// "Operate Room 3D View": one room as its picture with device markers, one tab per category
// present in it (lights, air conditioners, floor heating, security sensors). Every entry
// rebuilds the tabs and selects the first.

#include "shell/MyDialog.h"

class PageForm;
class PageRoomOperate3DViewTab;
class QtMaterialTabs;

class PageRoomOperate3DView : public MyDialog
{
    Q_OBJECT

public:
    PageRoomOperate3DView(QString id, QString name, QWidget* parent);
    ~PageRoomOperate3DView() override;

    // Tab captions in their fixed order.
    static QStringList captions();

    // Test seams.
    int roomId() const { return room_id; }
    QtMaterialTabs* tabs() const { return tabStrip; }
    PageRoomOperate3DViewTab* tabPage(int index) const { return pages.value(index); }

private slots:
    void slotsPageEnter(QString roomId);
    void currentChanged(int index);

private:
    int room_id = 0;
    QtMaterialTabs* tabStrip = nullptr;
    QList<PageRoomOperate3DViewTab*> pages;
    PageForm* ui = nullptr;
};
