/*
 * Runs the store's global database object and its read helpers against real SQLite files in one
 * temporary folder, and looks past them at the raw SQLite connection where the effect cannot be
 * seen through the store. The object lives as long as the process, so its open connection, its
 * connection counter and its last error text carry over from test to test. Most tests therefore
 * begin with useFreshDb, which moves the object to a file of its own. A failure that is expected
 * is announced with ignoreMessage beforehand, because an announced message that never comes fails
 * the test.
 */
#include "store/CppSQLite3DB.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

namespace {
// Returns the SQLite handle behind a Qt connection, or null if the driver offers none. The false
// argument keeps the lookup from opening a closed connection, so looking does not change what is
// being tested.
sqlite3* handleOf(const QString& connection)
{
    const QVariant handle = QSqlDatabase::database(connection, false).driver()->handle();
    // The variant stores the sqlite3 pointer itself, so data() is the address of that pointer and
    // needs one dereference.
    return handle.isValid() ? *static_cast<sqlite3* const*>(handle.data()) : nullptr;
}

// The statements prepared on gl_sqlite3db's connection now, and how many of them are stepping.
QStringList preparedStatements(int* busy = nullptr)
{
    // SQLite's own list of statements on the connection is walked, so the result does not depend
    // on what the store says it keeps. Without a handle the loop is skipped and the list stays
    // empty.
    QStringList texts;
    if (busy)
        *busy = 0;
    sqlite3* db = handleOf(gl_sqlite3db.connectionName());
    for (sqlite3_stmt* st = db ? sqlite3_next_stmt(db, nullptr) : nullptr; st; st = sqlite3_next_stmt(db, st)) {
        // The driver names the placeholders (":a", ":bb", ...).
        texts << QString::fromUtf8(sqlite3_sql(st)).replace(QRegularExpression(":[a-z]+"), "?");
        // Busy means stepped at least once and neither run to its end nor reset since; such a
        // reading statement can still hold a read lock.
        if (busy && sqlite3_stmt_busy(st))
            ++*busy;
    }
    return texts;
}
} // namespace

class TestCppSQLite3DB : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test runs the slots in the order they are declared. This one has to stay first: it
    // expects the name default_0, and any earlier opening in the process would have used that
    // number.
    void connectionNamesCount();
    void openFailureIsReportedAndRetried();
    void newFileIsOwnerOnly();
    void tablesAndFields();
    void textHelpers();
    void numberHelpers();
    void failingStatementLeavesResults();
    void boundValuesRoundTrip_data();
    void boundValuesRoundTrip();
    void oneStatementPerCall();
    void nullAndEmptyTexts();
    void failureOutputHoldsNoStatementOrValues();
    void forwardQueryReadsOnce();
    void keptStatementsServeBoundValues();
    void keptStatementsHoldNoLock();
    void keptStatementsFollowTheSchema();
    void keptStatementFailingLaterFails();

private:
    void useFreshDb(const QString& name);
    // One folder serves all tests and data rows, so each needs its own file name; a reused name
    // would bring back old tables and make "create table" fail.
    QTemporaryDir m_dir;
};

void TestCppSQLite3DB::initTestCase()
{
    // A failure in initTestCase stops the whole run, so no test has to check the folder again.
    QVERIFY(m_dir.isValid());
}

// Closes before setting the name, since setDbName leaves an open connection on its old file.
// Nothing is opened here: the next statement or an explicit open() does that.
void TestCppSQLite3DB::useFreshDb(const QString& name)
{
    gl_sqlite3db.close();
    gl_sqlite3db.setDbName(m_dir.filePath(name));
}

