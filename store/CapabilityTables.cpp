/*
 * Seeds two tables of minimum versions from CSV catalogues and later tells whether a device type
 * at a given version reaches its minimum. Seeding takes the installer's copy of a catalogue or
 * else the built-in resource, splits it into fields, drops rows that fail the checks or repeat a
 * key, and hands the rest to writeSeedRows. The capability checks read only the tables, so an
 * edited CSV counts only after seeding has run again.
 */
#include "store/SeedTables.h"

#include "store/SettingsStore.h"
#include "store/StoreGlobals.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QTextStream>

// Q_INIT_RESOURCE must be used outside any namespace, hence a global function. It registers
// resources that a linker may otherwise drop from a static library.
static void initStoreResources()
{
    Q_INIT_RESOURCE(store);
}

QString installerCatalogueFile(const QString& fileName)
{
    // The installer's copy lies beside the settings file.
    const QString own = QFileInfo(settingsFilePath()).absolutePath() + "/" + fileName;
    const QFileInfo info(own);
    // A directory or an unreadable file of that name gives an empty path, which sends
    // catalogueFilePath to the resource.
    return info.isFile() && info.isReadable() ? own : QString();
}

QString catalogueFilePath(const QString& fileName)
{
    const QString own = installerCatalogueFile(fileName);
    if (!own.isEmpty())
        return own;
    initStoreResources();
    return ":/store/" + fileName;
}

namespace {

// Splits one CSV line; a field may be quoted with '"' ("" inside stands for one quote).
QStringList splitCsvLine(const QString& line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            // The doubled quote must be tested before the closing one: "2 ""B""" in the file
            // becomes 2 "B".
            if (c == '"' && i + 1 < line.size() && line.at(i + 1) == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.append(field.trimmed());
            field.clear();
        } else {
            field += c;
        }
    }
    // No comma follows the last field, so it is added here; a line with three commas always gives
    // four fields, even when the last is empty.
    fields.append(field.trimmed());
    return fields;
}

bool toInt(const QString& text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

bool isVersionText(const QString& text)
{
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

// Reads the data lines of a catalogue file (the first line is the header).
// Lines that do not have the expected shape are skipped with a warning.
QVector<QStringList> readCatalogue(const QString& fileName, int fieldCount)
{
    QVector<QStringList> lines;
    const QString path = catalogueFilePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning() << "Cannot read device catalogue" << path;
        return lines;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        // The header and blank lines are counted before being passed over, so the warning below
        // gives the line number an editor shows.
        if (lineNo == 1 || line.trimmed().isEmpty())
            continue;
        const QStringList fields = splitCsvLine(line);
        if (fields.size() != fieldCount) {
            qWarning() << "Device catalogue" << fileName << "line" << lineNo << "skipped";
            continue;
        }
        lines.append(fields);
    }
    return lines;
}

} // namespace

bool initTableScheduleVersion()
{
    QVector<QVariantList> rows;
    QSet<QPair<int, int>> seen;
    for (const QStringList& f : readCatalogue("schedule_version.csv", 4)) {
        int scheduleType = 0;
        int type = 0;
        // readCatalogue has already ensured four fields, so f[3] exists. Of rows with the same
        // pair of types, the first valid one wins.
        if (!toInt(f[0], scheduleType) || scheduleType < 0 || scheduleType > 2 || !toInt(f[1], type)
            || !isVersionText(f[3]) || seen.contains(qMakePair(scheduleType, type))) {
            qWarning() << "Device catalogue schedule_version.csv: a row is skipped";
            continue;
        }
        seen.insert(qMakePair(scheduleType, type));
        rows.append({scheduleType, type, f[2], f[3]});
    }
    return writeSeedRows("tbl_schedule_version",
                         "insert into tbl_schedule_version(schedule_type,type,model,version)values(?,?,?,?)",
                         rows);
}

bool initTableEnergyVersion()
{
    QVector<QVariantList> rows;
    QSet<int> seen;
    for (const QStringList& f : readCatalogue("energy_version.csv", 3)) {
        int type = 0;
        if (!toInt(f[0], type) || !isVersionText(f[2]) || seen.contains(type)) {
            qWarning() << "Device catalogue energy_version.csv: a row is skipped";
            continue;
        }
        seen.insert(type);
        rows.append({type, f[1], f[2]});
    }
    return writeSeedRows("tbl_energy_version",
                         "insert into tbl_energy_version(type,model,version)values(?,?,?)", rows);
}

namespace {

bool versionAtLeast(const QString& sql, const QVariantList& values, float version)
{
    QString text;
    // A type without a stored minimum counts as not capable.
    if (!getTextFromDb(sql, values, "version", text))
        return false;
    // The same text-to-double-to-float path as the device's own version.
    const float required = static_cast<float>(text.toDouble());
    // Both sides must be floats: 1.3 as a float is about 1.29999995, which would fail against the
    // double 1.3.
    return version >= required;
}

} // namespace

bool isScheduleCapable(int scheduleType, int type, float version)
{
    // The values follow the placeholders, type first, not the order of the parameters.
    return versionAtLeast("select version from tbl_schedule_version where type=? and schedule_type=?",
                          {type, scheduleType}, version);
}

bool isEnergyCapable(int type, float version)
{
    return versionAtLeast("select version from tbl_energy_version where type=?", {type}, version);
}
