/*
 * Binds NamedAddressPage to tbl_health_sensor by naming its id and remark columns, so the base
 * page knows where a sensor's data belongs.
 */
#include "setup/PageSettingRoomManagerHealthSensorInformation.h"

PageSettingRoomManagerHealthSensorInformation::PageSettingRoomManagerHealthSensorInformation(QString id, QString name,
                                                                                             QWidget* parent)
    : NamedAddressPage(id, name, parent, "PageSettingRoomManagerHealthSensorInformation", "tbl_health_sensor",
                       "health_sensor_id", "health_sensor_remark")
{
}
