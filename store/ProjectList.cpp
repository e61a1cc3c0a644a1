/*
 * Keeps the project list as an XML document in the database folder and gets the current project's
 * database ready at start. The list functions hold nothing between calls: they parse the file
 * anew, and changes go through writeList, which replaces the whole file at commit. Paths derived
 * from a project name are built only after isValidProjectName has accepted it. preInitProject ties
 * the parts together: it repairs the list, finishes interrupted imports against it, settles the
 * current project, then checks and opens that project's database. The paths start from the shared
 * gl_curPath, so it must be set before the list is touched.
 */
#include "store/ProjectList.h"

#include "store/DatabaseCheck.h"
#include "store/DatabaseOpening.h"
#include "store/ProjectArchive.h"
#include "store/StoreGlobals.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

const char* const kDefaultProjectName = "Home";

namespace {

bool readList(QDomDocument& doc)
{
    QFile file(projectListPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const bool ok = doc.setContent(&file, true);
    file.close();
    return ok;
}

// The document is passed by value, but a QDomDocument copy shares its tree, so the declaration set
// here changes in the caller's document too.
bool writeList(QDomDocument doc)
{
    // The parser keeps the declaration with its own quotes; it is always written the same way.
    const QDomNode first = doc.firstChild();
    // Qt's DOM holds the XML declaration as a processing instruction. QDomDocument::save takes its
    // output encoding from it, so fixing it to UTF-8 also fixes the bytes that are written.
    if (first.isProcessingInstruction() && first.nodeName() == "xml")
        first.toProcessingInstruction().setData("version=\"1.0\" encoding=\"UTF-8\"");

    QDir().mkpath(databaseFolderPath());
    // QSaveFile writes to a temporary file and puts it in place only at commit, so a failed write
    // leaves the earlier list whole.
    QSaveFile file(projectListPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream stream(&file);
    doc.save(stream, 4);
    // The text stream buffers; without this flush the end of the document could still be in the
    // buffer when the file is committed.
    stream.flush();
    return file.commit();
}

QDomElement textElement(QDomDocument& doc, const QString& tag, const QString& text)
{
    QDomElement e = doc.createElement(tag);
    e.appendChild(doc.createTextNode(text));
    return e;
}

// Builds one entry with the name first, which visitProjectNodes relies on because it sees only
// nodes after the name. The four settings take their text from nodes where given: with just
// electricity_price set to "0.25" the entry gets 0.25, 20, 35 and 0. Keys other than these four
// are ignored.
QDomElement newProjectElement(QDomDocument& doc, const QString& name, const ProjectNodes& nodes = {})
{
    QDomElement project = doc.createElement("project");
    project.appendChild(textElement(doc, "name", name));
    static const char* const defaults[][2] = {{"electricity_price", "0.0"},
                                              {"indoor_temperature_low", "20"},
                                              {"indoor_temperature_high", "35"},
                                              {"network_type", "0"}};
    for (const auto& node : defaults) {
        const QString tag = QString::fromLatin1(node[0]);
        project.appendChild(textElement(doc, tag, nodes.value(tag, QString::fromLatin1(node[1]))));
    }
    return project;
}

// Sets the text of an element: its first child node's value, or a new text node.
void setElementText(QDomDocument& doc, QDomElement e, const QString& value)
{
    // An element written as an empty tag has no child yet, so it needs a new text node; otherwise
    // the text it already holds is replaced.
    QDomNode first = e.firstChild();
    if (first.isNull())
        e.appendChild(doc.createTextNode(value));
    else
        first.setNodeValue(value);
}

QString firstNameOf(const QDomElement& project)
{
    for (QDomNode n = project.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement() && n.nodeName() == "name")
            return n.toElement().text();
    }
    return QString();
}

// Tells an entry without a name element from one whose name is empty, since firstNameOf gives an
// empty string for both. The readers of the list skip the first kind and keep the second.
bool hasNameChild(const QDomElement& project)
{
    for (QDomNode n = project.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement() && n.nodeName() == "name")
            return true;
    }
    return false;
}

// Gives a path with links resolved even when its last parts do not exist, which canonicalFilePath
// alone answers with an empty string. If /data/database is a link to /mnt/db and "new" is not
// there, /data/database/new/a gives /mnt/db/new/a.
QString cleanAbsolute(const QString& path)
{
    QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // Not there yet: resolve the parent that exists and append the rest.
    const QString absolute = QDir::cleanPath(info.absoluteFilePath());
    QString parent = absolute;
    QString rest;
    while (!parent.isEmpty() && parent != "/") {
        const QFileInfo p(parent);
        if (p.exists()) {
            const QString c = p.canonicalFilePath();
            return QDir::cleanPath(c + rest);
        }
        // Moves the last part from parent to rest, slash included, so that parent + rest remains
        // the full path on each pass.
        const int slash = parent.lastIndexOf('/');
        rest = parent.mid(slash) + rest;
        parent = parent.left(slash);
    }
    return absolute;
}


QString say(const char* text)
{
    return QCoreApplication::translate("ProjectList", text);
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

// A fresh list naming the given projects (default settings each), current being one of them.
bool writeFreshList(const QStringList& names, const QString& current)
{
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction("xml", "version=\"1.0\" encoding=\"UTF-8\""));
    QDomElement root = doc.createElement("general");
    doc.appendChild(root);
    root.appendChild(newProjectElement(doc, current));
    QDomElement currentElement = doc.createElement("current");
    currentElement.appendChild(textElement(doc, "name", current));
    root.appendChild(currentElement);
    for (const QString& name : names) {
        // The current project was already written as the first entry, so it is skipped here to
        // keep it from being listed twice.
        if (name != current)
            root.appendChild(newProjectElement(doc, name));
    }
    return writeList(doc);
}

// Renames a damaged file to "<name>.invalid-<yyyyMMddhhmmss>"; the new path, empty on failure.
QString moveDamagedAside(const QString& path)
{
    const QString base = path + ".invalid-" + QDateTime::currentDateTime().toString("yyyyMMddhhmmss");
    QString target = base;
    // Two damaged files moved within the same second would get the same name; the later one gets
    // "-2", then "-3", and so on.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + QString("-%1").arg(n);
    return QFile::rename(path, target) ? target : QString();
}

// The states are kept apart because repairProjectList treats them differently: a missing list is
// made new, an unreadable one is left alone, and a damaged one is moved aside first.
enum class ListState { Missing, Unreadable, Damaged, Read };

ListState readListState(QStringList& names, QString& error)
{
    QFile file(projectListPath());
    if (!file.exists())
        return ListState::Missing;
    // A path that is not a plain file is never opened, so file.errorString() would have nothing
    // useful to say about a folder; that case gets its own text.
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) {
        error = QFileInfo(file).isDir() ? say("it is a folder") : file.errorString();
        return ListState::Unreadable;
    }
    QDomDocument doc;
    int line = 0;
    if (!doc.setContent(&file, true, &error, &line)) {
        error = QString("%1 (line %2)").arg(error).arg(line);
        return ListState::Damaged;
    }
    const QDomNodeList projects = doc.documentElement().elementsByTagName("project");
    for (int i = 0; i < projects.count(); ++i) {
        const QDomElement project = projects.at(i).toElement();
        if (hasNameChild(project))
            names.append(firstNameOf(project));
    }
    return ListState::Read;
}