void TestCppSQLite3DB::connectionNamesCount()
{
    // Runs first: no connection has been opened in this process yet.
    QVERIFY(!gl_sqlite3db.isOpen());
    QCOMPARE(gl_sqlite3db.connectionName(), QString());
    // Setting the name only stores it. The file appears with the first statement, which opens the
    // connection on demand.
    gl_sqlite3db.setDbName(m_dir.filePath("names.db3"));
    QVERIFY(!QFile::exists(m_dir.filePath("names.db3")));
    QVERIFY(gl_sqlite3db.execDML("create table t(a integer)"));
    QVERIFY(gl_sqlite3db.isOpen());
    QCOMPARE(gl_sqlite3db.connectionName(), QString("default_0"));
    QVERIFY(QFile::exists(m_dir.filePath("names.db3")));
    gl_sqlite3db.close();
    QVERIFY(!gl_sqlite3db.isOpen());
    // Closing also takes the name out of Qt's list of connections; opening again uses the next
    // number instead of the old name.
    QVERIFY(!QSqlDatabase::contains("default_0"));
    gl_sqlite3db.open();
    QCOMPARE(gl_sqlite3db.connectionName(), QString("default_1"));
    // setDbName does not touch the open connection.
    gl_sqlite3db.setDbName(m_dir.filePath("other.db3"));
    // Table t exists in names.db3 alone, so finding it shows that the connection still reads that
    // file and not other.db3.
    QVERIFY(gl_sqlite3db.tableExists("t"));
    QCOMPARE(gl_sqlite3db.connectionName(), QString("default_1"));
}

void TestCppSQLite3DB::openFailureIsReportedAndRetried()
{
    gl_sqlite3db.close();
    // Holds only as long as no earlier test has made an opening fail, because the error text is
    // never cleared by a later success, as the end of this test shows.
    QCOMPARE(gl_sqlite3db.getError(), QString());
    // SQLite creates a missing file but not missing folders, so this opening must fail.
    gl_sqlite3db.setDbName(m_dir.filePath("missing/folder/x.db3"));
    // execDML reports twice, once for the opening and once for the statement. The table and field
    // lookups below report only the opening.
    QTest::ignoreMessage(QtDebugMsg, "database open error.");
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Error: Fail to exec sql\\."));
    QVERIFY(!gl_sqlite3db.execDML("create table t(a integer)"));
    QVERIFY(!gl_sqlite3db.isOpen());
    const QString error = gl_sqlite3db.getError();
    QVERIFY(!error.isEmpty());
    const QString failedName = gl_sqlite3db.connectionName();

    // The next call tries again, under a new connection name.
    QTest::ignoreMessage(QtDebugMsg, "database open error.");
    QVERIFY(!gl_sqlite3db.tableExists("t"));
    QVERIFY(gl_sqlite3db.connectionName() != failedName);
    QTest::ignoreMessage(QtDebugMsg, "database open error.");
    // With no connection the lookups answer with an empty list or false, and each of them makes a
    // new attempt to open, hence one announced message per call.
    QCOMPARE(gl_sqlite3db.getTableList(), QStringList());
    QTest::ignoreMessage(QtDebugMsg, "database open error.");
    QVERIFY(!gl_sqlite3db.fieldExists("a", "t"));

    // A later successful open keeps the error text.
    useFreshDb("ok.db3");
    QVERIFY(gl_sqlite3db.execDML("create table t(a integer)"));
    QCOMPARE(gl_sqlite3db.getError(), error);
}

void TestCppSQLite3DB::newFileIsOwnerOnly()
{
    useFreshDb("perm.db3");
    gl_sqlite3db.open();
    QVERIFY(gl_sqlite3db.isOpen());
    // In Qt's permission flags the mask 0x0077 covers the group digit (0x0070) and the others
    // digit (0x0007). A file with 0x6600, read and write for the owner, gives 0; one that others
    // may read (0x0004) does not.
    QCOMPARE(QFile::permissions(m_dir.filePath("perm.db3")) & 0x0077, QFileDevice::Permissions());
}

