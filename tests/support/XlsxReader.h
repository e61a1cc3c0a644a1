#pragma once

// Reads an .xlsx file back with a real reader (python3-openpyxl), for tests of written
// workbooks.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

struct XlsxCell {
    int row;
    int column;
    QVariant value;     // text, number or bool
    QString dataType;   // the reader's type: "s" text, "n" number, "b" bool
};

struct XlsxWorkbook {
    bool ok = false;
    QString error;
    QStringList sheetNames;
    QMap<QString, QList<XlsxCell>> cells;   // non-empty cells by sheet, row by row

    // The value of a cell; invalid when it is empty.
    QVariant value(const QString& sheet, int row, int column) const;
    const XlsxCell* cell(const QString& sheet, int row, int column) const;
    // The highest row holding a cell.
    int lastRow(const QString& sheet) const;
};

XlsxWorkbook readXlsx(const QString& path);
