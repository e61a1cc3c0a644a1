// Free commands: every editor of the "Diy Command" page turned into bytes and shown again,
// the frames a mood run sends per type, the type rows, and the stored form.

#include <QtTest>

#include <memory>

#include "DiyCommandPageFixture.h"
#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLineEdit.h"
#include "moods/DiyCommandStore.h"
#include "moods/FreeCommandCatalogue.h"
#include "moods/PageSettingRoomManagerMoodsDiyCommand.h"
#include "shell/SliderCtrl.h"
#include "shell/TimeCtrl.h"
#include "store/CppSQLite3DB.h"
#include "store/QueryHelpers.h"
#include "support/TestProject.h"

// Checks the same commands on three levels: through the page's editors, through the catalogue and
// frame functions, and through the load and rewrite functions of the store. pageCodec() works with
// plain numbers, which enterNumber() turns into the right kind of input for each row and
// shownNumber() reads back, so one table of numbers serves every type. The page cases share one
// page and call enter() for mood 4 both before editing and after saving, which makes the second
// look come from the table. The other cases call the functions directly and use the project's
// database where they need rows.
Q_DECLARE_METATYPE(QVector<int>)

using Page = PageSettingRoomManagerMoodsDiyCommand;
using Editor = Page::RowEditor;

namespace {

const int kMood = 4;
const int kRoom = TestProject::kKitchen;

// Subnet 1 and device 2 match what pageCodec() types into the page. The casts keep the low 8 bits
// of each number, and the id comes last because most callers are content with 1.
diyCommand cmd(int type, int p1, int p2, int p3, int p4, int id = 1)
{
    diyCommand c{};
    c.command_id = id;
    c.subnet_id = 1;
    c.device_id = 2;
    c.command_type = uint8_t(type);
    c.prm1 = uint8_t(p1);
    c.prm2 = uint8_t(p2);
    c.prm3 = uint8_t(p3);
    c.prm4 = uint8_t(p4);
    return c;
}
// Appends byte by byte because parameters are often 0, and a zero would end a plain C string
// early.
QByteArray prms(const diyCommand& c)
{
    return QByteArray() + char(c.prm1) + char(c.prm2) + char(c.prm3) + char(c.prm4);
}

// The one stored command of the mood.
diyCommand storedCommand()
{
    QList<diyCommand> list;
    // Anything but exactly one row gives an all-zero command. No page case expects type 0 together
    // with four zero bytes, so a failed load cannot pass as a result.
    if (!loadDiyCommands(list, kMood, kRoom) || list.size() != 1)
        return diyCommand{};
    return list.first();
}

// Puts a number into the editor of a row the way a user picks it.
void enterNumber(Page& page, int row, const Editor& e, int n)
{
    switch (e.kind) {
    case Editor::Field:
    case Editor::Wide: page.prmEdit(row)->setText(QString::number(n)); break;
    case Editor::List: {
        QString item;
        // For a list, n is the stored value and not the entry's position, so the item text is
        // looked up first and then searched for in the box. The table name is put into the text
        // because SQL cannot bind one.
        QVERIFY(getTextFromDb(QString("select item from %1 where policy=? and value=?").arg(e.table), {e.policy, n},
                              "item", item));
        const int entry = page.prmList(row)->findText(item);
        QVERIFY(entry >= 0);
        page.prmList(row)->setCurrentIndex(entry);
        break;
    }
    // Any number but 0 picks the second entry, which is why a 3 in the data is stored as 1.
    case Editor::Pair: page.prmList(row)->setCurrentIndex(n != 0 ? 1 : 0); break;
    case Editor::Slider: page.slider()->setValue(n); break;
    case Editor::Time: page.timeCtrl()->setText(FreeCommandCatalogue::timeText(n)); break;
    // A fixed row takes no input, yet pageCodec() still uses up one number for it.
    case Editor::Fixed:
    case Editor::Hidden: break;
    }
}

// The number the editor of a row shows.
int shownNumber(Page& page, int row, const Editor& e)
{
    switch (e.kind) {
    case Editor::Field:
    case Editor::Wide: return page.prmEdit(row)->text().toInt();
    case Editor::List:
        return getValueFromDb(QString("select value from %1 where policy=? and item=?").arg(e.table),
                              {e.policy, page.prmList(row)->currentText()}, "value");
    case Editor::Pair: return page.prmList(row)->currentIndex();
    case Editor::Slider: return page.slider()->value();
    case Editor::Time: return FreeCommandCatalogue::timeSeconds(page.timeCtrl()->getText());
    // The field shows a text such as "All Areas", so there is no number to read. A disabled field
    // counts as 255, and an enabled one gives -1 and fails the case.
    case Editor::Fixed: return page.prmEdit(row)->isEnabled() ? -1 : 255;
    case Editor::Hidden: break;
    }
    return -1;
}

} // namespace

