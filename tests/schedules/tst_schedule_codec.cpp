// Byte forms of schedule entries and the list rules.

#include <QtTest>
#include <cstring>

#include "schedules/ScheduleCodec.h"

namespace {

// The values are ints so that bytes above 0x7F can be listed without a narrowing error in the
// braces. The cast to char keeps the low eight bits, so 0x9F becomes one byte 0x9F.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// Lays the bytes over the struct as they stand, in field order: subnet, device, channel, number
// and so on. The array must hold at least sizeof(schedule) bytes, which is why each record here
// lists all fourteen, trailing zeros included.
schedule record(QByteArray b)
{
    schedule s{};
    std::memcpy(&s, b.constData(), sizeof s);
    return s;
}

// The inverse of record(): a deep copy of the struct's memory. Comparing it with fourteen listed
// bytes checks the struct's size and field order as well as its values.
QByteArray raw(const schedule& s)
{
    return QByteArray(reinterpret_cast<const char*>(&s), sizeof s);
}

} // namespace

class TestScheduleCodec : public QObject
{
    Q_OBJECT
private slots:
    void minutes_data();
    void minutes();
    void acEntry_data();
    void acEntry();
    void acBlock();
    void lightEntry_data();
    void lightEntry();
    void lightBlocks();
    void mergeKeepsPlace();
    void applyWrite();
    void dayList();
};

void TestScheduleCodec::minutes_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QString>("text");
    // The two bytes are minutes after midnight, high byte first: 1439 = 5 * 256 + 159, so 0x05
    // 0x9F, and 450 = 1 * 256 + 194, so 0x01 0xC2.
    QTest::newRow("23:59") << 1439 << bytes({0x05, 0x9F}) << "23:59";
    QTest::newRow("00:00") << 0 << bytes({0x00, 0x00}) << "00:00";
    QTest::newRow("07:30") << 450 << bytes({0x01, 0xC2}) << "07:30";
    QTest::newRow("09:00") << 540 << bytes({0x02, 0x1C}) << "09:00";
}

void TestScheduleCodec::minutes()
{
    QFETCH(int, value);
    QFETCH(QByteArray, wire);
    QFETCH(QString, text);
    schedule s{};
    ScheduleCodec::setMinutes(s, value);
    // The array has no terminating zero, and 00:00 is two zero bytes, so the length is given
    // explicitly.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(s.minutes), 2), wire);
    QCOMPARE(ScheduleCodec::minutes(s), value);
    QCOMPARE(ScheduleCodec::timeText(s), text);
}

void TestScheduleCodec::acEntry_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QByteArray>("record");
    // A ten-byte entry becomes a fourteen-byte record: subnet 1 and device 20 go in front, two
    // zeros behind. Day bits start at Sunday, so 0x41 is bits 0 and 6, Sunday and Saturday.
    QTest::newRow("weekend on 24") << bytes({1, 5, 0x80, 1, 1, 0x01, 0xC2, 0x41, 1, 24})
                                   << bytes({1, 20, 1, 5, 0x80, 1, 1, 0x01, 0xC2, 0x41, 1, 24, 0, 0});
    // Action 0x12 and temperature 255 must come through both ways unchanged; the codec passes such
    // values on and does not correct them.
    QTest::newRow("odd action kept") << bytes({0, 63, 0x12, 1, 1, 0x05, 0x9F, 0x7F, 0, 255})
                                     << bytes({1, 20, 0, 63, 0x12, 1, 1, 0x05, 0x9F, 0x7F, 0, 255, 0, 0});
}

void TestScheduleCodec::acEntry()
{
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, record);
    const schedule s = ScheduleCodec::fromAcEntry(1, 20, reinterpret_cast<const unsigned char*>(entry.constData()));
    QCOMPARE(raw(s), record);
    QCOMPARE(ScheduleCodec::toAcEntry(s), entry);
}

void TestScheduleCodec::acBlock()
{
    // Air conditioner 2, entry 5, saved, 07:30 every day, on at 24 degrees.
    schedule s{};
    s.schedule_no = 5;
    s.action = 0x80;
    s.time_type = 1;
    s.time_relation = 1;
    ScheduleCodec::setMinutes(s, 7 * 60 + 30);
    s.week_days = 0x7F;
    s.state = 1;
    s.temperature = 24;
    // The block is a four-byte head and the ten-byte entry. Its channel comes from the last
    // argument: s.channel is still 0 here, yet block byte 4 is 1.
    const QByteArray block = ScheduleCodec::toAcBlock(s, ScheduleCodec::kWriteAc, 1);
    QCOMPARE(block, bytes({0x29, 0x00, 0x01, 0x01, 0x01, 0x05, 0x80, 0x01, 0x01, 0x01, 0xC2, 0x7F, 0x01, 0x18}));
    QCOMPARE(ScheduleCodec::toAcBlock(s, ScheduleCodec::kWriteFloorHeat, 0).left(5),
             bytes({0x2B, 0x00, 0x01, 0x01, 0x00}));
    const schedule back = ScheduleCodec::fromAcBlock(1, 20, reinterpret_cast<const unsigned char*>(block.constData()));
    QCOMPARE(back.subnet_id, 1);
    QCOMPARE(back.device_id, 20);
    QCOMPARE(back.channel, 1);
    // Subnet, device and channel are skipped because s never had them set; they reach the decoded
    // record through the arguments and the block.
    QCOMPARE(raw(back).mid(3), raw(s).mid(3));
}

