#pragma once

// What the room operation page and the room picture page share: a tab per device kind the
// room has, the kinds' pages stacked above the tab strip, and only the chosen tab's page shown
// and refreshing.

#include <QCoreApplication>
#include <QList>
#include <QStringList>

#include "material/QtMaterialTabs.h"

class QGridLayout;
class QWidget;

struct RoomTabInfo
{
    const char* caption;
    const char* icon;
    const char* presence; // a row of the kind in the room (one bound room_id)
};

namespace RoomTabPages
{
// The tabs both pages start with.
inline constexpr RoomTabInfo kLightingTab = {"Lighting", ":/myImages/png/edit_room/icon-room-lighting.png",
                                             "select id from tbl_light where room_id=?"};
inline constexpr RoomTabInfo kAcTab = {"AC", ":/myImages/png/edit_room/icon-room-ac.png",
                                       "select id from tbl_air_conditioner where room_id=? and "
                                       "air_conditioner_no<=1 order by air_conditioner_no asc"};
inline constexpr RoomTabInfo kFloorHeatTab = {"Floor Heat", ":/myImages/png/edit_room/icon-room-floorheat.png",
                                              "select id from tbl_air_conditioner where room_id=? and "
                                              "air_conditioner_no>1 order by air_conditioner_no asc"};

// The pages stacked in row 0 (hidden), the tab strip in row 1.
QGridLayout* stack(const QList<QWidget*>& pages, QWidget* tabStrip);
// True when the room has a row of the tab's kind.
bool present(const RoomTabInfo& tab, int roomId);

template <int N>
QStringList captions(const RoomTabInfo (&tabs)[N])
{
    QStringList list;
    for (const RoomTabInfo& t : tabs)
        list << t.caption;
    return list;
}

// Rebuilds the strip: one tab per page whose kind the room has (shown(i) decides), the page
// filled for the room; the others hidden. The first tab is chosen.
template <class Page, class Shown>
void rebuild(QtMaterialTabs* strip, const QList<Page*>& pages, const RoomTabInfo* tabs, const char* context,
             int roomId, Shown shown)
{
    strip->clear();
    for (int i = 0; i < pages.size(); ++i) {
        if (shown(i)) {
            strip->addTab(QCoreApplication::translate(context, tabs[i].icon),
                          QCoreApplication::translate(context, tabs[i].caption));
            pages[i]->updatelist(roomId);
        } else {
            pages[i]->hide();
        }
    }
    if (strip->count() > 0)
        strip->setCurrentIndex(0);
}

// Shows the page of the strip's tab at index and starts its refresh; hides the others.
template <class Page>
void select(QtMaterialTabs* strip, const QList<Page*>& pages, const RoomTabInfo* tabs, const char* context,
            int index)
{
    const QString text = strip->tabText(index);
    for (int i = 0; i < pages.size(); ++i) {
        const bool match = text == QCoreApplication::translate(context, tabs[i].caption);
        pages[i]->setVisible(match);
        if (match)
            pages[i]->startRefresh();
    }
}
} // namespace RoomTabPages
