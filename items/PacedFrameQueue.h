#pragma once

// Sends bus frames one after another with a fixed gap, from a timer, so that the window keeps
// handling events meanwhile: every frame of a mood run (lights, climate, free commands) and
// the infrared codes of an air conditioner. One queue serves the whole process and belongs to
// the application object, so frames still go out when the item that queued them is gone, but
// not once their project is closed.

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QQueue>
#include <functional>

class QTimer;

class PacedFrameQueue : public QObject
{
    Q_OBJECT
public:
    // Sends one frame.
    using Frame = std::function<void()>;
    static constexpr int kGapMs = 50;

    static PacedFrameQueue& instance();

    // Queues the frames in order. The first goes out at once when the queue is idle and the
    // last frame went out at least kGapMs ago; every further one kGapMs after the one before.
    void add(const QList<Frame>& frames);
    bool isIdle() const;
    // Drops every frame not sent yet (the project is closed).
    void clear();
    int pending() const { return m_pending.size(); }

signals:
    // Emitted right after a frame went out.
    void frameSent();

private slots:
    void sendNext();

private:
    explicit PacedFrameQueue(QObject* parent);

    QQueue<Frame> m_pending;
    QTimer* m_timer;
    QElapsedTimer m_lastSent;
};
