#pragma once

// "Security Panic": a pulsing red circle behind the SOS picture and a "Slide to disarm"
// track; dragging the lock knob to the track's end emits signalsPageBack(room).

#include <QRect>
#include <QTimer>

#include "shell/MyDialog.h"

namespace Ui {
class PageSecurityPanic;
}

class PageSecurityPanic : public MyDialog
{
    Q_OBJECT

public:
    PageSecurityPanic(QString id, QString name, QWidget* parent);
    ~PageSecurityPanic() override;

    // Test seams.
    int room() const { return roomId; }
    int pulseStep() const { return pulse; }
    bool isDragging() const { return dragging; }
    QRect trackRect() const { return track; }
    QRect knobRect() const { return knob; }
    // Alpha and diameter of the pulse circle at a step.
    static int pulseAlpha(int step);
    static int pulseDiameter(int step);

public slots:
    void slotsPageEnter(QString roomId);
    void slotsDrawEllipse();

protected:
    // A drag that starts on the knob is the page's, in any canvas.
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void followPointer(int x);
    void knobToStart();
    bool onKnob(const QPoint& p) const { return !track.isNull() && track.contains(p) && knob.contains(p); }
    bool atEnd() const { return knob.right() >= track.right(); }
    // Beside the track's right end, level with it: a quick slide that overshot the end.
    bool pastEnd(const QPoint& p) const
    {
        return p.x() > track.right() && p.y() >= track.top() && p.y() <= track.bottom();
    }

    qint32 roomId = 0;
    qint32 pulse = 0;
    bool dragging = false;
    QRect track;
    QRect knob;
    QTimer pulseTimer;
    Ui::PageSecurityPanic* ui;
};
