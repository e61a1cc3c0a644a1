#pragma once

// The free-command types: set 1 of tbl_fnt_type, and what the command editor offers.

#include <QString>
#include <QVector>

struct FreeCommandType
{
    int index;        // [index] in tbl_fnt_type, policy 1
    int flag;         // 1: the broadcast form of its value
    int value;        // the stored command_type
    const char* item; // text of the type selector
    bool offered;     // false for "Dim Up" and "Dim Down"
};

// The 19 rows in [index] order.
const QVector<FreeCommandType>& freeCommandTypes();
