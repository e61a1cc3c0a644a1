#include "messages/PageMessage.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialDateTimeEdit.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialGroupBox.h"
#include "material/QtMaterialLabel.h"
#include "messages/ListPageParts.h"
#include "messages/LogQuery.h"
#include "messages/MessageItem.h"
#include "messages/SpreadsheetExport.h"
#include "shell/MessageRecordReader.h"
#include "shell/OVUMessageBox.h"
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

QtMaterialComboBox* createFilterList(QWidget* parent)
{
    auto* list = new QtMaterialComboBox(parent);
    list->setEditable(false);
    return list;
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
    for (int i = 0; i < names.size(); ++i)
        list->addItem(names.at(i), i < codes.size() ? QVariant(codes.at(i)) : QVariant());
}

QString roomCaption(int roomId)
{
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
    : MyDialog(id, name, parent)
    , ui(new Ui::PageMessage)
{
    ui->setupUi(this);

    comboBoxType = createFilterList(this);
    comboBoxStatus = createFilterList(this);
    comboBoxRoom = createFilterList(this);

    dateTimeEditStart = new QtMaterialDateTimeEdit(this);
    dateTimeEditStart->setDisplayFormat("yyyy-MM-dd HH:mm:ss");
    dateTimeEditEnd = new QtMaterialDateTimeEdit(this);
    dateTimeEditEnd->setDisplayFormat("yyyy-MM-dd HH:mm:ss");

    labelExport = createIconLabel(":/myImages/png/icon-system-save.png", tr("Export To Excel"), this);
    connect(labelExport, &QtMaterialLabel::signalsPressed, this, &PageMessage::labelExport_pressed);

    groupBox = new QtMaterialGroupBox("", nullptr);
    groupBox->setStyleSheet("QGroupBox{border:none;}");
    canvas = new QtMaterialCanvas(this);
    canvas->setWidget(groupBox);
    canvas->setWidgetResizable(true);

    pushButtonCancel = createSelectionButton(tr("Cancel"), this);
    connect(pushButtonCancel, &QtMaterialFlatButton::clicked, this, &PageMessage::pushButtonCancel_clicked);
    labelDelete = createIconLabel(":/myImages/png/icon-system-delete.png", tr("Delete"), this);
    connect(labelDelete, &QtMaterialLabel::signalsPressed, this, &PageMessage::labelDelete_pressed);
    pushButtonSelectAll = createSelectionButton(tr("Select All"), this);
    connect(pushButtonSelectAll, &QtMaterialFlatButton::clicked, this, &PageMessage::pushButtonSelectAll_clicked);

    auto* filters = new QGridLayout;
    filters->setSizeConstraint(QLayout::SetNoConstraint);
    filters->setSpacing(20);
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
    filters->setColumnStretch(4, 1);
    filters->setRowStretch(3, 1);

    auto* top = new QGridLayout;
    top->setSizeConstraint(QLayout::SetNoConstraint);
    top->setSpacing(20);
    top->addLayout(filters, 0, 0);
    top->addWidget(labelExport, 0, 1, Qt::AlignRight | Qt::AlignTop);
    top->setRowStretch(1, 1);

    auto* layout = new QGridLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addLayout(top, 0, 0);
    layout->addWidget(canvas, 1, 0);
    layout->addLayout(selectionStrip(pushButtonCancel, labelDelete, pushButtonSelectAll), 2, 0);
    layout->setRowStretch(1, 1);
    setLayout(layout);

    fillFilterLists();
    for (QtMaterialComboBox* list : {comboBoxType, comboBoxStatus, comboBoxRoom})
        connect(list, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &PageMessage::comboBoxChange);

    const QDateTime now = QDateTime::currentDateTime();
    dateTimeEditStart->setDateTime(now.addDays(-7));
    dateTimeEditEnd->setDateTime(now);
    connect(dateTimeEditStart, &QDateTimeEdit::dateTimeChanged, this, &PageMessage::dateTimeChanged);
    connect(dateTimeEditEnd, &QDateTimeEdit::dateTimeChanged, this, &PageMessage::dateTimeChanged);

    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &PageMessage::slotsPageEnter);
}

PageMessage::~PageMessage()
{
    delete ui;
}

