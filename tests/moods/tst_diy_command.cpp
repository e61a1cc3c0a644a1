// "Diy Command": every offered type edited, stored and shown again; the steps through a mood's
// commands; broadcast and unknown stored types; limits; a failed save.

#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "DiyCommandPageFixture.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "moods/FreeCommandCatalogue.h"
#include "moods/PageSettingRoomManagerMoodsDiyCommand.h"
#include "material/QtMaterialSlider.h"
#include "shell/SliderCtrl.h"
#include "shell/TimeCtrl.h"
#include "store/CppSQLite3DB.h"
#include "store/QueryHelpers.h"
#include "support/TestProject.h"
#include "support/PanelScreens.h"

using Page = PageSettingRoomManagerMoodsDiyCommand;

namespace {

// Drives one shared page through its signals, buttons and editors, then compares the rows in
// tbl_mood_command with what the page shows. A case seeds rows with addCommand() or starts from
// the emptied table, and then calls enter(), which makes the page load mood 3 of the kitchen. Data
// rows describe edits and expectations as short texts such as "f1=9", which apply() plays into an
// editor and check() compares with one. Edits travel in the page's command list from step to step,
// and storedRows() reads the table once Save has been clicked. The page outlives the single case,
// so enter() is also what replaces the state an earlier case left behind.
const int kMood = 3;
const int kRoom = TestProject::kKitchen;

// Writes straight to the table, so a case can seed bytes and types that the page itself would cap
// or not offer. Subnet is fixed at 1, which is why expected rows read "1.<device>". A failed
// QVERIFY returns from this helper alone, and the calling case carries on.
void addCommand(int commandId, int device, int type, int p1, int p2 = 0, int p3 = 0, int p4 = 0)
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood_command(command_id,mood_id,subnet_id,device_id,command_type,"
                                 "prm1,prm2,prm3,prm4,room_id) values(?,?,1,?,?,?,?,?,?,?)",
                                 {commandId, kMood, device, type, p1, p2, p3, p4, kRoom}));
}

// The mood's rows as "command_id:subnet.device type p1,p2,p3,p4", in row order.
QStringList storedRows()
{
    QStringList out;
    // Sorting by id gives the order in which the rows were written, not the order of command_id.
    // The expected lists therefore also pin the order in which a save writes its commands.
    QSqlQuery q = gl_sqlite3db.execQuery("select * from tbl_mood_command where mood_id=? and room_id=? order by id",
                                         {kMood, kRoom});
    while (q.next())
        out << QString("%1:%2.%3 %4 %5,%6,%7,%8")
                   .arg(q.value("command_id").toInt())
                   .arg(q.value("subnet_id").toInt())
                   .arg(q.value("device_id").toInt())
                   .arg(q.value("command_type").toInt())
                   .arg(q.value("prm1").toInt())
                   .arg(q.value("prm2").toInt())
                   .arg(q.value("prm3").toInt())
                   .arg(q.value("prm4").toInt());
    return out;
}

// Uses the same comma form as the "stored" data column, so a command in memory can be compared
// with the text that storedRows() was checked against.
QString bytes(const diyCommand& c)
{
    return QString("%1,%2,%3,%4").arg(c.prm1).arg(c.prm2).arg(c.prm3).arg(c.prm4);
}

// Several items can share one value: "Scene Switch" and "Broadcast Scene" both give 85. An item
// missing from the catalogue gives -1, which then shows up in the expected row and fails the
// comparison.
int typeValue(const QString& item)
{
    for (const FreeCommandType& t : freeCommandTypes())
        if (item == QLatin1String(t.item))
            return t.value;
    return -1;
}

} // namespace

// QObject has to stay the first base, as moc requires. The fixture supplies m_page and m_project,
// built once in initTestCase() and released in cleanupTestCase(), while init() empties the command
// table before each case and each data row.
class TestDiyCommand : public QObject, private DiyCommandPageFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { startPage(); }
    void cleanupTestCase() { stopPage(); }
    void init() { QVERIFY(clearCommands()); }

    void construction();
    void types_data();
    void types();
    void steps();
    void editSecondOfThree();
    void typeChangeShowsStoredBytes();
    void storedForms_data();
    void storedForms();
    void unknownTypeKept();
    void limits();
    void failedSave();
    void sliderTakesTheLevelPressed_data();
    void sliderTakesTheLevelPressed();

