// Weather station items: a station on the simulated bus, and one behind the relay stand-in.

#include <QApplication>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

#include <cstring>

#include "ItemReplies.h"
#include "items/WeatherStationItem.h"
#include "link/Opcodes.h"
#include "material/QtMaterialStyle.h"
#include "support/HandTicks.h"
#include "support/TestProjectWeather.h"

namespace
{
// Runs WeatherStationItem against simulated devices and checks what it sends, which replies it
// takes and what it shows. getStatus(0) sends the unit query 0x10 at once, its reply sets off the
// readings query 0x04 0x00, and the reply to that finishes the item. The timer is switched off, so
// repeats come from tickPoll or a direct slotsGetStatus call. All cases share one project and its
// stations, and init resets them once the bus has gone quiet.
const QColor kTabColour(38, 52, 64);

// Counts direct command frames by the first content byte of the query: 0x10 for the unit, 0x04 for
// the readings. Frames still wrapped for the relay have another kind and are left out.
int countContent(const QList<SimFrame>& frames, quint8 first)
{
    int n = 0;
    for (const SimFrame& f : frames) {
        // The empty check has to come before content[0]. The cast to quint8 keeps the comparison
        // right for bytes from 0x80 up where char is signed.
        if (f.kind == SimFrame::Command && f.opcode == Opcode::readWeatherStation && !f.content.isEmpty() && quint8(f.content[0]) == first)
            ++n;
    }
    return n;
}

// Overwrites the default readings reply at fixed offsets: direction at 3, temperature at 4 to 7,
// speed at 9 to 12, rain at 17 and 18. The rest keeps its defaults, which is why the expected
// texts all say uv index 5 and humidity 60%.
QByteArray readings(int direction, const QByteArray& temperature, const QByteArray& speed, int rain)
{
    QByteArray c = SimWeatherStation::readingsContent(SimWeatherStation::Readings());
    c[3] = char(direction);
    // The replacement must be four bytes long; another length would shift the speed and rain
    // offsets used below.
    c.replace(4, 4, temperature);
    c.replace(9, 4, speed);
    // Rain goes high byte first: 300 is 0x012C, so byte 17 gets 0x01 and byte 18 gets 0x2C.
    c[17] = char(rain >> 8);
    c[18] = char(rain);
    return c;
}
} // namespace

// QtTest runs the private slots as cases, with init before each case and each data row. A helper
// declared among the slots would be run as a case too.
class TestWeatherStationItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void localStation();
    void readingsReply_data();
    void readingsReply();
    void badReplies_data();
    void badReplies();
    void unitReplyRestartsTries();
    void silentStationGivesUp();
    void paintsSixTiles();
    void readingsFitTheirColumns_data();
    void readingsFitTheirColumns();
    void throughRelay();
    void relayInEveryNetworkStyle_data();
    void relayInEveryNetworkStyle();
    void relayErrors_data();
    void relayErrors();
    void relayReplyOnlyFromRelay();
    void hostNameResolvedInBackground();
    void noServerSendsNothing();

private:
    void needRelay();

    TestProject* project = nullptr;
    TestWeatherStations* stations = nullptr;
};

void TestWeatherStationItem::initTestCase()
{
    project = new TestProject;
    stations = new TestWeatherStations(addTestWeatherStations(*project));
    // Set before the first item is built. With a timer running, extra queries would upset the
    // exact frame counts below.
    DeviceItem::setTickInterval(kNoTick);
}

void TestWeatherStationItem::init()
{
    // Replies to the last requests of the case before reach no item of this one.
    QVERIFY(waitForQuietBus(project->bus()));
    for (int d = 0; d < 2; ++d)
        project->bus().device(TestProject::kSubnet, quint8(TestProject::kWeatherBase + d))->setSilent(false);
    stations->localSim.setUnitOnly(false);
    stations->localSim.setReadings(SimWeatherStation::Readings());
    if (stations->relay) {
        // relayErrors leaves its result code behind; -1 takes it away again.
        stations->relay->setRelayResult(-1);
        stations->relay->clearReceived();
    }
    // Comes after the wait, so late frames of the previous case are not counted in this one.
    project->bus().clearReceived();
}

