// The project list project.xml, project names, and the start-up project.

#include "ProjectTestSupport.h"

#include "support/DamagedPages.h"

#include "store/DatabaseCheck.h"
#include "store/DatabaseCloning.h"
#include "store/FileHelpers.h"
#include "store/ProjectArchive.h"
#include "store/RoomRemoval.h"

#include <QDate>
#include <QSignalSpy>

// Drives program start through preInitProject in a fresh Sandbox and reads back what it left:
// project.xml, the project folders, the database and the ProjectStartup report. The usual path is
// box.start(), then preInitProject, which picks a project from the list, creates or checks its
// database and opens it in the global gl_sqlite3db. A restart is played by closing that handle and
// calling preInitProject again. Other tests exercise the list functions, the name rules and the
// guarded folder deletes. Several compare project.xml byte for byte, so a change to its written
// format shows up here.
class TestProjectList : public QObject
{
    Q_OBJECT

private slots:
    // Test mode redirects the standard paths, so code that uses them stays away from the user's
    // own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs after each test and each data row, failed ones included. The handle is global and would
    // otherwise stay open on this sandbox's database into the next test.
    void cleanup() { gl_sqlite3db.close(); }

    void firstStartCreatesHome()
    {
        Sandbox box;
        box.start();
        // Proves that the folder checked below comes from preInitProject and not from the sandbox.
        QVERIFY(!QFileInfo::exists(box.database()));
        QCOMPARE(preInitProject(), QString("Home"));

        QCOMPARE(readAll(box.database() + "project.xml"), QByteArray(freshProjectXml()));
        const QString db = box.database() + "Home/Home.db3";
        QVERIFY(QFileInfo(db).isFile());
        // The mask 0x0077 covers the group and other bits of QFileDevice, so the file and its
        // folder must be open to the owner alone.
        QCOMPARE(QFileInfo(db).permissions() & 0x0077, QFileDevice::Permissions());
        QCOMPARE(QFileInfo(box.database() + "Home").permissions() & 0x0077, QFileDevice::Permissions());
        QCOMPARE(gl_sqlite3db.getTableList().size(), 39);
        for (const char* seeded : {"tbl_log_type", "tbl_message_type", "tbl_message_status", "tbl_fnt_type",
                                   "tbl_fnt_prm1", "tbl_comp2_item", "tbl_comp3_item"})
            QVERIFY2(rowCount(seeded) > 0, seeded);
        QCOMPARE(rowCount("tbl_network"), 1);
        QCOMPARE(rowCount("tbl_room"), 0);
        QString name, version, date;
        QVERIFY(getTextFromDb("select * from tbl_version", "name", name));
        getTextFromDb("select * from tbl_version", "version", version);
        getTextFromDb("select * from tbl_version", "date", date);
        QCOMPARE(name, QString("bms"));
        QCOMPARE(version, QString("3.07"));
        QCOMPARE(date, QDate::currentDate().toString("yyyy-MM-dd"));
    }

