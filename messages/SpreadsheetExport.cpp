/*
 * Builds one-sheet workbooks from the stored log or from given message records, and runs the user
 * dialogue around them. Both export functions hand runExport a writer, which is called only once
 * the list has proved non-empty and a path has been chosen; the outcome reaches the user as a
 * notice on gl_socket. The writers also work alone, given a path. They share one layout, titles in
 * row 1 and data from row 2, and the cell order of each writer has to match its title list. The
 * dialog replacement is shared by both exports.
 */
#include "messages/SpreadsheetExport.h"

#include "link/BroadcastSocket.h"
#include "messages/LogQuery.h"
#include "platform/XlsxDocument.h"
#include "store/SettingsStore.h"
#include "store/StoreGlobals.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QSqlRecord>

namespace {

SaveFileDialog saveFileDialog;

// Free functions have no class context for translation, so the titles and notices here are looked
// up under this one context. Changing the string would cut them off from existing translations.
QString tr(const char* text)
{
    return QCoreApplication::translate("SpreadsheetExport", text);
}

QString askForFile(QWidget* parent, const QString& proposed)
{
    const QString caption = tr("Save As");
    const QString filter = tr("Excel Files(*.xlsx *.xls)");
    if (saveFileDialog)
        return saveFileDialog(parent, caption, proposed, filter);
    return QFileDialog::getSaveFileName(parent, caption, proposed, filter);
}

// The steps both exports share: the empty-list notice, the proposed name in the remembered
// folder, the dialog, remembering the folder, writing and the closing notice.
bool runExport(QWidget* parent, bool nothingListed, const QString& noRowsNotice, const char* pattern,
               const std::function<bool(const QString& path)>& write)
{
    if (nothingListed) {
        emit gl_socket.signalsInformation(noRowsNotice);
        return false;
    }
    // The pattern must hold exactly one %s, which takes a 14-digit time stamp, so proposals made
    // in different seconds differ.
    QString proposed = QString::asprintf(pattern, qPrintable(QDateTime::currentDateTime().toString("yyyyMMddhhmmss")));
    QString folder;
    getConfig(exportFolderGroup(), exportFolderKey(), folder);
    if (!folder.isEmpty())
        proposed = QString("%1/%2").arg(folder, proposed);

    const QString path = askForFile(parent, proposed);
    if (path.isEmpty())
        return false;
    // This comes before the writing, so the folder is remembered even when the write then fails. A
    // settings error is only logged and does not stop the export.
    if (!setConfig(exportFolderGroup(), exportFolderKey(), QFileInfo(path).absolutePath()))
        qDebug() << "export folder not remembered: settings file not written";

    if (!write(path)) {
        emit gl_socket.signalsInformation(tr("Export failed"));
        return false;
    }
    emit gl_socket.signalsInformation(tr("Exprot successfully"));
    return true;
}

bool writeTitles(QXlsx::Document& xlsx, const QStringList& titles)
{
    // Because write() stands left of &&, later cells are still written after one has failed, while
    // ok stays false. Sheet columns count from 1 and list positions from 0, hence column + 1.
    bool ok = true;
    for (int column = 0; column < titles.size(); ++column)
        ok = xlsx.write(1, column + 1, titles.at(column)) && ok;
    return ok;
}

QString textOf(const QString& sql, const QVariantList& values, const QString& column)
{
    QString text;
    getTextFromDb(sql, values, column, text);
    return text;
}

} // namespace

void setSaveFileDialog(SaveFileDialog dialog)
{
    saveFileDialog = std::move(dialog);
}

QString exportFolderGroup()
{
    return QStringLiteral("getOpenFileName");
}

QString exportFolderKey()
{
    return QStringLiteral("exprotExcel");
}

QStringList logSheetTitles()
{
    return {tr("Time"), tr("Address"), tr("Device"), tr("Event"), tr("Type")};
}

QStringList messageSheetTitles()
{
    return {tr("Receiving Time"), tr("Room Name"),      tr("Panel Name"),     tr("Message Name"),
            tr("Message Type"),   tr("Message Status"), tr("Message Remark"), tr("Deal Time")};
}

