// "Light Information": loading and saving the one to four rows of a light.

#include <QSignalSpy>
#include <QtTest>

#include "SetupTestSupport.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLineEdit.h"
#include "setup/IconSelectDlg.h"
#include "setup/PageSettingRoomManagerLightInformation.h"
#include "shell/ManagerItem.h"
#include "support/TestProject.h"

using namespace setuptest;

namespace {

// The lookups in lightRows() and the page entry in enter() share this room, so fixtures stored
// under another room would not be found by them.
const int kRoom = TestProject::kLivingRoom;

// light_id, light_type, remark, subnet, device, channel, us_id, rgb, original_type, version, room
void insertLight(int lightId, int type, const QString& remark, int subnet, int device, int channel, int usId, int rgb,
                 int originalType = 0, const QString& version = QString(""), int room = kRoom)
{
    // QVERIFY returns from this helper alone. The test is marked as failed, but storeLights()
    // carries on with its next insert. Brightness 70 and fade 2 are fixed non-zero values, which
    // lets a row rewritten by a save, where both become 0, be told from an untouched one.
    QVERIFY(gl_sqlite3db.execDML(
        "insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,icon_name_of_light_on,"
        "icon_name_of_light_off,brightness,us_id,fade,rgb,original_type,version,room_id) "
        "values(?,?,?,?,?,?,'light_05_on','light_05_off',70,?,2,?,?,?,?)",
        {lightId, type, remark, subnet, device, channel, usId, rgb, originalType, version, room}));
}

// The stored light: "rgb:type,remark,subnet,device,channel,us_id,brightness,fade,original_type,version"
QStringList lightRows(int lightId)
{
    QStringList out;
    // Ordering by rgb makes the list comparable as a whole; a light that isn't stored gives an
    // empty list. Light 1 reads "0:0,Hall,1,10,1,0,70,2,600,2.1". Chained arg() calls fill the
    // lowest marker left, so remarks in the fixtures must not contain a percent sign followed by a
    // digit.
    for (const QVariantMap& row :
         rows("select * from tbl_light where light_id=? and room_id=? order by rgb", {lightId, kRoom}))
        out << QString("%1:%2,%3,%4,%5,%6,%7,%8,%9,%10,%11")
                   .arg(row.value("rgb").toInt())
                   .arg(row.value("light_type").toInt())
                   .arg(row.value("light_remark").toString())
                   .arg(row.value("subnet_id").toInt())
                   .arg(row.value("device_id").toInt())
                   .arg(row.value("channel").toInt())
                   .arg(row.value("us_id").toInt())
                   .arg(row.value("brightness").toInt())
                   .arg(row.value("fade").toInt())
                   .arg(row.value("original_type").toInt())
                   .arg(row.value("version").toString());
    return out;
}

// The stored lights used by the cases:
//   1 on/off 1-10-1 (device type 600, "2.1")     2 RGBW 1-11-1..4 (types 700)
//   3 scene area 2, scene 5                       4 RGB with rgb 3 missing
//   5 type 3 (not offered)                        6 HSB 1-12-1
void storeLights()
{
    insertLight(1, 0, "Hall", 1, 10, 1, 0, 0, 600, "2.1");
    // Here n is both the channel and the rgb number, and the version ends in it too, so an
    // expected row shows which original it came from.
    for (int n = 1; n <= 4; ++n)
        insertLight(2, 2, "Strip", 1, 11, n, 0, n, 700, QString("3.%1").arg(n));
    // For a scene, the channel column carries the area and us_id the scene number, so this row
    // appears on the page as "2/5".
    insertLight(3, 7, "Evening", 1, 13, 2, 5, 0);
    insertLight(4, 2, "Broken", 1, 15, 1, 0, 1);
    insertLight(4, 2, "Broken", 1, 15, 2, 0, 2);
    insertLight(5, 3, "Odd", 1, 16, 4, 0, 0);
    // saves() never edits this light and compares it at the end of each case, which catches a save
    // that reaches beyond its own light_id.
    insertLight(6, 6, "Colour", 1, 12, 1, 0, 0);
}

} // namespace

// Runs the page against a real tbl_light. init() rebuilds the table and the page for each test,
// enter() sends the signal that makes the page load a light, and the tests then type, click Save
// and compare the stored rows through lightRows(). Success is seen as a page change on gl_socket,
// refusal or failure as an information signal. Light 9 is absent from the fixtures and plays the
// new light.
class TestLightInformationPage : public QObject
{
    Q_OBJECT

private slots:
    // One project serves all tests here; what changes between them is the light table and the
    // page.
    void initTestCase() { m_project.reset(new TestProject); }
    void cleanupTestCase() { m_project.reset(); }

