/*
 * Builds the message page and turns its three filter lists and two date editors into the
 * MessageFilter that the list runs on. The filter items carry a code or a room id as data, with an
 * "any" item in front, and updatelist() reads that data. A choice in a filter list gets there
 * through comboBoxChange(), which does nothing while initializing is set. A successful deletion is
 * announced row by row over gl_socket before the page lists again.
 */
#include "messages/PageMessage.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialDateTimeEdit.h"
#include "material/QtMaterialLabel.h"
#include "messages/ListPageParts.h"
#include "messages/LogQuery.h"
#include "messages/MessageItem.h"
#include "messages/MessageListView.h"
#include "messages/SpreadsheetExport.h"
#include "shell/MessageRecordReader.h"
#include "store/StoreGlobals.h"

#include <QDateTime>
#include <QGridLayout>

namespace Ui {

// The page's empty form.
class PageMessage
{
public:
    void setupUi(QDialog* page)
    {
        if (page->objectName().isEmpty())
            page->setObjectName(QStringLiteral("PageMessage"));
        page->resize(400, 300);
        page->setWindowTitle(QStringLiteral("Dialog"));
        QMetaObject::connectSlotsByName(page);
    }
};

} // namespace Ui

namespace {

// The widest a filter item is shown; a longer name is cut in its middle, so that both the
// region and the room stay readable, and shown whole as the item's tool tip.
constexpr int kFilterTextWidth = 400;

QtMaterialComboBox* createFilterList(QWidget* parent)
{
    auto* list = new QtMaterialComboBox(parent);
    list->setEditable(false);
    // Follows the items as they are now, also when a long one has gone.
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return list;
}

void addFilterItem(QtMaterialComboBox* list, const QString& text, const QVariant& value)
{
    // elidedText() returns a fitting text unchanged, so comparing the two tells whether the name
    // was cut and needs a tool tip.
    const QString shown = list->fontMetrics().elidedText(text, Qt::ElideMiddle, kFilterTextWidth);
    list->addItem(shown, value);
    if (shown != text)
        list->setItemData(list->count() - 1, text, Qt::ToolTipRole);
}

// The first item, then one per name; the codes are given by position, a name beyond them
// has no value (and reads as 0).
void fillCodeList(QtMaterialComboBox* list, const QString& anyText, int anyValue, const QString& sql,
                  const QString& column, const QList<int>& codes)
{
    list->clear();
    list->addItem(anyText, anyValue);
    QStringList names;
    getTextsFromDb(sql, column, names);
    // Position stands for code here: the names come sorted by code, so the third status name gets
    // code 2. The codes in the table are not read, so the ORDER BY and the list of codes have to
    // agree.
    for (int i = 0; i < names.size(); ++i)
        addFilterItem(list, names.at(i), i < codes.size() ? QVariant(codes.at(i)) : QVariant());
}

QString roomCaption(int roomId)
{
    // The same row is read three times, once per column. A room "Lab" on floor "2F" of region
    // "East" gives "East-2F-Lab".
    const QString roomSql = "select * from tbl_room where room_id=?";
    QString roomName, regionName, floorName;
    getTextFromDb(roomSql, {roomId}, "room_name", roomName);
    const int regionId = getValueFromDb(roomSql, {roomId}, "region_id");
    const int floorId = getValueFromDb(roomSql, {roomId}, "floor_id");
    getTextFromDb("select region_name from tbl_region where region_id=?", {regionId}, "region_name", regionName);
    getTextFromDb("select floor_name from tbl_floor where region_id=? and floor_id=?", {regionId, floorId},
                  "floor_name", floorName);
    return QString("%1-%2-%3").arg(regionName, floorName, roomName);
}

} // namespace

PageMessage::PageMessage(QString id, QString name, QWidget* parent)
    : ListPage(id, name, parent)
    , ui(new Ui::PageMessage)
{
    ui->setupUi(this);

    comboBoxType = createFilterList(this);
    comboBoxStatus = createFilterList(this);
    comboBoxRoom = createFilterList(this);

    messageList = new MessageListView(this);
    createParts(messageList);

    auto* filters = spacedGrid();
    filters->addWidget(new QtMaterialLabel(tr("Type:"), this), 0, 0);
    filters->addWidget(comboBoxType, 0, 1);
    filters->addWidget(new QtMaterialLabel(tr("Start Time:"), this), 0, 2);
    filters->addWidget(dateTimeEditStart, 0, 3);
    filters->addWidget(new QtMaterialLabel(tr("Status:"), this), 1, 0);
    filters->addWidget(comboBoxStatus, 1, 1);
    filters->addWidget(new QtMaterialLabel(tr("End Time:"), this), 1, 2);
    filters->addWidget(dateTimeEditEnd, 1, 3);
    filters->addWidget(new QtMaterialLabel(tr("Room:"), this), 2, 0);
    filters->addWidget(comboBoxRoom, 2, 1);
    // Column 4 and row 3 hold nothing and take the spare space, so the filters stay together at
    // the top left.
    filters->setColumnStretch(4, 1);
    filters->setRowStretch(3, 1);

    layOutParts(filters);

    // Filled before the lists are connected, because the first item added to an empty combo box
    // becomes current and emits currentIndexChanged.
    fillFilterLists();
    for (QtMaterialComboBox* list : {comboBoxType, comboBoxStatus, comboBoxRoom})
        connect(list, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &PageMessage::comboBoxChange);

    startRange();
}