bool writeLogWorkbook(const QString& path, const QString& start, const QString& end)
{
    // The workbook lives in memory until saveAs(), so the early returns below leave no file
    // behind.
    QXlsx::Document xlsx;
    if (!xlsx.addSheet("log") || !writeTitles(xlsx, logSheetTitles()))
        return false;

    // Type names do not change during an export: each is looked up once.
    QHash<int, QString> typeNames;
    QSqlQuery query = queryLogRange(start, end);
    // An inactive query means the read failed. A range without rows passes this test and gives a
    // sheet with titles only.
    if (!query.isActive())
        return false;
    const LogColumns columns(query.record());
    int row = 2;
    bool ok = true;
    while (query.next()) {
        const int type = query.value(columns.type).toInt();
        // An empty name is cached like any other, so a type without a name is not looked up again
        // for each row.
        auto found = typeNames.find(type);
        if (found == typeNames.end())
            found = typeNames.insert(type, textOf("select log_type_name from tbl_log_type where log_type=?", {type},
                                                  "log_type_name"));
        ok = xlsx.write(row, 1, query.value(columns.time).toString()) && ok;
        ok = xlsx.write(row, 2, query.value(columns.address).toString()) && ok;
        ok = xlsx.write(row, 3, query.value(columns.device).toString()) && ok;
        ok = xlsx.write(row, 4, query.value(columns.event).toString()) && ok;
        ok = xlsx.write(row, 5, found.value()) && ok;
        ++row;
    }
    // Ends the read before saving, so the statement is not held open on the store while the file
    // is written.
    query.finish();
    // One failed cell is enough to skip saveAs(): an incomplete workbook is not saved.
    return ok && xlsx.saveAs(path);
}

bool writeMessageWorkbook(const QString& path, const QList<messageRecord>& records)
{
    QXlsx::Document xlsx;
    if (!xlsx.addSheet("message") || !writeTitles(xlsx, messageSheetTitles()))
        return false;

    int row = 2;
    bool ok = true;
    for (const messageRecord& record : records) {
        // These three come from the stored row, found by id. If that row is gone they stay empty
        // and the message is still exported. The inner block ends its query before the lookups
        // below start.
        QString recvTime, remark, dealTime;
        {
            QSqlQuery query = gl_sqlite3db.execQuery("select * from tbl_message_log where id=?", {record.id});
            if (query.next()) {
                recvTime = query.value("recv_time").toString();
                remark = query.value("message_log_remark").toString();
                dealTime = query.value("deal_time").toString();
            }
        }

        const QString roomSql = "select * from tbl_room where room_id=?";
        const QString roomName = textOf(roomSql, {record.room_id}, "room_name");
        // The room row leads to the names above it: its floor_id and region_id are the keys for
        // the two queries that follow. The floor is matched on both ids, not on floor_id alone.
        const int floorId = getValueFromDb(roomSql, {record.room_id}, "floor_id");
        const int regionId = getValueFromDb(roomSql, {record.room_id}, "region_id");
        const QString regionName =
            textOf("select region_name from tbl_region where region_id=?", {regionId}, "region_name");
        const QString floorName = textOf("select floor_name from tbl_floor where floor_id=? and region_id=?",
                                         {floorId, regionId}, "floor_name");

        // The order must follow messageSheetTitles(), since cells are placed by position. The
        // three-argument arg() fills all places in one pass, so a % inside a name is not taken for
        // a place: region East, floor 2 and room Lobby give "East-2-Lobby".
        const QStringList cells = {
            recvTime,
            QString("%1-%2-%3").arg(regionName, floorName, roomName),
            textOf("select panel_remark from tbl_panel where panel_id=?", {record.panel_id}, "panel_remark"),
            textOf("select * from tbl_message where message_id=?", {record.message_id}, "message_remark"),
            textOf("select * from tbl_message_type where message_type=?", {record.message_type},
                   "message_type_name"),
            textOf("select * from tbl_message_status where message_status=?", {record.message_status},
                   "message_status_name"),
            remark,
            dealTime};
        for (int column = 0; column < cells.size(); ++column)
            ok = xlsx.write(row, column + 1, cells.at(column)) && ok;
        ++row;
    }
    return ok && xlsx.saveAs(path);
}

bool exportLogToExcel(QWidget* parent, int listedRows, const QString& start, const QString& end)
{
    // Capturing by reference works because runExport calls the writer before it returns and does
    // not keep it.
    return runExport(parent, listedRows <= 0, tr("No logs"), "%s_log.xlsx",
                     [&](const QString& path) { return writeLogWorkbook(path, start, end); });
}

bool exportMessageToExcel(QWidget* parent, const QList<messageRecord>& records)
{
    return runExport(parent, records.isEmpty(), tr("No messages"), "%s_message.xlsx",
                     [&](const QString& path) { return writeMessageWorkbook(path, records); });
}
