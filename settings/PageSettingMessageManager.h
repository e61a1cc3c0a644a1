#pragma once

#include "shell/MyDialog.h"

#include <QList>

class ManagerItem;
class QGridLayout;
class QtMaterialCanvas;
class QtMaterialGroupBox;

// "Message Manager": one tile per universal switch message and the add tile. A message
// tile opens the message editor; its delete icon removes the message with its records.
class PageSettingMessageManager : public MyDialog
{
    Q_OBJECT

public:
    PageSettingMessageManager(QString id, QString name, QWidget* parent);
    ~PageSettingMessageManager() override;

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
