/*
 * Checks workbook saving from end to end: tests build a QXlsx::Document, save it into a temporary
 * folder shared by the test object and read the file back with readXlsx, so the file itself is
 * judged and not only the cells in memory. The program also defines umask, fsync, fdatasync and
 * rename; each definition notes the call in one shared record and then passes it to the real
 * function. A test of these calls clears the record, switches recording on just around the save,
 * and then compares the positions of the events.
 */
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/XlsxDocument.h"
#include "support/XlsxReader.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

// The calls a save makes to the file system, seen through this program's own definitions.
namespace {
struct FileSystemCalls
{
    // Off by default, so that calls made by Qt, the test framework or other tests pass through
    // without a trace.
    bool recording = false;
    int umaskCalls = 0;
    // Syncs and renames share one list because their order is what the test asserts. An entry is
    // "sync" or "rename", a space and the inode.
    QStringList events;
};
// The function-local static is built on first use, so the record exists even when a wrapper below
// is called before this program's own globals are constructed.
FileSystemCalls& calls()
{
    static FileSystemCalls c;
    return c;
}
// Files are told apart by their inode: a temporary file may have no name until it is renamed.
QString inodeOfDescriptor(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 ? QString::number(qulonglong(st.st_ino)) : QString("?");
}
// stat needs the path to exist, so for a rename this has to be asked before the real call.
QString inodeOfPath(const char* path)
{
    struct stat st;
    return ::stat(path, &st) == 0 ? QString::number(qulonglong(st.st_ino)) : QString("?");
}
// RTLD_NEXT searches only the libraries after the object that asks, so it passes over the wrapper
// of the same name in this program. Finding the wrapper again would make it call itself without
// end.
template <typename Fn>
Fn realCall(const char* name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}
} // namespace

// C linkage gives this definition the library's own symbol name, which lets the linker bind calls
// to it. __THROW repeats the exception specification of the system header, so that the two
// declarations agree.
extern "C" mode_t umask(mode_t mask) __THROW
{
    static const auto real = realCall<mode_t (*)(mode_t)>("umask");
    if (calls().recording)
        ++calls().umaskCalls;
    return real(mask);
}

extern "C" int fsync(int fd)
{
    static const auto real = realCall<int (*)(int)>("fsync");
    if (calls().recording)
        calls().events << "sync " + inodeOfDescriptor(fd);
    return real(fd);
}

// Logged under the same word as fsync, since either call brings the file's data to disk and the
// test accepts both.
extern "C" int fdatasync(int fd)
{
    static const auto real = realCall<int (*)(int)>("fdatasync");
    if (calls().recording)
        calls().events << "sync " + inodeOfDescriptor(fd);
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) __THROW
{
    static const auto real = realCall<int (*)(const char*, const char*)>("rename");
    if (calls().recording)
        calls().events << "rename " + inodeOfPath(from);
    // Nothing runs after the real call, so its errno reaches the caller untouched.
    return real(from, to);
}

class TestXlsxDocument : public QObject
{
    Q_OBJECT

private slots:
    void sheetNames_data();
    void sheetNames();
    void cellsReadBackByARealReader();
    void lastWriteWinsAndEmptyClears();
    void writeOutsideTheSheetFails();
    void severalSheets();
    void emptyWorkbookHasOneSheet();
    void replacesAnExistingFileKeepingItsPermissions();
    void newFileGetsTheUsualPermissions();
    void failedSaveLeavesNothing();
    void savingSyncsBeforeRenameAndLeavesTheMaskAlone_data();
    void savingSyncsBeforeRenameAndLeavesTheMaskAlone();

private:
    // One folder for all tests, removed with the object. The tests use different file names, so a
    // file left by one does not affect another.
    QTemporaryDir dir;
};

void TestXlsxDocument::sheetNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << "log" << true;
    QTest::newRow("spaces and digits") << "Log 2024" << true;
    // The limit is 31 characters; this row and the next lie on either side of it.
    QTest::newRow("31 characters") << QString(31, 'a') << true;
    QTest::newRow("32 characters") << QString(32, 'a') << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("bracket") << "a[1]" << false;
    QTest::newRow("colon") << "a:b" << false;
    QTest::newRow("star") << "a*" << false;
    QTest::newRow("question") << "a?" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("leading apostrophe") << "'a" << false;
}