void TestCppSQLite3DB::tablesAndFields()
{
    useFreshDb("fields.db3");
    QVERIFY(gl_sqlite3db.execDML("create table tbl_log(id integer primary key,log_type integer)"));
    QVERIFY(gl_sqlite3db.execDML("create table tbl_network(id integer primary key,server_subnet_id integer,"
                                 "device_id integer)"));
    QVERIFY(gl_sqlite3db.execDML("create view v_log as select * from tbl_log"));
    QVERIFY(gl_sqlite3db.tableExists("tbl_log"));
    // Table names are matched with their exact case, unlike the field names below, and a view does
    // not count as a table.
    QVERIFY(!gl_sqlite3db.tableExists("TBL_LOG"));
    QVERIFY(!gl_sqlite3db.tableExists("v_log"));
    QStringList tables = gl_sqlite3db.getTableList();
    // Sorted here so that the comparison does not depend on the order in which the tables are
    // listed.
    tables.sort();
    QCOMPARE(tables, QStringList({"tbl_log", "tbl_network"}));

    QVERIFY(gl_sqlite3db.fieldExists("device_id", "tbl_network"));
    QVERIFY(gl_sqlite3db.fieldExists("DEVICE_ID", "tbl_network"));        // like ignores case
    QVERIFY(gl_sqlite3db.fieldExists("subnet_id", "tbl_network"));        // substring of server_subnet_id
    QVERIFY(!gl_sqlite3db.fieldExists("host_ip", "tbl_network"));
    QVERIFY(!gl_sqlite3db.fieldExists("device_id", "tbl_nothing"));
    // The quotes and the "or" are part of the table name looked up. No table is called that, so
    // the answer is false.
    QVERIFY(!gl_sqlite3db.fieldExists("id", "tbl_network' or '1'='1"));
}

void TestCppSQLite3DB::textHelpers()
{
    useFreshDb("texts.db3");
    QVERIFY(gl_sqlite3db.execDML("create table t(id integer primary key,name nvarchar,n integer)"));
    QVERIFY(gl_sqlite3db.execDML("insert into t(name,n) values('a',3)"));
    QVERIFY(gl_sqlite3db.execDML("insert into t(name,n) values(NULL,NULL)"));
    QVERIFY(gl_sqlite3db.execDML("insert into t(name,n) values('c',7)"));

    QString text = "preset";
    // No row means false, and the caller's text is left alone, so a default set beforehand
    // survives.
    QVERIFY(!getTextFromDb("select name from t where id=99", "name", text));
    QCOMPARE(text, QString("preset"));
    // The result tells whether a row was found, not whether it held a value: the NULL in row 2
    // gives true and an empty text.
    QVERIFY(getTextFromDb("select name from t where id=2", "name", text));
    QCOMPARE(text, QString(""));
    QVERIFY(getTextFromDb("select name from t order by id", "name", text));
    QCOMPARE(text, QString("a"));
    // A column the result does not have also gives true, since the row exists, but it empties the
    // text: the "a" from the call before is gone.
    QVERIFY(getTextFromDb("select name from t where id=1", "nothere", text));
    QCOMPARE(text, QString(""));

    QStringList list{"old"};
    // The list is replaced, not appended to: "old" is gone. The NULL row still takes its place, so
    // positions match the rows.
    QCOMPARE(getTextsFromDb("select name from t order by id", "name", list), 3);
    QCOMPARE(list, QStringList({"a", "", "c"}));
    // Values are passed through a number conversion before they become text, so NULL reads as "0"
    // here, where getTextsFromDb gives an empty text.
    QCOMPARE(getValuesFromDb("select n from t order by id", "n", list), 3);
    QCOMPARE(list, QStringList({"3", "0", "7"}));
    QCOMPARE(getTextsFromDb("select name from t where id=99", "name", list), 0);
    QVERIFY(list.isEmpty());

    QVERIFY(isRecordExist("select * from t where n=7"));
    QVERIFY(!isRecordExist("select * from t where n=8"));
}

void TestCppSQLite3DB::numberHelpers()
{
    useFreshDb("numbers.db3");
    QVERIFY(gl_sqlite3db.execDML("create table t(id integer primary key,v nvarchar,d double)"));
    QVERIFY(gl_sqlite3db.execDML("insert into t(v,d) values('abc',2.5)"));
    QVERIFY(gl_sqlite3db.execDML("insert into t(v,d) values('42',NULL)"));
    QVERIFY(gl_sqlite3db.execDML("insert into t(v,d) values('',-1.25)"));
    // Text that is no number reads as 0, and so does a missing row below. A caller that must tell
    // these apart has to ask isRecordExist first.
    QCOMPARE(getValueFromDb("select v from t where id=1", "v"), 0);
    QCOMPARE(getValueFromDb("select v from t where id=2", "v"), 42);
    QCOMPARE(getValueFromDb("select v from t where id=99", "v"), 0);
    QCOMPARE(getDoubleFromDb("select d from t where id=1", "d"), 2.5);
    QCOMPARE(getDoubleFromDb("select d from t where id=2", "d"), 0.0);
    QCOMPARE(getDoubleFromDb("select d from t where id=99", "d"), 0.0);
    QCOMPARE(getValueFromDb("select count(*) as n from t", "n"), 3);

    QStringList list;
    QCOMPARE(getValuesFromDb("select v from t order by id", "v", list), 3);
    QCOMPARE(list, QStringList({"0", "42", "0"}));
}

