// rur-sim: the bus simulator and the relay stand-in as a stand-alone program.
// Everything listens on 127.0.0.1 only.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTextStream>

#include <cerrno>
#include <memory>
#include <unistd.h>

#include <functional>

#include "link/SimulatorPorts.h"
#include "sim/BusSimulator.h"
#include "sim/SimAirConditioner.h"
#include "sim/SimFloorHeat.h"
#include "sim/SimEnergyChannels.h"
#include "sim/SimEnergyMeter.h"
#include "sim/SimEnergyPanel.h"
#include "sim/SimThreePhaseMeter.h"
#include "sim/SimGateway.h"
#include "sim/ProjectServerStandIn.h"
#include "sim/RelaySimulator.h"
#include "sim/SimClock.h"
#include "sim/SimDefaultDevices.h"
#include "sim/SimPanelMessages.h"
#include "sim/demo/DemoProject.h"
#include "store/StoreGlobals.h"
#include "sim/SimBmsModule.h"
#include "sim/SimHealthSensor.h"
#include "sim/SimSecurityModule.h"
#include "sim/SimSchedules.h"
#include "sim/SimWaterManager.h"
#include "sim/SimWeatherStation.h"

namespace
{

// One stream is shared by main and by the lambdas that run later in the event loop. It buffers, so
// text written once the loop is running has to be flushed by whoever writes it; on an early return
// from main, the destruction of this static object flushes the rest.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

// "SUB:DEV[:N]" -> subnet, device, count
bool parseDevice(const QString& text, int& subnet, int& device, int& count)
{
    // Empty pieces are kept by split, so "1:80:" has three parts and fails on the empty count
    // instead of falling back to the default.
    const QStringList parts = text.split(':');
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    bool ok1 = false, ok2 = false, ok3 = true;
    subnet = parts[0].toInt(&ok1);
    device = parts[1].toInt(&ok2);
    // Without a third piece count keeps what the caller put in it, which is how the default count
    // of a device option survives. "1:80:6" gives 1, 80 and 6; "1:80" leaves count alone.
    if (parts.size() == 3)
        count = parts[2].toInt(&ok3);
    // Subnet and device must each fit one byte, because the add functions cast them to quint8:
    // "1:300" is refused here instead of becoming device 44. The output arguments may already have
    // changed when false is returned.
    return ok1 && ok2 && ok3 && subnet >= 0 && subnet <= 255 && device >= 0 && device <= 255 && count >= 1;
}

// Two upper-case digits for each byte with a space between, so the bytes 10 and 255 print as "0A
// FF".
QString hex(const QByteArray& b)
{
    return QString::fromLatin1(b.toHex(' ').toUpper());
}

} // namespace

