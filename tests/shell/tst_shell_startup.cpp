// The start-up of the project: a damaged database is asked about (as on a project switch),
// a damaged or unreadable project list and an unusable program folder are reported with
// their place, and the program's own command-line option.

#include "ShellTestHome.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialStyle.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "shell/OVUMessageBox.h"
#include "shell/ProjectSwitch.h"
#include "shell/Startup.h"
#include "store/DatabaseCheck.h"
#include "store/DatabaseOpening.h"
#include "support/DamagedPages.h"
#include "support/DatabaseChecks.h"
#include "support/PanelScreens.h"
#include "store/ProjectList.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QPalette>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

namespace {

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers every message box that comes up, in order, and keeps their texts.
class BoxAnswers : public QObject
{
public:
    explicit BoxAnswers(QList<OVUMessageBox::Answer> answers)
        : m_answers(std::move(answers))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<OVUMessageBox*>(widget);
                if (!box || !box->isVisible() || m_seen.contains(box))
                    continue;
                m_seen.append(box);
                texts.append(box->textLabel()->text());
                if (!showsWhole(box))
                    cut.append(box->textLabel()->text());
                const OVUMessageBox::Answer answer =
                    m_answers.isEmpty() ? OVUMessageBox::AnswerOk : m_answers.takeFirst();
                QTimer::singleShot(0, box, [box, answer] {
                    if (answer == OVUMessageBox::AnswerOk)
                        box->accept();
                    else
                        box->reject();
                });
            }
        });
        m_timer.start(5);
    }
    QStringList texts;
    // The texts of the boxes that did not show them whole, inside the program's screen.
    QStringList cut;

private:
    static bool showsWhole(OVUMessageBox* box)
    {
        const QLabel* label = box->textLabel();
        const QRect room = label->contentsRect();
        const QRect needed = QFontMetrics(label->font())
                                 .boundingRect(room, int(label->alignment()) | Qt::TextWordWrap, label->text());
        return room.contains(needed) && label->isVisible()
            && QRect(0, 0, screen_cx, screen_cy).contains(box->frameGeometry());
    }

    QTimer m_timer;
    QList<OVUMessageBox::Answer> m_answers;
    QList<QWidget*> m_seen;
};

QString versionName(const QString& path)
{
    QString name;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "version");
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec("select name from tbl_version") && query.next())
                name = query.value(0).toString();
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase("version");
    return name;
}

int roomCount()
{
    QSqlQuery query = gl_sqlite3db.execQuery("select count(*) from tbl_room");
    const int n = query.next() ? query.value(0).toInt() : -1;
    query.finish();
    return n;
}

// The names of the rooms in a database file, read on a connection of their own.
QStringList roomNamesIn(const QString& path)
{
    QStringList names;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "rooms");
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec("select room_name from tbl_room order by room_name"))
                while (query.next())
                    names << query.value(0).toString();
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase("rooms");
    return names;
}

// A dialog that saves a room when its Save is pressed, as the room dialogs of the set-up pages
// do, and closes.
class RoomSavingDialog : public QDialog
{
public:
    explicit RoomSavingDialog(const QString& room)
    {
        save = new QPushButton("Save", this);
        connect(save, &QPushButton::clicked, this, [this, room] {
            if (gl_sqlite3db.execDML("insert into tbl_room(room_name,floor_id) values(?,1)", {room}))
                accept();
        });
    }
    QPushButton* save;
};

// The log files beside a database that its owner cannot write.
QStringList lockedLogFiles(const QString& db)
{
    QStringList locked;
    for (const char* suffix : {"-wal", "-shm"}) {
        const QFileInfo log(db + suffix);
        if (log.exists() && !log.permission(QFileDevice::WriteOwner))
            locked << log.fileName();
    }
    return locked;
}

} // namespace

