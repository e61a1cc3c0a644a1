#include "store/ProjectArchive.h"

#include "store/FileHelpers.h"
#include "store/ProjectList.h"
#include "store/StoreGlobals.h"

#include <JlCompress.h>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVector>

#include <functional>

const char* const kImportStagingPrefix = ".import-";

namespace {

int g_maxEntries = 10000;
qint64 g_maxUnpackedBytes = qint64(2) * 1024 * 1024 * 1024;
std::function<void(const QString&)> g_importStep;

void importStep(const QString& step)
{
    if (g_importStep)
        g_importStep(step);
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// A relative name of plain parts: no absolute path, drive, "..", ".", backslash or control character.
bool isSafeEntryName(const QString& name)
{
    if (name.isEmpty() || name.startsWith('/') || name.contains('\\'))
        return false;
    if (name.size() >= 2 && name.at(1) == ':')
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c.unicode() == 0x7f)
            return false;
    }
    QString body = name;
    if (body.endsWith('/'))
        body.chop(1);
    const QStringList parts = body.split('/');
    for (const QString& part : parts) {
        if (part.isEmpty() || part == "." || part == "..")
            return false;
    }
    return true;
}

bool isSymlinkEntry(const QuaZipFileInfo64& info)
{
    const quint32 mode = info.externalAttr >> 16;
    return (mode & 0170000) == 0120000;
}

struct Entry {
    QString name;
    bool isDir = false;
};

// A project database whose first tbl_version row is named "bms", read on a connection of its own.
bool holdsProjectDatabase(const QString& file)
{
    if (!QFileInfo(file).isFile())
        return false;
    static int counter = 0;
    const QString connection = QString("archive_check_%1").arg(counter++);
    bool legal = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(file);
        // Opened for writing although only read: a file in write-ahead-log mode leaves its
        // log files behind a read-only connection, and they would travel with the project.
        // The file is the unpacked copy, not an installed project.
        if (db.open()) {
            QSqlQuery query(db);
            legal = query.exec("select name from tbl_version") && query.next()
                && query.value(0).toString() == "bms";
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return legal;
}

// Unpacks a received archive into folder and checks that every top-level folder is a
// valid project holding its database. Plain top-level files are skipped when skipFiles.
bool unpackProjects(const QString& zipFile, const QString& folder, bool skipFiles, QStringList& names,
                    QString& error)
{
    names.clear();
    if (!decompressFolder(zipFile, folder, &error))
        return false;
    const QFileInfoList top = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : top) {
        const QString name = entry.fileName();
        if (skipFiles && entry.isFile() && !entry.isSymLink())
            continue;
        if (!entry.isDir() || entry.isSymLink() || !isValidProjectName(name)) {
            error = QString("The archive holds an entry that is no project: %1").arg(name);
            return false;
        }
        if (!holdsProjectDatabase(entry.filePath() + "/" + name + ".db3")) {
            error = QString("The archive holds no valid project database for %1.").arg(name);
            return false;
        }
        names.append(name);
    }
    if (names.isEmpty()) {
        error = "The archive holds no project.";
        return false;
    }
    return true;
}

// The project's own settings from the project list travel in a small file of its folder; a
// peer that does not know the file keeps it as one more file of the project.
const char* const kCarriedSettingsFile = "project_information.xml";
const char* const kCarriedNodes[] = {"electricity_price", "indoor_temperature_low", "indoor_temperature_high"};
const qint64 kMaxCarriedSettingsBytes = 64 * 1024;

bool writeCarriedSettings(const QString& project, const QString& folder)
{
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction("xml", "version=\"1.0\" encoding=\"UTF-8\""));
    QDomElement root = doc.createElement("project");
    doc.appendChild(root);
    for (const char* node : kCarriedNodes) {
        QString value;
        getProjectNode(project, QString::fromLatin1(node), value);
        if (value.isEmpty())
            continue;
        QDomElement e = doc.createElement(QString::fromLatin1(node));
        e.appendChild(doc.createTextNode(value));
        root.appendChild(e);
    }
    QFile file(folder + "/" + kCarriedSettingsFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = doc.toByteArray(4);
    return file.write(bytes) == bytes.size() && file.flush();
}

