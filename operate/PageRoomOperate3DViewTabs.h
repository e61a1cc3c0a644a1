#pragma once

// The tab pages of the room picture page, one per device category: a refresh strip, a
// refresh icon and the room-picture view of the category below them.

#include <QTimer>

#include "shell/MyWidget.h"

class PictureScrollArea;
class QGridLayout;
class QtMaterialLabel;
class RefreshingCtrl;
class RoomPictureView;

class PageRoomOperate3DViewTab : public MyWidget
{
    Q_OBJECT

public:
    // refreshKey holds "%d" for the room id.
    PageRoomOperate3DViewTab(const char* refreshKey, const char* tooltip, QWidget* parent);

    void updatelist(int room_id);
    void startRefresh() override;

    // Test seams.
    int roomId() const { return room_id; }
    QWidget* pictureItem() const { return picture; }
    PictureScrollArea* pictureArea() const { return area; }
    RefreshingCtrl* refreshStrip() const { return refreshingCtrl; }
    QtMaterialLabel* refreshLabel() const { return labelRefresh; }
    bool isRefreshRunning() const { return refreshTimer.isActive(); }

protected:
    // Places the tab's view below the refresh icon, scrolled where the panel is small.
    void setPictureItem(QWidget* item);
    // The view's calls; a tab whose view comes from elsewhere overrides them.
    virtual void viewUpdatelist(int room_id);
    virtual void viewStartRefresh();
    virtual bool viewStatus() const;
    // True when every device of the view answered its last refresh.
    virtual bool viewAnswered() const;

private slots:
    void finishRefresh();
    void labelRefresh_pressed();

private:
    RoomPictureView* view() const;

    const char* key;
    int room_id = 0;
    QTimer refreshTimer;
    RefreshingCtrl* refreshingCtrl = nullptr;
    QtMaterialLabel* labelRefresh = nullptr;
    QWidget* picture = nullptr;
    PictureScrollArea* area = nullptr;
    QGridLayout* grid = nullptr;
};

class PageRoomOperate3DViewLighting : public PageRoomOperate3DViewTab
{
    Q_OBJECT
public:
    explicit PageRoomOperate3DViewLighting(QWidget* parent = nullptr);
};

class PageRoomOperate3DViewAC : public PageRoomOperate3DViewTab
{
    Q_OBJECT
public:
    explicit PageRoomOperate3DViewAC(QWidget* parent = nullptr);
};

class PageRoomOperate3DViewFloorHeat : public PageRoomOperate3DViewTab
{
    Q_OBJECT
public:
    explicit PageRoomOperate3DViewFloorHeat(QWidget* parent = nullptr);
};

// The security sensors' view comes from the security library (RoomDevices hooks); until
// they are installed the tab stays empty and does not refresh.
class PageRoomOperate3DViewSecurityZones : public PageRoomOperate3DViewTab
{
    Q_OBJECT
public:
    explicit PageRoomOperate3DViewSecurityZones(QWidget* parent = nullptr);

protected:
    void viewUpdatelist(int room_id) override;
    void viewStartRefresh() override;
    bool viewStatus() const override;
    bool viewAnswered() const override;

private:
    void createView();
};
