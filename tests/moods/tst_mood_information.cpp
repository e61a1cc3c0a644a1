// "Moods Information": capture on Save, edit, delete, the return from the command editor, the
// history hook, and a captured mood run against the simulated bus.

#include <QImage>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "link/BroadcastSocket.h"
#include "material/QtMaterialCheckBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "moods/MoodItem.h"
#include "moods/MoodsPages.h"
#include "moods/PageSettingRoomManagerMoods.h"
#include "moods/PageSettingRoomManagerMoodsInformation.h"
#include "setup/IconSelectDlg.h"
#include "setup/IconStyleDlg.h"
#include "setup/UserPicture.h"
#include "shell/ManagerItem.h"
#include "shell/PageFactory.h"
#include "sim/SimDevice.h"
#include "sim/SimLight.h"
#include "store/CppSQLite3DB.h"
#include "store/DatabaseOpening.h"
#include "store/IdAllocators.h"
#include "store/QueryHelpers.h"
#include "support/QuietBus.h"
#include "support/TestProject.h"
#include "support/TestProjectClimate.h"
#include "support/TestProjectLights.h"

using Page = PageSettingRoomManagerMoodsInformation;

namespace {

const int kLiving = TestProject::kLivingRoom;
const int kKitchen = TestProject::kKitchen;
const int kBedroom = TestProject::kBedroom;

// Both ids are bound and both are needed, because two rooms can hold moods with the same number.
// The table name and extra are pasted into the SQL text, so extra has to be a complete condition
// that starts with "and".
int count(const QString& table, int moodId, int roomId, const QString& extra = QString())
{
    return getValueFromDb(QString("select count(*) as n from %1 where mood_id=? and room_id=? %2").arg(table, extra),
                          {moodId, roomId}, "n");
}

// Flattens the stored mood into one comparable string: name, picture, then the eight flags in the
// order of the column list below. A mood with floor heating 2 alone reads
// "Warm,moods_1,0,0,0,0,1,0,0,0". A missing row gives a null string, and a flag that is NULL
// counts as 0, so tests may insert rows that leave flag columns out.
QString moodRow(int moodId, int roomId)
{
    QSqlQuery q = gl_sqlite3db.execQuery("select * from tbl_mood where mood_id=? and room_id=?", {moodId, roomId});
    if (!q.next())
        return QString();
    QStringList parts{q.value("mood_name").toString(), q.value("mood_icon_name").toString()};
    for (const char* column : {"light_bool", "ac1_bool", "ac2_bool", "floor_heat1_bool", "floor_heat2_bool",
                               "curtain_bool", "audio_bool", "diy_bool"})
        parts << QString::number(q.value(column).toInt());
    return parts.join(',');
}

// Stores a command the way the editor would, with fixed subnet, type and parameters; callers tell
// rows apart by command id and device. A failing QVERIFY here leaves only this helper: the failure
// is recorded, but the calling test runs on.
void addCommand(int moodId, int roomId, int commandId, int device)
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood_command(command_id,mood_id,subnet_id,device_id,command_type,"
                                 "prm1,prm2,prm3,prm4,room_id) values(?,?,1,?,85,1,2,0,0,?)",
                                 {commandId, moodId, device, roomId}));
}

// Builds the text for a failed timing check, one "device@milliseconds:opcode" entry per frame with
// the opcode as four hex digits. Device 10 at 120 ms with opcode 0x31 would read "10@120:0031".
QString describe(const QList<SimFrame>& frames)
{
    QStringList out;
    for (const SimFrame& f : frames)
        out << QString("%1@%2:%3").arg(f.targetDevice).arg(f.arrivedMs).arg(f.opcode, 4, 16, QChar('0'));
    return out.join(' ');
}

// Delivers a lone left button press straight to the widget, without a release and without the
// event queue, so the effect can be checked on the next line. It suits widgets that react to the
// press itself.
void press(QWidget* w)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

} // namespace

