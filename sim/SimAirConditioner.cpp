/*
 * Models an air-conditioner panel and an infrared controller as request handlers that a SimDevice
 * asks in turn. Each answer() clears the reply content, picks a case by opcode, and either fills
 * the reply and returns true or returns false so that the device can try its next model. The panel
 * keeps its units in a vector: reads serialize one unit through the helpers below, and a set
 * request overwrites the unit before building its reply from the result.
 */
#include "sim/SimAirConditioner.h"

#include "link/Opcodes.h"

#include "sim/SimDevice.h"

namespace
{

// status, cool, mode/speed, -, room, heat, -, auto, dry, -
QByteArray stateBytes(const SimAcPanel::Unit& s)
{
    QByteArray b;
    b.append(char(s.status));
    b.append(char(s.cool));
    b.append(char(s.modeSpeed));
    b.append(char(0));
    b.append(char(s.room));
    b.append(char(s.heat));
    b.append(char(0));
    b.append(char(s.autoPoint));
    b.append(char(s.dry));
    b.append(char(0));
    return b;
}

QByteArray limitBytes(const SimAcPanel::Unit& s)
{
    QByteArray b;
    // Each pair goes out lower limit first, so the default unit gives 16, 30 three times over.
    for (quint8 v : {s.lowCool, s.highCool, s.lowHeat, s.highHeat, s.lowAuto, s.highAuto})
        b.append(char(v));
    return b;
}

// Short offer: n, four mode slots, m, five speed slots.
QByteArray shortOffer(const SimAcPanel::Unit& s)
{
    // Cutting both lists to their slot counts keeps the padding lengths from going negative, so
    // the offer is always 11 bytes. The default unit gives 04 00 01 02 03 04 00 01 02 03 00.
    const QByteArray modes = s.modes.left(4);
    const QByteArray speeds = s.speeds.left(5);
    QByteArray b;
    b.append(char(modes.size()));
    b.append(modes);
    b.append(QByteArray(4 - modes.size(), '\0'));
    b.append(char(speeds.size()));
    b.append(speeds);
    b.append(QByteArray(5 - speeds.size(), '\0'));
    return b;
}

// Long offer: nine flags, modes 0-3 then speeds 0-4.
QByteArray offerFlags(const SimAcPanel::Unit& s)
{
    // A flag's position carries the code, so order and duplicates in the lists don't matter, and
    // codes outside the range are skipped. Four modes and speeds 0-3 give eight ones and a final
    // zero.
    QByteArray flags(9, '\0');
    for (char c : s.modes)
        if (quint8(c) <= 3)
            flags[quint8(c)] = 1;
    for (char c : s.speeds)
        if (quint8(c) <= 4)
            flags[4 + quint8(c)] = 1;
    return flags;
}

} // namespace

SimAcPanel::SimAcPanel(int units) { resize(units); }

// Units that remain keep their state and added ones start with the defaults. Resizing can move the
// vector's storage, so references from unit() must not be held across it.
void SimAcPanel::resize(int units) { m_units.resize(qBound(0, units, 8)); }

SimAcPanel& SimAcPanel::attach(SimDevice& device, int units)
{
    if (SimAcPanel* panel = device.findModel<SimAcPanel>()) {
        panel->resize(units);
        return *panel;
    }
    // The device shares ownership of the model, which keeps the returned reference valid after
    // this local pointer is gone.
    auto panel = std::make_shared<SimAcPanel>(units);
    device.addModel(panel);
    return *panel;
}

SimAcPanel::Unit& SimAcPanel::unit(int number)
{
    // The scratch unit is shared by all panels and reset on each bad number, so whatever a caller
    // writes to it is never read back as panel state.
    static Unit none;
    if (number >= 1 && number <= m_units.size())
        return m_units[number - 1];
    none = Unit();
    return none;
}