// The settings a received project folder carries, taken out of the folder. A price that is
// not a plain decimal number as the project information page takes it (at most 9 digits
// before the point and 4 after), or a range that is not two whole numbers low to high, is
// left out: the project gets the default texts instead.
ProjectNodes takeCarriedSettings(const QString& folder)
{
    ProjectNodes nodes;
    const QString path = folder + "/" + kCarriedSettingsFile;
    if (!QFileInfo(path).isFile())
        return nodes;
    QFile file(path);
    QDomDocument doc;
    if (file.size() > kMaxCarriedSettingsBytes || !file.open(QIODevice::ReadOnly) || !doc.setContent(&file)) {
        qWarning() << "Project settings of the archive not read:" << path;
    } else {
        const QDomElement root = doc.documentElement();
        const QString price = root.firstChildElement(kCarriedNodes[0]).text().trimmed();
        static const QRegularExpression decimal(QStringLiteral("^([0-9]{1,9}(\\.[0-9]{0,4})?|\\.[0-9]{1,4})$"));
        if (decimal.match(price).hasMatch())
            nodes.insert(kCarriedNodes[0], price);
        const QString low = root.firstChildElement(kCarriedNodes[1]).text().trimmed();
        const QString high = root.firstChildElement(kCarriedNodes[2]).text().trimmed();
        bool lowOk = false;
        bool highOk = false;
        const int lowValue = low.toInt(&lowOk, 10);
        const int highValue = high.toInt(&highOk, 10);
        if (lowOk && highOk && lowValue <= highValue) {
            nodes.insert(kCarriedNodes[1], low);
            nodes.insert(kCarriedNodes[2], high);
        }
        if (nodes.size() != 3)
            qWarning() << "Project settings of the archive not all taken:" << path;
    }
    file.close();
    QFile::remove(path);
    return nodes;
}
} // namespace

QStringList projectFolderNames(const QString& path)
{
    return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

bool importProjects(const QString& zipFile, QStringList& projects, QString& error)
{
    projects.clear();
    // Everything of the import happens in a hidden folder beside the project folders (same
    // file system, so the moves below are renames); one that a kill leaves behind is
    // removed at the next start.
    QDir().mkpath(databaseFolderPath());
    QTemporaryDir staging(databaseFolderPath() + kImportStagingPrefix + "XXXXXX");
    if (!staging.isValid()) {
        error = "Failed to create a temporary folder.";
        return false;
    }
    const QString unpacked = staging.path() + "/.received";
    QStringList received;
    if (!unpackProjects(zipFile, unpacked, true, received, error))
        return false;

    // New names: a clash with the list, with a name given before, or with anything already
    // in the database folder (a folder no longer listed) counts up a suffix.
    QStringList taken;
    getProjectList(taken);
    const auto inUse = [&taken](const QString& name) {
        const QFileInfo place(projectFolderPath(name));
        return taken.contains(name) || place.exists() || place.isSymLink();
    };
    QStringList given;
    for (const QString& name : qAsConst(received)) {
        QString candidate = name;
        for (int n = 1; inUse(candidate); ++n)
            candidate = QString("%1_%2").arg(name).arg(n);
        if (!isValidProjectName(candidate)) {
            error = QString("Illegal project name: %1").arg(candidate);
            return false;
        }
        taken.append(candidate);
        given.append(candidate);
    }

    // Every project is first staged whole under its new name. Nothing is visible until the
    // project list names them all, in one write.
    QVector<ProjectNodes> settings;
    for (int i = 0; i < received.size(); ++i) {
        const QString& from = received.at(i);
        const QString& to = given.at(i);
        const QString source = unpacked + "/" + from;
        settings.append(takeCarriedSettings(source));
        if (from != to) {
            const QString renamed = source + "/" + to + ".db3";
            QFile::remove(renamed);
            if (!QFile::rename(source + "/" + from + ".db3", renamed)) {
                error = QString("Failed to copy project %1.").arg(from);
                return false;
            }
        }
        const QString stage = staging.path() + "/" + to;
        if (!copyDirToPath(source, stage, true)) {
            error = QString("Failed to copy project %1.").arg(from);
            return false;
        }
        QFile::setPermissions(stage, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(stage + "/" + to + ".db3", QFile::ReadOwner | QFile::WriteOwner);
        importStep(QString("staged %1").arg(to));
    }

    // The one step that makes the import happen: after it, what is staged belongs to the
    // list (a start that finds it staged moves it into place).
    if (!addProjects(given, settings)) {
        error = QString("Failed to add project %1.").arg(given.join(", "));
        return false;
    }
    importStep("listed");
    bool placed = true;
    for (const QString& name : qAsConst(given)) {
        if (!QDir().rename(staging.path() + "/" + name, projectFolderPath(name)))
            placed = false;
        importStep(QString("placed %1").arg(name));
    }
    if (!placed) {
        // Listed already: try the moves once more as a start would.
        staging.setAutoRemove(false);
        finishInterruptedImports();
        QStringList missing;
        for (const QString& name : qAsConst(given)) {
            if (QFileInfo(projectFolderPath(name)).isDir())
                projects.append(name);
            else
                missing.append(name);
        }
        if (!missing.isEmpty()) {
            error = projects.isEmpty()
                        ? QString("Failed to move project %1 into place.").arg(missing.join(", "))
                        : QString("Imported project %1; failed to move project %2 into place.")
                              .arg(projects.join(", "), missing.join(", "));
            return false;
        }
    }
    projects = given;
    return true;
}

void setImportStepHook(std::function<void(const QString&)> hook)
{
    g_importStep = std::move(hook);
}

namespace {

// The first entry below folder (at any depth) that is a link or no plain file or folder,
// relative to folder; empty when there is none. Links are not followed.
QString firstUnsafeEntry(const QString& folder)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink() || (!info.isDir() && !info.isFile()))
            return QDir(folder).relativeFilePath(path);
    }
    return QString();
}

} // namespace

