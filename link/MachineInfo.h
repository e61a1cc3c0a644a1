#pragma once

#include <QObject>
#include <QString>

// The machine's own identity: a stable identifier and the platform's name.
class MachineInfo : public QObject
{
    Q_OBJECT
public:
    explicit MachineInfo(QObject* parent = nullptr);

    // The platform's unique machine id up to its first zero byte, as Latin-1 text.
    static QString machineUniqueId();
    // Cuts a raw identifier at its first zero byte.
    static QString fromRawId(const QByteArray& raw);
    static QString getOsName();
};