    void init()
    {
        IconSelectDlg::clearAnswers();
        // Comes before storeLights(), because its inserts would fail if failInserts() were still
        // in force.
        dropFailures("tbl_light");
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_light"));
        storeLights();
        m_page.reset(new PageSettingRoomManagerLightInformation("Light Information", "Light Information", nullptr));
        // The page must be shown, since isVisible() is false for any child of a hidden window and
        // the tests use it to tell which fields a type offers.
        m_page->show();
    }

    void cleanup() { m_page.reset(); }

    void builtAsAPage()
    {
        QCOMPARE(m_page->objectName(), QString("PageSettingRoomManagerLightingInformation"));
        QCOMPARE(m_page->windowTitle(), QString("Dialog"));
        QStringList texts;
        QList<int> codes;
        for (int i = 0; i < m_page->typeCombo()->count(); ++i) {
            texts << m_page->typeCombo()->itemText(i);
            codes << m_page->typeCombo()->itemData(i).toInt();
        }
        QCOMPARE(texts, (QStringList{"On/Off", "Adjust", "RGB", "HSB RGB", "Scene", "Dali DT8"}));
        // Codes differ from combo positions after the third entry: "HSB RGB" sits at index 3 but
        // has code 6. Stored types therefore have to go through itemData, not the index.
        QCOMPARE(codes, (QList<int>{0, 1, 2, 6, 7, 8}));
        QCOMPARE(m_page->iconTile()->getIconName(), QString("light_01_on"));
        QCOMPARE(m_page->iconTile()->size(), QSize(192, 192));
    }

    void entryShowsTheStoredLight_data()
    {
        QTest::addColumn<int>("lightId");
        QTest::addColumn<QString>("typeText");
        QTest::addColumn<QString>("name");
        // address 1..4 as "subnet-device-channel", then "area/scene"; "hidden" when not shown
        QTest::addColumn<QStringList>("fields");

        // "--" is a visible address with three empty fields, not a missing one; a hidden address
        // gives "hidden".
        QTest::newRow("new light") << 9 << "On/Off" << ""
                                   << QStringList{"--", "hidden", "hidden", "hidden", "hidden"};
        QTest::newRow("on/off") << 1 << "On/Off" << "Hall"
                                << QStringList{"1-10-1", "hidden", "hidden", "hidden", "hidden"};
        QTest::newRow("rgbw") << 2 << "RGB" << "Strip" << QStringList{"1-11-1", "1-11-2", "1-11-3", "1-11-4", "hidden"};
        // The address ends in a dash because a scene hides the channel field; the stored channel 2
        // appears as the area instead.
        QTest::newRow("scene") << 3 << "Scene" << "Evening" << QStringList{"1-13-", "hidden", "hidden", "hidden", "2/5"};
        // Rows are missing for rgb 3 and 4, yet RGB still shows four addresses and leaves those
        // two blank.
        QTest::newRow("rgb, third row missing")
            << 4 << "RGB" << "Broken" << QStringList{"1-15-1", "1-15-2", "--", "--", "hidden"};
        // Type 3 isn't in the combo, so the page falls back to On/Off but still loads the name and
        // address.
        QTest::newRow("type not offered") << 5 << "On/Off" << "Odd"
                                          << QStringList{"1-16-4", "hidden", "hidden", "hidden", "hidden"};
        QTest::newRow("hsb") << 6 << "HSB RGB" << "Colour"
                             << QStringList{"1-12-1", "hidden", "hidden", "hidden", "hidden"};
    }

