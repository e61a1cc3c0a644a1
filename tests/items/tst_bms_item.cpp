// RUR channel items against a simulated module on loopback.

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>

#include "ItemReplies.h"
#include "items/BMSItem.h"
#include "link/Opcodes.h"
#include "support/HandTicks.h"
#include "support/TestProjectBms.h"


// Checks how a BMS channel item turns module replies into display text, log events and a finished
// state. Some cases let the item query the simulated module over the bus; others hand a reply
// straight in with feedReply, so that a row can fix the exact bytes, sender and device type. All
// cases share one project and one set of channels, which must exist before the data functions copy
// from them. Before every row the bus is left to go quiet and its record of received frames is
// emptied, because the checks on requests count from the first frame.
class TestBmsItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void readsEachKind_data();
    void readsEachKind();
    void placeholders_data();
    void placeholders();
    void replies_data();
    void replies();
    void outputFollowsSetElsewhere();
    void channelsOfOneNameLogEach();
    void hiddenItemIgnoresReplies();
    void unknownKindGivesUp();
    void paints();

private:
    // Raw pointers filled in initTestCase, which Qt Test runs before any data function, so the
    // tables can dereference channels. They stay valid until cleanupTestCase.
    TestProject* project = nullptr;
    TestBmsChannels* channels = nullptr;
};

void TestBmsItem::initTestCase()
{
    project = new TestProject;
    channels = new TestBmsChannels(addTestBmsChannels(*project));
    // Items get no ticks of their own here, so polls move on replies alone; unknownKindGivesUp
    // advances its item by hand through tickPoll.
    DeviceItem::setTickInterval(kNoTick);
}

void TestBmsItem::init()
{
    // Replies to the last requests of the case before reach no item of this one.
    QVERIFY(waitForQuietBus(project->bus()));
    // Must come after the wait: a late request from the previous row would otherwise stand first
    // in the list, where readsEachKind looks for its own query.
    project->bus().clearReceived();
}

void TestBmsItem::cleanupTestCase()
{
    delete channels;
    delete project;
}

void TestBmsItem::readsEachKind_data()
{
    QTest::addColumn<bmsDevice>("device");
    QTest::addColumn<int>("opcode");
    // The payload expected in the item's request, not in the reply. Of these kinds only
    // temperature sends one, a single 0 byte; the others ask with an empty payload.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("event");
    const int analogue = Opcode::readAnalogInputs;
    const int inputs = Opcode::readInputStatus;
    const int outputs = Opcode::readChannelStatus;
    QTest::newRow("0-10 V") << channels->voltageInput << analogue << QByteArray() << "3.7" << "status is 3.7(V)";
    QTest::newRow("4-20 mA") << channels->currentInput << analogue << QByteArray() << "2.0" << "status is 2.0(mA)";
    QTest::newRow("temperature") << channels->temperature << int(Opcode::readTemperature) << bytesOf({0}) << "25 °C"
                                 << "status is 25 °C";
    QTest::newRow("digital input") << channels->digitalInput << inputs << QByteArray() << "Open" << "status is Open";
    QTest::newRow("digital output") << channels->digitalOutput << outputs << QByteArray() << "ON" << "status is ON";
    QTest::newRow("analog output") << channels->analogOutput << outputs << QByteArray() << "75" << "status is 75(%)";
    QTest::newRow("shifted input") << channels->shiftedInput << inputs << QByteArray() << "Open" << "status is Open";
}

void TestBmsItem::readsEachKind()
{
    QFETCH(bmsDevice, device);
    QFETCH(int, opcode);
    QFETCH(QByteArray, content);
    QFETCH(QString, shown);
    QFETCH(QString, event);

    BMSItem item(device);
    QCOMPARE(item.size(), QSize(500, 320));
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    QCOMPARE(item.statusTextValue(), shown);
    // Relies on init having emptied the list, so the first frame is the one getStatus caused.
    const SimFrame query = project->bus().received().first();
    QCOMPARE(int(query.opcode), opcode);
    QCOMPARE(query.content, content);
    QCOMPARE(int(query.targetDevice), device.device_id);
    QCOMPARE(logEvents(QString("bms_%1").arg(device.bms_remark)).last(), event);
}

