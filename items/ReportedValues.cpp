#include "items/ReportedValues.h"

#include <QSet>

#include "link/BroadcastSocket.h"

namespace
{
QSet<QString>& values()
{
    static QSet<QString> set;
    static const bool cleared = QObject::connect(&gl_socket, &BroadcastSocket::signalsProjectClosing, &gl_socket,
                                                 [] { set.clear(); }, Qt::DirectConnection);
    Q_UNUSED(cleared);
    return set;
}
} // namespace

namespace ReportedValues
{
void report(const QString& value)
{
    values().insert(value);
}

bool reported(const QString& value)
{
    return values().contains(value);
}

void clear()
{
    values().clear();
}
} // namespace ReportedValues