class TestFreeCommands : public QObject, private DiyCommandPageFixture
{
    Q_OBJECT
private slots:
    void initTestCase() { startPage(); }
    void cleanupTestCase() { stopPage(); }
    void init() { QVERIFY(clearCommands()); }

    void pageCodec_data();
    void pageCodec();
    void notOfferedKept_data();
    void notOfferedKept();
    void frames_data();
    void frames();
    void typeRows();
    void storeRoundTrip();

private:
    void enter() { emit gl_socket.signalsPageEnter(QString::number(kMood), QString::number(kRoom)); }
};

// "type" is the position in freeCommandTypes(), not the stored value: 1 stands for the row whose
// value is 85. "numbers" has one entry for each row that is not hidden, and "shown" holds what
// comes back after the limits were applied.
void TestFreeCommands::pageCodec_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<int>>("numbers");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QVector<int>>("shown");
    auto b = [](int a, int c, int d, int e) { return QByteArray() + char(a) + char(c) + char(d) + char(e); };
    QTest::newRow("invalid") << 0 << QVector<int>{300, 7} << b(255, 7, 0, 0) << QVector<int>{255, 7};
    QTest::newRow("scene, area limit 48") << 1 << QVector<int>{50, 9} << b(48, 9, 0, 0) << QVector<int>{48, 9};
    QTest::newRow("sequence, limit 99") << 2 << QVector<int>{3, 120} << b(3, 99, 0, 0) << QVector<int>{3, 99};
    QTest::newRow("universal On") << 3 << QVector<int>{4, 255, 61} << b(4, 255, 60, 0) << QVector<int>{4, 255, 60};
    QTest::newRow("channel 1:30") << 4 << QVector<int>{241, 75, 90} << b(240, 75, 0, 90) << QVector<int>{240, 75, 90};
    // 3599 seconds are 14 * 256 + 15, the longest time the two parts can express.
    QTest::newRow("channel 59:59") << 4 << QVector<int>{1, 100, 3599} << b(1, 100, 14, 15) << QVector<int>{1, 100, 3599};
    QTest::newRow("curtain Off") << 5 << QVector<int>{100, 2} << b(99, 2, 0, 0) << QVector<int>{99, 2};
    QTest::newRow("sms") << 6 << QVector<int>{1, 30} << b(1, 24, 0, 0) << QVector<int>{1, 24};
    QTest::newRow("panel AC x 24C") << 7 << QVector<int>{45, 2, 4, 24} << b(45, 2, 4, 24) << QVector<int>{45, 2, 4, 24};
    QTest::newRow("panel rise, limit 5") << 7 << QVector<int>{9, 8} << b(9, 5, 0, 0) << QVector<int>{9, 5};
    QTest::newRow("panel goto, limit 30") << 7 << QVector<int>{22, 40} << b(22, 30, 0, 0) << QVector<int>{22, 30};
    // Row 0 is the one editor left for this function, so the 9 finds no place and a single number
    // comes back.
    QTest::newRow("panel invalid") << 7 << QVector<int>{0, 9} << b(0, 0, 0, 0) << QVector<int>{0};
    // The leading 0 is used up by the fixed row. The stored byte is 255 regardless.
    QTest::newRow("broadcast scene") << 8 << QVector<int>{0, 6} << b(255, 6, 0, 0) << QVector<int>{255, 6};
    QTest::newRow("broadcast channel") << 9 << QVector<int>{0, 50, 61} << b(255, 50, 0, 61) << QVector<int>{255, 50, 61};
    QTest::newRow("security") << 10 << QVector<int>{3, 6} << b(3, 6, 0, 0) << QVector<int>{3, 6};
    QTest::newRow("audio volume") << 11 << QVector<int>{5, 1, 13, 0} << b(5, 1, 13, 0) << QVector<int>{5, 1, 13, 0};
    // 1200 is cut to 999, which is 3 * 256 + 231.
    QTest::newRow("audio song 999") << 11 << QVector<int>{6, 2, 1200} << b(6, 2, 3, 231) << QVector<int>{6, 2, 999};
    QTest::newRow("upb channel") << 12 << QVector<int>{251, 2, 101, 16} << b(250, 2, 100, 15) << QVector<int>{250, 2, 100, 15};
    QTest::newRow("upb scene activate") << 13 << QVector<int>{5, 0, 3, 2} << b(5, 0, 1, 2) << QVector<int>{5, 0, 1, 2};
    QTest::newRow("upb scene level") << 13 << QVector<int>{5, 1, 101, 2} << b(5, 1, 100, 2) << QVector<int>{5, 1, 100, 2};
    QTest::newRow("modbus coil On") << 14 << QVector<int>{4660, 1} << b(18, 52, 1, 0) << QVector<int>{4660, 1};
    QTest::newRow("modbus register") << 15 << QVector<int>{4660, 65535} << b(18, 52, 255, 255) << QVector<int>{4660, 65535};
    // The address limit is lower than two bytes would allow: 12000 becomes 9999, or 39 * 256 + 15.
    QTest::newRow("modbus address limit") << 15 << QVector<int>{12000, 1} << b(39, 15, 0, 1) << QVector<int>{9999, 1};
    // The positions jump from 15 to 18 because rows 16 and 17 are not offered by the selector and
    // are covered by notOfferedKept().
    QTest::newRow("zigbee") << 18 << QVector<int>{1, 2, 3, 4} << b(1, 2, 3, 4) << QVector<int>{1, 2, 3, 4};
}