// Writes a list of the project folders found ("Home" alone when there are none).
bool rebuildList(QStringList& names)
{
    // The names are set before the write, so the caller has the folders found even when this
    // returns false.
    names = findProjectFolders();
    if (names.isEmpty())
        return init_projectConfig() && getProjectList(names);
    // findProjectFolders sorts by name, so with the folders "Alpha" and "Beta" and no "Home",
    // "Alpha" becomes current.
    const QString current = names.contains(kDefaultProjectName) ? QString(kDefaultProjectName) : names.first();
    return writeFreshList(names, current);
}

} // namespace

bool isValidProjectName(const QString& name)
{
    // Refusing a leading dot also keeps the hidden import staging folders from being taken for
    // projects.
    if (name.trimmed().isEmpty() || name == "." || name == ".." || name.startsWith('.'))
        return false;
    // The list file lives beside the project folders.
    if (name.compare("project.xml", Qt::CaseInsensitive) == 0)
        return false;
    // The database file "<name>.db3" must fit the file system's name limit.
    if (name.toUtf8().size() + 4 > 255)
        return false;
    for (const QChar c : name) {
        if (c == '/' || c == '\\' || c.category() == QChar::Other_Control || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

QString databaseFolderPath()
{
    return gl_curPath + "/database/";
}

QString projectListPath()
{
    return databaseFolderPath() + "project.xml";
}

QString projectFolderPath(const QString& name)
{
    if (!isValidProjectName(name))
        return QString();
    return databaseFolderPath() + name;
}

QString projectDatabasePath(const QString& name)
{
    if (!isValidProjectName(name))
        return QString();
    return databaseFolderPath() + name + "/" + name + ".db3";
}

// True only for paths below the database folder, not for the folder itself. Both sides are
// resolved first, so links and ".." parts cannot hide where a path really leads.
bool isInsideDatabaseFolder(const QString& path)
{
    if (path.isEmpty() || gl_curPath.isEmpty())
        return false;
    const QString base = cleanAbsolute(databaseFolderPath());
    const QString target = cleanAbsolute(path);
    // cleanAbsolute drops the trailing slash, so it is added back for the comparison; without it a
    // sibling such as "database2" would count as inside "database".
    return target.startsWith(base + "/") && target.length() > base.length() + 1;
}

// Writes a new list with the default project alone, which is also the current one. A list already
// there is replaced.
bool init_projectConfig()
{
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction("xml", "version=\"1.0\" encoding=\"UTF-8\""));
    QDomElement root = doc.createElement("general");
    doc.appendChild(root);
    root.appendChild(newProjectElement(doc, kDefaultProjectName));
    QDomElement current = doc.createElement("current");
    current.appendChild(textElement(doc, "name", kDefaultProjectName));
    root.appendChild(current);
    return writeList(doc);
}

static QStringList listedNames(const QDomDocument& doc)
{
    QStringList names;
    const QDomNodeList projects = doc.documentElement().elementsByTagName("project");
    for (int i = 0; i < projects.count(); ++i) {
        const QDomElement project = projects.at(i).toElement();
        if (hasNameChild(project))
            names.append(firstNameOf(project));
    }
    return names;
}

// Appends to list without clearing it, so the caller passes an empty one unless it wants the names
// added to its own.
bool getProjectList(QStringList& list)
{
    QDomDocument doc;
    if (!readList(doc))
        return false;
    list.append(listedNames(doc));
    return true;
}

// True means only that the list could be read. Without a current element, or with an empty one,
// name keeps the value the caller gave it.
bool getCurrentProject(QString& name)
{
    QDomDocument doc;
    if (!readList(doc))
        return false;
    const QDomNodeList currents = doc.elementsByTagName("current");
    if (!currents.isEmpty()) {
        const QDomNode first = currents.at(0).firstChild();
        if (!first.isNull())
            name = first.toElement().text();
    }
    return true;
}

// Gives a usable name whatever the list holds: an unreadable list, a missing current entry or an
// invalid name all lead to the default. It does not check that the project is listed;
// preInitProject does.
QString currentProjectName()
{
    QString name;
    if (!getCurrentProject(name) || !isValidProjectName(name))
        return QString::fromLatin1(kDefaultProjectName);
    return name;
}

bool setCurrentProject(const QString& name)
{
    if (!isValidProjectName(name) || !isProjectExist(name))
        return false;
    QDomDocument doc;
    if (!readList(doc))
        return false;
    const QDomNodeList currents = doc.elementsByTagName("current");
    if (!currents.isEmpty()) {
        QDomNode first = currents.at(0).firstChild();
        if (first.isElement() && first.nodeName() == "name")
            setElementText(doc, first.toElement(), name);
    }
    return writeList(doc);
}

// The result of reading is ignored on purpose of the answer: an unreadable list leaves the names
// empty, so every project counts as not listed.
bool isProjectExist(const QString& name)
{
    QStringList list;
    getProjectList(list);
    return list.contains(name);
}

namespace
{
// Calls visit(element) for each element named node that follows the name element of the
// first entry of the project; visit returns false to stop.
template <class Visit>
void visitProjectNodes(QDomDocument& doc, const QString& project, const QString& node, Visit visit)
{
    const QDomNodeList projects = doc.documentElement().elementsByTagName("project");
    bool found = false;
    // Once the name matches, found lets the rest of that entry's children through and ends the
    // outer loop, so a later entry with the same name is not visited.
    for (int i = 0; i < projects.count() && !found; ++i) {
        for (QDomNode n = projects.at(i).firstChild(); !n.isNull(); n = n.nextSibling()) {
            if (!n.isElement())
                continue;
            if (n.nodeName() == "name") {
                if (n.toElement().text() == project)
                    found = true;
            } else if (found && n.nodeName() == node && !visit(n.toElement())) {
                return;
            }
        }
    }
}
} // namespace

// Returns false only when the list cannot be read. When the project or node is not found, value
// keeps what the caller put in it; when the node occurs more than once, the last one wins.
bool getProjectNode(const QString& project, const QString& node, QString& value)
{
    QDomDocument doc;
    if (!readList(doc))
        return false;
    visitProjectNodes(doc, project, node, [&value](QDomElement e) {
        value = e.text();
        return true;
    });
    return true;
}

bool hasProjectNode(const QString& project, const QString& node)
{
    QDomDocument doc;
    if (!readList(doc))
        return false;
    bool has = false;
    visitProjectNodes(doc, project, node, [&has](QDomElement) {
        has = true;
        return false;
    });
    return has;
}

// Changes nodes that exist and adds none; hasProjectNode tells beforehand whether there is one to
// change.
bool setProjectNode(const QString& project, const QString& node, const QString& value)
{
    QDomDocument doc;
    if (!readList(doc))
        return false;
    visitProjectNodes(doc, project, node, [&doc, &value](QDomElement e) {
        setElementText(doc, e, value);
        return true;
    });
    return writeList(doc);
}

int projectNetworkStyle(const QString& project)
{
    QString text;
    getProjectNode(project, "network_type", text);
    bool ok = false;
    const int style = text.trimmed().toInt(&ok, 10);
    // A missing node leaves text empty, which fails to convert and gives 0. Likewise " 2 " gives
    // 2, while "3", "-1" and "x" give 0.
    return ok && style >= 0 && style <= 2 ? style : 0;
}

bool addProject(const QString& name)
{
    return addProjects({name});
}

// Adds all the names or none: every name is checked before the tree is touched, and a single write
// stores them together.
bool addProjects(const QStringList& names, const QVector<ProjectNodes>& nodes)
{
    QDomDocument doc;
    if (!readList(doc))
        return false;
    const QStringList listed = listedNames(doc);
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        // indexOf finds the first occurrence, so a repeat within names shows up as a different
        // index: in A, B, A the third name is found at 0, not 2, and the call is refused.
        if (!isValidProjectName(name) || listed.contains(name) || names.indexOf(name) != i)
            return false;
    }
    QDomElement root = doc.documentElement();
    // nodes may be shorter than names or empty; value(i) then gives an empty set of settings and
    // the entry gets the defaults.
    for (int i = 0; i < names.size(); ++i)
        root.appendChild(newProjectElement(doc, names.at(i), nodes.value(i)));
    return writeList(doc);
}

// Removes the first entry of that name from the list; the project's folder is not touched. A name
// that is not listed removes nothing, and the list is written again as it was.
bool deleteProject(const QString& name)
{
    QDomDocument doc;
    if (!readList(doc))
        return false;
    QDomElement root = doc.documentElement();
    const QDomNodeList projects = root.elementsByTagName("project");
    for (int i = 0; i < projects.count(); ++i) {
        QDomElement project = projects.at(i).toElement();
        if (firstNameOf(project) == name) {
            project.parentNode().removeChild(project);
            // The node list follows the tree, so removing an entry shifts the indexes; the loop
            // must end here.
            break;
        }
    }

    // A deleted project never stays current.
    const QDomNodeList currents = doc.elementsByTagName("current");
    if (!currents.isEmpty()) {
        QDomNode first = currents.at(0).firstChild();
        if (first.isElement() && first.nodeName() == "name" && first.toElement().text() == name) {
            QString next;
            // Searched after the removal, so the entry just deleted is no candidate. With A and B
            // listed and A current, deleting A makes B current.
            const QDomNodeList left = root.elementsByTagName("project");
            for (int i = 0; i < left.count() && next.isEmpty(); ++i) {
                const QString candidate = firstNameOf(left.at(i).toElement());
                if (isValidProjectName(candidate))
                    next = candidate;
            }
            // No valid name is left, so the default project is listed again; the list then still
            // has an entry that current can name.
            if (next.isEmpty()) {
                next = QString::fromLatin1(kDefaultProjectName);
                root.appendChild(newProjectElement(doc, next));
            }
            setElementText(doc, first.toElement(), next);
        }
    }
    return writeList(doc);
}

QStringList findProjectFolders()
{
    QStringList names;
    const QDir dir(databaseFolderPath());
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // A folder counts only when it holds a database file of its own name, so "Alpha" needs
        // "Alpha/Alpha.db3".
        if (isValidProjectName(name) && QFileInfo(projectDatabasePath(name)).isFile())
            names.append(name);
    }
    return names;
}