private:
    // The cases look at the page on the very next line, so they rely on its slot having run before
    // emit returns. Mood and room travel as decimal strings.
    void enter() { emit gl_socket.signalsPageEnter(QString::number(kMood), QString::number(kRoom)); }
    void apply(const QString& edit);
    void check(const QString& shown);
};

// Covers three types that show the level slider, each at every panel size. "Panel Control" shows
// it after a function has been picked in its first list, so that row also names the function, and
// the other two leave it empty.
void TestDiyCommand::sliderTakesTheLevelPressed_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QSize>("screen");
    for (const PanelScreen& panel : panelScreens()) {
        QTest::newRow("single channel, " + panel.name) << "Single Channel Lighting" << "" << panel.size;
        QTest::newRow("broadcast channel, " + panel.name) << "Broadcast Channel" << "" << panel.size;
        QTest::newRow("panel status light, " + panel.name) << "Panel Control" << "LCD Status Light" << panel.size;
    }
}

// A press on the level slider sets the level under it and a drag carries it on; the hint shows
// that level.
void TestDiyCommand::sliderTakesTheLevelPressed()
{
    QFETCH(QString, type);
    QFETCH(QString, function);
    QFETCH(QSize, screen);
    // The page area of the main window at this screen size.
    m_page->resize(screen - QSize(0, 30));
    enter();
    m_page->typeSelector()->setCurrentIndex(m_page->typeSelector()->findText(type));
    if (!function.isEmpty())
        apply("c0=" + function);
    // The inner widget is the one that takes the mouse, so the events go to it, while the level is
    // read from the surrounding SliderCtrl.
    QWidget* slider = m_page->slider()->slider();
    QVERIFY(slider->isVisible());
    // Resizing and changing the type may leave layout work for the event loop, so this waits until
    // the slider has its width. Above 100 pixels, one pixel is worth less than one level.
    QTRY_VERIFY(slider->width() > 100);
    const int y = slider->height() / 2;
    // Turns a share of the width into a point at half height, cut to whole pixels: at 400 pixels
    // wide, 0.75 gives x = 300.
    const auto at = [slider, y](double share) { return QPoint(int(slider->width() * share), y); };

    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, at(0.75));
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, at(0.75));
    const int pressed = m_page->slider()->value();
    // Accepts 70 to 80, since a whole pixel need not fall on exactly 75. The hint is then compared
    // with the level really reached, not with 75.
    QVERIFY2(qAbs(pressed - 75) <= 5, qPrintable(QString::number(pressed)));
    // In "%%1" the first percent sign stays as text and "%1" is replaced, so a level of 75 gives
    // "(Intensity %75)".
    QCOMPARE(m_page->prmHint(1)->text(), QString("(Intensity %%1)").arg(pressed));

    // Pressing at a quarter first puts the level far from the end of the drag. If the slider
    // ignored what follows, the value would stay near 25 and miss the 45 to 55 accepted below.
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, at(0.25));
    // A move with the button held (QTest's move only sets the cursor).
    QMouseEvent move(QEvent::MouseMove, at(0.5), slider->mapToGlobal(at(0.5)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    // sendEvent() delivers the move before it returns, so the slider has handled it by the time
    // the button is released.
    QApplication::sendEvent(slider, &move);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, at(0.5));
    const int dragged = m_page->slider()->value();
    QVERIFY2(qAbs(dragged - 50) <= 5, qPrintable(QString::number(dragged)));
    QCOMPARE(m_page->prmHint(1)->text(), QString("(Intensity %%1)").arg(dragged));
}

