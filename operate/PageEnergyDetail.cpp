/*
 * Lists a room's channels that can report energy use as a scrolling column of rows. A page-enter
 * signal on gl_socket reaches slotsPageEnter, which stores the room and device kind and calls
 * updatelist. That empties the grid and picks the listing for the kind; listClimate and listLights
 * read the database, filter through isEnergyConsumption and hand each accepted channel to addRow.
 * The listings share nextRow, which updatelist resets first and uses afterwards to place the
 * stretch. A change reported by a row goes back out through gl_socket in slotsItemChanged.
 */
#include "PageEnergyDetail.h"

#include <QGridLayout>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <QVariant>
#include <algorithm>

#include "PageForm.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "shell/DetailItem.h"
#include "store/FileHelpers.h"
#include "store/QueryHelpers.h"
#include "store/Records.h"
#include "store/SeedTables.h"
#include "store/StoreGlobals.h"

PageEnergyDetail::PageEnergyDetail(QString id, QString name, QWidget* parent)
    : MyDialog(id, name, parent), ui(new PageForm("PageEnergyDetail"))
{
    ui->setupUi(this);

    listBox = new QtMaterialGroupBox(QString(), nullptr);
    listBox->setStyleSheet("QGroupBox{border:none;}");
    auto* canvas = new QtMaterialCanvas(this);
    canvas->setWidgetResizable(true);
    canvas->setWidget(listBox);

    auto* layout = new QVBoxLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(canvas);
    setLayout(layout);

    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &PageEnergyDetail::slotsPageEnter);
}

PageEnergyDetail::~PageEnergyDetail()
{
    delete ui;
}

bool PageEnergyDetail::isEnergyConsumption(int type, float version)
{
    return isEnergyCapable(type, version);
}

// Rows dropped by updatelist stay children of listBox until the event loop deletes them, so
// findChildren can still return them. Their grid index is then -1, which keeps them out of the
// result.
QList<DetailItem*> PageEnergyDetail::rows() const
{
    QList<DetailItem*> result;
    auto* grid = qobject_cast<QGridLayout*>(listBox->layout());
    // The grid is created by the first updatelist, so before that the list is empty.
    if (!grid)
        return result;
    for (DetailItem* row : listBox->findChildren<DetailItem*>()) {
        if (grid->indexOf(row) >= 0)
            result.append(row);
    }
    // findChildren follows the object tree rather than the layout, so the order is taken from the
    // grid index, which grows as addRow appends.
    std::sort(result.begin(), result.end(),
              [grid](DetailItem* a, DetailItem* b) { return grid->indexOf(a) < grid->indexOf(b); });
    return result;
}

void PageEnergyDetail::slotsPageEnter(QString roomId, QString type)
{
    // The signal is broadcast to every connected page, so a hidden one must ignore it. The page
    // therefore has to be shown before the signal is emitted.
    if (!isVisible())
        return;
    this->roomId = roomId.toInt();
    this->type = type.toInt();
    updatelist();
}

void PageEnergyDetail::updatelist()
{
    auto* grid = qobject_cast<QGridLayout*>(listBox->layout());
    if (grid) {
        // Each row leaves the grid and the screen at once, but is destroyed only later through
        // deleteLater, so a row whose own signal led here is not deleted while still running.
        for (DetailItem* row : listBox->findChildren<DetailItem*>()) {
            grid->removeWidget(row);
            row->hide();
            row->deleteLater();
        }
        // QGridLayout never drops rows, and the stretch of the last fill stays behind. After a
        // fill with 2 rows, row 2 holds the stretch; if the next fill has 5, that row would
        // contain a real item and be pulled tall.
        for (int r = 0; r < grid->rowCount(); ++r)
            grid->setRowStretch(r, 0);
    } else {
        grid = new QGridLayout;
        grid->setSizeConstraint(QLayout::SetNoConstraint);
        grid->setSpacing(20);
        listBox->setLayout(grid);
    }

    nextRow = 0;
    // An unlisted kind adds nothing and leaves the list empty.
    switch (type) {
    case ScheduleAC:
        // Air conditioners and floor heating share one table and are told apart by
        // air_conditioner_no: 0 and 1 here, 2 and 3 below.
        listClimate("select * from tbl_air_conditioner where room_id=? and (air_conditioner_no=0 or "
                    "air_conditioner_no=1) order by air_conditioner_no asc");
        break;
    case ScheduleFloorHeat:
        listClimate("select * from tbl_air_conditioner where room_id=? and (air_conditioner_no=2 or "
                    "air_conditioner_no=3) order by air_conditioner_no asc");
        break;
    case ScheduleLight:
        listLights();
        break;
    default:
        break;
    }

    // The stretch goes on the empty row after the last item and keeps the items at the top. With 3
    // items in rows 0 to 2, nextRow is 3.
    grid->setRowStretch(nextRow, 1);
}

