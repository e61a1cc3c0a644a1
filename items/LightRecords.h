#pragma once

// Reading light records from tbl_light: the main row (rgb 0 or 1) and, for a colour light of
// channel rows, its green, blue and white rows (rgb 2, 3, 4).

#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstddef>
#include <cstring>

#include "store/Records.h"

class QSqlQuery;

// Copies the UTF-8 of text into a fixed field, cut to the field less its terminator and never
// inside a character.
template <std::size_t N>
void copyLightText(char (&field)[N], const QString& text)
{
    std::memset(field, 0, N);
    const QByteArray bytes = text.toUtf8();
    int n = bytes.size() < int(N) - 1 ? bytes.size() : int(N) - 1;
    if (n < bytes.size())
        while (n > 0 && (static_cast<unsigned char>(bytes.at(n)) & 0xC0) == 0x80)
            --n;
    std::memcpy(field, bytes.constData(), std::size_t(n));
}

// A light record from its main row, the packed brightness unpacked by kind; channel rows of
// a type 2 light are read from the database.
light readLightRecord(const QSqlQuery& mainRow);

// Every light of a room, in light_id order.
QVector<light> readRoomLights(int roomId);
