/*
 * Spaces out the runs of a function with one single-shot timer and a clock of the last run.
 */
#include "messages/PacedCall.h"

PacedCall::PacedCall(int intervalMs, std::function<void()> run, QObject* parent)
    : QObject(parent)
    , m_interval(intervalMs)
    , m_run(std::move(run))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PacedCall::runNow);
}

void PacedCall::request()
{
    if (m_timer.isActive())
        return;
    // With an interval of 100 ms and a last run 30 ms ago, the timer waits the remaining 70 ms.
    if (m_lastRun.isValid() && m_lastRun.elapsed() < m_interval)
        m_timer.start(int(m_interval - m_lastRun.elapsed()));
    else
        runNow();
}

void PacedCall::runNow()
{
    m_timer.stop();
    // Restarted before m_run(), so a request made inside the function is measured against this
    // run.
    m_lastRun.start();
    m_run();
}
