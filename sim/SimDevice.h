#pragma once

// One simulated bus device: answers requests from a reply table, a handler,
// its family models (sim/Sim*.h) or its built-in model (firmware version, light channels).

#include <QByteArray>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QVector>
#include <functional>
#include <memory>

#include "sim/SimAirConditioner.h"
#include "sim/SimFrame.h"
#include "sim/SimLight.h"
#include "sim/SimModel.h"

class SimDevice
{
public:
    using AcState = SimAcPanel::Unit;
    // Returns true and fills the reply when it answers the request.
    using Handler = std::function<bool(const SimFrame& request, quint16& replyOpcode, QByteArray& content)>;

    SimDevice(quint8 subnet, quint8 device, quint16 deviceType = 0x0000);

    quint8 subnet() const { return m_subnet; }
    quint8 device() const { return m_device; }
    quint16 deviceType() const { return m_type; }
    void setDeviceType(quint16 type) { m_type = type; }
    void setFirmware(const QByteArray& text) { m_firmware = text; }

    // Light model (sim/SimLight): channels 1..n, levels 0..100. setLightChannels makes a
    // relay/dimmer module; setLight installs a module of any kind.
    void setLightChannels(int n);
    SimLight& setLight(SimLight::Kind kind, int count);
    SimLight* light() const { return m_light.get(); }
    int lightChannels() const { return m_light ? m_light->count() : 0; }
    int lightLevel(int channel) const;
    void setLightLevel(int channel, int level);

    // Air-conditioner panel model (SimAcPanel): units 1..n.
    void setAirConditioners(int n);
    int airConditioners() const;
    AcState& ac(int channel);

    // Family models, asked after the handler and the reply table, in the order added.
    void addModel(std::shared_ptr<SimModel> model) { m_models.append(std::move(model)); }
    template <class T> T* findModel() const
    {
        for (const auto& m : m_models)
            if (auto* t = dynamic_cast<T*>(m.get()))
                return t;
        return nullptr;
    }

    // Fixed reply for an opcode (answered with opcode + 1 unless given).
    void setReply(quint16 opcode, const QByteArray& content);
    void setReply(quint16 opcode, quint16 replyOpcode, const QByteArray& content);
    void clearReply(quint16 opcode);
    // Handler asked before the table and the models.
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    Handler handler() const { return m_handler; }
    // A silent device answers nothing.
    void setSilent(bool silent) { m_silent = silent; }
    // Requests of `opcode` are taken as usual, and the replies to them are lost on their way.
    void loseReplies(quint16 opcode) { m_lostReplies.insert(opcode); }
    // The same for some of them: each reply is lost with the chance `percent` in 100, drawn from
    // a generator seeded with `seed`, so that a run with the same frames loses the same replies.
    void loseReplies(quint16 opcode, int percent, quint32 seed);
    // Of the requests of `opcode` from now on, only every `nth` is answered (the nth, the 2nth,
    // ...); the replies to the others are lost on their way, as on a link that loses all but the
    // last of a program's ten sends.
    void answerOnlyEvery(quint16 opcode, int nth) { m_answerEvery.insert(opcode, Every{nth, 0}); }
    void keepReplies()
    {
        m_lostReplies.clear();
        m_lossChance.clear();
        m_answerEvery.clear();
    }

    bool answer(const SimFrame& request, quint16& replyOpcode, QByteArray& content);

private:
    bool answerRequest(const SimFrame& request, quint16& replyOpcode, QByteArray& content);
    bool answerModel(const SimFrame& request, quint16& replyOpcode, QByteArray& content);

    quint8 m_subnet;
    quint8 m_device;
    quint16 m_type;
    QByteArray m_firmware = "SIM-1.00";
    std::shared_ptr<SimLight> m_light;
    QVector<std::shared_ptr<SimModel>> m_models;
    QHash<quint16, QPair<quint16, QByteArray>> m_replies;
    Handler m_handler;
    bool m_silent = false;
    QSet<quint16> m_lostReplies;
    struct Loss
    {
        int percent = 0;
        std::shared_ptr<QRandomGenerator> random;
    };
    QHash<quint16, Loss> m_lossChance;
    struct Every
    {
        int nth = 1;
        int count = 0; // requests taken since answerOnlyEvery
    };
    QHash<quint16, Every> m_answerEvery;
};
