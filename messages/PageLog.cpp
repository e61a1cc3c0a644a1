#include "messages/PageLog.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialDateTimeEdit.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialGroupBox.h"
#include "material/QtMaterialLabel.h"
#include "messages/ListPageParts.h"
#include "messages/LogQuery.h"
#include "messages/SpreadsheetExport.h"
#include "shell/LogItem.h"
#include "shell/OVUMessageBox.h"

#include <QDateTime>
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
    : MyDialog(id, name, parent)
    , ui(new Ui::PageLog)
{
    ui->setupUi(this);

    dateTimeEditStart = new QtMaterialDateTimeEdit(this);
    dateTimeEditStart->setDisplayFormat("yyyy-MM-dd HH:mm:ss");
    dateTimeEditEnd = new QtMaterialDateTimeEdit(this);
    dateTimeEditEnd->setDisplayFormat("yyyy-MM-dd HH:mm:ss");

    labelExport = createIconLabel(":/myImages/png/icon-system-save.png", tr("Export To Excel"), this);
    connect(labelExport, &QtMaterialLabel::signalsPressed, this, &PageLog::labelExport_pressed);

    groupBox = new QtMaterialGroupBox("", nullptr);
    groupBox->setStyleSheet("QGroupBox{border:none;}");
    canvas = new QtMaterialCanvas(this);
    canvas->setWidget(groupBox);
    canvas->setWidgetResizable(true);

    pushButtonCancel = createSelectionButton(tr("Cancel"), this);
    connect(pushButtonCancel, &QtMaterialFlatButton::clicked, this, &PageLog::pushButtonCancel_clicked);
    labelDelete = createIconLabel(":/myImages/png/icon-system-delete.png", tr("Delete"), this);
    connect(labelDelete, &QtMaterialLabel::signalsPressed, this, &PageLog::labelDelete_pressed);
    pushButtonSelectAll = createSelectionButton(tr("Select All"), this);
    connect(pushButtonSelectAll, &QtMaterialFlatButton::clicked, this, &PageLog::pushButtonSelectAll_clicked);

    auto* dates = new QGridLayout;
    dates->setSizeConstraint(QLayout::SetNoConstraint);
    dates->setSpacing(20);
    dates->addWidget(new QtMaterialLabel(tr("Start Time:"), this), 0, 0);
    dates->addWidget(dateTimeEditStart, 0, 1);
    dates->addWidget(new QtMaterialLabel(tr("End Time:"), this), 1, 0);
    dates->addWidget(dateTimeEditEnd, 1, 1);
    dates->setColumnStretch(2, 1);
    dates->setRowStretch(2, 1);

    auto* top = new QGridLayout;
    top->setSizeConstraint(QLayout::SetNoConstraint);
    top->setSpacing(20);
    top->addLayout(dates, 0, 0);
    top->addWidget(labelExport, 0, 1, Qt::AlignRight | Qt::AlignTop);
    top->setRowStretch(1, 1);

    auto* layout = new QGridLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addLayout(top, 0, 0);
    layout->addWidget(canvas, 1, 0);
    layout->addLayout(selectionStrip(pushButtonCancel, labelDelete, pushButtonSelectAll), 2, 0);
    layout->setRowStretch(1, 1);
    setLayout(layout);

    const QDateTime now = QDateTime::currentDateTime();
    dateTimeEditStart->setDateTime(now.addDays(-7));
    dateTimeEditEnd->setDateTime(now);
    connect(dateTimeEditStart, &QDateTimeEdit::dateTimeChanged, this, &PageLog::dateTimeChanged);
    connect(dateTimeEditEnd, &QDateTimeEdit::dateTimeChanged, this, &PageLog::dateTimeChanged);

    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &PageLog::slotsPageEnter);
}

PageLog::~PageLog()
{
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

void PageLog::slotsPageEnter()
{
    if (!isVisible())
        return;
    initializing = true;
    const QDateTime now = QDateTime::currentDateTime();
    dateTimeEditStart->setDateTime(now.addDays(-7));
    dateTimeEditEnd->setDateTime(now);
    updatelist();
    initializing = false;
}

void PageLog::dateTimeChanged()
{
    if (initializing)
        return;
    updatelist();
}

void PageLog::updatelist()
{
    pushButtonCancel->hide();
    pushButtonSelectAll->hide();

    RowListRebuild rebuild(groupBox);
    items.clear();

    QSqlQuery query = queryLogRange(startText(), endText());
    const LogColumns columns(query.record());
    while (query.next()) {
        auto* item = new LogItem(readLogRecord(query, columns), nullptr);
        connect(this, &PageLog::signalsLogsChecked, item, &LogItem::slotsLogsChecked);
        connect(this, &PageLog::signalsLogsVisible, item, &LogItem::slotsLogsVisible);
        rebuild.addRow(item);
        items.append(item);
    }
    query.finish();
    rebuild.finish();
}

void PageLog::labelDelete_pressed()
{
    const bool selecting = pushButtonCancel->isVisible() && pushButtonSelectAll->isVisible();
    pushButtonCancel->show();
    pushButtonSelectAll->show();
    emit signalsLogsVisible(true);
    if (!selecting)
        return;

    // Only listed rows are deleted, also when every row is ticked: a row written into the
    // range after the list was built was never shown, so it stays.
    QList<int> ticked;
    for (LogItem* item : qAsConst(items)) {
        if (item->isChecked())
            ticked.append(item->getLogRecord().id);
    }
    OVUMessageBox box(tr("%1 logs will be deleted.").arg(ticked.size()), 450, 160, ovuMessageBoxCancelOk, nullptr);
    if (!box.exec())
        return;
    if (!deleteRowsById("tbl_log", ticked))
        emit gl_socket.signalsInformation(tr("Failed to delete the logs!"));
    updatelist();
}

void PageLog::pushButtonCancel_clicked()
{
    emit signalsLogsChecked(false);
    emit signalsLogsVisible(false);
    pushButtonCancel->hide();
    pushButtonSelectAll->hide();
}

void PageLog::pushButtonSelectAll_clicked()
{
    emit signalsLogsChecked(true);
}

void PageLog::labelExport_pressed()
{
    exportLogToExcel(this, items.size(), startText(), endText());
}
