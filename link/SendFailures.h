#pragma once

#include <QtGlobal>

// Frames the link could not hand to the network since the start; a caller compares two readings.
quint64 linkSendFailureCount();