// All tests share one project and one page, and Qt Test runs the slots in the order they are
// declared. Only the mood tables are emptied between tests; light and air conditioner values,
// files in the project folder and the page's form carry over. That is why a test has to enter the
// page with reset "1" before it relies on the form, and has to remove the files it writes.
class TestMoodInformation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The project comes first because the page and the helpers work on its database; the light
        // and climate rows must be there before a test ticks a group.
        m_project.reset(new TestProject);
        addTestLights(*m_project);
        addTestClimate(*m_project);
        m_page.reset(new Page("Moods Information", "Moods Information", nullptr));
        m_page->show();
    }
    void cleanupTestCase()
    {
        // The page goes before the project whose data it uses.
        m_page.reset();
        m_project.reset();
    }
    // Runs before each test and each data row. Moods can therefore reuse numbers, and counts over
    // the whole of tbl_mood start from zero.
    void init()
    {
        for (const char* table : {"tbl_mood", "tbl_mood_light_status", "tbl_mood_air_conditioner_status",
                                  "tbl_mood_command"})
            QVERIFY(gl_sqlite3db.execDML(QString("delete from %1").arg(table)));
    }

    void registeredAndReached();
    void newMoodCapturesAndRuns();
    void existingMoodLoadsAndUpdates();
    void refusals();
    void onlyCommands();
    void floorHeatTwoAlone();
    void returnFromEditorKeepsForm();
    void historyHook();
    void failedSaveKeepsRows();
    void incomplete();
    void pictures();
    void newMoodStartsEmpty_data();
    void newMoodStartsEmpty();
    void pictureWrittenOnSave_data();
    void pictureWrittenOnSave();

private:
    // Plays the part of the navigation by announcing the page with "mood-room" as its argument.
    // Reset "1" loads the form afresh from the database; "0" stands for the return from the
    // command editor, where the typed form stays and the commands are read again.
    void enter(int moodId, int roomId, const char* reset)
    {
        emit gl_socket.signalsPageEnter(QString("%1-%2").arg(moodId).arg(roomId), reset);
    }

    // Members are destroyed in reverse order, so with the project declared first the page is still
    // released before it.
    std::unique_ptr<TestProject> m_project;
    std::unique_ptr<Page> m_page;
};

void TestMoodInformation::registeredAndReached()
{
    registerMoodsPages();
    std::unique_ptr<MyDialog> info(PageFactory::create("Moods Information", "Moods Information"));
    QVERIFY(qobject_cast<Page*>(info.get()));
    QCOMPARE(info->objectName(), QString("PageSettingRoomManagerMoodsInformation"));
    QVERIFY(PageFactory::isRegistered("Diy Command"));

    // the list tab's add tile opens the page for a new mood, which opens the command editor
    QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    // With the mood tables empty, the tab has no mood to show and slotsEdit(0, 0) stands for the
    // add tile. The spy only records the page request; the test then enters the page itself.
    PageSettingRoomManagerMoods tab;
    tab.updatelist(kLiving);
    tab.slotsEdit(0, 0);
    QCOMPARE(pages.count(), 1);
    enter(1, kLiving, "1");
    QCOMPARE(m_page->moodId(), 1);
    QCOMPARE(m_page->roomId(), kLiving);
    QVERIFY(!m_page->moodExists());
    m_page->selectButton()->click();
    QCOMPARE(pages.count(), 2);
    QCOMPARE(pages.at(1), (QVariantList{"Diy Command", "Diy Command", "1", "1"}));
}

