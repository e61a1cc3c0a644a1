#pragma once

// The air conditioners of a room (numbers 0 and 1) on the room's picture.

#include "items/Climate3DViewItem.h"

class AC3DViewItem : public Climate3DViewItem
{
    Q_OBJECT

public:
    explicit AC3DViewItem(QWidget* parent = nullptr) : Climate3DViewItem(airConditioners, parent) {}

    // The state line of an air conditioner that is on: the set point of its mode, or "FAN".
    static QString stateText(const airConditioner& record) { return airConditioners.stateText(record); }
};