void TestScheduleCodec::lightEntry_data()
{
    QTest::addColumn<int>("lightType");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QByteArray>("record");
    // Light entries have nine bytes here, and the value 55 lands at record byte 10, where an
    // air-conditioner record keeps its state. Three zeros fill the record up to fourteen.
    QTest::newRow("dimmer") << 1 << bytes({2, 3, 0x80, 2, 3, 0x00, 0x1E, 0x22, 55})
                            << bytes({1, 10, 2, 3, 0x80, 2, 3, 0x00, 0x1E, 0x22, 55, 0, 0, 0});
    QTest::newRow("on/off") << 0 << bytes({0, 0, 0x00, 1, 1, 0x05, 0x9F, 0x7F, 100})
                            << bytes({1, 10, 0, 0, 0x00, 1, 1, 0x05, 0x9F, 0x7F, 100, 0, 0, 0});
    // Type 6 has ten bytes and no action byte. Decoding puts 0 at record byte 4 for the action and
    // leaves byte 11 at 0, so 80, 160 and 240 land at bytes 10, 12 and 13.
    QTest::newRow("hsb") << 6 << bytes({0, 1, 3, 2, 0x00, 0x5A, 0x01, 80, 160, 240})
                         << bytes({1, 10, 0, 1, 0, 3, 2, 0x00, 0x5A, 0x01, 80, 0, 160, 240});
}

void TestScheduleCodec::lightEntry()
{
    QFETCH(int, lightType);
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, record);
    QCOMPARE(ScheduleCodec::lightEntrySize(lightType), entry.size());
    const schedule s =
        ScheduleCodec::fromLightEntry(1, 10, lightType, reinterpret_cast<const unsigned char*>(entry.constData()));
    QCOMPARE(raw(s), record);
    QCOMPARE(ScheduleCodec::toLightEntry(s, lightType), entry);
    QCOMPARE(ScheduleCodec::toLightBlock(s, lightType), bytes({0x23, 0x00, 0x01, 0x01}) + entry);
}

void TestScheduleCodec::lightBlocks()
{
    const schedule first = record(bytes({1, 10, 0, 2, 0x80, 1, 1, 0x01, 0xC2, 0x7F, 100, 0, 0, 0}));
    // The two arguments replace the record's channel and its value: channel 0 becomes 1 and 100
    // becomes 50, while number, time and days stay as they were.
    QCOMPARE(ScheduleCodec::lightGroupEntry(first, 1, 50), bytes({1, 2, 0x80, 1, 1, 0x01, 0xC2, 0x7F, 50}));
}

void TestScheduleCodec::mergeKeepsPlace()
{
    QList<schedule> list;
    list << record(bytes({1, 20, 1, 0, 0x80, 1, 1, 0, 0, 1, 1, 20, 0, 0}));
    list << record(bytes({1, 20, 1, 1, 0x80, 1, 1, 0, 0, 1, 1, 20, 0, 0}));
    // Same key, other state and temperature: replaced in place.
    QCOMPARE(ScheduleCodec::mergeInto(list, record(bytes({1, 20, 1, 0, 0x80, 1, 1, 0, 0, 1, 0, 30, 0, 0}))), 0);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0].temperature, 30);
    // Other channel: a new entry.
    QCOMPARE(ScheduleCodec::mergeInto(list, record(bytes({1, 20, 2, 0, 0x80, 1, 1, 0, 0, 1, 0, 30, 0, 0}))), 2);
    // Light lists drop unknown keys.
    QVERIFY(!ScheduleCodec::replaceIn(list, record(bytes({1, 20, 3, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0}))));
    QCOMPARE(list.size(), 3);
}

void TestScheduleCodec::applyWrite()
{
    QList<schedule> list;
    list << record(bytes({1, 20, 1, 0, 0x80, 1, 1, 0, 0, 1, 1, 20, 0, 0}));
    ScheduleCodec::applyWrite(list, record(bytes({1, 20, 1, 4, 0xFF, 1, 1, 0, 0, 1, 1, 20, 0, 0})));
    QCOMPARE(list.size(), 1); // deleting what is not there changes nothing
    ScheduleCodec::applyWrite(list, record(bytes({1, 20, 1, 4, 0x80, 1, 1, 0, 0, 1, 1, 20, 0, 0})));
    QCOMPARE(list.size(), 2);
    // A second write with number 4 replaces the entry stored just before, whatever its action
    // byte, as long as that is not the delete action 0xFF.
    ScheduleCodec::applyWrite(list, record(bytes({1, 20, 1, 4, 0x10, 1, 1, 0, 0, 1, 1, 20, 0, 0})));
    QCOMPARE(list.size(), 2);
    // The delete finds its entry although days, state and temperature differ from the stored ones.
    // What is left is number 4; the remaining entry is not renumbered.
    ScheduleCodec::applyWrite(list, record(bytes({1, 20, 1, 0, 0xFF, 1, 1, 0, 0, 0, 0, 0, 0, 0})));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].schedule_no, 4);
}

void TestScheduleCodec::dayList()
{
    const QStringList names = {"Sun;", "Mon;", "Tues;", "Wed;", "Thur;", "Fri;", "Sat;"};
    // Bit n picks names[n], and each name brings its own separator. 0x22 has bits 1 and 5 set, so
    // Mon and Fri; bit 7 has no name, so 0x80 gives an empty text.
    QCOMPARE(ScheduleCodec::dayList(0x7F, names), QString("Sun;Mon;Tues;Wed;Thur;Fri;Sat;"));
    QCOMPARE(ScheduleCodec::dayList(0x22, names), QString("Mon;Fri;"));
    QCOMPARE(ScheduleCodec::dayList(0x41, names), QString("Sun;Sat;"));
    QCOMPARE(ScheduleCodec::dayList(0x80, names), QString());
}

// The codec needs neither widgets nor an event loop, so no application object is made.
QTEST_APPLESS_MAIN(TestScheduleCodec)
#include "tst_schedule_codec.moc"