// Follows one mood from the room's present state through Save into the status tables, and from
// there through its tile onto the bus. The dimmer is changed in between, so the final levels show
// which of the two values was sent.
void TestMoodInformation::newMoodCapturesAndRuns()
{
    // the room's present states: these are what the mood keeps
    QVERIFY(gl_sqlite3db.execDML("update tbl_light set brightness=70 where light_id=?", {int(TestLights::Dimmer)}));
    QVERIFY(gl_sqlite3db.execDML("update tbl_light set brightness=100 where light_id=?", {int(TestLights::OnOff)}));
    // Gives each channel of this light its own level, so rows can be matched to channels later:
    // the channel with rgb 4 gets 40, which is what the count after Save looks for.
    QVERIFY(gl_sqlite3db.execDML("update tbl_light set brightness=rgb*10 where light_id=?", {int(TestLights::Rgbw)}));
    QVERIFY(gl_sqlite3db.execDML("update tbl_air_conditioner set status=1,current_cool_temperature=23 "
                                 "where room_id=? and air_conditioner_no=0", {kLiving}));

    enter(4, kLiving, "1");
    QCOMPARE(m_page->nameEdit()->text(), QString());
    QCOMPARE(m_page->pictureTile()->getIconName(), QString("moods_1"));
    // The apostrophe would end a quoted literal if the name were pasted into the SQL, so the
    // stored row also shows that the text gets through whole.
    m_page->nameEdit()->setText("It's evening");
    m_page->checkBox(Page::Light)->setChecked(true);
    // Ac1 is ticked through its picture and the other groups through their boxes, which covers
    // both ways in; the check below confirms that the press reached the box.
    press(m_page->devicePicture(Page::Ac1));
    m_page->checkBox(Page::FloorHeat1)->setChecked(true);
    QVERIFY(m_page->checkBox(Page::Ac1)->isChecked());

    // The spies are created once the form is filled, so they count only what Save emits: no
    // notice, and one request to go back to the room.
    QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    m_page->saveButton()->click();
    QCOMPARE(notices.count(), 0);
    QCOMPARE(pages.count(), 1);
    QCOMPARE(pages.at(0), (QVariantList{"Edit Room", "Edit Room", QString::number(kLiving), "0"}));

    QCOMPARE(moodRow(4, kLiving), QString("It's evening,moods_1,1,1,0,1,0,0,0,0"));
    // every light row of the room, the further channels of the RGBW light included
    QCOMPARE(count("tbl_mood_light_status", 4, kLiving), 9);
    QCOMPARE(count("tbl_mood_light_status", 4, kLiving, "and light_id=3 and rgb=4 and brightness=40"), 1);
    QCOMPARE(count("tbl_mood_light_status", 4, kLiving, "and light_remark='Reading Lamp' and brightness=70"), 1);
    // Air conditioners and floor heating share this table and are told apart by
    // air_conditioner_no: 0 and 1 for the two air conditioners, 2 and 3 for the two floor
    // heatings. Ac1 and FloorHeat1 are ticked, hence two rows, numbers 0 and 2.
    QCOMPARE(count("tbl_mood_air_conditioner_status", 4, kLiving), 2);
    QCOMPARE(count("tbl_mood_air_conditioner_status", 4, kLiving,
                   "and air_conditioner_no=0 and status=1 and current_cool_temperature=23 and remark='Living AC'"),
             1);
    QCOMPARE(count("tbl_mood_air_conditioner_status", 4, kLiving, "and air_conditioner_no=2"), 1);

    // a snapshot: later changes of the room do not reach the stored mood
    QVERIFY(gl_sqlite3db.execDML("update tbl_light set brightness=5 where light_id=?", {int(TestLights::Dimmer)}));

    // the tile of the stored mood runs it against the simulated bus
    mood m{};
    // The struct is filled by hand in place of a read from tbl_mood, so its ids and flags must
    // agree with the row saved above. The braces at its declaration zero the other flags, which
    // keeps those groups out of the run.
    m.mood_id = 4;
    m.room_id = kLiving;
    m.light_bool = m.ac1_bool = m.floor_heat1_bool = 1;
    BusSimulator& bus = m_project->bus();
    SimLight* relay = bus.device(TestProject::kSubnet, TestLights::kRelayModule)->light();
    // Both channels start at 0, so the 100 and 70 expected at the end can only come from the run.
    relay->setLevel(1, 0);
    relay->setLevel(2, 0);
    MoodItem item(m);
    // The spy must exist before the press. wait() below returns true only for a signal that
    // arrives while it is waiting, so this relies on the run finishing later, from the event loop.
    QSignalSpy done(&item.run(), &MoodRun::finished);
    QSignalSpy runNotices(&gl_socket, &BroadcastSocket::signalsInformation);
    bus.clearReceived();
    press(&item);
    QVERIFY(done.wait(30000));
    QCOMPARE(done.at(0).at(0).toBool(), true);
    QCOMPARE(runNotices.last().at(0).toString(), QString("Send successfully"));
    // The frames are copied only once the bus has gone quiet, so that late ones are part of the
    // order and spacing checks.
    QVERIFY(waitForQuietBus(bus));
    const QList<SimFrame> frames = bus.received();
    QVERIFY2(frames.size() >= 9, qPrintable(QString::number(frames.size())));

    // lights first (devices 10..14), then the air conditioner (20), then the floor heating (30)
    int family = 0;
    // Maps a device number to its place in the sequence: 14 gives 0, 20 gives 1, 30 gives 2. The
    // loop demands that this value never falls, so 0, 0, 1, 2 passes while 0, 1, 0 fails at the
    // third frame.
    auto familyOf = [](int device) { return device < 20 ? 0 : device < 30 ? 1 : 2; };
    QSet<int> targets;
    for (int i = 0; i < frames.size(); ++i) {
        const int f = familyOf(frames.at(i).targetDevice);
        QVERIFY2(f >= family, qPrintable(QString("frame %1 out of order").arg(i)));
        family = f;
        targets.insert(frames.at(i).targetDevice);
        // Neighbouring frames must arrive at least 40 ms apart; the first frame has no predecessor
        // to measure against.
        if (i > 0)
            QVERIFY2(frames.at(i).arrivedMs - frames.at(i - 1).arrivedMs >= 40,
                     qPrintable(QString("frames %1 and %2 too close: %3").arg(i - 1).arg(i).arg(describe(frames))));
    }
    // Comparing whole sets catches a device that was left out as well as one that should not have
    // been addressed.
    QCOMPARE(targets, (QSet<int>{10, 11, 12, 13, 14, TestClimate::kPanel, TestClimate::kFloorHeat}));
    QCOMPARE(relay->level(1), 100);
    QCOMPARE(relay->level(2), 70); // the captured level, not the later one
}