void TestCppSQLite3DB::failingStatementLeavesResults()
{
    useFreshDb("fail.db3");
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Error: Fail to exec sql\\."));
    QVERIFY(!gl_sqlite3db.execDML("insert into nothing values(1)"));

    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Error: Fail to exec sql\\."));
    QSqlQuery query = gl_sqlite3db.execQuery("select * from nothing");
    // A failed query comes back inactive and next() is false, so a plain reading loop over it
    // simply runs zero times.
    QVERIFY(!query.isActive());
    QVERIFY(!query.next());

    QStringList list{"kept?"};
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Error: Fail to exec sql\\."));
    // A failing read treats its outputs differently: the list is emptied, while getTextFromDb
    // below leaves the text as it was.
    QCOMPARE(getTextsFromDb("select x from nothing", "x", list), 0);
    QVERIFY(list.isEmpty());

    QString text = "unchanged";
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Error: Fail to exec sql\\."));
    QVERIFY(!getTextFromDb("select x from nothing", "x", text));
    QCOMPARE(text, QString("unchanged"));

    // A quote pasted into a statement breaks it.
    QVERIFY(gl_sqlite3db.execDML("create table t(name nvarchar)"));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Error: Fail to exec sql\\."));
    // The quote after "it" ends the text, and the rest is a syntax error. Bound values avoid this,
    // as the next test shows.
    QVERIFY(!gl_sqlite3db.execDML("insert into t(name) values('it's')"));
}

void TestCppSQLite3DB::boundValuesRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("quotes") << QString("it's \"quoted\" ''");
    QTest::newRow("backslashes") << QString("C:\\path\\to\\ \\' \\\\");
    // The "%%1" and "%s" would change if the value ever passed through QString::arg or a
    // printf-like format on its way into the statement.
    QTest::newRow("percent") << QString("100% %d %s %%1 _x_");
    QTest::newRow("non-ascii") << QString::fromUtf8("Küche 客厅 °C ✓ ñ");
    QTest::newRow("sql") << QString("x'); drop table t; --");
    QTest::newRow("empty") << QString("");
}

void TestCppSQLite3DB::boundValuesRoundTrip()
{
    QFETCH(QString, value);
    // The row's tag goes into the file name, so that each data row creates table t in a new file.
    useFreshDb(QString("bound-%1.db3").arg(QTest::currentDataTag()));
    QVERIFY(gl_sqlite3db.execDML("create table t(id integer primary key,name nvarchar,n integer,d double)"));
    QVERIFY(gl_sqlite3db.execDML("insert into t(name,n,d) values(?,?,?)", {value, 7, 1.5}));
    QVERIFY(gl_sqlite3db.execDML("insert into t(name,n,d) values(?,?,?)", {QString("other"), 8, 2.5}));

    QSqlQuery query = gl_sqlite3db.execQuery("select * from t where name=?", {value});
    QVERIFY(query.next());
    QCOMPARE(query.value("name").toString(), value);
    QVERIFY(!query.next());

    // Stored bytes are the UTF-8 of the text.
    QSqlQuery bytes = gl_sqlite3db.execQuery("select hex(name) as h from t where id=1");
    QVERIFY(bytes.next());
    // SQLite's hex() writes capital digits and Qt's toHex() small ones, hence toUpper. The degree
    // sign, for example, must come out as C2B0.
    QCOMPARE(bytes.value("h").toString(), QString::fromLatin1(value.toUtf8().toHex().toUpper()));

    QVERIFY(isRecordExist("select id from t where name=?", {value}));
    QVERIFY(!isRecordExist("select id from t where name=?", {value + "x"}));
    QString text;
    QVERIFY(getTextFromDb("select name from t where n=?", {7}, "name", text));
    QCOMPARE(text, value);
    QCOMPARE(getValueFromDb("select n from t where name=?", {value}, "n"), 7);
    QCOMPARE(getDoubleFromDb("select d from t where name=?", {value}, "d"), 1.5);
    QStringList list;
    QCOMPARE(getTextsFromDb("select name from t where name=? or n=?", {value, 8}, "name", list), 2);
    QCOMPARE(list, QStringList({value, "other"}));
    // Of the two rows only "other" differs from the value, so its 8 is the single result.
    QCOMPARE(getValuesFromDb("select n from t where name<>?", {value}, "n", list), 1);
    QCOMPARE(list, QStringList({"8"}));

    // The same value is bound once as the new content and once in the condition. The empty row
    // stays empty when doubled, and the checks hold for it too.
    QVERIFY(gl_sqlite3db.execDML("update t set name=? where name=?", {value + value, value}));
    QVERIFY(getTextFromDb("select name from t where id=?", {1}, "name", text));
    QCOMPARE(text, value + value);
    // Matters for the "sql" row: its "drop table" was stored as text and never run.
    QVERIFY(gl_sqlite3db.tableExists("t"));
}

