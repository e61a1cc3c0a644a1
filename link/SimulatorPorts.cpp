/*
 * Redirects the link's UDP, router and relay traffic, and HttpClient's project server, to the
 * loopback address at the given ports.
 */
#include "link/SimulatorPorts.h"

#include "link/BroadcastSocket.h"
#include "link/HttpClient.h"

void useSimulator(BroadcastSocket& link, const SimulatorPorts& ports)
{
    const QHostAddress local(QHostAddress::LocalHost);
    link.setUdpBindAddress(local);
    link.setUdpBindPort(ports.controller);
    link.setUdpPortOwn(true);
    // Port 0 lets the system pick a free port.
    link.setRouterBindPort(0);
    link.setBroadcastOverride(local);
    link.setUdpTargetPort(ports.gateway);
    link.setRouterPort(ports.router);
    link.setRelayPort(ports.relay);
    link.setFixedPeer(local.toString());
    HttpClient::setProjectServer(local.toString(), ports.projectServer);
}