void TestBmsItem::placeholders_data()
{
    QTest::addColumn<bmsDevice>("device");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0-10 V") << channels->voltageInput << "0.0";
    QTest::newRow("4-20 mA") << channels->currentInput << "0.0";
    QTest::newRow("temperature") << channels->temperature << "0°C";
    QTest::newRow("digital input") << channels->digitalInput << "...";
    QTest::newRow("digital output") << channels->digitalOutput << "OFF";
    QTest::newRow("analog output") << channels->analogOutput << "0";
}

void TestBmsItem::placeholders()
{
    QFETCH(bmsDevice, device);
    QFETCH(QString, shown);
    BMSItem item(device);
    item.show();
    // The text is compared straight after this call, before the test returns to the event loop, so
    // no reply can have replaced the placeholder yet.
    item.getStatus(500);
    QCOMPARE(item.statusTextValue(), shown);
    // After a reading, a page change puts the placeholder back.
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    // Proves the reading really changed the text; without this the last comparison would pass even
    // if the signal did nothing.
    QVERIFY(item.statusTextValue() != shown);
    emit gl_socket.signalsStopRefresh(false);
    QCOMPARE(item.statusTextValue(), shown);
}

void TestBmsItem::replies_data()
{
    QTest::addColumn<bmsDevice>("device");
    QTest::addColumn<int>("opcode");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<QString>("shown"); // empty: ignored

    bmsDevice voltage2 = channels->voltageInput;
    // The first byte is the number of channels, then one byte follows per channel in tenths of a
    // volt: for channel 2 the byte at index 2 is 37, shown as 3.7.
    QTest::newRow("0-10 V channel 2") << voltage2 << int(Opcode::reply(Opcode::readAnalogInputs)) << bytesOf({4, 10, 37, 0, 0}) << 0 << "3.7";
    // A count of 1 does not reach channel 2, so the frame is ignored.
    QTest::newRow("0-10 V channel above count") << voltage2 << int(Opcode::reply(Opcode::readAnalogInputs)) << bytesOf({1, 10}) << 0 << "";
    // The count promises 4 channels but only one value follows. The item must go by the real
    // length too and not read past the end.
    QTest::newRow("0-10 V short") << voltage2 << int(Opcode::reply(Opcode::readAnalogInputs)) << bytesOf({4, 10}) << 0 << "";
    // Current inputs are scaled by a fifth, not a tenth: raw 20 gives 4.0, raw 100 gives 20.0. Raw
    // 255 gives 51.0, so the value is not capped at 20 mA.
    QTest::newRow("4-20 mA raw 20") << channels->currentInput << int(Opcode::reply(Opcode::readAnalogInputs)) << bytesOf({1, 20}) << 0 << "4.0";
    QTest::newRow("4-20 mA raw 255") << channels->currentInput << int(Opcode::reply(Opcode::readAnalogInputs)) << bytesOf({1, 255}) << 0 << "51.0";
    QTest::newRow("4-20 mA raw 100") << channels->currentInput << int(Opcode::reply(Opcode::readAnalogInputs)) << bytesOf({1, 100}) << 0 << "20.0";
    QTest::newRow("0-10 V raw 100") << voltage2 << int(Opcode::reply(Opcode::readAnalogInputs)) << bytesOf({2, 0, 100}) << 0 << "10.0";
    // The value is a signed byte: 0xF6 is 246 unsigned, and 246 - 256 = -10.
    QTest::newRow("temperature minus 10") << channels->temperature << int(Opcode::reply(Opcode::readTemperature)) << bytesOf({0, 0xF6}) << 0
                                          << "-10 °C";
    // The leading byte must match the 0 that the temperature request carries; a reply starting
    // with 1 is not for this item.
    QTest::newRow("temperature other group") << channels->temperature << int(Opcode::reply(Opcode::readTemperature)) << bytesOf({1, 25}) << 0 << "";
    QTest::newRow("temperature short") << channels->temperature << int(Opcode::reply(Opcode::readTemperature)) << bytesOf({0}) << 0 << "";
    QTest::newRow("analogue reply to temperature") << channels->temperature << int(Opcode::reply(Opcode::readAnalogInputs)) << bytesOf({1, 25}) << 0
                                                   << "";
    // One payload serves two rows, since the sender's device type picks the byte: type 0x1B80
    // reads index 5, which is 0 and shows Closed, while 0x1B81 reads index 4, which is 1 and shows
    // Open.
    const QByteArray states = bytesOf({0xF8, 2, 7, 7, 1, 0});
    QTest::newRow("input 0x1B80 reads byte 5")
        << channels->digitalInput << int(Opcode::reply(Opcode::readInputStatus)) << states << 0x1B80
        << "Closed";
    QTest::newRow("input other type reads byte 4")
        << channels->digitalInput << int(Opcode::reply(Opcode::readInputStatus)) << states << 0x1B81
        << "Open";
    QTest::newRow("input without F8") << channels->digitalInput << int(Opcode::reply(Opcode::readInputStatus)) << bytesOf({0xF5, 2, 7, 7, 1, 0}) << 0
                                      << "";
    QTest::newRow("input short") << channels->digitalInput << int(Opcode::reply(Opcode::readInputStatus)) << bytesOf({0xF8, 2, 7, 7}) << 0 << "";
    // This reply carries the channel, then 0xF8, then the level. The item is on channel 1, so a
    // frame for channel 2 leaves it unfinished, as does 0xF5 in the second place.
    QTest::newRow("output other channel") << channels->digitalOutput << int(Opcode::reply(Opcode::setChannelLevel)) << bytesOf({2, 0xF8, 0}) << 0 << "";
    QTest::newRow("output own channel off") << channels->digitalOutput << int(Opcode::reply(Opcode::setChannelLevel)) << bytesOf({1, 0xF8, 0}) << 0
                                            << "OFF";
    QTest::newRow("output without F8") << channels->digitalOutput << int(Opcode::reply(Opcode::setChannelLevel)) << bytesOf({1, 0xF5, 0}) << 0 << "";
    // Same layout as the analogue inputs, a count and then one byte per channel, but unscaled:
    // index 2 holds 75 and is shown as 75.
    QTest::newRow("analog output list") << channels->analogOutput << int(Opcode::reply(Opcode::readChannelStatus)) << bytesOf({2, 0, 75}) << 0 << "75";
    QTest::newRow("analog output above count") << channels->analogOutput << int(Opcode::reply(Opcode::readChannelStatus)) << bytesOf({1, 0}) << 0 << "";
}

