#pragma once

// A simulated weather station: answers 0x2020 [10] with its wind-speed unit and 0x2020
// [04 00] with its readings (both 0x2021). Behind a relay stand-in it serves a remote site.

#include <QByteArray>
#include <memory>

class SimDevice;

class SimWeatherStation
{
public:
    struct Readings {
        int windSpeedUnit = 3;   // 3 mph, else km/h
        int windDirection = 0x02; // bit 0 north ... bit 7 north-west
        float temperature = 25.0f;
        int humidity = 60;
        float windSpeed = 5.0f;
        int rainLevel = 300;      // mm
        int uvIndex = 5;
    };

    explicit SimWeatherStation(SimDevice& device);

    void setReadings(const Readings& readings) { *m_state = readings; }
    Readings readings() const { return *m_state; }
    // Answers the unit query only (the readings query goes unanswered) when set.
    void setUnitOnly(bool unitOnly) { *m_unitOnly = unitOnly; }

    static QByteArray unitContent(const Readings& readings);
    static QByteArray readingsContent(const Readings& readings);

private:
    std::shared_ptr<Readings> m_state;
    std::shared_ptr<bool> m_unitOnly;
};
