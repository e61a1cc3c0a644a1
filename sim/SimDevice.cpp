/*
 * Decides whether and how a simulated device answers a request. answer() first applies silence and
 * the reply-loss settings, then answerRequest() asks the handler, the fixed replies, the added
 * models and finally the built-in light and firmware model, stopping at the first that accepts. A
 * request whose reply is lost still runs through that chain, so its effects on the models remain.
 */
#include "sim/SimDevice.h"

#include "link/Opcodes.h"

SimDevice::SimDevice(quint8 subnet, quint8 device, quint16 deviceType)
    : m_subnet(subnet), m_device(device), m_type(deviceType)
{
}

void SimDevice::setLightChannels(int n)
{
    // An existing channel module is resized in place, so pointers from light() stay valid; any
    // other kind is replaced.
    if (m_light && m_light->kind() == SimLight::Channels)
        m_light->setCount(n);
    else
        setLight(SimLight::Channels, n);
}

SimLight& SimDevice::setLight(SimLight::Kind kind, int count)
{
    m_light = std::make_shared<SimLight>(kind, count);
    // Only an unset type is filled in, so a type given explicitly, or by an earlier light model,
    // is kept.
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
    // The reply opcode wraps in 16 bits: 0xFFFF gives 0x0000.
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

void SimDevice::loseReplies(quint16 opcode, int percent, quint32 seed)
{
    // The generator sits behind a shared pointer so that answer() can advance it through a const
    // iterator.
    m_lossChance.insert(opcode, Loss{percent, std::make_shared<QRandomGenerator>(seed)});
}

bool SimDevice::answer(const SimFrame& request, quint16& replyOpcode, QByteArray& content)
{
    if (m_silent)
        return false;
    const auto chance = m_lossChance.constFind(request.opcode);
    // The draw is 0-99, so 0 percent loses nothing and 100 loses every reply. It is made before
    // the other loss rules are checked, which keeps the sequence independent of them.
    const bool lostByChance =
        chance != m_lossChance.constEnd() && int(chance->random->bounded(100)) < chance->percent;
    const auto every = m_answerEvery.find(request.opcode);
    // With nth = 10, requests 1 to 9 lose their replies and the 10th is answered. qMax prevents a
    // division by zero.
    const bool notNth = every != m_answerEvery.end() && ++every->count % qMax(1, every->nth) != 0;
    if (m_lostReplies.contains(request.opcode) || lostByChance || notNth) {
        // The request is still carried out, with its reply content going into a throwaway buffer.
        QByteArray lost;
        answerRequest(request, replyOpcode, lost);
        return false;
    }
    return answerRequest(request, replyOpcode, content);
}

bool SimDevice::answerRequest(const SimFrame& request, quint16& replyOpcode, QByteArray& content)
{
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
    if (m_light && m_light->answer(r, replyOpcode, content))
        return true;
    // Without a handler, fixed reply or model that accepts it, only a firmware request still gets
    // an answer.
    if (r.opcode != Opcode::readFirmwareVersion)
        return false;
    replyOpcode = Opcode::reply(Opcode::readFirmwareVersion);
    content = m_firmware;
    return true;
}