void TestBmsItem::replies()
{
    QFETCH(bmsDevice, device);
    QFETCH(int, opcode);
    QFETCH(QByteArray, content);
    QFETCH(int, deviceType);
    QFETCH(QString, shown);
    BMSItem item(device);
    item.show();
    feedReply(device.subnet_id, device.device_id, quint16(opcode), content, quint16(deviceType));
    // The item never called getStatus, so only the fed reply can have finished it; isFinished()
    // therefore tells an accepted frame from an ignored one.
    if (shown.isEmpty()) {
        QVERIFY(!item.isFinished());
    } else {
        QVERIFY(item.isFinished());
        QCOMPARE(item.statusTextValue(), shown);
    }
    // The same frame from another address never counts.
    BMSItem other(device);
    // A fresh item is needed, because the first one is already finished in the rows whose reply is
    // accepted.
    other.show();
    feedReply(device.subnet_id, device.device_id + 2, quint16(opcode), content, quint16(deviceType));
    QVERIFY(!other.isFinished());
}

void TestBmsItem::outputFollowsSetElsewhere()
{
    BMSItem item(channels->digitalOutput);
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    // Pins the starting state, so the later OFF can only come from the frame sent below.
    QCOMPARE(item.statusTextValue(), QString("ON"));
    // Another controller switches the channel off; the module reports it.
    const QByteArray frame = SimFrame::command(
        SimFrame::hostBytes(project->bus().address()), TestProject::kSubnet,
        quint8(channels->digitalOutput.device_id), 0, Opcode::reply(Opcode::setChannelLevel),
        TestProject::kSubnet, TestProject::kOwnDevice, bytesOf({1, 0xF8, 0}));
    // Sent as a real datagram to the program's own port instead of through feedReply, so it
    // arrives by way of the event loop and the next check has to wait for it.
    QVERIFY(project->bus().sendRaw(frame, QHostAddress(QHostAddress::LocalHost), gl_socket.udpLocalPort()));
    QTRY_COMPARE(item.statusTextValue(), QString("OFF"));
    QCOMPARE(logEvents("bms_Fan Relay").last(), QString("status is OFF"));
}