    void entryShowsTheStoredLight()
    {
        QFETCH(int, lightId);
        QFETCH(QString, typeText);
        QFETCH(QString, name);
        QFETCH(QStringList, fields);

        // A form left half typed is cleared by the next entry.
        enter(3);
        type(m_page->nameEdit(), "typed");
        type(m_page->areaEdit(), "9");

        enter(lightId);
        QCOMPARE(m_page->lightId(), lightId);
        QCOMPARE(m_page->roomId(), kRoom);
        QCOMPARE(m_page->typeCombo()->currentText(), typeText);
        QCOMPARE(m_page->nameEdit()->text(), name);
        // An empty name marks the new light, which gets the default picture; the stored fixtures
        // all use light_05_on.
        QCOMPARE(m_page->iconTile()->getIconName(), QString(name.isEmpty() ? "light_01_on" : "light_05_on"));
        QStringList shown;
        for (int n = 1; n <= 4; ++n) {
            if (!m_page->subnetEdit(n)->isVisible())
                shown << "hidden";
            else
                shown << m_page->subnetEdit(n)->text() + "-" + m_page->deviceEdit(n)->text() + "-"
                        + (m_page->channelEdit(n)->isVisible() ? m_page->channelEdit(n)->text() : QString());
        }
        shown << (m_page->areaEdit()->isVisible() ? m_page->areaEdit()->text() + "/" + m_page->sceneEdit()->text()
                                                  : QString("hidden"));
        QCOMPARE(shown, fields);
        QCOMPARE(m_page->sceneEdit()->isVisible(), m_page->areaEdit()->isVisible());
        // Channel 1 and the area field exclude each other, as both end up in the channel column.
        QCOMPARE(m_page->channelEdit(1)->isVisible(), !m_page->areaEdit()->isVisible());
    }

    void saves_data()
    {
        QTest::addColumn<int>("lightId");
        QTest::addColumn<QString>("typeText");
        // Typed after entry: "name", then address 1..4 and area/scene as "s-d-c" ("" leaves a field)
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QStringList>("after");

        const QString incomplete = "Please input the complete content!";
        const QStringList hall{"0:0,Hall,1,10,1,0,70,2,600,2.1"};
        // The row ends in a comma because a new light has no version; brightness, fade and
        // original_type are 0.
        QTest::newRow("new on/off") << 9 << "On/Off" << QStringList{"Porch", "1-20-3"} << ""
                                    << QStringList{"0:0,Porch,1,20,3,0,0,0,0,"};
        // The type and name change but 1-10-1 does not, so 600 and "2.1" survive, while brightness
        // and fade go from 70 and 2 to 0. The apostrophe also checks that the name reaches the
        // database intact.
        QTest::newRow("renamed keeps what the device reported")
            << 1 << "Adjust" << QStringList{"Hall's lamp"} << "" << QStringList{"0:1,Hall's lamp,1,10,1,0,0,0,600,2.1"};
        // Channel 1 becomes 2, which is another address, so original_type returns to 0 and the
        // version is emptied.
        QTest::newRow("moved forgets what the device reported")
            << 1 << "On/Off" << QStringList{"", "1-10-2"} << "" << QStringList{"0:0,Hall,1,10,2,0,0,0,0,"};
        // A lone "-" tells saves() to clear the name, since an empty string there means leave it
        // alone. A refused save must leave the row exactly as stored, including 70 and 2.
        QTest::newRow("no name") << 1 << "On/Off" << QStringList{"-"} << incomplete << hall;
        // Channel 0 is refused just like an empty field.
        QTest::newRow("no channel") << 1 << "On/Off" << QStringList{"", "1-10-0"} << incomplete << hall;
        // "1--1" splits into "1", "" and "1", so it is the device that is left empty.
        QTest::newRow("no device") << 1 << "Dali DT8" << QStringList{"", "1--1"} << incomplete << hall;
        // The fourth address is optional: without its channel it is dropped without a notice and
        // three rows are saved.
        QTest::newRow("rgb, address 4 partly given")
            << 9 << "RGB" << QStringList{"Strip 2", "1-30-1", "1-30-2", "1-31-1", "1-31-"} << ""
            << QStringList{"1:2,Strip 2,1,30,1,0,0,0,0,", "2:2,Strip 2,1,30,2,0,0,0,0,", "3:2,Strip 2,1,31,1,0,0,0,0,"};
        QTest::newRow("rgb, all four")
            << 9 << "RGB" << QStringList{"Strip 2", "1-30-1", "1-30-2", "1-31-1", "1-31-2"} << ""
            << QStringList{"1:2,Strip 2,1,30,1,0,0,0,0,", "2:2,Strip 2,1,30,2,0,0,0,0,", "3:2,Strip 2,1,31,1,0,0,0,0,",
                           "4:2,Strip 2,1,31,2,0,0,0,0,"};
        // The first three addresses are required, so the light can't be saved as loaded, and its
        // two rows stay as they were.
        QTest::newRow("rgb, third address missing")
            << 4 << "RGB" << QStringList{} << incomplete
            << QStringList{"1:2,Broken,1,15,1,0,70,2,0,", "2:2,Broken,1,15,2,0,70,2,0,"};
        QTest::newRow("rgb, third address filled")
            << 4 << "RGB" << QStringList{"", "", "", "1-15-3"} << ""
            << QStringList{"1:2,Broken,1,15,1,0,0,0,0,", "2:2,Broken,1,15,2,0,0,0,0,", "3:2,Broken,1,15,3,0,0,0,0,"};
        // Reported values are kept or dropped row by row. Only the third row moves, from 1-11-3 to
        // 1-11-7, and loses 700 and "3.3"; the other three keep theirs.
        QTest::newRow("rgbw, one channel moved")
            << 2 << "RGB" << QStringList{"", "", "", "1-11-7"} << ""
            << QStringList{"1:2,Strip,1,11,1,0,0,0,700,3.1", "2:2,Strip,1,11,2,0,0,0,700,3.2",
                           "3:2,Strip,1,11,7,0,0,0,0,", "4:2,Strip,1,11,4,0,0,0,700,3.4"};
        // Four rows shrink to one with rgb 0. It keeps 700 and "3.1" because the address 1-11-1 is
        // unchanged, even though its rgb number went from 1 to 0.
        QTest::newRow("rgbw becomes a dimmer")
            << 2 << "Adjust" << QStringList{} << "" << QStringList{"0:1,Strip,1,11,1,0,0,0,700,3.1"};
        // Slots 2 to 4 are empty to reach slot 5, which holds area and scene: "3-8" is stored as
        // channel 3 and us_id 8.
        QTest::newRow("scene") << 9 << "Scene" << QStringList{"Dinner", "1-13-", "", "", "", "3-8"} << ""
                               << QStringList{"0:7,Dinner,1,13,3,8,0,0,0,"};
        QTest::newRow("scene needs a scene number")
            << 9 << "Scene" << QStringList{"Dinner", "1-13-", "", "", "", "3-"} << incomplete << QStringList{};
        QTest::newRow("scene, hidden channel not needed")
            << 3 << "Scene" << QStringList{"", "", "", "", "", "4-6"} << ""
            << QStringList{"0:7,Evening,1,13,4,6,0,0,0,"};
        // Saving without any edit still changes the row, turning type 3 into 0, the code of the
        // entry the page fell back to.
        QTest::newRow("type not offered is stored as on/off")
            << 5 << "On/Off" << QStringList{} << "" << QStringList{"0:0,Odd,1,16,4,0,0,0,0,"};
    }

