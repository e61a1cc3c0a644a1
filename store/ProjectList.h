#pragma once

// The project list "project.xml" in the database folder, project names and project paths.

#include <QString>
#include <QStringList>

// Name of the project that a fresh list holds and that every fallback uses.
extern const char* const kDefaultProjectName; // "Home"

// A project name is a plain file name: not empty, no "/", "\\" or control characters,
// not "." or "..", no leading ".".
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
// Appends a project with default settings. Refuses a name that is not valid.
bool addProject(const QString& name);
// Removes the project from the list. When it was current, the first remaining project
// becomes current (a fresh "Home" entry when none remains).
bool deleteProject(const QString& name);

// Start-up: makes sure the database folder, the list and the current project exist and
// opens the current project's database. Returns the current project's name.
QString preInitProject();
