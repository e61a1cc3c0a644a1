#pragma once

// Cutting a long name so that its distinguishing end stays readable: "House-Groun…-Bedroom"
// rather than "House-Ground Floor-Bed…".

#include <QString>

class QFontMetrics;

// text when it fits in width pixels; else its start cut with "…" followed by end (the last
// part of text, e.g. the room of "region-floor-room"); when even that does not fit, end alone
// cut at its right.
QString elideKeepingEnd(const QFontMetrics& metrics, const QString& text, const QString& end, int width);

// A room's "region-floor-room" address cut to width: region and floor first, so that the
// room's own name stays whole; when the name alone is too wide, the name cut at its end.
QString elideRoomAddress(const QFontMetrics& metrics, const QString& address, const QString& roomName, int width);