void TestWeatherStationItem::cleanupTestCase()
{
    delete stations;
    delete project;
}

void TestWeatherStationItem::needRelay()
{
    if (!stations->relay)
        QSKIP("127.0.0.2 cannot be bound here");
}

void TestWeatherStationItem::localStation()
{
    WeatherStationItem item(stations->local, kTabColour);
    QCOMPARE(item.height(), 320);
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    // The unit first, then the readings at once.
    const QList<SimFrame> frames = project->bus().received();
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames[0].content, bytesOf({0x10}));
    QCOMPARE(frames[1].content, bytesOf({0x04, 0x00}));
    QCOMPARE(int(frames[1].targetDevice), TestProject::kWeatherBase);
    QVERIFY(item.isUnitKnown());
    QCOMPARE(item.outdoorTemperatureValue(), 25.0f);
    QCOMPARE(WeatherStationItem::directionText(item.windDirectionValue()), QString("North East"));
    QCOMPARE(item.windSpeedText(), QString("5.0mph"));
    QCOMPARE(item.rainLevelValue(), 300);
    // The event is filed under subnet and device, here 1-65. It has the direction in lower case,
    // while directionText gives North East.
    QCOMPARE(logEvents("weather station(1-65)").last(),
             QString("temp 25.0°C,wind direction north east,uv index 5,wind speed 5.0mph,humidity 60%,"
                     "rain level 300mm"));

    // This signal puts the item back to its unread state: the unit has to be asked for again and
    // the rain level returns to zero.
    emit gl_socket.signalsStopRefresh(false);
    QVERIFY(!item.isUnitKnown());
    QVERIFY(!item.isFinished());
    QCOMPARE(item.rainLevelValue(), 0);
}

void TestWeatherStationItem::readingsReply_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QByteArray>("temperature");
    QTest::addColumn<QByteArray>("speed");
    QTest::addColumn<int>("rain");
    QTest::addColumn<QString>("event");
    // Big-endian IEEE 754 single: 0x41C80000 is 1.5625 times 16, which is 25.0.
    const QByteArray t25 = bytesOf({0x41, 0xC8, 0, 0});
    const QByteArray s5 = bytesOf({0x40, 0xA0, 0, 0});
    QTest::newRow("mph, north east") << 3 << 0x02 << t25 << s5 << 300
                                     << "temp 25.0°C,wind direction north east,uv index 5,wind speed 5.0mph,"
                                        "humidity 60%,rain level 300mm";
    // 0x06 has bits 1 and 2 set; bit 1 (0x02) decides, so the direction is the one of the row
    // above.
    QTest::newRow("km/h, lowest bit wins") << 1 << 0x06 << t25 << s5 << 300
                                           << "temp 25.0°C,wind direction north east,uv index 5,"
                                              "wind speed 5.0km/h,humidity 60%,rain level 300mm";
    QTest::newRow("no direction, below zero") << 0 << 0x00 << bytesOf({0xC1, 0x20, 0, 0}) << bytesOf({0, 0, 0, 0})
                                              << 0
                                              << "temp -10.0°C,wind direction ???,uv index 5,wind speed 0.0km/h,"
                                                 "humidity 60%,rain level 0mm";
    // 0xFFFF must come out as 65535; read as a signed 16-bit number it would be -1.
    QTest::newRow("north west, big rain") << 3 << 0x80 << t25 << s5 << 0xFFFF
                                          << "temp 25.0°C,wind direction north west,uv index 5,wind speed 5.0mph,"
                                             "humidity 60%,rain level 65535mm";
}

