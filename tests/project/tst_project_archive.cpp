// Packing and unpacking project archives, checked with the zip and unzip tools.

#include "ProjectTestSupport.h"
#include "support/DatabaseChecks.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include "store/ProjectArchive.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

namespace {

// The room names of a project database, read on a connection of its own.
QStringList roomNames(const QString& file)
{
    QStringList names;
    {
        // The connection and its query live in an inner scope, because removeDatabase expects that
        // no object still uses the connection. Outside the scope, Qt would warn and the connection
        // name would not be released properly.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "room_names");
        db.setDatabaseName(file);
        // A database that cannot be opened, or has no such table, gives an empty list, which fails
        // the callers' comparison with "Kitchen".
        if (db.open()) {
            QSqlQuery query(db);
            query.exec("select room_name from tbl_room order by id");
            while (query.next())
                names.append(query.value(0).toString());
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase("room_names");
    return names;
}

// Relative path → content hash of every entry below a folder (hidden ones included).
QMap<QString, QByteArray> tree(const QString& folder)
{
    // Two of these maps are equal only when the same paths exist with the same kind and content,
    // so a map taken before and one taken after a call show that nothing was added, lost or
    // changed. Permissions and times are not part of it.
    QMap<QString, QByteArray> map;
    // QDir::System brings in broken links as well. Without FollowSymlinks the walk lists a linked
    // folder but does not go into it.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString rel = QDir(folder).relativeFilePath(path);
        // Asked before isDir, which follows links and would report a link to a folder as a plain
        // folder.
        if (info.isSymLink())
            map[rel] = "link:" + info.symLinkTarget().toUtf8();
        else if (info.isDir())
            map[rel] = "dir";
        else
            map[rel] = QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha1).toHex();
    }
    return map;
}

// Starts the program without a shell, so the arguments need no quoting. -1 stands for a tool that
// could not be started or took more than a minute; callers compare the result with 0, so a missing
// tool fails the test.
int run(const QString& program, const QStringList& args, const QString& dir, QByteArray* out = nullptr)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return -1;
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitCode();
}

struct ZipEntry {
    QString name;
    QByteArray data;
};

// Takes names and contents from memory, so an archive can hold an entry such as "../evil.txt"
// without any file of that name on disk.
bool writeZip(const QString& path, const QVector<ZipEntry>& entries)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const ZipEntry& e : entries) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(e.name)))
            return false;
        file.write(e.data);
        file.close();
    }
    zip.close();
    // The error is read after close, because closing writes the central directory and can itself
    // fail.
    return zip.getZipError() == 0;
}

} // namespace

// Tests start a Sandbox, fill it through makeHome and then pack, import or install an archive in
// it. initTestCase sends all temporary folders to one place; cleanup, which runs after each test,
// resets the global limits and checks that this place is empty again.
class TestProjectArchive : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    // The folder TMPDIR points at. It lies one level below m_tmp, so something written beside it
    // would still land inside m_tmp, where a test can look for it.
    QString m_tmpPath;
    // The bytes of a valid project database, taken from Home by makeHome. Tests put them into
    // archives they build by hand.
    QByteArray m_db;

    // A sandbox whose Home project holds its database, a picture, a sub-folder and a hidden file.
    void makeHome(Sandbox& box)
    {
        box.start();
        // Needs the folders set by start. It creates Home and leaves its database open in
        // gl_sqlite3db, which the insert below uses.
        preInitProject();
        gl_sqlite3db.execDML("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) "
                             "values('Kitchen','photo_Room_1',1,1,1)");
        // Closed before the file is read into m_db at the end, so that the copy holds the finished
        // database with the Kitchen row.
        gl_sqlite3db.close();
        const QString home = projectFolderPath("Home");
        QVERIFY(writeAll(home + "/photo_Room_1.png", QByteArray(3000, 'p')));
        QVERIFY(QDir().mkpath(home + "/sub"));
        QVERIFY(writeAll(home + "/sub/deep.txt", "deep"));
        QVERIFY(writeAll(home + "/.hidden", "hidden"));
        m_db = readAll(projectDatabasePath("Home"));
    }