bool SimAcPanel::answer(const SimFrame& r, quint16& replyOpcode, QByteArray& content)
{
    const QByteArray& c = r.content;
    content.clear();
    // A panel without units refuses even the temperature unit; past this point m_units[0] exists
    // for the short forms.
    if (m_units.isEmpty())
        return false;
    // Unit index of a request that carries [n] or nothing; -1 when out of range.
    const auto indexOf = [&](int& n, bool& isLong) {
        // The byte on the bus counts from 0 while unit() counts from 1: [1] selects unit(2). An
        // empty request selects index 0.
        isLong = !c.isEmpty();
        n = isLong ? quint8(c[0]) : 0;
        return n < m_units.size();
    };
    int n = 0;
    bool isLong = false;
    switch (r.opcode) {
    case Opcode::readTemperatureUnit: // temperature unit
        replyOpcode = Opcode::reply(Opcode::readTemperatureUnit);
        content.append(char(m_temperatureUnit));
        return true;
    case Opcode::readAcModeSpeedFlags: // mode and speed offer
        // The length is tested first, then indexOf fills n and isLong for the code below.
        if (c.size() > 1 || !indexOf(n, isLong))
            return false;
        replyOpcode = Opcode::reply(Opcode::readAcModeSpeedFlags);
        if (isLong) {
            content.append(char(0xF8));
            content.append(char(n));
            content.append(offerFlags(m_units[n]));
            content.append(char(0));
        } else {
            content = shortOffer(m_units[0]);
        }
        return true;
    case Opcode::readAcTemperatureRange: // set-point limits
        if (c.size() > 1 || !indexOf(n, isLong))
            return false;
        replyOpcode = Opcode::reply(Opcode::readAcTemperatureRange);
        if (isLong) {
            content.append(char(0xF8));
            content.append(char(n));
            content.append(limitBytes(m_units[n]));
            // Padding brings the long form to 10 bytes (F8, n, six limits, two zeros); the short
            // form below has 9.
            content.append(QByteArray(2, '\0'));
        } else {
            content = limitBytes(m_units[0]);
            content.append(QByteArray(3, '\0'));
        }
        return true;
    case Opcode::readAcStatus: // state
        if (c.size() > 1 || !indexOf(n, isLong))
            return false;
        replyOpcode = Opcode::reply(Opcode::readAcStatus);
        // With m_longState set, an empty request has n = 0 and so gets F8 00 before the ten state
        // bytes.
        if (isLong || m_longState) {
            content.append(char(0xF8));
            content.append(char(n));
        }
        content.append(stateBytes(m_units[n]));
        return true;
    case Opcode::setAcStatus: { // set: [status, cool, mode*16+speed, 1, heat, auto, dry, 0], long form with [n] first
        if (c.size() != 8 && c.size() != 9)
            return false;
        isLong = c.size() == 9;
        n = isLong ? quint8(c[0]) : 0;
        if (n >= m_units.size())
            return false;
        // The offset skips the leading [n] of the nine-byte form, so both forms share the
        // assignments below. The byte at o + 3 is not stored, and the room temperature can't be
        // set this way.
        const int o = isLong ? 1 : 0;
        Unit& s = m_units[n];
        s.status = quint8(c[o]);
        s.cool = quint8(c[o + 1]);
        s.modeSpeed = quint8(c[o + 2]);
        s.heat = quint8(c[o + 4]);
        s.autoPoint = quint8(c[o + 5]);
        s.dry = quint8(c[o + 6]);
        // The reply is built after this step, so it reports the clamped values: cool 35 with
        // limits 16-30 is stored and confirmed as 30. The dry set point has no limits and is kept
        // as sent.
        if (s.clampsSetPoints) {
            s.cool = qBound(s.lowCool, s.cool, s.highCool);
            s.heat = qBound(s.lowHeat, s.heat, s.highHeat);
            s.autoPoint = qBound(s.lowAuto, s.autoPoint, s.highAuto);
        }
        ++s.setsReceived;
        replyOpcode = Opcode::reply(Opcode::setAcStatus);
        // Unlike the short read replies, the short confirmation also starts with F8; only n is
        // left out.
        content.append(char(0xF8));
        if (isLong)
            content.append(char(n));
        content.append(stateBytes(s));
        return true;
    }
    default:
        return false;
    }
}

SimIrController& SimIrController::attach(SimDevice& device)
{
    if (SimIrController* ir = device.findModel<SimIrController>())
        return *ir;
    auto ir = std::make_shared<SimIrController>();
    device.addModel(ir);
    return *ir;
}

void SimIrController::clearCodes()
{
    m_codes.clear();
}

bool SimIrController::answer(const SimFrame& r, quint16& replyOpcode, QByteArray& content)
{
    const QByteArray& c = r.content;
    content.clear();
    switch (r.opcode) {
    case Opcode::readTemperatureUnit: // temperature unit
        replyOpcode = Opcode::reply(Opcode::readTemperatureUnit);
        content.append(char(m_temperatureUnit));
        return true;
    case Opcode::readTemperature: // room temperature: [0] -> [0, degrees Celsius as a signed byte]
        // Any request other than the single byte 0 is refused.
        if (c.size() != 1 || c[0] != 0)
            return false;
        replyOpcode = Opcode::reply(Opcode::readTemperature);
        content.append(char(0));
        // A negative temperature goes out in two's complement: -5 becomes FB.
        content.append(char(m_room));
        return true;
    case Opcode::setUniversalSwitch: { // universal switch: [code, state]
        if (c.size() != 2)
            return false;
        // Only the code is recorded, repeats included; the state byte is just echoed in the reply.
        m_codes.append(c[0]);
        replyOpcode = Opcode::reply(Opcode::setUniversalSwitch);
        content = c;
        return true;
    }
    default:
        return false;
    }
}
