/*
 * Answers a simulated weather station's unit and readings queries, told apart by the first content
 * byte. The handler shares the readings and the unit-only switch with the object, so both can be
 * changed while it runs.
 */
#include "sim/SimWeatherStation.h"

#include "link/Opcodes.h"

#include <cstring>

#include "sim/SimDevice.h"

namespace
{
// Overwrites four bytes in place, high byte first, so c must already reach at + 3. For example,
// 25.0 becomes 41 C8 00 00.
void putFloat(QByteArray& c, int at, float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    c[at] = char(bits >> 24);
    c[at + 1] = char(bits >> 16);
    c[at + 2] = char(bits >> 8);
    c[at + 3] = char(bits);
}
} // namespace

SimWeatherStation::SimWeatherStation(SimDevice& device)
    : m_state(std::make_shared<Readings>()), m_unitOnly(std::make_shared<bool>(false))
{
    std::shared_ptr<Readings> state = m_state;
    std::shared_ptr<bool> unitOnly = m_unitOnly;
    device.setHandler([state, unitOnly](const SimFrame& request, quint16& replyOpcode, QByteArray& content) {
        if (request.opcode != Opcode::readWeatherStation || request.content.isEmpty())
            return false;
        replyOpcode = Opcode::reply(Opcode::readWeatherStation);
        if (quint8(request.content[0]) == 0x10) {
            content = unitContent(*state);
            return true;
        }
        if (quint8(request.content[0]) == 0x04 && !*unitOnly) {
            content = readingsContent(*state);
            return true;
        }
        return false;
    });
}

QByteArray SimWeatherStation::unitContent(const Readings& r)
{
    QByteArray c;
    c.append(char(0x10));
    c.append(char(0xF8));
    c.append(char(r.windSpeedUnit));
    return c;
}

QByteArray SimWeatherStation::readingsContent(const Readings& r)
{
    // Sized and zeroed first because the fields are written at fixed offsets; bytes 13 to 16 and
    // 19 to 22 stay zero.
    QByteArray c(24, '\0');
    c[0] = char(0x04);
    c[1] = char(0x00);
    c[2] = char(0xF8);
    c[3] = char(r.windDirection);
    putFloat(c, 4, r.temperature);
    c[8] = char(r.humidity);
    putFloat(c, 9, r.windSpeed);
    // Only the low 16 bits are sent: 300 becomes 01 2C.
    c[17] = char(r.rainLevel >> 8);
    c[18] = char(r.rainLevel);
    c[23] = char(r.uvIndex);
    return c;
}
