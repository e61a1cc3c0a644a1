/*
 * Fills the mood tables for three rooms and drives the room editor's moods tab through its slots,
 * without a main window. The tab remembers the room last given to updatelist, and the edit and
 * delete slots work on that room, so a list has to be loaded first. Opening a mood only sends a
 * page request over the socket, which a spy picks up, while a delete changes the database, the
 * photo file and the tiles.
 */
#include <QSignalSpy>
#include <QtTest>

#include "link/BroadcastSocket.h"
#include "moods/PageSettingRoomManagerMoods.h"
#include "shell/ManagerItem.h"
#include "store/CppSQLite3DB.h"
#include "support/TestProject.h"

namespace {
// Gives the mood one row in each of the four tables, so a delete that forgets a table is noticed.
void addMood(int moodId, int roomId, const QString& icon)
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood(mood_id,mood_name,mood_icon_name,room_id) values(?,?,?,?)",
                                 {moodId, QString("Mood %1").arg(moodId), icon, roomId}));
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood_light_status(mood_id,light_id,room_id) values(?,1,?)",
                                 {moodId, roomId}));
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood_air_conditioner_status(mood_id,air_conditioner_no,room_id) "
                                 "values(?,0,?)", {moodId, roomId}));
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood_command(command_id,mood_id,room_id) values(1,?,?)",
                                 {moodId, roomId}));
}
int rows(const QString& table, int moodId, int roomId)
{
    return getValueFromDb(QString("select count(*) as n from %1 where mood_id=? and room_id=?").arg(table),
                          {moodId, roomId}, "n");
}
} // namespace

class TestMoodTab : public QObject
{
    Q_OBJECT
private slots:
    void listOpenDelete();
};

void TestMoodTab::listOpenDelete()
{
    TestProject project;
    addMood(1, 1, "moods_1");
    addMood(2, 1, "moods_2");
    addMood(3, 3, "moods_3");
    addMood(6, 3, "moods_6");
    addMood(5, 2, "photo_Mood_5");
    QFile photo(project.projectFolder() + "/photo_Mood_5.png");
    QVERIFY(photo.open(QIODevice::WriteOnly));
    photo.close();

    PageSettingRoomManagerMoods tab;
    tab.updatelist(3);
    // Moods 3 and 6 of room 3 plus the add tile; room 2 below has mood 5 plus the add tile.
    QCOMPARE(tab.tiles().size(), 3);
    tab.updatelist(2);
    QCOMPARE(tab.tiles().size(), 2);
    QCOMPARE(tab.tiles().first()->size(), QSize(300, 160));
    QCOMPARE(tab.tiles().last()->size(), QSize(300, 160));

    QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    // The request joins the mood id and the listed room: 5 in room 2 gives "5-2". The 9 does not
    // appear in it.
    tab.slotsEdit(9, 5);
    QCOMPARE(pages.count(), 1);
    QCOMPARE(pages.at(0).at(0).toString(), QString("Moods Information"));
    QCOMPARE(pages.at(0).at(2).toString(), QString("5-2"));
    QCOMPARE(pages.at(0).at(3).toString(), QString("1"));
    // Mood id 0 asks for a new mood. Ids 1, 2, 3, 5 and 6 are taken across the rooms, so it gets
    // 4, the lowest free one, although room 2 itself holds only mood 5.
    tab.slotsEdit(0, 0);
    QCOMPARE(pages.at(1).at(2).toString(), QString("4-2"));
    QCOMPARE(pages.at(1).at(3).toString(), QString("1"));

    tab.slotsDelete(9, 5);
    for (const QString& table : {"tbl_mood", "tbl_mood_light_status", "tbl_mood_air_conditioner_status",
                                 "tbl_mood_command"})
        QCOMPARE(rows(table, 5, 2), 0);
    QVERIFY(!QFile::exists(project.projectFolder() + "/photo_Mood_5.png"));
    QCOMPARE(rows("tbl_mood_command", 6, 3), 1);
    // The tab has rebuilt its list by itself, and only the add tile is left.
    QCOMPARE(tab.tiles().size(), 1);

    // a failing delete keeps every row
    tab.updatelist(3);
    // The trigger refuses any delete from the command table. Rows of the other tables must then
    // survive too, so the delete has to work as a whole or not at all.
    QVERIFY(gl_sqlite3db.execDML("create trigger keep_commands before delete on tbl_mood_command "
                                 "begin select raise(abort, 'refused'); end"));
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    tab.slotsDelete(9, 6);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(rows("tbl_mood", 6, 3), 1);
    QCOMPARE(rows("tbl_mood_light_status", 6, 3), 1);
}

QTEST_MAIN(TestMoodTab)
#include "tst_mood_tab.moc"
