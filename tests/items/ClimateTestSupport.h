#pragma once

// Helpers of the climate item tests: frames the simulated bus received for one device,
// the newest event of a log source, and the project's indoor limits.

#include <QList>
#include <QPair>
#include <QSqlQuery>
#include <QVariant>
#include <QtTest>

#include "sim/BusSimulator.h"
#include "store/ProjectList.h"
#include "store/StoreGlobals.h"
#include "support/HandTicks.h"
#include "support/QuietBus.h"
#include "support/TestProject.h"

namespace ClimateTest
{

inline QList<SimFrame> framesTo(BusSimulator& bus, int device)
{
    QList<SimFrame> out;
    for (const SimFrame& f : bus.received())
        if (f.kind == SimFrame::Command && f.targetSubnet == TestProject::kSubnet && f.targetDevice == device)
            out.append(f);
    return out;
}

// Waits until the exchange on the bus has come to its end, so that replies still in flight (to
// a request the item repeated before the answer came) are handled before the next step.
[[nodiscard]] inline bool settle(BusSimulator& bus)
{
    return waitForQuietBus(bus, QStringLiteral("settle"));
}

// Opcodes sent to the device, each repeat of the same request counted once.
inline QList<quint16> steps(BusSimulator& bus, int device)
{
    QList<quint16> out;
    QByteArray last;
    for (const SimFrame& f : framesTo(bus, device)) {
        const QByteArray key = QByteArray::number(f.opcode) + ":" + f.content.toHex();
        if (key != last)
            out.append(f.opcode);
        last = key;
    }
    return out;
}

inline QList<SimFrame> framesOf(BusSimulator& bus, int device, quint16 opcode)
{
    QList<SimFrame> out;
    for (const SimFrame& f : framesTo(bus, device))
        if (f.opcode == opcode)
            out.append(f);
    return out;
}

inline QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

// The newest event of a source: text and type; empty text when there is none.
inline QPair<QString, int> lastEvent(const QString& source)
{
    QSqlQuery q = gl_sqlite3db.execQuery("select log_event,log_type from tbl_log where log_device=? order by id desc limit 1",
                                         {source});
    if (!q.next())
        return {QString(), -1};
    return {q.value(0).toString(), q.value(1).toInt()};
}

inline int eventCount(const QString& source)
{
    QSqlQuery q = gl_sqlite3db.execQuery("select count(*) from tbl_log where log_device=?", {source});
    return q.next() ? q.value(0).toInt() : 0;
}

inline void setIndoorLimits(const QString& low, const QString& high)
{
    const QString project = currentProjectName();
    setProjectNode(project, "indoor_temperature_low", low);
    setProjectNode(project, "indoor_temperature_high", high);
}

inline QVariant column(int roomId, int no, const char* name)
{
    QSqlQuery q = gl_sqlite3db.execQuery(
        QString("select %1 from tbl_air_conditioner where room_id=? and air_conditioner_no=?").arg(name), {roomId, no});
    return q.next() ? q.value(0) : QVariant();
}

} // namespace ClimateTest
