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
};

// Every network style of the link goes to the simulator on 127.0.0.1 instead of the network
// the project describes: the local style sends to the simulated gateway, the cloud style
// connects to the simulated relay server and the domain style sends to the simulated router,
// whatever server, domain or gateway MAC the project holds. The link binds its UDP socket to
// 127.0.0.1 on a free port, so nothing leaves this computer and the simulator's ports stay
// free. Project uploads and downloads go to the simulated project server.
void useSimulator(BroadcastSocket& link, const SimulatorPorts& ports = SimulatorPorts());
