#pragma once

// Shared plain records and code sets. Every record is a fixed-layout value type:
// zero it (memset or `T r{}`) before filling, copy it by value.

#include <QMetaType>
#include <cstdint>
#include <ctime>

// Network style of a project (project list "network_type").
enum NetStyle {
    NetLocalNetwork = 0,   // "Local Network"
    NetCloudServer = 1,    // "Cloud Server"
    NetDNSServer = 2       // "DNS Server"
};

// Device category of a room strip / category page.
enum roomDeviceKind {
    RoomDeviceLighting = 0,
    RoomDeviceAC = 1,
    RoomDeviceFloorHeat = 2,
    RoomDeviceSecurity = 3,
    RoomDeviceEnergyMeter = 4,
    RoomDeviceMoods = 5,
    RoomDeviceWeatherStation = 6,
    RoomDeviceHealthSensor = 7,
    RoomDeviceWaterManager = 8,
    RoomDeviceRUR = 9
};

// Kind of a ManagerItem tile.
enum ManagerItemKind {
    ManagerItemAdd = 0,
    ManagerItemRoom = 1,
    ManagerItem3DView = 2,
    ManagerItemMessage = 3,
    ManagerItemLight = 4,
    ManagerItemAC = 5,
    ManagerItemFloorHeat = 6,
    ManagerItemSensor = 7,
    ManagerItemHealthSensor = 8,
    ManagerItemMood = 9,
    ManagerItemWaterManager = 10,
    ManagerItemPanel = 11,
    ManagerItemRURChannel = 12
};

enum ScheduleType {
    ScheduleLight = 0,
    ScheduleAC = 1,
    ScheduleFloorHeat = 2
};

enum securityMode {
    SecuritySilentPanic = 0,
    SecurityVacation = 1,
    SecurityAway = 2,
    SecurityNight = 3,
    SecurityPanic = 4,
    SecurityDisarm = 6
};

// One light; index 0 is the main row, 1..3 the rows with rgb 2, 3, 4.
struct light {
    int32_t light_id;
    int32_t light_type;
    int32_t us_id;
    int32_t fade;
    int32_t room_id;
    int32_t rgb[4];
    int32_t last_brightness[4];
    int32_t brightness[4];
    int32_t subnet_id[4];
    int32_t device_id[4];
    int32_t channel[4];
    int32_t original_type[4];
    char version[4][64];
    char icon_name_of_light_on[64];
    char icon_name_of_light_off[64];
    char light_remark[128];
};

// One tbl_air_conditioner row (air conditioner 0/1 or floor heating 2/3).
struct airConditioner {
    int32_t temperature_unit;
    int32_t mode_speed_flags[9];
    int32_t status;
    int32_t mode;
    int32_t speed;
    int32_t current_temperature;
    int32_t current_cool_temperature;
    int32_t current_heat_temperature;
    int32_t current_auto_temperature;
    int32_t current_dry_temperature;
    int32_t air_conditioner_type;
    int32_t original_type;
    int32_t subnet_id;
    int32_t device_id;
    int32_t channel;
    int32_t air_conditioner_no;
    int32_t room_temperature;
    int32_t room_temperature_type;
    int32_t room_id;
    char remark[128];
    char function[128];
    char high_limit[128];
    char low_limit[128];
    char version[128];
};

// One tbl_bms row.
struct bmsDevice {
    int32_t bms_id;
    int32_t bms_type;
    int32_t subnet_id;
    int32_t device_id;
    int32_t channel;
    int32_t room_id;
    double measure_low;
    double measure_high;
    double min_value;
    double max_value;
    char bms_remark[128];
    char icon_name[128];
    char unit[128];
    char open[128];
    char close[128];
};

// A room's tbl_power_meter row plus the project's electricity price.
struct energyMeter {
    int32_t type;
    int32_t subnet_id;
    int32_t device_id;
    int32_t channel;
    int32_t subnet_ids[3];
    int32_t device_ids[3];
    float ladder[4];
    int32_t degree[3];
    float electricity_price;
    int32_t room_id;
    char price_unit[128];
};

// One tbl_health_sensor row.
struct healthSensor {
    int32_t health_sensor_id;
    int32_t room_id;
    int32_t subnet_id;
    int32_t device_id;
    char health_sensor_remark[128];
};

