/*
 * Sends a list of switch messages on the bus one at a time, each as a command to FF FF. The timer
 * and direct calls both go through sendNext(), so they share one position in the list.
 */
#include "sim/SimPanelMessages.h"

#include "link/Opcodes.h"
#include "sim/BusSimulator.h"
#include "sim/SimFrame.h"

SimPanelMessages::SimPanelMessages(BusSimulator& bus, quint8 subnet, quint8 device, const QVector<Step>& steps,
                                   QObject* parent)
    : QObject(parent), m_bus(bus), m_subnet(subnet), m_device(device), m_steps(steps)
{
    connect(&m_timer, &QTimer::timeout, this, &SimPanelMessages::sendNext);
}

void SimPanelMessages::setInterval(int seconds)
{
    m_timer.stop();
    if (seconds > 0)
        m_timer.start(seconds * 1000);
}

QByteArray SimPanelMessages::frame(const Step& step) const
{
    QByteArray content;
    content.append(char(step.switchNo)).append(char(step.state));
    return SimFrame::command(SimFrame::hostBytes(m_bus.address()), m_subnet, m_device, 0x0000,
                             Opcode::setUniversalSwitch, 0xFF, 0xFF, content);
}

int SimPanelMessages::sendNext()
{
    if (m_steps.isEmpty())
        return 0;
    const Step step = m_steps.at(m_next);
    const int reached = m_bus.announce(frame(step));
    // The position moves only after a delivery: with 3 steps, index 2 wraps to 0 when a port was
    // reached and stays at 2 otherwise. The signal is emitted in both cases.
    if (reached > 0)
        m_next = (m_next + 1) % m_steps.size();
    emit sent(step.switchNo, step.state, reached);
    return reached;
}
