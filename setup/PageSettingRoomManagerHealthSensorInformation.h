#pragma once

#include "setup/NamedAddressPage.h"

// "Health Sensor Information": a health sensor's name and bus address.
class PageSettingRoomManagerHealthSensorInformation : public NamedAddressPage
{
    Q_OBJECT

public:
    PageSettingRoomManagerHealthSensorInformation(QString id, QString name, QWidget* parent = nullptr);
};
