#include "sim/SimDevice.h"

SimDevice::SimDevice(quint8 subnet, quint8 device, quint16 deviceType)
    : m_subnet(subnet), m_device(device), m_type(deviceType)
{
}

void SimDevice::setLightChannels(int n)
{
    m_levels.resize(qBound(0, n, 240));
}

int SimDevice::lightLevel(int channel) const
{
    return channel >= 1 && channel <= m_levels.size() ? m_levels[channel - 1] : -1;
}

void SimDevice::setLightLevel(int channel, int level)
{
    if (channel >= 1 && channel <= m_levels.size())
        m_levels[channel - 1] = level;
}

void SimDevice::setAirConditioners(int n)
{
    SimAcPanel::attach(*this, n);
}

int SimDevice::airConditioners() const
{
    const SimAcPanel* panel = findModel<SimAcPanel>();
    return panel ? panel->units() : 0;
}

SimDevice::AcState& SimDevice::ac(int channel)
{
    static AcState none;
    if (SimAcPanel* panel = findModel<SimAcPanel>())
        return panel->unit(channel);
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
    for (const auto& model : qAsConst(m_models))
        if (model->answer(request, replyOpcode, content))
            return true;
    return answerModel(request, replyOpcode, content);
}

bool SimDevice::answerModel(const SimFrame& r, quint16& replyOpcode, QByteArray& content)
{
    const QByteArray& c = r.content;
    content.clear();
    switch (r.opcode) {
    case 0xEFFD: // firmware version
        replyOpcode = 0xEFFE;
        content = m_firmware;
        return true;
    case 0x0031: // set channel level: [channel, level, 0, 0]
        if (m_levels.isEmpty() || c.size() < 2)
            return false;
        if (quint8(c[0]) < 1 || quint8(c[0]) > m_levels.size())
            return false;
        m_levels[quint8(c[0]) - 1] = quint8(c[1]);
        replyOpcode = 0x0032;
        content.append(c[0]);
        content.append(char(0xF8));
        content.append(c[1]);
        return true;
    case 0x0033: // read channel levels
        if (m_levels.isEmpty())
            return false;
        replyOpcode = 0x0034;
        content.append(char(m_levels.size()));
        for (int level : qAsConst(m_levels))
            content.append(char(level));
        return true;
    default:
        return false;
    }
}
