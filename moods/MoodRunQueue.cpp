/*
 * Plays queued runs back to back. add() appends a run and, when nothing is sending, begin() resets
 * the frame position and calls step() directly; from then on the single-shot timer calls step()
 * once per pause, so m_next walks through the steps of the head run. A run counts as good when the
 * link's failure count is the same at its end as at its start.
 */
#include "moods/MoodRunQueue.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include "link/BroadcastSocket.h"
#include "link/SendFailures.h"

MoodRunQueue& MoodRunQueue::instance()
{
    static QPointer<MoodRunQueue> queue;
    if (!queue)
        queue = new MoodRunQueue(QCoreApplication::instance());
    return *queue;
}

MoodRunQueue::MoodRunQueue(QObject* parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setTimerType(Qt::PreciseTimer);
    // restarted after every frame: a late tick never shortens the next pause
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &MoodRunQueue::step);
}

quint64 MoodRunQueue::add(const QVector<Step>& steps, int pauseMs)
{
    Run run;
    run.ticket = ++m_lastTicket;
    run.steps = steps;
    run.pauseMs = pauseMs;
    m_runs.enqueue(run);
    if (!m_sending)
        begin();
    return run.ticket;
}

bool MoodRunQueue::contains(quint64 ticket) const
{
    for (const Run& run : m_runs) {
        if (run.ticket == ticket)
            return true;
    }
    return false;
}

void MoodRunQueue::begin()
{
    if (m_runs.isEmpty())
        return;
    m_sending = true;
    m_next = 0;
    m_failuresAtStart = linkSendFailureCount();
    step();
}

void MoodRunQueue::step()
{
    if (m_runs.isEmpty()) {
        m_sending = false;
        return;
    }
    Run& run = m_runs.head();
    if (m_next < run.steps.size()) {
        const Step send = run.steps.at(m_next++);
        send();
        m_timer->start(run.pauseMs);
        return;
    }
    // every frame was followed by its pause: the run is over
    const quint64 ticket = m_runs.dequeue().ticket;
    // Cleared before the signals go out: a slot that calls add() then starts its run at once, and
    // the test below keeps begin() from starting it twice.
    m_sending = false;
    const bool ok = linkSendFailureCount() == m_failuresAtStart;
    emit gl_socket.signalsInformation(ok ? tr("Send successfully") : tr("Send failed!"));
    emit runFinished(ticket, ok);
    if (!m_sending)
        begin();
}