void PageMessage::fillFilterLists()
{
    fillCodeList(comboBoxType, tr("All Types"), kAnyType,
                 "select message_type_name from tbl_message_type order by message_type asc", "message_type_name",
                 {0, 1});
    fillCodeList(comboBoxStatus, tr("All Status"), kAnyStatus,
                 "select message_status_name from tbl_message_status order by message_status asc",
                 "message_status_name", {0, 1, 2, 3, 4});

    comboBoxRoom->clear();
    comboBoxRoom->addItem(tr("All Rooms"), kAnyRoom);
    QStringList roomIds;
    getValuesFromDb("select * from tbl_room order by region_id asc,floor_id asc,room_id asc", "room_id", roomIds);
    for (const QString& roomId : qAsConst(roomIds))
        comboBoxRoom->addItem(roomCaption(roomId.toInt()), roomId.toInt());
}

void PageMessage::slotsPageEnter()
{
    if (!isVisible())
        return;
    initializing = true;
    // Refilled at every entry, so that the rooms are those of the project now open.
    fillFilterLists();
    comboBoxType->setCurrentIndex(0);
    comboBoxStatus->setCurrentIndex(0);
    comboBoxRoom->setCurrentIndex(0);
    const QDateTime now = QDateTime::currentDateTime();
    dateTimeEditStart->setDateTime(now.addDays(-7));
    dateTimeEditEnd->setDateTime(now);
    updatelist();
    initializing = false;
}

void PageMessage::comboBoxChange(int index)
{
    QObject* list = sender();
    if (list != comboBoxType && list != comboBoxStatus && list != comboBoxRoom)
        return;
    if (index < 0 || initializing)
        return;
    updatelist();
}

void PageMessage::dateTimeChanged()
{
    if (initializing)
        return;
    updatelist();
}

void PageMessage::updatelist()
{
    pushButtonCancel->hide();
    pushButtonSelectAll->hide();

    RowListRebuild rebuild(groupBox);
    items.clear();

    const int type = comboBoxType->currentData().toInt();
    const int status = comboBoxStatus->currentData().toInt();
    const int room = comboBoxRoom->currentData().toInt();

    // A filter at its "any" value is left out of the statement.
    QString sql = "select * from tbl_message_log where ";
    QVariantList values;
    if (type != kAnyType) {
        sql += "message_type=? and ";
        values << type;
    }
    if (status != kAnyStatus) {
        sql += "message_status=? and ";
        values << status;
    }
    if (room != kAnyRoom) {
        sql += "room_id=? and ";
        values << room;
    }
    sql += "recv_time>=? and recv_time<=? order by recv_time desc";
    values << logTimeText(dateTimeEditStart->dateTime()) << logTimeText(dateTimeEditEnd->dateTime());

    QSqlQuery query = gl_sqlite3db.execForwardQuery(sql, values);
    while (query.next()) {
        auto* item = new MessageItem(readMessageRecord(query), nullptr);
        connect(this, &PageMessage::signalsLogsChecked, item, &MessageItem::slotsMessageChecked);
        connect(this, &PageMessage::signalsLogsVisible, item, &MessageItem::slotsMessageVisible);
        rebuild.addRow(item);
        items.append(item);
    }
    query.finish();
    rebuild.finish();
}

void PageMessage::labelDelete_pressed()
{
    const bool selecting = pushButtonCancel->isVisible() && pushButtonSelectAll->isVisible();
    pushButtonCancel->show();
    pushButtonSelectAll->show();
    emit signalsLogsVisible(true);
    if (!selecting)
        return;

    QList<int> ticked;
    for (MessageItem* item : qAsConst(items)) {
        if (item->isChecked())
            ticked.append(item->getMessageRecord().id);
    }
    OVUMessageBox box(tr("%1 msgs will be deleted.").arg(ticked.size()), 450, 160, ovuMessageBoxCancelOk, nullptr);
    if (!box.exec())
        return;
    if (deleteRowsById("tbl_message_log", ticked)) {
        for (int id : qAsConst(ticked))
            emit gl_socket.signalsRemoveMessage(id, 0);
    } else {
        emit gl_socket.signalsInformation(tr("Failed to delete the messages!"));
    }
    updatelist();
}

void PageMessage::pushButtonCancel_clicked()
{
    emit signalsLogsChecked(false);
    emit signalsLogsVisible(false);
    pushButtonCancel->hide();
    pushButtonSelectAll->hide();
}

void PageMessage::pushButtonSelectAll_clicked()
{
    emit signalsLogsChecked(true);
}

void PageMessage::labelExport_pressed()
{
    QList<messageRecord> records;
    for (MessageItem* item : qAsConst(items))
        records.append(item->getMessageRecord());
    exportMessageToExcel(this, records);
}