// An edit is "<letter><row>=<value>": f types into a field, c picks a list entry by its text, s
// sets the slider and t the time. For "c1=On" the key is "c1", the row 1 and the value "On". The
// editor must be visible first, so an edit meant for another type's layout fails instead of
// changing a hidden widget. A failure returns from here alone, hence the currentTestFailed() test
// in types().
void TestDiyCommand::apply(const QString& edit)
{
    const QString key = edit.section('=', 0, 0);
    // Takes everything after the first '=', so a value may itself contain that sign.
    const QString value = edit.section('=', 1);
    const int row = key.mid(1).toInt();
    if (key.startsWith('f')) {
        QVERIFY2(m_page->prmEdit(row)->isVisibleTo(m_page.get()), qPrintable(edit));
        m_page->prmEdit(row)->setText(value);
    } else if (key.startsWith('c')) {
        QtMaterialComboBox* box = m_page->prmList(row);
        QVERIFY2(box->isVisibleTo(m_page.get()), qPrintable(edit));
        const int index = box->findText(value);
        // findText() gives -1 for a missing text, and setting that index would clear the selection
        // and hide the real cause of the failure.
        QVERIFY2(index >= 0, qPrintable(edit));
        box->setCurrentIndex(index);
    } else if (key == "s") {
        QVERIFY(m_page->slider()->isVisibleTo(m_page.get()));
        m_page->slider()->setValue(value.toInt());
    } else if (key == "t") {
        QVERIFY(m_page->timeCtrl()->isVisibleTo(m_page.get()));
        m_page->timeCtrl()->setText(value);
    } else {
        QFAIL(qPrintable("unknown edit " + edit));
    }
}

// Uses the keys of apply() where they fit and adds "h" for a hint, "d" for the locked first field
// and "hidden<row>" for a row that must not show. Unknown keys fail, so a typing slip in the data
// cannot pass unnoticed.
void TestDiyCommand::check(const QString& shown)
{
    const QString key = shown.section('=', 0, 0);
    const QString value = shown.section('=', 1);
    // Has to come before the 'h' branch, because "hidden2" also starts with h. The row number
    // follows the six letters of the word, and the row's label stands for the whole row.
    if (key.startsWith("hidden")) {
        QVERIFY2(!m_page->prmLabel(key.mid(6).toInt())->isVisibleTo(m_page.get()), qPrintable(shown));
        return;
    }
    const int row = key.mid(1).toInt();
    if (key.startsWith('f')) {
        QVERIFY2(m_page->prmEdit(row)->isVisibleTo(m_page.get()), qPrintable(shown));
        QCOMPARE(m_page->prmEdit(row)->text(), value);
    } else if (key.startsWith('c')) {
        QVERIFY2(m_page->prmList(row)->isVisibleTo(m_page.get()), qPrintable(shown));
        QCOMPARE(m_page->prmList(row)->currentText(), value);
    } else if (key.startsWith('h')) {
        QCOMPARE(m_page->prmHint(row)->text(), value);
    } else if (key == "t") {
        QCOMPARE(m_page->timeCtrl()->getText(), value);
    } else if (key == "d") { // the Prm1 field is shown but cannot be edited
        QVERIFY(!m_page->prmEdit(0)->isEnabled());
        QCOMPARE(m_page->prmEdit(0)->text(), value);
    } else {
        QFAIL(qPrintable("unknown check " + shown));
    }
}

void TestDiyCommand::construction()
{
    QCOMPARE(m_page->objectName(), QString("PageSettingRoomManagerMoodsDiyCommand"));
    QtMaterialComboBox* types = m_page->typeSelector();
    QCOMPARE(types->count(), 17);
    QCOMPARE(types->itemText(0), QString("Invalid Switch"));
    QCOMPARE(types->itemText(16), QString("Zigbee Channel"));
    // "Dim Up" is in the catalogue but marked as not offered, so the selector must leave it out.
    QCOMPARE(types->findText("Dim Up"), -1);
    // A second page shows the state before any mood has been entered, which the shared page may
    // have lost already. It has to be shown first, since isVisible() is false for every child of a
    // window that is not shown.
    Page fresh("Diy Command", "Diy Command", nullptr);
    fresh.show();
    for (int row : {2, 3}) {
        QVERIFY(!fresh.prmLabel(row)->isVisible());
        QVERIFY(!fresh.prmEdit(row)->isVisible());
    }
    QVERIFY(fresh.prmEdit(0)->isVisible());
    QVERIFY(fresh.prmEdit(1)->isVisible());
    QVERIFY(!fresh.prmList(0)->isVisible());
    QVERIFY(!fresh.slider()->isVisible());
}

