#pragma once

// One simulated bus device: answers requests from a reply table, a handler
// or its built-in model (firmware version, light channels, air conditioners).

#include <QByteArray>
#include <QHash>
#include <QVector>
#include <functional>

#include "sim/SimFrame.h"

class SimDevice
{
public:
    struct AcState {
        quint8 status = 0;
        quint8 cool = 24;
        quint8 modeSpeed = 0; // mode * 16 + speed
        quint8 heat = 20;
        quint8 autoPoint = 22;
        quint8 dry = 24;
        quint8 room = 23; // room temperature
    };
    // Returns true and fills the reply when it answers the request.
    using Handler = std::function<bool(const SimFrame& request, quint16& replyOpcode, QByteArray& content)>;

    SimDevice(quint8 subnet, quint8 device, quint16 deviceType = 0x0000);

    quint8 subnet() const { return m_subnet; }
    quint8 device() const { return m_device; }
    quint16 deviceType() const { return m_type; }
    void setDeviceType(quint16 type) { m_type = type; }
    void setFirmware(const QByteArray& text) { m_firmware = text; }

    // Light model: channels 1..n, levels 0..100.
    void setLightChannels(int n);
    int lightChannels() const { return m_levels.size(); }
    int lightLevel(int channel) const;
    void setLightLevel(int channel, int level);

    // Air-conditioner model: channels 1..n.
    void setAirConditioners(int n);
    int airConditioners() const { return m_acs.size(); }
    AcState& ac(int channel);

    // Fixed reply for an opcode (answered with opcode + 1 unless given).
    void setReply(quint16 opcode, const QByteArray& content);
    void setReply(quint16 opcode, quint16 replyOpcode, const QByteArray& content);
    void clearReply(quint16 opcode);
    // Handler asked before the table and the models.
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    Handler handler() const { return m_handler; }
    // A silent device answers nothing.
    void setSilent(bool silent) { m_silent = silent; }

    bool answer(const SimFrame& request, quint16& replyOpcode, QByteArray& content);

private:
    bool answerModel(const SimFrame& request, quint16& replyOpcode, QByteArray& content);

    quint8 m_subnet;
    quint8 m_device;
    quint16 m_type;
    QByteArray m_firmware = "SIM-1.00";
    QVector<int> m_levels;
    QVector<AcState> m_acs;
    QHash<quint16, QPair<quint16, QByteArray>> m_replies;
    Handler m_handler;
    bool m_silent = false;
};
