// Event log benchmark: the spreadsheet export of 100,000 log rows beside python3-xlsxwriter
// writing the same rows, opening a project whose log holds 100,000 rows (with the retention
// purge), the log page filled from 100,000 rows, the log page's entry and one date step over
// logs of 1,000, 100,000 and 1,000,000 rows, and commitLog into logs of 10,000 and 1,000,000
// rows beside a C loop running its five statements prepared once on the same file. Each
// figure is printed with the machine's load beside it.
//
// Usage: bench_logs [export] [open] [page] [scale] [commit] [--dir=<folder>] [--python=<python3>]
//                   [--max-rows=<n>]
#include "bench/BenchLoad.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialDateTimeEdit.h"
#include "messages/PageLog.h"
#include "messages/SpreadsheetExport.h"
#include "platform/XlsxDocument.h"
#include "store/DatabaseOpening.h"
#include "store/EventLog.h"
#include "store/LogIndexes.h"
#include "store/ProjectList.h"
#include "store/SettingsStore.h"
#include "store/StoreGlobals.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>

#include <sqlite3.h>

namespace {

// The three settings of a run. main overwrites them from the command line before the first section
// starts, and the sections only read them.
QString python = "/usr/bin/python3";
// Path of the temporary folder made in main. Every database, copy and workbook of the sections is
// written below it.
QString scratch;
int maxRows = 1000000;

// Sorts its own copy, so the caller's order stays. Takes the element at size / 2: index 1 of three
// runs, 2 of five, 4 of nine; with an even count it is the upper of the two middle values. The
// list must not be empty.
double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// Wall time of one call in milliseconds. The callable returns nothing, so results leave it through
// captured variables, as ok does in benchExport.
double msOf(const std::function<void()>& run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e6;
}

// Fixed width with the year first, so comparing two of these texts also compares their times. The
// range conditions on log_time depend on that.
QString timeText(const QDateTime& t)
{
    return t.toString("yyyy-MM-dd HH:mm:ss");
}

// Rooms 1..10 of one region and floor, as commitLog needs them.
void addRooms()
{
    // Emptied first, so that the fixed ids below cannot meet rows that are already there.
    gl_sqlite3db.execDML("delete from tbl_region");
    gl_sqlite3db.execDML("delete from tbl_floor");
    gl_sqlite3db.execDML("delete from tbl_room");
    // The names House, Ground and Room n must stay in step with the address text in fillLog. The
    // repeat check of the C loop looks up earlier rows by that address.
    gl_sqlite3db.execDML("insert into tbl_region(region_name,region_id) values('House',1)");
    gl_sqlite3db.execDML("insert into tbl_floor(floor_name,floor_id,region_id) values('Ground',1,1)");
    for (int room = 1; room <= 10; ++room)
        gl_sqlite3db.execDML("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values(?,?,?,1,1)",
                             {QString("Room %1").arg(room), QString("room_1"), room});
}

// rows log rows spread evenly over the `span` seconds before newest, written oldest first in
// one transaction with one prepared statement.
void fillLog(int rows, const QDateTime& newest, qint64 span)
{
    QSqlDatabase db = QSqlDatabase::database(gl_sqlite3db.connectionName());
    // One transaction for all rows; otherwise each insert would be committed by itself and filling
    // a million rows would take far longer.
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare("insert into tbl_log(log_type,log_address,log_device,log_event,log_time) values(?,?,?,?,?)");
    // i is the age of a row: rows - 1 is the oldest and 0 falls exactly on newest. Counting down
    // makes the ids grow with the time, so the highest id of a device is also its latest event.
    for (int i = rows - 1; i >= 0; --i) {
        const int device = i % 100;
        // Devices 0, 7, 14 up to 98, 15 of the 100, get type 1 and the others type 0.
        insert.addBindValue(device % 7 == 0 ? 1 : 0);
        insert.addBindValue(QString("House-Ground-Room %1").arg(device % 10 + 1));
        insert.addBindValue(QString("light_%1").arg(device));
        // The state flips with every block of 100 rows, so consecutive rows of one device
        // alternate. The newest block, i from 0 to 99, says on.
        insert.addBindValue((i / 100) % 2 ? QString("status is off") : QString("status is on"));
        // The product needs 64 bits: 999,999 times 518,400 seconds is about 5.2e11. With 100,000
        // rows over 500,000 seconds, neighbouring rows lie 5 seconds apart.
        insert.addBindValue(timeText(newest.addSecs(-qint64(i) * span / rows)));
        insert.exec();
    }
    db.commit();
}

int logRows()
{
    return getValueFromDb("select count(*) as n from tbl_log", "n");
}

// A project database of its own, opened through initDatabase (tables, seeds, indexes).
QString freshProject(const QString& name)
{
    const QString path = scratch + "/" + name + ".db3";
    // A file left by an earlier section with the same name would bring its rows along.
    QFile::remove(path);
    initDatabase(path);
    gl_sqlite3db.execDML("PRAGMA synchronous=NORMAL");
    addRooms();
    return path;
}

// Takes the database, the output file and the two ends of the range as arguments, and prints its
// own seconds. Its clock starts after the imports, so starting the interpreter and loading the
// modules are not held against it. Type names are looked up once per type and kept in a
// dictionary.
const char* const kXlsxWriterScript = R"(
import sqlite3, sys, time
import xlsxwriter
db_path, out_path, start, end = sys.argv[1:5]
t0 = time.perf_counter()
db = sqlite3.connect(db_path)
types = {}
wb = xlsxwriter.Workbook(out_path)
ws = wb.add_worksheet("log")
for c, title in enumerate(["Time", "Address", "Device", "Event", "Type"]):
    ws.write_string(0, c, title)
row = 1
for log_type, address, device, event, log_time in db.execute(
        "select log_type,log_address,log_device,log_event,log_time from tbl_log "
        "where log_time>=? and log_time<=? order by log_time desc", (start, end)):
    if log_type not in types:
        r = db.execute("select log_type_name from tbl_log_type where log_type=?", (log_type,)).fetchone()
        types[log_type] = r[0] if r else ""
    ws.write_string(row, 0, log_time)
    ws.write_string(row, 1, address)
    ws.write_string(row, 2, device)
    ws.write_string(row, 3, event)
    ws.write_string(row, 4, types[log_type])
    row += 1
wb.close()
print(time.perf_counter() - t0)
)";

