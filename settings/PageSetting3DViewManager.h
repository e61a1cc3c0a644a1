#pragma once

#include "shell/MyDialog.h"

#include <QList>

class ManagerItem;
class QGridLayout;
class QtMaterialCanvas;
class QtMaterialGroupBox;

// "3D View Manager": one tile per room with the room's picture; a tile opens "3D View Setting"
// for its room. A room without a picture row gets "3d_view_01" here.
class PageSetting3DViewManager : public MyDialog
{
    Q_OBJECT

public:
    PageSetting3DViewManager(QString id, QString name, QWidget* parent);
    ~PageSetting3DViewManager() override;

    // The tiles in grid order; empty before the first build.
    QList<ManagerItem*> tiles() const { return m_tiles; }
    QGridLayout* grid() const { return m_grid; }

public slots:
    void slotsPageEnter();
    void updatelist();
    void slotsEdit(int type, int id);

private:
    QtMaterialGroupBox* groupBox;
    QtMaterialCanvas* canvas;
    QGridLayout* m_grid = nullptr;
    QList<ManagerItem*> m_tiles;
};