void TestCppSQLite3DB::oneStatementPerCall()
{
    useFreshDb("single.db3");
    QVERIFY(gl_sqlite3db.execDML("create table a(x integer)"));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Error: Fail to exec sql\\."));
    // Text after the first statement makes the call fail, so a script has to be split up and run
    // one statement per call.
    QVERIFY(!gl_sqlite3db.execDML("create table b(x integer);create table c(x integer)"));
    QVERIFY(!gl_sqlite3db.tableExists("c"));
}

void TestCppSQLite3DB::nullAndEmptyTexts()
{
    useFreshDb("nulls.db3");
    QVERIFY(gl_sqlite3db.execDML("create table t(id integer primary key,name nvarchar)"));
    // A null QString is stored as an empty text; only an invalid QVariant becomes NULL. In SQL
    // name='' is not true for NULL, so the two checks below tell the cases apart.
    QVERIFY(gl_sqlite3db.execDML("insert into t(name) values(?)", {QString()}));
    QVERIFY(gl_sqlite3db.execDML("insert into t(name) values(?)", {QVariant()}));
    QVERIFY(isRecordExist("select * from t where id=1 and name=''"));
    QVERIFY(isRecordExist("select * from t where id=2 and name is null"));
}

namespace {
// Kept outside the class because a Qt message handler is a plain function and cannot carry an
// object.
QStringList capturedMessages;
void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    capturedMessages.append(message);
}
} // namespace

void TestCppSQLite3DB::failureOutputHoldsNoStatementOrValues()
{
    useFreshDb("secret.db3");
    QVERIFY(gl_sqlite3db.execDML("create table tbl_security(id integer primary key,security_pwd nvarchar)"));
    capturedMessages.clear();
    // The handler takes the place of the test library's own, so these failures need no
    // ignoreMessage. It is put back before the first check, because a failing check returns at
    // once and would leave it installed.
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    gl_sqlite3db.execDML("insert into tbl_nothing(security_pwd) values(?)", {QString("S3cr3t")});
    // Here the value stands in the statement itself, whereas the calls around it bind it; neither
    // way may it reach the output.
    gl_sqlite3db.execDML("update tbl_security set security_pwd='S3cr3t' where nope=1");
    gl_sqlite3db.execQuery("select * from tbl_security where security_pwd=? and nope=1", {QString("S3cr3t")});
    qInstallMessageHandler(previous);
    QCOMPARE(capturedMessages.size(), 3);
    for (const QString& message : capturedMessages) {
        QVERIFY2(message.startsWith("Error: Fail to exec sql."), qPrintable(message));
        QVERIFY2(!message.contains("S3cr3t"), qPrintable(message));
        // The keywords are searched with their trailing space, so that a word merely containing
        // one of them does not count as a piece of a statement.
        for (const char* keyword : {"insert ", "update ", "select "})
            QVERIFY2(!message.contains(keyword, Qt::CaseInsensitive), qPrintable(message));
    }
}

