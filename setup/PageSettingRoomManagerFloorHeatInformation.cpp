/*
 * Gives ClimateInformationPage the class name, the floor-heating captions and the text for a
 * failed save; the constructor adds no behaviour of its own.
 */
#include "setup/PageSettingRoomManagerFloorHeatInformation.h"

PageSettingRoomManagerFloorHeatInformation::PageSettingRoomManagerFloorHeatInformation(QString id, QString name,
                                                                                       QWidget* parent)
    : ClimateInformationPage(id, name, parent, "PageSettingRoomManagerFloorHeatInformation", tr("Floor Heat Name"),
                             tr("Floor Heat NO"), false, tr("Failed to save the floor heating!"))
{
}