    void saves()
    {
        QFETCH(int, lightId);
        QFETCH(QString, typeText);
        QFETCH(QStringList, typed);
        QFETCH(QString, notice);
        QFETCH(QStringList, after);

        enter(lightId);
        // The type is chosen before typing because it decides which fields are visible, and the
        // channel is typed only where its field is.
        m_page->typeCombo()->setCurrentIndex(m_page->typeCombo()->findText(typeText));
        // value() gives an empty string past the end of the list, so a case with no typed entries
        // saves the light just as it was loaded.
        if (!typed.value(0).isEmpty())
            type(m_page->nameEdit(), typed.value(0) == "-" ? QString() : typed.value(0));
        for (int n = 1; n <= 5 && n < typed.size(); ++n) {
            if (typed[n].isEmpty())
                continue;
            const QStringList parts = typed[n].split('-');
            if (n == 5) {
                type(m_page->areaEdit(), parts.value(0));
                type(m_page->sceneEdit(), parts.value(1));
                continue;
            }
            type(m_page->subnetEdit(n), parts.value(0));
            type(m_page->deviceEdit(n), parts.value(1));
            if (m_page->channelEdit(n)->isVisible())
                type(m_page->channelEdit(n), parts.value(2));
        }

        // The spies start after entry and typing, so they count just what the click on Save
        // causes.
        QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
        QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
        m_page->saveButton()->click();

        QCOMPARE(lightRows(lightId), after);
        if (notice.isEmpty()) {
            QCOMPARE(notices.count(), 0);
            QCOMPARE(pages.count(), 1);
            // A successful save leads back to the "Edit Room" page exactly once.
            QCOMPARE(pages.first(), (QVariantList{"Edit Room", "Edit Room", "1", "0"}));
            // Each row of a light must carry the picture pair, so an RGB light repeats it on three
            // or four rows. Light 9 never had a picture chosen and stores the default with its
            // matching off name.
            for (const QVariantMap& row : rows("select * from tbl_light where light_id=?", {lightId})) {
                QCOMPARE(row.value("icon_name_of_light_on").toString(),
                         QString(lightId == 9 ? "light_01_on" : "light_05_on"));
                QCOMPARE(row.value("icon_name_of_light_off").toString(),
                         QString(lightId == 9 ? "light_01_off" : "light_05_off"));
            }
        } else {
            QCOMPARE(notices.count(), 1);
            QCOMPARE(notices.first().first().toString(), notice);
            QCOMPARE(pages.count(), 0);
        }
        // The other lights are untouched.
        QCOMPARE(lightRows(6), QStringList{"0:6,Colour,1,12,1,0,70,2,0,"});
    }