    // A second start must open the existing project without seeding it again or rewriting the list
    // and the settings.
    void secondStartReuses()
    {
        Sandbox box;
        box.start();
        preInitProject();
        // This row marks the database: if the next start replaced the file, the room count would
        // be 0 instead of 1.
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) "
                                     "values('Kitchen','x',1,1,1)"));
        const QByteArray list = readAll(box.database() + "project.xml");
        const QByteArray ini = readAll(settingsFilePath());
        gl_sqlite3db.close();

        box.start();
        QCOMPARE(preInitProject(), QString("Home"));
        QCOMPARE(rowCount("tbl_room"), 1);
        QCOMPARE(rowCount("tbl_version"), 1);
        QCOMPARE(rowCount("tbl_network"), 1);
        QCOMPARE(readAll(box.database() + "project.xml"), list);
        QCOMPARE(readAll(settingsFilePath()), ini);
    }

    void listOperations()
    {
        Sandbox box;
        box.start();
        preInitProject();
        const QString xml = box.database() + "project.xml";

        QVERIFY(addProject("Office"));
        // The entry put in beforehand shows that getProjectList appends to the caller's list and
        // does not clear it.
        QStringList list{"keep"};
        QVERIFY(getProjectList(list));
        QCOMPARE(list, (QStringList{"keep", "Home", "Office"}));
        // A new project goes in after the current element, so readers must not expect the project
        // elements to stand together.
        QVERIFY(readAll(xml).indexOf("<current>") < readAll(xml).indexOf("<name>Office</name>"));
        QVERIFY(isProjectExist("Office"));
        QVERIFY(!isProjectExist("office"));

        QString value = "unchanged";
        QVERIFY(getProjectNode("Home", "network_type", value));
        QCOMPARE(value, QString("0"));
        value = "unchanged";
        // Project names are case-sensitive here. The call returns true even when nothing matches
        // and leaves the value alone, so a caller has to preset a default.
        QVERIFY(getProjectNode("home", "network_type", value));
        QCOMPARE(value, QString("unchanged"));
        // The name is not handed out as a setting: the call succeeds, but the value stays as it
        // was.
        QVERIFY(getProjectNode("Home", "name", value));
        QCOMPARE(value, QString("unchanged"));

        QVERIFY(setProjectNode("Home", "electricity_price", "0.25"));
        // The expected file is the fresh list with one price changed and the new project, with its
        // default settings, placed before the closing tag. Every other byte has to stay the same.
        QByteArray expected = QByteArray(freshProjectXml());
        expected.replace("<electricity_price>0.0<", "<electricity_price>0.25<");
        expected.replace("</general>\n",
                         "    <project>\n        <name>Office</name>\n"
                         "        <electricity_price>0.0</electricity_price>\n"
                         "        <indoor_temperature_low>20</indoor_temperature_low>\n"
                         "        <indoor_temperature_high>35</indoor_temperature_high>\n"
                         "        <network_type>0</network_type>\n    </project>\n</general>\n");
        QCOMPARE(readAll(xml), expected);
        // An unknown tag, like an unknown project in the delete below, is a successful no-op: no
        // element is added and the file stays identical.
        QVERIFY(setProjectNode("Home", "no_such_tag", "1"));
        QCOMPARE(readAll(xml), expected);
        QVERIFY(deleteProject("Nobody"));
        QCOMPARE(readAll(xml), expected);

        QVERIFY(setCurrentProject("Office"));
        QString current;
        QVERIFY(getCurrentProject(current));
        QCOMPARE(current, QString("Office"));
        // Unlike the calls above, choosing a project that is not listed fails, and the earlier
        // choice stays.
        QVERIFY(!setCurrentProject("Nobody"));
        QCOMPARE(currentProjectName(), QString("Office"));
    }

    void deletedProjectNeverStaysCurrent()
    {
        Sandbox box;
        box.start();
        preInitProject();
        QVERIFY(addProject("Office"));
        QVERIFY(setCurrentProject("Office"));
        QVERIFY(deleteProject("Office"));
        QCOMPARE(currentProjectName(), QString("Home"));
        // Deleting the last project succeeds too, yet Home is listed and current afterwards, so
        // the caller still has a project to open.
        QVERIFY(deleteProject("Home"));
        QString current;
        QVERIFY(getCurrentProject(current));
        QCOMPARE(current, QString("Home"));
        QStringList list;
        getProjectList(list);
        QCOMPARE(list, QStringList{"Home"});
    }

    void brokenListsFallBackToHome_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("asFolder");
        QTest::newRow("unparsable") << QByteArray("<general><project>") << false;
        QTest::newRow("no project") << QByteArray("<?xml version=\"1.0\"?><general><current><name>Home</name></current></general>") << false;
        // A folder in place of project.xml can be neither read nor overwritten as a file, and that
        // holds whatever rights the test runs with.
        QTest::newRow("unreadable and unwritable") << QByteArray() << true;
        // Joined to the database folder, this name would lead two levels up, to evil in the
        // sandbox root, which is checked below.
        QTest::newRow("current names a path")
            << QByteArray("<general><project><name>Home</name></project><current><name>../../evil</name></current></general>")
            << false;
        // Gone is not in the list, so the start must take the listed Villa and not fall back to
        // Home.
        QTest::newRow("current names a deleted project")
            << QByteArray("<general><project><name>Villa</name></project><current><name>Gone</name></current></general>")
            << false;
    }
    void brokenListsFallBackToHome()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, asFolder);
        Sandbox box;
        box.start();
        QDir().mkpath(box.database());
        if (asFolder)
            QVERIFY(QDir().mkpath(box.database() + "project.xml"));
        else
            QVERIFY(writeAll(box.database() + "project.xml", content));

        const QString name = preInitProject();
        QVERIFY(!name.isEmpty());
        QVERIFY(isValidProjectName(name));
        QVERIFY(QFileInfo(box.database() + name + "/" + name + ".db3").isFile());
        // An empty name put into the pattern folder/name/name.db3 would leave a file called just
        // .db3 here.
        QVERIFY(!QFileInfo::exists(box.database() + ".db3"));
        QVERIFY(!QFileInfo::exists(box.app() + "/evil"));
        QVERIFY(!QFileInfo::exists(box.root.path() + "/evil"));
        // The tag is a plain char pointer; wrapping the other side in QByteArray compares the text
        // and not the addresses.
        if (QTest::currentDataTag() == QByteArray("current names a deleted project"))
            QCOMPARE(name, QString("Villa"));
        else
            QCOMPARE(name, QString("Home"));
        // Only the unparsable list and the one without a project are replaced by a fresh list. The
        // two excluded rows parse and do hold a project, and a folder has no content to compare.
        if (!asFolder && QTest::currentDataTag() != QByteArray("current names a deleted project")
            && QTest::currentDataTag() != QByteArray("current names a path"))
            QCOMPARE(readAll(box.database() + "project.xml"), QByteArray(freshProjectXml()));
    }

    void illegalNamesRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("slash") << "a/b";
        QTest::newRow("backslash") << "a\\b";
        QTest::newRow("dot") << ".";
        QTest::newRow("dotdot") << "..";
        QTest::newRow("up") << "../x";
        QTest::newRow("leading dot") << ".hidden";
        QTest::newRow("control") << QString("a") + QChar(1) + "b";
        QTest::newRow("newline") << "a\nb";
        QTest::newRow("delete") << QString("a") + QChar(0x7f);
        QTest::newRow("blanks") << "   ";
        QTest::newRow("tab and space") << " \t ";
        // Project folders lie beside project.xml, so a project of that name would collide with the
        // list. The next row covers file systems that ignore case.
        QTest::newRow("the list itself") << "project.xml";
        QTest::newRow("the list, other case") << "Project.XML";
        // The database file adds .db3 to the name: 252 + 4 = 256 bytes, one more than the usual
        // limit of 255 for a file name.
        QTest::newRow("too long for a file name") << QString(252, 'a');
        // The limit counts bytes, not characters: 126 letters of two bytes each make 252, and the
        // suffix again brings 256.
        QTest::newRow("too long in UTF-8") << QString(126, QChar(0x00FC));
    }
    void illegalNamesRefused()
    {
        QFETCH(QString, name);
        Sandbox box;
        box.start();
        preInitProject();
        const QByteArray before = readAll(box.database() + "project.xml");

        QVERIFY(!isValidProjectName(name));
        // An empty path is how both path functions report a refused name, so callers must test for
        // it before using the result.
        QVERIFY(projectFolderPath(name).isEmpty());
        QVERIFY(projectDatabasePath(name).isEmpty());
        QVERIFY(!addProject(name));
        QVERIFY(!setCurrentProject(name));
        QString error;
        // One illegal name refuses the whole archive, although Home is fine, and no partial zip is
        // left behind.
        QVERIFY(!compressFolder({"Home", name}, box.root.path() + "/out.zip", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFileInfo::exists(box.root.path() + "/out.zip"));
        QVERIFY(!remove_external_photo(name));
        QCOMPARE(readAll(box.database() + "project.xml"), before);

        // A list whose current entry holds such a name opens "Home", never a path made of it.
        QByteArray hostile = before;
        // The search text has to match the line break and indentation of the written list, or the
        // name would not be swapped in.
        hostile.replace("<current>\n        <name>Home</name>", "<current>\n        <name>" + name.toUtf8() + "</name>");
        QVERIFY(writeAll(box.database() + "project.xml", hostile));
        QCOMPARE(currentProjectName(), QString("Home"));
        QCOMPARE(preInitProject(), QString("Home"));
        // Hidden entries are listed as well, since a name such as .hidden would create a folder
        // that a plain listing leaves out.
        const QStringList top = QDir(box.database()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QCOMPARE(top, (QStringList{"Home", "project.xml"}));
        QVERIFY(QDir(box.root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    == (QStringList{"app", "home"}));
    }

    void legalNamesAccepted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Office";
        QTest::newRow("space") << "My Home";
        QTest::newRow("unicode") << QString::fromUtf8("Wohnung Müller");
        // Only a leading dot is refused; two dots inside a name are not a step up in a path.
        QTest::newRow("inner dots") << "a..b";
        // 251 + 4 for .db3 = 255 bytes, the longest name that still fits.
        QTest::newRow("longest") << QString(251, 'a');
        QTest::newRow("inner blank") << "a b";
    }
    void legalNamesAccepted()
    {
        QFETCH(QString, name);
        QVERIFY(isValidProjectName(name));
    }

    void damagedListMovedAsideAndRebuilt()
    {
        Sandbox box;
        box.start();
        preInitProject();
        QVERIFY(addProject("Office"));
        QVERIFY(QDir().mkpath(box.database() + "Office"));
        // The rebuild finds projects by their folders, and one counts only if it holds a database,
        // so Office gets a copy of Home's.
        QVERIFY(writeAll(box.database() + "Office/Office.db3", readAll(box.database() + "Home/Home.db3")));
        QVERIFY(QDir().mkpath(box.database() + "Empty"));   // no database: not a project
        QVERIFY(setCurrentProject("Office"));
        gl_sqlite3db.close();
        QVERIFY(writeAll(box.database() + "project.xml", "<general><project><name>Home</name>"));

        ProjectStartup report;
        // Office was current before the damage, but that choice was stored only in the list. The
        // rebuilt list therefore starts with Home again.
        QCOMPARE(preInitProject(&report), QString("Home"));
        QVERIFY(report.opened);
        QStringList list;
        QVERIFY(getProjectList(list));
        QCOMPARE(list, (QStringList{"Home", "Office"}));
        // The damaged file is renamed with a suffix and not deleted, so its exact bytes can still
        // be recovered by hand.
        const QStringList aside = QDir(box.database()).entryList({"project.xml.invalid-*"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readAll(box.database() + aside.first()), QByteArray("<general><project><name>Home</name>"));
        // A single notice tells the user both the name of the file set aside and which projects
        // were found again.
        QCOMPARE(report.notices.size(), 1);
        QVERIFY(report.notices.first().contains(aside.first()));
        QVERIFY(report.notices.first().contains("Home, Office"));
    }

    void problemsAreReportedWithTheirPlace()
    {
        // The list cannot be read: it is left alone and the user hears where it is.
        {
            Sandbox box;
            box.start();
            QVERIFY(QDir().mkpath(box.database() + "project.xml"));
            ProjectStartup report;
            QCOMPARE(preInitProject(&report), QString("Home"));
            // An unreadable list does not stop the start: Home is opened, and the problem appears
            // only as a notice.
            QVERIFY(report.opened);
            QCOMPARE(report.notices.size(), 1);
            QVERIFY(report.notices.first().contains(QDir::toNativeSeparators(box.database() + "project.xml")));
            QVERIFY(QFileInfo(box.database() + "project.xml").isDir());
        }
        // The database folder cannot be made: nothing opens, and the user hears why.
        {
            Sandbox box;
            box.start();
            // A plain file where the folder belongs makes creating it fail without depending on
            // access rights.
            QVERIFY(writeAll(box.app() + "/database", "a file in the way"));
            ProjectStartup report;
            // The name comes back even though nothing was opened, so a caller must look at
            // report.opened and not at the returned name.
            QCOMPARE(preInitProject(&report), QString("Home"));
            QVERIFY(!report.opened);
            QVERIFY(!report.notices.isEmpty());
            QVERIFY(report.notices.first().contains(QDir::toNativeSeparators(box.app() + "/database")));
            QCOMPARE(readAll(box.app() + "/database"), QByteArray("a file in the way"));
        }
    }

    void damagedDatabaseIsNotOpenedAtStart()
    {
        Sandbox box;
        box.start();
        preInitProject();
        gl_sqlite3db.close();
        const QString db = box.database() + "Home/Home.db3";
        // The text lacks the header every SQLite file begins with. The start must ask for a format
        // through needsFormat and leave the bytes alone, because formatting would destroy what the
        // user might still rescue.
        QVERIFY(writeAll(db, "not a database at all"));
        ProjectStartup report;
        QCOMPARE(preInitProject(&report), QString("Home"));
        QVERIFY(report.needsFormat);
        QVERIFY(!report.opened);
        QCOMPARE(report.databasePath, db);
        QVERIFY(!gl_sqlite3db.isOpen());
        QCOMPARE(readAll(db), QByteArray("not a database at all"));
    }

    // A damaged page in a table the start reads is found before the database is opened; one in
    // the event log (read on demand) by the whole-file check behind the program.
    void damagedPagesFound_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("atStart");
        QTest::newRow("rooms: at start") << "tbl_room" << true;
        QTest::newRow("network: at start") << "tbl_network" << true;
        QTest::newRow("event log: behind the program") << "tbl_log" << false;
        QTest::newRow("message log: behind the program") << "tbl_message_log" << false;
        QTest::newRow("nothing damaged") << "" << false;
    }
    void damagedPagesFound()
    {
        QFETCH(QString, table);
        QFETCH(bool, atStart);
        Sandbox box;
        box.start();
        preInitProject();
        // Every table holds rows, so that each has a page of its own to damage.
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) "
                                     "values('Kitchen','x',1,1,1)"));
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                                     "values(0,'a','b','c','2999-01-01 00:00:00')"));
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_message_log(recv_time) values('2999-01-01 00:00:00')"));
        // The first start launched a check of its own. It has to end before the file is changed
        // and before the spy is attached, or its signal would be counted below.
        databaseCheck().waitForFinished();
        // SQLite must have let go of the file before its pages are overwritten from outside.
        gl_sqlite3db.close();
        const QString db = box.database() + "Home/Home.db3";
        if (!table.isEmpty())
            QVERIFY(damageTablePages(db, table));

        // The spy has to exist before the start, since the check runs in the background and could
        // finish before a later line connects to it.
        QSignalSpy found(&databaseCheck(), &DatabaseCheck::finished);
        ProjectStartup report;
        preInitProject(&report);
        QCOMPARE(report.damaged, atStart);
        QCOMPARE(report.needsFormat, atStart);
        QCOMPARE(report.opened, !atStart);
        // The whole-file check is launched only once the database has been opened; a start that
        // refuses the file leaves it idle.
        QCOMPARE(databaseCheck().isRunning(), !atStart);
        databaseCheck().waitForFinished();
        if (atStart) {
            QCOMPARE(found.size(), 0);
            return;
        }
        // No event loop is run here, so the signal must have been delivered by the time
        // waitForFinished returns.
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().at(0).toString(), db);
        // The second argument is the verdict, true for an intact file, so it is expected only in
        // the row that damages nothing.
        QCOMPARE(found.first().at(1).toBool(), table.isEmpty());
    }

    void networkStyleIsChecked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("style");
        QTest::newRow("local") << "0" << 0;
        QTest::newRow("cloud") << "1" << 1;
        QTest::newRow("domain") << "2" << 2;
        QTest::newRow("too large") << "7" << 0;
        QTest::newRow("negative") << "-1" << 0;
        // This number exceeds the 32-bit maximum of 2147483647, so it must end as 0 and not as
        // some wrapped value.
        QTest::newRow("huge") << "99999999999" << 0;
        QTest::newRow("text") << "cloud" << 0;
        QTest::newRow("blank") << "" << 0;
    }
    void networkStyleIsChecked()
    {
        QFETCH(QString, text);
        QFETCH(int, style);
        Sandbox box;
        box.start();
        preInitProject();
        // Writing accepts any of these texts. The range 0 to 2 is enforced on reading, where
        // everything else becomes 0, so use projectNetworkStyle and not the raw node.
        QVERIFY(setProjectNode("Home", "network_type", text));
        QCOMPARE(projectNetworkStyle("Home"), style);
    }

    void recursiveDeletesStayInsideDatabase()
    {
        Sandbox box;
        box.start();
        preInitProject();
        QDir().mkpath(box.root.path() + "/outside/sub");
        QVERIFY(writeAll(box.root.path() + "/outside/sub/f", "x"));
        QVERIFY(!removeDirInsideDatabase(box.root.path() + "/outside"));
        // The database folder itself is refused too, as deleting it would take every project and
        // the list along.
        QVERIFY(!removeDirInsideDatabase(box.database()));
        // The text begins inside the database folder but resolves to the app folder above it, so
        // comparing the start of the path is not enough.
        QVERIFY(!removeDirInsideDatabase(box.database() + "Home/../.."));
        QVERIFY(!clearDir(box.root.path() + "/outside"));
        QVERIFY(!clearDir(box.database()));
        QVERIFY(QFileInfo::exists(box.root.path() + "/outside/sub/f"));
        // A link inside the database folder that points outside is removed as a link only.
        QVERIFY(QFile::link(box.root.path() + "/outside", box.database() + "link"));
        // clearDir refuses the link itself, and the files behind it stay.
        QVERIFY(!clearDir(box.database() + "link"));
        QVERIFY(QFileInfo::exists(box.root.path() + "/outside/sub/f"));

        QDir().mkpath(box.database() + "Old/sub");
        QVERIFY(writeAll(box.database() + "Old/sub/f", "x"));
        QVERIFY(writeAll(box.database() + "Old/.keep", "x"));
        // clearDir empties a folder but keeps the folder and its hidden entries, while
        // removeDirInsideDatabase below takes everything, .keep included.
        QVERIFY(clearDir(box.database() + "Old"));
        QVERIFY(QFileInfo::exists(box.database() + "Old/.keep"));
        QVERIFY(!QFileInfo::exists(box.database() + "Old/sub"));
        QVERIFY(removeDirInsideDatabase(box.database() + "Old"));
        QVERIFY(!QFileInfo::exists(box.database() + "Old"));
    }
};

// The guiless main creates only a QCoreApplication, so the tests need no display. The moc include
// below is required because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestProjectList)
#include "tst_project_list.moc"