// Works in a fixed order: read the options, fix the clock, write the demo house, fill and start
// the bus, then start the relays and the project server that lean on it, and last the panel
// messages. Returns 2 for an option value that makes no sense and 1 for something that could not
// be written or started. The servers are locals of main, so they live exactly as long as the event
// loop at its end.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("rur-sim");

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Bus simulator, relay and project server on 127.0.0.1, with a default set of devices; every device "
        "option may be repeated.\nStart RUR beside it with: rur --simulator (every network style then talks "
        "to this simulator at its default ports).");
    parser.addHelpOption();
    QCommandLineOption gatewayPort("gateway-port", "UDP port of the gateway (default 6000).", "port", "6000");
    QCommandLineOption relayPort("relay-port", "TCP port of the relay (default 6010; 0 = off).", "port",
                                 "6010");
    QCommandLineOption routerPort("router-port", "UDP port of the relay's router side (default 6020).",
                                  "port", "6020");
    QCommandLineOption weatherRelay("weather-relay",
                                    "Loopback address (such as 127.0.0.2) of a relay stand-in that answers the "
                                    "relayed weather-station queries on the gateway port.",
                                    "address");
    QCommandLineOption password("password",
                                "Gateway password the relay expects (default: any password and MAC pass).",
                                "text", "");
    QCommandLineOption mac("mac", "Gateway MAC the relay expects, 8 pieces joined by - (default: any).", "text",
                           "00-00-00-00-00-00-00-00");
    QCommandLineOption verbose("verbose", "Print every frame received and every reply sent.");
    QCommandLineOption projectServer(
        "project-server", "TCP port of the project server stand-in (default 6001; 0 = a free port).", "port",
        "6001");
    QCommandLineOption noProjectServer("no-project-server", "Start no project server.");
    QCommandLineOption bare("bare", "Start without the default devices (only those named by options).");
    // Bus devices: SUB:DEV[:N], each option repeatable; add() puts the device on the bus and
    // returns false when the numbers do not fit it.
    using Add = std::function<bool(BusSimulator&, int s, int d, int n)>;
    // One row for each kind of bus device. The same table registers the options with the parser
    // and later creates the devices, so a new kind needs only a new row. defaultCount is used when
    // the text has no ":N".
    struct DeviceOption
    {
        QCommandLineOption option;
        int defaultCount;
        Add add;
    };
    // Makes the add function for one kind of light. The kind is captured by value because the
    // returned function is called long after this call has ended.
    auto lightKind = [](SimLight::Kind kind) -> Add {
        return [kind](BusSimulator& b, int s, int d, int n) {
            b.addDevice(quint8(s), quint8(d)).setLight(kind, n);
            return true;
        };
    };
    // Devices are created in the order of these rows, not in the order of the command line. The
    // rows that look for an existing device, energy-channels and schedules, therefore have to stay
    // below the rows that may create it. Functions that leave their last parameter unnamed accept
    // a ":N" but ignore it.
    const QList<DeviceOption> devices = {
        {{"light", "A relay/dimmer light module SUB:DEV[:CHANNELS] (on/off, dimmer and RGB/RGBW channel rows).",
          "device"},
         4, lightKind(SimLight::Channels)},
        {{"dt8", "A DT8 tunable-white module SUB:DEV[:CHANNELS] (level on channel n, colour temperature on n+100).",
          "device"},
         4, lightKind(SimLight::Dt8)},
        {{"hsb", "An HSB colour light module SUB:DEV[:CHANNELS].", "device"}, 4, lightKind(SimLight::Hsb)},
        {{"scene", "A scene module SUB:DEV[:AREAS].", "device"}, 4, lightKind(SimLight::SceneArea)},
        {{"ac", "An air-conditioner panel SUB:DEV[:COUNT].", "device"}, 1,
         [](BusSimulator& b, int s, int d, int n) {
             b.addDevice(quint8(s), quint8(d)).setAirConditioners(n);
             return true;
         }},
        {{"ac-ir", "An infrared air-conditioner controller SUB:DEV.", "device"}, 1,
         [](BusSimulator& b, int s, int d, int) {
             SimIrController::attach(b.addDevice(quint8(s), quint8(d)));
             return true;
         }},
        {{"floor-heat", "A floor-heating panel SUB:DEV[:CHANNELS].", "device"}, 1,
         [](BusSimulator& b, int s, int d, int n) {
             SimFloorHeat::attach(b.addDevice(quint8(s), quint8(d)), n);
             return true;
         }},
        {{"health", "A health sensor SUB:DEV.", "device"}, 1,
         [](BusSimulator& b, int s, int d, int) {
             // The model object ends with this function, so whatever must go on answering has to
             // be held by the device on the bus and not by this object. The same goes for the
             // other models built as locals or temporaries in this table.
             SimHealthSensor model(b.addDevice(quint8(s), quint8(d)));
             return true;
         }},
        {{"security",
          "A security module SUB:DEV[:INPUTS] (areas and modes, wired inputs, an event log of three pages).",
          "device"},
         8,
         [](BusSimulator& b, int s, int d, int n) {
             SimSecurityModule::attach(b.addDevice(quint8(s), quint8(d)), SimSecurityModule::Wired, n)
                 .addDemoLog(30);
             return true;
         }},
        {{"security-zigbee", "A Zigbee security module SUB:DEV[:INPUTS] (inputs answered as Zigbee status).",
          "device"},
         4,
         [](BusSimulator& b, int s, int d, int n) {
             SimSecurityModule::attach(b.addDevice(quint8(s), quint8(d)), SimSecurityModule::Zigbee, n)
                 .addDemoLog(5);
             return true;
         }},
        {{"bms",
          "A building-management module SUB:DEV: 2 analogue inputs, 2 temperature sensors, 2 digital inputs, "
          "4 output channels.",
          "device"},
         1,
         [](BusSimulator& b, int s, int d, int) {
             SimBmsModule module(b.addDevice(quint8(s), quint8(d)), 4);
             // A fixed starting state: two values for each kind of input, as the help text says,
             // with one temperature below zero. Outputs 2 and 4 are not set here and keep the
             // state the module gives them.
             module.setAnalogInputs({50, 37});
             module.setTemperatures({22, -5});
             module.setDigitalInputs({1, 0});
             module.setOutput(1, 100);
             module.setOutput(3, 60);
             return true;
         }},
        {{"water",
          "A water manager SUB:DEV: tank input DEV, temperature DEV+1, pump DEV+2 channel 1, water meter DEV+3 "
          "channel 1.",
          "device"},
         1,
         [](BusSimulator& b, int s, int d, int) {
             // The manager takes four addresses in a row, DEV to DEV+3, and the last must still
             // fit a byte: 252 ends at 255, while 253 would need 256.
             if (d > 252)
                 return false;
             SimWaterManager model(b, quint8(s), quint8(d));
             return true;
         }},
        {{"weather", "A weather station SUB:DEV.", "device"}, 1,
         [](BusSimulator& b, int s, int d, int) {
             SimWeatherStation model(b.addDevice(quint8(s), quint8(d)));
             return true;
         }},
        {{"energy-meter", "An energy meter SUB:DEV.", "device"}, 1,
         [](BusSimulator& b, int s, int d, int) {
             SimEnergyMeter(b.addDevice(quint8(s), quint8(d)));
             return true;
         }},
        {{"energy-panel", "An energy panel SUB:DEV[:METERS] with 1 or 3 meters at DEV+1...", "device"}, 1,
         [](BusSimulator& b, int s, int d, int n) {
             // Checked before anything is added, so a refused option leaves the bus as it was.
             // With three meters the highest panel address is 252, whose last meter is 255.
             if ((n != 1 && n != 3) || d + n > 255)
                 return false;
             QVector<QPair<quint8, quint8>> meters;
             // The meters follow the panel directly: a panel at 1/20 with three meters gets 1/21,
             // 1/22 and 1/23, and the same list is then handed to the panel.
             for (int i = 1; i <= n; ++i) {
                 SimEnergyMeter(b.addDevice(quint8(s), quint8(d + i)));
                 meters.append(qMakePair(quint8(s), quint8(d + i)));
             }
             SimEnergyPanel(b.addDevice(quint8(s), quint8(d))).setMeters(meters);
             return true;
         }},
        {{"three-phase-meter", "A three-phase meter SUB:DEV[:CHANNELS].", "device"}, 3,
         [](BusSimulator& b, int s, int d, int n) {
             SimThreePhaseMeter(b.addDevice(quint8(s), quint8(d)), n);
             return true;
         }},
        {{"energy-channels",
          "A relay/dimmer light module SUB:DEV[:CHANNELS] whose channels keep energy data (counts of the last "
          "30 days and 12 months); given with --light, --dt8 or --hsb at the same address it adds the data to "
          "that module.",
          "device"},
         4,
         [](BusSimulator& b, int s, int d, int n) {
             // Reuses a module that is already on the bus, whether from a light option or from the
             // default devices, and creates a plain light module only where there is none. With
             // --light 1:5:6 --energy-channels 1:5:4 the module's light setup of 6 channels is not
             // touched; the 4 goes to the energy data alone.
             SimDevice* device = b.device(quint8(s), quint8(d));
             if (!device) {
                 device = &b.addDevice(quint8(s), quint8(d));
                 device->setLight(SimLight::Channels, n);
             }
             // The sample data ends at the simulated date, so --clock must have taken effect
             // before the devices are made.
             SimEnergyChannels::attach(*device, n).fillSample(SimClock::now().date());
             return true;
         }},
        {{"gateway", "The gateway's own bus address SUB:DEV, answering its server settings.", "device"}, 1,
         [](BusSimulator& b, int s, int d, int) {
             installGateway(b.addDevice(quint8(s), quint8(d)));
             return true;
         }},
        // Last, so that it sits in front of the device models given above.
        {{"schedules",
          "Week schedules (air conditioner, floor heating, light) kept by device SUB:DEV; combine with "
          "--ac, --floor-heat or --light.",
          "device"},
         1,
         [](BusSimulator& b, int s, int d, int) {
             SimDevice* device = b.device(quint8(s), quint8(d));
             // Both branches are references, so the model works on the bus's own device and not on
             // a copy. All three kinds of schedule are set up, whatever the device is.
             SimSchedules model(device ? *device : b.addDevice(quint8(s), quint8(d)));
             model.setEntries(SimSchedules::AirConditioner, {});
             model.setEntries(SimSchedules::FloorHeat, {});
             model.setEntries(SimSchedules::Light, {});
             return true;
         }},
    };
    QCommandLineOption demo("demo", "Write the demonstration house, whose rooms hold the default devices, into "
                                    "RUR's project list and make it RUR's current project.");
    QCommandLineOption rurFolder("rur-folder",
                                 "The folder of the rur program for --demo (default: ../shell beside rur-sim, "
                                 "as in the build folder).",
                                 "folder");
    QCommandLineOption clock("clock",
                             "Fix the simulated devices' clocks at this local time, \"yyyy-MM-dd hh:mm:ss\" "
                             "(default: the computer's clock).",
                             "time");
    QCommandLineOption panelMessages(
        "panel-messages",
        "Let the demonstration house's hall panel 1/80 raise its messages in turn every SECONDS seconds: the "
        "\"Fire\" alarm, then \"Room service\" on, then off (RUR records a service message once its switch "
        "has stayed put for 20 s, so give 20 or more). Pressing Enter sends the next one at once.",
        "seconds");
    // The parser knows only the options added before process; one left out here would be reported
    // as unknown when the user gives it.
    parser.addOptions({gatewayPort, relayPort, routerPort, weatherRelay, password, mac, verbose, projectServer,
                       noProjectServer, bare, demo, rurFolder, clock, panelMessages});
    for (const DeviceOption& device : devices)
        parser.addOption(device.option);
    // Ends the program by itself for --help or an unknown option. Below this point the option
    // names are known to be right, but their values are still unchecked text.
    parser.process(app);

    // Has to come before any device is created, since the energy samples take their date from
    // SimClock.
    if (parser.isSet(clock)) {
        // MM is the month and mm the minutes. Text in another form, or a day that does not exist
        // such as 30 February, gives an invalid time and is refused.
        const QDateTime fixed = QDateTime::fromString(parser.value(clock), "yyyy-MM-dd hh:mm:ss");
        if (!fixed.isValid()) {
            out() << "bad --clock " << parser.value(clock) << " (yyyy-MM-dd hh:mm:ss)\n";
            return 2;
        }
        SimClock::setFixed(fixed);
    }
    // Zero stands for "no panel messages"; the check below accepts nothing under 1, so the two
    // cannot be confused. The value is checked here, before the house is written or a port opened,
    // so that a typing mistake has no side effects. The upper limit of 86400 seconds is one day.
    int messageSeconds = 0;
    if (parser.isSet(panelMessages)) {
        bool ok = false;
        messageSeconds = parser.value(panelMessages).toInt(&ok);
        if (!ok || messageSeconds < 1 || messageSeconds > 86400) {
            out() << "bad --panel-messages " << parser.value(panelMessages) << " (seconds, 1 to 86400)\n";
            return 2;
        }
    }

    if (parser.isSet(demo)) {
        const QString folder = parser.isSet(rurFolder) ? parser.value(rurFolder)
                                                       : QCoreApplication::applicationDirPath() + "/../shell";
        // canonicalPath returns an empty string for a path that does not exist, so the folder has
        // to be checked before it goes into gl_curPath, where DemoProject::write looks for the
        // project list.
        if (!QFileInfo(folder).isDir()) {
            out() << "no rur program folder " << folder << " (give it with --rur-folder)\n";
            return 1;
        }
        gl_curPath = QDir(folder).canonicalPath();
        QString error;
        QStringList notices;
        const bool written = DemoProject::write(&error, &notices);
        // Printed before the result is looked at, so that a project list moved aside is reported
        // even when the writing then fails.
        for (const QString& notice : notices)
            out() << "demo     " << notice << "\n";
        if (!written) {
            out() << "demo house not written: " << error << "\n";
            return 1;
        }
        // write leaves the house open on this connection. Nothing below needs the database, and
        // RUR is about to use the same file. The program then goes on as a simulator; --demo does
        // not end it.
        gl_sqlite3db.close();
        out() << "demo     \"" << DemoProject::kName << "\" written into " << gl_curPath << "/database\n";
    }

    // Declared before the relays and the panel messages, so it is destroyed after them; the panel
    // messages are handed this very object.
    BusSimulator bus;
    // The default set goes in first, so the device options work on a bus that already holds it.
    // With --bare the bus starts empty.
    if (!parser.isSet(bare)) {
        addDefaultDevices(bus);
        for (const SimDefaultFamily& family : simDefaultFamilies())
            out() << "device   " << family.name << " " << family.devices << "\n";
    }
    for (const DeviceOption& device : devices) {
        for (const QString& text : parser.values(device.option)) {
            // Set afresh for each text, so a count never carries over to the next device: --light
            // 1:20:6 --light 1:21 gives 6 channels and then the default 4.
            int s = 0, d = 0, n = device.defaultCount;
            // add runs only when the text could be parsed, and it may still refuse numbers that do
            // not fit its kind of device. The first bad one ends the program before any port is
            // opened.
            if (!parseDevice(text, s, d, n) || !device.add(bus, s, d, n)) {
                out() << "bad --" << device.option.names().first() << " " << text << "\n";
                return 2;
            }
        }
    }
    if (!bus.start(quint16(parser.value(gatewayPort).toUInt()))) {
        out() << "cannot bind gateway port " << parser.value(gatewayPort) << "\n";
        return 1;
    }
    out() << "gateway  udp 127.0.0.1:" << bus.port() << "\n";
    // What the bus raises on its own reaches RUR where rur --simulator listens, as a gateway's
    // broadcasts reach the controllers on its network.
    bus.setControllerPort(SimulatorPorts().controller);

    // Exists even when the relay is switched off, because the verbose output connects to it in any
    // case; with port 0 it is just never started.
    RelaySimulator relay;
    const quint16 tcp = quint16(parser.value(relayPort).toUInt());
    if (tcp != 0) {
        relay.setCredentials(parser.value(password), parser.value(mac));
        // Whether credentials are checked depends on the options being given, not on their default
        // values. Naming either one ends the acceptance of any credentials.
        relay.setAcceptAnyCredentials(!parser.isSet(password) && !parser.isSet(mac));
        // Needs the port the bus has really bound, so the bus must have been started first.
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
        // The tests run from left to right: text that is no address, or an address outside
        // loopback, is refused before start can open a socket on it.
        if (address.isNull() || !address.isLoopback() || !weatherRelayServer.start(0, bus.port(), address)) {
            out() << "cannot start the weather relay on " << parser.value(weatherRelay) << ":" << bus.port() << "\n";
            return 1;
        }
        out() << "weather relay udp " << address.toString() << ":" << bus.port() << "\n";
    }

    ProjectServerStandIn projects;
    if (!parser.isSet(noProjectServer)) {
        if (!projects.start(quint16(parser.value(projectServer).toUInt()))) {
            out() << "cannot start the project server on port " << parser.value(projectServer) << "\n";
            return 1;
        }
        // Prints the port the server reports, not the one asked for, since 0 lets the system
        // choose a free one.
        out() << "projects http 127.0.0.1:" << projects.port() << "\n";
    }
    // Both stay empty without --panel-messages. keys is declared second and so destroyed first:
    // the notifier's handler holds a plain pointer to messages and must not outlive it.
    std::unique_ptr<SimPanelMessages> messages;
    std::unique_ptr<QSocketNotifier> keys;
    if (messageSeconds > 0) {
        // Address and steps come from DemoProject, so they match the house that --demo writes.
        // --demo need not be given in this run; a house written earlier serves as well.
        messages = std::make_unique<SimPanelMessages>(bus, quint8(DemoProject::kPanelSubnet),
                                                      quint8(DemoProject::kPanelDevice), DemoProject::panelSteps());
        const QString panel = QString("%1/%2").arg(DemoProject::kPanelSubnet).arg(DemoProject::kPanelDevice);
        // Read after setControllerPort above, and copied into the handler, which prints it with
        // each message.
        const quint16 controller = bus.controllerPort();
        QObject::connect(messages.get(), &SimPanelMessages::sent,
                         [panel, controller](quint8 switchNo, quint8 state, int reached) {
            // reached counts the programs the message got to, RUR being the first: 1 prints only
            // the address, 2 adds "and 1 other program", 3 adds "and 2 other programs".
            if (reached == 0) {
                out() << "panel    " << panel << " switch " << switchNo << ": not sent, sent again next time\n";
            } else {
                out() << "panel    " << panel << " switch " << switchNo << (state ? " on" : " off")
                      << " sent to udp 127.0.0.1:" << controller;
                if (reached > 1)
                    out() << " and " << reached - 1 << " other " << (reached == 2 ? "program" : "programs");
                out() << "\n";
            }
            out().flush();
        });
        // Set after the handler is connected, so that no message can go out unreported.
        messages->setInterval(messageSeconds);
        // Enter sends the next one, while this program reads its own terminal in the foreground
        // (a read from the background would stop the whole simulator).
        if (isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp()) {
            // Created only when the terminal test passes, which is made once, at the start. With
            // input from a pipe or a file keys stays empty, and the line printed below then leaves
            // out the hint about Enter.
            keys = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
            // Plain pointers for the handler to copy; the unique_ptrs keep the ownership. Inside
            // this block the name hides the command line option panelMessages.
            SimPanelMessages* panelMessages = messages.get();
            QSocketNotifier* watcher = keys.get();
            QObject::connect(watcher, &QSocketNotifier::activated, [panelMessages, watcher] {
                char buffer[256];
                const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
                // An interrupted read, or one with nothing to fetch yet, is no end of input; the
                // notifier calls again when there is something.
                if (n < 0 && (errno == EINTR || errno == EAGAIN))
                    return;
                if (n <= 0) {
                    // At end of input the descriptor stays readable, so an enabled notifier would
                    // fire without pause and keep the processor busy.
                    watcher->setEnabled(false); // end of input: the timer goes on alone
                    return;
                }
                // Each newline counts, not each read: a buffer with "ab" and two newlines sends
                // two messages, and the letters are ignored. Input beyond 256 bytes is picked up
                // by the next activation.
                for (ssize_t i = 0; i < n; ++i) {
                    if (buffer[i] == '\n')
                        panelMessages->sendNext();
                }
            });
        }
        out() << "panel    " << panel << " raises a message every " << messageSeconds
              << " s, sent to RUR at udp 127.0.0.1:" << controller
              << (keys ? "; Enter sends the next one now\n" : "\n");
    }
    out() << "Start RUR beside it with: rur --simulator\n";
    // The event loop may now wait for a long time, and without this flush the start-up lines could
    // sit in the buffer unseen.
    out().flush();

    // Connected before the event loop starts, so that traffic the loop delivers is printed from
    // the first frame on. Each handler flushes, which keeps the listing in step with the bus.
    if (parser.isSet(verbose)) {
        QObject::connect(&bus, &BusSimulator::frameReceived, [](const SimFrame& f) {
            out() << "bus   <- " << f.from.toString() << ":" << f.fromPort << "  " << hex(f.raw) << "\n";
            out().flush();
        });
        QObject::connect(&bus, &BusSimulator::replySent, [](const QByteArray& bytes, const QHostAddress& to,
                                                             quint16 port) {
            out() << "bus   -> " << to.toString() << ":" << port << "  " << hex(bytes) << "\n";
            out().flush();
        });
        QObject::connect(&relay, &RelaySimulator::frameReceived, [](const SimFrame& f) {
            out() << "relay <- " << f.from.toString() << ":" << f.fromPort << "  " << hex(f.raw) << "\n";
            out().flush();
        });
    }
    return app.exec();
}
