#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

// One file of the resource tree, after expansion of ranges and icon lists.
struct ManifestEntry
{
    QString path;        // relative to the resource root, e.g. "myImages/png/shuaxin.png"
    QSize size;          // pixels; invalid for files without a picture size
    QString painter;     // how it is made
    QStringList args;    // painter arguments
    int n = 0;           // the range value of an expanded line, else 0
    QString description; // what it shows
    int line = 0;        // line in the manifest
};

// Reads the manifest; on failure returns false and sets error.
bool readManifest(const QString &fileName, QVector<ManifestEntry> &entries, QString &error);

// Expands "{01..52}" or "{1..23}" in text; returns the list of (text, n).
QVector<QPair<QString, int>> expandRange(const QString &text, bool &ok);