// Loads a stored mood, saves it under a new name and then deletes it, with a command of the same
// mood number in the Kitchen as a control: it must neither be loaded, rewritten nor deleted along
// the way.
void TestMoodInformation::existingMoodLoadsAndUpdates()
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood(mood_id,mood_name,mood_icon_name,light_bool,ac1_bool,ac2_bool,"
                                 "floor_heat1_bool,floor_heat2_bool,curtain_bool,audio_bool,diy_bool,room_id) "
                                 "values(12,'Night','moods_9',0,1,0,1,0,0,0,1,?)",
                                 {kBedroom}));
    addCommand(12, kBedroom, 1, 40);
    addCommand(12, kKitchen, 1, 41); // another room's mood with the same number
    // A leftover light row for a mood whose Light flag is 0. Save has to clear it even though the
    // group is not ticked, which the count of 0 below checks.
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood_light_status(mood_id,light_id,room_id) values(12,1,?)",
                                 {kBedroom}));

    enter(12, kBedroom, "1");
    QVERIFY(m_page->moodExists());
    QCOMPARE(m_page->nameEdit()->text(), QString("Night"));
    QCOMPARE(m_page->pictureTile()->getIconName(), QString("moods_9"));
    QVERIFY(!m_page->checkBox(Page::Light)->isChecked());
    QVERIFY(m_page->checkBox(Page::Ac1)->isChecked());
    QVERIFY(m_page->checkBox(Page::FloorHeat1)->isChecked());
    QCOMPARE(m_page->commands().size(), 1);

    m_page->nameEdit()->setText("Night 2");
    m_page->saveButton()->click();
    QCOMPARE(moodRow(12, kBedroom), QString("Night 2,moods_9,0,1,0,1,0,0,0,1"));
    QCOMPARE(getValueFromDb("select count(*) as n from tbl_mood", "n"), 1); // updated, not added
    QCOMPARE(count("tbl_mood_light_status", 12, kBedroom), 0);
    // Nothing was stored here before Save. The two rows are captured at that moment, one for Ac1
    // and one for FloorHeat1, because both flags were loaded as ticked.
    QCOMPARE(count("tbl_mood_air_conditioner_status", 12, kBedroom), 2);
    // the unchanged command is written again with the same values, the other room's stays
    QCOMPARE(count("tbl_mood_command", 12, kBedroom, "and command_id=1 and device_id=40 and prm2=2"), 1);
    QCOMPARE(count("tbl_mood_command", 12, kKitchen), 1);

    // delete from the list tab takes every row of the mood
    PageSettingRoomManagerMoods tab;
    tab.updatelist(kBedroom);
    tab.slotsDelete(9, 12);
    for (const char* table : {"tbl_mood", "tbl_mood_light_status", "tbl_mood_air_conditioner_status",
                              "tbl_mood_command"})
        QCOMPARE(count(table, 12, kBedroom), 0);
    QCOMPARE(count("tbl_mood_command", 12, kKitchen), 1);
}

