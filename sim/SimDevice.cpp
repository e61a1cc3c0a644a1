#include "sim/SimDevice.h"

namespace
{

QByteArray acShort(const SimDevice::AcState& s)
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

} // namespace

SimDevice::SimDevice(quint8 subnet, quint8 device, quint16 deviceType)
    : m_subnet(subnet), m_device(device), m_type(deviceType)
{
}

void SimDevice::setLightChannels(int n)
{
    if (m_light && m_light->kind() == SimLight::Channels)
        m_light->setCount(n);
    else
        setLight(SimLight::Channels, n);
}

SimLight& SimDevice::setLight(SimLight::Kind kind, int count)
{
    m_light = std::make_shared<SimLight>(kind, count);
    if (m_type == 0)
        m_type = SimLight::deviceType(kind);
    return *m_light;
}

int SimDevice::lightLevel(int channel) const
{
    return m_light ? m_light->level(channel) : -1;
}

void SimDevice::setLightLevel(int channel, int level)
{
    if (m_light)
        m_light->setLevel(channel, level);
}

void SimDevice::setAirConditioners(int n)
{
    m_acs.resize(qBound(0, n, 8));
}

SimDevice::AcState& SimDevice::ac(int channel)
{
    static AcState none;
    if (channel >= 1 && channel <= m_acs.size())
        return m_acs[channel - 1];
    none = AcState();
    return none;
}

void SimDevice::setReply(quint16 opcode, const QByteArray& content)
{
    setReply(opcode, quint16(opcode + 1), content);
}

void SimDevice::setReply(quint16 opcode, quint16 replyOpcode, const QByteArray& content)
{
    m_replies.insert(opcode, qMakePair(replyOpcode, content));
}

void SimDevice::clearReply(quint16 opcode)
{
    m_replies.remove(opcode);
}

bool SimDevice::answer(const SimFrame& request, quint16& replyOpcode, QByteArray& content)
{
    if (m_silent)
        return false;
    if (m_handler && m_handler(request, replyOpcode, content))
        return true;
    const auto it = m_replies.constFind(request.opcode);
    if (it != m_replies.constEnd()) {
        replyOpcode = it->first;
        content = it->second;
        return true;
    }
    return answerModel(request, replyOpcode, content);
}

bool SimDevice::answerModel(const SimFrame& r, quint16& replyOpcode, QByteArray& content)
{
    if (m_light && m_light->answer(r, replyOpcode, content))
        return true;
    const QByteArray& c = r.content;
    content.clear();
    switch (r.opcode) {
    case 0xEFFD: // firmware version
        replyOpcode = 0xEFFE;
        content = m_firmware;
        return true;
    case 0xE0EC: { // air conditioner state: short (no content) or long ([n])
        if (m_acs.isEmpty())
            return false;
        replyOpcode = 0xE0ED;
        if (c.isEmpty()) {
            content = acShort(m_acs[0]);
            return true;
        }
        const int n = quint8(c[0]);
        if (n >= m_acs.size())
            return false;
        content.append(char(0xF8));
        content.append(char(n));
        content.append(acShort(m_acs[n]));
        return true;
    }
    case 0xE0EE: { // set: [status, cool, mode*16+speed, 1, heat, auto, dry, 0], long form with [n] first
        if (m_acs.isEmpty() || (c.size() != 8 && c.size() != 9))
            return false;
        const bool isLong = c.size() == 9;
        const int n = isLong ? quint8(c[0]) : 0;
        if (n >= m_acs.size())
            return false;
        const int o = isLong ? 1 : 0;
        AcState& s = m_acs[n];
        s.status = quint8(c[o]);
        s.cool = quint8(c[o + 1]);
        s.modeSpeed = quint8(c[o + 2]);
        s.heat = quint8(c[o + 4]);
        s.autoPoint = quint8(c[o + 5]);
        s.dry = quint8(c[o + 6]);
        replyOpcode = 0xE0EF;
        content.append(char(0xF8));
        if (isLong)
            content.append(char(n));
        content.append(acShort(s));
        return true;
    }
    default:
        return false;
    }
}
