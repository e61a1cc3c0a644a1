/*
 * Shows the devices of one kind in a room as tiles and turns tile clicks into page changes or
 * deletions, all driven by the Member given to the constructor. updatelist has to run first, since
 * it sets the room and builds the grid. slotsEdit opens a device or, for the add tile, a new one.
 * slotsDelete removes the rows and calls updatelist again, so the tiles follow the database.
 */
#include "setup/RoomDeviceListTab.h"

#include <QGridLayout>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "setup/SetupPageForm.h"
#include "shell/ManagerItem.h"
#include "shell/TileGrid.h"
#include "store/StoreGlobals.h"
#include "store/StoreTransaction.h"

// m_member is declared before ui, so it is ready when ui takes the class name from it; the
// parameter has been moved from by then.
RoomDeviceListTab::RoomDeviceListTab(Member member, QWidget* parent)
    : MyDialog(parent), m_member(std::move(member)), ui(new SetupPageForm(m_member.className))
{
    ui->setupUi(this);

    m_container = new QtMaterialGroupBox("", nullptr);
    m_container->setStyleSheet("QGroupBox{border:none;}");

    auto* canvas = new QtMaterialCanvas(this);
    canvas->setWidget(m_container);
    canvas->setWidgetResizable(true);

    auto* layout = new QVBoxLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(canvas);
    setLayout(layout);
}

// With tiles 192 high and margins of 9, this gives 192 + 2 * 18 = 228.
int RoomDeviceListTab::oneRowHeight() const
{
    const QMargins outer = layout()->contentsMargins();
    // The tile grid takes the style's margins too.
    return m_member.tileHeight + 2 * (outer.top() + outer.bottom());
}

RoomDeviceListTab::~RoomDeviceListTab()
{
    delete ui;
}

QList<ManagerItem*> RoomDeviceListTab::tiles() const
{
    QList<ManagerItem*> result;
    for (int i = 0; m_grid && i < m_grid->count(); ++i) {
        if (auto* tile = qobject_cast<ManagerItem*>(m_grid->itemAt(i)->widget()))
            result.append(tile);
    }
    return result;
}

void RoomDeviceListTab::updatelist(int room_id)
{
    m_roomId = room_id;
    const TileGrid geometry = tileGridFor(screen_cx, m_member.tileWidth);

    // The grid is made once and reused, as a widget keeps its first layout. Old tiles leave it at
    // once but are freed later, because this can run inside a signal of one of them, by way of
    // slotsDelete.
    if (m_grid) {
        for (ManagerItem* tile : m_container->findChildren<ManagerItem*>()) {
            m_grid->removeWidget(tile);
            tile->deleteLater();
        }
    } else {
        m_grid = new QGridLayout;
        m_grid->setSizeConstraint(QLayout::SetNoConstraint);
        m_grid->setHorizontalSpacing(geometry.spacing);
        m_grid->setVerticalSpacing(20);
    }

    QList<QWidget*> placed;
    QSqlQuery query = gl_sqlite3db.execQuery(m_member.listQuery, {m_roomId});
    while (query.next()) {
        const QString caption = query.value(m_member.captionColumn).toString();
        const QString icon = m_member.iconColumn.isEmpty() ? QString() : query.value(m_member.iconColumn).toString();
        const int id = query.value(m_member.idColumn).toInt();
        auto* tile = new ManagerItem(m_member.kind, id, caption, icon, true, QColor(31, 41, 51), m_member.tileWidth,
                                     m_member.tileHeight, nullptr);
        connect(tile, &ManagerItem::signalsEdit, this, &RoomDeviceListTab::slotsEdit);
        connect(tile, &ManagerItem::signalsDelete, this, &RoomDeviceListTab::slotsDelete);
        placed.append(tile);
    }
    query.finish();

    auto* add = new ManagerItem(0, 0, QString(), QString(), false, QColor(61, 83, 102), m_member.tileWidth,
                                m_member.tileHeight, nullptr);
    connect(add, &ManagerItem::signalsEdit, this, &RoomDeviceListTab::slotsEdit);
    placed.append(add);

    placeTiles(m_grid, placed, geometry.columns);
    // Installing the grid makes its tiles children of the container, where the findChildren
    // searches look for them.
    if (m_container->layout() != m_grid)
        m_container->setLayout(m_grid);
}

// The add tile has kind 0, so a member's own kind must not be 0, or adding would open id 0 instead
// of asking nextId.
void RoomDeviceListTab::slotsEdit(int type, int id)
{
    if (type == m_member.kind) {
        openPage(id);
        return;
    }
    if (type != 0)
        return;
    if (!m_member.limitQuery.isEmpty()) {
        // Rows are counted, so limitQuery has to select one row per device; a count(*) query would
        // give a single row and never reach 2.
        QSqlQuery query = gl_sqlite3db.execQuery(m_member.limitQuery, {m_roomId});
        int count = 0;
        while (query.next())
            ++count;
        query.finish();
        if (count >= 2) {
            emit gl_socket.signalsInformation(tr("Beyond the limit!"));
            return;
        }
    }
    openPage(m_member.nextId(m_roomId));
}

void RoomDeviceListTab::openPage(int id)
{
    if (m_member.pageParameters) {
        const QStringList prms = m_member.pageParameters(id, m_roomId);
        emit gl_socket.signalsPageIdChanged(m_member.page, m_member.page, prms.value(0), prms.value(1));
        return;
    }
    emit gl_socket.signalsPageIdChanged(m_member.page, m_member.page, QString::number(id),
                                        QString::number(m_roomId));
}

// Ignores an id that has no tile. The tiles are rebuilt even after a failed delete, while
// afterDelete runs only once the rows are gone.
void RoomDeviceListTab::slotsDelete(int type, int id)
{
    if (type != m_member.kind)
        return;
    bool found = false;
    for (ManagerItem* tile : m_container->findChildren<ManagerItem*>()) {
        if (tile->getId() == id) {
            found = true;
            break;
        }
    }
    if (!found)
        return;
    if (m_member.confirmDelete && !m_member.confirmDelete(id))
        return;

    const bool deleted = deleteDevice(id);
    if (!deleted)
        emit gl_socket.signalsInformation(tr("Failed to delete the device!"));
    updatelist(m_roomId);
    if (deleted && m_member.afterDelete)
        m_member.afterDelete(id);
}

bool RoomDeviceListTab::deleteDevice(int id)
{
    StoreTransaction transaction;
    if (!transaction.isActive())
        return false;
    for (const QString& statement : qAsConst(m_member.deletes)) {
        // Two values are bound, the id first, so a statement that uses the id alone belongs in
        // idOnlyDeletes.
        if (!gl_sqlite3db.execDML(statement, {id, m_roomId}))
            return false;
    }
    for (const QString& statement : qAsConst(m_member.idOnlyDeletes)) {
        if (!gl_sqlite3db.execDML(statement, {id}))
            return false;
    }
    return transaction.commit();
}
