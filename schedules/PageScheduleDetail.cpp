/*
 * Lists the schedulable air-conditioner records of one room as rows and turns a change reported by
 * a row into a page change. A page-enter signal on gl_socket stores the room and the schedule
 * type, then updatelist() rebuilds the grid from the database. The record filter and the titles
 * sent later both depend on the stored type, so it has to be set before the list is built.
 */
#include "PageScheduleDetail.h"

#include <QGridLayout>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <QVariant>

#include "SchedulePageParts.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "shell/DetailItem.h"
#include "store/FileHelpers.h"
#include "store/Records.h"
#include "store/SeedTables.h"
#include "store/StoreGlobals.h"

PageScheduleDetail::PageScheduleDetail(QString id, QString name, QWidget* parent)
    : MyDialog(id, name, parent)
{
    setObjectName("PageScheduleDetail");
    setWindowTitle("Dialog");
    resize(400, 300);

    QtMaterialCanvas* canvas = nullptr;
    groupBox = createRowBox(this, &canvas);

    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(canvas);

    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &PageScheduleDetail::slotsPageEnter);
}

PageScheduleDetail::~PageScheduleDetail() = default;

bool PageScheduleDetail::isACSchedule(int type, float version)
{
    return isScheduleCapable(ScheduleAC, type, version);
}

bool PageScheduleDetail::isFHSchedule(int type, float version)
{
    return isScheduleCapable(ScheduleFloorHeat, type, version);
}

QList<DetailItem*> PageScheduleDetail::rows() const
{
    return rowsInLayout<DetailItem>(groupBox, grid);
}

void PageScheduleDetail::slotsPageEnter(QString roomId, QString type)
{
    // The signal comes from the shared gl_socket, so a hidden page ignores it and keeps its room,
    // type and rows.
    if (!isVisible())
        return;
    m_roomId = roomId.toInt();
    m_scheduleType = type.toInt();
    updatelist();
}

void PageScheduleDetail::updatelist()
{
    grid = clearRowGrid<DetailItem>(grid, groupBox);
    int n = 0;
    // A type other than these two runs no query and leaves n at 0, so the page ends up without
    // rows.
    if (m_scheduleType == ScheduleAC || m_scheduleType == ScheduleFloorHeat) {
        const bool ac = m_scheduleType == ScheduleAC;
        const QString sql = ac ? "select * from tbl_air_conditioner where room_id=? and (air_conditioner_no=0 or "
                                 "air_conditioner_no=1) order by air_conditioner_no asc"
                               : "select * from tbl_air_conditioner where room_id=? and (air_conditioner_no=2 or "
                                 "air_conditioner_no=3) order by air_conditioner_no asc";
        QSqlQuery query = gl_sqlite3db.execQuery(sql, {m_roomId});
        // A failed query is not active, so the loop is skipped and the list stays empty.
        while (query.isActive() && query.next()) {
            const int type = query.value("original_type").toInt();
            const float version = getVersion(query.value("version").toString());
            // Skipped records leave no gap, because n counts accepted rows only: if the second of
            // three records fails the test, the others take grid rows 0 and 1.
            if (!(ac ? isACSchedule(type, version) : isFHSchedule(type, version)))
                continue;
            DetailItem* row = new DetailItem(ac ? tr("AC Schedule") : tr("Floor Heat Schedule"),
                                             query.value("remark").toString(), query.value("subnet_id").toInt(),
                                             query.value("device_id").toInt(), query.value("channel").toInt(), nullptr);
            connect(row, &DetailItem::signalsItemChanged, this, &PageScheduleDetail::slotsItemChanged);
            grid->addWidget(row, n, 0);
            ++n;
        }
    }
    installRowGrid(grid, n, groupBox);
}

void PageScheduleDetail::slotsItemChanged(QString channel_name, int subnet_id, int device_id, int channel)
{
    // Subnet 1, device 12 and channel 3 give "1-12-3". The title sent with it follows the type
    // stored at the last page entry, and an unknown type sends nothing.
    const QString address = QString::asprintf("%d-%d-%d", subnet_id, device_id, channel);
    if (m_scheduleType == ScheduleFloorHeat)
        emit gl_socket.signalsPageIdChanged(tr("Floor Heat Schedule"), tr("Floor Heat Schedule"), channel_name, address);
    else if (m_scheduleType == ScheduleAC)
        emit gl_socket.signalsPageIdChanged(tr("AC Schedule"), tr("AC Schedule"), channel_name, address);
}
