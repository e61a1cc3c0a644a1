/*
 * Gives a device the inputs and sensors of a building-management module by installing a request
 * handler on it. The setters write to a State that the handler shares, so new values show in the
 * next reply, and the handler keeps working after the SimBmsModule object is gone. Outputs live in
 * the device's own light model.
 */
#include "sim/SimBmsModule.h"

#include "link/Opcodes.h"

#include "sim/SimDevice.h"

SimBmsModule::SimBmsModule(SimDevice& device, int outputs) : m_device(&device), m_state(std::make_shared<State>())
{
    device.setLightChannels(outputs);
    std::shared_ptr<State> state = m_state;
    SimDevice* self = &device;
    // This replaces any handler the device had. The handler holds a plain pointer to the device,
    // which must therefore stay at its address while the handler is in use.
    device.setHandler([state, self](const SimFrame& request, quint16& replyOpcode, QByteArray& content) {
        content.clear();
        switch (request.opcode) {
        case Opcode::readAnalogInputs:
            if (state->analogInputs.isEmpty())
                return false;
            replyOpcode = Opcode::reply(Opcode::readAnalogInputs);
            content.append(char(state->analogInputs.size()));
            for (int raw : qAsConst(state->analogInputs))
                content.append(char(raw));
            return true;
        case Opcode::readTemperature:
            if (state->temperatures.isEmpty() || request.content.isEmpty())
                return false;
            replyOpcode = Opcode::reply(Opcode::readTemperature);
            content.append(request.content[0]);
            for (int t : qAsConst(state->temperatures))
                content.append(char(qint8(t)));
            return true;
        case Opcode::readInputStatus: {
            if (state->digitalInputs.isEmpty())
                return false;
            // The type is read on each request, so a later setDeviceType moves the states too.
            const quint16 type = self->deviceType();
            const bool shifted = type == 0x1B80 || type == 0x1B8A || type == 0x1B94 || type == 0x1B9E;
            const int n = state->digitalInputs.size();
            replyOpcode = Opcode::reply(Opcode::readInputStatus);
            content.append(char(0xF8));
            content.append(char(n));
            // Inputs {1, 0} give F8 02 00 00 01 00, or F8 02 00 00 00 01 00 for the shifted types.
            content.append(QByteArray(n + (shifted ? 1 : 0), '\0'));
            for (int s : qAsConst(state->digitalInputs))
                content.append(char(s));
            return true;
        }
        default:
            return false;
        }
    });
}

void SimBmsModule::setOutput(int channel, int level) { m_device->setLightLevel(channel, level); }

int SimBmsModule::output(int channel) const { return m_device->lightLevel(channel); }
