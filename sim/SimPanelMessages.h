#pragma once

// A wall panel that raises its messages on the bus: each step sets one universal switch
// (number and state), sent from the panel's address as the gateway announces what the bus
// raises (BusSimulator::announce). Steps run in turn, starting again after the last, on a timer
// or one at a time.

#include <QObject>
#include <QTimer>
#include <QVector>

class BusSimulator;

class SimPanelMessages : public QObject
{
    Q_OBJECT
public:
    struct Step {
        quint8 switchNo = 0;
        quint8 state = 0;
    };

    SimPanelMessages(BusSimulator& bus, quint8 subnet, quint8 device, const QVector<Step>& steps,
                     QObject* parent = nullptr);

    // Sends the next step every `seconds` seconds (0 stops).
    void setInterval(int seconds);

public slots:
    // Sends the next step now; returns how many ports it went to. A step that went nowhere is
    // sent again next time.
    int sendNext();

signals:
    void sent(quint8 switchNo, quint8 state, int reached);

private:
    QByteArray frame(const Step& step) const;

    BusSimulator& m_bus;
    quint8 m_subnet;
    quint8 m_device;
    QVector<Step> m_steps;
    int m_next = 0;
    QTimer m_timer;
};
