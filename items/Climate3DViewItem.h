#pragma once

// The climate devices of a room on the room's picture, of the kind given at construction:
// air conditioners (numbers 0 and 1) or floor-heating channels (numbers 2 and 3). A marker
// shows the device's power, its state line and its name.

#include <QVector>

#include "items/RoomPictureMarkers.h"
#include "store/Records.h"

class ClimateItem;

struct climateMarker
{
    int32_t xp1;
    int32_t yp1;
    airConditioner ac;
    ClimateItem* item;
};

class Climate3DViewItem : public RoomPictureMarkers<climateMarker>
{
    Q_OBJECT

public:
    // What sets one kind of climate device apart: its rows of a room, the item made for a
    // row, and the state line of a device that is on.
    struct Kind
    {
        QVector<airConditioner> (*readRoom)(int roomId);
        ClimateItem* (*makeItem)(const airConditioner& record, QWidget* parent);
        QString (*stateText)(const airConditioner& record);
    };
    // Air conditioners: the state line is the set point of the mode, or "FAN".
    static const Kind airConditioners;
    // Floor heating: the state line is the set point.
    static const Kind floorHeats;

    explicit Climate3DViewItem(const Kind& kind, QWidget* parent = nullptr);

protected:
    DeviceItem* item(int index) const override;
    void loadMarkers(int room_id) override;
    void copyBack(int index) override;
    void paintMarker(QPainter& painter, int index) override;

private:
    static QString acState(const airConditioner& record);
    static QString floorHeatState(const airConditioner& record);

    const Kind& kind;
};