class TestShellStartup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void damagedDatabaseAsked_data();
    void damagedDatabaseAsked();
    void damageFoundLaterAsked_data();
    void damageFoundLaterAsked();
    void damageFoundLaterWaitsForOpenDialogs_data();
    void damageFoundLaterWaitsForOpenDialogs();
    void heldDamageQuestionOutlivesFailedSwitch_data();
    void heldDamageQuestionOutlivesFailedSwitch();
    void heldDamageQuestionDropped_data();
    void heldDamageQuestionDropped();
    void readOnlyDatabaseLeftAlone_data();
    void readOnlyDatabaseLeftAlone();
    void noProjectEndsAsFailure();
    void damagedListReported();
    void unusableProgramFolderReported();
    void startupBoxesShowTheirWholeText_data();
    void startupBoxesShowTheirWholeText();
    void networkStyleOutOfRange();
    void strayMoodCommandsRemovedAtStart();
    void simulatorOption();
    void toolTipsFollowTheLook();

private:
    QString app() const { return home->path() + "/app"; }
    QString database() const { return app() + "/database/"; }
    // The start-up project, closed, with one room and a log whose pages are damaged.
    bool writeDamagedLog()
    {
        if (!openStartupProject()
            || !gl_sqlite3db.execDML("insert into tbl_room(room_name,room_id,floor_id) values('Kitchen',1,1)")
            || !gl_sqlite3db.execDML("insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                                     "values(0,'a','b','c','2999-01-01 00:00:00')"))
            return false;
        databaseCheck().waitForFinished();
        gl_sqlite3db.close();
        return damageTablePages(database() + "Home/Home.db3", "tbl_log");
    }

    // The check behind the program finds the open project's log damaged while a dialog runs
    // modally (whileOpen runs then too). Returns as the dialog has closed, before anything its
    // closing set going has run, as a switch to the project chosen in it starts.
    void findDamageUnderDialog(const std::function<void()>& whileOpen = {})
    {
        QDialog dialog;
        QTimer::singleShot(0, &dialog, [&] {
            databaseCheck().waitForFinished();
            if (whileOpen)
                whileOpen();
            dialog.reject();
        });
        dialog.exec();
    }

    ShellTestHome* home = nullptr;
};

void TestShellStartup::init()
{
    home = new ShellTestHome();
    initConfig();
}

void TestShellStartup::cleanup()
{
    gl_sqlite3db.close();
    delete home;
    home = nullptr;
}

void TestShellStartup::damagedDatabaseAsked_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("pages");
    QTest::newRow("not a database: Ok formats, the old file kept aside") << true << false;
    QTest::newRow("not a database: Cancel leaves the file and stops") << false << false;
    QTest::newRow("damaged pages: Ok formats, the old file kept aside") << true << true;
    QTest::newRow("damaged pages: Cancel leaves the file and stops") << false << true;
}

void TestShellStartup::damagedDatabaseAsked()
{
    QFETCH(bool, accept);
    QFETCH(bool, pages);
    QVERIFY(openStartupProject());
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_room(room_name,room_id,floor_id) values('Kitchen',1,1)"));
    gl_sqlite3db.close();
    const QString db = database() + "Home/Home.db3";
    if (pages) {
        // The version row still reads: only the integrity check tells.
        QVERIFY(damageTablePages(db, "tbl_room"));
        QCOMPARE(versionName(db), QString("bms"));
    } else {
        QVERIFY(writeAll(db, "not a database"));
    }
    const QByteArray damaged = readAll(db);

    BoxAnswers boxes({accept ? OVUMessageBox::AnswerOk : OVUMessageBox::AnswerCancel});
    QCOMPARE(openStartupProject(), accept);
    const QString question =
        pages ? "The database is damaged,the database will be formatted! The damaged file is kept aside."
              : "Illegally formatted databases,the database will be formatted!";
    QCOMPARE(boxes.texts, QStringList{question});
    const QStringList aside = QDir(database() + "Home").entryList({"Home.db3.invalid-*"}, QDir::Files);
    if (accept) {
        QCOMPARE(aside.size(), 1);
        QVERIFY(readAll(database() + "Home/" + aside.first()) == damaged);
        QVERIFY(isLegalFormat(db));
    } else {
        QVERIFY(aside.isEmpty());
        QVERIFY(readAll(db) == damaged);
    }
}

void TestShellStartup::damageFoundLaterAsked_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("Ok: the old file kept aside, a new one in use") << true;
    QTest::newRow("Cancel: the file stays in use") << false;
}

