#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

// Runs a function at most once per interval: at once when it last ran an interval ago or
// more, otherwise once when the interval is over, for every request made meanwhile. Keeps a
// burst of changes from costing one picture each.
class PacedCall : public QObject
{
public:
    PacedCall(int intervalMs, std::function<void()> run, QObject* parent = nullptr);

    void request();
    void setInterval(int intervalMs) { m_interval = intervalMs; }
    // Runs at once, taking any waiting request with it.
    void runNow();
    bool isWaiting() const { return m_timer.isActive(); }

private:
    int m_interval;
    std::function<void()> m_run;
    QElapsedTimer m_lastRun;
    QTimer m_timer;
};