void TestXlsxDocument::sheetNames()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QXlsx::Document xlsx;
    QCOMPARE(xlsx.addSheet(name), accepted);
    QCOMPARE(xlsx.sheetNames(), accepted ? QStringList{name} : QStringList{});
    if (accepted) {
        // Names are unique without regard to case.
        QVERIFY(!xlsx.addSheet(name.toUpper()));
        QVERIFY(!xlsx.addSheet(name));
    }
}

void TestXlsxDocument::cellsReadBackByARealReader()
{
    QXlsx::Document xlsx;
    QVERIFY(xlsx.addSheet("log"));
    // Each text targets one thing a save could lose: characters that need escaping, non-ASCII
    // text, outer blanks, a line break, and a literal that looks like an _xHHHH_ escape. Decoded
    // by mistake, the last would read "A stays".
    const QString markup = "a < b & c > \"d\" 'e'";
    const QString unicode = QString::fromUtf8("Küche – Licht ☀ 灯");
    const QString spaced = "  padded  ";
    const QString multiLine = "first\nsecond";
    const QString escapeLike = "_x0041_ stays";
    QVERIFY(xlsx.write(1, 1, "Time"));
    QVERIFY(xlsx.write(1, 2, markup));
    QVERIFY(xlsx.write(1, 3, unicode));
    QVERIFY(xlsx.write(2, 1, spaced));
    QVERIFY(xlsx.write(2, 2, multiLine));
    QVERIFY(xlsx.write(2, 3, escapeLike));
    QVERIFY(xlsx.write(3, 1, 42));
    QVERIFY(xlsx.write(3, 2, 2.5));
    QVERIFY(xlsx.write(3, 3, true));
    // Columns 1 to 26 are A to Z and 27 is AA, so this cell needs a two-letter reference.
    QVERIFY(xlsx.write(4, 28, "AB"));         // column 28 is "AB"
    QVERIFY(xlsx.write(5, 1, "Time"));         // a shared text used twice
    const QString withControl = QString("bell") + QChar(7);
    QVERIFY(xlsx.write(6, 1, withControl));
    QCOMPARE(xlsx.read(3, 1), QVariant(42.0));
    QCOMPARE(xlsx.read(1, 2), QVariant(markup));

    const QString path = dir.filePath("cells.xlsx");
    QVERIFY(xlsx.saveAs(path));
    const XlsxWorkbook book = readXlsx(path);
    QVERIFY2(book.ok, qPrintable(book.error));
    QCOMPARE(book.sheetNames, QStringList{"log"});

    struct Expected {
        int row, column;
        QVariant value;
        const char* type;
    };
    const Expected expected[] = {
        {1, 1, "Time", "s"},       {1, 2, markup, "s"},     {1, 3, unicode, "s"}, {2, 1, spaced, "s"},
        {2, 2, multiLine, "s"},    {2, 3, escapeLike, "s"}, {3, 1, 42, "n"},      {3, 2, 2.5, "n"},
        {3, 3, true, "b"},         {4, 28, "AB", "s"},      {5, 1, "Time", "s"},
    };
    for (const Expected& e : expected) {
        const XlsxCell* cell = book.cell("log", e.row, e.column);
        // Stops at a missing cell, because the lines below dereference the pointer.
        QVERIFY2(cell, qPrintable(QString("cell %1,%2 missing").arg(e.row).arg(e.column)));
        QCOMPARE(cell->dataType, QString(e.type));
        // Both sides are converted to the expected kind first, so the integer 42 matches whichever
        // number type the reader returns.
        if (e.value.type() == QVariant::String)
            QCOMPARE(cell->value.toString(), e.value.toString());
        else if (e.value.type() == QVariant::Bool)
            QCOMPARE(cell->value.toBool(), e.value.toBool());
        else
            QCOMPARE(cell->value.toDouble(), e.value.toDouble());
    }
    // A character XML cannot hold still gives a readable file with the rest of the text.
    QVERIFY(book.value("log", 6, 1).toString().startsWith("bell"));
    // The 11 rows of the table plus the "bell" cell make 12: nothing extra may be in the file.
    QCOMPARE(book.cells.value("log").size(), int(sizeof(expected) / sizeof(expected[0])) + 1);
}

