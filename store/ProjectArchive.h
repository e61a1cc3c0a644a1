#pragma once

// Project archives: a zip with one top-level folder per project, each a copy of that
// project's folder plus "project_information.xml", the project's electricity price and
// indoor temperature range from the project list. Unpacking checks every entry first and
// refuses the whole archive when one is unsafe. The received settings go into the project
// list, not into the project folder; an archive without them gives the default texts.

#include <QString>
#include <QStringList>

#include <functional>

// Packs the named projects (each that has a project folder) into zipFile, through a
// temporary staging folder outside the database folder. Refuses names that are not valid
// project names. False (with no archive written) on any failure.
bool compressFolder(const QStringList& projects, const QString& zipFile, QString* error = nullptr);

// Unpacks zipFile entry by entry into folder, which must be empty or not exist yet.
// Refused (nothing unpacked, folder left as it was): absolute names, ".." parts,
// backslashes, control characters, symbolic links, more entries or more unpacked bytes
// than the limits. False with a message in error on any refusal or failure.
bool decompressFolder(const QString& zipFile, const QString& folder, QString* error = nullptr);

// Unpacks a received project archive into a temporary folder outside the database
// folder, checks that every top-level entry is a folder with a valid project name that
// holds its project database, and only then copies each project folder into the database
// folder (replacing a project of the same name). A listed project of that name takes the
// received settings. projects gets the names.
// False with a message in error when the archive is refused; then nothing is changed.
// Should the list not take the settings, the projects are installed all the same (projects
// names them) and error says so (false).
bool decompressProjects(const QString& zipFile, QStringList& projects, QString& error);

// The sub-folders of path (no plain files, no "." or ".."), by name ignoring case.
QStringList projectFolderNames(const QString& path);

// Adds every project of a received archive to the project list without replacing any:
// the archive is unpacked into a temporary folder and checked as decompressProjects does
// (plain files at its top level are left out); a project whose name is already in the list
// (or whose folder exists) is renamed "<name>_1", "<name>_2", ... (the first name free in
// the list and among the projects added before it), and its database file is renamed with
// it. Every project is staged in a hidden folder "<database folder>/.import-XXXXXX", then
// the project list takes all their names, with the received settings, in one write
// (through a temporary file and a rename), then the staged folders are moved into place.
// projects gets the names given, in the archive's folder order. False with a message in
// error when the archive is refused or a copy fails; then the list and the database folder
// are unchanged. Should a move fail after the list was written, it is tried once more at
// once; what still fails is named in error (false), and projects holds the names that were
// moved into place.
bool importProjects(const QString& zipFile, QStringList& projects, QString& error);

// Hidden staging folders of imports start with this (".import-").
extern const char* const kImportStagingPrefix;
// At start: the staging folders that a killed import left behind. A staged project whose
// name the list holds (the import had been made) and whose place is free is moved into
// place; everything else staged is removed. A staging folder that holds a link or special
// file at any depth is removed whole, nothing of it moved; one that is itself a link is left.
// Each refusal is logged and, when refused is given, added to it as a sentence. Returns the
// projects moved into place.
QStringList finishInterruptedImports(QStringList* refused = nullptr);
// Test seam: called at each step of an import ("staged <name>", "listed", "placed <name>").
void setImportStepHook(std::function<void(const QString&)> hook);

// Limits of unpacking (defaults: 10000 entries, 2 GiB unpacked).
void setArchiveLimits(int maxEntries, qint64 maxUnpackedBytes);
