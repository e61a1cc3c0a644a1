#pragma once

// The floor-heating channels of a room (numbers 2 and 3) on the room's picture.

#include "items/Climate3DViewItem.h"

class FloorHeat3DViewItem : public Climate3DViewItem
{
    Q_OBJECT

public:
    explicit FloorHeat3DViewItem(QWidget* parent = nullptr) : Climate3DViewItem(floorHeats, parent) {}
};