PageMessage::~PageMessage()
{
    // The form has no QObject parent to delete it.
    delete ui;
}

void PageMessage::fillFilterLists()
{
    // The "any" value 255 lies outside the codes given here, since 0 is itself a type and a status
    // code.
    fillCodeList(comboBoxType, tr("All Types"), kAnyType,
                 "select message_type_name from tbl_message_type order by message_type asc", "message_type_name",
                 {0, 1});
    fillCodeList(comboBoxStatus, tr("All Status"), kAnyStatus,
                 "select message_status_name from tbl_message_status order by message_status asc",
                 "message_status_name", {0, 1, 2, 3, 4});

    // Rooms use 0 for "any", which works only while no room has the id 0.
    comboBoxRoom->clear();
    comboBoxRoom->addItem(tr("All Rooms"), kAnyRoom);
    QStringList roomIds;
    // Sorting by region, then floor, puts the rooms of one floor next to each other. Each caption
    // costs several lookups of its own, so filling takes longer with more rooms.
    getValuesFromDb("select * from tbl_room order by region_id asc,floor_id asc,room_id asc", "room_id", roomIds);
    for (const QString& roomId : qAsConst(roomIds))
        addFilterItem(comboBoxRoom, roomCaption(roomId.toInt()), roomId.toInt());
}

void PageMessage::resetFilters()
{
    // Refilled at every entry, so that the rooms are those of the project now open.
    fillFilterLists();
    // Index 0 is the "any" item of each list, so the page starts with no filter other than the
    // time range.
    comboBoxType->setCurrentIndex(0);
    comboBoxStatus->setCurrentIndex(0);
    comboBoxRoom->setCurrentIndex(0);
}

void PageMessage::comboBoxChange(int index)
{
    // sender() is set only while a signal is being delivered; a direct call finds null here and
    // returns.
    QObject* list = sender();
    if (list != comboBoxType && list != comboBoxStatus && list != comboBoxRoom)
        return;
    // Clearing a list reports index -1, and refilling it reports 0. Neither is a choice by the
    // user, so the first is dropped here and the second depends on initializing being set.
    if (index < 0 || initializing)
        return;
    updatelist();
}

QList<MessageItem*> PageMessage::rows() const
{
    return messageList->shownRows();
}

void PageMessage::updatelist()
{
    hideSelection();

    // A filter at its "any" value is left out of the statement.
    MessageFilter filter;
    const int type = comboBoxType->currentData().toInt();
    const int status = comboBoxStatus->currentData().toInt();
    const int room = comboBoxRoom->currentData().toInt();
    // The test is against kAnyType and not against 0, because type 0 is a real filter value.
    if (type != kAnyType)
        filter.type = type;
    if (status != kAnyStatus)
        filter.status = status;
    if (room != kAnyRoom)
        filter.room = room;
    // The end text also becomes the time of the list's first cursor, where later cursors carry
    // recv_time, so both need the same text format.
    filter.start = logTimeText(dateTimeEditStart->dateTime());
    filter.end = logTimeText(dateTimeEditEnd->dateTime());
    messageList->list(filter);
}

void PageMessage::deleteTicked()
{
    // Taken before the question is asked, and with all rows ticked it includes those not read yet,
    // so the number shown covers rows that were not scrolled to.
    const QList<int> ticked = messageList->tickedIds();
    if (!confirmDelete(tr("%1 msgs will be deleted.").arg(ticked.size())))
        return;
    if (deleteRowsById("tbl_message_log", ticked)) {
        // Type 0 marks the value as a tbl_message_log id, as isRemovedBy() reads it. It is sent
        // only after the rows have left the store.
        for (int id : qAsConst(ticked))
            emit gl_socket.signalsRemoveMessage(id, 0);
    } else {
        emit gl_socket.signalsInformation(tr("Failed to delete the messages!"));
    }
    updatelist();
}

void PageMessage::labelExport_pressed()
{
    // allRecords() also reads the rows not loaded yet, so the export covers the whole filter and
    // not just the rows scrolled to.
    exportMessageToExcel(this, messageList->allRecords());
}
