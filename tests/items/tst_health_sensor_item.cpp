// Health sensor item against a simulated sensor on loopback.

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include "ItemReplies.h"
#include "items/HealthSensorItem.h"
#include "link/Opcodes.h"
#include "support/HandTicks.h"
#include "support/TestProjectHealth.h"

// Checks how a health sensor item turns a simulated sensor's reply into scores, words, an index, a
// log row and a painted ring. The cases share one project and one sensor, built once; before each
// case init() gives the sensor its default readings again and empties the list of received
// requests. Readings reach an item over the simulated bus, after getStatus(), or straight from
// feedReply() where a case needs a malformed or unasked reply. An item has to be shown before it
// takes a reply in.
class TestHealthSensorItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void healthIndex_data();
    void healthIndex();
    void gasWords_data();
    void gasWords();
    void scores_data();
    void scores();
    void readsAndLogsOnce();
    void ringFollowsIndex();
    void badRepliesIgnored_data();
    void badRepliesIgnored();
    void hiddenItemIgnoresReplies();
    void silentSensorGivesUp();

private:
    // Gives the simulated sensor these readings and lets the item read them once.
    void readOnce(HealthSensorItem& item, const SimHealthSensor::Readings& readings);

    // Both are created in initTestCase() and owned by this class; the cases only borrow them. Null
    // until then, so deleting them is harmless even if setup stopped early.
    TestProject* project = nullptr;
    TestHealthSensor* sensor = nullptr;
};

void TestHealthSensorItem::initTestCase()
{
    project = new TestProject;
    sensor = new TestHealthSensor(addTestHealthSensor(*project, 0, TestProject::kLivingRoom, "Air Living"));
    // A static setting, so it holds for every item the cases make. Ticks are then driven by hand
    // through tickPoll(), which lets the silent case count exact sends.
    DeviceItem::setTickInterval(kNoTick);
}

void TestHealthSensorItem::init()
{
    // Replies to the last requests of the case before reach no item of this one.
    QVERIFY(waitForQuietBus(project->bus()));
    // silentSensorGivesUp() leaves the sensor silent and readOnce() leaves its own readings
    // behind, so both are put back here. The received list is cleared last, after the bus went
    // quiet; cleared earlier, it could still pick up a late request and spoil the counts.
    project->bus().device(quint8(sensor->record.subnet_id), quint8(sensor->record.device_id))->setSilent(false);
    sensor->sim.setReadings(SimHealthSensor::Readings());
    project->bus().clearReceived();
}

void TestHealthSensorItem::cleanupTestCase()
{
    // Reverse order of creation: the sensor was registered with the project, so it goes first.
    delete sensor;
    delete project;
}

void TestHealthSensorItem::readOnce(HealthSensorItem& item, const SimHealthSensor::Readings& readings)
{
    // The readings must be in place before getStatus() sends the request, and the item must be
    // visible or it drops the reply. A timeout in QTRY_VERIFY returns from this helper only; the
    // calling case goes on and its own comparisons fail too.
    sensor->sim.setReadings(readings);
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
}

void TestHealthSensorItem::healthIndex_data()
{
    QTest::addColumn<int>("temperature");
    QTest::addColumn<int>("humidity");
    QTest::addColumn<int>("noise");
    QTest::addColumn<int>("co2");
    QTest::addColumn<int>("voc");
    QTest::addColumn<int>("co");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("coWord");
    // The same values as the simulator's defaults, which readsAndLogsOnce() reads back as index
    // 95.
    QTest::newRow("good air") << 25 << 45 << 15 << 1 << 2 << 1 << 95 << "Good" << "Excellent";
    // CO overrules the other readings: with the air otherwise as in the first row, level 3 takes
    // the index from 95 to 0 and the status to Bad.
    QTest::newRow("co low risk") << 25 << 45 << 15 << 1 << 2 << 3 << 0 << "Bad" << "Low Risk";
    QTest::newRow("co med risk") << 25 << 45 << 15 << 1 << 2 << 4 << 0 << "Bad" << "Med Risk";
    QTest::newRow("co high risk") << 25 << 45 << 15 << 1 << 2 << 5 << 0 << "Bad" << "High Risk";
    QTest::newRow("co level past the scale") << 25 << 45 << 15 << 1 << 2 << 6 << 0 << "Bad" << "Not Ready";
    // The status follows CO alone. Here the other readings bring the index down to 0, yet CO level
    // 2 keeps the status Good.
    QTest::newRow("co normal, all worst") << 40 << 81 << 501 << 5 << 9 << 2 << 0 << "Good" << "Normal";
    QTest::newRow("mixed") << 19 << 29 << 300 << 3 << 4 << 2 << 50 << "Good" << "Normal";
    // Level 0 and a level past 5 give the same word, Not Ready, and both count as Bad.
    QTest::newRow("co not ready") << 25 << 45 << 15 << 1 << 1 << 0 << 0 << "Bad" << "Not Ready";
}