// The numbers go into the page's editors row by row (hidden rows take none); Save stores the
// bytes, and entering again shows the numbers back.
void TestFreeCommands::pageCodec()
{
    QFETCH(int, type);
    QFETCH(QVector<int>, numbers);
    QFETCH(QByteArray, bytes);
    QFETCH(QVector<int>, shown);
    const FreeCommandType& row = freeCommandTypes().at(type);

    enter();
    m_page->subnetEdit()->setText("1");
    m_page->deviceEdit()->setText("2");
    const int entry = m_page->typeSelector()->findText(QString::fromLatin1(row.item));
    QVERIFY(entry >= 0);
    m_page->typeSelector()->setCurrentIndex(entry);
    int next = 0;
    for (int r = 0; r < 4; ++r) {
        // The editor is asked for inside the loop and not beforehand, since a choice made in one
        // row can change the kind of the rows after it.
        const Editor e = m_page->rowEditor(r);
        if (e.kind == Editor::Hidden)
            continue;
        // Rows beyond the end of the list get 0, so a short list still fills every editor.
        enterNumber(*m_page, r, e, next < numbers.size() ? numbers.at(next) : 0);
        if (QTest::currentTestFailed())
            return;
        ++next;
    }
    m_page->saveButton()->click();
    const diyCommand c = storedCommand();
    QCOMPARE(int(c.command_type), row.value);
    QCOMPARE(prms(c), bytes);

    // Entering again loads the command from the table, so the numbers below come from the stored
    // bytes and not from what is left in the editors.
    enter();
    QCOMPARE(m_page->typeSelector()->currentText(), QString::fromLatin1(row.item));
    QVector<int> numbersShown;
    for (int r = 0; r < 4; ++r) {
        const Editor e = m_page->rowEditor(r);
        if (e.kind != Editor::Hidden)
            numbersShown.append(shownNumber(*m_page, r, e));
    }
    QCOMPARE(numbersShown, shown);
}

// Types the selector does not offer are shown read-only as their bytes and stored unchanged.
void TestFreeCommands::notOfferedKept_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("dim up") << 16;
    QTest::newRow("dim down") << 17;
}

void TestFreeCommands::notOfferedKept()
{
    QFETCH(int, type);
    const FreeCommandType& row = freeCommandTypes().at(type);
    QVERIFY(!row.offered);
    // Stored directly, because the selector has no entry through which the page could create this
    // type.
    QVERIFY(rewriteDiyCommands({cmd(row.value, 3, 120, 0, 7)}, kMood, kRoom));
    enter();
    QVERIFY(m_page->isReadOnly());
    QCOMPARE(m_page->typeSelector()->placeholderText(), QString::fromLatin1(row.item));
    const QStringList expected{"3", "120", "0", "7"};
    for (int r = 0; r < 4; ++r)
        QCOMPARE(m_page->prmEdit(r)->text(), expected.at(r));
    m_page->saveButton()->click();
    const diyCommand c = storedCommand();
    QCOMPARE(int(c.command_type), row.value);
    // The length is given because the third byte is 0, and 0x78 is the 120 from above.
    QCOMPARE(prms(c), QByteArray("\x03\x78\x00\x07", 4));
}