QStringList finishInterruptedImports(QStringList* refused)
{
    QStringList placed;
    QStringList listed;
    getProjectList(listed);
    const QDir folder(databaseFolderPath());
    const QStringList stagings = folder.entryList({QString(kImportStagingPrefix) + "*"},
                                                  QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    const auto refuse = [refused](const QString& text) {
        qWarning("%s", qPrintable(text));
        if (refused)
            refused->append(text);
    };
    for (const QString& staging : stagings) {
        const QString path = databaseFolderPath() + staging;
        if (QFileInfo(path).isSymLink()) {
            refuse(QString("The import staging folder %1 is a link; it was left as it is.").arg(path));
            continue;
        }
        // Nothing of a staging folder that holds a link is moved into place: a project
        // folder must never lead out of the database folder.
        const QString unsafe = firstUnsafeEntry(path);
        if (!unsafe.isEmpty()) {
            refuse(QString("The import staging folder %1 holds a link or special file (%2); it was removed "
                           "without moving anything into place.")
                       .arg(path, unsafe));
            removeDirInsideDatabase(path);
            continue;
        }
        for (const QString& name : projectFolderNames(path)) {
            const QString target = projectFolderPath(name);
            const QFileInfo place(target);
            if (listed.contains(name) && !target.isEmpty() && !place.exists() && !place.isSymLink()
                && QDir().rename(path + "/" + name, target))
                placed.append(name);
        }
        removeDirInsideDatabase(path);
    }
    return placed;
}

void setArchiveLimits(int maxEntries, qint64 maxUnpackedBytes)
{
    g_maxEntries = maxEntries;
    g_maxUnpackedBytes = maxUnpackedBytes;
}

bool compressFolder(const QStringList& projects, const QString& zipFile, QString* error)
{
    for (const QString& name : projects) {
        if (!isValidProjectName(name)) {
            setError(error, QString("Illegal project name: %1").arg(name));
            return false;
        }
    }
    QTemporaryDir staging;
    if (!staging.isValid()) {
        setError(error, "Failed to create a temporary folder.");
        return false;
    }
    // The open project's write-ahead log is merged into its file before the copy (the
    // connection reopens on demand).
    gl_sqlite3db.close();
    int packed = 0;
    for (const QString& name : projects) {
        const QString folder = projectFolderPath(name);
        if (!QFileInfo(folder).isDir())
            continue;
        const QString copy = staging.path() + "/" + name;
        if (!copyDirToPath(folder, copy, true)) {
            setError(error, QString("Failed to copy project %1.").arg(name));
            return false;
        }
        // The database goes through SQLite: whole, without the log files of an open connection.
        const QString database = projectDatabasePath(name);
        if ((QFileInfo(database).isFile() && !copyDatabaseFile(database, copy + "/" + name + ".db3"))
            || !writeCarriedSettings(name, copy)) {
            setError(error, QString("Failed to copy project %1.").arg(name));
            return false;
        }
        ++packed;
    }
    if (packed == 0) {
        setError(error, "No project to pack.");
        return false;
    }
    if (!JlCompress::compressDir(zipFile, staging.path(), true)) {
        QFile::remove(zipFile);
        setError(error, "Failed to write the archive.");
        return false;
    }
    return true;
}

bool decompressFolder(const QString& zipFile, const QString& folder, QString* error)
{
    if (!QFileInfo(zipFile).isFile()) {
        setError(error, "The archive does not exist.");
        return false;
    }
    QDir target(folder);
    if (target.exists() && !target.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty()) {
        setError(error, "The target folder is not empty.");
        return false;
    }

    QuaZip zip(zipFile);
    if (!zip.open(QuaZip::mdUnzip)) {
        setError(error, "The archive cannot be read.");
        return false;
    }

    // First pass: every entry is checked before anything is written.
    QVector<Entry> entries;
    qint64 declared = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info)) {
            setError(error, "The archive cannot be read.");
            return false;
        }
        if (entries.size() >= g_maxEntries) {
            setError(error, "The archive holds too many entries.");
            return false;
        }
        if (!isSafeEntryName(info.name)) {
            setError(error, QString("The archive holds an illegal entry name: %1").arg(info.name));
            return false;
        }
        if (isSymlinkEntry(info)) {
            setError(error, QString("The archive holds a symbolic link: %1").arg(info.name));
            return false;
        }
        declared += static_cast<qint64>(info.uncompressedSize);
        if (declared > g_maxUnpackedBytes) {
            setError(error, "The archive unpacks to too much data.");
            return false;
        }
        entries.append({info.name, info.name.endsWith('/')});
    }
    if (zip.getZipError() != UNZ_OK) {
        setError(error, "The archive cannot be read.");
        return false;
    }

    // Second pass: unpack, counting the bytes really written.
    if (!target.exists() && !QDir().mkpath(folder)) {
        setError(error, "Failed to create the target folder.");
        return false;
    }
    const QString base = QDir(folder).absolutePath();
    QStringList madeFiles;
    QStringList madeDirs;
    const auto makeDirs = [&](const QString& relative) {
        QString path = base;
        for (const QString& part : relative.split('/', Qt::SkipEmptyParts)) {
            path += "/" + part;
            const QFileInfo info(path);
            if (info.isSymLink())
                return false;
            if (!info.exists()) {
                if (!QDir().mkdir(path))
                    return false;
                madeDirs.prepend(path);
            } else if (!info.isDir()) {
                return false;
            }
        }
        return true;
    };
    const auto undo = [&]() {
        for (const QString& file : madeFiles)
            QFile::remove(file);
        for (const QString& dir : madeDirs)
            QDir().rmdir(dir);
    };

    qint64 written = 0;
    bool ok = true;
    QString failure;
    int index = 0;
    for (bool more = zip.goToFirstFile(); more && ok; more = zip.goToNextFile(), ++index) {
        const Entry& entry = entries.at(index);
        if (entry.isDir) {
            ok = makeDirs(entry.name);
            if (!ok)
                failure = QString("Failed to unpack %1.").arg(entry.name);
            continue;
        }
        const int slash = entry.name.lastIndexOf('/');
        if (slash > 0 && !makeDirs(entry.name.left(slash))) {
            ok = false;
            failure = QString("Failed to unpack %1.").arg(entry.name);
            break;
        }
        const QString path = base + "/" + entry.name;
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
            ok = false;
            failure = QString("The archive holds %1 twice.").arg(entry.name);
            break;
        }
        QuaZipFile in(&zip);
        QFile out(path);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            ok = false;
            failure = QString("Failed to unpack %1.").arg(entry.name);
            break;
        }
        madeFiles.append(path);
        char buffer[65536];
        for (;;) {
            const qint64 n = in.read(buffer, sizeof(buffer));
            if (n < 0) {
                ok = false;
                failure = QString("Failed to unpack %1.").arg(entry.name);
                break;
            }
            if (n == 0)
                break;
            written += n;
            if (written > g_maxUnpackedBytes) {
                ok = false;
                failure = "The archive unpacks to too much data.";
                break;
            }
            if (out.write(buffer, n) != n) {
                ok = false;
                failure = QString("Failed to unpack %1.").arg(entry.name);
                break;
            }
        }
        in.close();
        if (ok && in.getZipError() != UNZ_OK) {
            ok = false;
            failure = QString("The archive is damaged at %1.").arg(entry.name);
        }
        out.close();
    }
    zip.close();
    if (!ok) {
        undo();
        setError(error, failure);
        return false;
    }
    return true;
}

