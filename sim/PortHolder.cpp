#include "sim/PortHolder.h"

#include <QFile>

#ifdef Q_OS_LINUX
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#endif

namespace
{

#ifdef Q_OS_LINUX
enum class Lookup { Held, Free, Unknown };

// Tests: every lookup is answered as a kernel without the diagnostics answers it.
std::atomic<bool> diagnosticsMissing{false};
// Whether the kernel's socket diagnostics answer for UDP: 0 not asked yet, 1 yes, -1 no.
std::atomic<int> diagnosticsFound{0};

// The socket diagnostics lookup of one socket: the kernel finds the socket that a datagram
// from the source to the destination goes to, as delivery does.
Lookup askKernel(quint32 from, quint16 fromPort, quint32 to, quint16 toPort)
{
    if (diagnosticsMissing)
        return Lookup::Free;
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return Lookup::Unknown;
    struct
    {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message;
    std::memset(&message, 0, sizeof(message));
    message.header.nlmsg_len = sizeof(message);
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST;
    message.header.nlmsg_seq = 1;
    message.request.sdiag_family = AF_INET;
    message.request.sdiag_protocol = IPPROTO_UDP;
    message.request.idiag_states = ~0u;
    message.request.id.idiag_src[0] = htonl(from);
    message.request.id.idiag_sport = htons(fromPort);
    message.request.id.idiag_dst[0] = htonl(to);
    message.request.id.idiag_dport = htons(toPort);
    message.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    message.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    Lookup result = Lookup::Unknown;
    if (::sendto(fd, &message, sizeof(message), 0, reinterpret_cast<sockaddr*>(&kernel), sizeof(kernel)) >= 0) {
        alignas(nlmsghdr) char reply[8192];
        ssize_t n;
        do {
            n = ::recv(fd, reply, sizeof(reply), 0);
        } while (n < 0 && errno == EINTR);
        const auto* header = reinterpret_cast<const nlmsghdr*>(reply);
        if (n >= ssize_t(sizeof(nlmsghdr)) && NLMSG_OK(header, size_t(n))) {
            if (header->nlmsg_type == SOCK_DIAG_BY_FAMILY)
                result = Lookup::Held;
            else if (header->nlmsg_type == NLMSG_ERROR
                     && static_cast<const nlmsgerr*>(NLMSG_DATA(header))->error == -ENOENT)
                result = Lookup::Free;
        }
    }
    ::close(fd);
    return result;
}

// A kernel without socket diagnostics for UDP answers "no such socket" to every lookup, as it
// does for a port nobody holds: asked once about a socket bound here for the question, it
// tells which it is.
bool diagnosticsWork()
{
    int known = diagnosticsFound.load();
    if (known != 0)
        return known > 0;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true;
    sockaddr_in own{};
    own.sin_family = AF_INET;
    own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(own);
    Lookup lookup = Lookup::Unknown;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&own), sizeof(own)) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &size) == 0) {
        const quint16 port = ntohs(own.sin_port);
        lookup = askKernel(INADDR_LOOPBACK, port, INADDR_LOOPBACK, port);
    }
    ::close(fd);
    // Only a definite answer is kept.
    if (lookup == Lookup::Unknown)
        return true;
    known = lookup == Lookup::Held ? 1 : -1;
    diagnosticsFound.store(known);
    return known > 0;
}

// Where the kernel has no socket diagnostics: the sockets bound to the port, on the address
// or on every address, in the kernel's tables (IPv6 ones bound to every address take IPv4 too).
Lookup askTables(quint32 to, quint16 toPort)
{
    const QByteArray port = QByteArray::number(toPort, 16).toUpper().rightJustified(4, '0');
    const QByteArray exact = QByteArray::number(htonl(to), 16).toUpper().rightJustified(8, '0');
    const QList<QByteArray> addresses[] = {
        {exact, "00000000"},
        {"00000000000000000000000000000000", "0000000000000000FFFF0000" + exact,
         "0000000000000000FFFF000000000000"}};
    const char* const tables[] = {"/proc/net/udp", "/proc/net/udp6"};
    bool read = false;
    for (int t = 0; t < 2; ++t) {
        QFile file(tables[t]);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        read = true;
        file.readLine(); // the heading
        while (!file.atEnd()) {
            // "  sl  local_address rem_address ...", the local address as address:port in hex
            const QList<QByteArray> fields = file.readLine().simplified().split(' ');
            if (fields.size() < 2)
                continue;
            const QList<QByteArray> local = fields.at(1).split(':');
            if (local.size() == 2 && local.at(1) == port && addresses[t].contains(local.at(0)))
                return Lookup::Held;
        }
    }
    return read ? Lookup::Free : Lookup::Unknown;
}
#endif

} // namespace

bool udpPortHeld(const QHostAddress& from, quint16 fromPort, const QHostAddress& to, quint16 toPort)
{
#ifdef Q_OS_LINUX
    bool ipv4 = false;
    const quint32 target = to.toIPv4Address(&ipv4);
    if (!ipv4)
        return true;
    Lookup held = askKernel(from.toIPv4Address(), fromPort, target, toPort);
    if (held == Lookup::Unknown || (held == Lookup::Free && !diagnosticsWork()))
        held = askTables(target, toPort);
    return held != Lookup::Free;
#else
    Q_UNUSED(from);
    Q_UNUSED(fromPort);
    Q_UNUSED(to);
    Q_UNUSED(toPort);
    return true;
#endif
}

void setUdpDiagnosticsMissing(bool missing)
{
#ifdef Q_OS_LINUX
    diagnosticsMissing = missing;
    diagnosticsFound = 0;
#else
    Q_UNUSED(missing);
#endif
}
