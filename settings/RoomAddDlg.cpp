/*
 * Asks for a region, a floor and a room name and stores the room, creating the region and floor
 * when they are not there yet. Picking a region runs comboBoxChange, which refills the floor list
 * from the database. The Add button passes the three texts to addRoom, which does its lookups and
 * inserts in one transaction. The dialog accepts only after the commit succeeded; otherwise it
 * stays open with the input intact.
 */
#include "settings/RoomAddDlg.h"

#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialTheme.h"
#include "shell/RoundedBackground.h"
#include "store/IdAllocators.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"
#include "store/StoreTransaction.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSqlQuery>

RoomAddDlg::RoomAddDlg(QWidget* parent) : MyDialog(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::FramelessWindowHint);

    comboBoxRegion = new QtMaterialComboBox(this);
    // Both combo boxes are editable because a name that is not listed is a valid entry: addRoom
    // creates it.
    comboBoxRegion->setEditable(true);
    comboBoxRegion->lineEdit()->setPlaceholderText(tr("Region Name"));
    comboBoxFloor = new QtMaterialComboBox(this);
    comboBoxFloor->setEditable(true);
    comboBoxFloor->lineEdit()->setPlaceholderText(tr("Floor Name"));
    lineEditRoomName = new QtMaterialLineEdit(this);
    lineEditRoomName->setPlaceholderText(tr("Room Name"));
    pushButtonCancel = new QtMaterialFlatButton(tr("Cancel"), Material::RaisedPrimaryPreset, this);
    pushButtonAdd = new QtMaterialFlatButton(tr("Add"), Material::RaisedPrimaryPreset, this);
    // No button is the default: Return enters a typed region or floor.

    pushButtonClose = new QtMaterialIconButton(QtMaterialTheme::icon("navigation", "close"), this);
    pushButtonClose->setColor(Qt::white);
    auto* labelTitle = new QtMaterialLabel(tr("Add Room"), Material::FontH6, this);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    buttons->addWidget(pushButtonCancel);
    buttons->addWidget(pushButtonAdd);

    auto* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setSpacing(20);
    layout->addWidget(pushButtonClose, 0, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(labelTitle, 1, 0, Qt::AlignCenter);
    layout->addWidget(comboBoxRegion, 2, 0);
    layout->addWidget(comboBoxFloor, 3, 0);
    layout->addWidget(lineEditRoomName, 4, 0);
    layout->addLayout(buttons, 5, 0);
    layout->setRowStretch(6, 1);

    resize(400, 320);
    setFixedHeight(320);

    QStringList regions;
    // The list is filled before the signal is connected, so an index change caused by adding the
    // items does not query floors. Index -1 then leaves the region unselected, and the slot
    // ignores that value.
    getTextsFromDb(tr("select region_name from tbl_region order by region_id asc"), "region_name", regions);
    comboBoxRegion->addItems(regions);

    connect(comboBoxRegion, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &RoomAddDlg::comboBoxChange);
    comboBoxRegion->setCurrentIndex(-1);

    connect(pushButtonClose, &QtMaterialIconButton::clicked, this, &RoomAddDlg::close);
    connect(pushButtonCancel, &QtMaterialFlatButton::clicked, this, &RoomAddDlg::close);
    connect(pushButtonAdd, &QtMaterialFlatButton::clicked, this, &RoomAddDlg::pushButtonAdd_clicked);
}

RoomAddDlg::~RoomAddDlg() = default;

// Reacts only to a signal from the region box; a direct call returns at once, because sender() is
// then not that box.
void RoomAddDlg::comboBoxChange(int index)
{
    if (sender() != comboBoxRegion || index < 0)
        return;
    // Cleared before the lookup, so a region the table does not know, such as one just typed and
    // entered with Return, offers no floors of the region chosen before.
    comboBoxFloor->clear();
    QSqlQuery query =
        gl_sqlite3db.execQuery("select region_id from tbl_region where region_name=?", {comboBoxRegion->itemText(index)});
    if (!query.next())
        return;
    const int regionId = query.value(0).toInt();
    // Ends the first select before the next one starts; regionId already holds the value needed.
    query.finish();
    QStringList floors;
    getTextsFromDb("select floor_name from tbl_floor where region_id=? order by floor_id asc", {regionId},
                   "floor_name", floors);
    comboBoxFloor->addItems(floors);
}

void RoomAddDlg::pushButtonAdd_clicked()
{
    // currentText gives typed text as well as a picked entry, so the names are passed on rather
    // than list indexes or ids.
    const QString region = comboBoxRegion->currentText();
    const QString floor = comboBoxFloor->currentText();
    const QString room = lineEditRoomName->text();
    if (region.isEmpty() || floor.isEmpty() || room.isEmpty()) {
        emit signalsInformation(tr("Please input the complete content!"));
        return;
    }
    if (!addRoom(region, floor, room)) {
        emit signalsInformation(tr("Failed to add the room!"));
        return;
    }
    accept();
}

// Finds or creates the region, then the floor, then inserts the room, in that order because each
// step needs the id from the one before. Any failed insert returns before the commit. For example,
// with region "House" stored as id 2 and a new floor "Attic", the region insert is skipped, and
// the floor and room are both written with region_id 2.
bool RoomAddDlg::addRoom(const QString& region, const QString& floor, const QString& room)
{
    StoreTransaction transaction;
    if (!transaction.isActive())
        return false;

    // 0 means not found, so a stored id of 0 would be taken for a missing region. The inner block
    // destroys the query, and so ends the select, before the insert below.
    int regionId = 0;
    {
        QSqlQuery query = gl_sqlite3db.execQuery("select region_id from tbl_region where region_name=?", {region});
        if (query.next())
            regionId = query.value(0).toInt();
    }
    if (regionId == 0) {
        regionId = getRegionId();
        if (!gl_sqlite3db.execDML("insert into tbl_region(region_name,region_id) values(?,?)", {region, regionId}))
            return false;
    }

    int floorId = 0;
    {
        // The region is part of the match because floor names may repeat: "Ground" in region 1 and
        // "Ground" in region 2 are different floors.
        QSqlQuery query = gl_sqlite3db.execQuery("select floor_id from tbl_floor where floor_name=? and region_id=?",
                                                 {floor, regionId});
        if (query.next())
            floorId = query.value(0).toInt();
    }
    if (floorId == 0) {
        floorId = getFloorId();
        if (!gl_sqlite3db.execDML("insert into tbl_floor(floor_name,floor_id,region_id) values(?,?,?)",
                                  {floor, floorId, regionId}))
            return false;
    }

    // The room is not looked up by name; it gets a new id and its own insert, and its row carries
    // the region id next to the floor id.
    const int roomId = getRoomId();
    if (!gl_sqlite3db.execDML(
            "insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values(?,?,?,?,?)",
            {room, QStringLiteral("room_1"), roomId, floorId, regionId}))
        return false;
    // A failed commit counts as a failed add, so the caller shows the error and does not accept.
    return transaction.commit();
}

void RoomAddDlg::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    paintRoundedBackground(this, QColor(31, 41, 51));
}
