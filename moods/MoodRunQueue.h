#pragma once

// Sends the frames of mood runs: one run after another, one frame per step with a pause after
// every frame, driven by a timer so the window stays live. One queue serves the whole process
// and belongs to the application object, so a run goes on to its end, and gives its notice,
// whatever happens to the tile that started it.

#include <QObject>
#include <QQueue>
#include <QVector>
#include <functional>

class QTimer;

class MoodRunQueue : public QObject
{
    Q_OBJECT
public:
    using Step = std::function<void()>;

    static MoodRunQueue& instance();

    // Queues a run (its frames in order, each followed by pauseMs); it starts at once when no
    // other run is sending. Returns the run's ticket.
    quint64 add(const QVector<Step>& steps, int pauseMs);
    // The ticket the next add() returns (a run without frames ends inside add()).
    quint64 nextTicket() const { return m_lastTicket + 1; }
    // True while the run of the ticket is waiting or sending.
    bool contains(quint64 ticket) const;
    bool isIdle() const { return m_runs.isEmpty(); }

signals:
    // The run's last pause is over and its notice given; ok when every frame went out.
    void runFinished(quint64 ticket, bool ok);

private slots:
    void step();

private:
    struct Run
    {
        quint64 ticket = 0;
        QVector<Step> steps;
        int pauseMs = 50;
    };

    explicit MoodRunQueue(QObject* parent);
    void begin();

    QTimer* m_timer;
    QQueue<Run> m_runs; // the head is sending
    int m_next = 0;
    bool m_sending = false;
    quint64 m_failuresAtStart = 0;
    quint64 m_lastTicket = 0;
};
