/*
 * Runs SQLite's quick_check first on gl_sqlite3db, then in a worker thread. Each launch creates a
 * Run shared by the worker and the DatabaseCheck object: the worker stores its outcome there and
 * queues deliver, which accepts it only while m_run still points to that Run. The closing signal
 * of gl_sqlite3db interrupts and joins the worker but keeps m_path, so opening the same file
 * launches a new Run; stop clears m_path as well.
 */
#include "store/DatabaseCheck.h"

#include "store/DatabaseOpening.h"
#include "store/StoreGlobals.h"

#include <QFile>
#include <QMetaObject>
#include <QSqlQuery>

#include <atomic>
#include <mutex>

#include <sqlite3.h>

namespace {

bool quickCheck(const QString& sql)
{
    QSqlQuery check = gl_sqlite3db.execQuery(sql);
    // A statement that fails to run counts as not intact, like a first row other than "ok".
    const bool intact = check.isActive() && check.next() && check.value(0).toString() == "ok";
    check.finish();
    return intact;
}

QString quotedName(QString name)
{
    return "\"" + name.replace("\"", "\"\"") + "\"";
}

} // namespace

QStringList tablesCheckedLater()
{
    return {"tbl_log", "tbl_message_log"};
}

bool wholeFileIntact()
{
    return quickCheck("pragma quick_check");
}

bool startTablesIntact()
{
    if (!gl_sqlite3db.isOpen())
        gl_sqlite3db.open();
    if (!gl_sqlite3db.isWriteAheadLog())
        return wholeFileIntact();
    QStringList tables;
    {
        QSqlQuery query = gl_sqlite3db.execQuery("select name from sqlite_master where type='table'");
        if (!query.isActive())
            return false;
        while (query.next())
            tables.append(query.value(0).toString());
        query.finish();
    }
    if (!quickCheck("pragma quick_check(sqlite_master)"))
        return false;
    const QStringList later = tablesCheckedLater();
    for (const QString& table : tables) {
        if (!later.contains(table) && !quickCheck(QString("pragma quick_check(%1)").arg(quotedName(table))))
            return false;
    }
    return true;
}

OpenOutcome openProjectDatabase(const QString& path, bool wasGood)
{
    if (initDatabase(path))
        return OpenOutcome::Opened;
    // A file not found good before is Failed without a scan; the whole file is read only to tell
    // damage from another failure.
    return wasGood && !wholeFileIntact() ? OpenOutcome::Damaged : OpenOutcome::Failed;
}

OpenOutcome openCheckedDatabase(const QString& path, bool wasGood)
{
    const OpenOutcome opened = openProjectDatabase(path, wasGood);
    // The tables read on demand are checked behind the program.
    if (opened == OpenOutcome::Opened)
        databaseCheck().start(path);
    return opened;
}

// Stopped also covers a check without a verdict, as when the file could not be opened or stayed
// locked.
enum class Outcome { Intact, Damaged, Stopped };

struct DatabaseCheck::Run {
    QString path;
    std::mutex mutex;
    sqlite3* db = nullptr;   // while the check runs, for sqlite3_interrupt
    // Read by the check's own handlers too: a stop asked before the scan starts, or while it
    // waits on a lock, still ends it at once.
    std::atomic<bool> stopped{false};
    bool delivered = false;
    Outcome outcome = Outcome::Stopped;

    void check();
    void interrupt()
    {
        // check clears db under this mutex before closing the handle, so the interrupt cannot
        // reach a closed connection.
        std::lock_guard<std::mutex> lock(mutex);
        stopped = true;
        if (db)
            sqlite3_interrupt(db);
    }
};

