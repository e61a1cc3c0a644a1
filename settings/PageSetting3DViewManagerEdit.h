#pragma once

#include "shell/MyDialog.h"

class PageSetting3DViewManagerAC;
class PageSetting3DViewManagerFloorHeat;
class PageSetting3DViewManagerLighting;
class PageSetting3DViewManagerSecurityZones;
class PictureScrollArea;
class PlacementCanvas;
class QtMaterialLabel;
class QtMaterialTabs;

// "3D View Setting": one room's picture with a button that changes it, and one tab per device
// kind the room has, each over the canvas on which that kind's markers are placed.
class PageSetting3DViewManagerEdit : public MyDialog
{
    Q_OBJECT

public:
    PageSetting3DViewManagerEdit(QString id, QString name, QWidget* parent);
    ~PageSetting3DViewManagerEdit() override;

    void setIconName(QString iconName);
    bool eventFilter(QObject* watched, QEvent* event) override;

    int roomId() const { return m_roomId; }
    QtMaterialTabs* tabBar() const { return tabs; }
    QtMaterialLabel* pictureButton() const { return labelPicture; }
    PageSetting3DViewManagerLighting* lightingCanvas() const { return lighting; }
    PageSetting3DViewManagerAC* acCanvas() const { return ac; }
    PageSetting3DViewManagerFloorHeat* floorHeatCanvas() const { return floorHeat; }
    PageSetting3DViewManagerSecurityZones* securityCanvas() const { return security; }

public slots:
    void slotsPageEnter(QString roomId);
    void currentChanged(int index);

private:
    void changePicture();
    void storeIconName(const QString& iconName);
    PlacementCanvas* canvasAt(int row) const;

    int m_roomId = 0;
    QtMaterialTabs* tabs;
    QtMaterialLabel* labelPicture;
    PageSetting3DViewManagerLighting* lighting;
    PageSetting3DViewManagerAC* ac;
    PageSetting3DViewManagerFloorHeat* floorHeat;
    PageSetting3DViewManagerSecurityZones* security;
    PictureScrollArea* pictureArea;
};
