#pragma once

// One run of a mood: reads its stored lights, climate rows and free commands, then sends
// them in order lights, air conditioners, floor heating, free commands, one frame per step
// with a pause after every frame, driven by a timer so the window stays live. One mood sends
// at a time: a run started while another is sending follows it.

#include <QObject>
#include <QTimer>
#include <QVector>
#include <functional>

#include "store/Records.h"

class MoodRun : public QObject
{
    Q_OBJECT
public:
    explicit MoodRun(QObject* parent = nullptr);
    ~MoodRun() override;

    // Starts a run of m (after the run of another mood that is still sending); ignored (false)
    // while this run is going on or waiting.
    bool start(const mood& m);
    bool isRunning() const { return m_running; }
    // Pause between two frames (50 ms).
    void setPauseMs(int ms) { m_timer.setInterval(ms); }
    int pauseMs() const { return m_timer.interval(); }

    // The frames of a run of m, in order, each a sender call; "" entries are pauses without a frame.
    static QVector<std::function<void()>> buildSteps(const mood& m);

signals:
    void finished(bool ok);

private slots:
    void step();

private:
    void begin();
    static void startNext();

    QTimer m_timer;
    QVector<std::function<void()>> m_steps;
    int m_next = 0;
    bool m_running = false;
    quint64 m_failuresAtStart = 0;
};
