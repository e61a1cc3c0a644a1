/*
 * Answers extended command 14 with a fixed 34-byte block built from the current readings.
 */
#include "sim/SimHealthSensor.h"

#include "link/Opcodes.h"

#include "sim/SimDevice.h"

SimHealthSensor::SimHealthSensor(SimDevice& device) : m_state(std::make_shared<Readings>())
{
    // The handler captures this shared pointer rather than the sensor object, so it sees every
    // setReadings and stays valid if the sensor is destroyed first.
    std::shared_ptr<Readings> state = m_state;
    device.setHandler([state](const SimFrame& request, quint16& replyOpcode, QByteArray& content) {
        if (request.opcode != Opcode::extendedCommand || request.content.size() < 2 || quint8(request.content[0]) != 0x14)
            return false;
        replyOpcode = Opcode::extendedCommandReply;
        content = statusContent(*state);
        return true;
    });
}

QByteArray SimHealthSensor::statusContent(const Readings& r)
{
    QByteArray c(34, '\0');
    c[0] = char(0x14);
    c[1] = char(0x00);
    c[2] = char(0xF8);
    // High byte first: a noise of 300 is stored as 01 2C.
    c[7] = char((r.noise >> 8) & 0xFF);
    c[8] = char(r.noise & 0xFF);
    c[13] = char(r.temperature);
    c[14] = char(r.humidity);
    c[31] = char(r.co2);
    c[32] = char(r.voc);
    c[33] = char(r.co);
    return c;
}