void TestXlsxDocument::lastWriteWinsAndEmptyClears()
{
    QXlsx::Document xlsx;
    // No sheet was added, so this write has to create one; its name is checked below.
    QVERIFY(xlsx.write(1, 1, "first"));
    QVERIFY(xlsx.write(1, 1, "second"));
    QVERIFY(xlsx.write(1, 2, "gone"));
    // A null string removes a cell that was set, and the empty string below must not create one.
    QVERIFY(xlsx.write(1, 2, QString()));
    QVERIFY(xlsx.write(1, 3, ""));
    QCOMPARE(xlsx.currentSheetName(), QString("Sheet1"));
    QCOMPARE(xlsx.read(1, 1), QVariant("second"));
    QVERIFY(!xlsx.read(1, 2).isValid());

    const QString path = dir.filePath("overwrite.xlsx");
    QVERIFY(xlsx.saveAs(path));
    const XlsxWorkbook book = readXlsx(path);
    QVERIFY2(book.ok, qPrintable(book.error));
    QCOMPARE(book.sheetNames, QStringList{"Sheet1"});
    QCOMPARE(book.cells.value("Sheet1").size(), 1);
    QCOMPARE(book.value("Sheet1", 1, 1), QVariant("second"));
}

void TestXlsxDocument::writeOutsideTheSheetFails()
{
    QXlsx::Document xlsx;
    // Rows and columns count from 1, so 0 is just outside. The maximum itself is still valid, as
    // the corner cell shows.
    QVERIFY(!xlsx.write(0, 1, "x"));
    QVERIFY(!xlsx.write(1, 0, "x"));
    QVERIFY(!xlsx.write(QXlsx::Document::kMaxRows + 1, 1, "x"));
    QVERIFY(!xlsx.write(1, QXlsx::Document::kMaxColumns + 1, "x"));
    QVERIFY(xlsx.write(QXlsx::Document::kMaxRows, QXlsx::Document::kMaxColumns, "corner"));
    // Over-long texts are cut to what a cell holds.
    QVERIFY(xlsx.write(1, 1, QString(40000, 'x')));
    QCOMPARE(xlsx.read(1, 1).toString().size(), QXlsx::Document::kMaxTextLength);
}

void TestXlsxDocument::severalSheets()
{
    QXlsx::Document xlsx;
    QVERIFY(xlsx.addSheet("one"));
    QVERIFY(xlsx.write(1, 1, "in one"));
    // Adding a sheet also makes it the current one: the next write goes to "two" without a
    // selectSheet call.
    QVERIFY(xlsx.addSheet("two"));
    QVERIFY(xlsx.write(1, 1, "in two"));
    QVERIFY(xlsx.selectSheet("one"));
    // A failed selection must leave "one" current, which the read below depends on.
    QVERIFY(!xlsx.selectSheet("three"));
    QCOMPARE(xlsx.read(1, 1), QVariant("in one"));
    const QString path = dir.filePath("two.xlsx");
    QVERIFY(xlsx.saveAs(path));
    const XlsxWorkbook book = readXlsx(path);
    QVERIFY2(book.ok, qPrintable(book.error));
    QCOMPARE(book.sheetNames, (QStringList{"one", "two"}));
    QCOMPARE(book.value("one", 1, 1), QVariant("in one"));
    QCOMPARE(book.value("two", 1, 1), QVariant("in two"));
}

void TestXlsxDocument::emptyWorkbookHasOneSheet()
{
    QXlsx::Document xlsx;
    const QString path = dir.filePath("empty.xlsx");
    QVERIFY(xlsx.saveAs(path));
    const XlsxWorkbook book = readXlsx(path);
    QVERIFY2(book.ok, qPrintable(book.error));
    QCOMPARE(book.sheetNames, QStringList{"Sheet1"});
    QVERIFY(book.cells.value("Sheet1").isEmpty());
}