bool decompressProjects(const QString& zipFile, QStringList& projects, QString& error)
{
    projects.clear();
    QTemporaryDir unpacked;
    if (!unpacked.isValid()) {
        error = "Failed to create a temporary folder.";
        return false;
    }
    QStringList names;
    if (!unpackProjects(zipFile, unpacked.path(), false, names, error))
        return false;
    QVector<ProjectNodes> settings;
    for (const QString& name : names)
        settings.append(takeCarriedSettings(unpacked.path() + "/" + name));

    // Nothing may stand in the way of a project folder.
    for (const QString& name : names) {
        const QFileInfo target(projectFolderPath(name));
        if (target.exists() && (!target.isDir() || target.isSymLink())) {
            error = QString("Project %1 cannot be installed: %2 is in the way.").arg(name, target.filePath());
            return false;
        }
    }

    // A project file may be replaced under the open connection: close it; it reopens on demand.
    gl_sqlite3db.close();
    QDir().mkpath(databaseFolderPath());

    // Every project is first copied beside its place (hidden names, never taken for a
    // project), then all are moved into place together; a failure anywhere puts back
    // what was there.
    const auto freeName = [](const QString& stem) {
        QString path;
        for (int n = 1; path.isEmpty() || QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
            path = databaseFolderPath() + QString(".%1-%2").arg(stem).arg(n);
        return path;
    };
    QStringList staged;
    QStringList backups;   // one per name; empty when there was no project of that name
    QStringList moved;     // names already moved into place
    const auto undo = [&]() {
        for (int i = moved.size() - 1; i >= 0; --i) {
            const int k = names.indexOf(moved.at(i));
            removeDirInsideDatabase(projectFolderPath(moved.at(i)));
            if (!backups.value(k).isEmpty())
                QDir().rename(backups.at(k), projectFolderPath(moved.at(i)));
        }
        for (const QString& stage : qAsConst(staged))
            removeDirInsideDatabase(stage);
    };

    for (const QString& name : names) {
        const QString stage = freeName("incoming");
        staged.append(stage);
        if (!copyDirToPath(unpacked.path() + "/" + name, stage, true)) {
            undo();
            error = QString("Failed to copy project %1.").arg(name);
            return false;
        }
    }
    for (int k = 0; k < names.size(); ++k) {
        const QString& name = names.at(k);
        const QString target = projectFolderPath(name);
        QString backup;
        if (QFileInfo::exists(target)) {
            backup = freeName("replaced");
            if (!QDir().rename(target, backup)) {
                undo();
                error = QString("Failed to replace project %1.").arg(name);
                return false;
            }
        }
        backups.append(backup);
        if (!QDir().rename(staged.at(k), target)) {
            if (!backup.isEmpty())
                QDir().rename(backup, target);
            undo();
            error = QString("Failed to install project %1.").arg(name);
            return false;
        }
        moved.append(name);
    }

    for (const QString& backup : qAsConst(backups)) {
        if (!backup.isEmpty())
            removeDirInsideDatabase(backup);
    }
    QStringList unsaved;
    for (int k = 0; k < names.size(); ++k) {
        const QString& name = names.at(k);
        QFile::setPermissions(projectFolderPath(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(projectDatabasePath(name), QFile::ReadOwner | QFile::WriteOwner);
        if (isProjectExist(name)) {
            const ProjectNodes& nodes = settings.at(k);
            bool saved = true;
            for (auto node = nodes.cbegin(); node != nodes.cend(); ++node)
                saved = setProjectNode(name, node.key(), node.value()) && saved;
            if (!saved)
                unsaved.append(name);
        }
        projects.append(name);
    }
    if (!unsaved.isEmpty()) {
        error = QString("Installed project %1; failed to save the settings of project %2.")
                    .arg(projects.join(", "), unsaved.join(", "));
        return false;
    }
    return true;
}