    // Covers a save that passes the page's checks but is refused by the database: the old rows
    // must all remain, the user is told, and the page stays open.
    void failedSaveKeepsTheLight()
    {
        enter(2);
        // Index 1 is "Adjust", which would reduce the four rows to one. A delete that was not
        // undone after the failed insert would therefore show up in the comparison.
        m_page->typeCombo()->setCurrentIndex(1);
        const QStringList before = lightRows(2);
        failInserts("tbl_light");
        QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
        QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
        m_page->saveButton()->click();
        // Lifted before the comparisons, because a failing QCOMPARE returns at once and would skip
        // it.
        dropFailures("tbl_light");
        QCOMPARE(lightRows(2), before);
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.first().first().toString(), QString("Failed to save the light!"));
        QCOMPARE(pages.count(), 0);
    }

    void numbersStayInRange()
    {
        enter(9);
        // RGB is needed for the fourth address to be on show, and its channel is one of the two
        // fields tried.
        m_page->typeCombo()->setCurrentIndex(m_page->typeCombo()->findText("RGB"));
        for (QLineEdit* edit : {static_cast<QLineEdit*>(m_page->subnetEdit(1)),
                                static_cast<QLineEdit*>(m_page->channelEdit(4))}) {
            type(edit, "300");
            QCOMPARE(edit->text(), QString("255"));
            // The minus sign is dropped instead of the value being raised to the lower limit, so
            // "-5" becomes "5", whereas "300" is capped at 255.
            type(edit, "-5");
            QCOMPARE(edit->text(), QString("5"));
        }
        m_page->typeCombo()->setCurrentIndex(m_page->typeCombo()->findText("Scene"));
        type(m_page->sceneEdit(), "256");
        QCOMPARE(m_page->sceneEdit()->text(), QString("255"));
    }

    void iconChoice_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("another") << "light_52_on" << "light_52_on";
        QTest::newRow("the same") << "light_01_on" << "light_01_on";
        // Closing the picker must leave the tile as it was, not blank it.
        QTest::newRow("closed") << "" << "light_01_on";
    }

    void iconChoice()
    {
        QFETCH(QString, answer);
        QFETCH(QString, shown);
        enter(9);
        // Queued before the press, because the press is what opens the picker.
        IconSelectDlg::answerNext(answer);
        press(m_page->iconTile());
        QCOMPARE(m_page->iconTile()->getIconName(), shown);
        // Nothing is stored before Save.
        QCOMPARE(lightRows(9), QStringList());
    }

    void offIconNames_data()
    {
        QTest::addColumn<QString>("on");
        QTest::addColumn<QString>("off");
        QTest::newRow("light") << "light_01_on" << "light_01_off";
        // What follows "_on" is discarded along with it: "light_on_blue" becomes "light_off", not
        // "light_off_blue".
        QTest::newRow("tail dropped") << "light_on_blue" << "light_off";
        // A name without "_on" comes back unchanged, so both states then share one picture.
        QTest::newRow("no on") << "lamp" << "lamp";
    }

    void offIconNames()
    {
        QFETCH(QString, on);
        QFETCH(QString, off);
        QCOMPARE(PageSettingRoomManagerLightInformation::offIconName(on), off);
    }

private:
    // Goes through the same global socket the page listens to, with both ids sent as text. The
    // connection has to deliver at once, as the tests read the fields straight after this call.
    void enter(int lightId) { emit gl_socket.signalsPageEnter(QString::number(lightId), QString::number(kRoom)); }

    // Declared before m_page, so if both are still set at destruction, the page goes first and the
    // project it works on last.
    QScopedPointer<TestProject> m_project;
    QScopedPointer<PageSettingRoomManagerLightInformation> m_page;
};

QTEST_MAIN(TestLightInformationPage)
#include "tst_light_information_page.moc"