void TestCppSQLite3DB::forwardQueryReadsOnce()
{
    useFreshDb("forward.db3");
    QVERIFY(gl_sqlite3db.execDML("create table t(n integer,name nvarchar)"));
    for (int n = 1; n <= 3; ++n)
        QVERIFY(gl_sqlite3db.execDML("insert into t(n,name) values(?,?)", {n, QString("it's %1").arg(n)}));
    QSqlQuery query = gl_sqlite3db.execForwardQuery("select * from t where n>=? order by n desc", {2});
    // A forward-only query cannot go back to a row it has passed, so callers must take what they
    // need in a single pass.
    QVERIFY(query.isForwardOnly());
    QStringList names;
    while (query.next())
        names << query.value("name").toString();
    QCOMPARE(names, (QStringList{"it's 3", "it's 2"}));

    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Error: Fail to exec sql\\."));
    QSqlQuery failed = gl_sqlite3db.execForwardQuery("select * from nothing where n=?", {1});
    QVERIFY(!failed.isActive());
    QVERIFY(!failed.next());
}

// A statement run through execDML or a helper stays prepared and serves the next call with
// other values.
void TestCppSQLite3DB::keptStatementsServeBoundValues()
{
    useFreshDb("kept.db3");
    QVERIFY(gl_sqlite3db.execDML("create table t(id integer primary key,name nvarchar,n integer)"));
    const QString insert = "insert into t(name,n) values(?,?)";
    const QString select = "select name from t where n=?";
    for (int n = 1; n <= 3; ++n)
        QVERIFY(gl_sqlite3db.execDML(insert, {QString("name %1").arg(n), n}));
    // The 2 comes again after other values: each call must bind anew and start from the first row,
    // or it would return what an earlier call left.
    for (int n : {2, 1, 3, 2}) {
        QString text;
        QVERIFY(getTextFromDb(select, {n}, "name", text));
        QCOMPARE(text, QString("name %1").arg(n));
    }
    QString text = "kept";
    QVERIFY(!getTextFromDb(select, {9}, "name", text));
    QCOMPARE(text, QString("kept"));
    QStringList list;
    QCOMPARE(getTextsFromDb("select name from t where n>=? order by n", {2}, "name", list), 2);
    QCOMPARE(getTextsFromDb("select name from t where n>=? order by n", {1}, "name", list), 3);
    QCOMPARE(list, (QStringList{"name 1", "name 2", "name 3"}));
    // A helper called while a kept statement steps through its rows gets one of its own.
    QStringList nested;
    // The outer statement stands on the row with n=1 while the helper runs the same text with 3.
    // Sharing one statement would rebind it under the outer loop, which would then lose its place.
    QVERIFY(gl_sqlite3db.execRows(select, {1}, [&](StoreRows& outer) {
        while (outer.next()) {
            QString inner;
            getTextFromDb(select, {3}, "name", inner);
            nested << outer.value(0).toString() << inner;
        }
    }));
    QCOMPARE(nested, (QStringList{"name 1", "name 3"}));

    const QStringList prepared = preparedStatements();
    // Three inserts left one prepared statement, and of the two selects that ran nested only one
    // remains.
    QCOMPARE(prepared.count(insert), 1);
    QCOMPARE(prepared.count(select), 1);
    gl_sqlite3db.close();
    gl_sqlite3db.open();
    // Prepared statements belong to their connection, so a reopened one begins with none.
    QCOMPARE(gl_sqlite3db.keptStatements(), 0);
}

// A read whose later step fails (here an overflow on the second row) is a failure, not a
// shorter result.
void TestCppSQLite3DB::keptStatementFailingLaterFails()
{
    useFreshDb("later.db3");
    QVERIFY(gl_sqlite3db.execDML("create table t(x integer)"));
    QVERIFY(gl_sqlite3db.execDML("insert into t(x) values(?),(?)", {1, 2}));
    // The smallest 64-bit integer has no positive counterpart, so abs() raises an overflow error
    // in SQLite. With 1 bound, the row x=1 is returned and the row x=2 fails, which gives one row
    // and then a false result.
    const QString sql = "select case when x>? then abs(-9223372036854775808) else x end from t";
    // The second round runs the same text again after a failure, and must fail in the same way at
    // the same row.
    for (int round = 0; round < 2; ++round) {
        int rows = 0;
        QVERIFY(!gl_sqlite3db.execRows(sql, {1}, [&](StoreRows& r) {
            while (r.next())
                ++rows;
        }));
        QCOMPARE(rows, 1);
    }
    int rows = 0;
    // With 5 bound neither row reaches abs(), so both are read: the earlier failures have not
    // spoiled the statement.
    QVERIFY(gl_sqlite3db.execRows(sql, {5}, [&](StoreRows& r) {
        while (r.next())
            ++rows;
    }));
    QCOMPARE(rows, 2);
}

