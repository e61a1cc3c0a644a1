#pragma once

// Whether a UDP datagram sent now from one local address and port to another would be taken
// by a socket: the system's own lookup for the socket that receives it. A datagram to a port
// that no socket holds (the socket that spoke from it has closed) is lost on the way.

#include <QHostAddress>

// True when a socket holds `toPort` on `to` for a datagram from `from`:`fromPort`. IPv4 only;
// any other destination, and a system that cannot be asked, count as held. Where the kernel has
// no socket diagnostics for UDP, its socket tables are read instead.
bool udpPortHeld(const QHostAddress& from, quint16 fromPort, const QHostAddress& to, quint16 toPort);

// For tests: the socket diagnostics answer every lookup as a kernel without them does (no such
// socket), so that the lookup finds them missing and reads the socket tables.
void setUdpDiagnosticsMissing(bool missing);
