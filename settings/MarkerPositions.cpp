#include "settings/MarkerPositions.h"

#include <QByteArray>

#include <cstring>

void copyPositionText(char* field, std::size_t size, const QString& text)
{
    if (size == 0)
        return;
    const QByteArray utf8 = text.toUtf8();
    std::size_t length = std::size_t(utf8.size());
    if (length > size - 1) {
        length = size - 1;
        // Back off to the first byte of the character that would be cut.
        while (length > 0 && (uchar(utf8.at(int(length))) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(field, utf8.constData(), length);
    field[length] = '\0';
}
