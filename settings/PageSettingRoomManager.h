#pragma once

#include "shell/MyDialog.h"

#include <QList>

class ManagerItem;
class QGridLayout;
class QtMaterialCanvas;
class QtMaterialGroupBox;

// "Rooms Manager": one tile per room, captioned region-floor-room, and the add tile. A room
// tile opens the room editor; its delete icon removes the room after a question.
class PageSettingRoomManager : public MyDialog
{
    Q_OBJECT

public:
    PageSettingRoomManager(QString id, QString name, QWidget* parent);
    ~PageSettingRoomManager() override;

    // The tiles in grid order, the add tile last; empty before the first build.
    QList<ManagerItem*> tiles() const;
    QGridLayout* grid() const { return m_grid; }

public slots:
    void slotsPageEnter();
    void updatelist();
    void slotsEdit(int type, int id);
    void slotsDelete(int type, int id);

private:
    QtMaterialGroupBox* groupBox;
    QtMaterialCanvas* canvas;
    QGridLayout* m_grid = nullptr;
    QList<ManagerItem*> m_tiles;
};
