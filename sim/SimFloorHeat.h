#pragma once

// Floor-heating channels of a panel. Requests without a channel byte address channel 1 and
// are answered in the short form; requests with [c] address channel c + 1 and are answered
// in the long form. A set command in the three-byte form (23, item, value) carries no
// channel number: the panel applies it to every channel from 2 on.

#include <QVector>

#include "sim/SimModel.h"

class SimDevice;

class SimFloorHeat : public SimModel
{
public:
    struct Channel {
        quint8 status = 0;
        quint8 room = 22;   // room temperature
        quint8 active = 1;  // which of the four set points is in use (1-4)
        quint8 points[4] = {24, 18, 22, 20};
        quint8 low = 5;     // set-point limits
        quint8 high = 35;
        int setsReceived = 0;
    };

    explicit SimFloorHeat(int channels);
    // Adds channels 1..n to the device (or resizes the ones it has).
    static SimFloorHeat& attach(SimDevice& device, int channels);

    int channels() const { return m_channels.size(); }
    // Channel 1..n; any other number gives a scratch channel.
    Channel& channel(int number);
    quint8 setPoint(int number);
    void setTemperatureUnit(quint8 unit) { m_temperatureUnit = unit; }
    // Channel 1's status (1944 without channel) answered in the long form with c = 0.
    void setLongStatusReply(bool on) { m_longStatus = on; }

    bool answer(const SimFrame& request, quint16& replyOpcode, QByteArray& content) override;

    void resize(int channels);

private:
    void apply(Channel& ch, quint8 item, quint8 value);

    QVector<Channel> m_channels;
    quint8 m_temperatureUnit = 0;
    bool m_longStatus = false;
};