QString notWritableNotice(const QString& path)
{
    return say("The project database %1 cannot be written (the file or its folder is read-only). "
               "It was left as it is.")
        .arg(shown(path));
}

// Leaves list with the project names and returns true when there is a usable list on disk, read or
// made again. What went wrong is added to notices.
bool repairProjectList(QStringList& list, QStringList& notices)
{
    list.clear();
    QString error;
    switch (readListState(list, error)) {
    case ListState::Unreadable:
        // Never overwritten: it may be fine once it can be read again.
        notices << say("The project list %1 cannot be read: %2.").arg(shown(projectListPath()), error);
        return false;
    case ListState::Damaged: {
        const QString aside = moveDamagedAside(projectListPath());
        if (aside.isEmpty()) {
            notices << say("The project list %1 is damaged (%2) and cannot be moved aside.")
                           .arg(shown(projectListPath()), error);
            return false;
        }
        const bool written = rebuildList(list);
        notices << say("The project list was damaged (%1). It was moved aside as %2 and made again "
                       "from the project folders: %3.")
                       .arg(error, shown(aside), list.join(", "));
        if (!written)
            notices << say("The project list %1 cannot be written.").arg(shown(projectListPath()));
        return written;
    }
    case ListState::Missing:
    case ListState::Read:
        break;
    }
    // Reached for a missing list and for one that was read; one that names no project is made
    // again just like a missing one.
    if (!list.isEmpty())
        return true;
    if (rebuildList(list))
        return true;
    notices << say("The project list %1 cannot be written.").arg(shown(projectListPath()));
    return false;
}