// Many edits go past a limit on purpose, so "stored" holds the capped byte and "shown" the capped
// text. Edits run in the listed order, and where c0 picks a function it has to come first, because
// that choice decides which editors the later rows have.
void TestDiyCommand::types_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("stored"); // prm1..prm4
    QTest::addColumn<QStringList>("shown");

    auto row = [](const char* name, const char* type, QStringList edits, const char* stored, QStringList shown) {
        QTest::newRow(name) << QString(type) << edits << QString(stored) << shown;
    };
    row("invalid switch", "Invalid Switch", {"f0=7", "f1=300"}, "7,255,0,0", {"f0=7", "f1=255", "hidden2"});
    row("scene switch", "Scene Switch", {"f0=50", "f1=9"}, "48,9,0,0", {"f0=48", "h0=(Area NO.)", "h1=(Scene NO.)"});
    row("sequence switch", "Sequence Switch", {"f0=3", "f1=120"}, "3,99,0,0", {"f1=99", "h1=(Sequene NO.)"});
    // "On" is stored as 255 here, while "AC Power" and "Modbus Coil" further down store 1 for the
    // same text. The 75 seconds are cut to 60.
    row("universal switch", "Universal Switch", {"f0=12", "c1=On", "f2=75"}, "12,255,60,0",
        {"c1=On", "f2=60", "h2=(Second)", "hidden3"});
    // A running time is kept as seconds over two bytes, high byte first: 1:30 is 90, stored as 0
    // and 90. The channel 241 is cut to 240.
    row("single channel", "Single Channel Lighting", {"f0=241", "s=75", "t=1:30"}, "240,75,0,90",
        {"f0=240", "h1=(Intensity %75)", "t=1:30", "h2=(Running Time(mm:ss))"});
    // 59:59 is 3599 seconds, or 14 * 256 + 15. With no slider edit the level must be 0, so a level
    // left over from the row before would be noticed.
    row("single channel longest", "Single Channel Lighting", {"f0=1", "t=59:59"}, "1,0,14,15", {"t=59:59"});
    row("curtain switch", "Curtain Switch", {"f0=100", "c1=Off"}, "99,2,0,0", {"f0=99", "c1=Off"});
    row("sms control", "SMS Control", {"c0=Remote", "f1=30"}, "2,24,0,0", {"c0=Remote", "f1=24", "h1=(NO.)"});
    row("panel invalid", "Panel Control", {"c0=Invalid"}, "0,0,0,0", {"c0=Invalid", "hidden1", "hidden2"});
    row("panel ac power", "Panel Control", {"c0=AC Power", "c1=On"}, "3,1,0,0", {"c1=On", "h1=(Switch Status)"});
    row("panel fan speed", "Panel Control", {"c0=AC FAN Speed", "c1=Low"}, "5,3,0,0", {"c1=Low"});
    row("panel cooling", "Panel Control", {"c0=AC Cooling Setpoint", "f1=26"}, "4,26,0,0",
        {"f1=26", "h1=°C(Temperature)"});
    // The 9 in the first byte is the function picked in c0, while the 9 typed into f1 is cut to 5.
    row("panel rise", "Panel Control", {"c0=Rise Temperature", "f1=9"}, "9,5,0,0", {"f1=5"});
    row("panel goto page", "Panel Control", {"c0=Goto Page", "f1=31"}, "22,30,0,0", {"f1=30"});
    row("panel floor mode", "Panel Control", {"c0=Floor Heating Mode", "c1=Away"}, "21,4,0,0", {"c1=Away"});
    row("panel lock button", "Panel Control", {"c0=Lock Button", "f1=4", "c2=Valid"}, "15,4,1,0",
        {"f1=4", "c2=Valid"});
    row("panel status light", "Panel Control", {"c0=LCD Status Light", "s=40"}, "14,40,0,0",
        {"h1=(Intensity %40)"});
    row("panel ac 3", "Panel Control", {"c0=Panel AC 3", "c1=Set Temperature", "c2=24°C"}, "27,4,24,0",
        {"c1=Set Temperature", "c2=24°C", "h2=(Temperature)"});
    row("panel ac all mode", "Panel Control", {"c0=Panel AC All", "c1=AC Mode", "c2=Dry"}, "33,6,4,0",
        {"c2=Dry", "h2=(Mode)"});
    row("panel heat all", "Panel Control", {"c0=Panel Heat All", "c1=Floor Heater Power", "c2=On"}, "36,20,1,0",
        {"c1=Floor Heater Power", "c2=On"});
    row("panel ac x", "Panel Control", {"c0=Panel AC x", "f1=2", "c2=Set Temperature", "c3=24°C"}, "45,2,4,24",
        {"f1=2", "h1=(AC NO.)", "c2=Set Temperature", "c3=24°C"});
    row("panel fh x", "Panel Control", {"c0=Panel FH x", "f1=1", "c2=Rise", "f3=3"}, "46,1,9,3",
        {"h1=(FH NO.)", "c2=Rise", "f3=3"});
    // There is no f0 edit, because the first field is locked. Its byte is stored as 255 although
    // the field shows "All Areas".
    row("broadcast scene", "Broadcast Scene", {"f1=7"}, "255,7,0,0", {"d=All Areas", "f1=7"});
    row("broadcast channel", "Broadcast Channel", {"s=50", "t=0:5"}, "255,50,0,5", {"d=All Channels", "t=0:5"});
    row("security module", "Security Module", {"f0=2", "c1=Night"}, "2,3,0,0", {"f0=2", "c1=Night"});
    row("audio source", "Audio Player", {"c0=Source Control", "c1=USB", "f2=4"}, "1,8,4,0",
        {"c1=USB", "f2=4", "h2=(ZONE NO.)"});
    row("audio radio", "Audio Player", {"c0=Play List/Radio Channel", "c1=Specify Radio Channel", "f2=12"},
        "3,6,12,0", {"c1=Specify Radio Channel", "f2=12"});
    row("audio next list", "Audio Player", {"c0=Play List/Radio Channel", "c1=Next Play List"}, "3,2,0,0",
        {"hidden2"});
    // The last byte is the value behind the list entry and not the number in its text: "VOL:100%"
    // is stored as 0.
    row("audio zone volume", "Audio Player", {"c0=Volume Control", "c1=VOL", "c2=Zone2 VOL Value", "c3=VOL:100%"},
        "5,1,13,0", {"c2=Zone2 VOL Value", "c3=VOL:100%"});
    row("audio zone mute", "Audio Player", {"c0=Volume Control", "c1=VOL", "c2=Zone3 Mute", "c3=OFF"}, "5,1,24,1",
        {"c3=OFF"});
    row("audio treble", "Audio Player", {"c0=Volume Control", "c1=TREBLE", "c2=Raise VOL"}, "5,2,2,0",
        {"c2=Raise VOL", "hidden3"});
    // Song 999 does not fit one byte and fills the last two: 3 * 256 + 231.
    row("audio song", "Audio Player", {"c0=Play Specify Song", "f1=2", "f2=999"}, "6,2,3,231", {"f2=999"});
    row("upb channel", "UPB Channel", {"f0=251", "f1=3", "f2=101", "f3=16"}, "250,3,100,15",
        {"f0=250", "f2=100", "f3=15", "h3=(Fade)"});
    row("upb scene", "UPB Scene", {"f0=5", "c1=Scene", "c2=Activate", "f3=2"}, "5,0,1,2", {"c1=Scene", "c2=Activate"});
    row("upb level", "UPB Scene", {"f0=5", "c1=Go To Level", "f2=150", "f3=9"}, "5,1,100,9",
        {"c1=Go To Level", "f2=100", "h2=(Level)"});
    // The address takes the first two bytes, 4660 = 18 * 256 + 52, which moves the coil state to
    // the third byte although it is edited in row 1.
    row("modbus coil", "Modbus Coil", {"f0=4660", "c1=On"}, "18,52,1,0", {"f0=4660", "c1=On", "hidden2"});
    // 70000 is cut to 65535, the largest number two bytes hold, and so becomes 255,255.
    row("modbus register", "Modbus Register", {"f0=4660", "f1=70000"}, "18,52,255,255",
        {"f0=4660", "f1=65535", "hidden2"});
    row("zigbee channel", "Zigbee Channel", {"f0=1", "f1=2", "f2=3", "f3=4"}, "1,2,3,4",
        {"f3=4", "h2=(Hue)", "h3=(Time)"});
}