// A group whose devices the room lacks cannot stay ticked. The refusal is checked on three paths:
// a flag loaded from the database, a box and a picture; each gives a notice and leaves the box
// clear.
void TestMoodInformation::refusals()
{
    // a stored Light flag in a room that has no lights
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood(mood_id,mood_name,mood_icon_name,light_bool,room_id) "
                                 "values(2,'Old','moods_2',1,?)",
                                 {kBedroom}));
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    enter(2, kBedroom, "1");
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.at(0).at(0).toString(), QString("Please add light"));
    QVERIFY(!m_page->checkBox(Page::Light)->isChecked());

    // the Bedroom has no air conditioner numbered 1; the box and its picture both refuse
    m_page->checkBox(Page::Ac2)->setChecked(true);
    QCOMPARE(notices.last().at(0).toString(), QString("Please add ac 2"));
    QVERIFY(!m_page->checkBox(Page::Ac2)->isChecked());
    press(m_page->devicePicture(Page::Ac2));
    // Three notices by now: one from entering the page, one from the box and one from the picture.
    QCOMPARE(notices.count(), 3);
    QVERIFY(!m_page->checkBox(Page::Ac2)->isChecked());

    enter(3, kKitchen, "1");
    const QStringList expected{"Please add ac 1", "Please add ac 2", "Please add floor heat 1",
                               "Please add floor heat 2"};
    // Relies on the groups from Ac1 to FloorHeat2 having consecutive values starting at 1, so that
    // g - 1 runs from 0 to 3 through the expected texts.
    for (int g = Page::Ac1; g <= Page::FloorHeat2; ++g) {
        m_page->checkBox(Page::Group(g))->setChecked(true);
        QCOMPARE(notices.last().at(0).toString(), expected.at(g - 1));
        QVERIFY(!m_page->checkBox(Page::Group(g))->isChecked());
    }
    // The Kitchen does have a light, so this box stays ticked and the press can show the unticking
    // direction.
    m_page->checkBox(Page::Light)->setChecked(true);
    QVERIFY(m_page->checkBox(Page::Light)->isChecked());
    press(m_page->devicePicture(Page::Light)); // a press on the picture unchecks as well
    QVERIFY(!m_page->checkBox(Page::Light)->isChecked());
}

// A mood may consist of commands alone. Unticking its only group still lets Save through, removes
// the light row, and sets diy_bool to 1 although the inserted row never set it: the flag follows
// from the command that is present.
void TestMoodInformation::onlyCommands()
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood(mood_id,mood_name,mood_icon_name,light_bool,room_id) "
                                 "values(5,'Party','moods_3',1,?)",
                                 {kLiving}));
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood_light_status(mood_id,light_id,room_id) values(5,1,?)",
                                 {kLiving}));
    addCommand(5, kLiving, 1, 40);
    enter(5, kLiving, "1");
    m_page->checkBox(Page::Light)->setChecked(false);
    m_page->saveButton()->click();
    QCOMPARE(moodRow(5, kLiving), QString("Party,moods_3,0,0,0,0,0,0,0,1"));
    QCOMPARE(count("tbl_mood_light_status", 5, kLiving), 0);
    QCOMPARE(count("tbl_mood_command", 5, kLiving), 1);
}

// Ticks the second floor heating without the first. Only number 3 may be captured, which would go
// wrong if the rows were picked by position or by the first floor heating.
void TestMoodInformation::floorHeatTwoAlone()
{
    enter(6, kBedroom, "1");
    m_page->nameEdit()->setText("Warm");
    m_page->checkBox(Page::FloorHeat2)->setChecked(true);
    m_page->saveButton()->click();
    QCOMPARE(moodRow(6, kBedroom), QString("Warm,moods_1,0,0,0,0,1,0,0,0"));
    QCOMPARE(count("tbl_mood_air_conditioner_status", 6, kBedroom), 1);
    QCOMPARE(count("tbl_mood_air_conditioner_status", 6, kBedroom,
                   "and air_conditioner_no=3 and remark='Bedroom Floor 2' and channel=3"),
             1);
}