// Needs the grid that updatelist installs. The item starts without a parent; adding it to the grid
// makes it a child of listBox, which is how updatelist and rows() find it again. Since nextRow
// advances only here, filtered channels leave no gaps.
void PageEnergyDetail::addRow(const QString& name, int subnetId, int deviceId, int channel)
{
    auto* grid = qobject_cast<QGridLayout*>(listBox->layout());
    if (!grid)
        return;
    auto* row = new DetailItem(tr("Energy Consumption"), name, subnetId, deviceId, channel, nullptr);
    connect(row, &DetailItem::signalsItemChanged, this, &PageEnergyDetail::slotsItemChanged);
    grid->addWidget(row, nextRow, 0);
    ++nextRow;
}

// The statement must hold exactly one placeholder, filled with roomId. If the query fails it is
// not active, and the loop adds no rows.
void PageEnergyDetail::listClimate(const QString& sql)
{
    QSqlQuery query = gl_sqlite3db.execQuery(sql, {roomId});
    while (query.isActive() && query.next()) {
        if (!isEnergyConsumption(query.value("original_type").toInt(), getVersion(query.value("version").toString())))
            continue;
        addRow(query.value("remark").toString(), query.value("subnet_id").toInt(), query.value("device_id").toInt(),
               query.value("channel").toInt());
    }
}

// Works in two passes: the main records are copied into a list first, then each light is turned
// into rows. The inner block ends the first query before the colour lookups start their own.
void PageEnergyDetail::listLights()
{
    struct Main {
        int lightId;
        int lightType;
        QString remark;
        int originalType;
        QString version;
        int subnetId;
        int deviceId;
        int channel;
    };
    QList<Main> mains;
    {
        QSqlQuery query = gl_sqlite3db.execQuery(
            "select * from tbl_light where room_id=? and (rgb=0 or rgb=1) order by light_id asc", {roomId});
        while (query.isActive() && query.next()) {
            mains.append({query.value("light_id").toInt(), query.value("light_type").toInt(),
                          query.value("light_remark").toString(), query.value("original_type").toInt(),
                          query.value("version").toString(), query.value("subnet_id").toInt(),
                          query.value("device_id").toInt(), query.value("channel").toInt()});
        }
    }

    static const struct {
        int rgb;
        const char* suffix;
    } kColours[] = {{2, QT_TR_NOOP("-G")}, {3, QT_TR_NOOP("-B")}, {4, QT_TR_NOOP("-W")}};

    for (const Main& m : mains) {
        if (m.lightType == 7) // scene
            continue;
        // A light of type 2 has a separate record, with its own address, for each colour. Any
        // other type yields at most one row.
        if (m.lightType != 2) {
            if (isEnergyConsumption(m.originalType, getVersion(m.version)))
                addRow(m.remark, m.subnetId, m.deviceId, m.channel);
            continue;
        }
        if (isEnergyConsumption(m.originalType, getVersion(m.version)))
            addRow(m.remark + tr("-R"), m.subnetId, m.deviceId, m.channel);
        // Each colour is looked up and filtered by itself, so gaps are fine: a light "Desk" with
        // records for rgb 1 and 4 gives "Desk-R" and "Desk-W" if both models qualify. The name
        // always comes from the main record.
        for (const auto& colour : kColours) {
            const QString sql = QString("select * from tbl_light where room_id=? and light_id=? and rgb=%1").arg(colour.rgb);
            const QVariantList values{roomId, m.lightId};
            if (!isRecordExist(sql, values))
                continue;
            const int originalType = getValueFromDb(sql, values, "original_type");
            const int subnetId = getValueFromDb(sql, values, "subnet_id");
            const int deviceId = getValueFromDb(sql, values, "device_id");
            const int channel = getValueFromDb(sql, values, "channel");
            QString version;
            getTextFromDb(sql, values, "version", version);
            if (isEnergyConsumption(originalType, getVersion(version)))
                addRow(m.remark + tr(colour.suffix), subnetId, deviceId, channel);
        }
    }
}

void PageEnergyDetail::slotsItemChanged(QString channel_name, int subnet_id, int device_id, int channel)
{
    // The first argument stays untranslated so that it does not vary with the interface language;
    // the second is the translated text. The address is packed as subnet-device-channel, for
    // example "1-23-4".
    emit gl_socket.signalsPageIdChanged("Energy Consumption", tr("Energy Consumption"), channel_name,
                                        QString::asprintf("%d-%d-%d", subnet_id, device_id, channel));
}
