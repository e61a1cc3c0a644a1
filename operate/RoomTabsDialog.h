#pragma once

// A page of one room with a tab per device kind the room has (see RoomTabPages): the form,
// the tab strip, the tab pages of type Tab and the room shown. A subclass connects the strip
// and its entry signal to its own slots.

#include <QGridLayout>
#include <QList>

#include "operate/PageForm.h"
#include "operate/RoomTabPages.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialTabs.h"
#include "shell/MyDialog.h"

template <class Tab>
class RoomTabsDialog : public MyDialog
{
public:
    // Test seams.
    int roomId() const { return room_id; }
    QtMaterialTabs* tabs() const { return tabStrip; }
    Tab* tabPage(int index) const { return pages.value(index); }

protected:
    // className names the form and is the context the tab captions translate in.
    RoomTabsDialog(QString id, QString name, QWidget* parent, const char* className, const RoomTabInfo* tabInfo)
        : MyDialog(id, name, parent), ui(className), context(className), tabInfo(tabInfo)
    {
        tabStrip = new QtMaterialTabs;
        ui.setupUi(this);
    }

    // The tab pages in the order of the tab table, stacked above the strip.
    void setPages(const QList<Tab*>& list)
    {
        pages = list;
        QList<QWidget*> stacked;
        for (QWidget* page : pages)
            stacked << page;
        setLayout(RoomTabPages::stack(stacked, tabStrip));
    }

    // One tab per page for which shown(i) is true, filled for room_id.
    template <class Shown>
    void rebuildTabs(Shown shown)
    {
        RoomTabPages::rebuild(tabStrip, pages, tabInfo, context, room_id, shown);
    }

    // Stops every refresh, then shows and refreshes the page of the tab at index.
    void selectTab(int index)
    {
        emit gl_socket.signalsStopRefresh(false);
        RoomTabPages::select(tabStrip, pages, tabInfo, context, index);
    }

    int room_id = 0;
    QtMaterialTabs* tabStrip = nullptr;
    QList<Tab*> pages;

private:
    PageForm ui;
    const char* context;
    const RoomTabInfo* tabInfo;
};
