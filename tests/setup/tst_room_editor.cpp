// "Edit Room" inside the main window: tabs, the room's name and picture, and the way back from
// the information pages.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "SetupTestSupport.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialRadioButton.h"
#include "material/QtMaterialTabs.h"
#include "setup/IconSelectDlg.h"
#include "setup/IconStyleDlg.h"
#include "setup/PageSettingRoomManagerBMS.h"
#include "setup/PageSettingRoomManagerBMSInformation.h"
#include "setup/PageSettingRoomManagerEdit.h"
#include "setup/PageSettingRoomManagerEnergyMeter.h"
#include "setup/PageSettingRoomManagerSecurity.h"
#include "setup/PageSettingRoomManagerWeatherStation.h"
#include "setup/SetupPages.h"
#include "setup/UserPicture.h"
#include "shell/MainWindow.h"
#include "shell/OVUMessageBox.h"
#include "shell/ManagerItem.h"
#include "support/PlainPages.h"
#include "support/TestProject.h"

using namespace setuptest;

// A tab built by another library, plugged in through the editor's seam.
class RecordingTab : public QWidget
{
    Q_OBJECT
public:
    explicit RecordingTab(QWidget* parent) : QWidget(parent) {}
    // Keeps each room id it is given, in order, so a test can see which room was loaded last.
    void updatelist(int roomId) { loaded << roomId; }
    // Static because the editor creates the tab itself; the tests can read the list without
    // holding that object. It keeps growing over the whole run, so tests look at its last entry.
    static QList<int> loaded;
};
QList<int> RecordingTab::loaded;

namespace {

// A room that does not exist gives an empty map, whose values read as empty strings, so a
// comparison fails instead of reading past the end.
QVariantMap room(int roomId)
{
    return rows("select * from tbl_room where room_id=?", {roomId}).value(0);
}

} // namespace