// Here "type" is the stored command type, unlike in the page cases. An opcode of -1 means that no
// frame may be sent for it.
void TestFreeCommands::frames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("opcode");
    QTest::addColumn<QByteArray>("data");
    // The bytes 5, 2, 80, 3 that frames() puts into its command; most types send them as they are.
    const QByteArray p("\x05\x02\x50\x03", 4);
    QTest::newRow("85") << 85 << int(Opcode::runScene) << p;
    QTest::newRow("86") << 86 << int(Opcode::runSequence) << p;
    QTest::newRow("88") << 88 << int(Opcode::setUniversalSwitch) << p;
    QTest::newRow("89") << 89 << int(Opcode::setChannelLevel) << p;
    QTest::newRow("92") << 92 << int(Opcode::setCurtain) << p;
    QTest::newRow("95") << 95 << int(Opcode::setPanelFunction) << p;
    QTest::newRow("102") << 102 << int(Opcode::setSecurityMode) << p;
    QTest::newRow("103") << 103 << int(Opcode::audioCommand) << p;
    // 112 and 113 share one opcode and are told apart by an extra first byte, 1 or 2. The two
    // Modbus types below add a zero byte at the end instead.
    QTest::newRow("112") << 112 << int(Opcode::upbCommand) << QByteArray("\x01\x05\x02\x50\x03", 5);
    QTest::newRow("113") << 113 << int(Opcode::upbCommand) << QByteArray("\x02\x05\x02\x50\x03", 5);
    QTest::newRow("115") << 115 << int(Opcode::writeModbusCoil) << QByteArray("\x05\x02\x50\x03\x00", 5);
    QTest::newRow("116") << 116 << int(Opcode::writeModbusRegister) << QByteArray("\x05\x02\x50\x03\x00", 5);
    QTest::newRow("121") << 121 << int(Opcode::setHsbRgbStatus) << p;
    QTest::newRow("0 none") << 0 << -1 << QByteArray();
    QTest::newRow("94 none") << 94 << -1 << QByteArray();
    QTest::newRow("117 none") << 117 << -1 << QByteArray();
    QTest::newRow("118 none") << 118 << -1 << QByteArray();
}

void TestFreeCommands::frames()
{
    QFETCH(int, type);
    QFETCH(int, opcode);
    QFETCH(QByteArray, data);
    quint16 op = 0;
    QByteArray bytes;
    const bool sends = diyCommandFrame(cmd(type, 5, 2, 80, 3), op, bytes);
    QCOMPARE(sends, opcode >= 0);
    // Opcode and data are compared when a frame is reported; what the two variables hold otherwise
    // is left open.
    if (sends) {
        QCOMPARE(int(op), opcode);
        QCOMPARE(bytes, data);
    }
}