void benchExport()
{
    std::printf("\n== export of 100,000 log rows ==\n");
    const QString path = freshProject("export");
    const QDateTime now = QDateTime::currentDateTime();
    // 100,000 rows at 5 seconds each cover about 5.8 days, so the range of seven days below takes
    // in every row.
    fillLog(100000, now, 100000LL * 5);
    const QString start = timeText(now.addDays(-7));
    const QString end = timeText(now);
    gl_sqlite3db.close();  // the python reader opens the same file

    QVector<double> ours, theirs;
    const QString oursPath = scratch + "/ours.xlsx";
    const QString theirsPath = scratch + "/xlsxwriter.xlsx";
    for (int run = 0; run < 3; ++run) {
        bool ok = true;
        // The result is carried out through ok because msOf discards it. A failed export ends the
        // section, as its time would mean nothing.
        ours.append(msOf([&] { ok = writeLogWorkbook(oursPath, start, end); }));
        if (!ok) {
            std::printf("our export failed\n");
            return;
        }
        // Our export has used the database in this round, so it is closed again before Python
        // reads the file.
        gl_sqlite3db.close();
        QProcess py;
        py.start(python, {"-c", kXlsxWriterScript, path, theirsPath, start, end});
        // Waits up to ten minutes. A missing interpreter, a timeout and an error exit such as a
        // missing module all end the section here.
        if (!py.waitForFinished(600000) || py.exitCode() != 0) {
            std::printf("python3-xlsxwriter run failed: %s\n", py.readAllStandardError().constData());
            return;
        }
        // The script prints seconds, the figures are in milliseconds: 0.85 becomes 850.
        theirs.append(py.readAllStandardOutput().trimmed().toDouble() * 1000);
    }
    // Where our time goes: reading the rows, filling the workbook, and the rest (saving).
    const double readMs = msOf([&] {
        QSqlQuery query = gl_sqlite3db.execForwardQuery(
            "select * from tbl_log where log_time>=? and log_time<=? order by log_time desc", {start, end});
        int n = 0;
        // Summing numbers and text lengths makes the loop fetch and convert column values, not
        // just step over the rows.
        while (query.next())
            n += query.value(1).toInt() + query.value(2).toString().size() + query.value(5).toString().size();
        Q_UNUSED(n)
    });
    // Declared outside the timed call because the saving step below needs the filled workbook.
    QXlsx::Document filled;
    const double fillMs = msOf([&] {
        filled.addSheet("log");
        QSqlQuery query = gl_sqlite3db.execForwardQuery(
            "select * from tbl_log where log_time>=? and log_time<=? order by log_time desc", {start, end});
        // Rows of the workbook count from 1; data starts at 2, which leaves the first row free.
        // Columns 1 to 5 of the query go to the same columns of the sheet, and column 0 is left
        // out.
        int row = 2;
        while (query.next()) {
            for (int c = 1; c <= 5; ++c)
                filled.write(row, c, query.value(c).toString());
            ++row;
        }
    });
    const double saveMs = msOf([&] { filled.saveAs(scratch + "/filled.xlsx"); });
    gl_sqlite3db.close();
    std::printf("ours in parts: reading the rows %.1f ms, reading + filling the workbook %.1f ms, saving %.1f ms\n",
                readMs, fillMs, saveMs);

    const double a = median(ours), b = median(theirs);
    std::printf("our writer (query + workbook + save):   %8.1f ms  (%lld bytes)\n", a,
                QFileInfo(oursPath).size());
    std::printf("python3-xlsxwriter (same rows, same):   %8.1f ms  (%lld bytes)\n", b,
                QFileInfo(theirsPath).size());
    std::printf("ratio ours / xlsxwriter: %.2f  (goal: at most 1.00) -> %s\n", a / b, a <= b ? "met" : "missed");
}