void TestDiyCommand::types()
{
    QFETCH(QString, type);
    QFETCH(QStringList, edits);
    QFETCH(QString, stored);
    QFETCH(QStringList, shown);

    // With no stored commands the page opens a new one, numbered 1 and of type "Invalid Switch".
    enter();
    QCOMPARE(m_page->commandNumberLabel()->text(), QString("1"));
    QCOMPARE(m_page->typeSelector()->currentText(), QString("Invalid Switch"));
    m_page->subnetEdit()->setText("1");
    m_page->deviceEdit()->setText("2");
    const int entry = m_page->typeSelector()->findText(type);
    QVERIFY(entry >= 0);
    m_page->typeSelector()->setCurrentIndex(entry);
    for (const QString& edit : edits) {
        apply(edit);
        // A QVERIFY that fails in apply() leaves apply() alone, so the loop has to stop here or
        // the later edits would run on a wrong layout.
        if (QTest::currentTestFailed())
            return;
    }
    QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    m_page->saveButton()->click();
    QCOMPARE(pages.count(), 1);
    // A successful save asks for the "Moods Information" page and passes mood and room joined as
    // "3-<room>".
    QCOMPARE(pages.at(0), (QVariantList{"Moods Information", "Moods Information",
                                        QString("%1-%2").arg(kMood).arg(kRoom), "0"}));
    QCOMPARE(storedRows(), QStringList{QString("1:1.2 %1 %2").arg(typeValue(type)).arg(stored)});

    // shown again as stored, and stored again unchanged
    enter();
    QCOMPARE(m_page->typeSelector()->currentText(), type);
    for (const QString& s : shown) {
        check(s);
        if (QTest::currentTestFailed())
            return;
    }
    // Reads the editors back into the current command without a click on Save. Equal bytes show
    // that the displayed values, including those already capped, are not changed by a second pass.
    m_page->setCommand();
    QCOMPARE(bytes(m_page->currentCommand()), stored);
}