// Feeds both replies straight to the item, the unit first, since readings are refused until the
// unit is known. getStatus is not called, so the readings query is the first frame on the bus.
void TestWeatherStationItem::readingsReply()
{
    QFETCH(int, unit);
    QFETCH(int, direction);
    QFETCH(QByteArray, temperature);
    QFETCH(QByteArray, speed);
    QFETCH(int, rain);
    QFETCH(QString, event);
    // The unit reply below makes the item ask for the readings; the station stays quiet.
    project->bus().device(TestProject::kSubnet, quint8(TestProject::kWeatherBase))->setSilent(true);
    WeatherStationItem item(stations->local, kTabColour);
    item.show();
    SimWeatherStation::Readings r;
    r.windSpeedUnit = unit;
    feedReply(TestProject::kSubnet, TestProject::kWeatherBase, Opcode::reply(Opcode::readWeatherStation), SimWeatherStation::unitContent(r));
    QVERIFY(item.isUnitKnown());
    QCOMPARE(item.windSpeedUnitValue(), unit);
    feedReply(TestProject::kSubnet, TestProject::kWeatherBase, Opcode::reply(Opcode::readWeatherStation), readings(direction, temperature, speed, rain));
    // Checked without waiting: feedReply has delivered the reply by the time it returns.
    QVERIFY(item.isFinished());
    QCOMPARE(item.rainLevelValue(), rain);
    QCOMPARE(logEvents("weather station(1-65)").last(), event);
    QVERIFY(project->bus().waitForFrames(1));
    QCOMPARE(project->bus().received().first().content, bytesOf({0x04, 0x00}));
}

void TestWeatherStationItem::badReplies_data()
{
    QTest::addColumn<QByteArray>("content");
    const QByteArray good = SimWeatherStation::readingsContent(SimWeatherStation::Readings());
    QByteArray noOk = good;
    // In a readings reply F8 is the third byte, after 0x04 0x00; in a unit reply it is the second,
    // after 0x10.
    noOk[2] = char(0xF5);
    QByteArray second = good;
    second[1] = char(0x01);
    QTest::newRow("readings without F8") << noOk;
    QTest::newRow("readings second byte") << second;
    QTest::newRow("readings short") << good.left(23);
    QTest::newRow("unit without F8") << bytesOf({0x10, 0xF5, 3});
    QTest::newRow("unit short") << bytesOf({0x10, 0xF8});
    QTest::newRow("other sub-command") << bytesOf({0x05, 0x00, 0xF8, 1, 2, 3});
    // Readings before the wind-speed unit is known (a reply to a query of an earlier cycle).
    QTest::newRow("readings before the unit") << good;
}

void TestWeatherStationItem::badReplies()
{
    QFETCH(QByteArray, content);
    WeatherStationItem item(stations->local, kTabColour);
    item.show();
    feedReply(TestProject::kSubnet, TestProject::kWeatherBase, Opcode::reply(Opcode::readWeatherStation), content);
    QVERIFY(!item.isFinished());
    QVERIFY(!item.isUnitKnown());
    // A good reply from another station is not this one's either.
    feedReply(TestProject::kSubnet, TestProject::kWeatherBase + 1, Opcode::reply(Opcode::readWeatherStation),
              SimWeatherStation::readingsContent(SimWeatherStation::Readings()));
    QVERIFY(!item.isFinished());
}

