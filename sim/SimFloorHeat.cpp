/*
 * Answers temperature range and status reads, and carries out set commands, on a list of up to
 * eight floor-heating channels. answer checks the request's length and channel first, then either
 * encodes the channel or hands the new value to apply. Requests count channels from 0, while
 * channel() and setPoint() count from 1. A set point is always written to the slot that the
 * channel's active field selects, so changing active changes where the next command lands.
 */
#include "sim/SimFloorHeat.h"

#include "link/Opcodes.h"

#include "sim/SimDevice.h"

namespace
{
const quint8 kPowerItem = 0x14;
const quint8 kSetPointItem = 0x18;
const quint8 kNoChannelMarker = 0x23;
} // namespace

SimFloorHeat::SimFloorHeat(int channels) { resize(channels); }

void SimFloorHeat::resize(int channels) { m_channels.resize(qBound(0, channels, 8)); }

SimFloorHeat& SimFloorHeat::attach(SimDevice& device, int channels)
{
    if (SimFloorHeat* model = device.findModel<SimFloorHeat>()) {
        model->resize(channels);
        return *model;
    }
    auto model = std::make_shared<SimFloorHeat>(channels);
    device.addModel(model);
    return *model;
}

SimFloorHeat::Channel& SimFloorHeat::channel(int number)
{
    // One object shared by all models and reset at each bad number, so what is written to it is
    // lost at the next such call.
    static Channel none;
    if (number >= 1 && number <= m_channels.size())
        return m_channels[number - 1];
    none = Channel();
    return none;
}

quint8 SimFloorHeat::setPoint(int number)
{
    const Channel& ch = channel(number);
    // An active value outside 1..4 falls back to the first point; a fresh channel gives 24.
    return ch.points[(ch.active >= 1 && ch.active <= 4 ? ch.active : 1) - 1];
}

void SimFloorHeat::apply(Channel& ch, quint8 item, quint8 value)
{
    // Counts commands with an unknown item too, even though they change nothing.
    ++ch.setsReceived;
    if (item == kPowerItem)
        ch.status = value;
    else if (item == kSetPointItem && ch.active >= 1 && ch.active <= 4)
        ch.points[ch.active - 1] = value;
}

bool SimFloorHeat::answer(const SimFrame& r, quint16& replyOpcode, QByteArray& content)
{
    const QByteArray& c = r.content;
    content.clear();
    // Also guards m_channels[0] in the five-byte set command below.
    if (m_channels.isEmpty())
        return false;
    const bool withChannel = !c.isEmpty();
    const int index = withChannel ? quint8(c[0]) : 0;
    switch (r.opcode) {
    case Opcode::readFloorHeatTemperatureRange: { // set-point limits: [F8, low, high, 0, 0], long form with [c] first
        if (c.size() > 1 || index >= m_channels.size())
            return false;
        const Channel& ch = m_channels[index];
        replyOpcode = Opcode::reply(Opcode::readFloorHeatTemperatureRange);
        if (withChannel)
            content.append(char(index));
        content.append(char(0xF8));
        content.append(char(ch.low));
        content.append(char(ch.high));
        content.append(QByteArray(2, '\0'));
        return true;
    }
    case Opcode::readFloorHeatStatus: { // status: [unit, room, status, k, four set points], long form with [c] first
        if (c.size() > 1 || index >= m_channels.size())
            return false;
        const Channel& ch = m_channels[index];
        replyOpcode = Opcode::reply(Opcode::readFloorHeatStatus);
        // The short form has 8 bytes and the long form 9. With m_longStatus on, a request without
        // a channel byte gets index 0 in front.
        if (withChannel || m_longStatus)
            content.append(char(index));
        content.append(char(m_temperatureUnit));
        content.append(char(ch.room));
        content.append(char(ch.status));
        content.append(char(ch.active));
        for (quint8 p : ch.points)
            content.append(char(p));
        return true;
    }
    case Opcode::setPanelFunction: // [item, value, 0, 0, 1] for channel 1; [23, item, value] for the others
        // [18, 15, 0, 0, 1] (hex) writes 21 to channel 1's active set point and is answered with
        // [18, 15]; the last three bytes are not looked at.
        if (c.size() == 5) {
            apply(m_channels[0], quint8(c[0]), quint8(c[1]));
            replyOpcode = Opcode::reply(Opcode::setPanelFunction);
            content = c.left(2);
            return true;
        }
        if (c.size() == 3 && quint8(c[0]) == kNoChannelMarker) {
            // Starts at index 1 to leave channel 1 alone. With a single channel nothing changes,
            // but the command is still answered.
            for (int i = 1; i < m_channels.size(); ++i)
                apply(m_channels[i], quint8(c[1]), quint8(c[2]));
            replyOpcode = Opcode::reply(Opcode::setPanelFunction);
            content = c;
            return true;
        }
        return false;
    default:
        return false;
    }
}
