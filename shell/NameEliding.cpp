/*
 * Shortens text to a pixel width by measuring it in the given font. The room version picks the end
 * to protect, "-" plus the room name, and leaves the cutting to elideKeepingEnd.
 */
#include "shell/NameEliding.h"

#include <QFontMetrics>

QString elideKeepingEnd(const QFontMetrics& metrics, const QString& text, const QString& end, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    if (end.isEmpty() || !text.endsWith(end))
        return metrics.elidedText(text, Qt::ElideRight, width);
    const QString head = text.left(text.size() - end.size());
    const QString ellipsis(QChar(0x2026));
    // With width 100, an end 40 wide leaves room 60, which the start of head and the ellipsis must
    // share.
    const int room = width - metrics.horizontalAdvance(end);
    if (head.isEmpty() || room < metrics.horizontalAdvance(ellipsis))
        return metrics.elidedText(end, Qt::ElideRight, width);
    // The longest start of head that fits with the ellipsis.
    int n = head.size();
    // If n reaches 0, the result is the ellipsis and end alone.
    while (n > 0 && metrics.horizontalAdvance(head.left(n) + ellipsis) > room)
        --n;
    return head.left(n) + ellipsis + end;
}

QString elideRoomAddress(const QFontMetrics& metrics, const QString& address, const QString& roomName, int width)
{
    if (metrics.horizontalAdvance(address) <= width || roomName.isEmpty())
        return metrics.elidedText(address, Qt::ElideRight, width);
    const QString end = "-" + roomName;
    const QString ellipsis(QChar(0x2026));
    // An address without this ending, or too narrow a width, leaves the room name alone.
    if (!address.endsWith(end) || metrics.horizontalAdvance(ellipsis + end) > width)
        return metrics.elidedText(roomName, Qt::ElideRight, width);
    return elideKeepingEnd(metrics, address, end, width);
}