// The commands are written behind the page's back, as the editor does. Entering again with "0"
// must pick them up while the typed name and the ticked box survive; a reload with "1" would lose
// both, since the mood has no row yet.
void TestMoodInformation::returnFromEditorKeepsForm()
{
    enter(7, kLiving, "1");
    m_page->nameEdit()->setText("Typed");
    m_page->checkBox(Page::Ac2)->setChecked(true);
    QVERIFY(m_page->commands().isEmpty());
    addCommand(7, kLiving, 1, 40); // as the command editor stores them
    addCommand(7, kLiving, 2, 41);
    enter(7, kLiving, "0");
    QCOMPARE(m_page->nameEdit()->text(), QString("Typed"));
    QVERIFY(m_page->checkBox(Page::Ac2)->isChecked());
    QVERIFY(!m_page->moodExists());
    QCOMPARE(m_page->commands().size(), 2);
    m_page->saveButton()->click();
    QCOMPARE(moodRow(7, kLiving), QString("Typed,moods_1,0,0,1,0,0,0,0,1"));
    QCOMPARE(count("tbl_mood_command", 7, kLiving), 2);
}

// Covers the signal sent when the page is dropped from the history. Commands are stored before
// their mood is, so leaving without Save must delete them, while after Save they belong to a
// stored mood and must stay.
void TestMoodInformation::historyHook()
{
    // a new mood left without saving loses the commands stored for it
    enter(8, kLiving, "1");
    addCommand(8, kLiving, 1, 40);
    enter(8, kLiving, "0");
    emit gl_socket.signalsPageRemoveMoodsInformation();
    QCOMPARE(count("tbl_mood_command", 8, kLiving), 0);
    // The id falls back to 0 after the clean-up, which means that no mood is open.
    QCOMPARE(m_page->moodId(), 0);

    // after a save they stay
    enter(8, kLiving, "1");
    addCommand(8, kLiving, 1, 40);
    enter(8, kLiving, "0");
    m_page->nameEdit()->setText("Kept");
    m_page->saveButton()->click();
    emit gl_socket.signalsPageRemoveMoodsInformation();
    QCOMPARE(count("tbl_mood_command", 8, kLiving), 1);
    emit gl_socket.signalsPageRemoveMoodsInformation(); // mood id 0: nothing
    QCOMPARE(count("tbl_mood_command", 8, kLiving), 1);
}

// Save has to be all or nothing. The failure is forced at the air conditioner rows, and afterwards
// the mood row, its light row and its command must be just as they were.
void TestMoodInformation::failedSaveKeepsRows()
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood(mood_id,mood_name,mood_icon_name,light_bool,room_id) "
                                 "values(9,'Before','moods_4',0,?)",
                                 {kLiving}));
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood_light_status(mood_id,light_id,brightness,room_id) "
                                 "values(9,1,33,?)",
                                 {kLiving}));
    addCommand(9, kLiving, 1, 40);
    enter(9, kLiving, "1");
    m_page->nameEdit()->setText("After");
    m_page->checkBox(Page::Light)->setChecked(true);
    // In SQLite, raise(abort) undoes only the statement that failed, not earlier ones in the same
    // transaction. Any change Save has already made must therefore be rolled back by Save itself.
    // Ticking Ac1 below is what makes Save insert into this table.
    QVERIFY(gl_sqlite3db.execDML("create trigger fail_capture before insert on tbl_mood_air_conditioner_status "
                                 "begin select raise(abort,'forced failure'); end"));
    m_page->checkBox(Page::Ac1)->setChecked(true);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    m_page->saveButton()->click();
    // Dropped before the checks, because a failed QCOMPARE returns from the test at once and
    // init() empties tables but removes no triggers; later captures would then fail as well.
    QVERIFY(gl_sqlite3db.execDML("drop trigger fail_capture"));
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.at(0).at(0).toString(), QString("Failed to save the mood!"));
    QCOMPARE(pages.count(), 0);
    QCOMPARE(moodRow(9, kLiving), QString("Before,moods_4,0,0,0,0,0,0,0,0"));
    QCOMPARE(count("tbl_mood_light_status", 9, kLiving), 1);
    // Level 33 marks the original row. A new capture of this room would have left nine light rows
    // instead of one.
    QCOMPARE(count("tbl_mood_light_status", 9, kLiving, "and brightness=33"), 1);
    QCOMPARE(count("tbl_mood_command", 9, kLiving), 1);
}

