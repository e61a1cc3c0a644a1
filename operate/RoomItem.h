#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

class QGridLayout;
class QtMaterialGroupBox;
class QtMaterialLabel;

// The strip of one room and one device category: a title with the room's region, floor and
// room names over the room's picture, and the room's items of that category below it.
class RoomItem : public QWidget
{
    Q_OBJECT

public:
    RoomItem(int room_id, int kind, QWidget* parent);

    // Starts the items now (ms <= 0) or after ms.
    void getStatus(int ms);
    // True when every item of the strip is done.
    bool status() const;
    // True when every item of the strip ended its refresh with an answer.
    bool answered() const;
    void loadDevice();

    int roomId() const { return room_id; }
    int getKind() const { return kind; }
    QString title() const;
    QString pictureName() const { return iconName; }
    QGridLayout* itemGrid() const { return grid; }
    bool isStartPending() const { return timer.isActive(); }
    // The wait of a pending start, -1 when none is pending.
    int pendingStartMs() const { return timer.isActive() ? timer.interval() : -1; }
    QList<QWidget*> items() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void startRefresh();
    void slotsStopRefresh();

private:
    int room_id;
    int kind;
    QString iconName;
    QTimer timer;
    QtMaterialLabel* labelTitle = nullptr;
    QtMaterialGroupBox* box = nullptr;
    QGridLayout* grid = nullptr;
};