// Opening a project of 100,000 log rows of which `pastRetention` are older than the retention.
void benchOpen(int pastRetention)
{
    const int rows = 100000;
    const int days = retentionDays(gl_retainDays);
    const QDateTime now = QDateTime::currentDateTime();
    const QString path = freshProject("open");
    // The rows past the retention are the oldest, written first; the others fill its days.
    {
        QSqlDatabase db = QSqlDatabase::database(gl_sqlite3db.connectionName());
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare("insert into tbl_log(log_type,log_address,log_device,log_event,log_time) values(0,?,?,?,?)");
        for (int i = pastRetention - 1; i >= 0; --i) {
            insert.addBindValue(QString("House-Ground-Room %1").arg(i % 10 + 1));
            insert.addBindValue(QString("light_%1").arg(i % 100));
            insert.addBindValue(QString("status is on"));
            // A full day beyond the retention plus i seconds, so no row sits on the boundary. With
            // a retention of 30 days the newest of them is 31 days old.
            insert.addBindValue(timeText(now.addDays(-days - 1).addSecs(-i)));
            insert.exec();
        }
        db.commit();
    }
    const int inside = rows - pastRetention;
    // Spreads the rows in whole seconds over one day less than the retention. With 30 days and
    // 100,000 rows, 2,505,600 / 100,000 gives 25 seconds a row, about 28.9 days in all. The inner
    // qMax avoids a division by zero when no rows are left, the outer one keeps at least one
    // second between rows.
    fillLog(inside, now.addSecs(-60), qint64(inside) * qMax(1, int(qint64(days - 1) * 86400 / qMax(1, inside))));
    // In write-ahead mode recent rows can still be in a side file. Closing the last connection
    // folds them into the main file, and that is all QFile::copy takes below.
    gl_sqlite3db.close();

    const QString copy = scratch + "/open-run.db3";
    QVector<double> times;
    int left = 0;
    for (int run = 0; run < 5; ++run) {
        // Each run opens a fresh copy, because the purge changes the file and a second open would
        // find nothing left to delete. QFile::copy does not overwrite, so the old copy goes first.
        // Both steps stay outside the timer.
        QFile::remove(copy);
        QFile::copy(path, copy);
        times.append(msOf([&] { initDatabase(copy); }));
        // Read after the timer stops. It shows how many rows the purge left.
        left = logRows();
        gl_sqlite3db.close();
    }
    const double t = median(times);
    std::printf("open, %d rows, %6d past the retention: %7.1f ms, %d rows left (goal: at most 50 ms) -> %s\n",
                rows, pastRetention, t, left, t <= 50 ? "met" : "missed");

    // Needed for one of the calls only, and without old rows the purge has no share in the figure.
    // It is a single run, not a median.
    if (pastRetention == 0) {
        // Once per database: the first open after the indexes came in builds them.
        QFile::remove(copy);
        QFile::copy(path, copy);
        gl_sqlite3db.setDbName(copy);
        for (const QString& index : logIndexNames())
            gl_sqlite3db.execDML("drop index if exists " + index);
        gl_sqlite3db.close();
        const double first = msOf([&] { initDatabase(copy); });
        gl_sqlite3db.close();
        std::printf("open, %d rows, first open without the indexes (builds them once): %.1f ms\n", rows, first);
    }
}

