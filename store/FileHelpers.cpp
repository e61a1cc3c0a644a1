/*
 * Copies, empties and removes files and folders, copies a SQLite database through a connection of
 * its own, and reads versions and converts temperatures. The two functions that only delete refuse
 * a path unless isInsideDatabaseFolder accepts it; the copying functions make no such test. A
 * folder copy that fails midway leaves what it has copied so far.
 */
#include "store/FileHelpers.h"

#include "store/ProjectList.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

bool copyFileToPath(const QString& source, QString target, bool overwrite)
{
    target.replace('\\', '/');
    // An overwrite would otherwise delete the source before copying it.
    if (source == target)
        return true;
    if (!QFile::exists(source))
        return false;
    if (overwrite && QFile::exists(target))
        QFile::remove(target);
    return QFile::copy(source, target);
}

bool copyDirToPath(const QString& source, const QString& target, bool overwrite)
{
    QDir targetDir(target);
    if (!targetDir.exists()) {
        // mkdir makes one level only, so the parent of target must exist.
        if (!QDir().mkdir(targetDir.absolutePath()))
            return false;
    }
    QDir sourceDir(source);
    const QFileInfoList entries = sourceDir.entryInfoList(
        QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        const QString to = targetDir.filePath(entry.fileName());
        if (entry.isDir()) {
            if (!copyDirToPath(entry.filePath(), to, overwrite))
                return false;
        } else {
            // QFile::copy refuses an existing target, so without overwrite a file already there
            // ends the copy with false.
            if (overwrite && targetDir.exists(entry.fileName()))
                targetDir.remove(entry.fileName());
            if (!QFile::copy(entry.filePath(), to))
                return false;
        }
    }
    return true;
}

bool clearDir(const QString& path)
{
    if (!isInsideDatabaseFolder(path))
        return false;
    QDir dir(path);
    if (!dir.exists())
        return false;
    bool ok = true;
    const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // isDir follows links; a link to a folder is removed as a link, and what it points to
        // stays. The removal stands left of && so that it runs even after an earlier failure.
        if (entry.isDir() && !entry.isSymLink())
            ok = QDir(entry.filePath()).removeRecursively() && ok;
        else
            ok = QFile::remove(entry.filePath()) && ok;
    }
    return ok;
}

bool copyDatabaseFile(const QString& source, const QString& target)
{
    if (!QFileInfo(source).isFile())
        return false;
    // VACUUM INTO needs a missing or empty target, and log files left from an old target could be
    // taken for the new one's.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(target + suffix);
    static int counter = 0;
    const QString connection = QString("database_copy_%1").arg(counter++);
    bool ok = false;
    {
        // The inner block ends the life of db and query before removeDatabase, which must not find
        // the connection in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(source);
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare("vacuum into ?");
            query.addBindValue(target);
            ok = query.exec();
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    if (!ok) {
        QFile::remove(target);
        return false;
    }
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool removeDirInsideDatabase(const QString& path)
{
    if (!isInsideDatabaseFolder(path))
        return false;
    QFileInfo info(path);
    // Tested before exists(), which follows the link and would report a dangling one as already
    // gone.
    if (info.isSymLink())
        return QFile::remove(path);
    if (!info.exists())
        return true;
    return QDir(path).removeRecursively();
}

bool checkNumber(unsigned char c)
{
    return c >= '0' && c <= '9';
}

float getVersion(const QString& text)
{
    const QByteArray bytes = text.toUtf8().left(127);
    const int n = bytes.size();
    for (int i = 0; i + 2 < n; ++i) {
        const auto at = [&](int k) { return static_cast<unsigned char>(bytes.at(k)); };
        if (checkNumber(at(i)) && at(i + 1) == '.' && checkNumber(at(i + 2))) {
            // "V1.234" gives 1.23 and "12.5" gives 2.5, as only one digit before the point is
            // taken.
            QByteArray part = bytes.mid(i, 3);
            if (i + 3 < n && checkNumber(at(i + 3)))
                part.append(bytes.at(i + 3));
            return QString::fromLatin1(part).toFloat();
        }
    }
    return 0.0f;
}

int get_Celsius_Temperature(int fahrenheit)
{
    // Rounds to the nearest degree: 100 gives 37.78, so 38, where a plain cast would give 37.
    return static_cast<int>(std::round((fahrenheit - 32) * 5.0 / 9.0));
}

int get_Fahrenheit_Temperature(int celsius)
{
    return static_cast<int>(std::round(celsius * 1.8 + 32.0));
}
