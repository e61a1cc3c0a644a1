/*
 * Answers clock and consumption requests for a simulated water meter. The handler shares its State
 * with the object, so edits made through state() show in the next reply.
 */
#include "sim/SimWaterMeter.h"

#include "link/Opcodes.h"
#include "sim/SimEnergyMeter.h"

#include "sim/SimDevice.h"

namespace
{
void appendRecord(QByteArray& c, const SimWaterMeter::Reading& r)
{
    // The year is sent as an offset from 2000: 2025 becomes 25, and an empty record's 0 stays 0.
    c.append(char(r.year > 2000 ? r.year - 2000 : 0));
    c.append(char(r.month));
    // Sent high byte first: 125040 goes out as 00 01 E8 70.
    const quint32 v = quint32(r.hundredths);
    c.append(char(v >> 24));
    c.append(char(v >> 16));
    c.append(char(v >> 8));
    c.append(char(v));
}
} // namespace

SimWaterMeter::SimWaterMeter(SimDevice& device) : m_state(std::make_shared<State>())
{
    std::shared_ptr<State> state = m_state;
    device.setHandler([state](const SimFrame& request, quint16& replyOpcode, QByteArray& content) {
        content.clear();
        if (request.opcode == Opcode::readDeviceTime) {
            replyOpcode = Opcode::reply(Opcode::readDeviceTime);
            content = SimEnergy::clockContent(state->clock);
            return true;
        }
        if (request.opcode == Opcode::extendedCommand && request.content.size() >= 2 && quint8(request.content[0]) == 0x60
            && quint8(request.content[1]) == state->channel) {
            replyOpcode = Opcode::extendedCommandReply;
            content = consumptionContent(*state);
            return true;
        }
        return false;
    });
}

QByteArray SimWaterMeter::consumptionContent(const State& state)
{
    QByteArray c;
    c.append(char(0x60));
    c.append(char(state.channel));
    c.append(char(state.status));
    appendRecord(c, state.current);
    // Missing records are sent empty and any past 13 are left out, so the content is always 3 + 14
    // x 6 = 87 bytes.
    for (int i = 0; i < 13; ++i)
        appendRecord(c, i < state.readings.size() ? state.readings[i] : Reading());
    return c;
}