void benchPage()
{
    std::printf("\n== log page filled from 100,000 rows ==\n");
    freshProject("page");
    // About 5.8 days of rows, ending a minute ago.
    fillLog(100000, QDateTime::currentDateTime().addSecs(-60), 100000LL * 5);
    PageLog page("Log", "Log", nullptr);
    page.resize(1920, 900);
    page.show();
    // Handles the events of showing the page first, so that they do not count towards the first
    // entry.
    QApplication::processEvents();
    for (int run = 0; run < 2; ++run) {
        // The page is entered by the signal, as in the program. The second pass finds the rows of
        // the first in place and includes replacing them.
        const double fill = msOf([] { emit gl_socket.signalsPageEnter("", ""); });
        const double settle = msOf([] {
            QApplication::processEvents();
            // processEvents does not reliably deliver deferred deletes outside a running event
            // loop, so they are sent explicitly. The second processEvents handles what the deletes
            // have posted in turn.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        });
        std::printf("%s: %d row widgets in %.1f ms, then %.1f ms until laid out and painted%s  [%s]\n",
                    run == 0 ? "first entry" : "second entry", int(page.rows().size()), fill, settle,
                    run == 0 ? "" : " (old rows deleted)", qPrintable(machineLoad()));
    }
}

// Until every posted event (layout, deferred deletes, paint) has been handled.
void settleAll(QWidget& page)
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Paints at once instead of leaving an update request in the queue, so the painting falls
    // within the measured time.
    page.repaint();
    QApplication::processEvents();
}

// Entry and step are milliseconds. widgets counts everything below the page, which shows whether
// the page grows with the log.
struct PageCost {
    double entry = 0;
    double step = 0;
    int widgets = 0;
};

// Entry into the log page and one step of the start date's day field, each until the page is
// laid out and painted; medians of nine.
PageCost pageCost(int rows)
{
    freshProject(QString("scale%1").arg(rows));
    // Over the six days before now, so that the page's default range (the last seven days)
    // lists them all.
    fillLog(rows, QDateTime::currentDateTime().addSecs(-60), 6LL * 86400);
    PageLog page("Log", "Log", nullptr);
    page.resize(1920, 900);
    page.show();
    QApplication::processEvents();
    QVector<double> entries, steps;
    for (int run = 0; run < 9; ++run) {
        entries.append(msOf([&] {
            emit gl_socket.signalsPageEnter("", "");
            settleAll(page);
        }));
        // stepBy works on the current section, so the day field is selected before each step,
        // outside the timer.
        page.startEdit()->setCurrentSection(QDateTimeEdit::DaySection);
        steps.append(msOf([&] {
            page.startEdit()->stepBy(-1);
            settleAll(page);
        }));
    }
    PageCost cost;
    cost.entry = median(entries);
    cost.step = median(steps);
    cost.widgets = page.findChildren<QWidget*>().size();
    gl_sqlite3db.close();
    return cost;
}

void benchScale()
{
    std::printf("\n== log page: entry and one date step (1920 x 900, every row in the range) ==\n");
    PageCost base;
    // The smallest log has to come first: its cost is the divisor for the ratios of the larger
    // ones. Sizes above maxRows are skipped, so a limit below 1,000 measures nothing.
    for (int rows : {1000, 100000, 1000000}) {
        if (rows > maxRows) {
            std::printf("%7d rows: skipped (--max-rows=%d)\n", rows, maxRows);
            continue;
        }
        const PageCost cost = pageCost(rows);
        if (rows == 1000)
            base = cost;
        std::printf("%7d rows: entry %8.1f ms (x%.2f), date step %8.1f ms (x%.2f), %d widgets on the page  [%s]\n",
                    rows, cost.entry, cost.entry / base.entry, cost.step, cost.step / base.step, cost.widgets,
                    qPrintable(machineLoad()));
        // Both conditions must hold. With an entry of 30 ms at 1,000 rows, 55 ms is met, 65 ms is
        // missed, and above 50 ms at the base the limit of 100 ms decides.
        if (rows == 1000000)
            std::printf("goal at 1,000,000 rows: within 2x of 1,000 rows and under 100 ms -> entry %s, step %s\n",
                        cost.entry <= 2 * base.entry && cost.entry < 100 ? "met" : "missed",
                        cost.step <= 2 * base.step && cost.step < 100 ? "met" : "missed");
    }
}

// The event of commitLog number i: 100 devices in 10 rooms, switching, so every event is written.
QString eventDevice(int i)
{
    return QString("light_%1").arg(i % 100);
}
const char* eventText(int i)
{
    // Events 0 to 99 say on, 100 to 199 off, and so on. A device comes round every 100 events, so
    // its state changes each time.
    return (i / 100) % 2 ? "status is off" : "status is on";
}
int eventRoom(int i)
{
    // Puts a device in the room that fillLog gave it: event 137 is light_37 in room 8.
    return i % 100 % 10 + 1;
}

// A file with the log filled, closed; copies of it are what both loops start from.
QString commitProject(int logSize)
{
    const QString path = freshProject(QString("commit%1").arg(logSize));
    // One row a second with the newest an hour old, so the events of the loops are later than all
    // rows in the log.
    fillLog(logSize, QDateTime::currentDateTime().addSecs(-3600), logSize);
    gl_sqlite3db.close();
    return path;
}

// A fresh copy of pristine in the scratch folder.
QString copyOf(const QString& pristine, const QString& name)
{
    const QString path = scratch + "/" + name;
    // QFile::copy refuses to replace an existing file, and a leftover would already hold the
    // events of the round before.
    QFile::remove(path);
    QFile::copy(pristine, path);
    return path;
}

// Mean microseconds per call of commitLog, over all events whether or not they led to a row. 5,000
// events in 100 ms give 20 us.
double commitCost(const QString& pristine, int logSize, int events)
{
    gl_sqlite3db.setDbName(copyOf(pristine, "commit-run.db3"));
    gl_sqlite3db.open();
    const double ms = msOf([&] {
        QSqlDatabase db = QSqlDatabase::database(gl_sqlite3db.connectionName());
        // The transaction and its commit lie inside the timed part, as begin and commit do in the
        // C loop. Without it each insert would pay for a commit of its own.
        db.transaction();
        for (int i = 0; i < events; ++i)
            commitLog(eventDevice(i), eventText(i), eventRoom(i), 0);
        db.commit();
    });
    const int written = logRows() - logSize;
    const double perEvent = ms * 1000 / events;
    std::printf("commitLog into a log of %7d rows: %d events (%d written) in %.1f ms, %.1f us per event  [%s]\n",
                logSize, events, written, ms, perEvent, qPrintable(machineLoad()));
    gl_sqlite3db.close();
    return perEvent;
}

// The five statements of commitLog with the sqlite3 C API, each prepared once, on a copy of the
// same file (same schema, indexes, write-ahead log and synchronous=NORMAL), in one transaction.
double preparedOnceCost(const QString& pristine, int logSize, int events)
{
    const QString path = copyOf(pristine, "commit-c.db3");
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return -1;
    sqlite3_exec(db, "pragma journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "pragma synchronous=NORMAL", nullptr, nullptr, nullptr);
    // The loop below addresses the statements by position: room, region, floor, last event,
    // insert.
    const char* const sql[] = {
        "select room_name,floor_id,region_id from tbl_room where room_id=?",
        "select region_name from tbl_region where region_id=?",
        "select floor_name from tbl_floor where floor_id=? and region_id=?",
        "select log_event from tbl_log where log_type=? and log_address=? and log_device=? order by id desc limit 1",
        "insert into tbl_log(log_type,log_address,log_device,log_event,log_time) values(?,?,?,?,?)"};
    // Starts as null pointers, which sqlite3_finalize accepts. The error path can therefore
    // finalize all five, however many were prepared.
    sqlite3_stmt* st[5] = {};
    for (int k = 0; k < 5; ++k) {
        if (sqlite3_prepare_v2(db, sql[k], -1, &st[k], nullptr) != SQLITE_OK) {
            std::printf("C loop: \"%s\" not prepared: %s\n", sql[k], sqlite3_errmsg(db));
            for (sqlite3_stmt* statement : st)
                sqlite3_finalize(statement);
            sqlite3_close(db);
            return -1;
        }
    }
    // Encoded before the timer starts. The list also keeps the bytes alive for the bindings that
    // only point to them.
    QVector<QByteArray> devices;
    for (int d = 0; d < 100; ++d)
        devices.append(QString("light_%1").arg(d).toUtf8());
    int written = 0;
    std::time_t second = -1;
    char now[32] = {};
    const double ms = msOf([&] {
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        for (int i = 0; i < events; ++i) {
            const QByteArray& device = devices.at(i % 100);
            const char* event = eventText(i);
            sqlite3_bind_int(st[0], 1, eventRoom(i));
            // An event whose room is not in the table is skipped but still counts in the divisor.
            if (sqlite3_step(st[0]) != SQLITE_ROW) {
                sqlite3_reset(st[0]);
                continue;
            }
            std::string address;
            // Copied, because the text belongs to the statement and is gone after the reset. The
            // reset itself is needed before the next binding.
            const std::string room = reinterpret_cast<const char*>(sqlite3_column_text(st[0], 0));
            const int floor = sqlite3_column_int(st[0], 1);
            const int region = sqlite3_column_int(st[0], 2);
            sqlite3_reset(st[0]);
            sqlite3_bind_int(st[1], 1, region);
            if (sqlite3_step(st[1]) == SQLITE_ROW)
                address = reinterpret_cast<const char*>(sqlite3_column_text(st[1], 0));
            sqlite3_reset(st[1]);
            sqlite3_bind_int(st[2], 1, floor);
            sqlite3_bind_int(st[2], 2, region);
            if (sqlite3_step(st[2]) == SQLITE_ROW)
                address += std::string("-") + reinterpret_cast<const char*>(sqlite3_column_text(st[2], 0));
            sqlite3_reset(st[2]);
            // Completes the form fillLog wrote, for example House-Ground-Room 8, so the lookup
            // finds the earlier rows of the device.
            address += "-" + room;
            sqlite3_bind_int(st[3], 1, 0);
            // SQLITE_STATIC makes SQLite keep the pointer without copying. address lives until the
            // end of this pass, and the next pass binds anew before it steps, so the old pointer
            // is never read.
            sqlite3_bind_text(st[3], 2, address.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(st[3], 3, device.constData(), -1, SQLITE_STATIC);
            // The comparison comes before the reset, while the column text is still valid. The
            // first 100 events say on, like the newest rows from fillLog, so the 85 devices logged
            // there with type 0 are repeats. Of 5,000 events 4,915 are written.
            const bool repeat = sqlite3_step(st[3]) == SQLITE_ROW
                && std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(st[3], 0)), event) == 0;
            sqlite3_reset(st[3]);
            if (repeat)
                continue;
            // The time text once per second, as commitLog makes it.
            const std::time_t t = std::time(nullptr);
            // second starts at -1, so the first written event always makes the text.
            if (t != second) {
                second = t;
                std::strftime(now, sizeof now, "%Y-%m-%d %H:%M:%S", std::localtime(&t));
            }
            sqlite3_bind_int(st[4], 1, 0);
            sqlite3_bind_text(st[4], 2, address.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(st[4], 3, device.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(st[4], 4, event, -1, SQLITE_STATIC);
            sqlite3_bind_text(st[4], 5, now, -1, SQLITE_STATIC);
            if (sqlite3_step(st[4]) == SQLITE_DONE)
                ++written;
            sqlite3_reset(st[4]);
        }
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    });
    // Statements have to be finalized first, since sqlite3_close refuses to close a connection
    // that still has some.
    for (sqlite3_stmt* statement : st)
        sqlite3_finalize(statement);
    sqlite3_close(db);
    // A loop that wrote nothing did not do the work it stands for.
    if (written == 0)
        return -1;
    const double perEvent = ms * 1000 / events;
    std::printf("C loop, prepared once, log of %7d rows:  %d events (%d written) in %.1f ms, %.1f us per event  [%s]\n",
                logSize, events, written, ms, perEvent, qPrintable(machineLoad()));
    return perEvent;
}

void benchCommit()
{
    std::printf("\n== commitLog, one transaction, against its five statements prepared once in C ==\n");
    // Filled only by sizes that gave a figure. The ratio at the end needs both, which n tells.
    double perSize[2] = {};
    int n = 0;
    for (int logSize : {10000, 1000000}) {
        if (logSize > maxRows) {
            std::printf("log of %d rows: skipped (--max-rows=%d)\n", logSize, maxRows);
            continue;
        }
        // Built once per size; every round of both loops works on its own copy, so no round sees
        // rows added by another.
        const QString pristine = commitProject(logSize);
        // Alternating, five rounds each; the medians count.
        QVector<double> ours, theirs;
        for (int round = 0; round < 5; ++round) {
            ours.append(commitCost(pristine, logSize, 5000));
            theirs.append(preparedOnceCost(pristine, logSize, 5000));
        }
        // Tested before the medians, where a single -1 could go unnoticed among four good runs.
        if (*std::min_element(ours.begin(), ours.end()) <= 0 || *std::min_element(theirs.begin(), theirs.end()) <= 0) {
            std::printf("log of %7d rows: a run failed, no figure\n", logSize);
            continue;
        }
        const double a = median(ours), b = median(theirs);
        std::printf("log of %7d rows: commitLog %.1f us, C prepared once %.1f us per event, ratio %.2f "
                    "(goal: at most 2.00) -> %s  [%s]\n",
                    logSize, a, b, a / b, a / b <= 2 ? "met" : "missed", qPrintable(machineLoad()));
        perSize[n++] = a;
    }
    if (n == 2)
        std::printf("ratio 1,000,000 / 10,000 rows: %.2f  (goal: at most 2.00) -> %s\n", perSize[1] / perSize[0],
                    perSize[1] / perSize[0] <= 2 ? "met" : "missed");
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the QApplication, which picks its platform when it is constructed. A
    // value from the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Flushes at each line, so progress also shows when the output goes to a file or a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Moves the standard locations to test folders, away from the user's own files. It comes
    // before initConfig for that reason.
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setOrganizationName("OVU");
    QApplication::setApplicationName("RUR");

    QStringList sections;
    QString folder;
    // The numbers passed to mid are the lengths of the option names with their equals signs.
    // Anything else is taken as a section name, and a name that matches none runs nothing.
    for (const QString& arg : app.arguments().mid(1)) {
        if (arg.startsWith("--dir="))
            folder = arg.mid(6);
        else if (arg.startsWith("--python="))
            python = arg.mid(9);
        else if (arg.startsWith("--max-rows="))
            maxRows = arg.mid(11).toInt();
        else
            sections.append(arg);
    }
    if (sections.isEmpty())
        sections = QStringList{"export", "open", "page", "scale", "commit"};
    // The X letters are replaced by random ones. The folder is deleted with dir, so dir has to
    // live until main returns.
    QTemporaryDir dir(folder.isEmpty() ? QString() : folder + "/bench_logs-XXXXXX");
    scratch = dir.path();
    QDir(scratch).mkpath("settings");
    QDir(scratch).mkpath("app");
    // Both folders are set before initConfig, so that the configuration is taken from the scratch
    // folder.
    setSettingsHome(scratch + "/settings");
    setApplicationFolder(scratch + "/app");
    initConfig();
    std::printf("scratch folder: %s\n", qPrintable(scratch));

    if (sections.contains("export"))
        benchExport();
    if (sections.contains("open")) {
        std::printf("\n== opening a project (retention %d days) ==\n", retentionDays(gl_retainDays));
        // None, 1 %, 3.3 % and half of the rows are past the retention, which shows how the purge
        // adds to the opening time.
        benchOpen(0);
        benchOpen(1000);
        benchOpen(3300);
        benchOpen(50000);
    }
    if (sections.contains("page"))
        benchPage();
    if (sections.contains("scale"))
        benchScale();
    if (sections.contains("commit"))
        benchCommit();
    // Closed while the scratch folder still exists; dir removes it on return.
    gl_sqlite3db.close();
    return 0;
}
