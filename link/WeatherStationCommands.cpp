/*
 * Sends weather station requests along one of two paths, chosen by station.type. Any type but 1
 * gets a plain command frame. For type 1 the frame is built in gl_socket's send buffer, copied
 * into a relay frame and sent to the server. The overloads without a server argument find the
 * address first, then forward to the others.
 */
#include "link/WeatherStationCommands.h"

#include "link/LocalAddress.h"
#include "link/Opcodes.h"
#include "link/SenderBytes.h"

#include <cstdio>
#include <cstring>

namespace {

// The first IPv4 address found for a NUL-terminated (or full) text field, as the link takes it.
template <size_t N>
QHostAddress firstAddress(const char (&name)[N])
{
    // qstrnlen stops at N, so a field filled to its last byte, with no NUL, is still read within
    // its bounds.
    return firstIPv4Address(QString::fromUtf8(name, int(qstrnlen(name, N))));
}

void sendWeather(const weatherStation& station, const unsigned char* content, unsigned int n,
                 const QHostAddress& server)
{
    if (station.type != 1) {
        SenderBytes::sendBytes(Opcode::readWeatherStation, station.subnet_id, station.device_id, content, n);
        return;
    }

    if (server.isNull())
        return;

    if (!gl_socket.setSendBuff(static_cast<unsigned char>(11 + n), Opcode::readWeatherStation,
                               SenderBytes::low8(station.server_subnet_id),
                               SenderBytes::low8(station.server_device_id), content, n))
        return;
    // With n = 2 the frame takes 16 + 13 = 29 bytes and the relay 50: 19 bytes before the frame
    // and 2 CRC bytes after it.
    const int frameSize = int(gl_socket.usedLength()) + 2;   // 27 + n
    const int total = frameSize + 21;                         // 48 + n

    unsigned int mac[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    char password[4] = {0, 0, 0, 0};
    char macText[sizeof(station.ip_port_mac) + 1] = {};
    char passwordText[sizeof(station.password) + 1] = {};
    // The extra zeroed byte ends the text even when the field is full, which sscanf needs.
    std::memcpy(macText, station.ip_port_mac, sizeof(station.ip_port_mac));
    std::memcpy(passwordText, station.password, sizeof(station.password));
    std::sscanf(macText, "%02x-%02x-%02x-%02x-%02x-%02x-%02x-%02x", &mac[0], &mac[1], &mac[2],
                &mac[3], &mac[4], &mac[5], &mac[6], &mac[7]);
    std::sscanf(passwordText, "%c%c%c%c", &password[0], &password[1], &password[2], &password[3]);

    unsigned char relay[64] = {};
    relay[0] = 0xCC;
    relay[1] = 0xCC;
    relay[2] = static_cast<unsigned char>(total >> 8);
    relay[3] = static_cast<unsigned char>(total & 0xFF);
    relay[4] = static_cast<unsigned char>(Frame::kRelayCommand >> 8);
    relay[5] = static_cast<unsigned char>(Frame::kRelayCommand & 0xFF);
    relay[6] = 0x00;
    for (int i = 0; i < 4; ++i)
        relay[7 + i] = static_cast<unsigned char>(password[i]);
    for (int i = 0; i < 8; ++i)
        relay[11 + i] = static_cast<unsigned char>(mac[i] & 0xFF);
    unsigned char* frame = relay + 19;
    std::memcpy(frame, gl_socket.sendBuffer(), size_t(frameSize - 2));
    // The inner CRC comes first because the outer one runs over the whole relay, inner CRC
    // included. With n = 2, frame[16] is 13, so the inner one covers 11 bytes.
    packCrc(frame + 16, static_cast<unsigned short>(frame[16] - 2));
    packCrc(relay, static_cast<unsigned short>(total - 2));

    gl_socket.sendToPeer(relay, total, server, gl_socket.udpTargetPort());
}

} // namespace

void fn_weather_station_getWindSpeedUnit(weatherStation station, const QHostAddress& server)
{
    const unsigned char content[1] = {0x10};
    sendWeather(station, content, 1, server);
}

void fn_weather_station_getStatus(weatherStation station, const QHostAddress& server)
{
    const unsigned char content[2] = {0x04, 0x00};
    sendWeather(station, content, 2, server);
}

void fn_weather_station_getWindSpeedUnit(weatherStation station)
{
    // Only type 1 needs the lookup; the null address passed otherwise is not used.
    fn_weather_station_getWindSpeedUnit(station, station.type == 1 ? firstAddress(station.server_ip) : QHostAddress());
}

void fn_weather_station_getStatus(weatherStation station)
{
    fn_weather_station_getStatus(station, station.type == 1 ? firstAddress(station.server_ip) : QHostAddress());
}
