#pragma once

// The time the simulated devices report: the computer's clock, or a moment fixed for a
// reproducible run (rur-sim --clock, or a test).

#include <QDateTime>

namespace SimClock
{
// The present moment of the simulated devices.
QDateTime now();
// Fixes the simulated clock; an invalid moment makes it follow the computer's clock again.
void setFixed(const QDateTime& moment);
} // namespace SimClock
