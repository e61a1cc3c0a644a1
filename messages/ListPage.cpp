/*
 * Builds the widgets the list pages share and turns their signals into calls of the virtual
 * methods a page supplies. createParts has to run first, since layOutParts and startRange use the
 * pointers it sets. Range edits and page entry lead to updatelist, while the delete icon first
 * opens selection mode and deletes only when pressed again. Ticks and tick boxes are driven
 * through two signals that the row list follows.
 */
#include "messages/ListPage.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialDateTimeEdit.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "messages/ListPageParts.h"
#include "messages/RowListView.h"
#include "shell/OVUMessageBox.h"

#include <QDateTime>
#include <QGridLayout>

ListPage::ListPage(QString id, QString name, QWidget* parent)
    : MyDialog(id, name, parent)
{
}

void ListPage::createParts(RowListView* list)
{
    dateTimeEditStart = new QtMaterialDateTimeEdit(this);
    dateTimeEditStart->setDisplayFormat("yyyy-MM-dd HH:mm:ss");
    dateTimeEditEnd = new QtMaterialDateTimeEdit(this);
    dateTimeEditEnd->setDisplayFormat("yyyy-MM-dd HH:mm:ss");

    labelExport = createIconLabel(":/myImages/png/icon-system-save.png", tr("Export To Excel"), this);
    connect(labelExport, &QtMaterialLabel::signalsPressed, this, &ListPage::labelExport_pressed);

    rowList = list;
    connect(this, &ListPage::signalsLogsChecked, rowList, &RowListView::setAllTicked);
    connect(this, &ListPage::signalsLogsVisible, rowList, &RowListView::setBoxesVisible);

    pushButtonCancel = createSelectionButton(tr("Cancel"), this);
    connect(pushButtonCancel, &QtMaterialFlatButton::clicked, this, &ListPage::pushButtonCancel_clicked);
    labelDelete = createIconLabel(":/myImages/png/icon-system-delete.png", tr("Delete"), this);
    connect(labelDelete, &QtMaterialLabel::signalsPressed, this, &ListPage::labelDelete_pressed);
    pushButtonSelectAll = createSelectionButton(tr("Select All"), this);
    connect(pushButtonSelectAll, &QtMaterialFlatButton::clicked, this, &ListPage::pushButtonSelectAll_clicked);
}

void ListPage::layOutParts(QGridLayout* filters)
{
    auto* top = spacedGrid();
    top->addLayout(filters, 0, 0);
    top->addWidget(labelExport, 0, 1, Qt::AlignRight | Qt::AlignTop);
    top->setRowStretch(1, 1);

    auto* layout = new QGridLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addLayout(top, 0, 0);
    layout->addWidget(rowList, 1, 0);
    layout->addLayout(selectionStrip(pushButtonCancel, labelDelete, pushButtonSelectAll), 2, 0);
    layout->setRowStretch(1, 1);
    setLayout(layout);
}

void ListPage::startRange()
{
    // The range is set before the edits are connected, so these first changes do not call
    // updatelist.
    resetRange();
    connect(dateTimeEditStart, &QDateTimeEdit::dateTimeChanged, this, &ListPage::dateTimeChanged);
    connect(dateTimeEditEnd, &QDateTimeEdit::dateTimeChanged, this, &ListPage::dateTimeChanged);

    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &ListPage::slotsPageEnter);
}

void ListPage::resetRange()
{
    // The clock is read once, so both bounds come from the same moment. The end stays fixed there
    // until the next reset or a change by the user.
    const QDateTime now = QDateTime::currentDateTime();
    dateTimeEditStart->setDateTime(now.addDays(-7));
    dateTimeEditEnd->setDateTime(now);
}

void ListPage::hideSelection()
{
    pushButtonCancel->hide();
    pushButtonSelectAll->hide();
}

bool ListPage::confirmDelete(const QString& question)
{
    OVUMessageBox box(question, 450, 160, ovuMessageBoxCancelOk, nullptr);
    // Any result of the box other than 0 counts as agreement.
    return box.exec() != 0;
}

void ListPage::slotsPageEnter()
{
    // The signal comes from a global object and reaches hidden pages too; only a visible one
    // resets and lists itself.
    if (!isVisible())
        return;
    // While this is set, dateTimeChanged returns at once. Otherwise moving both edits could
    // rebuild the list twice, the first time with a new start and the old end.
    initializing = true;
    resetFilters();
    resetRange();
    updatelist();
    initializing = false;
}

void ListPage::dateTimeChanged()
{
    if (initializing)
        return;
    updatelist();
}

void ListPage::labelDelete_pressed()
{
    // Has to be read before the show() calls below: afterwards both buttons would count as visible
    // on a visible page, and the very first press would go on to delete.
    const bool selecting = pushButtonCancel->isVisible() && pushButtonSelectAll->isVisible();
    pushButtonCancel->show();
    pushButtonSelectAll->show();
    emit signalsLogsVisible(true);
    if (!selecting)
        return;
    deleteTicked();
}

void ListPage::pushButtonCancel_clicked()
{
    // Ticks are cleared as well as hidden, so that rows ticked before a cancel are not still
    // ticked when selection mode is opened again.
    emit signalsLogsChecked(false);
    emit signalsLogsVisible(false);
    hideSelection();
}

void ListPage::pushButtonSelectAll_clicked()
{
    emit signalsLogsChecked(true);
}
