/*
 * Stacks a room's pages in one grid cell above the tab strip and looks up whether the room has a
 * tab's kind.
 */
#include "operate/RoomTabPages.h"

#include <QGridLayout>
#include <QWidget>

#include "store/QueryHelpers.h"

namespace RoomTabPages
{
QGridLayout* stack(const QList<QWidget*>& pages, QWidget* tabStrip)
{
    auto* layout = new QGridLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setSpacing(20);
    for (QWidget* page : pages) {
        // Hidden because the pages share one cell.
        page->hide();
        layout->addWidget(page, 0, 0);
    }
    layout->addWidget(tabStrip, 1, 0);
    layout->setRowStretch(0, 1);
    return layout;
}

bool present(const RoomTabInfo& tab, int roomId)
{
    return isRecordExist(tab.presence, {roomId});
}
} // namespace RoomTabPages