// The tries start again once the unit is known: unanswered unit queries do not use up the tries of
// the readings query.
void TestWeatherStationItem::unitReplyRestartsTries()
{
    SimDevice* device = project->bus().device(TestProject::kSubnet, quint8(TestProject::kWeatherBase));
    device->setSilent(true);
    stations->localSim.setUnitOnly(true);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    WeatherStationItem item(stations->local, kTabColour);
    item.show();
    item.getStatus(0);
    QCOMPARE(tickPoll(item, project->bus(), 3), 3);
    QCOMPARE(project->bus().receivedCount(), 4);
    // Eleven ticks follow. The first sends the fifth unit query, whose answer sends the first
    // readings query at once. Ticks 2 to 10 send the other nine, and tick 11 gives up. Had the
    // four earlier tries counted, the item would have stopped sooner.
    device->setSilent(false);
    // The unit query of the next tick is answered; the readings are not.
    QCOMPARE(tickPoll(item, project->bus(), 20), 11);
    // status() turns true when polling has ended, and that includes giving up, so it does not mean
    // that readings came.
    QVERIFY(item.status());
    QVERIFY(item.isUnitKnown());
    QCOMPARE(countContent(project->bus().received(), 0x10), 5);
    // Ten readings queries, the first at once with the unit reply.
    QCOMPARE(countContent(project->bus().received(), 0x04), 10);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.first().first().toString(), QString("1-65 lost connection"));
}

void TestWeatherStationItem::silentStationGivesUp()
{
    project->bus().device(TestProject::kSubnet, quint8(TestProject::kWeatherBase))->setSilent(true);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    WeatherStationItem item(stations->local, kTabColour);
    item.show();
    item.getStatus(0);
    // Ten sends, the immediate one the first; the tenth tick gives up.
    QCOMPARE(tickPoll(item, project->bus()), 10);
    QVERIFY(item.status());
    QCOMPARE(project->bus().receivedCount(), 10);
    // Equal to the total above, so no readings query went out without a unit reply.
    QCOMPARE(countContent(project->bus().received(), 0x10), 10);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.first().first().toString(), QString("1-65 lost connection"));
}

void TestWeatherStationItem::paintsSixTiles()
{
    // Serves as a probe: a pixel that still has this colour is bare background, another colour
    // means something was drawn there.
    const QColor category(61, 83, 102);
    WeatherStationItem item(stations->local, category);
    item.resize(1200, 320);
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    const QImage image = item.grab().toImage();
    QCOMPARE(image.pixelColor(150, 20), category);
    // An icon in each column and the rain picture.
    for (int i = 0; i < 6; ++i)
        QVERIFY(image.pixelColor(item.readingPlace(i).icon.center()) != category);
}

void TestWeatherStationItem::readingsFitTheirColumns_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("1024x600 category page") << 900;
    QTest::newRow("narrower") << 820;
    QTest::newRow("1280x800") << 1150;
    QTest::newRow("1920x1080") << 1780;
}

void TestWeatherStationItem::readingsFitTheirColumns()
{
    QFETCH(int, width);
    WeatherStationItem item(stations->local, kTabColour);
    item.resize(width, 320);
    const QFontMetrics body(QtMaterialStyle::instance().themeFont(Material::FontBody1));
    const QStringList captions = WeatherStationItem::captions();
    const QRect whole = item.rect();
    // Starts as a null rectangle, which intersects nothing, so the first column passes the overlap
    // check.
    QRect previous;
    for (int i = 0; i < 5; ++i) {
        const WeatherStationItem::ReadingPlace place = item.readingPlace(i);
        // Each caption whole in its rectangle, nothing over the icon or the next column.
        const QRect needed =
            body.boundingRect(place.caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, captions[i]);
        // With word wrap, boundingRect grows past the given rectangle when a word is too wide or
        // the lines are too many, so contains fails for a caption that would be cut off.
        QVERIFY2(place.caption.contains(needed), qPrintable(captions[i]));
        QVERIFY(!place.caption.intersects(place.icon));
        QVERIFY(!place.value.intersects(place.icon));
        const QRect column = place.icon.united(place.caption).united(place.value);
        QVERIFY(whole.contains(column));
        QVERIFY(!column.intersects(previous));
        previous = column;
    }
    // Place 5 is the rain picture. It must clear the fifth column, which previous still holds
    // after the loop.
    const WeatherStationItem::ReadingPlace rain = item.readingPlace(5);
    QVERIFY(whole.contains(rain.icon));
    QVERIFY(!rain.icon.intersects(previous));
    QVERIFY(rain.icon.width() >= 64);
    // The level whole over its picture, up to four digits.
    const QString level("9999mm");
    const QFontMetrics levelFont(QtMaterialStyle::instance().themeFont(item.rainLevelFont(level)));
    QVERIFY(levelFont.horizontalAdvance(level) + 12 <= rain.icon.width());
}

