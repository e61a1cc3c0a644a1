// rur-sim: the bus simulator and the relay stand-in as a stand-alone program.
// Everything listens on 127.0.0.1 only.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include "sim/BusSimulator.h"
#include "sim/SimAirConditioner.h"
#include "sim/SimFloorHeat.h"
#include "sim/SimEnergyMeter.h"
#include "sim/SimEnergyPanel.h"
#include "sim/SimThreePhaseMeter.h"
#include "sim/ProjectServerStandIn.h"
#include "sim/RelaySimulator.h"
#include "sim/SimBmsModule.h"
#include "sim/SimHealthSensor.h"
#include "sim/SimSchedules.h"
#include "sim/SimWaterManager.h"
#include "sim/SimWeatherStation.h"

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
    QCommandLineOption light("light",
                             "A relay/dimmer light module SUB:DEV[:CHANNELS] (on/off, dimmer and "
                             "RGB/RGBW channel rows; repeatable).",
                             "device");
    QCommandLineOption dt8("dt8",
                           "A DT8 tunable-white module SUB:DEV[:CHANNELS] (level on channel n, colour "
                           "temperature on n+100; repeatable).",
                           "device");
    QCommandLineOption hsb("hsb", "An HSB colour light module SUB:DEV[:CHANNELS] (repeatable).", "device");
    QCommandLineOption scene("scene", "A scene module SUB:DEV[:AREAS] (repeatable).", "device");
    QCommandLineOption ac("ac", "An air-conditioner panel SUB:DEV[:COUNT] (repeatable).", "device");
    QCommandLineOption health("health", "A health sensor SUB:DEV (repeatable).", "device");
    QCommandLineOption schedules("schedules",
                                 "Week schedules kept by device SUB:DEV (air conditioner, floor heating, light; "
                                 "combine with --ac or --light; repeatable).",
                                 "device");
    QCommandLineOption bms("bms",
                           "A building-management module SUB:DEV: 2 analogue inputs, 2 temperature sensors, "
                           "2 digital inputs, 4 output channels (repeatable).",
                           "device");
    QCommandLineOption water("water",
                             "A water manager SUB:DEV: tank input DEV, temperature DEV+1, pump DEV+2 channel 1, "
                             "water meter DEV+3 channel 1 (repeatable).",
                             "device");
    QCommandLineOption weather("weather", "A weather station SUB:DEV (repeatable).", "device");
    QCommandLineOption weatherRelay("weather-relay",
                                    "Loopback address (such as 127.0.0.2) of a relay stand-in that answers the "
                                    "relayed weather-station queries on the gateway port.",
                                    "address");
    QCommandLineOption acIr("ac-ir", "An infrared air-conditioner controller SUB:DEV (repeatable).", "device");
    QCommandLineOption floorHeat("floor-heat", "A floor-heating panel SUB:DEV[:CHANNELS] (repeatable).",
                                 "device");
    QCommandLineOption energyMeter("energy-meter", "An energy meter SUB:DEV (repeatable).", "device");
    QCommandLineOption energyPanel("energy-panel",
                                   "An energy panel SUB:DEV[:METERS] with 1 or 3 meters at DEV+1.. (repeatable).",
                                   "device");
    QCommandLineOption threePhase("three-phase-meter", "A three-phase meter SUB:DEV[:CHANNELS] (repeatable).",
                                  "device");
    QCommandLineOption password("password", "Gateway password the relay expects.", "text", "");
    QCommandLineOption mac("mac", "Gateway MAC the relay expects (8 pieces joined by -).", "text",
                           "00-00-00-00-00-00-00-00");
    QCommandLineOption verbose("verbose", "Print every frame received.");
    QCommandLineOption projectServer(
        "project-server", "Start the project server stand-in on this TCP port (0 = a free port).", "port");
    parser.addOptions({gatewayPort, relayPort, routerPort, light, ac, acIr, floorHeat, health, bms, water, weather,
                       weatherRelay, password, mac, verbose, projectServer});
    parser.addOptions({energyMeter, energyPanel, threePhase});
    parser.addOptions({dt8, hsb, scene});
    parser.addOptions({schedules});
    parser.process(app);

    BusSimulator bus;
    const QList<QPair<QCommandLineOption, SimLight::Kind>> lights = {
        {light, SimLight::Channels}, {dt8, SimLight::Dt8}, {hsb, SimLight::Hsb}, {scene, SimLight::SceneArea}};
    for (const auto& kind : lights) {
        for (const QString& text : parser.values(kind.first)) {
            int s = 0, d = 0, n = 4;
            if (!parseDevice(text, s, d, n)) {
                out() << "bad --" << kind.first.names().first() << " " << text << "\n";
                return 2;
            }
            bus.addDevice(quint8(s), quint8(d)).setLight(kind.second, n);
        }
    }
    for (const QString& text : parser.values(ac)) {
        int s = 0, d = 0, n = 1;
        if (!parseDevice(text, s, d, n)) {
            out() << "bad --ac " << text << "\n";
            return 2;
        }
        bus.addDevice(quint8(s), quint8(d)).setAirConditioners(n);
    }
    for (const QString& text : parser.values(health)) {
        int s = 0, d = 0, n = 1;
        if (!parseDevice(text, s, d, n)) {
            out() << "bad --health " << text << "\n";
            return 2;
        }
        SimHealthSensor model(bus.addDevice(quint8(s), quint8(d)));
    }
    for (const QString& text : parser.values(schedules)) {
        int s = 0, d = 0, n = 1;
        if (!parseDevice(text, s, d, n)) {
            out() << "bad --schedules " << text << "\n";
            return 2;
        }
        SimDevice* device = bus.device(quint8(s), quint8(d));
        SimSchedules model(device ? *device : bus.addDevice(quint8(s), quint8(d)));
        model.setEntries(SimSchedules::AirConditioner, {});
        model.setEntries(SimSchedules::FloorHeat, {});
    }
    for (const QString& text : parser.values(bms)) {
        int s = 0, d = 0, n = 1;
        if (!parseDevice(text, s, d, n)) {
            out() << "bad --bms " << text << "\n";
            return 2;
        }
        SimBmsModule module(bus.addDevice(quint8(s), quint8(d)), 4);
        module.setAnalogInputs({50, 37});
        module.setTemperatures({22, -5});
        module.setDigitalInputs({1, 0});
        module.setOutput(1, 100);
        module.setOutput(3, 60);
    }
    for (const QString& text : parser.values(water)) {
        int s = 0, d = 0, n = 1;
        if (!parseDevice(text, s, d, n) || d > 252) {
            out() << "bad --water " << text << "\n";
            return 2;
        }
        SimWaterManager model(bus, quint8(s), quint8(d));
    }
    for (const QString& text : parser.values(weather)) {
        int s = 0, d = 0, n = 1;
        if (!parseDevice(text, s, d, n)) {
            out() << "bad --weather " << text << "\n";
            return 2;
        }
        SimWeatherStation model(bus.addDevice(quint8(s), quint8(d)));
    }
    for (const QString& text : parser.values(acIr)) {
        int s = 0, d = 0, n = 1;
        if (!parseDevice(text, s, d, n)) {
            out() << "bad --ac-ir " << text << "\n";
            return 2;
        }
        SimIrController::attach(bus.addDevice(quint8(s), quint8(d)));
    }
    for (const QString& text : parser.values(floorHeat)) {
        int s = 0, d = 0, n = 1;
        if (!parseDevice(text, s, d, n)) {
            out() << "bad --floor-heat " << text << "\n";
            return 2;
        }
        SimFloorHeat::attach(bus.addDevice(quint8(s), quint8(d)), n);
    }
    for (const QString& text : parser.values(energyMeter)) {
        int s = 0, d = 0, n = 1;
        if (!parseDevice(text, s, d, n)) {
            out() << "bad --energy-meter " << text << "\n";
            return 2;
        }
        SimEnergyMeter(bus.addDevice(quint8(s), quint8(d)));
    }
    for (const QString& text : parser.values(energyPanel)) {
        int s = 0, d = 0, n = 1;
        if (!parseDevice(text, s, d, n) || (n != 1 && n != 3) || d + n > 255) {
            out() << "bad --energy-panel " << text << "\n";
            return 2;
        }
        QVector<QPair<quint8, quint8>> meters;
        for (int i = 1; i <= n; ++i) {
            SimEnergyMeter(bus.addDevice(quint8(s), quint8(d + i)));
            meters.append(qMakePair(quint8(s), quint8(d + i)));
        }
        SimEnergyPanel(bus.addDevice(quint8(s), quint8(d))).setMeters(meters);
    }
    for (const QString& text : parser.values(threePhase)) {
        int s = 0, d = 0, n = 3;
        if (!parseDevice(text, s, d, n)) {
            out() << "bad --three-phase-meter " << text << "\n";
            return 2;
        }
        SimThreePhaseMeter(bus.addDevice(quint8(s), quint8(d)), n);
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

    RelaySimulator weatherRelayServer;
    if (parser.isSet(weatherRelay)) {
        const QHostAddress address(parser.value(weatherRelay));
        weatherRelayServer.setCredentials(parser.value(password), parser.value(mac));
        weatherRelayServer.setGateway(bus.address(), bus.port());
        if (address.isNull() || !address.isLoopback() || !weatherRelayServer.start(0, bus.port(), address)) {
            out() << "cannot start the weather relay on " << parser.value(weatherRelay) << ":" << bus.port() << "\n";
            return 1;
        }
        out() << "weather relay udp " << address.toString() << ":" << bus.port() << "\n";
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
