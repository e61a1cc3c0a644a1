/*
 * Builds the two login frames sent to a relay server and turns the replies into a result and a
 * text for the user. Both frames begin with two 0xCC bytes, then length and command with the high
 * byte first, and end in a two-byte CRC. The put helpers write into a zeroed buffer, so whatever
 * they leave out stays 0.
 */
#include "shell/RelayLogin.h"

#include "link/Frames.h"
#include "link/MachineInfo.h"
#include "store/SettingsStore.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace {

// Texts are looked up under the "MainWindow" context; under another one the existing translations
// would not be found and the source text would show.
QString tr(const char* text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// The first four bytes of the password's UTF-8, zero filled.
void putPassword(unsigned char* p, const QString& password)
{
    const QByteArray utf8 = password.toUtf8();
    // The limit counts bytes, not characters; "12" gives 0x31 0x32 and leaves the other two bytes
    // at 0.
    for (int i = 0; i < 4 && i < utf8.size(); ++i)
        p[i] = static_cast<unsigned char>(utf8[i]);
}

// The eight pairs of "%02x-...", a pair that cannot be read and all after it are 0.
void putMac(unsigned char* p, const QString& ipPortMac)
{
    unsigned int v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    const QByteArray text = ipPortMac.toLatin1();
    // sscanf stops at the first mismatch, so "0a-1f" gives 0x0A, 0x1F and six zeros; text after
    // the eighth pair is ignored.
    std::sscanf(text.constData(), "%02x-%02x-%02x-%02x-%02x-%02x-%02x-%02x", &v[0], &v[1], &v[2], &v[3], &v[4],
                &v[5], &v[6], &v[7]);
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<unsigned char>(v[i]);
}

const char* const kPasswordMask = "****";

} // namespace

QByteArray routerLoginFrame(const QString& password, const QString& ipPortMac)
{
    // Password in bytes 7 to 10, MAC in 11 to 18, 19 and 20 left at 0, CRC in 21 and 22.
    unsigned char f[23] = {0};
    f[0] = 0xCC;
    f[1] = 0xCC;
    f[2] = 0x00;
    f[3] = 23;
    f[4] = static_cast<unsigned char>(Frame::kRouterLogin >> 8);
    f[5] = static_cast<unsigned char>(Frame::kRouterLogin & 0xFF);
    f[6] = 0x00;
    putPassword(f + 7, password);
    putMac(f + 11, ipPortMac);
    // Comes last, because a byte changed after this would no longer match the CRC.
    packCrc(f, 21);
    return QByteArray(reinterpret_cast<const char*>(f), sizeof(f));
}

QByteArray cloudLoginFrame(const QString& password, const QString& ipPortMac, const QString& subId,
                           const QString& devId, const QString& machineId)
{
    // Password in bytes 8 to 11, MAC in 12 to 19, the two ids in 20 and 21, machine identifier in
    // 22 to 53, CRC in 54 and 55.
    unsigned char f[56] = {0};
    f[0] = 0xCC;
    f[1] = 0xCC;
    f[2] = 0x00;
    f[3] = 56;
    f[4] = static_cast<unsigned char>(Frame::kCloudLogin >> 8);
    f[5] = static_cast<unsigned char>(Frame::kCloudLogin & 0xFF);
    f[6] = 0x01;
    f[7] = 0x00;
    putPassword(f + 8, password);
    putMac(f + 12, ipPortMac);
    // Text that is no number becomes 0, and only the low byte is sent: "300" goes out as 44.
    f[20] = static_cast<unsigned char>(std::atoi(subId.toLatin1().constData()) & 0xFF);
    f[21] = static_cast<unsigned char>(std::atoi(devId.toLatin1().constData()) & 0xFF);
    const QByteArray id = machineIdBytes(machineId);
    for (int i = 0; i < id.size() && i < 32; ++i)
        f[22 + i] = static_cast<unsigned char>(id[i]);
    packCrc(f, 54);
    return QByteArray(reinterpret_cast<const char*>(f), sizeof(f));
}

QByteArray machineIdBytes(const QString& machineId)
{
    QByteArray out;
    for (const QChar c : machineId) {
        if (out.size() >= 32)
            break;
        // Separators drop out, so "AB-12" becomes "AB12". A letter or digit beyond ASCII keeps
        // only its low byte: U+0416 becomes 0x16.
        const ushort u = c.unicode();
        const bool ascii = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        if (ascii || (u >= 0x80 && c.isLetterOrNumber()))
            out.append(static_cast<char>(u & 0xFF));
    }
    return out;
}

QString loginMachineId()
{
    QString id;
    getRegKey("machineUniqueId", id);
    // A stored identifier wins over the machine's own, so later logins go on sending the same one.
    if (id.isEmpty()) {
        id = MachineInfo::machineUniqueId();
        setRegKey("machineUniqueId", id);
    }
    return id;
}

// The return value tells whether the frame was understood, not whether the login worked; that is
// in success. On false, text is untouched, though command may already be set.
bool readLoginReply(const unsigned char* frame, long long length, unsigned short& command, bool& success,
                    QString& text, const QString& ipPortMac)
{
    if (!frame || length < 6)
        return false;
    // The declared length must be what arrived.
    if (((frame[2] << 8) | frame[3]) != length)
        return false;
    command = static_cast<unsigned short>((frame[4] << 8) | frame[5]);
    const QByteArray mac = ipPortMac.toUtf8();
    success = false;
    if (command == Frame::kRouterLoginReply) {
        if (length < 12)  // result code at byte 9, then the CRC
            return false;
        switch (frame[9]) {
        case 1:
            success = true;
            text = tr("Success");
            break;
        case 2:
            text = tr("A2 trigger A4");
            break;
        case 3:
            text = QString::asprintf("Password(%s) error", kPasswordMask);
            break;
        case 4:
            text = QString::asprintf("MAC(%s) error", mac.constData());
            break;
        case 5:
            text = QString::asprintf("MAC(%s) and password(%s) error", mac.constData(), kPasswordMask);
            break;
        case 6:
            text = tr("Full");
            break;
        default:
            text = tr("Failed To connect dns server");
            break;
        }
        return true;
    }
    if (command == Frame::kCloudLoginReply) {
        if (length < 16)  // result code at byte 13, then the CRC
            return false;
        // The replies number their results differently: 1 is success from the router but a MAC
        // error here, so the two switches cannot share cases.
        switch (frame[13]) {
        case 0:
            success = true;
            text = tr("Success");
            break;
        case 1:
            text = QString::asprintf("MAC(%s) error", mac.constData());
            break;
        case 2:
            text = QString::asprintf("IPPORT(%s) offline", mac.constData());
            break;
        case 3:
            text = QString::asprintf("Password(%s) error", kPasswordMask);
            break;
        case 4:
            text = QString::asprintf("IPPORT(%s) firmware version too low", mac.constData());
            break;
        default:
            text = tr("Failed to connect cloud server");
            break;
        }
        return true;
    }
    return false;
}
