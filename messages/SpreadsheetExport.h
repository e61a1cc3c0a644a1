#pragma once

// Export of the event log and of listed messages to one-sheet .xlsx workbooks, at a place
// the user picks with the save-file dialog.

#include "store/Records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The save-file dialog: (parent, caption, proposed file, filter) -> the chosen file, empty
// when cancelled. Test seam: an empty function restores the platform's dialog.
using SaveFileDialog =
    std::function<QString(QWidget* parent, const QString& caption, const QString& proposed, const QString& filter)>;
void setSaveFileDialog(SaveFileDialog dialog);

// Settings group and key of the folder of the last export.
QString exportFolderGroup();
QString exportFolderKey();

// The titles of row 1.
QStringList logSheetTitles();
QStringList messageSheetTitles();

// The log export of a page listing listedRows rows of the range start..end (range texts as
// "yyyy-MM-dd HH:mm:ss"). True when a file was written.
bool exportLogToExcel(QWidget* parent, int listedRows, const QString& start, const QString& end);
// The message export of a page's listed rows, in list order. True when a file was written.
bool exportMessageToExcel(QWidget* parent, const QList<messageRecord>& records);

// The workbooks themselves, written to a path without asking: false when it could not be saved.
bool writeLogWorkbook(const QString& path, const QString& start, const QString& end);
bool writeMessageWorkbook(const QString& path, const QList<messageRecord>& records);