void TestWeatherStationItem::throughRelay()
{
    needRelay();
    QSignalSpy linkState(&gl_socket, &BroadcastSocket::signalsNetworkConnectState);
    WeatherStationItem item(stations->remote, kTabColour);
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    QCOMPARE(item.serverAddress(), QHostAddress("127.0.0.2"));
    const QList<SimFrame> relayed = stations->relay->received();
    QCOMPARE(relayed.size(), 2);
    QCOMPARE(relayed[0].kind, SimFrame::Relay);
    QCOMPARE(relayed[0].opcode, quint16(Frame::kRelayCommand));
    // The gateway got the unwrapped queries for the station behind the relay.
    QCOMPARE(countContent(project->bus().received(), 0x10), 1);
    // The inner frame is addressed to the station's number behind the relay, the one the log shows
    // as 1-66.
    QCOMPARE(int(project->bus().received().first().targetDevice), TestProject::kWeatherBase + 1);
    QCOMPARE(item.windSpeedText(), QString("5.0mph"));
    QCOMPARE(logEvents("weather station(1-66)").last(),
             QString("temp 25.0°C,wind direction north east,uv index 5,wind speed 5.0mph,humidity 60%,"
                     "rain level 300mm"));
    QCOMPARE(linkState.count(), 0);
}

void TestWeatherStationItem::relayInEveryNetworkStyle_data()
{
    QTest::addColumn<int>("style");
    QTest::newRow("local") << 0;
    QTest::newRow("cloud") << 1;
    QTest::newRow("domain") << 2;
}

// Whatever peer the link itself uses, the item must reach its station through the station's own
// relay server, with the same result.
void TestWeatherStationItem::relayInEveryNetworkStyle()
{
    needRelay();
    QFETCH(int, style);
    BusSimulator& bus = project->bus();
    // The link's own peer: for the cloud style a relay stand-in on 127.0.0.1 in front of the
    // bus, for the domain style the gateway itself as the router. The station's relay server
    // (127.0.0.2) is neither.
    RelaySimulator cloud;
    QVERIFY(cloud.start(0, 0));
    QVERIFY(cloud.setGateway(bus.address(), bus.port()));
    // Runs on every exit, also when a QVERIFY returns early, so later cases find the local style
    // again. Being declared after cloud and before item, it reopens the link once item is gone and
    // while cloud still exists.
    auto restore = qScopeGuard([] {
        emit gl_socket.signalsStopRefresh(false);
        gl_net_style = 0;
        gl_socket.setFixedPeer(QString());
        gl_socket.setRouterPort(0);
        gl_socket.createSocket();
    });
    gl_net_style = style;
    gl_socket.setFixedPeer(style == 0 ? QString() : QStringLiteral("127.0.0.1"));
    gl_socket.setRelayPort(cloud.tcpPort());
    gl_socket.setRouterPort(bus.port());
    // Comes after the settings above, because the socket is opened with them; openStyle then
    // confirms the style in use.
    QVERIFY(gl_socket.createSocket());
    QCOMPARE(gl_socket.openStyle(), style);

    // No tick comes during the case: each query goes out once, asked on the previous reply.
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    WeatherStationItem item(stations->remote, kTabColour);
    item.show();
    item.getStatus(0);
    QTRY_VERIFY_WITH_TIMEOUT(item.isFinished(), 15000);
    // Each query once, through the station's relay server, answered the same way.
    QCOMPARE(stations->relay->received().size(), 2);
    for (const SimFrame& f : stations->relay->received()) {
        QCOMPARE(f.kind, SimFrame::Relay);
        QCOMPARE(f.opcode, quint16(Frame::kRelayCommand));
    }
    QCOMPARE(item.windSpeedText(), QString("5.0mph"));
    QCOMPARE(logEvents("weather station(1-66)").last(),
             QString("temp 25.0°C,wind direction north east,uv index 5,wind speed 5.0mph,humidity 60%,"
                     "rain level 300mm"));
    QCOMPARE(notices.count(), 0);
}