// Reads the whole file in one read transaction; with write-ahead logging the program's own
// connection goes on writing meanwhile.
void DatabaseCheck::Run::check()
{
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle to release; closing null does nothing.
        sqlite3_close(handle);
        return;
    }
    sqlite3_progress_handler(
        handle, 1000, [](void* run) { return int(static_cast<Run*>(run)->stopped.load()); }, this);
    sqlite3_busy_handler(
        handle,
        [](void* run, int waits) {
            if (static_cast<Run*>(run)->stopped)
                return 0;
            sqlite3_sleep(10);
            // waits counts from 0: calls 0 to 499 retry and call 500 gives up, after about five
            // seconds.
            return int(waits < 500);
        },
        this);
    {
        std::lock_guard<std::mutex> lock(mutex);
        // An interrupt that came before db was set found no handle to act on, so the flag is
        // tested here.
        if (stopped) {
            sqlite3_close(handle);
            return;
        }
        db = handle;
    }
    Outcome result = Outcome::Stopped;
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(handle, "pragma quick_check", -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            result = text && qstrcmp(text, "ok") == 0 ? Outcome::Intact : Outcome::Damaged;
        }
    }
    // A file that cannot be read as a database; a busy or interrupted one is just not checked.
    if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB)
        result = Outcome::Damaged;
    // An unfinalized statement would make sqlite3_close refuse and leave the connection open.
    sqlite3_finalize(statement);
    {
        std::lock_guard<std::mutex> lock(mutex);
        db = nullptr;
        outcome = stopped ? Outcome::Stopped : result;
    }
    sqlite3_close(handle);
}

DatabaseCheck::DatabaseCheck()
{
    connect(&gl_sqlite3db, &CppSQLite3DB::closing, this, &DatabaseCheck::pause);
    connect(&gl_sqlite3db, &CppSQLite3DB::opened, this, [this] {
        if (!m_path.isEmpty() && !m_run && m_path == gl_sqlite3db.databaseName())
            launch();
    });
}

DatabaseCheck::~DatabaseCheck()
{
    // Destroying a thread that is still joinable would end the program.
    stop();
}

void DatabaseCheck::start(const QString& path)
{
    stop();
    if (path.isEmpty() || gl_sqlite3db.databaseName() != path || !gl_sqlite3db.isWriteAheadLog())
        return;
    m_path = path;
    launch();
}

void DatabaseCheck::launch()
{
    if (m_thread.joinable())
        m_thread.join();
    auto run = std::make_shared<Run>();
    run->path = m_path;
    m_run = run;
    m_thread = std::thread([this, run] {
        run->check();
        // Queued, so deliver joins the worker from the object's thread; called directly, the
        // worker would join itself.
        QMetaObject::invokeMethod(this, [this, run] { deliver(run); }, Qt::QueuedConnection);
    });
}

void DatabaseCheck::pause()
{
    if (!m_run)
        return;
    m_run->interrupt();
    if (m_thread.joinable())
        m_thread.join();
    // Checked again when the file is opened again.
    m_run.reset();
}

void DatabaseCheck::stop()
{
    pause();
    m_path.clear();
}

void DatabaseCheck::drop(const QString& path)
{
    if (m_path == path)
        stop();
}

bool DatabaseCheck::isRunning() const
{
    return bool(m_run);
}

void DatabaseCheck::waitForFinished()
{
    if (m_thread.joinable())
        m_thread.join();
    if (m_run)
        deliver(m_run);
}

void DatabaseCheck::deliver(std::shared_ptr<Run> run)
{
    if (run != m_run || run->delivered)
        return;
    if (m_thread.joinable())
        m_thread.join();
    run->delivered = true;
    m_run.reset();
    // m_path stays set here, so a check that gave up on a lock starts again at the next opening of
    // its file.
    if (run->outcome == Outcome::Stopped)
        return;
    // Cleared before the signal, so a slot that calls start keeps its new path.
    m_path.clear();
    emit finished(run->path, run->outcome == Outcome::Intact);
}

DatabaseCheck& databaseCheck()
{
    // Made on the first call, in whose thread finished is then delivered.
    static DatabaseCheck check;
    return check;
}