void TestXlsxDocument::replacesAnExistingFileKeepingItsPermissions()
{
    const QString path = dir.filePath("existing.xlsx");
    {
        // The inner scope closes the file before its mode is changed and the save replaces it.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("not a workbook");
    }
    // Read-only for its owner, readable by the group.
    const QFileDevice::Permissions kept = QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup;
    // Without the owner's write bit an ordinary user cannot open this file for writing, so a save
    // that wrote into it in place would fail.
    QVERIFY(QFile::setPermissions(path, kept));

    QXlsx::Document xlsx;
    QVERIFY(xlsx.addSheet("log"));
    QVERIFY(xlsx.write(1, 1, "new"));
    QVERIFY(xlsx.saveAs(path));
    // (The "User" flags tell what this process may do, not the file's mode.)
    const QFileDevice::Permissions userFlags = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    QCOMPARE(QFile::permissions(path) & ~userFlags, kept & ~userFlags);
    QVERIFY(!(QFile::permissions(path) & QFileDevice::WriteOther));
    QFile::setPermissions(path, kept | QFileDevice::WriteOwner);
    const XlsxWorkbook book = readXlsx(path);
    QVERIFY2(book.ok, qPrintable(book.error));
    QCOMPARE(book.value("log", 1, 1), QVariant("new"));
    // No staging file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QStringList{".existing*"}, QDir::Files | QDir::Hidden), QStringList{});
}

void TestXlsxDocument::newFileGetsTheUsualPermissions()
{
    // Fixing the mask makes the result independent of the user's environment: 0666 without 022 is
    // 0644.
    const mode_t old = ::umask(022);
    QXlsx::Document xlsx;
    const QString path = dir.filePath("fresh.xlsx");
    // The result is checked only after the old mask is back, because a failing QVERIFY returns
    // from the test at once.
    const bool saved = xlsx.saveAs(path);
    ::umask(old);
    QVERIFY(saved);
    QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

void TestXlsxDocument::failedSaveLeavesNothing()
{
    QXlsx::Document xlsx;
    QVERIFY(xlsx.write(1, 1, "x"));
    QVERIFY(!xlsx.saveAs(dir.filePath("no/such/folder/a.xlsx")));
    QVERIFY(!xlsx.saveAs(dir.path()));
    QVERIFY(!xlsx.saveAs(QString()));
    // A failing save must not create the missing folders on its way.
    QVERIFY(!QFileInfo::exists(dir.filePath("no")));
}

void TestXlsxDocument::savingSyncsBeforeRenameAndLeavesTheMaskAlone_data()
{
    QTest::addColumn<bool>("replacing");
    QTest::newRow("new file") << false;
    QTest::newRow("replacing a file") << true;
}

void TestXlsxDocument::savingSyncsBeforeRenameAndLeavesTheMaskAlone()
{
    QFETCH(bool, replacing);
    const QString path = dir.filePath(replacing ? "synced-old.xlsx" : "synced-new.xlsx");
    if (replacing) {
        QXlsx::Document old;
        QVERIFY(old.write(1, 1, "old"));
        QVERIFY(old.saveAs(path));
    }
    QXlsx::Document xlsx;
    QVERIFY(xlsx.write(1, 1, "new"));
    // A fresh record drops the events of an earlier row; the save that made the old file ran
    // unrecorded.
    calls() = FileSystemCalls();
    calls().recording = true;
    const bool saved = xlsx.saveAs(path);
    // Switched off before the checks, since a failing one returns at once and would leave
    // recording on for later tests.
    calls().recording = false;
    QVERIFY(saved);
    // The mask belongs to the whole process and can only be read by setting it, so a save that did
    // this could change the mode of files other threads create meanwhile.
    QCOMPARE(calls().umaskCalls, 0);
    const QStringList events = calls().events;
    const int renamed = events.indexOf(QRegularExpression("^rename .*"));
    QVERIFY2(renamed >= 0, qPrintable(events.join(", ")));
    // "rename 4711" leaves "4711", and "sync 4711" must then stand earlier in the list. Without
    // that sync, a crash could leave the final name on a file whose data never reached the disk.
    const QString temp = events[renamed].mid(QStringLiteral("rename ").size());
    const int synced = events.indexOf("sync " + temp);
    QVERIFY2(synced >= 0 && synced < renamed, qPrintable(events.join(", ")));
    const XlsxWorkbook book = readXlsx(path);
    QVERIFY2(book.ok, qPrintable(book.error));
    QCOMPARE(book.value("Sheet1", 1, 1), QVariant("new"));
}

QTEST_GUILESS_MAIN(TestXlsxDocument)
#include "tst_xlsx_document.moc"