void TestWeatherStationItem::relayErrors_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("notice");
    QTest::newRow("MAC") << 1 << QString("MAC(%1) error").arg(kTestRelayMac);
    QTest::newRow("offline") << 2 << QString("IPPORT(%1) offline").arg(kTestRelayMac);
    QTest::newRow("password") << 3 << "Password(****) error";
    QTest::newRow("firmware") << 4 << QString("IPPORT(%1) firmware version too low").arg(kTestRelayMac);
    // 9 has no text of its own and stands for codes outside 1 to 4.
    QTest::newRow("other") << 9 << "Failed to connect cloud server";
}

// An error from the relay does not end the polling: the item reports it, goes on asking and gives
// up in the end, as it does with a silent station.
void TestWeatherStationItem::relayErrors()
{
    needRelay();
    QFETCH(int, code);
    QFETCH(QString, notice);
    stations->relay->setRelayResult(code);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    QSignalSpy linkState(&gl_socket, &BroadcastSocket::signalsNetworkConnectState);
    QSignalSpy networkState(&gl_socket, &BroadcastSocket::signalsNetworkStateChanged);
    WeatherStationItem item(stations->remote, kTabColour);
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(notices.count() >= 1);
    QCOMPARE(notices.first().first().toString(), notice);
    QVERIFY(!item.isFinished());
    // Searches all notices, because the error texts stand among them. qAsConst keeps the loop from
    // detaching the spy's list.
    auto gaveUp = [&notices] {
        for (const QList<QVariant>& n : qAsConst(notices)) {
            if (n.first().toString() == "1-66 lost connection")
                return true;
        }
        return false;
    };
    QVERIFY(tickPoll(item, project->bus()) != kBusStuck);
    QVERIFY(item.status());
    QVERIFY(gaveUp());
    // Every tick was answered with the error, and the item gave up once.
    int givenUp = 0;
    // Unlike gaveUp, this counts, so a second lost-connection notice would fail. The other notices
    // must be the expected error text.
    for (const QList<QVariant>& n : qAsConst(notices)) {
        const QString text = n.first().toString();
        QVERIFY(!text.contains(kTestRelayPassword));
        if (text == "1-66 lost connection")
            ++givenUp;
        else
            QCOMPARE(text, notice);
    }
    QCOMPARE(givenUp, 1);
    QCOMPARE(linkState.count(), 0);
    QCOMPARE(networkState.count(), 0);
}

