// rur-sim: the bus simulator and the relay stand-in as a stand-alone program.
// Everything listens on 127.0.0.1 only.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include "sim/BusSimulator.h"
#include "sim/SimGateway.h"
#include "sim/ProjectServerStandIn.h"
#include "sim/RelaySimulator.h"

namespace
{

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

// "SUB:DEV[:N]" -> subnet, device, count
bool parseDevice(const QString& text, int& subnet, int& device, int& count)
{
    const QStringList parts = text.split(':');
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    bool ok1 = false, ok2 = false, ok3 = true;
    subnet = parts[0].toInt(&ok1);
    device = parts[1].toInt(&ok2);
    if (parts.size() == 3)
        count = parts[2].toInt(&ok3);
    return ok1 && ok2 && ok3 && subnet >= 0 && subnet <= 255 && device >= 0 && device <= 255 && count >= 1;
}

QString hex(const QByteArray& b)
{
    return QString::fromLatin1(b.toHex(' ').toUpper());
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("rur-sim");

    QCommandLineParser parser;
    parser.setApplicationDescription("Bus simulator and relay stand-in on 127.0.0.1.");
    parser.addHelpOption();
    QCommandLineOption gatewayPort("gateway-port", "UDP port of the gateway (default 6000).", "port", "6000");
    QCommandLineOption relayPort("relay-port", "TCP port of the relay (default 6010; 0 = off).", "port",
                                 "6010");
    QCommandLineOption routerPort("router-port", "UDP port of the relay's router side (default 6020).",
                                  "port", "6020");
    QCommandLineOption light("light", "A light module SUB:DEV[:CHANNELS] (repeatable).", "device");
    QCommandLineOption ac("ac", "An air-conditioner panel SUB:DEV[:COUNT] (repeatable).", "device");
    QCommandLineOption gateway("gateway",
                               "The gateway's own bus address SUB:DEV, answering its server settings.",
                               "device");
    QCommandLineOption password("password", "Gateway password the relay expects.", "text", "");
    QCommandLineOption mac("mac", "Gateway MAC the relay expects (8 pieces joined by -).", "text",
                           "00-00-00-00-00-00-00-00");
    QCommandLineOption verbose("verbose", "Print every frame received.");
    QCommandLineOption projectServer(
        "project-server", "Start the project server stand-in on this TCP port (0 = a free port).", "port");
    parser.addOptions({gatewayPort, relayPort, routerPort, light, ac, gateway, password, mac, verbose, projectServer});
    parser.process(app);

    BusSimulator bus;
    for (const QString& text : parser.values(light)) {
        int s = 0, d = 0, n = 4;
        if (!parseDevice(text, s, d, n)) {
            out() << "bad --light " << text << "\n";
            return 2;
        }
        bus.addDevice(quint8(s), quint8(d)).setLightChannels(n);
    }
    for (const QString& text : parser.values(ac)) {
        int s = 0, d = 0, n = 1;
        if (!parseDevice(text, s, d, n)) {
            out() << "bad --ac " << text << "\n";
            return 2;
        }
        bus.addDevice(quint8(s), quint8(d)).setAirConditioners(n);
    }
    for (const QString& text : parser.values(gateway)) {
        int s = 0, d = 0, n = 1;
        if (!parseDevice(text, s, d, n)) {
            out() << "bad --gateway " << text << "\n";
            return 2;
        }
        installGateway(bus.addDevice(quint8(s), quint8(d)));
    }
    if (!bus.start(quint16(parser.value(gatewayPort).toUInt()))) {
        out() << "cannot bind gateway port " << parser.value(gatewayPort) << "\n";
        return 1;
    }
    out() << "gateway  udp 127.0.0.1:" << bus.port() << "\n";

    RelaySimulator relay;
    const quint16 tcp = quint16(parser.value(relayPort).toUInt());
    if (tcp != 0) {
        relay.setCredentials(parser.value(password), parser.value(mac));
        relay.setGateway(bus.address(), bus.port());
        if (!relay.start(tcp, quint16(parser.value(routerPort).toUInt()))) {
            out() << "cannot start the relay on ports " << tcp << "/" << parser.value(routerPort) << "\n";
            return 1;
        }
        out() << "relay    tcp 127.0.0.1:" << relay.tcpPort() << "  udp 127.0.0.1:" << relay.udpPort()
              << "\n";
    }

    ProjectServerStandIn projects;
    if (parser.isSet(projectServer)) {
        if (!projects.start(quint16(parser.value(projectServer).toUInt()))) {
            out() << "cannot start the project server on port " << parser.value(projectServer) << "\n";
            return 1;
        }
        out() << "projects http 127.0.0.1:" << projects.port() << "\n";
    }
    out().flush();

    if (parser.isSet(verbose)) {
        QObject::connect(&bus, &BusSimulator::frameReceived, [](const SimFrame& f) {
            out() << "bus   <- " << f.from.toString() << ":" << f.fromPort << "  " << hex(f.raw) << "\n";
            out().flush();
        });
        QObject::connect(&relay, &RelaySimulator::frameReceived, [](const SimFrame& f) {
            out() << "relay <- " << f.from.toString() << ":" << f.fromPort << "  " << hex(f.raw) << "\n";
            out().flush();
        });
    }
    return app.exec();
}
