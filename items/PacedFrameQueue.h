#pragma once

// Sends infrared universal-switch codes one after another with a fixed gap, from a timer,
// so that the window keeps handling events meanwhile. One queue serves the whole process
// and belongs to the application object, so codes still go out when the item that queued
// them is gone.

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QQueue>
#include <functional>

class QTimer;

class IrCodeQueue : public QObject
{
    Q_OBJECT
public:
    using Code = std::function<void()>;
    static constexpr int kGapMs = 50;

    static IrCodeQueue& instance();

    // Queues the codes in order. The first goes out at once when the queue is idle and the
    // last code went out at least kGapMs ago; every further one kGapMs after the one before.
    void add(const QList<Code>& codes);
    bool isIdle() const;
    int pending() const { return m_pending.size(); }

signals:
    // Emitted right after a code went out.
    void codeSent();

private slots:
    void sendNext();

private:
    explicit IrCodeQueue(QObject* parent);

    QQueue<Code> m_pending;
    QTimer* m_timer;
    QElapsedTimer m_lastSent;
};
