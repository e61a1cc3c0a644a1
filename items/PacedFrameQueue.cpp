#include "IrCodeQueue.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

IrCodeQueue& IrCodeQueue::instance()
{
    static QPointer<IrCodeQueue> queue;
    if (!queue)
        queue = new IrCodeQueue(QCoreApplication::instance());
    return *queue;
}

IrCodeQueue::IrCodeQueue(QObject* parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &IrCodeQueue::sendNext);
}

bool IrCodeQueue::isIdle() const { return m_pending.isEmpty() && !m_timer->isActive(); }

void IrCodeQueue::add(const QList<Code>& codes)
{
    for (const Code& code : codes)
        if (code)
            m_pending.enqueue(code);
    if (m_pending.isEmpty() || m_timer->isActive())
        return;
    const qint64 since = m_lastSent.isValid() ? m_lastSent.elapsed() : kGapMs;
    if (since >= kGapMs)
        sendNext();
    else
        m_timer->start(int(kGapMs - since));
}

void IrCodeQueue::sendNext()
{
    if (m_pending.isEmpty())
        return;
    const Code code = m_pending.dequeue();
    m_lastSent.start();
    code();
    emit codeSent();
    if (!m_pending.isEmpty())
        m_timer->start(kGapMs);
}
