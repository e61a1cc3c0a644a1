#pragma once

// Requests to weather stations (0x2020 readWeatherStation). A station of type 1 is reached
// through a server: the command frame, addressed to the server gateway, travels inside a
// relay frame sent as one UDP datagram to the resolved server_ip (port: the link's UDP
// target port, 6000) from the link's peer socket, in every network style.

#include <QHostAddress>

#include "store/Records.h"

void fn_weather_station_getWindSpeedUnit(weatherStation station);
void fn_weather_station_getStatus(weatherStation station);

// The same requests with the server address already resolved (no host lookup): a type 1
// station's relay frame goes to server (nothing is sent when it is null); type 0 ignores it.
void fn_weather_station_getWindSpeedUnit(weatherStation station, const QHostAddress& server);
void fn_weather_station_getStatus(weatherStation station, const QHostAddress& server);
