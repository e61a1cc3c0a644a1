#pragma once

// One run of a mood: reads its stored lights, climate rows and free commands, then has them
// sent in order lights, air conditioners, floor heating, free commands, one frame per step
// with a pause after every frame, by the process-wide PacedFrameQueue. One mood sends at a time:
// a run started while another is sending follows it. A run goes on to its end, and gives its
// notice, also when this object (the tile that started it) is gone.

#include <QObject>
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
    bool isRunning() const;

    // The frames of a run of m, in order, each a sender call; "" entries are pauses without a frame.
    static QVector<std::function<void()>> buildSteps(const mood& m);

signals:
    // The run this object started is over (its notice given); ok when every frame went out.
    void finished(bool ok);

private:
    bool m_running = false; // a run this object started is waiting or sending
};
