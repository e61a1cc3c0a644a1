#pragma once

#include "platform/XlsxFormat.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <map>
#include <vector>

class QIODevice;
class QuaZip;

namespace QXlsx {

// An .xlsx workbook built in memory and written in one go: worksheets of text, number and
// boolean cells in the default format (an OOXML package: workbook, sheets, shared strings
// and one default style), zipped with QuaZip.
class Document
{
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Appends a worksheet and makes it current. An empty name gives "Sheet<n>". False for a
    // name a spreadsheet cannot hold (over 31 characters, one of []:*?/\, a leading or
    // trailing apostrophe) or one already used, compared without case.
    bool addSheet(const QString& name = QString());
    // Makes the named worksheet current; false when there is none of that name.
    bool selectSheet(const QString& name);
    QStringList sheetNames() const;
    QString currentSheetName() const;

    // Writes a cell of the current worksheet (a "Sheet1" is added when there is none yet);
    // row and column count from 1. Numbers and booleans keep their type, anything else is
    // stored as its text (cut to 32767 characters); an empty or null value clears the cell.
    // False outside 1..1048576 x 1..16384.
    bool write(int row, int column, const QVariant& value, const Format& format = Format());
    // The value of a cell of the current worksheet; invalid when the cell is empty.
    QVariant read(int row, int column) const;

    // Writes the package to the file. The file is written beside its final name and then
    // renamed over it, so a failed save leaves an existing file as it was; a replaced file
    // keeps its permissions, a new one gets the usual ones for the user (umask). False when
    // anything could not be written.
    bool saveAs(const QString& fileName) const;
    // Writes the package to an open, writable, seekable device.
    bool saveAs(QIODevice* device) const;

    static const int kMaxRows = 1048576;
    static const int kMaxColumns = 16384;
    static const int kMaxTextLength = 32767;

private:
    enum class Kind : unsigned char { Blank, Text, Number, Boolean };
    struct Cell {
        int column;
        Kind kind;
        double number;   // Number, Boolean (0 or 1)
        int text;        // Text: index into sharedTexts
    };
    struct Sheet {
        QString name;
        std::map<int, std::vector<Cell>> rows;  // cells in write order; the last write wins
    };

    int sharedText(const QString& text);
    Sheet* current();
    const Sheet* current() const;
    static std::vector<Cell> settledRow(const std::vector<Cell>& cells);
    bool writePackage(QuaZip& zip) const;

    QVector<Sheet> sheets;
    int currentSheet = -1;
    QVector<QString> sharedTexts;
    QHash<QString, int> sharedTextIndex;
};

} // namespace QXlsx