// Each attempt lacks just one thing: first the name while a group is ticked, then the group and
// commands while a name is given. Both must give the same notice, stay on the page and store
// nothing.
void TestMoodInformation::incomplete()
{
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    enter(10, kLiving, "1");
    m_page->checkBox(Page::Light)->setChecked(true);
    m_page->saveButton()->click(); // no name
    m_page->nameEdit()->setText("Name");
    m_page->checkBox(Page::Light)->setChecked(false);
    m_page->saveButton()->click(); // no group, no command
    QCOMPARE(notices.count(), 2);
    for (const QList<QVariant>& n : notices)
        QCOMPARE(n.at(0).toString(), QString("Please input the complete content!"));
    QCOMPARE(pages.count(), 0);
    QCOMPARE(getValueFromDb("select count(*) as n from tbl_mood", "n"), 0);
}

void TestMoodInformation::pictures()
{
    enter(11, kLiving, "1");
    // a built-in picture
    IconStyleDlg::answerNext(0);
    IconSelectDlg::answerNext("moods_5");
    emit m_page->pictureTile()->signalsPressed();
    QCOMPARE(m_page->pictureTile()->getIconName(), QString("moods_5"));

    // a picture of the user's, stored at once in the project folder
    const QString source = m_project->appFolder() + "/mine.png";
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(source));
    // Replaces the file chooser with one that returns this path at once. The lambda holds its own
    // copy of the path, and the empty function set afterwards takes the replacement away again.
    setImageFileChooser([source](QWidget*, const QString&, const QString&, const QString&) { return source; });
    IconStyleDlg::answerNext(1);
    emit m_page->pictureTile()->signalsPressed();
    setImageFileChooser({});
    // The picture name is built from the mood id, here 11, and the tile carries it as soon as the
    // photo is chosen, before the file exists.
    QCOMPARE(m_page->pictureTile()->getIconName(), QString("photo_Mood_11"));
    // a picture of the user's, written on Save
    QVERIFY(!QFile::exists(m_project->projectFolder() + "/photo_Mood_11.png"));

    // closing the style question changes nothing
    IconStyleDlg::answerNext(-1);
    emit m_page->pictureTile()->signalsPressed();
    QCOMPARE(m_page->pictureTile()->getIconName(), QString("photo_Mood_11"));

    m_page->nameEdit()->setText("Mine");
    m_page->checkBox(Page::Light)->setChecked(true);
    m_page->saveButton()->click();
    // Takes only the first two fields, name and picture, as the flags do not matter here.
    QCOMPARE(moodRow(11, kLiving).section(',', 0, 1), QString("Mine,photo_Mood_11"));
    QCOMPARE(QImage(m_project->projectFolder() + "/photo_Mood_11.png").size(), QSize(20, 10));
    // The project folder is shared by all tests and init() does not clean it.
    QFile::remove(m_project->projectFolder() + "/photo_Mood_11.png");
}

// The leftover commands lie either in the room of the new mood or in another one; both must be
// gone in the end, since mood numbers repeat between rooms.
void TestMoodInformation::newMoodStartsEmpty_data()
{
    QTest::addColumn<int>("orphanRoom");
    QTest::newRow("left in this room") << kLiving;
    QTest::newRow("left in another room") << kKitchen;
}

void TestMoodInformation::newMoodStartsEmpty()
{
    QFETCH(int, orphanRoom);
    // Mood 1 is stored with its command; mood 2 was never saved, its commands were left behind.
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood(mood_id,mood_name,mood_icon_name,light_bool,ac1_bool,ac2_bool,"
                                 "floor_heat1_bool,floor_heat2_bool,curtain_bool,audio_bool,diy_bool,room_id) "
                                 "values(1,'Day','moods_1',0,0,0,0,0,0,0,1,?)",
                                 {kLiving}));
    addCommand(1, kLiving, 1, 40);
    addCommand(2, orphanRoom, 1, 41);
    addCommand(2, orphanRoom, 2, 42);
    // the add tile of the room's mood list opens the page for mood 2
    QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    PageSettingRoomManagerMoods tab;
    tab.updatelist(kLiving);
    tab.slotsEdit(0, 0);
    QCOMPARE(pages.count(), 1);
    // The new number is 2, because mood 1 is the only one stored. The orphaned commands do not
    // make number 2 count as taken, so the new mood meets them under its own number.
    QCOMPARE(pages.at(0).at(2).toString(), QString("2-%1").arg(kLiving));
    enter(2, kLiving, "1");
    QVERIFY(m_page->commands().isEmpty());
    m_page->nameEdit()->setText("New");
    m_page->checkBox(Page::Light)->setChecked(true);
    m_page->saveButton()->click();
    // The last flag is 0: had the page adopted the orphans, the mood would have been saved with
    // diy_bool 1.
    QCOMPARE(moodRow(2, kLiving), QString("New,moods_1,1,0,0,0,0,0,0,0"));
    QCOMPARE(count("tbl_mood_command", 2, kLiving), 0);
    QCOMPARE(count("tbl_mood_command", 2, orphanRoom), 0);
    QCOMPARE(count("tbl_mood_command", 1, kLiving), 1);
}