// Damage in the event log is left to the check behind the program: the start goes on, and the
// same question comes once the check has found it.
void TestShellStartup::damageFoundLaterAsked()
{
    QFETCH(bool, accept);
    QVERIFY(writeDamagedLog());
    const QString db = database() + "Home/Home.db3";
    const QByteArray damaged = readAll(db);

    BoxAnswers boxes({accept ? OVUMessageBox::AnswerOk : OVUMessageBox::AnswerCancel});
    QSignalSpy projectChanged(&gl_socket, &BroadcastSocket::signalsProjectStateChanged);
    QSignalSpy closing(&gl_socket, &BroadcastSocket::signalsProjectClosing);
    QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    QVERIFY(openStartupProject());
    QVERIFY(boxes.texts.isEmpty());
    QCOMPARE(roomCount(), 1);
    databaseCheck().waitForFinished();
    // The file replaced ends what ran on it, and the page on show, which showed it, is left.
    QCOMPARE(closing.size(), accept ? 1 : 0);
    QCOMPARE(pages.size(), accept ? 1 : 0);
    if (accept)
        QCOMPARE(pages.first().first().toString(), QString("Home"));
    QCOMPARE(boxes.texts,
             QStringList{"The database is damaged,the database will be formatted! The damaged file is kept aside."});
    const QStringList aside = QDir(database() + "Home").entryList({"Home.db3.invalid-*"}, QDir::Files);
    if (accept) {
        QCOMPARE(aside.size(), 1);
        QCOMPARE(projectChanged.size(), 1);
        QCOMPARE(roomCount(), 0);
        gl_sqlite3db.close();
        QVERIFY(readAll(database() + "Home/" + aside.first()) == damaged);
        QVERIFY(isLegalFormat(db));
    } else {
        QVERIFY(aside.isEmpty());
        QCOMPARE(projectChanged.size(), 0);
        QCOMPARE(roomCount(), 1);
        gl_sqlite3db.close();
        QVERIFY(readAll(db) == damaged);
    }
}

void TestShellStartup::damageFoundLaterWaitsForOpenDialogs_data()
{
    QTest::addColumn<int>("depth");
    QTest::newRow("one dialog") << 1;
    QTest::newRow("a dialog opened from another") << 2;
}