// One tbl_mood row.
struct mood {
    int32_t mood_id;
    int32_t light_bool;
    int32_t ac1_bool;
    int32_t ac2_bool;
    int32_t floor_heat1_bool;
    int32_t floor_heat2_bool;
    int32_t curtain_bool;
    int32_t audio_bool;
    int32_t diy_bool;
    int32_t room_id;
    char mood_name[128];
    char mood_icon_name[128];
};

// A room's security area.
struct security {
    int32_t subnet_id;
    int32_t device_id;
    int32_t area_no;
    int32_t room_id;
};

// One tbl_sensor row.
struct securitySensor {
    int32_t sensor_id;
    int32_t sensor_type;
    int32_t subnet_id;
    int32_t device_id;
    int32_t channel;
    int32_t condition;
    int32_t room_id;
    char sensor_remark[128];
    char icon_name[128];
};

// One tbl_water_manager row.
struct waterManager {
    int32_t water_manager_id;
    int32_t room_id;
    int32_t water_meter_subnet_id;
    int32_t water_meter_device_id;
    int32_t water_meter_channel;
    int32_t water_temp_subnet_id;
    int32_t water_temp_device_id;
    int32_t water_temp_channel;
    int32_t water_tank_subnet_id;
    int32_t water_tank_device_id;
    int32_t water_tank_channel;
    int32_t water_tank_type;
    int32_t water_pump_subnet_id;
    int32_t water_pump_device_id;
    int32_t water_pump_channel;
    double water_tank_min_capacity;
    double water_tank_max_capacity;
    double water_tank_max_value;
    double water_tank_min_value;
    char water_tank_unit[128];
    char water_manager_remark[128];
};

// A room's tbl_weather row.
struct weatherStation {
    int32_t type;
    int32_t subnet_id;
    int32_t device_id;
    int32_t server_subnet_id;
    int32_t server_device_id;
    int32_t room_id;
    char ip_port_mac[128];
    char password[128];
    char server_ip[128];
};

// One device schedule entry, 14 bytes.
struct schedule {
    unsigned char subnet_id;
    unsigned char device_id;
    unsigned char channel;
    unsigned char schedule_no;
    unsigned char action;
    unsigned char time_type;
    unsigned char time_relation;
    unsigned char minutes[2];   // most significant byte first
    unsigned char week_days;
    unsigned char state;
    unsigned char temperature;
    unsigned char hue;
    unsigned char saturation;
};
static_assert(sizeof(schedule) == 14, "schedule is 14 bytes");

// One tbl_message_log row.
struct messageRecord {
    int32_t id;
    int32_t message_id;
    int32_t message_type;
    int32_t message_status;
    int32_t panel_id;
    int32_t room_id;
    char message_log_remark[256];
    char recv_time[256];
    char deal_time[256];
};

// One tbl_log row.
struct logRecord {
    int32_t id;
    int32_t log_type;
    char log_address[256];
    char log_device[256];
    char log_event[256];
    char log_time[256];
};

// One universal-switch event of a wall panel.
struct universalSwitchMessage {
    int32_t id;
    int32_t subnet_id;
    int32_t device_id;
    int32_t universal_switch_no;
    int32_t switch_state;
    int32_t panel_id;
    int32_t room_id;
    int32_t message_id;
    int32_t message_status;
    int32_t message_type;
    time_t recv_time;
};

// One free bus command of a mood.
struct diyCommand {
    int32_t command_id;
    uint8_t subnet_id;
    uint8_t device_id;
    uint8_t command_type;
    uint8_t prm1;
    uint8_t prm2;
    uint8_t prm3;
    uint8_t prm4;
};

Q_DECLARE_METATYPE(NetStyle)
Q_DECLARE_METATYPE(light)
Q_DECLARE_METATYPE(airConditioner)
Q_DECLARE_METATYPE(bmsDevice)
Q_DECLARE_METATYPE(energyMeter)
Q_DECLARE_METATYPE(healthSensor)
Q_DECLARE_METATYPE(mood)
Q_DECLARE_METATYPE(security)
Q_DECLARE_METATYPE(securitySensor)
Q_DECLARE_METATYPE(waterManager)
Q_DECLARE_METATYPE(weatherStation)
Q_DECLARE_METATYPE(schedule)
Q_DECLARE_METATYPE(messageRecord)
Q_DECLARE_METATYPE(logRecord)
Q_DECLARE_METATYPE(universalSwitchMessage)
Q_DECLARE_METATYPE(diyCommand)