void TestMoodInformation::pictureWrittenOnSave_data()
{
    QTest::addColumn<bool>("saving");
    QTest::addColumn<QSize>("chosenSize");
    // The expected size once Save has run. For the 2000 x 1000 photo the tile needs a scale of
    // 0.25 in width and 0.32 in height; the larger one covers both and gives 640 x 320. The 20 x
    // 10 picture is smaller than the tile and keeps its size.
    QTest::addColumn<QSize>("storedSize");
    QTest::newRow("saved") << true << QSize(20, 10) << QSize(20, 10);
    QTest::newRow("left without Save") << false << QSize(20, 10) << QSize(20, 10);
    // A photo larger than the 500 x 320 tile is kept at the size that still covers it.
    QTest::newRow("saved, a large photo") << true << QSize(2000, 1000) << QSize(640, 320);
}

// Replaces the photo of a stored mood and checks that the file changes on Save and not before. The
// new photo gets the same name, photo_Mood_12, so writing it early would destroy the old one even
// if the user then left the page.
void TestMoodInformation::pictureWrittenOnSave()
{
    QFETCH(bool, saving);
    QFETCH(QSize, chosenSize);
    QFETCH(QSize, storedSize);
    const QString photo = m_project->projectFolder() + "/photo_Mood_12.png";
    // Old and new differ in both size and colour, 8 x 8 blue against red, so the checks can tell
    // which one is in the file.
    QImage old(8, 8, QImage::Format_RGB32);
    old.fill(Qt::blue);
    QVERIFY(old.save(photo, "PNG"));
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood(mood_id,mood_name,mood_icon_name,light_bool,ac1_bool,ac2_bool,"
                                 "floor_heat1_bool,floor_heat2_bool,curtain_bool,audio_bool,diy_bool,room_id) "
                                 "values(12,'Night','photo_Mood_12',1,0,0,0,0,0,0,0,?)",
                                 {kLiving}));
    enter(12, kLiving, "1");

    const QString source = m_project->appFolder() + "/replacement.png";
    QImage replacement(chosenSize, QImage::Format_RGB32);
    replacement.fill(Qt::red);
    QVERIFY(replacement.save(source));
    setImageFileChooser([source](QWidget*, const QString&, const QString&, const QString&) { return source; });
    IconStyleDlg::answerNext(1);
    emit m_page->pictureTile()->signalsPressed();
    setImageFileChooser({});
    QCOMPARE(m_page->pictureTile()->getIconName(), QString("photo_Mood_12"));
    // Chosen, not yet saved: the stored picture is untouched, the tile shows the new one.
    QCOMPARE(QImage(photo).size(), QSize(8, 8));
    // Renders the tile offscreen to see what the user would see, since its icon name is the same
    // before and after the choice. The middle pixel is judged by thresholds, which leaves room for
    // slight differences from drawing.
    QImage shown(m_page->pictureTile()->size(), QImage::Format_RGB32);
    m_page->pictureTile()->render(&shown);
    const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    QVERIFY2(middle.red() > 200 && middle.blue() < 60, qPrintable(middle.name()));

    if (saving)
        m_page->saveButton()->click();
    // Sent in both cases: after Save it must leave the new file alone, and without Save the chosen
    // photo must be dropped and the blue one stay.
    emit gl_socket.signalsPageRemoveMoodsInformation();
    QCOMPARE(QImage(photo).size(), saving ? storedSize : QSize(8, 8));
    QCOMPARE(QImage(photo).pixelColor(0, 0), saving ? QColor(Qt::red) : QColor(Qt::blue));
    QFile::remove(photo);
}

// QTEST_MAIN creates the application object that the widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TestMoodInformation)
#include "tst_mood_information.moc"