void TestFreeCommands::typeRows()
{
    QCOMPARE(freeCommandTypes().size(), 19);
    const auto offered = FreeCommandCatalogue::offeredTypes();
    QCOMPARE(offered.size(), 17);
    // The last offered type stands at 16 in the selector but at 18 in the full list, so the two
    // positions must not be mixed.
    QCOMPARE(QString(offered.at(16).item), QString("Zigbee Channel"));
    // the seeded set 1 holds the same rows
    QSqlQuery q = gl_sqlite3db.execQuery("select [index],flag,value,item from tbl_fnt_type where policy=1 order by id");
    int n = 0;
    while (q.next()) {
        // Guards the at() below against more table rows than the catalogue has. The count after
        // the loop catches fewer.
        QVERIFY(n < freeCommandTypes().size());
        const FreeCommandType& t = freeCommandTypes().at(n++);
        QCOMPARE(q.value(0).toInt(), t.index);
        QCOMPARE(q.value(1).toInt(), t.flag);
        QCOMPARE(q.value(2).toInt(), t.value);
        QCOMPARE(q.value(3).toString(), QString(t.item));
    }
    QCOMPARE(n, 19);
    // broadcast rows come back as broadcast, their twins as twins
    QCOMPARE(FreeCommandCatalogue::typeIndexOf(cmd(85, 255, 1, 0, 0)), 8);
    QCOMPARE(FreeCommandCatalogue::typeIndexOf(cmd(85, 4, 1, 0, 0)), 1);
    QCOMPARE(FreeCommandCatalogue::typeIndexOf(cmd(89, 255, 1, 0, 0)), 9);
    QCOMPARE(FreeCommandCatalogue::typeIndexOf(cmd(89, 7, 1, 0, 0)), 4);
    QCOMPARE(FreeCommandCatalogue::typeIndexOf(cmd(121, 7, 1, 0, 0)), 18);
    // not offered: read-only
    QCOMPARE(FreeCommandCatalogue::typeIndexOf(cmd(117, 1, 1, 0, 0)), -1);
    QCOMPARE(FreeCommandCatalogue::typeIndexOf(cmd(200, 1, 1, 0, 0)), -1);
    // selector texts: a value names its plain row; an unknown text counts as row 0, value 0
    QCOMPARE(FreeCommandCatalogue::typeItemOf(85), QString("Scene Switch"));
    QCOMPARE(FreeCommandCatalogue::typeItemOf(200), QString());
    QCOMPARE(FreeCommandCatalogue::typeIndexOfItem("Zigbee Channel"), 18);
    QCOMPARE(FreeCommandCatalogue::typeValueOfItem("Broadcast Channel"), 89);
    QCOMPARE(FreeCommandCatalogue::typeIndexOfItem("Nothing"), 0);
    QCOMPARE(FreeCommandCatalogue::typeValueOfItem("Nothing"), 0);
    QCOMPARE(FreeCommandCatalogue::timeText(90), QString("1:30"));
    QCOMPARE(FreeCommandCatalogue::timeSeconds("59:59"), 3599);
    // Each part is cut to 59 on its own, giving 59 * 60 + 59, and a part that is not a number
    // counts as 0 in the next line.
    QCOMPARE(FreeCommandCatalogue::timeSeconds("75:80"), 3599);
    QCOMPARE(FreeCommandCatalogue::timeSeconds("x:5"), 5);
}

// Loading and rewriting must stay within one mood and room. A row for the same mood in room 3 is
// added as a witness and counted again after the rewrites.
void TestFreeCommands::storeRoundTrip()
{
    QList<diyCommand> list;
    // A mood without commands loads successfully as an empty list, so an empty result alone is no
    // sign of failure.
    QVERIFY(loadDiyCommands(list, 4, 2));
    QVERIFY(list.isEmpty());
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood_command(command_id,mood_id,subnet_id,device_id,command_type,"
                                 "prm1,prm2,prm3,prm4,room_id) values(2,4,1,2,85,300,0,0,0,2),"
                                 "(1,4,1,3,89,1,2,3,4,2),(1,4,9,9,85,1,1,1,1,3)"));
    QVERIFY(loadDiyCommands(list, 4, 2));
    QCOMPARE(list.size(), 2);
    // Command 2 was inserted before command 1, so this order comes from sorting by command_id.
    QCOMPARE(list.at(0).command_id, 1);
    QCOMPARE(int(list.at(1).prm1), 44); // low 8 bits of 300

    list.append(cmd(112, 5, 2, 80, 3, 3));
    QVERIFY(rewriteDiyCommands(list, 4, 2));
    QCOMPARE(getValueFromDb("select count(*) as n from tbl_mood_command where mood_id=4 and room_id=2", "n"), 3);
    QCOMPARE(getValueFromDb("select count(*) as n from tbl_mood_command where mood_id=4 and room_id=3", "n"), 1);

    // a failing rewrite keeps the old rows
    QVERIFY(gl_sqlite3db.execDML("create trigger no_upb before insert on tbl_mood_command when new.command_type=113 "
                                 "begin select raise(abort, 'refused'); end"));
    QList<diyCommand> bad{cmd(113, 1, 1, 1, 1, 1)};
    QVERIFY(!rewriteDiyCommands(bad, 4, 2));
    QCOMPARE(getValueFromDb("select count(*) as n from tbl_mood_command where mood_id=4 and room_id=2", "n"), 3);
    QVERIFY(gl_sqlite3db.execDML("drop trigger no_upb"));

    // An empty list is a valid rewrite and clears the mood in this room.
    QVERIFY(rewriteDiyCommands({}, 4, 2));
    QCOMPARE(getValueFromDb("select count(*) as n from tbl_mood_command where mood_id=4 and room_id=2", "n"), 0);
    QCOMPARE(getValueFromDb("select count(*) as n from tbl_mood_command where mood_id=4 and room_id=3", "n"), 1);
}

QTEST_MAIN(TestFreeCommands)
#include "tst_free_commands.moc"