// All tests share one main window and one project and run in the order in which they are declared.
// Some rely on what the one before left open: returnKeepsTheTab() expects the last tab to be
// showing, and nameIsWrittenWhenTheEditorIsLeft() expects the editor to hold room 1. Tests that
// change the order or run singly have to set up that state themselves.
class TestRoomEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        screen_cx = 1920;
        // Must come before the window is created, since the window brings its own link with it.
        project.bus();  // the window's link stays on loopback
        registerSetupPages();
        registerPlainPages();
        // The editor takes a tab for "Moods" from outside but refuses one for "Curtains". The tab
        // has to be plugged in before the window below can build its pages.
        QVERIFY(PageSettingRoomManagerEdit::setListTab<RecordingTab>("Moods"));
        QVERIFY(!PageSettingRoomManagerEdit::setListTab<RecordingTab>("Curtains"));
        window.reset(new MainWindow(nullptr));
    }

    void cleanupTestCase()
    {
        // The plugged-in tab is registered with the editor class and not with one window, so
        // deleting the window would not remove it.
        PageSettingRoomManagerEdit::clearTabFactory("Moods");
        // The chooser set in ownPictures() refers to local variables of that test. If a failed
        // check ends the test early, this is what takes the chooser out again.
        setImageFileChooser(nullptr);
        window.reset();
    }

    // Drops dialog answers that a test which failed halfway may have left in the queues.
    void init()
    {
        IconSelectDlg::clearAnswers();
        IconStyleDlg::clearAnswers();
    }

    void opensWithTheFirstTab()
    {
        // Entering with "1" as the last value is the way in from the room list, which starts at
        // the first tab.
        go("Edit Room", "1", "1");
        PageSettingRoomManagerEdit* page = editor();
        QVERIFY(page);
        QVERIFY(page->isVisible());
        QCOMPARE(page->objectName(), QString("PageSettingRoomManagerEdit"));
        QCOMPARE(page->roomId(), 1);
        QCOMPARE(page->roomNameEdit()->text(), QString("Living Room"));
        QCOMPARE(page->pictureTile()->getIconName(), QString("room_1"));
        QCOMPARE(page->pictureTile()->size(), QSize(300, 160));
        QCOMPARE(page->tabBar()->count(), 11);
        QStringList captions;
        for (int i = 0; i < 11; ++i)
            captions << page->tabBar()->tabText(i);
        // The bar must show the captions in the order of tabCaptions(), because tests here address
        // tabs by number: 3 is security, 4 energy meter, 5 the plugged-in tab, 6 weather station
        // and 10 "RUR".
        QCOMPARE(captions, PageSettingRoomManagerEdit::tabCaptions());
        QCOMPARE(captions.first(), QString("Lighting"));
        QCOMPARE(captions.last(), QString("RUR"));
        QCOMPARE(page->visibleTabPage(), page->tabPage(0));
        // The plugged-in tab was loaded with the room.
        QVERIFY(qobject_cast<RecordingTab*>(page->tabPage(5)));
        QCOMPARE(RecordingTab::loaded.last(), 1);
        QVERIFY(qobject_cast<PageSettingRoomManagerEnergyMeter*>(page->tabPage(4)));
        // The built-in tabs have to follow the room as well, not only the plugged-in one. The
        // static cast relies on the check just above.
        QCOMPARE(static_cast<PageSettingRoomManagerEnergyMeter*>(page->tabPage(4))->roomId(), 1);
    }

    void tabsShowTheirPage()
    {
        PageSettingRoomManagerEdit* page = editor();
        // Goes to the last tab, away and back, so that a page shown before is shown again. It ends
        // on tab 10, where the next test begins.
        for (int index : {10, 2, 10}) {
            page->tabBar()->setCurrentIndex(index);
            QCOMPARE(page->visibleTabPage(), page->tabPage(index));
            int shown = 0;
            // isHidden() tells whether a page itself was hidden, regardless of its parents, so the
            // sum counts the pages the editor has left switched on: exactly one.
            for (int i = 0; i < 11; ++i)
                shown += page->tabPage(i)->isHidden() ? 0 : 1;
            QCOMPARE(shown, 1);
        }
    }

    // A new RUR channel: the add tile, the information page, and back to the same tab.
    void returnKeepsTheTab()
    {
        PageSettingRoomManagerEdit* page = editor();
        QCOMPARE(page->visibleTabPage(), page->tabPage(10));
        auto* list = static_cast<PageSettingRoomManagerBMS*>(page->tabPage(10));
        // The room has no channel yet, so the only tile is the one for adding.
        QCOMPARE(list->tiles().size(), 1);
        press(list->tiles().last());
        auto* info = qobject_cast<PageSettingRoomManagerBMSInformation*>(window->findPage("RUR Information"));
        QVERIFY(info);
        QVERIFY(info->isVisible());
        QVERIFY(!page->isVisible());
        // With nothing stored, the first channel gets id 1.
        QCOMPARE(info->bmsId(), 1);
        QCOMPARE(info->roomId(), 1);
        type(info->nameEdit(), "Tank level");
        type(info->subnetEdit(), "1");
        type(info->deviceEdit(), "50");
        type(info->channelEdit(), "2");
        // Saving goes back to "Edit Room" by itself; the test makes no page change of its own
        // here.
        info->saveButton()->click();

        QVERIFY(page->isVisible());
        // Coming back from an information page must not reset the tab, and the list must have been
        // read again: the new channel and the add tile make two.
        QCOMPARE(page->visibleTabPage(), page->tabPage(10));
        QCOMPARE(list->tiles().size(), 2);
        QCOMPARE(list->tiles().first()->getId(), 1);

        // Opening a room from the room list starts at "Lighting" again.
        go("Edit Room", "2", "1");
        QCOMPARE(page->roomNameEdit()->text(), QString("Kitchen"));
        QCOMPARE(page->visibleTabPage(), page->tabPage(0));
        // The kitchen has no channel, so the list must shrink to the add tile, even though its tab
        // is not the one showing.
        QCOMPARE(list->tiles().size(), 1);
        // Puts room 1 back into the editor for the next test.
        go("Edit Room", "1", "1");
    }

    // Leaving the editor is what stores the name; there is no save button in this path. The name
    // has to be in the table before the next page is entered, since that page may read it.
    void nameIsWrittenWhenTheEditorIsLeft()
    {
        PageSettingRoomManagerEdit* page = editor();
        // The quotes check that a name with apostrophes is stored as typed.
        page->roomNameEdit()->setText("Lounge 'east'");
        QString nameWhenEntered;
        // Reads the table at the moment the next page is entered; a look after go() could not tell
        // whether the name was stored in time.
        auto connection = connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this,
                                  [&] { nameWhenEntered = room(1).value("room_name").toString(); });
        go("AC Information", "0", "1");
        // The lambda writes to a local variable, so the connection must not outlive this test.
        disconnect(connection);
        QCOMPARE(nameWhenEntered, QString("Lounge 'east'"));

        // Leaving another page does not touch the room.
        QVERIFY(gl_sqlite3db.execDML("update tbl_room set room_name='Changed elsewhere' where room_id=1"));
        // The editor still holds the old text while another page is open. Had it saved again here,
        // it would have overwritten the name changed behind its back.
        go("Home", "", "");
        QCOMPARE(room(1).value("room_name").toString(), QString("Changed elsewhere"));

        // The name is read afresh on this way in too, although "0" marks a return rather than an
        // opening from the list.
        go("Edit Room", "1", "0");
        QCOMPARE(page->roomNameEdit()->text(), QString("Changed elsewhere"));
        page->roomNameEdit()->setText("Lounge");
        go("Home", "", "");
        QCOMPARE(room(1).value("room_name").toString(), QString("Lounge"));
        QCOMPARE(room(1).value("icon_name").toString(), QString("room_1"));
    }

    // A room keeps a name: an emptied name is not stored, and the user is told.
    void roomKeepsAName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("notices");
        const QStringList kept{"A room needs a name: the room name was not changed!"};
        QTest::newRow("emptied") << "" << "Kitchen" << kept;
        // Spaces alone count as no name, so the stored one stays.
        QTest::newRow("spaces only") << "   " << "Kitchen" << kept;
        QTest::newRow("renamed") << "Scullery" << "Scullery" << QStringList{};
    }

    void roomKeepsAName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QStringList, notices);
        // Each row starts from the same name and picture, whatever the row before has stored.
        QVERIFY(gl_sqlite3db.execDML("update tbl_room set room_name='Kitchen',icon_name='room_1' where room_id=2"));
        go("Edit Room", "2", "1");
        type(editor()->roomNameEdit(), typed);
        // Started after typing, so it catches only what leaving the editor says.
        QSignalSpy told(&gl_socket, &BroadcastSocket::signalsInformation);
        go("Home", "", "");
        QStringList said;
        for (const QList<QVariant>& args : qAsConst(told))
            said << args.at(0).toString();
        // Compares the whole list, so a valid name must also pass without any notice.
        QCOMPARE(said, notices);
        QCOMPARE(room(2).value("room_name").toString(), stored);
        // The picture has to survive in all cases, including the one where the name is refused.
        QCOMPARE(room(2).value("icon_name").toString(), QString("room_1"));
        // Gives the room its usual name back after the "renamed" row.
        QVERIFY(gl_sqlite3db.execDML("update tbl_room set room_name='Kitchen' where room_id=2"));
    }

    void builtInPictures()
    {
        go("Edit Room", "1", "1");
        PageSettingRoomManagerEdit* page = editor();
        // Two dialogs follow each other: 0 in the first leads to the built-in pictures, 1 to a
        // file of the user's own, and -1 stands for closing it. Both answers are queued before the
        // press that opens the dialogs.
        IconStyleDlg::answerNext(0);
        IconSelectDlg::answerNext("room_12");
        emit page->editIcon()->signalsPressed();
        QCOMPARE(page->pictureTile()->getIconName(), QString("room_12"));

        IconStyleDlg::answerNext(-1);  // closed
        emit page->editIcon()->signalsPressed();
        IconStyleDlg::answerNext(0);
        // An empty name is the second dialog closed without a choice, so the tile must keep
        // room_12.
        IconSelectDlg::answerNext(QString());  // closed
        emit page->editIcon()->signalsPressed();
        QCOMPARE(page->pictureTile()->getIconName(), QString("room_12"));

        // Pressing the tile opens the room pictures directly.
        IconSelectDlg::answerNext("room_3");
        click(page->pictureTile());
        QCOMPARE(page->pictureTile()->getIconName(), QString("room_3"));

        // Nothing is written before the editor is left.
        QCOMPARE(room(1).value("icon_name").toString(), QString("room_1"));
        go("Home", "", "");
        QCOMPARE(room(1).value("icon_name").toString(), QString("room_3"));
    }

    // Walks through one successful import and then the ways it can end without one: a file that is
    // no image, a cancelled dialog, a target that cannot be written and a missing project folder.
    // In each of those the tile keeps its picture, and all but the cancel tell the user why.
    void ownPictures()
    {
        go("Edit Room", "1", "1");
        PageSettingRoomManagerEdit* page = editor();
        // The odd size makes the image recognisable: if the stored file still measures 40 by 30,
        // it was neither scaled nor replaced.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString source = project.appFolder() + "/mine.jpg";
        QVERIFY(image.save(source, "JPG"));
        QString chosen = source;
        QString askedCaption, askedFilter;
        // Captures by reference, so assigning to "chosen" later changes the file the next dialog
        // returns. For the same reason the chooser must be taken out before these variables go.
        setImageFileChooser([&](QWidget*, const QString& caption, const QString&, const QString& filter) {
            askedCaption = caption;
            askedFilter = filter;
            return chosen;
        });

        IconStyleDlg::answerNext(1);
        emit page->editIcon()->signalsPressed();
        QCOMPARE(askedCaption, QString("Open"));
        QCOMPARE(askedFilter, QString("Image Files(*.bmp *.png *.gif *.jpg)"));
        // The file is named after the room's id and is stored as PNG although the source is a JPG.
        // The tile holds the same name without folder and ending.
        const QString file = project.projectFolder() + "/photo_Room_1.png";
        QCOMPARE(page->pictureTile()->getIconName(), QString("photo_Room_1"));
        QCOMPARE(QImage(file).size(), QSize(40, 30));

        // A file that is not an image: the old picture stays, and the user is told.
        chosen = project.appFolder() + "/notes.jpg";
        QFile notes(chosen);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a picture");
        notes.close();
        // Set to something other than photo_Room_1, since otherwise a kept picture could not be
        // told from a newly set one.
        page->pictureTile()->setIconName("room_2");
        // This spy stays for the rest of the test, so the counts below add up: 1, still 1 after
        // the cancel, then 2 and 3.
        QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
        IconStyleDlg::answerNext(1);
        emit page->editIcon()->signalsPressed();
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.first().first().toString(), QString("The picture could not be read!"));
        QCOMPARE(page->pictureTile()->getIconName(), QString("room_2"));
        // The picture imported before must not be damaged by the failed attempt.
        QCOMPARE(QImage(file).size(), QSize(40, 30));

        // The dialog cancelled.
        chosen.clear();
        IconStyleDlg::answerNext(1);
        emit page->editIcon()->signalsPressed();
        QCOMPARE(notices.count(), 1);
        QCOMPARE(page->pictureTile()->getIconName(), QString("room_2"));

        // The picture file cannot be written.
        chosen = source;
        go("Edit Room", "2", "1");
        // A folder with the name of the picture file blocks writing it, and this works without
        // changing any access rights.
        QVERIFY(QDir(project.projectFolder()).mkdir("photo_Room_2.png"));
        IconStyleDlg::answerNext(1);
        emit page->editIcon()->signalsPressed();
        QCOMPARE(notices.count(), 2);
        QCOMPARE(notices.last().first().toString(), QString("Failed to save the picture!"));
        QCOMPARE(page->pictureTile()->getIconName(), QString("room_1"));

        // The project's folder is gone.
        const QString aside = project.projectFolder() + "-aside";
        // Moves the folder away for just one press.
        QVERIFY(QDir().rename(project.projectFolder(), aside));
        IconStyleDlg::answerNext(1);
        emit page->editIcon()->signalsPressed();
        // Moved back before the checks, because a failed check ends the test and would leave the
        // later ones without a project folder.
        QVERIFY(QDir().rename(aside, project.projectFolder()));
        QCOMPARE(notices.count(), 3);
        QCOMPARE(notices.last().first().toString(), QString("Lose the dir named Home,please reboot the application!"));
        QCOMPARE(page->pictureTile()->getIconName(), QString("room_1"));

        // The stored picture of room 1 is its own file's name.
        go("Edit Room", "1", "1");
        IconStyleDlg::answerNext(1);
        emit page->editIcon()->signalsPressed();
        // Only leaving the editor writes the new picture name to the room.
        go("Home", "", "");
        QCOMPARE(room(1).value("icon_name").toString(), QString("photo_Room_1"));
        setImageFileChooser(nullptr);
    }

    void failedRoomSaveSaysSo()
    {
        go("Edit Room", "3", "1");
        editor()->roomNameEdit()->setText("Guest room");
        // Set up after the room was opened and renamed, so that it is the save on leaving that
        // fails.
        failWrites("tbl_room");
        QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
        go("Home", "", "");
        // Lifted before the first check; a failed check would otherwise leave tbl_room refusing
        // writes for the tests that follow.
        dropFailures("tbl_room");
        QVERIFY(notices.count() >= 1);
        // Looks for the message among all notices, as leaving the editor may bring up others as
        // well.
        QVERIFY(notices.contains(QList<QVariant>{"Failed to save the room!"}));
        QCOMPARE(room(3).value("room_name").toString(), QString("Bedroom"));
    }

    // Closing the window from "Edit Room" keeps what the open tab holds, as leaving it does.
    void closingKeepsWhatTheOpenTabHolds_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("failing");
        QTest::addColumn<QStringList>("told");  // what the box before closing says
        QTest::newRow("security module") << 3 << false << QStringList{};
        QTest::newRow("weather station") << 6 << false << QStringList{};
        QTest::newRow("weather station, store fails")
            << 6 << true << QStringList{"Failed to save the weather station!"};
    }

    void closingKeepsWhatTheOpenTabHolds()
    {
        QFETCH(int, tab);
        QFETCH(bool, failing);
        QFETCH(QStringList, told);
        const int roomId = 2;
        // With both records gone, whatever is found at the end was written by the closing.
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_security where room_id=?", {roomId}));
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_weather where room_id=?", {roomId}));
        // The row before has closed the window, so it has to be shown again before it can be
        // closed once more.
        window->show();
        go("Edit Room", QString::number(roomId), "1");
        editor()->tabBar()->setCurrentIndex(tab);
        if (tab == 3) {
            auto* security = qobject_cast<PageSettingRoomManagerSecurity*>(editor()->tabPage(3));
            QVERIFY(security);
            // The values are only placed in the fields and nothing is saved by hand, so closing
            // has to store them.
            security->subnetEdit()->setText("1");
            security->deviceEdit()->setText("40");
            security->zoneEdit()->setText("2");
        } else {
            auto* weather = qobject_cast<PageSettingRoomManagerWeatherStation*>(editor()->tabPage(6));
            QVERIFY(weather);
            weather->localButton()->click();
            weather->subnetEdit()->setText("1");
            weather->deviceEdit()->setText("41");
        }
        // From here on the weather station cannot be stored, which the closing window must report
        // in a box.
        if (failing)
            failWrites("tbl_weather");

        // Answers the box shown before the window goes, noting what it says.
        QStringList said;
        // The box has to be answered while close() is still running, which no line after it could
        // do. The timer ticks in the event loop that runs while the box is open.
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, this, [&said] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<OVUMessageBox*>(widget);
                if (box && box->isVisible()) {
                    // Read before the click, because the click closes the box.
                    said << box->textLabel()->text();
                    box->okButton()->click();
                }
            }
        });
        answer.start();
        // The window must agree to close even when the save fails; the user is told but not held
        // back.
        QVERIFY(window->close());
        answer.stop();
        dropFailures("tbl_weather");
        // An empty list also demands that no box appears when all was stored.
        QCOMPARE(said, told);

        if (tab == 3) {
            const QList<QVariantMap> stored = rows("select * from tbl_security where room_id=?", {roomId});
            QCOMPARE(stored.size(), 1);
            QCOMPARE(stored.first().value("subnet_id").toInt(), 1);
            QCOMPARE(stored.first().value("device_id").toInt(), 40);
            // The zone typed into the page ends up in the column area_no.
            QCOMPARE(stored.first().value("area_no").toInt(), 2);
        } else {
            const QList<QVariantMap> stored = rows("select * from tbl_weather where room_id=?", {roomId});
            // After the failed save there must be no record at all, not a partly filled one.
            QCOMPARE(stored.size(), failing ? 0 : 1);
            if (!failing) {
                // Type 0 is what the local button chosen above is stored as.
                QCOMPARE(stored.first().value("type").toInt(), 0);
                QCOMPARE(stored.first().value("subnet_id").toInt(), 1);
                QCOMPARE(stored.first().value("device_id").toInt(), 41);
            }
        }
    }

private:
    // Changes page the way the application does, through gl_socket. The checks follow directly, so
    // the whole change, including the save of the page being left, is over when this returns. For
    // "Edit Room" prm1 is the room, and prm2 is "1" to start at the first tab or "0" on a return.
    void go(const QString& id, const QString& prm1, const QString& prm2)
    {
        emit gl_socket.signalsPageIdChanged(id, id, prm1, prm2);
    }

    // Gives null when the window has no such page or it is of another class.
    PageSettingRoomManagerEdit* editor() const
    {
        return qobject_cast<PageSettingRoomManagerEdit*>(window->findPage("Edit Room"));
    }

    // Declared before the window, so it is destroyed after it: the window never outlives the
    // project whose database it uses.
    TestProject project;
    std::unique_ptr<MainWindow> window;
};

QTEST_MAIN(TestRoomEditor)
#include "tst_room_editor.moc"
