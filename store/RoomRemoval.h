#pragma once

#include <QString>

#include <functional>

// Deletes a room of the current project with its devices, moods, placements, message
// records and pictures, and the floor and region it leaves empty. The rows go in one
// transaction (nothing is deleted when a statement fails); the pictures go after it
// committed. Then the room-removed handler is called with (room_id, 1).
bool removeRoom(int room_id);

// Deletes one user picture of the current project. Only a bare picture name beginning
// with "photo_" is accepted (no folders); ".png" is appended when the name lacks it.
bool remove_external_photo(QString name);

// The link sets this so that removeRoom can announce signalsRemoveMessage(room_id, type).
void setRoomRemovedHandler(std::function<void(int room_id, int type)> handler);