// The rows go in as 5, 2, 7, so seeing command 2 first proves that the page sorts by command_id
// and not by insertion.
void TestDiyCommand::steps()
{
    addCommand(5, 41, 86, 1, 2);
    addCommand(2, 40, 85, 3, 4);
    addCommand(7, 42, 121, 1, 2, 3, 4);
    enter();
    QCOMPARE(m_page->commands().size(), 3);
    QCOMPARE(m_page->commandNumberLabel()->text(), QString("2"));
    QCOMPARE(m_page->deviceEdit()->text(), QString("40"));

    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    // At the first command the button gives the "End!" notice and leaves the position at 0.
    m_page->prevButton()->click();
    QCOMPARE(notices.last().at(0).toString(), QString("End!"));
    QCOMPARE(m_page->position(), 0);

    m_page->nextButton()->click();
    m_page->nextButton()->click();
    QCOMPARE(m_page->commandNumberLabel()->text(), QString("7"));
    QCOMPARE(m_page->typeSelector()->currentText(), QString("Zigbee Channel"));
    QCOMPARE(m_page->typeSelector()->currentIndex(), 16);
    // Stepping past the last command opens an empty one at position 3, the size of the list. Its
    // number is the highest in use plus one: 7 gives 8.
    m_page->nextButton()->click();
    QCOMPARE(m_page->position(), 3);
    QCOMPARE(m_page->commandNumberLabel()->text(), QString("8"));
    QCOMPARE(m_page->typeSelector()->currentText(), QString("Invalid Switch"));
    QCOMPARE(m_page->subnetEdit()->text(), QString());
    QCOMPARE(m_page->prmEdit(0)->text(), QString());

    // an incomplete command blocks every button
    notices.clear();
    QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    // A subnet of 0 counts as missing: the same device passes further down once the subnet is 1.
    // The empty parameter fields do not block anything and end up stored as zeros.
    m_page->subnetEdit()->setText("0");
    m_page->deviceEdit()->setText("9");
    for (QtMaterialFlatButton* button : {m_page->prevButton(), m_page->nextButton(), m_page->saveButton()})
        button->click();
    QCOMPARE(notices.count(), 3);
    for (const QList<QVariant>& n : notices)
        QCOMPARE(n.at(0).toString(), QString("Please input the complete content!"));
    QCOMPARE(m_page->position(), 3);
    QCOMPARE(pages.count(), 0);

    m_page->subnetEdit()->setText("1");
    m_page->prevButton()->click(); // stores the new command, shows the third
    QCOMPARE(m_page->commands().size(), 4);
    QCOMPARE(m_page->commandNumberLabel()->text(), QString("7"));
    // Saving while command 7 is shown still writes all four commands, including the new one that
    // was left by stepping back.
    m_page->saveButton()->click();
    QCOMPARE(pages.count(), 1);
    QCOMPARE(storedRows(), (QStringList{"2:1.40 85 3,4,0,0", "5:1.41 86 1,2,0,0", "7:1.42 121 1,2,3,4",
                                        "8:1.9 0 0,0,0,0"}));
}

