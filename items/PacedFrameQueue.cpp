/*
 * Holds frames as callables and runs them one by one, spaced by a single-shot timer. add either
 * sends the first frame directly or arms the timer, and sendNext rearms it while frames remain.
 */
#include "items/PacedFrameQueue.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include "link/BroadcastSocket.h"

PacedFrameQueue& PacedFrameQueue::instance()
{
    // Becomes null when the application object deletes the queue, so a later call builds a new one
    // instead of using a dangling pointer.
    static QPointer<PacedFrameQueue> queue;
    if (!queue)
        queue = new PacedFrameQueue(QCoreApplication::instance());
    return *queue;
}

PacedFrameQueue::PacedFrameQueue(QObject* parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &PacedFrameQueue::sendNext);
    // Nothing queued for a closed project goes out.
    connect(&gl_socket, &BroadcastSocket::signalsProjectClosing, this, &PacedFrameQueue::clear, Qt::DirectConnection);
}

void PacedFrameQueue::clear()
{
    m_pending.clear();
    m_timer->stop();
}

bool PacedFrameQueue::isIdle() const { return m_pending.isEmpty() && !m_timer->isActive(); }

void PacedFrameQueue::add(const QList<Frame>& frames)
{
    for (const Frame& frame : frames)
        if (frame)
            m_pending.enqueue(frame);
    if (m_pending.isEmpty() || m_timer->isActive())
        return;
    // With the last frame 20 ms ago, the timer waits the remaining 30 ms.
    const qint64 since = m_lastSent.isValid() ? m_lastSent.elapsed() : kGapMs;
    if (since >= kGapMs)
        sendNext();
    else
        m_timer->start(int(kGapMs - since));
}

void PacedFrameQueue::sendNext()
{
    if (m_pending.isEmpty())
        return;
    const Frame frame = m_pending.dequeue();
    // Started before the frame runs, so an add() made from within it waits instead of sending at
    // once.
    m_lastSent.start();
    frame();
    emit frameSent();
    if (!m_pending.isEmpty())
        m_timer->start(kGapMs);
}
