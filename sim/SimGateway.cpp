/*
 * Answers the extended commands 08, 09, BC and BD from one shared state object, and builds a join
 * announcement frame. The device's handler and the caller hold the same state through a
 * shared_ptr, so a flag the caller sets counts from the next request, and written settings show up
 * for the caller. A reply repeats the command byte before its status or data; returning false
 * means this handler gives no answer.
 */
#include "sim/SimGateway.h"

#include "link/Opcodes.h"
#include "sim/SimDevice.h"
#include "sim/SimFrame.h"

namespace
{
constexpr quint8 kOk = 0xF8;
constexpr quint8 kRefused = 0xF5;
} // namespace

std::shared_ptr<SimGatewayState> installGateway(SimDevice& device)
{
    auto state = std::make_shared<SimGatewayState>();
    device.setHandler([state](const SimFrame& r, quint16& replyOpcode, QByteArray& content) {
        if (r.opcode != Opcode::extendedCommand || r.content.isEmpty())
            return false;
        const QByteArray& c = r.content;
        replyOpcode = Opcode::extendedCommandReply;
        content.clear();
        switch (quint8(c[0])) {
        case 0x08:
            content.append(char(0x08));
            if (state->refuseServerInfo) {
                content.append(char(kRefused));
                return true;
            }
            content.append(char(kOk));
            content.append(state->address);
            // High byte first: port 6010 is 0x177A and goes out as 17 7A.
            content.append(char(state->port >> 8)).append(char(state->port & 0xFF));
            content.append(state->password);
            content.append(char(state->mode));
            return true;
        case 0x09:
            // Command byte, 4 address bytes, 2 port bytes, 4 password bytes and the mode make 12;
            // c[11] below relies on this check.
            if (c.size() < 12)
                return false;
            content.append(char(0x09));
            // Refusing before anything is stored leaves the settings and serverInfoWrites as they
            // were.
            if (state->refuseServerInfo) {
                content.append(char(kRefused));
                return true;
            }
            state->address = c.mid(1, 4);
            state->port = quint16((quint8(c[5]) << 8) | quint8(c[6]));
            state->password = c.mid(7, 4);
            state->mode = quint8(c[11]);
            ++state->serverInfoWrites;
            content.append(char(kOk));
            return true;
        case 0xBC:
            if (c.size() < 2 || quint8(c[1]) != 0x01 || state->silentDomain)
                return false;
            content.append(char(0xBC)).append(char(0x01));
            if (state->domain.isEmpty())
                content.append(QByteArray(48, char(0xFF)));
            else
                content.append(state->domain.left(48).leftJustified(48, '\0'));
            return true;
        case 0xBD:
            if (c.size() < 50 || quint8(c[1]) != 0x01 || state->silentDomain)
                return false;
            content.append(char(0xBD)).append(char(0x01));
            if (state->refuseDomain) {
                content.append(char(kRefused));
                return true;
            }
            {
                const QByteArray field = c.mid(2, 48);
                // The domain ends at the first zero byte; 48 bytes without one are kept whole. A
                // field starting with zero stores an empty domain, which BC then answers with 0xFF
                // bytes.
                const int end = field.indexOf('\0');
                state->domain = end < 0 ? field : field.left(end);
            }
            ++state->domainWrites;
            content.append(char(kOk));
            return true;
        default:
            return false;
        }
    });
    return state;
}

QByteArray deviceJoinAnnouncement(const QByteArray& host, quint8 subnet, quint8 device, const QByteArray& mac,
                                  quint8 kind)
{
    // Content byte k is frame byte 25 + k: kind at 45 (k 20), MAC at 50..57 (k 25..32).
    QByteArray content(33, '\0');
    content[20] = char(kind);
    // A shorter MAC leaves zeros at the end; bytes past the eighth are dropped.
    for (int i = 0; i < 8 && i < mac.size(); ++i)
        content[25 + i] = mac[i];
    return SimFrame::command(host, subnet, device, 0x0000, Opcode::deviceJoinAnnouncement, 0xFF, 0xFF, content);
}
