#pragma once

#include "settings/ManagerTilePage.h"

// "3D View Manager": one tile per room with the room's picture; a tile opens "3D View Setting"
// for its room. A room without a picture row gets "3d_view_01" here.
class PageSetting3DViewManager : public ManagerTilePage
{
    Q_OBJECT

public:
    PageSetting3DViewManager(QString id, QString name, QWidget* parent);
    ~PageSetting3DViewManager() override;

public slots:
    void updatelist() override;
    void slotsEdit(int type, int id) override;
};
