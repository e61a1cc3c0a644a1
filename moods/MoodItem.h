#pragma once

// The tile of one mood: its picture with its name over it. A press runs the mood.

#include <QWidget>

#include "moods/MoodRun.h"
#include "store/Records.h"

class MoodItem : public QWidget
{
    Q_OBJECT
public:
    MoodItem(const mood& m, QWidget* parent = nullptr);

    const mood& moodRecord() const { return m_mood; }
    MoodRun& run() { return m_run; }
    // The picture file or resource the tile draws (empty when there is none to try).
    QString picturePath() const;

signals:
    // A press started a run (presses during a run are ignored).
    void signalsPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    mood m_mood;
    MoodRun m_run;
};
