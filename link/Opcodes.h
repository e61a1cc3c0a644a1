#pragma once

// The opcodes of the bus protocol by name. A device answers a request with the request
// opcode + 1 (reply()); extendedCommand carries a sub-command as its first content byte and
// is answered by extendedCommandReply with the same first byte.

namespace Opcode
{
constexpr unsigned short runScene = 0x0002;
constexpr unsigned short deviceJoinAnnouncement = 0x000F;
constexpr unsigned short runSequence = 0x001A;
constexpr unsigned short setChannelLevel = 0x0031;
constexpr unsigned short readChannelStatus = 0x0033;
constexpr unsigned short setSecurityMode = 0x0104;
constexpr unsigned short setSecurityPanic = 0x010C;
constexpr unsigned short readSecurityMode = 0x011E;
constexpr unsigned short readInputStatus = 0x012C;
constexpr unsigned short audioCommand = 0x0218;
constexpr unsigned short readAcTemperatureRange = 0x1900;
constexpr unsigned short readFloorHeatStatus = 0x1944;
constexpr unsigned short readMeterData = 0x2010;
constexpr unsigned short upbCommand = 0x201A;
constexpr unsigned short readWeatherStation = 0x2020;
constexpr unsigned short extendedCommand = 0x2024;
constexpr unsigned short extendedCommandReply = 0x2025;
constexpr unsigned short writeModbusCoil = 0x202A;
constexpr unsigned short writeModbusRegister = 0x202E;
constexpr unsigned short setHsbRgbStatus = 0x2034;
constexpr unsigned short readHsbRgbStatus = 0x2036;
constexpr unsigned short readFloorHeatTemperatureRange = 0xA13E;
constexpr unsigned short readSecurityLogs = 0xA156;
constexpr unsigned short readDeviceTime = 0xDA00;
constexpr unsigned short setUniversalSwitch = 0xE01C;
constexpr unsigned short readAcStatus = 0xE0EC;
constexpr unsigned short setAcStatus = 0xE0EE;
constexpr unsigned short readTemperatureUnit = 0xE120;
constexpr unsigned short readAcModeSpeedFlags = 0xE124;
constexpr unsigned short setPanelFunction = 0xE3D8;
constexpr unsigned short setCurtain = 0xE3E0;
constexpr unsigned short readTemperature = 0xE3E7;
constexpr unsigned short readAnalogInputs = 0xEF00;
constexpr unsigned short readFirmwareVersion = 0xEFFD;
constexpr unsigned short stepScene = 0xF03C;

// The reply opcode of a request.
constexpr unsigned short reply(unsigned short request) { return static_cast<unsigned short>(request + 1); }
} // namespace Opcode
