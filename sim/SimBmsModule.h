#pragma once

// A simulated building-management module: analogue inputs (0xEF00), temperature sensors
// (0xE3E7 [00]), digital inputs (0x012C) and output channels (0x0033 / 0x0031, the device's
// channel model). The device's type decides where the digital input states start.

#include <QVector>
#include <memory>

class SimDevice;

class SimBmsModule
{
public:
    struct State {
        QVector<int> analogInputs;  // raw bytes 0-255
        QVector<int> temperatures;  // °C, -128..127
        QVector<int> digitalInputs; // 0 closed, 1 open
    };

    // Installs the model as the device's handler; outputs are the device's channels.
    SimBmsModule(SimDevice& device, int outputs = 4);

    void setAnalogInputs(const QVector<int>& raw) { m_state->analogInputs = raw; }
    void setTemperatures(const QVector<int>& celsius) { m_state->temperatures = celsius; }
    void setDigitalInputs(const QVector<int>& states) { m_state->digitalInputs = states; }
    void setOutput(int channel, int level);
    int output(int channel) const;

private:
    SimDevice* m_device;
    std::shared_ptr<State> m_state;
};
