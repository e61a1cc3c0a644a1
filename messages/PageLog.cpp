/*
 * Builds the log page and runs its list, deletion and export over the time range of the two date
 * editors. Each of these reads the editors afresh through startText() and endText(), so no copy of
 * the range is kept here. A confirmed deletion ends by listing again, whether it succeeded or not.
 */
#include "messages/PageLog.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialDateTimeEdit.h"
#include "material/QtMaterialLabel.h"
#include "messages/ListPageParts.h"
#include "messages/LogListView.h"
#include "messages/LogQuery.h"
#include "messages/SpreadsheetExport.h"
#include "shell/LogItem.h"

#include <QGridLayout>
#include <QSqlRecord>

namespace Ui {

// The page's empty form.
class PageLog
{
public:
    void setupUi(QDialog* page)
    {
        if (page->objectName().isEmpty())
            page->setObjectName(QStringLiteral("PageLog"));
        page->resize(400, 300);
        page->setWindowTitle(QStringLiteral("Dialog"));
        QMetaObject::connectSlotsByName(page);
    }
};

} // namespace Ui

PageLog::PageLog(QString id, QString name, QWidget* parent)
    : ListPage(id, name, parent)
    , ui(new Ui::PageLog)
{
    ui->setupUi(this);
    logList = new LogListView(this);
    createParts(logList);

    auto* dates = spacedGrid();
    dates->addWidget(new QtMaterialLabel(tr("Start Time:"), this), 0, 0);
    dates->addWidget(dateTimeEditStart, 0, 1);
    dates->addWidget(new QtMaterialLabel(tr("End Time:"), this), 1, 0);
    dates->addWidget(dateTimeEditEnd, 1, 1);
    // Column 2 and row 2 are empty and take the spare space, which keeps the labels and editors
    // together at the top left.
    dates->setColumnStretch(2, 1);
    dates->setRowStretch(2, 1);
    layOutParts(dates);

    startRange();
}

PageLog::~PageLog()
{
    // The form is not a QObject, so no parent deletes it.
    delete ui;
}

QString PageLog::startText() const
{
    return logTimeText(dateTimeEditStart->dateTime());
}

QString PageLog::endText() const
{
    return logTimeText(dateTimeEditEnd->dateTime());
}

QList<LogItem*> PageLog::rows() const
{
    return logList->shownRows();
}

void PageLog::updatelist()
{
    hideSelection();
    logList->list(startText(), endText());
}

void PageLog::deleteTicked()
{
    // Only listed rows are deleted, also when every row is ticked: a row written into the
    // range after the list was built was never shown, so it stays.
    const bool wholeList = logList->allTicked() && logList->tickExceptions().isEmpty();
    // With every row ticked the range alone describes the deletion, and the ids need not be
    // collected. Otherwise tickedIds() gives them, reading the rest of the list first if it was
    // ticked as a whole and then some rows were unticked.
    const QList<int> ticked = wholeList ? QList<int>() : logList->tickedIds();
    // The count and the deletion below take the same range and newest id, so the number in the
    // question describes the rows that will go.
    const int count = wholeList ? countLogRange(startText(), endText(), logList->newestId()) : ticked.size();
    if (!confirmDelete(tr("%1 logs will be deleted.").arg(count)))
        return;
    const bool deleted = wholeList ? deleteLogRange(startText(), endText(), logList->newestId())
                                   : deleteRowsById("tbl_log", ticked);
    // A failure is reported, and the list is still read again to show what the store now holds.
    if (!deleted)
        emit gl_socket.signalsInformation(tr("Failed to delete the logs!"));
    updatelist();
}

void PageLog::labelExport_pressed()
{
    // The export is given the range and the number of rows read so far, not the records; ticks
    // play no part.
    exportLogToExcel(this, logList->loadedCount(), startText(), endText());
}