QString preInitProject(ProjectStartup* report)
{
    ProjectStartup local;
    ProjectStartup& r = report ? *report : local;
    // Clears whatever an earlier call left in the report, so its flags and notices belong to this
    // start alone.
    r = ProjectStartup();

    QDir dir;
    const QString folder = databaseFolderPath();
    if (!QFileInfo::exists(folder) && !dir.mkdir(folder))
        r.notices << say("The database folder %1 cannot be created.").arg(shown(folder));

    QStringList list;
    // Must come before finishInterruptedImports, which decides by the names in the list which
    // staged projects to keep.
    repairProjectList(list, r.notices);

    // A killed import: what the list names is moved into place, the rest is dropped.
    QStringList refused;
    finishInterruptedImports(&refused);
    r.notices << refused;

    QString name = currentProjectName();
    // The current entry must name a listed project.
    if (!list.isEmpty() && !list.contains(name)) {
        QString next;
        for (const QString& candidate : list) {
            if (isValidProjectName(candidate)) {
                next = candidate;
                break;
            }
        }
        if (!next.isEmpty()) {
            name = next;
            setCurrentProject(name);
        }
    }
    r.name = name;

    const QString projectFolder = projectFolderPath(name);
    if (!QFileInfo::exists(projectFolder)) {
        if (dir.mkdir(projectFolder))
            QFile::setPermissions(projectFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        else
            r.notices << say("The project folder %1 cannot be created.").arg(shown(projectFolder));
    }

    const QString path = projectDatabasePath(name);
    r.databasePath = path;
    const QFileInfo database(path);
    if (database.exists() && (!database.isFile() || !database.isReadable())) {
        // The shared connection is closed on the early returns, so it cannot go on serving another
        // database while this project is reported as current.
        gl_sqlite3db.close();
        r.notices << say("The project database %1 cannot be read.").arg(shown(path));
        return name;
    }
    const DatabaseFileState state = checkDatabaseFile(path);
    switch (state) {
    case DatabaseFileState::NotWritable:
        // Never taken for a bad database, and opened only once it can be written.
        gl_sqlite3db.close();
        r.notWritable = true;
        r.notices << notWritableNotice(path);
        return name;
    case DatabaseFileState::NotDatabase:
    case DatabaseFileState::Damaged:
        // Not opened: the caller asks before it is replaced.
        gl_sqlite3db.close();
        r.needsFormat = true;
        r.damaged = state == DatabaseFileState::Damaged;
        return name;
    case DatabaseFileState::Missing:
    case DatabaseFileState::Good:
        break;
    }
    // Only a good or missing file gets this far; the second argument tells the two apart.
    const OpenOutcome opened = openCheckedDatabase(path, state == DatabaseFileState::Good);
    if (opened == OpenOutcome::Damaged) {
        // A damaged page in a table the start did not check.
        gl_sqlite3db.close();
        r.needsFormat = true;
        r.damaged = true;
        return name;
    }
    r.opened = opened == OpenOutcome::Opened;
    if (!r.opened)
        r.notices << say("The project database %1 cannot be opened.").arg(shown(path));
    return name;
}