void TestHealthSensorItem::healthIndex()
{
    QFETCH(int, temperature);
    QFETCH(int, humidity);
    QFETCH(int, noise);
    QFETCH(int, co2);
    QFETCH(int, voc);
    QFETCH(int, co);
    QFETCH(int, index);
    QFETCH(QString, status);
    QFETCH(QString, coWord);

    SimHealthSensor::Readings r;
    r.temperature = temperature;
    r.humidity = humidity;
    r.noise = noise;
    r.co2 = co2;
    r.voc = voc;
    r.co = co;
    // A new item for each row, so no reading is left over from the row before.
    HealthSensorItem item(sensor->record);
    readOnce(item, r);
    QCOMPARE(item.healthIndexValue(), index);
    QCOMPARE(item.healthStatusText(), status);
    QCOMPARE(item.coWord(), coWord);
    QCOMPARE(item.temperatureValue(), temperature);
    QCOMPARE(item.humidityValue(), humidity);
    QCOMPARE(item.noiseValue(), noise);
}

void TestHealthSensorItem::gasWords_data()
{
    QTest::addColumn<int>("co2");
    QTest::addColumn<int>("voc");
    QTest::addColumn<QString>("co2Word");
    QTest::addColumn<QString>("vocWord");
    // Levels 4, 5 and 6 for each gas: the last two words of the scale and the first level beyond
    // it. The gases get different levels in each row, so swapped fields would show.
    QTest::newRow("co2 med risk, voc high risk") << 4 << 5 << "Med Risk" << "High Risk";
    QTest::newRow("co2 high risk, voc past the scale") << 5 << 6 << "High Risk" << "Not Ready";
    QTest::newRow("co2 past the scale, voc med risk") << 6 << 4 << "Not Ready" << "Med Risk";
}

void TestHealthSensorItem::gasWords()
{
    QFETCH(int, co2);
    QFETCH(int, voc);
    QFETCH(QString, co2Word);
    QFETCH(QString, vocWord);
    // Readings not set here keep their defaults, which include a CO level that does not force the
    // index to 0.
    SimHealthSensor::Readings r;
    r.co2 = co2;
    r.voc = voc;
    HealthSensorItem item(sensor->record);
    readOnce(item, r);
    QCOMPARE(item.co2Word(), co2Word);
    QCOMPARE(item.vocWord(), vocWord);
}

void TestHealthSensorItem::scores_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("score");
    // The values sit on the edges of the steps. Temperature loses points in both directions: 20
    // scores 100, while 19 and 29 both score 75.
    QTest::newRow("temp 20") << "temp" << 20 << 100;
    QTest::newRow("temp 19") << "temp" << 19 << 75;
    QTest::newRow("temp 29") << "temp" << 29 << 75;
    QTest::newRow("temp 30") << "temp" << 30 << 50;
    QTest::newRow("temp 10") << "temp" << 10 << 25;
    QTest::newRow("temp 39") << "temp" << 39 << 25;
    QTest::newRow("temp 40") << "temp" << 40 << 0;
    QTest::newRow("temp 5") << "temp" << 5 << 0;
    QTest::newRow("humidity 30") << "humidity" << 30 << 100;
    QTest::newRow("humidity 29") << "humidity" << 29 << 50;
    QTest::newRow("humidity 80") << "humidity" << 80 << 50;
    QTest::newRow("humidity 81") << "humidity" << 81 << 0;
    QTest::newRow("humidity 9") << "humidity" << 9 << 0;
    // Noise only gets worse upwards: 20 still scores 100, 21 drops to 75, and 501 is the first
    // value with no points.
    QTest::newRow("noise 20") << "noise" << 20 << 100;
    QTest::newRow("noise 21") << "noise" << 21 << 75;
    QTest::newRow("noise 300") << "noise" << 300 << 50;
    QTest::newRow("noise 500") << "noise" << 500 << 25;
    QTest::newRow("noise 501") << "noise" << 501 << 0;
}

void TestHealthSensorItem::scores()
{
    QFETCH(QString, reading);
    QFETCH(int, value);
    QFETCH(int, score);
    // The score functions are static, so no item or bus is needed. A reading name other than
    // "temp" or "humidity" is scored as noise, so a new kind of row needs its own branch.
    if (reading == "temp")
        QCOMPARE(HealthSensorItem::temperatureScore(value), score);
    else if (reading == "humidity")
        QCOMPARE(HealthSensorItem::humidityScore(value), score);
    else
        QCOMPARE(HealthSensorItem::noiseScore(value), score);
}