// Checks that stepping away keeps the edits of the command being left, and that a save made from
// another command writes them without touching its neighbours.
void TestDiyCommand::editSecondOfThree()
{
    addCommand(1, 40, 85, 3, 4);
    addCommand(2, 41, 86, 1, 2);
    addCommand(3, 42, 121, 1, 2, 3, 4);
    enter();
    m_page->nextButton()->click();
    m_page->prmEdit(1)->setText("77");
    m_page->deviceEdit()->setText("50");
    m_page->prevButton()->click();
    QCOMPARE(m_page->commandNumberLabel()->text(), QString("1"));
    m_page->saveButton()->click();
    QCOMPARE(storedRows(), (QStringList{"1:1.40 85 3,4,0,0", "2:1.50 86 1,77,0,0", "3:1.42 121 1,2,3,4"}));
}

// A change of type fills the editors from the bytes held in the command, here 3 and 9. The 5 and
// the 6 typed before each change have not reached the command yet, so they are dropped.
void TestDiyCommand::typeChangeShowsStoredBytes()
{
    addCommand(1, 40, 85, 3, 9);
    enter();
    m_page->prmEdit(0)->setText("5");
    QtMaterialComboBox* types = m_page->typeSelector();
    types->setCurrentIndex(types->findText("Sequence Switch"));
    QCOMPARE(m_page->prmEdit(0)->text(), QString("3"));
    QCOMPARE(m_page->prmHint(1)->text(), QString("(Sequene NO.)"));
    m_page->prmEdit(0)->setText("6");
    types->setCurrentIndex(types->findText("Scene Switch"));
    QCOMPARE(m_page->prmEdit(0)->text(), QString("3"));
    QCOMPARE(m_page->prmEdit(1)->text(), QString("9"));
}

// Types 85 and 89 each serve two selector entries, and a first byte of 255 picks the broadcast
// one. The time 65 is shown as "1:5", without a leading zero.
void TestDiyCommand::storedForms_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("prms");
    QTest::addColumn<QString>("shownType");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("broadcast scene") << 85 << "255,6,0,0" << "Broadcast Scene" << QStringList{"d=All Areas", "f1=6"};
    QTest::newRow("scene") << 85 << "3,6,0,0" << "Scene Switch" << QStringList{"f0=3", "f1=6"};
    QTest::newRow("broadcast channel") << 89 << "255,20,0,65" << "Broadcast Channel"
                                       << QStringList{"d=All Channels", "h1=(Intensity %20)", "t=1:5"};
    QTest::newRow("channel") << 89 << "200,20,0,65" << "Single Channel Lighting" << QStringList{"f0=200", "t=1:5"};
    // The value 7 has no entry in the curtain list, and the page must then show "Stop".
    QTest::newRow("curtain without row") << 92 << "1,7,0,0" << "Curtain Switch" << QStringList{"c1=Stop"};
    // A stored 60 is above the area limit and is shown as 48. This row is not saved again, so the
    // table is not checked for it.
    QTest::newRow("above the limit") << 85 << "60,6,0,0" << "Scene Switch" << QStringList{"f0=48"};
}

void TestDiyCommand::storedForms()
{
    QFETCH(int, type);
    QFETCH(QString, prms);
    QFETCH(QString, shownType);
    QFETCH(QStringList, shown);

    const QStringList p = prms.split(',');
    addCommand(1, 40, type, p[0].toInt(), p[1].toInt(), p[2].toInt(), p[3].toInt());
    enter();
    QCOMPARE(m_page->typeSelector()->currentText(), shownType);
    for (const QString& s : shown)
        check(s);
    // a broadcast row keeps its 255 when stored again
    if (p[0] == "255") {
        m_page->saveButton()->click();
        QCOMPARE(storedRows(), QStringList{QString("1:1.40 %1 %2").arg(type).arg(prms)});
    }
}