// The check finds the damage while dialogs are open: nothing is asked until the last one has
// closed, so what each saves lands in the file it was opened on, which is then kept aside; the
// new file holds none of it.
void TestShellStartup::damageFoundLaterWaitsForOpenDialogs()
{
    QFETCH(int, depth);
    QVERIFY(writeDamagedLog());
    const QString db = database() + "Home/Home.db3";

    BoxAnswers boxes({OVUMessageBox::AnswerOk});
    QSignalSpy projectChanged(&gl_socket, &BroadcastSocket::signalsProjectStateChanged);
    QVERIFY(openStartupProject());
    QVERIFY(databaseCheck().isRunning());

    // Each dialog runs modally; the innermost one is open when the damage is found. Each saves
    // after all that its loop has to do is done, so a question asked at any point before has come.
    QStringList askedWhileOpen;
    QStringList saved;
    std::function<void(int)> runDialog = [&](int level) {
        const QString room = QString("Saved in dialog %1").arg(level);
        RoomSavingDialog dialog(room);
        QTimer::singleShot(0, &dialog, [&, level] {
            if (level < depth)
                runDialog(level + 1);
            else
                databaseCheck().waitForFinished();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            askedWhileOpen << boxes.texts;
            dialog.save->click();
            if (dialog.isVisible())
                dialog.reject();
        });
        // As a page does after its dialog: the room is read back from the open project.
        if (dialog.exec() == QDialog::Accepted
            && isRecordExist("select room_id from tbl_room where room_name=?", {room}))
            saved << room;
    };
    runDialog(1);
    QCOMPARE(askedWhileOpen, QStringList());
    QCOMPARE(saved.size(), depth);

    // Asked once the dialogs are gone; Ok keeps the file with what they saved aside.
    QTRY_COMPARE(boxes.texts,
                 QStringList{"The database is damaged,the database will be formatted! The damaged file is kept aside."});
    QCOMPARE(projectChanged.size(), 1);
    QCOMPARE(roomCount(), 0);
    gl_sqlite3db.close();
    const QStringList aside = QDir(database() + "Home").entryList({"Home.db3.invalid-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    saved << "Kitchen";
    saved.sort();
    QCOMPARE(roomNamesIn(database() + "Home/" + aside.first()), saved);
    QCOMPARE(roomNamesIn(db), QStringList());
}

void TestShellStartup::heldDamageQuestionOutlivesFailedSwitch_data()
{
    QTest::addColumn<bool>("notDatabase");   // else read-only
    QTest::addColumn<QStringList>("questions");
    const QString damage = formatQuestion(true);
    QTest::newRow("Cancel on the other project's format question") << true << QStringList{formatQuestion(false), damage};
    QTest::newRow("the other project cannot be written") << false << QStringList{damage};
}

// Damage found while the project chooser was open waits for it to close; a switch to the chosen
// project that fails leaves the damaged project open, and the question about it is asked.
void TestShellStartup::heldDamageQuestionOutlivesFailedSwitch()
{
    QFETCH(bool, notDatabase);
    QFETCH(QStringList, questions);
    QVERIFY(writeDamagedLog());
    QVERIFY(addProject("Villa"));
    QVERIFY(QDir().mkpath(database() + "Villa"));
    const QString villa = database() + "Villa/Villa.db3";
    QVERIFY(writeAll(villa, "not a database"));
    if (!notDatabase)
        QVERIFY(QFile::setPermissions(villa, QFileDevice::ReadOwner));

    // Cancel on the format question, then Ok.
    BoxAnswers boxes(notDatabase ? QList<OVUMessageBox::Answer>{OVUMessageBox::AnswerCancel}
                                 : QList<OVUMessageBox::Answer>{});
    QSignalSpy projectChanged(&gl_socket, &BroadcastSocket::signalsProjectStateChanged);
    QVERIFY(openStartupProject());
    findDamageUnderDialog();
    QVERIFY(!switchToProject("Villa"));
    QCOMPARE(currentProjectName(), QString("Home"));

    // Ok on the damage question: the damaged file is kept aside and Home starts anew.
    QTRY_COMPARE(boxes.texts, questions);
    QCOMPARE(projectChanged.size(), 1);
    QCOMPARE(projectChanged.first().first().toString(), QString("Home"));
    QCOMPARE(QDir(database() + "Home").entryList({"Home.db3.invalid-*"}, QDir::Files).size(), 1);
    QCOMPARE(roomCount(), 0);
}

void TestShellStartup::heldDamageQuestionDropped_data()
{
    QTest::addColumn<bool>("intact");   // else another project is opened, then this one again
    QTest::newRow("the file found intact after all") << true;
    QTest::newRow("another project opened, then this one again") << false;
}

// A question held for a dialog is dropped once it no longer applies: nothing is asked when the
// dialog has closed; a project opened anew is asked about once, when its own check has found
// the damage.
void TestShellStartup::heldDamageQuestionDropped()
{
    QFETCH(bool, intact);
    QVERIFY(writeDamagedLog());
    const QString db = database() + "Home/Home.db3";
    QVERIFY(addProject("Villa"));

    BoxAnswers boxes({OVUMessageBox::AnswerCancel});
    QVERIFY(openStartupProject());
    if (intact) {
        findDamageUnderDialog([db] { emit databaseCheck().finished(db, true); });
    } else {
        findDamageUnderDialog();
        QVERIFY(switchToProject("Villa"));
        QVERIFY(switchToProject("Home"));
    }
    // What the dialog's closing set going has run, and the check of the project opened anew
    // has ended: its own question alone is asked.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    databaseCheck().waitForFinished();
    QCOMPARE(boxes.texts, intact ? QStringList() : QStringList{formatQuestion(true)});
}

void TestShellStartup::readOnlyDatabaseLeftAlone_data()
{
    QTest::addColumn<bool>("folderLocked");
    QTest::addColumn<bool>("fileLocked");
    QTest::addColumn<bool>("staleLogs");
    QTest::newRow("read-only project folder") << true << false << false;
    QTest::newRow("read-only database file") << false << true << false;
    QTest::newRow("read-only file beside log files of a read-only start") << false << true << true;
}

// A database that cannot be written is said to be so, is never offered for formatting and
// gets no log files; once it can be written it opens. The modes are checked, not the
// refusal of a write, so this holds for the superuser too.
void TestShellStartup::readOnlyDatabaseLeftAlone()
{
    QFETCH(bool, folderLocked);
    QFETCH(bool, fileLocked);
    QFETCH(bool, staleLogs);
    QVERIFY(openStartupProject());
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_room(room_name,room_id,floor_id) values('Kitchen',1,1)"));
    gl_sqlite3db.close();
    const QString folder = database() + "Home";
    const QString db = folder + "/Home.db3";
    const QByteArray before = readAll(db);
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (staleLogs) {
        // What a read-only start of an earlier version left: an empty log and its index,
        // read-only like the file.
        QVERIFY(writeAll(db + "-wal", ""));
        QVERIFY(writeAll(db + "-shm", QByteArray(32768, '\0')));
        QVERIFY(QFile::setPermissions(db + "-wal", QFileDevice::ReadOwner));
        QVERIFY(QFile::setPermissions(db + "-shm", QFileDevice::ReadOwner));
    }
    if (fileLocked)
        QVERIFY(QFile::setPermissions(db, QFileDevice::ReadOwner));
    if (folderLocked)
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    {
        BoxAnswers boxes({});
        QVERIFY(!openStartupProject());
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().contains("cannot be written"), qPrintable(boxes.texts.first()));
        QVERIFY(boxes.texts.first().contains(QDir::toNativeSeparators(db)));
        QVERIFY(!gl_sqlite3db.isOpen());
    }
    QVERIFY(readAll(db) == before);
    if (!staleLogs) {
        QVERIFY(!QFileInfo::exists(db + "-wal"));
        QVERIFY(!QFileInfo::exists(db + "-shm"));
    }

    // Writable again: it opens at once, with its rooms, and no log file stays locked.
    QVERIFY(QFile::setPermissions(folder, owner | QFileDevice::ExeOwner));
    QVERIFY(QFile::setPermissions(db, owner));
    BoxAnswers boxes({});
    QVERIFY(openStartupProject());
    QVERIFY(boxes.texts.isEmpty());
    QCOMPARE(roomCount(), 1);
    QCOMPARE(lockedLogFiles(db), QStringList());
}

// Without a project database the program ends with a failure status.
void TestShellStartup::noProjectEndsAsFailure()
{
    {
        BoxAnswers boxes({});
        int status = -1;
        QVERIFY(prepareApplication(&status));
        QCOMPARE(status, 0);
    }
    gl_sqlite3db.close();
    QVERIFY(QFile::setPermissions(database() + "Home/Home.db3", QFileDevice::ReadOwner));
    {
        BoxAnswers boxes({});
        int status = -1;
        QVERIFY(!prepareApplication(&status));
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(status, 1);
    }
    QVERIFY(QFile::setPermissions(database() + "Home/Home.db3", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

void TestShellStartup::damagedListReported()
{
    QVERIFY(openStartupProject());
    gl_sqlite3db.close();
    QVERIFY(writeAll(database() + "project.xml", "<general><project>"));
    BoxAnswers boxes({});
    QVERIFY(openStartupProject());
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts.first().contains("project.xml.invalid-"));

    // The window shows the project's name even when the list cannot be read.
    gl_sqlite3db.close();
    QVERIFY(QFile::remove(database() + "project.xml"));
    QVERIFY(QDir().mkpath(database() + "project.xml"));
    BoxAnswers more({});
    QVERIFY(openStartupProject());
    QCOMPARE(more.texts.size(), 1);
    QVERIFY(more.texts.first().contains(QDir::toNativeSeparators(database() + "project.xml")));
    MainWindow window;
    QCOMPARE(window.getMenuBar()->projectNameLabel()->text(), QString("Home"));
}

void TestShellStartup::unusableProgramFolderReported()
{
    QVERIFY(writeAll(app() + "/database", "in the way"));
    BoxAnswers boxes({});
    QVERIFY(!openStartupProject());
    QVERIFY(!boxes.texts.isEmpty());
    QVERIFY(boxes.texts.first().contains(QDir::toNativeSeparators(app() + "/database")));
}

void TestShellStartup::startupBoxesShowTheirWholeText_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QSize>("screen");
    for (const PanelScreen& panel : panelScreens()) {
        for (const char* box : {"damaged list", "damaged database", "read-only database", "no database folder"})
            QTest::newRow(box + QByteArray(", ") + panel.name) << QString(box) << panel.size;
    }
}

// Each start-up notice and question shows its whole text, inside the screen.
void TestShellStartup::startupBoxesShowTheirWholeText()
{
    QFETCH(QString, box);
    QFETCH(QSize, screen);
    const QString db = database() + "Home/Home.db3";
    if (box == "no database folder") {
        QVERIFY(writeAll(app() + "/database", "in the way"));
    } else {
        QVERIFY(openStartupProject());
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_room(room_name,room_id,floor_id) values('Kitchen',1,1)"));
        gl_sqlite3db.close();
        if (box == "damaged list")
            QVERIFY(writeAll(database() + "project.xml", "<general><project>"));
        else if (box == "damaged database")
            QVERIFY(damageTablePages(db, "tbl_room"));
        else
            QVERIFY(QFile::setPermissions(db, QFileDevice::ReadOwner));
    }
    screen_cx = screen.width();
    screen_cy = screen.height();
    BoxAnswers boxes({OVUMessageBox::AnswerCancel});
    openStartupProject();
    screen_cx = 0;
    screen_cy = 0;
    QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(boxes.texts.size(), 1);
    const QString ends = box == "damaged list"       ? "project folders: Home."
                         : box == "damaged database" ? "The damaged file is kept aside."
                         : box == "read-only database" ? "It was left as it is."
                                                       : "Home.db3 cannot be opened.";
    QVERIFY2(boxes.texts.first().endsWith(ends), qPrintable(boxes.texts.first()));
    QCOMPARE(boxes.cut, QStringList());
}

void TestShellStartup::networkStyleOutOfRange()
{
    QVERIFY(openStartupProject());
    QVERIFY(setProjectNode("Home", "network_type", "7"));
    gl_net_style = 5;
    MainWindow window;
    QCOMPARE(gl_net_style, 0);
}

void TestShellStartup::strayMoodCommandsRemovedAtStart()
{
    QVERIFY(openStartupProject());
    // Mood 1 of room 1 is stored; mood 2 of room 1 and mood 1 of room 2 never were.
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood(mood_id,mood_name,room_id) values(1,'Day',1)"));
    for (const auto& owner : {qMakePair(1, 1), qMakePair(2, 1), qMakePair(1, 2)})
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood_command(mood_id,room_id) values(?,?)",
                                     {owner.first, owner.second}));
    gl_sqlite3db.close();

    QVERIFY(openStartupProject());
    QSqlQuery q = gl_sqlite3db.execQuery("select mood_id,room_id from tbl_mood_command", {});
    QStringList left;
    while (q.next())
        left << QString("%1-%2").arg(q.value(0).toInt()).arg(q.value(1).toInt());
    QCOMPARE(left, QStringList{"1-1"});
}

void TestShellStartup::simulatorOption()
{
    readCommandLine({"rur"});
    QVERIFY(gl_socket.fixedPeer().isEmpty());
    readCommandLine({"rur", "--simulator"});
    QCOMPARE(gl_socket.fixedPeer(), QString("127.0.0.1"));
    QCOMPARE(gl_socket.udpTargetPort(), quint16(6000));
    QCOMPARE(gl_socket.relayPort(), quint16(6010));
    gl_socket.setFixedPeer(QString());
}

void TestShellStartup::toolTipsFollowTheLook()
{
    QtMaterialStyle::instance();
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), QColor(31, 41, 51));
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipText), QColor(Qt::white));
}

QTEST_MAIN(TestShellStartup)
#include "tst_shell_startup.moc"