// After a kept statement has run, no cursor and no read lock remain: another connection writes,
// and a checkpoint empties the log.
void TestCppSQLite3DB::keptStatementsHoldNoLock()
{
    useFreshDb("unlocked.db3");
    gl_sqlite3db.open();
    QVERIFY(gl_sqlite3db.isWriteAheadLog());
    QVERIFY(gl_sqlite3db.execDML("create table t(id integer primary key,n integer)"));
    for (int n = 1; n <= 5; ++n)
        QVERIFY(gl_sqlite3db.execDML("insert into t(n) values(?)", {n}));
    // All five rows match but one is enough for the answer. A read given up before its last row is
    // the case in which a cursor could stay open.
    QVERIFY(isRecordExist("select id from t where n>?", {0}));
    QCOMPARE(getValueFromDb("select n from t where n>? order by n", {1}, "n"), 2);
    QString text;
    QVERIFY(getTextFromDb("select n from t order by n", "n", text));
    int busy = -1;
    // At least the three reads above must still be prepared; otherwise a busy count of 0 would
    // prove nothing.
    QVERIFY(preparedStatements(&busy).size() >= 3);
    QCOMPARE(busy, 0);

    {
        // The inner block ends the life of the connection object and its queries before
        // removeDatabase, which Qt requires for a connection no longer in use.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(m_dir.filePath("unlocked.db3"));
        // With no waiting time, a lock still held makes the write fail at once instead of being
        // waited out.
        other.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
        QVERIFY(other.open());
        QSqlQuery write(other);
        QVERIFY(write.exec("insert into t(n) values(6)"));
        // TRUNCATE waits for no reader: it ends with an empty log only when none is left.
        QSqlQuery checkpoint(other);
        QVERIFY(checkpoint.exec("pragma wal_checkpoint(TRUNCATE)"));
        QVERIFY(checkpoint.next());
        // The first column is 1 if the checkpoint was blocked, the second is the number of pages
        // left in the log; both must be 0.
        QCOMPARE(checkpoint.value(0).toInt(), 0);
        QCOMPARE(checkpoint.value(1).toInt(), 0);
        checkpoint.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase("other");
    QCOMPARE(QFileInfo(m_dir.filePath("unlocked.db3-wal")).size(), 0);
    // The five rows written through the store and the one from the other connection: the store's
    // next read sees the foreign write.
    QCOMPARE(getValueFromDb("select count(*) as c from t where n>?", {0}, "c"), 6);
}

// A schema change through the store drops the kept statements, so that "select *" sees a new column.
void TestCppSQLite3DB::keptStatementsFollowTheSchema()
{
    useFreshDb("schema.db3");
    QVERIFY(gl_sqlite3db.execDML("create table t(id integer primary key,n integer)"));
    QVERIFY(gl_sqlite3db.execDML("insert into t(n) values(?)", {1}));
    QString text;
    QVERIFY(getTextFromDb("select * from t where n=?", {1}, "n", text));
    QVERIFY(gl_sqlite3db.keptStatements() > 0);
    QVERIFY(gl_sqlite3db.execDML("alter table t add column name nvarchar"));
    // Zero also means that the "alter table" statement itself was not kept.
    QCOMPARE(gl_sqlite3db.keptStatements(), 0);
    QVERIFY(gl_sqlite3db.execDML("update t set name=? where n=?", {QString("one"), 1}));
    // The same text as before the change, now asked for the new column. A statement prepared
    // earlier could still have the old column list, and a column not found gives an empty text
    // rather than a failure.
    QVERIFY(getTextFromDb("select * from t where n=?", {1}, "name", text));
    QCOMPARE(text, QString("one"));
}

// Nothing here needs a window system, so the tests run with a core application only.
QTEST_GUILESS_MAIN(TestCppSQLite3DB)
#include "tst_cppsqlite3db.moc"
