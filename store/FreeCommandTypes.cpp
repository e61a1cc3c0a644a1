/*
 * Holds the fixed table of free-command types, built on the first call and then shared by
 * reference with every caller.
 */
#include "store/FreeCommandTypes.h"

const QVector<FreeCommandType>& freeCommandTypes()
{
    // Each index equals the row's position. A value alone does not identify a row: 85 and 89 occur
    // twice, told apart by flag (index 1 and 8 for 85, 4 and 9 for 89).
    static const QVector<FreeCommandType> rows = {
        {0, 0, 0, "Invalid Switch", true},        {1, 0, 85, "Scene Switch", true},
        {2, 0, 86, "Sequence Switch", true},      {3, 0, 88, "Universal Switch", true},
        {4, 0, 89, "Single Channel Lighting", true}, {5, 0, 92, "Curtain Switch", true},
        {6, 0, 94, "SMS Control", true},          {7, 0, 95, "Panel Control", true},
        {8, 1, 85, "Broadcast Scene", true},      {9, 1, 89, "Broadcast Channel", true},
        {10, 0, 102, "Security Module", true},    {11, 0, 103, "Audio Player", true},
        {12, 0, 112, "UPB Channel", true},        {13, 0, 113, "UPB Scene", true},
        {14, 0, 115, "Modbus Coil", true},        {15, 0, 116, "Modbus Register", true},
        {16, 0, 117, "Dim Up", false},            {17, 0, 118, "Dim Down", false},
        {18, 0, 121, "Zigbee Channel", true},
    };
    return rows;
}
