#pragma once

#include <QTimer>
#include <QWidget>

class ColorLabel;
class QtMaterialLabel;

// The strip above the security panel's tiles: the zones and logs icons, and the SOS icon
// that raises a panic when held for five seconds (a counter shows the seconds held).
class SecurityMenuBarItem : public QWidget
{
    Q_OBJECT

public:
    SecurityMenuBarItem(int roomId, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Test seams.
    QtMaterialLabel* zones() const { return zonesLabel; }
    QtMaterialLabel* sos() const { return sosLabel; }
    QtMaterialLabel* logs() const { return logsLabel; }
    ColorLabel* counter() const { return countLabel; }
    int heldSeconds() const { return panicCount; }
    bool isCounting() const { return panicTimer.isActive(); }
    int countInterval() const { return panicTimer.interval(); }

signals:
    void signalsModeChanged(int mode);

public slots:
    void slotsDelayPanic();

private:
    void resetCount();

    qint32 roomId;
    qint32 panicCount = 0;
    QTimer panicTimer;
    ColorLabel* countLabel;
    QtMaterialLabel* zonesLabel;
    QtMaterialLabel* sosLabel;
    QtMaterialLabel* logsLabel;
};