// Type 117 has no selector entry, so its name appears as the placeholder and its four bytes appear
// as plain numbers in disabled fields. Stepping to an offered type must unlock the page and
// stepping back must lock it again.
void TestDiyCommand::unknownTypeKept()
{
    addCommand(1, 40, 117, 1, 2, 3, 4);
    addCommand(2, 41, 85, 3, 4);
    enter();
    QVERIFY(m_page->isReadOnly());
    QCOMPARE(m_page->typeSelector()->currentIndex(), -1);
    QCOMPARE(m_page->typeSelector()->placeholderText(), QString("Dim Up"));
    QVERIFY(!m_page->typeSelector()->isEnabled());
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(m_page->prmEdit(row)->text(), QString::number(row + 1));
        QVERIFY(!m_page->prmEdit(row)->isEnabled());
    }
    m_page->nextButton()->click();
    QVERIFY(!m_page->isReadOnly());
    QVERIFY(m_page->typeSelector()->isEnabled());
    QCOMPARE(m_page->typeSelector()->currentText(), QString("Scene Switch"));
    QVERIFY(m_page->prmEdit(0)->isEnabled());
    m_page->prevButton()->click();
    QVERIFY(m_page->isReadOnly());
    // Saves while the read-only command is on show. Its type has to come from the loaded command,
    // since the selector stands at -1 and could not supply 117.
    m_page->saveButton()->click();
    QCOMPARE(storedRows(), (QStringList{"1:1.40 117 1,2,3,4", "2:1.41 85 3,4,0,0"}));
}

void TestDiyCommand::limits()
{
    enter();
    // Sends real key presses, unlike the setText() calls elsewhere, so the fields must correct the
    // input while it is typed: "300" ends as 255, and the minus signs below are not taken.
    QTest::keyClicks(m_page->subnetEdit(), "300");
    QCOMPARE(m_page->subnetEdit()->text(), QString("255"));
    m_page->deviceEdit()->clear();
    QTest::keyClicks(m_page->deviceEdit(), "-7");
    QCOMPARE(m_page->deviceEdit()->text(), QString("7"));
    m_page->typeSelector()->setCurrentIndex(m_page->typeSelector()->findText("Scene Switch"));
    m_page->prmEdit(0)->clear();
    QTest::keyClicks(m_page->prmEdit(0), "-50");
    QCOMPARE(m_page->prmEdit(0)->text(), QString("48"));
    // times take 0-59 in each part
    m_page->typeSelector()->setCurrentIndex(m_page->typeSelector()->findText("Single Channel Lighting"));
    QTest::keyClicks(m_page->timeCtrl()->leftField(), "75");
    // Compared as a number, so a leading zero in the field would not matter.
    QCOMPARE(m_page->timeCtrl()->leftField()->text().toInt(), 59);
    m_page->slider()->setValue(75);
    QCOMPARE(m_page->prmHint(1)->text(), QString("(Intensity %75)"));
}

void TestDiyCommand::failedSave()
{
    addCommand(1, 40, 85, 3, 4);
    enter();
    m_page->prmEdit(1)->setText("8");
    // Makes every insert into the table fail. It is created after addCommand(), whose own insert
    // would be refused otherwise.
    QVERIFY(gl_sqlite3db.execDML("create trigger fail_commands before insert on tbl_mood_command "
                                 "begin select raise(abort,'forced failure'); end"));
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    m_page->saveButton()->click();
    // The trigger goes before the comparisons, because a failed QCOMPARE returns at once and would
    // leave it in the database that the other cases share.
    QVERIFY(gl_sqlite3db.execDML("drop trigger fail_commands"));
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.at(0).at(0).toString(), QString("Failed to save the commands!"));
    QCOMPARE(pages.count(), 0);
    // Still 4 and not the edited 8: the failed save must bring back the old row as well as refuse
    // the new one.
    QCOMPARE(storedRows(), QStringList{"1:1.40 85 3,4,0,0"});
}

// Supplies main() with an application object. The moc file is included below because the class
// with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(TestDiyCommand)
#include "tst_diy_command.moc"
