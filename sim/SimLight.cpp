/*
 * Keeps the state of a simulated light module in parallel vectors, one element per channel or
 * area, and answers bus requests from them. The setters and getters reach the same vectors that
 * answer() reads and changes, so a value set from code is reported on the bus and the other way
 * round. The kind decides which opcodes are answered; a request for another kind, an unknown
 * channel or too short a content returns false. Numbers count from 1 outside and from 0 in the
 * vectors.
 */
#include "sim/SimLight.h"

#include "link/Opcodes.h"

#include <QtGlobal>

namespace
{
constexpr quint8 kOk = 0xF8;
constexpr int kTemperatureOffset = 100; // DT8: channel n + 100 carries the colour temperature
} // namespace

SimLight::SimLight(Kind kind, int count) : m_kind(kind)
{
    setCount(count);
}

quint16 SimLight::deviceType(Kind kind)
{
    switch (kind) {
    case Channels:
        return 0x0101;
    case Dt8:
        return 0x0102;
    case Hsb:
        return 0x0103;
    case SceneArea:
        return 0x0104;
    }
    return 0;
}

void SimLight::setCount(int n)
{
    // The limit of 240 lets the channel count and every channel number fit in one content byte.
    n = qBound(0, n, 240);
    // All five vectors must keep the same size, because valid() checks only m_levels before the
    // others are indexed. Elements added by growing start at zero.
    m_levels.resize(n);
    m_temperatures.resize(n);
    m_colours.resize(n);
    m_scenes.resize(n);
    m_steps.resize(n);
}

int SimLight::level(int channel) const
{
    return valid(channel) ? m_levels[channel - 1] : -1;
}

void SimLight::setLevel(int channel, int level)
{
    if (valid(channel))
        m_levels[channel - 1] = level;
}

int SimLight::colourTemperature(int channel) const
{
    return valid(channel) ? m_temperatures[channel - 1] : -1;
}

void SimLight::setColourTemperature(int channel, int value)
{
    if (valid(channel))
        m_temperatures[channel - 1] = value;
}

SimLight::Colour SimLight::colour(int channel) const
{
    return valid(channel) ? m_colours[channel - 1] : Colour();
}

void SimLight::setColour(int channel, const Colour& colour)
{
    if (valid(channel))
        m_colours[channel - 1] = colour;
}

int SimLight::scene(int area) const
{
    return valid(area) ? m_scenes[area - 1] : -1;
}

void SimLight::setScene(int area, int scene)
{
    if (valid(area))
        m_scenes[area - 1] = scene;
}

int SimLight::sceneSteps(int area) const
{
    return valid(area) ? m_steps[area - 1] : 0;
}

// Indexes without a check, so the caller must have passed the channel through valid() first.
QByteArray SimLight::colourReply(int channel) const
{
    // [0xF8, channel, three unused bytes, brightness, hue, saturation]
    const Colour& c = m_colours[channel - 1];
    QByteArray b;
    b.append(char(kOk));
    b.append(char(channel));
    b.append(3, '\0');
    b.append(char(c.brightness));
    b.append(char(c.hue));
    b.append(char(c.saturation));
    return b;
}

void SimLight::setMaximumLevel(int channel, int maximum)
{
    // Kept by channel number with no range check. The limit applies only to later set-level
    // requests: it neither lowers the present level nor restricts setLevel().
    m_maxLevels[channel] = maximum;
}

bool SimLight::answer(const SimFrame& r, quint16& replyOpcode, QByteArray& content)
{
    const QByteArray& c = r.content;
    content.clear();
    if (m_levels.isEmpty())
        return false;
    // Empty content gives 0, which valid() rejects since channels start at 1.
    const int first = c.isEmpty() ? 0 : quint8(c[0]);

    switch (r.opcode) {
    case Opcode::setChannelLevel: { // set level [channel, level, 0, 0]; DT8 also [channel + 100, value, 0, 0]
        if ((m_kind != Channels && m_kind != Dt8) || c.size() < 2)
            return false;
        quint8 value = quint8(c[1]);
        // Real channels are tested first, so a number counts as a colour temperature only when it
        // is not a channel. With 4 channels, 102 is not one, and 102 - 100 = 2 sets the
        // temperature of channel 2.
        if (valid(first)) {
            // With a maximum of 80, a request for 100 stores 80 and the reply confirms 80. A
            // channel without a maximum uses 255, which limits nothing.
            value = quint8(qMin<int>(value, m_maxLevels.value(first, 255)));
            m_levels[first - 1] = value;
        }
        else if (m_kind == Dt8 && valid(first - kTemperatureOffset))
            m_temperatures[first - kTemperatureOffset - 1] = value;
        else
            return false;
        replyOpcode = Opcode::reply(Opcode::setChannelLevel);
        // The number is sent back as received, so a temperature request for 102 is confirmed as
        // 102, not 2.
        content.append(char(first));
        content.append(char(kOk));
        content.append(char(value));
        return true;
    }
    case Opcode::readChannelStatus: // read levels: [n, level 1, ..., level n]
        if (m_kind != Channels && m_kind != Dt8)
            return false;
        replyOpcode = Opcode::reply(Opcode::readChannelStatus);
        content.append(char(m_levels.size()));
        for (int level : qAsConst(m_levels))
            content.append(char(level));
        return true;
    case Opcode::setHsbRgbStatus: { // set colour [channel, brightness, hue, 0, saturation]
        if (m_kind != Hsb || c.size() < 5 || !valid(first))
            return false;
        Colour& colour = m_colours[first - 1];
        colour.brightness = quint8(c[1]);
        colour.hue = quint8(c[2]);
        colour.saturation = quint8(c[4]);
        replyOpcode = Opcode::reply(Opcode::setHsbRgbStatus);
        content = colourReply(first);
        return true;
    }
    case Opcode::readHsbRgbStatus: // read colour [channel]
        if (m_kind != Hsb || !valid(first))
            return false;
        replyOpcode = Opcode::reply(Opcode::readHsbRgbStatus);
        content = colourReply(first);
        return true;
    case Opcode::runScene: // run scene [area, scene]
        if (m_kind != SceneArea || c.size() < 2 || !valid(first))
            return false;
        m_scenes[first - 1] = quint8(c[1]);
        replyOpcode = Opcode::reply(Opcode::runScene);
        content.append(char(first));
        content.append(c[1]);
        return true;
    case Opcode::stepScene: // step scene [area, 0x87 up / 0x07 down]; no reply
        // The step is counted although the function returns false. Any byte other than 0x87 counts
        // down, so the net count can go below zero.
        if (m_kind == SceneArea && c.size() >= 2 && valid(first))
            m_steps[first - 1] += quint8(c[1]) == 0x87 ? 1 : -1;
        return false;
    default:
        return false;
    }
}
