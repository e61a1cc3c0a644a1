/*
 * Supplies the simulated time from one process-wide moment, which starts out invalid and so
 * follows the computer's clock.
 */
#include "sim/SimClock.h"

namespace
{
QDateTime& fixedMoment()
{
    static QDateTime moment;
    return moment;
}
} // namespace

QDateTime SimClock::now()
{
    return fixedMoment().isValid() ? fixedMoment() : QDateTime::currentDateTime();
}

void SimClock::setFixed(const QDateTime& moment)
{
    fixedMoment() = moment;
}