private slots:
    void initTestCase()
    {
        // Test mode moves Qt's standard paths away from the user's real settings and data.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_tmp.isValid());
        // Every temporary folder of the store goes here, so that leftovers are seen.
        m_tmpPath = m_tmp.path() + "/tmp";
        QVERIFY(QDir().mkpath(m_tmpPath));
        // The sandboxes' own folders land here too. They are removed when the test function
        // returns, which is before cleanup looks.
        qputenv("TMPDIR", m_tmpPath.toUtf8());
    }
    void cleanup()
    {
        gl_sqlite3db.close();
        // Some tests set small limits, and these are global. The qint64 keeps the product from
        // overflowing: 2 × 1024³ is 2147483648, one more than a 32-bit int holds.
        setArchiveLimits(10000, qint64(2) * 1024 * 1024 * 1024);
        QVERIFY(QDir(m_tmpPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }

    void packedProjectReadByUnzip()
    {
        Sandbox box;
        makeHome(box);
        const QString zip = box.root.path() + "/out.zip";
        QString error;
        // There is no Office project in this sandbox. An unknown name is passed over without an
        // error as long as another one can be packed; nothingToPackIsAFailure covers the case
        // where none can.
        QVERIFY(compressFolder({"Home", "Office"}, zip, &error));
        QVERIFY(error.isEmpty());

        QByteArray listing;
        QCOMPARE(run("unzip", {"-l", zip}, box.root.path(), &listing), 0);
        QVERIFY(listing.contains("Home/Home.db3"));
        QVERIFY(listing.contains("Home/photo_Room_1.png"));
        QVERIFY(listing.contains("Home/sub/deep.txt"));
        QVERIFY(!listing.contains(".hidden"));
        QVERIFY(!listing.contains("Office"));

        const QString out = box.root.path() + "/unzipped";
        QCOMPARE(run("unzip", {"-q", zip, "-d", out}, box.root.path()), 0);
        // The project folder itself is the expectation. What is meant to differ is taken out of
        // both maps by name, so any other difference fails the comparison.
        QMap<QString, QByteArray> expected = tree(projectFolderPath("Home"));
        expected.remove(".hidden");
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Home"});
        // The database is copied through SQLite: the same content, not the same bytes.
        QMap<QString, QByteArray> unpacked = tree(out + "/Home");
        QVERIFY(unpacked.contains("Home.db3"));
        unpacked.remove("Home.db3");
        // The project's settings from the list travel beside the folder's files.
        QVERIFY(unpacked.contains("project_information.xml"));
        unpacked.remove("project_information.xml");
        expected.remove("Home.db3");
        QCOMPARE(unpacked, expected);
        QCOMPARE(roomNames(out + "/Home/Home.db3"), QStringList{"Kitchen"});
    }

    void goodArchiveRoundTrips()
    {
        Sandbox box;
        makeHome(box);
        const QString zip = box.root.path() + "/home.zip";
        QVERIFY(compressFolder({"Home"}, zip));
        // Taken before the folder is changed below, so it describes what went into the archive.
        QMap<QString, QByteArray> expected = tree(projectFolderPath("Home"));
        // The project is replaced whole: what the archive does not hold (a hidden file, an old
        // journal) does not stay beside the new database. The database itself was copied
        // through SQLite and is compared by content.
        expected.remove(".hidden");
        expected.remove("Home.db3");
        // Written after the expected tree was taken, so a journal that survives the install fails
        // the comparison further down.
        QVERIFY(writeAll(projectDatabasePath("Home") + "-journal", "stale"));

        // One file is removed and the next is altered: the install has to bring back both from the
        // archive.
        QVERIFY(QFile::remove(projectFolderPath("Home") + "/photo_Room_1.png"));
        QVERIFY(writeAll(projectFolderPath("Home") + "/sub/deep.txt", "changed"));
        // Starts with an entry to show that the call replaces the list and does not append to it.
        QStringList projects{"stale"};
        QString error;
        QVERIFY2(decompressProjects(zip, projects, error), qPrintable(error));
        QCOMPARE(projects, QStringList{"Home"});
        QMap<QString, QByteArray> installed = tree(projectFolderPath("Home"));
        QVERIFY(installed.contains("Home.db3"));
        installed.remove("Home.db3");
        QCOMPARE(installed, expected);
        QCOMPARE(roomNames(projectDatabasePath("Home")), QStringList{"Kitchen"});
        QVERIFY(isLegalFormat(projectDatabasePath("Home")));

        // An archive made by the zip tool is read the same way.
        const QString src = box.root.path() + "/src";
        QVERIFY(QDir().mkpath(src + "/Villa"));
        QVERIFY(writeAll(src + "/Villa/Villa.db3", m_db));
        QCOMPARE(run("zip", {"-q", "-r", box.root.path() + "/villa.zip", "Villa"}, src), 0);
        QVERIFY2(decompressProjects(box.root.path() + "/villa.zip", projects, error), qPrintable(error));
        QCOMPARE(projects, QStringList{"Villa"});
        // Here the bytes are equal, unlike in an archive made by compressFolder: the zip tool
        // stored a plain copy, and the install puts it in place unchanged.
        QCOMPARE(readAll(projectDatabasePath("Villa")), m_db);
        // An imported project is private like one made here: folder 0700, database 0600.
        for (const char* name : {"Home", "Villa"}) {
            // Qt keeps the group's rights in 0x0070 and those of others in 0x0007. The mask picks
            // both, and the result must be empty, so only the owner has access.
            QCOMPARE(QFileInfo(projectFolderPath(name)).permissions() & 0x0077, QFileDevice::Permissions());
            QCOMPARE(QFileInfo(projectDatabasePath(name)).permissions() & 0x0077, QFileDevice::Permissions());
        }
    }

    // The sender's electricity price and indoor range travel with the project: its archive
    // holds them in one more plain file of the project folder (every entry still lies in the
    // project's folder, so the same import rules take it), and an archive without that file,
    // or with values that are no price or range, gives the default texts.
    void projectSettingsTravel_data()
    {
        QTest::addColumn<QString>("edit");   // what is done to the written archive
        QTest::addColumn<QByteArray>("carried");
        QTest::addColumn<QStringList>("expected");
        // An empty edit leaves the archive as the sender wrote it. The three values are those set
        // in the test body.
        QTest::newRow("sender values") << "" << QByteArray() << QStringList{"0.27", "18", "26"};
        QTest::newRow("without the addition") << "drop" << QByteArray() << QStringList{"0.0", "20", "35"};
        // "1e3" would pass a number parser but is not written as plain digits, and a range from 30
        // down to 10 is upside down, so all three values fall back to the defaults.
        QTest::newRow("bad values") << "replace"
                                    << QByteArray("<project><electricity_price>1e3</electricity_price>"
                                                  "<indoor_temperature_low>30</indoor_temperature_low>"
                                                  "<indoor_temperature_high>10</indoor_temperature_high></project>")
                                    << QStringList{"0.0", "20", "35"};
        // Price and range are judged apart: the bad price becomes 0.0 while the range from -5 to
        // 40 is kept.
        QTest::newRow("bad price only") << "replace"
                                        << QByteArray("<project><electricity_price>abc</electricity_price>"
                                                      "<indoor_temperature_low>-5</indoor_temperature_low>"
                                                      "<indoor_temperature_high>40</indoor_temperature_high></project>")
                                        << QStringList{"0.0", "-5", "40"};
        QTest::newRow("not xml") << "replace" << QByteArray("<project") << QStringList{"0.0", "20", "35"};
        // A price as the project information page's field takes it: at most 9 digits before
        // the point and 4 after.
        const auto withPrice = [](const QByteArray& price) {
            // The range is valid in each of these rows, so the price alone decides the outcome.
            return "<project><electricity_price>" + price + "</electricity_price>"
                   "<indoor_temperature_low>-5</indoor_temperature_low>"
                   "<indoor_temperature_high>40</indoor_temperature_high></project>";
        };
        // 401 nines lie far beyond the largest double, about 1.8e308, so this price fails as a
        // number and not only by its length.
        QTest::newRow("price of 401 digits") << "replace" << withPrice(QByteArray(401, '9'))
                                             << QStringList{"0.0", "-5", "40"};
        QTest::newRow("price of 10 digits") << "replace" << withPrice("1234567890") << QStringList{"0.0", "-5", "40"};
        QTest::newRow("price with 5 decimals") << "replace" << withPrice("0.12345") << QStringList{"0.0", "-5", "40"};
        QTest::newRow("price with a sign") << "replace" << withPrice("-1") << QStringList{"0.0", "-5", "40"};
        // Nine digits before the point and four after it fill the rule exactly. The two rows with
        // 10 digits and 5 decimals each go one step over.
        QTest::newRow("largest price") << "replace" << withPrice("999999999.9999")
                                       << QStringList{"999999999.9999", "-5", "40"};
        // The price is kept as the text it came in: ".25" does not turn into "0.25".
        QTest::newRow("price with a leading point") << "replace" << withPrice(".25") << QStringList{".25", "-5", "40"};
    }
    void projectSettingsTravel()
    {
        QFETCH(QString, edit);
        QFETCH(QByteArray, carried);
        QFETCH(QStringList, expected);
        // In the order of the values in a row's expected list, because the two are compared
        // position by position.
        const QStringList nodes{"electricity_price", "indoor_temperature_low", "indoor_temperature_high"};
        const QString file = "Home/project_information.xml";
        QTemporaryDir out;
        const QString zip = out.path() + "/home.zip";
        {
            // The sender's sandbox is deleted at the end of this block, so the receiver can have
            // the values from the archive only. The archive itself is kept in a folder that
            // outlives the block.
            Sandbox sender;
            makeHome(sender);
            QVERIFY(setProjectNode("Home", nodes[0], "0.27"));
            QVERIFY(setProjectNode("Home", nodes[1], "18"));
            QVERIFY(setProjectNode("Home", nodes[2], "26"));
            QVERIFY(compressFolder({"Home"}, zip));
        }
        if (edit == "drop") {
            // With -d the zip tool deletes the entry. Called with just a path, as in the other
            // branch, it replaces the entry of that name, which is why the new file is laid out
            // under a Home folder.
            QCOMPARE(run("zip", {"-q", "-d", zip, file}, out.path()), 0);
        } else if (edit == "replace") {
            QVERIFY(QDir().mkpath(out.path() + "/Home"));
            QVERIFY(writeAll(out.path() + "/" + file, carried));
            QCOMPARE(run("zip", {"-q", zip, file}, out.path()), 0);
        }
        QByteArray listing;
        // -Z1 prints bare entry names, one to a line and with no header, so splitting at the line
        // breaks gives the list.
        QCOMPARE(run("unzip", {"-Z1", zip}, out.path(), &listing), 0);
        const QStringList entries = QString::fromUtf8(listing).split('\n', Qt::SkipEmptyParts);
        // Confirms that the edit reached the archive before its effect is judged.
        QCOMPARE(entries.contains(file), edit != "drop");
        QVERIFY(entries.contains("Home/Home.db3"));
        for (const QString& entry : entries)
            QVERIFY2(entry.startsWith("Home/"), qPrintable(entry));

        // A fresh program home: the import adds the project beside its own Home, and an
        // install replaces its Home.
        Sandbox receiver;
        // Moves the store's global folders to the receiver, so the calls from here on no longer
        // concern the sender.
        receiver.start();
        preInitProject();
        gl_sqlite3db.close();
        QStringList projects;
        QString error;
        QVERIFY2(importProjects(zip, projects, error), qPrintable(error));
        QCOMPARE(projects, QStringList{"Home_1"});
        QVERIFY2(decompressProjects(zip, projects, error), qPrintable(error));
        QCOMPARE(projects, QStringList{"Home"});
        for (const char* name : {"Home_1", "Home"}) {
            QStringList values;
            for (const QString& node : nodes) {
                QString value;
                QVERIFY(getProjectNode(name, node, value));
                values.append(value);
            }
            QCOMPARE(values, expected);
            QVERIFY(isLegalFormat(projectDatabasePath(name)));
            gl_sqlite3db.close();
            // The file only carries the values. They are read through the project list above, and
            // the file must not stay in the project folder.
            QVERIFY(!QFileInfo::exists(projectFolderPath(name) + "/project_information.xml"));
        }
    }

    // Received projects never replace one: a taken name counts up "_n", also against names
    // given earlier in the same archive, and the database is renamed with the folder.
    void importRenamesOnClash()
    {
        Sandbox box;
        makeHome(box);
        const QString src = box.root.path() + "/src";
        const QByteArray first = m_db;
        QVERIFY(QDir().mkpath(src + "/Home"));
        // Home exists here, so the received Home becomes Home_1. That takes the name of the
        // archive's second project, which then has to become Home_1_1.
        QVERIFY(QDir().mkpath(src + "/Home_1"));
        QVERIFY(writeAll(src + "/Home/Home.db3", first));
        QVERIFY(writeAll(src + "/Home/photo_Room_1.png", "received"));
        QVERIFY(writeAll(src + "/Home_1/Home_1.db3", first));
        QVERIFY(writeAll(src + "/Home_1/mark.txt", "second"));
        // Sits beside the project folders, outside any project. The import still succeeds and must
        // not copy it into the database folder.
        QVERIFY(writeAll(src + "/notes.txt", "a plain file at the top is left out"));
        const QString zip = box.root.path() + "/two.zip";
        QCOMPARE(run("zip", {"-q", "-r", zip, "Home", "Home_1", "notes.txt"}, src), 0);

        const QByteArray homeBefore = readAll(projectDatabasePath("Home"));
        QStringList projects;
        QString error;
        QVERIFY2(importProjects(zip, projects, error), qPrintable(error));
        QCOMPARE(projects, QStringList({"Home_1", "Home_1_1"}));
        QStringList list;
        getProjectList(list);
        QCOMPARE(list, QStringList({"Home", "Home_1", "Home_1_1"}));
        QCOMPARE(readAll(projectDatabasePath("Home")), homeBefore);
        QCOMPARE(readAll(projectFolderPath("Home_1") + "/photo_Room_1.png"), QByteArray("received"));
        QVERIFY(isLegalFormat(projectDatabasePath("Home_1")));
        // A project's database carries the name of its folder, so Home.db3 must be gone from
        // Home_1 and not just copied under the new name.
        QVERIFY(!QFileInfo::exists(projectFolderPath("Home_1") + "/Home.db3"));
        QCOMPARE(readAll(projectFolderPath("Home_1_1") + "/mark.txt"), QByteArray("second"));
        QVERIFY(isLegalFormat(projectDatabasePath("Home_1_1")));
        QVERIFY(!QFileInfo::exists(projectFolderPath("Home_1_1") + "/Home_1.db3"));
        QVERIFY(!QFileInfo::exists(box.database() + "notes.txt"));
        QCOMPARE(QFileInfo(projectFolderPath("Home_1")).permissions() & 0x0077, QFileDevice::Permissions());
    }

    // A folder left behind by a project no longer on the list is not taken over: its files
    // (pictures, a database log) never mix into the received project.
    void importKeepsClearOfUnlistedFolders()
    {
        Sandbox box;
        makeHome(box);
        // Exists on disk only and is not on the project list, so a check against the list alone
        // would find the name Villa free.
        const QString left = projectFolderPath("Villa");
        QVERIFY(QDir().mkpath(left));
        QVERIFY(writeAll(left + "/photo_Room_9.png", "old picture"));
        // SQLite takes a -wal file beside a database of the same name for that database's pending
        // changes. A received Villa.db3 placed in this folder would meet a log that is not its
        // own.
        QVERIFY(writeAll(left + "/Villa.db3-wal", "old log"));
        const QString src = box.root.path() + "/src";
        QVERIFY(QDir().mkpath(src + "/Villa"));
        QVERIFY(writeAll(src + "/Villa/Villa.db3", m_db));
        const QString zip = box.root.path() + "/villa.zip";
        QCOMPARE(run("zip", {"-q", "-r", zip, "Villa"}, src), 0);

        QStringList projects;
        QString error;
        QVERIFY2(importProjects(zip, projects, error), qPrintable(error));
        QCOMPARE(projects, QStringList({"Villa_1"}));
        const QStringList files = QDir(projectFolderPath("Villa_1"))
                                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // Hidden entries are included, so the new folder holds the renamed database and nothing
        // else.
        QCOMPARE(files, QStringList({"Villa_1.db3"}));
        QCOMPARE(readAll(left + "/photo_Room_9.png"), QByteArray("old picture"));
        QCOMPARE(readAll(left + "/Villa.db3-wal"), QByteArray("old log"));
        QCOMPARE(roomNames(projectDatabasePath("Villa_1")), QStringList({"Kitchen"}));
    }

    // An import killed at any step is all or nothing once the program starts again: both
    // projects listed and in place, or neither, and no staging folder left.
    void killedImportIsAllOrNothing_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("applied");
        QTest::newRow("first project staged") << "staged Villa" << false;
        QTest::newRow("second project staged") << "staged Attic" << false;
        // Writing the list is the dividing line. An import killed before it is discarded at the
        // next start; one killed after it is completed then from the staged files.
        QTest::newRow("list written") << "listed" << true;
        QTest::newRow("first project placed") << "placed Villa" << true;
        QTest::newRow("second project placed") << "placed Attic" << true;
        QTest::newRow("not killed") << "" << true;
    }
    void killedImportIsAllOrNothing()
    {
        QFETCH(QString, step);
        QFETCH(bool, applied);
        Sandbox box;
        makeHome(box);
        const QString src = box.root.path() + "/src";
        for (const char* name : {"Villa", "Attic"}) {
            QVERIFY(QDir().mkpath(src + "/" + name));
            QVERIFY(writeAll(src + "/" + name + "/" + name + ".db3", m_db));
            // The picture holds its project's name, so files placed in the wrong project would
            // show.
            QVERIFY(writeAll(src + "/" + name + "/photo_Room_1.png", name));
        }
        const QString zip = box.root.path() + "/two.zip";
        QCOMPARE(run("zip", {"-q", "-r", zip, "Villa", "Attic"}, src), 0);
        // Hidden entries are included so that a leftover staging folder shows whatever its name,
        // and both lists are sorted so that they compare by content alone.
        const auto entries = [&box] {
            QStringList names =
                QDir(box.database()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            names.sort();
            return names;
        };
        const QStringList before = entries();

        QProcess helper;
        // SIGKILL cannot be caught and would end the test program too, so the import runs in a
        // process of its own. It gets this sandbox's folders and works on the same files.
        helper.start(IMPORT_KILL_HELPER, {box.app(), box.home(), zip, step});
        QVERIFY(helper.waitForFinished(60000));
        if (step.isEmpty()) {
            QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
            QCOMPARE(helper.exitCode(), 0);
        } else {
            // A normal exit would mean that the named step was never reached, and the row would
            // prove nothing.
            QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
        }

        // The next start.
        preInitProject();
        gl_sqlite3db.close();
        QStringList list;
        QVERIFY(getProjectList(list));
        if (applied) {
            // Attic comes before Villa here, although the archive was given them the other way
            // round.
            QCOMPARE(list, QStringList({"Home", "Attic", "Villa"}));
            QStringList expected = before + QStringList{"Villa", "Attic"};
            expected.sort();
            QCOMPARE(entries(), expected);
            for (const char* name : {"Villa", "Attic"}) {
                QVERIFY(isLegalFormat(projectDatabasePath(name)));
                gl_sqlite3db.close();
                QCOMPARE(readAll(projectFolderPath(name) + "/photo_Room_1.png"), QByteArray(name));
            }
        } else {
            QCOMPARE(list, QStringList({"Home"}));
            // Equality with the earlier listing also shows that the staging folder is gone.
            QCOMPARE(entries(), before);
        }
    }

    // A staging folder left by a killed import that holds a link anywhere moves nothing into
    // place at the next start, even for a listed project: it is dropped and named.
    void stagedLinkNeverPlaced_data()
    {
        QTest::addColumn<QString>("link");     // inside the staging folder; "" for none
        QTest::addColumn<bool>("toFolder");    // the link leads to the outside folder, else to a file there
        QTest::newRow("project folder is a link") << "Villa" << true;
        QTest::newRow("database is a link") << "Villa/Villa.db3" << false;
        QTest::newRow("link deep inside") << "Villa/sub/deeper/photo.png" << false;
        QTest::newRow("link to a folder inside") << "Villa/sub/pictures" << true;
        QTest::newRow("no link") << "" << false;
    }
    void stagedLinkNeverPlaced()
    {
        QFETCH(QString, link);
        QFETCH(bool, toFolder);
        Sandbox box;
        makeHome(box);
        // Puts Villa on the list without a folder, which is the state an import leaves when it is
        // killed after "listed" and before "placed".
        QVERIFY(addProjects({"Villa"}));
        const QString outside = box.root.path() + "/elsewhere";
        QVERIFY(QDir().mkpath(outside));
        // The outside folder holds a valid database, so missing content cannot be what stops a
        // linked project from being placed.
        QVERIFY(writeAll(outside + "/Villa.db3", m_db));
        const QMap<QString, QByteArray> outsideBefore = tree(outside);

        // Built by hand under the store's own prefix, so that the next start takes it for the
        // remains of an import.
        const QString staging = box.database() + kImportStagingPrefix + "x1y2z3";
        const QString villa = staging + "/Villa";
        QVERIFY(QDir().mkpath(staging));
        // Creating a link fails when its name is taken. So nothing is made at Villa when the
        // project folder is the link, and no database is written when Villa.db3 is the link.
        if (link != "Villa") {
            QVERIFY(QDir().mkpath(villa + "/sub/deeper"));
            if (link != "Villa/Villa.db3")
                QVERIFY(writeAll(villa + "/Villa.db3", m_db));
        }
        if (!link.isEmpty())
            QVERIFY(QFile::link(toFolder ? outside : outside + "/Villa.db3", staging + "/" + link));

        ProjectStartup report;
        preInitProject(&report);
        gl_sqlite3db.close();
        // exists follows links and is false for a broken one, so isSymLink is asked as well.
        QVERIFY(!QFileInfo::exists(staging) && !QFileInfo(staging).isSymLink());
        QCOMPARE(tree(outside), outsideBefore);
        const QFileInfo placed(projectFolderPath("Villa"));
        // The row without a link is the control: the same staging folder is placed with no notice,
        // so in the other rows the link is what makes the difference.
        if (link.isEmpty()) {
            QVERIFY(placed.isDir() && !placed.isSymLink());
            QVERIFY(report.notices.isEmpty());
            return;
        }
        QVERIFY(!placed.exists() && !placed.isSymLink());
        QCOMPARE(report.notices.size(), 1);
        // The notice gives the link's path inside the staging folder in brackets, for example
        // "(Villa/sub/deeper/photo.png)".
        QVERIFY2(report.notices.at(0).contains(QString("(%1)").arg(link)), qPrintable(report.notices.at(0)));
        // Opening the listed project makes it afresh inside the database folder.
        QVERIFY(setCurrentProject("Villa"));
        preInitProject();
        gl_sqlite3db.close();
        QCOMPARE(tree(outside), outsideBefore);
        QVERIFY(QFileInfo(projectDatabasePath("Villa")).isFile());
        QVERIFY(!QFileInfo(projectFolderPath("Villa")).isSymLink());
    }

    // A refused archive adds nothing to the list or the database folder.
    void importRefusedChangesNothing_data()
    {
        // An empty list stands for a file that is no zip at all.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("why");
        // A valid Villa stands beside the bad entry, so this also shows that one bad name refuses
        // the whole archive.
        QTest::newRow("climbs out") << QStringList{"Villa/Villa.db3", "../evil.db3"} << "illegal entry name";
        QTest::newRow("no database") << QStringList{"Villa/readme.txt"} << "no valid project database";
        QTest::newRow("only files") << QStringList{"readme.txt"} << "no project";
        QTest::newRow("not a zip") << QStringList{} << "cannot be read";
    }
    void importRefusedChangesNothing()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, why);
        Sandbox box;
        makeHome(box);
        QVector<ZipEntry> entries;
        // Entries ending in .db3 get a valid database, so that a row fails for its stated reason
        // and not for bad content.
        for (const QString& name : names)
            entries.append({name, name.endsWith(".db3") ? m_db : QByteArray("x")});
        const QString zip = box.root.path() + "/bad.zip";
        // The text starts with the letters PK, as a zip signature does, but no archive structure
        // follows.
        if (entries.isEmpty())
            QVERIFY(writeAll(zip, "PK this is no archive"));
        else
            QVERIFY(writeZip(zip, entries));
        // The database folder also holds project.xml, the project list, so one comparison covers
        // both the list and the projects.
        const QMap<QString, QByteArray> before = tree(box.database());
        QStringList projects;
        QString error;
        QVERIFY(!importProjects(zip, projects, error));
        QVERIFY2(error.contains(why), qPrintable(error));
        QVERIFY(projects.isEmpty());
        QCOMPARE(tree(box.database()), before);
    }

    void nothingToPackIsAFailure()
    {
        Sandbox box;
        makeHome(box);
        const QString zip = box.root.path() + "/none.zip";
        QString error;
        QVERIFY(!compressFolder({"Office"}, zip, &error));
        QCOMPARE(error, QString("No project to pack."));
        // The failure must not leave an empty archive behind.
        QVERIFY(!QFileInfo::exists(zip));
    }

    void installIsAllOrNothing()
    {
        Sandbox box;
        makeHome(box);
        const QString src = box.root.path() + "/src";
        for (const char* name : {"Alpha", "Beta"}) {
            QVERIFY(QDir().mkpath(src + "/" + name));
            QVERIFY(writeAll(src + "/" + name + "/" + name + ".db3", m_db));
        }
        QCOMPARE(run("zip", {"-q", "-r", box.root.path() + "/two.zip", "Alpha", "Beta"}, src), 0);
        // The second project cannot be put in place: the first one is not installed either.
        QVERIFY(writeAll(box.database() + "Beta", "a file in the way"));
        const QStringList before =
            QDir(box.database()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        QStringList projects;
        QString error;
        QVERIFY(!decompressProjects(box.root.path() + "/two.zip", projects, error));
        QVERIFY(!error.isEmpty());
        QVERIFY(projects.isEmpty());
        // Alpha must be missing although nothing stood in its way, and no staging entry may
        // remain.
        QCOMPARE(QDir(box.database()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        QCOMPARE(readAll(box.database() + "Beta"), QByteArray("a file in the way"));

        // With the way clear both arrive, and a project already there is replaced whole.
        QVERIFY(QFile::remove(box.database() + "Beta"));
        // mkpath makes Alpha as well, so the name is taken when the archive arrives. The "old"
        // folder inside it would survive a merge but not a replacement.
        QVERIFY(QDir().mkpath(box.database() + "Alpha/old"));
        QVERIFY(decompressProjects(box.root.path() + "/two.zip", projects, error));
        QCOMPARE(projects, (QStringList{"Alpha", "Beta"}));
        QVERIFY(!QFileInfo::exists(box.database() + "Alpha/old"));
        QCOMPARE(readAll(projectDatabasePath("Beta")), m_db);
        const QStringList left = QDir(box.database()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // The listing is in name order, QDir's default. Besides the two new projects only Home and
        // the list file are there.
        QCOMPARE(left, (QStringList{"Alpha", "Beta", "Home", "project.xml"}));
    }

    void projectListNameRefused()
    {
        Sandbox box;
        makeHome(box);
        const QByteArray list = readAll(box.database() + "project.xml");
        const QString src = box.root.path() + "/src";
        // A project of this name would have its folder land on the list file. The layout is
        // otherwise that of a valid project, so the name is what gets it refused.
        QVERIFY(QDir().mkpath(src + "/project.xml"));
        QVERIFY(writeAll(src + "/project.xml/project.xml.db3", m_db));
        QCOMPARE(run("zip", {"-q", "-r", box.root.path() + "/list.zip", "project.xml"}, src), 0);
        QStringList projects;
        QString error;
        QVERIFY(!decompressProjects(box.root.path() + "/list.zip", projects, error));
        QCOMPARE(readAll(box.database() + "project.xml"), list);
    }

    void decompressFolderIntoEmptyFolder()
    {
        Sandbox box;
        makeHome(box);
        const QString zip = box.root.path() + "/home.zip";
        QVERIFY(compressFolder({"Home"}, zip));
        const QString target = box.root.path() + "/target";
        QVERIFY(decompressFolder(zip, target));
        QVERIFY(QFileInfo(target + "/Home/sub/deep.txt").isFile());
        QString error;
        // The first call filled the target, so the same call now fails. Files of two archives
        // never mix in one folder this way.
        QVERIFY(!decompressFolder(zip, target, &error));
        QCOMPARE(error, QString("The target folder is not empty."));
        QVERIFY(!decompressFolder(box.root.path() + "/missing.zip", box.root.path() + "/t2", &error));
        // An archive that cannot be opened must not leave even an empty target folder.
        QVERIFY(!QFileInfo::exists(box.root.path() + "/t2"));
    }

    void hostileArchivesRefusedWhole_data()
    {
        // Either the literal name of an extra entry, or a keyword such as "many" or "bomb" for
        // which the test body builds a special archive.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("parent entry") << "../evil.txt" << "illegal entry name";
        // One step down and two up: the path begins inside a project folder and ends outside the
        // folder it is unpacked into.
        QTest::newRow("nested parent") << "Home/../../evil.txt" << "illegal entry name";
        QTest::newRow("absolute") << "absolute" << "illegal entry name";
        // Backslashes, like the drive letter in the next row, are ordinary characters in a Unix
        // file name, yet the import refuses them as well.
        QTest::newRow("backslash") << "Home\\..\\..\\evil.txt" << "illegal entry name";
        QTest::newRow("drive") << "C:/evil.txt" << "illegal entry name";
        QTest::newRow("control character") << QString("Home/ev") + QChar(7) + "il.txt" << "illegal entry name";
        QTest::newRow("symlink") << "symlink" << "symbolic link";
        QTest::newRow("too many entries") << "many" << "too many entries";
        QTest::newRow("zip bomb") << "bomb" << "too much data";
        QTest::newRow("top-level file") << "evil.txt" << "no project";
        QTest::newRow("hidden project") << ".evil/.evil.db3" << "no project";
        QTest::newRow("project without database") << "Evil/readme.txt" << "no valid project database";
        QTest::newRow("not a project database") << "Evil/Evil.db3" << "no valid project database";
        QTest::newRow("empty") << "empty" << "cannot be read";
    }
    void hostileArchivesRefusedWhole()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        Sandbox box;
        makeHome(box);
        const QString zip = box.root.path() + "/hostile.zip";
        // An existing folder beside the application folder, used as the goal of the symbolic link
        // and of the absolute path.
        const QString outside = box.root.path() + "/outside";
        QVERIFY(QDir().mkpath(outside));

        // A valid project accompanies the bad entry, so each refusal also shows that the good part
        // is not installed on its own.
        QVector<ZipEntry> entries{{"Office/Office.db3", m_db}};
        if (kind == "symlink") {
            const QString src = box.root.path() + "/src";
            QVERIFY(QDir().mkpath(src + "/Office"));
            QVERIFY(writeAll(src + "/Office/Office.db3", m_db));
            QVERIFY(QFile::link(outside, src + "/Office/link"));
            // -y stores the link itself. Without it the zip tool would follow the link and pack
            // what it leads to.
            QCOMPARE(run("zip", {"-q", "-y", "-r", zip, "Office"}, src), 0);
        } else if (kind == "many") {
            // The limit is 5 entries, and the database plus five pictures make 6.
            setArchiveLimits(5, 1 << 30);
            for (int i = 0; i < 5; ++i)
                entries.append({QString("Office/p%1.png").arg(i), "x"});
            QVERIFY(writeZip(zip, entries));
        } else if (kind == "bomb") {
            setArchiveLimits(100, 4 * 1024 * 1024);
            // 32 MB of zeros go far over the 4 MB limit once unpacked, but they compress to less
            // than 1 MB, as checked below. The refusal therefore has to come from the unpacked
            // amount and not from the archive's size.
            entries.append({"Office/bomb.png", QByteArray(32 * 1024 * 1024, '\0')});
            QVERIFY(writeZip(zip, entries));
            QVERIFY(QFileInfo(zip).size() < 1024 * 1024);
        } else if (kind == "absolute") {
            // Built here because the data table cannot know the temporary folder's path.
            entries.append({outside + "/evil.txt", "evil"});
            QVERIFY(writeZip(zip, entries));
        } else if (kind == "not a project database") {
            entries.append(ZipEntry{"Evil/Evil.db3", "no database"});
            QVERIFY(writeZip(zip, entries));
        } else if (kind == "empty") {
            QVERIFY(writeZip(zip, {}));
        } else {
            entries.append({kind, "evil"});
            QVERIFY(writeZip(zip, entries));
        }

        const QMap<QString, QByteArray> before = tree(box.database());
        // Covers the whole sandbox, including the folders above the database folder where a
        // climbing entry could land.
        const QMap<QString, QByteArray> outsideBefore = tree(box.root.path());
        // The sandbox itself lies in this folder, so the folder is not empty at this point. A
        // listing from before the call is needed to spot leftovers.
        const QStringList tmpBefore = QDir(m_tmpPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QStringList projects{"stale"};
        QString error;
        QVERIFY(!decompressProjects(zip, projects, error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY(projects.isEmpty());
        QCOMPARE(tree(box.database()), before);
        QCOMPARE(tree(box.root.path()), outsideBefore);
        QVERIFY(!QFileInfo::exists(box.app() + "/evil.txt"));
        QCOMPARE(QDir(m_tmpPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), tmpBefore);
        QVERIFY(!QFileInfo::exists(m_tmp.path() + "/evil.txt"));
        QVERIFY(!isProjectExist("Office"));
    }

    void bombRefusedEvenWhenItsSizeLies()
    {
        // An entry whose declared size lies is refused as well.
        Sandbox box;
        makeHome(box);
        const QString zip = box.root.path() + "/bomb.zip";
        QVERIFY(writeZip(zip, {{"Office/Office.db3", m_db}, {"Office/bomb.png", QByteArray(8 * 1024 * 1024, 'a')}}));
        QByteArray bytes = readAll(zip);
        // Rewrite the declared size of the second entry (local header and central directory) to 1 byte.
        int patched = 0;
        // "PK\3\4" starts an entry's local header and "PK\1\2" its record in the central
        // directory. A zip states the size in both, so both are patched to tell the same lie.
        for (const QByteArray sig : {QByteArray("PK\x03\x04", 4), QByteArray("PK\x01\x02", 4)}) {
            int at = -1;
            int seen = 0;
            while ((at = bytes.indexOf(sig, at + 1)) >= 0) {
                // The first hit of either signature belongs to Office.db3; the large picture was
                // written second.
                if (++seen != 2)
                    continue;
                // The unpacked size stands at byte 22 of a local header. A central record has one
                // more two-byte field ahead of it, which moves it to byte 24.
                const int offset = sig.at(2) == 3 ? 22 : 24;
                // The size is a four-byte little-endian number, so the bytes 1, 0, 0, 0 read as 1.
                bytes[at + offset] = 1;
                bytes[at + offset + 1] = 0;
                bytes[at + offset + 2] = 0;
                bytes[at + offset + 3] = 0;
                ++patched;
            }
        }
        // One patch in each place. With fewer, the archive would not carry the lie this test is
        // about.
        QCOMPARE(patched, 2);
        QVERIFY(writeAll(zip, bytes));
        // The picture's real 8 MB are twice this limit, while its declared single byte is well
        // within it.
        setArchiveLimits(100, 4 * 1024 * 1024);
        const QMap<QString, QByteArray> before = tree(box.database());
        QStringList projects;
        QString error;
        QVERIFY(!decompressProjects(zip, projects, error));
        // Either reason will do: the entry yields more data than allowed, or its content does not
        // match what its headers declare.
        QVERIFY2(error.contains("too much data") || error.contains("damaged"), qPrintable(error));
        QCOMPARE(tree(box.database()), before);
    }
};

QTEST_GUILESS_MAIN(TestProjectArchive)
#include "tst_project_archive.moc"
