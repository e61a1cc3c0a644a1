#pragma once

// A simulated light module: output channels with levels, DT8 colour temperatures, HSB colour
// channels or scene areas, depending on its kind. A SimDevice asks it before its own model.

#include <QByteArray>
#include <QMap>
#include <QVector>

#include "sim/SimFrame.h"

class SimLight
{
public:
    enum Kind {
        Channels,  // relay and dimmer channels (on/off, dimmers, RGB/RGBW rows): 0x0031, 0x0033
        Dt8,       // DT8 tunable white: levels on channel n, colour temperature on channel n + 100
        Hsb,       // colour by hue, saturation and brightness per channel: 0x2034, 0x2036
        SceneArea, // scene areas: 0x0002 runs a scene, 0xF03C steps it
    };

    struct Colour {
        quint8 brightness = 0; // 0-100
        quint8 hue = 0;        // 0-240
        quint8 saturation = 0; // 0-240
    };

    // count: channels (areas for SceneArea), 1 to 240.
    explicit SimLight(Kind kind = Channels, int count = 4);

    Kind kind() const { return m_kind; }
    // The device type the module reports in its frames.
    static quint16 deviceType(Kind kind);

    int count() const { return m_levels.size(); }
    void setCount(int n);

    // Channels count from 1; an unknown channel reads -1.
    int level(int channel) const;
    void setLevel(int channel, int level);
    // A channel with a maximum level takes a higher one as that maximum, and confirms it.
    void setMaximumLevel(int channel, int maximum);
    // DT8 colour-temperature value 0-100 (kelvin = 6500 - 38 * value).
    int colourTemperature(int channel) const;
    void setColourTemperature(int channel, int value);
    Colour colour(int channel) const;
    void setColour(int channel, const Colour& colour);
    // Scene areas count from 1: the scene running (0 = off) and the net steps of 0xF03C.
    int scene(int area) const;
    void setScene(int area, int scene);
    int sceneSteps(int area) const;

    // Answers one request; false when the module does not answer it.
    bool answer(const SimFrame& request, quint16& replyOpcode, QByteArray& content);

private:
    bool valid(int channel) const { return channel >= 1 && channel <= m_levels.size(); }
    QByteArray colourReply(int channel) const;

    Kind m_kind;
    QVector<int> m_levels;
    QMap<int, int> m_maxLevels;
    QVector<int> m_temperatures;
    QVector<Colour> m_colours;
    QVector<int> m_scenes;
    QVector<int> m_steps;
};
