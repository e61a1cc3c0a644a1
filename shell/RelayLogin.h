#pragma once

// Relay-server login: the router (0x00A5) and cloud (0x00A2) login frames and the
// reading of their replies (0x00A4, 0x00A3).

#include <QByteArray>
#include <QString>

// 23-byte router login frame, CRC included.
QByteArray routerLoginFrame(const QString& password, const QString& ipPortMac);
// 56-byte cloud login frame, CRC included.
QByteArray cloudLoginFrame(const QString& password, const QString& ipPortMac, const QString& subId,
                           const QString& devId, const QString& machineId);
// The letters and digits of a machine identifier, one byte each, at most 32.
QByteArray machineIdBytes(const QString& machineId);
// The identifier kept under "machineUniqueId"; taken from the machine and stored when empty.
QString loginMachineId();

// Reads a login reply frame of the given length (its CRC already checked). False when it
// is no 0x00A4/0x00A3 frame or too short for its result code. The texts name the MAC and
// never the password.
bool readLoginReply(const unsigned char* frame, long long length, unsigned short& command, bool& success,
                    QString& text, const QString& ipPortMac);
