/*
 * Reads a workbook by running a Python script with openpyxl and turning the JSON it prints into an
 * XlsxWorkbook. The lookup methods then search the cell lists in memory. A failed run leaves ok
 * false and puts the reason in error.
 */
#include "XlsxReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#ifndef RUR_PYTHON3
// The build can define another interpreter; otherwise python3 is looked up on the PATH.
#define RUR_PYTHON3 "python3"
#endif

namespace {

// Each non-empty cell becomes [row, column, value, type], counted from 1. A formula arrives as its
// text, not its result. A date cell makes json.dumps raise, so the whole read fails with the
// traceback as error.
const char* const kScript = R"(
import json, sys
import openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": wb.sheetnames, "cells": {}}
for ws in wb.worksheets:
    cells = []
    for row in ws.iter_rows():
        for c in row:
            if c.value is not None:
                cells.append([c.row, c.column, c.value, c.data_type])
    out["cells"][ws.title] = cells
print(json.dumps(out))
)";

} // namespace

// The pointer leads into this workbook's own list, so it must not outlive the workbook or a change
// to cells.
const XlsxCell* XlsxWorkbook::cell(const QString& sheet, int row, int column) const
{
    const auto found = cells.find(sheet);
    if (found == cells.end())
        return nullptr;
    for (const XlsxCell& c : found.value()) {
        if (c.row == row && c.column == column)
            return &c;
    }
    return nullptr;
}

QVariant XlsxWorkbook::value(const QString& sheet, int row, int column) const
{
    const XlsxCell* c = cell(sheet, row, column);
    return c ? c->value : QVariant();
}

// An unknown or empty sheet gives 0, which is no valid row.
int XlsxWorkbook::lastRow(const QString& sheet) const
{
    int last = 0;
    for (const XlsxCell& c : cells.value(sheet))
        last = qMax(last, c.row);
    return last;
}

XlsxWorkbook readXlsx(const QString& path)
{
    XlsxWorkbook book;
    QProcess python;
    python.start(QStringLiteral(RUR_PYTHON3), {"-c", QString::fromUtf8(kScript), path});
    // waitForFinished is false after 60 seconds and also when Python did not start. The exit code
    // means something only after a normal exit, hence the order.
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        book.error = QString::fromUtf8(python.readAllStandardError());
        // With no process started there is no stderr text, so Qt's own message is used.
        if (book.error.isEmpty())
            book.error = python.errorString();
        return book;
    }
    const QJsonObject root = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    for (const QJsonValue& name : root.value("sheets").toArray())
        book.sheetNames.append(name.toString());
    const QJsonObject sheets = root.value("cells").toObject();
    // The JSON object iterates by key; only sheetNames keeps the workbook's sheet order.
    for (auto it = sheets.begin(); it != sheets.end(); ++it) {
        QList<XlsxCell> list;
        for (const QJsonValue& entry : it.value().toArray()) {
            const QJsonArray c = entry.toArray();
            list.append({c.at(0).toInt(), c.at(1).toInt(), c.at(2).toVariant(), c.at(3).toString()});
        }
        book.cells.insert(it.key(), list);
    }
    book.ok = true;
    return book;
}
