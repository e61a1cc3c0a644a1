#pragma once

// Running beside the bus simulator (rur-sim) on this computer: where it listens, and how the
// link is pointed at it.

#include <QtGlobal>

class BroadcastSocket;

// The simulator's ports on 127.0.0.1 (its defaults).
struct SimulatorPorts {
    quint16 gateway = 6000;         // UDP: the gateway of the local-network style
    quint16 relay = 6010;           // TCP: the relay server of the cloud style
    quint16 router = 6020;          // UDP: the router of the domain style
    quint16 projectServer = 6001;   // HTTP: the project server
    // UDP: where the link listens in the local-network style, and where the simulated gateway
    // sends what the bus raises on its own (a panel's messages), as a gateway's broadcasts reach
    // every controller on its network at the port they all listen on (0: a free port, which
    // the simulator does not know).
    quint16 controller = 6030;
};

// Every network style of the link goes to the simulator on 127.0.0.1 instead of the network
// the project describes: the local style sends to the simulated gateway, the cloud style
// connects to the simulated relay server and the domain style sends to the simulated router,
// whatever server, domain or gateway MAC the project holds. The link binds its UDP socket to
// 127.0.0.1, so nothing leaves this computer: in the local-network style on the controller
// port (a second program there, which would take the first one's replies, binds a free port and
// hears the bus once it has spoken to the gateway), in the domain style, which stands for a
// program away from the gateway's network and hears the bus only through the router, on a free
// one. Project uploads and downloads go to the
// simulated project server.
void useSimulator(BroadcastSocket& link, const SimulatorPorts& ports = SimulatorPorts());
