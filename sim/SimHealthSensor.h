#pragma once

// A simulated health sensor: answers 0x2024 [14 00] with its readings (0x2025).

#include <QByteArray>
#include <memory>

class SimDevice;

class SimHealthSensor
{
public:
    struct Readings {
        int noise = 15;       // dB, 16 bits
        int temperature = 25; // °C
        int humidity = 45;    // %
        int co2 = 1;          // level codes 1-5
        int voc = 2;
        int co = 1;
    };

    // Installs the model as the device's handler.
    explicit SimHealthSensor(SimDevice& device);

    void setReadings(const Readings& readings) { *m_state = readings; }
    Readings readings() const { return *m_state; }

    // Content of the 0x2025 reply: 14 00 F8, the readings at their offsets, 34 bytes.
    static QByteArray statusContent(const Readings& readings);

private:
    std::shared_ptr<Readings> m_state;
};
