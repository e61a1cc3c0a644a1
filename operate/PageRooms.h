#pragma once

// The room tile pages: "Rooms" (room pictures, opening "Operate Room") and "3D View" (3D view
// pictures, opening "Operate Room 3D View"). Both rebuild their tiles on every entry.

#include "shell/MyDialog.h"

class ManagerItem;
class PageForm;
class QGridLayout;
class QtMaterialGroupBox;

class PageRoomTiles : public MyDialog
{
    Q_OBJECT

public:
    PageRoomTiles(const char* className, int tileKind, QString id, QString name, QWidget* parent);
    ~PageRoomTiles() override;

    void updatelist();
    // Test seams.
    QList<ManagerItem*> tiles() const;
    QGridLayout* tileGrid() const;

private slots:
    void slotsPageEnter();
    void slotsEdit(int type, int id);

private:
    QString pictureOf(int roomId, const QString& iconName);

    int tileKind;
    QtMaterialGroupBox* listBox = nullptr;
    PageForm* ui = nullptr;
};

class PageRooms : public PageRoomTiles
{
    Q_OBJECT
public:
    PageRooms(QString id, QString name, QWidget* parent);
};

class Page3DView : public PageRoomTiles
{
    Q_OBJECT
public:
    Page3DView(QString id, QString name, QWidget* parent);
};
