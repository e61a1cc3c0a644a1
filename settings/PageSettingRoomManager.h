#pragma once

#include "settings/ManagerTilePage.h"

// "Rooms Manager": one tile per room, captioned region-floor-room, and the add tile. A room
// tile opens the room editor; its delete icon removes the room after a question.
class PageSettingRoomManager : public ManagerTilePage
{
    Q_OBJECT

public:
    PageSettingRoomManager(QString id, QString name, QWidget* parent);
    ~PageSettingRoomManager() override;

public slots:
    void updatelist() override;
    void slotsEdit(int type, int id) override;
    void slotsDelete(int type, int id) override;
};