// Two channels of one module share a name: each channel's state is logged once, though the
// texts are the same, and a state read again is not logged again.
void TestBmsItem::channelsOfOneNameLogEach()
{
    bmsDevice one = channels->digitalOutput;
    std::strcpy(one.bms_remark, "Twin Relay");
    // Set before the copy, so the two records differ in channel alone: same address, same name,
    // channels 5 and 6.
    one.channel = 5;
    bmsDevice two = one;
    two.channel = 6;
    BMSItem first(one);
    BMSItem second(two);
    first.show();
    second.show();
    const QString source = "bms_Twin Relay";
    // The first pass must log both channels, the second must add nothing, so the list holds two
    // events after each pass.
    for (int read = 1; read <= 2; ++read) {
        for (const bmsDevice& device : {one, two})
            feedReply(device.subnet_id, device.device_id, Opcode::reply(Opcode::setChannelLevel),
                      bytesOf({device.channel, 0xF8, 0}));
        QCOMPARE(first.statusTextValue(), QString("OFF"));
        QCOMPARE(second.statusTextValue(), QString("OFF"));
        // Comparing the whole list catches both errors: one entry if equal texts under one name
        // were merged, more than two if repeated states were logged.
        QCOMPARE(logEvents(source), QStringList({"status is OFF", "status is OFF"}));
    }
}

void TestBmsItem::hiddenItemIgnoresReplies()
{
    BMSItem item(channels->analogOutput);
    // The same payload finishes a shown item in the "analog output list" row; the missing show()
    // is the only difference here.
    feedReply(TestProject::kSubnet, channels->analogOutput.device_id, Opcode::reply(Opcode::readChannelStatus), bytesOf({2, 0, 75}));
    QVERIFY(!item.isFinished());
}

void TestBmsItem::unknownKindGivesUp()
{
    bmsDevice device = channels->digitalOutput;
    // A kind with no request of its own: the poll runs its course but puts no frame on the bus.
    device.bms_type = 7;
    std::strcpy(device.bms_remark, "Odd Channel");
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    BMSItem item(device);
    item.show();
    item.getStatus(0);
    // The tenth hand-made tick ends the poll, with a single notice.
    QCOMPARE(tickPoll(item, project->bus()), 10);
    QCOMPARE(notices.count(), 1);
    // status() turns true on giving up as well, so it does not by itself mean that a reading
    // arrived.
    QVERIFY(item.status());
    QCOMPARE(project->bus().receivedCount(), 0);
    QCOMPARE(notices.first().first().toString(), QString("Odd Channel lost connection"));
}

void TestBmsItem::paints()
{
    BMSItem item(channels->voltageInput);
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    const QImage image = item.grab().toImage();
    // grab() scales with the device pixel ratio, so this size and the pixel positions below hold
    // at a ratio of 1.
    QCOMPARE(image.size(), QSize(500, 320));
    // Panel colour outside the picture and the texts.
    QCOMPARE(image.pixelColor(260, 20), QColor(61, 83, 102));
    // The picture fills (279, 64, 192, 192): something other than the panel at its centre.
    QVERIFY(image.pixelColor(375, 160) != QColor(61, 83, 102));
}

QTEST_MAIN(TestBmsItem)
#include "tst_bms_item.moc"
