#pragma once

// The integrity check of a project database in two parts: the tables the program reads at
// start on gl_sqlite3db, and the whole file afterwards in a worker thread on a connection of
// its own, so that a large event log does not hold up the start or a project switch.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <thread>

// Tables left to the whole-file check: read on demand, and they hold most of a large file.
QStringList tablesCheckedLater();

// PRAGMA quick_check on gl_sqlite3db (opened on demand) of every table except
// tablesCheckedLater(), and of the schema table. When the file is not in write-ahead-log mode
// a reader elsewhere would hold up writes here, so the whole file is checked instead.
// False when a page is damaged or the file cannot be read as a database.
bool startTablesIntact();
// PRAGMA quick_check of the whole file on gl_sqlite3db.
bool wholeFileIntact();

enum class OpenOutcome { Opened, Damaged, Failed };
// Opens a project database that checkDatabaseFile found good (or missing: it is made).
// Damaged when opening failed on a page that the first check left for later.
OpenOutcome openProjectDatabase(const QString& path, bool wasGood);
// The same, and the whole-file check behind the program starts once the file is open.
OpenOutcome openCheckedDatabase(const QString& path, bool wasGood);

// The whole-file check (PRAGMA quick_check) running behind the program. It follows
// gl_sqlite3db: a check still running when that connection closes is stopped (so that the
// close is not held up by its reader) and starts again when the same file is opened again.
class DatabaseCheck : public QObject
{
    Q_OBJECT
public:
    DatabaseCheck();
    ~DatabaseCheck() override;

    // Checks the file in a worker thread; a check still running is stopped first. Only a file in
    // write-ahead-log mode is checked here (startTablesIntact checked any other whole).
    void start(const QString& path);
    // Stops a running check and drops it; its result is never delivered.
    void stop();
    // Drops the check of that file, if it is the one not yet delivered. A check of another file
    // only pauses while gl_sqlite3db is elsewhere, and goes on when its file is opened again.
    void drop(const QString& path);
    bool isRunning() const;
    // Waits for the running check to end and delivers its result now (tests, benchmarks).
    void waitForFinished();

signals:
    // The whole file was read: intact is false when a page is damaged. Delivered in the
    // thread of this object; not sent for a check that was stopped.
    void finished(const QString& path, bool intact);

private:
    struct Run;
    void launch();
    void pause();
    void deliver(std::shared_ptr<Run> run);

    QString m_path;          // file of the check not yet delivered; empty when none
    std::shared_ptr<Run> m_run;
    std::thread m_thread;
};

// The check that follows gl_sqlite3db.
DatabaseCheck& databaseCheck();