// Sends hand-made relay frames from the wrong and from the right source address. The station is
// silenced so that no real reply can get in between.
void TestWeatherStationItem::relayReplyOnlyFromRelay()
{
    needRelay();
    project->bus().device(TestProject::kSubnet, quint8(TestProject::kWeatherBase + 1))->setSilent(true);
    WeatherStationItem item(stations->remote, kTabColour);
    item.show();
    item.getStatus(0); // the first query goes to the relay, whose station stays quiet
    QCOMPARE(item.serverAddress(), QHostAddress("127.0.0.2"));
    QVERIFY(stations->relay->waitForFrames(1));
    const quint16 port = gl_socket.peerLocalPort();
    QVERIFY(port != 0);
    const QHostAddress here(QHostAddress::LocalHost);
    const QByteArray host = SimFrame::hostBytes(here);
    // Puts ten zero bytes in front of a command frame that answers as the given device, then wraps
    // both as a relay reply.
    auto wrapped = [&host](int device, const QByteArray& content) {
        QByteArray body(9, '\0');
        body.append(char(0));
        body.append(SimFrame::command(host, TestProject::kSubnet, quint8(device), 0, Opcode::reply(Opcode::readWeatherStation), TestProject::kSubnet,
                                      TestProject::kOwnDevice, content));
        return SimFrame::relay(Frame::kRelayCommandReply, body);
    };
    const QByteArray unit = SimWeatherStation::unitContent(SimWeatherStation::Readings());
    const QByteArray values = SimWeatherStation::readingsContent(SimWeatherStation::Readings());

    // From the gateway's address (127.0.0.1), not the relay's: ignored.
    QVERIFY(project->bus().sendRaw(wrapped(TestProject::kWeatherBase + 1, unit), here, port));
    // From the relay, but relaying the frame of the station's local address pair: ignored.
    QUdpSocket relaySide;
    QVERIFY(relaySide.bind(QHostAddress("127.0.0.2"), 0));
    relaySide.writeDatagram(wrapped(stations->remote.device_id, values), here, port);
    // That nothing happens cannot be waited for, so the event loop gets a fixed 100 ms to deliver
    // the datagrams.
    QTest::qWait(100);
    QVERIFY(!item.isUnitKnown());
    QVERIFY(!item.isFinished());
    // From the relay, for the station's address behind it: taken.
    relaySide.writeDatagram(wrapped(TestProject::kWeatherBase + 1, unit), here, port);
    // The same unit frame as the first one refused; the source address makes the difference.
    QTRY_VERIFY(item.isUnitKnown());
    relaySide.writeDatagram(wrapped(TestProject::kWeatherBase + 1, values), here, port);
    QTRY_VERIFY(item.isFinished());
}

// With a host name, a query made before the lookup has answered is dropped and not sent later.
void TestWeatherStationItem::hostNameResolvedInBackground()
{
    weatherStation station = stations->remote;
    std::strcpy(station.server_ip, "localhost");
    WeatherStationItem item(station, kTabColour);
    item.show();
    item.getStatus(0);
    // The lookup has not answered yet: the first tick sent nothing and did not wait.
    QVERIFY(item.serverAddress().isNull());
    QTRY_COMPARE(item.serverAddress(), QHostAddress(QHostAddress::LocalHost));
    QVERIFY(waitForQuietBus(project->bus()));
    // The finished lookup does not send by itself; that is left to the next tick.
    QVERIFY(project->bus().received().isEmpty());
    // The next tick sends the relay frame to the resolved address (here: the gateway's port).
    item.slotsGetStatus();
    QTRY_VERIFY(!project->bus().received().isEmpty());
    QCOMPARE(project->bus().received().first().kind, SimFrame::Relay);
    QCOMPARE(project->bus().received().first().opcode, quint16(Frame::kRelayCommand));
    emit gl_socket.signalsStopRefresh(false);
}

// Without a server there is nowhere to send to, but the tries are still counted, so the item gives
// up after ten ticks instead of polling for ever.
void TestWeatherStationItem::noServerSendsNothing()
{
    weatherStation station = stations->remote;
    station.server_ip[0] = '\0';
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    WeatherStationItem item(station, kTabColour);
    item.show();
    item.getStatus(0);
    QCOMPARE(tickPoll(item, project->bus()), 10);
    QVERIFY(item.status());
    QCOMPARE(project->bus().receivedCount(), 0);
    if (stations->relay)
        QCOMPARE(stations->relay->received().size(), 0);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.first().first().toString(), QString("1-66 lost connection"));
}

// QTEST_MAIN builds a QApplication, which the widgets need. The moc file is included because the
// class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestWeatherStationItem)
#include "tst_weather_station_item.moc"
