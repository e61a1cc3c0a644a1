#pragma once

// The project list "project.xml" in the database folder, project names and project paths.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// Name of the project that a fresh list holds and that every fallback uses.
extern const char* const kDefaultProjectName; // "Home"

// A project name is a plain file name: not empty or blank, no "/", "\\" or control
// characters, not "." or "..", no leading ".", not the list's own "project.xml", and short
// enough that name + ".db3" is a legal file name (255 bytes).
bool isValidProjectName(const QString& name);

// gl_curPath + "/database/" (with the trailing slash).
QString databaseFolderPath();
// database folder + "project.xml".
QString projectListPath();
// database folder + name; empty when the name is not valid.
QString projectFolderPath(const QString& name);
// database folder + name + "/" + name + ".db3"; empty when the name is not valid.
QString projectDatabasePath(const QString& name);
// True when path lies strictly inside the database folder (after resolving "." and "..").
bool isInsideDatabaseFolder(const QString& path);

// Writes a fresh list holding project "Home", which is also current. False when it cannot be written.
bool init_projectConfig();
bool getProjectList(QStringList& list);
bool getCurrentProject(QString& name);
// The current project's name when it is a valid name, else "Home"; never empty.
QString currentProjectName();
// Makes an existing, valid project current. False when refused or not written.
bool setCurrentProject(const QString& name);
bool isProjectExist(const QString& name);
bool getProjectNode(const QString& project, const QString& node, QString& value);
// True when the named project has that node (setProjectNode creates none).
bool hasProjectNode(const QString& project, const QString& node);
bool setProjectNode(const QString& project, const QString& node, const QString& value);
// The project's "network_type" as a network style (0, 1 or 2); a missing, non-numeric or
// out-of-range value gives 0, the local network.
int projectNetworkStyle(const QString& project);
// Appends a project with default settings. Refuses a name that is not valid.
bool addProject(const QString& name);
// Node texts of a project entry by node name ("electricity_price", ...).
using ProjectNodes = QMap<QString, QString>;
// Appends several projects in one write of the list: all or none. Refuses names that are
// not valid or already listed. nodes, when given, holds per name (same index) texts that
// take the place of the default texts of those nodes; other names are left out.
bool addProjects(const QStringList& names, const QVector<ProjectNodes>& nodes = {});
// Removes the project from the list. When it was current, the first remaining project
// becomes current (a fresh "Home" entry when none remains).
bool deleteProject(const QString& name);

// The names of the project folders in the database folder that hold their database
// (<name>/<name>.db3), sorted.
QStringList findProjectFolders();

// What the start-up found. An existing database that fails the format check or the
// integrity check is not opened (needsFormat, damaged for the latter); the caller asks the
// user. A database that cannot be written is not opened either and is left as it is
// (notWritable, with a notice). Notices say what went wrong and where.
struct ProjectStartup {
    QString name;
    QString databasePath;
    bool opened = false;
    bool needsFormat = false;
    bool damaged = false;
    bool notWritable = false;
    QStringList notices;
};

// Makes the project list usable, as the start-up does: a missing or empty list is made from
// the project folders (with "Home" when there are none), a damaged one is moved aside as
// "project.xml.invalid-<yyyyMMddhhmmss>" first; an unreadable one is left alone. list gets the
// names listed; notices say what was done or went wrong. False when no usable list was made,
// and then the last notice says why.
bool repairProjectList(QStringList& list, QStringList& notices);
// Start-up: makes sure the database folder, the list and the current project exist and
// opens the current project's database. Imports that a kill interrupted are finished or
// dropped first (finishInterruptedImports). A damaged list is moved aside and made again from
// the project folders; an unreadable one is left alone. Returns the current project's name.
QString preInitProject(ProjectStartup* report = nullptr);
// The notice for a project database that cannot be written (it is left as it is).
QString notWritableNotice(const QString& path);