void TestHealthSensorItem::readsAndLogsOnce()
{
    const QString source = "health_sensor_Air Living";
    // The log may already hold rows for this sensor from earlier cases, so the case checks growth
    // and not a total.
    const int before = logEvents(source).size();
    HealthSensorItem item(sensor->record);
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.status());
    QVERIFY(item.isFinished());
    // Waiting for quiet first makes the count of 1 meaningful: a repeated request still under way
    // would be counted as well.
    QVERIFY(waitForQuietBus(project->bus()));
    QCOMPARE(project->bus().receivedCount(), 1);
    const SimFrame query = project->bus().received().first();
    QCOMPARE(query.opcode, quint16(Opcode::extendedCommand));
    QCOMPARE(query.content, bytesOf({0x14, 0x00}));
    QCOMPARE(item.co2Word(), QString("Excellent"));
    QCOMPARE(item.vocWord(), QString("Normal"));

    // A second reading of the same values adds no row.
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    const QStringList events = logEvents(source);
    // Two readings but one new row, since the values did not change in between.
    QCOMPARE(events.size(), before + 1);
    QCOMPARE(events.last(), QString("health index 95,health status Good,temp 25°C,humidity 45%,noise 15dB,"
                                    "co gas Excellent,co2 gas Excellent,voc gas Normal"));

    // A page change clears the readings.
    emit gl_socket.signalsStopRefresh(false);
    // Checked without waiting, so the item has to clear itself while the signal is being emitted.
    QVERIFY(!item.isFinished());
    QCOMPARE(item.healthIndexValue(), 0);
    QVERIFY(item.healthStatusText().isEmpty());
}

void TestHealthSensorItem::ringFollowsIndex()
{
    HealthSensorItem item(sensor->record);
    item.resize(1200, 320);
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    // 95% of 360 degrees is 342, which leaves a gap of 18 degrees before twelve o'clock.
    QCOMPARE(item.healthIndexValue(), 95); // the pie spans 342 degrees
    const QImage image = item.grab().toImage();
    // Ring centre (300, 160), radius 120-140: the gap just left of twelve o'clock keeps the base
    // colour, three o'clock is covered.
    QCOMPARE(image.pixelColor(280, 32), QColor(31, 41, 51));
    // (430, 160) is 130 right of the centre, in the middle of the band. The gap pixel (280, 32)
    // lies about 130 from the centre and 9 degrees left of twelve, well inside the 18 degrees.
    QVERIFY(image.pixelColor(430, 160) != QColor(31, 41, 51));
    QVERIFY(image.pixelColor(430, 160) != QColor(61, 83, 102));
}

void TestHealthSensorItem::badRepliesIgnored_data()
{
    QTest::addColumn<QByteArray>("content");
    QByteArray good = SimHealthSensor::statusContent(SimHealthSensor::Readings());
    QByteArray echo = good;
    // Writing through [] detaches the copy, so good stays intact for the rows that follow. Each
    // row spoils one thing only.
    echo[0] = char(0x15);
    QByteArray second = good;
    second[1] = char(0x01);
    QByteArray status = good;
    status[2] = char(0xF5);
    QTest::newRow("other sub-command") << echo;
    QTest::newRow("second byte") << second;
    QTest::newRow("status not ok") << status;
    QTest::newRow("short") << good.left(33);
}

void TestHealthSensorItem::badRepliesIgnored()
{
    QFETCH(QByteArray, content);
    HealthSensorItem item(sensor->record);
    item.show();
    feedReply(sensor->record.subnet_id, sensor->record.device_id, Opcode::extendedCommandReply, content);
    // No request was sent: the item judges a reply by its sender and content, not by whether it
    // asked.
    QVERIFY(!item.isFinished());
    // From another address: ignored too.
    feedReply(sensor->record.subnet_id, sensor->record.device_id + 1, Opcode::extendedCommandReply,
              SimHealthSensor::statusContent(SimHealthSensor::Readings()));
    QVERIFY(!item.isFinished());
    feedReply(sensor->record.subnet_id, sensor->record.device_id, Opcode::extendedCommandReply,
              SimHealthSensor::statusContent(SimHealthSensor::Readings()));
    // The same item accepts a sound reply in the end, which proves that the earlier ones were
    // refused for their content or address and not because the item takes in nothing.
    QVERIFY(item.isFinished());
}

void TestHealthSensorItem::hiddenItemIgnoresReplies()
{
    HealthSensorItem item(sensor->record);
    // A valid reply from the right address, which a shown item accepts without asking; the missing
    // show() is the only difference.
    feedReply(sensor->record.subnet_id, sensor->record.device_id, Opcode::extendedCommandReply,
              SimHealthSensor::statusContent(SimHealthSensor::Readings()));
    QVERIFY(!item.isFinished());
}

void TestHealthSensorItem::silentSensorGivesUp()
{
    project->bus().device(quint8(sensor->record.subnet_id), quint8(sensor->record.device_id))->setSilent(true);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    HealthSensorItem item(sensor->record);
    item.show();
    item.getStatus(0);
    QCOMPARE(tickPoll(item, project->bus()), 10);
    // status() turns true when the attempt has ended, even without an answer. Ten ticks match ten
    // sends, then one notice is raised and the texts stay empty.
    QVERIFY(item.status());
    QCOMPARE(project->bus().receivedCount(), 10);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.first().first().toString(), QString("Air Living lost connection"));
    QVERIFY(item.healthStatusText().isEmpty());
}

// The moc file included below is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestHealthSensorItem)
#include "tst_health_sensor_item.moc"
