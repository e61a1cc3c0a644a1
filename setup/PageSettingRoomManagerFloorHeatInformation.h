#pragma once

#include "setup/ClimateInformationPage.h"

// "Floor Heat Information": adds or edits one of the room's two floor-heating channels
// (numbers 2 and 3), always stored with control type 0.
class PageSettingRoomManagerFloorHeatInformation : public ClimateInformationPage
{
    Q_OBJECT

public:
    PageSettingRoomManagerFloorHeatInformation(QString id, QString name, QWidget* parent);
};
