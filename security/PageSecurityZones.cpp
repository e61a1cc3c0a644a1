/*
 * Shows a room's security sensors as a grid of tiles and refreshes them together. Entering the
 * page rebuilds the tiles with updatelist and then calls startRefresh, in that order, because the
 * refresh asks the tiles held in items. From then on finishTimer polls the tiles every 100 ms
 * until none is pending, and finishRefresh closes the strip with the combined result. The column
 * count and the gaps come from the screen width.
 */
#include "security/PageSecurityZones.h"

#include <QGridLayout>
#include <QPixmap>

#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "material/QtMaterialLabel.h"
#include "security/SecuritySensorItem.h"
#include "security/SecuritySensorRecords.h"
#include "shell/RefreshingCtrl.h"
#include "store/StoreGlobals.h"

namespace Ui {

// The page's empty form.
class PageSecurityZones
{
public:
    void setupUi(QDialog* page)
    {
        if (page->objectName().isEmpty())
            page->setObjectName(QStringLiteral("PageSecurityZones"));
        page->resize(400, 300);
        page->setWindowTitle(QStringLiteral("Dialog"));
        QMetaObject::connectSlotsByName(page);
    }
};

} // namespace Ui

namespace
{
constexpr int kTile = 192;
}

// An exact fit gives up one column to leave room for gaps: 1000 pixels hold 5 tiles, but 960 hold
// 4 instead of 5. There is at least one column, even on a screen narrower than a tile.
int PageSecurityZones::columnsFor(int screenWidth)
{
    int columns = screenWidth / kTile;
    if (screenWidth % kTile == 0)
        --columns;
    return qMax(1, columns);
}

// Shares the leftover width among the gaps between tiles and at both edges: 1000 pixels leave 40
// for 6 gaps, so 6 each. A negative remainder becomes 0.
int PageSecurityZones::spacingFor(int screenWidth)
{
    const int columns = columnsFor(screenWidth);
    return qMax(0, (screenWidth - columns * kTile) / (columns + 1));
}

PageSecurityZones::PageSecurityZones(QString id, QString name, QWidget* parent)
    : MyDialog(id, name, parent)
    , ui(new Ui::PageSecurityZones)
{
    ui->setupUi(this);

    refreshLabel = new QtMaterialLabel(this);
    refreshLabel->setFixedSize(36, 36);
    refreshLabel->setScaledContents(true);
    refreshLabel->setPixmap(QPixmap(":/myImages/png/shuaxin.png"));
    refreshLabel->setToolTip(tr("Refresh All Security Zones Information"));

    refreshingCtrl = new RefreshingCtrl(this);
    refreshingCtrl->hide();

    groupBox = new QtMaterialGroupBox("", nullptr);
    groupBox->setStyleSheet("QGroupBox{border:none;}");
    auto* canvas = new QtMaterialCanvas(this);
    canvas->setWidget(groupBox);
    canvas->setWidgetResizable(true);

    auto* top = new QGridLayout;
    top->setSizeConstraint(QLayout::SetNoConstraint);
    top->setSpacing(20);
    top->addWidget(refreshLabel, 0, 0, Qt::AlignRight);
    top->setRowStretch(1, 1);

    auto* layout = new QGridLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(refreshingCtrl, 0, 0);
    layout->addLayout(top, 1, 0);
    layout->addWidget(canvas, 2, 0);
    layout->setRowStretch(2, 1);
    setLayout(layout);

    connect(refreshLabel, &QtMaterialLabel::signalsPressed, this, &PageSecurityZones::labelRefresh_pressed);
    connect(&finishTimer, &QTimer::timeout, this, &PageSecurityZones::finishRefresh);
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this,
            [this](QString prm1, QString) { slotsPageEnter(prm1); });
}

PageSecurityZones::~PageSecurityZones()
{
    delete ui;
}

// The room signal is acted on only while this page is showing.
void PageSecurityZones::slotsPageEnter(QString room)
{
    if (!isVisible())
        return;
    updatelist(room.toInt());
    startRefresh();
}

void PageSecurityZones::updatelist(int room)
{
    roomId = room;
    const int columns = columnsFor(screen_cx);
    if (!gridLayout) {
        gridLayout = new QGridLayout;
        gridLayout->setSizeConstraint(QLayout::SetNoConstraint);
        gridLayout->setHorizontalSpacing(spacingFor(screen_cx));
        gridLayout->setVerticalSpacing(20);
    } else {
        for (SecuritySensorItem* tile : qAsConst(items)) {
            gridLayout->removeWidget(tile);
            // Out of the page at once, so a finished tile no longer answers anything.
            tile->stopRefresh();
            tile->hide();
            tile->deleteLater();
        }
        // The grid keeps its old row and column counts, so stretches left from a larger room would
        // still take space.
        for (int r = 0; r < gridLayout->rowCount(); ++r)
            gridLayout->setRowStretch(r, 0);
        for (int c = 0; c < gridLayout->columnCount(); ++c)
            gridLayout->setColumnStretch(c, 0);
    }
    // The old tiles are due for deletion, so items must drop its pointers before the refresh loops
    // run again.
    items.clear();

    int row = 0;
    int column = 0;
    for (const securitySensor& sensor : readRoomSecuritySensors(roomId)) {
        auto* tile = new SecuritySensorItem(sensor, false, nullptr);
        gridLayout->addWidget(tile, row, column);
        items << tile;
        if (++column == columns) {
            column = 0;
            ++row;
        }
    }
    const int count = items.size();
    // The stretch goes to the first free column and row, which packs the tiles to the top left.
    // With 5 columns, 3 tiles stretch column 3; 7 tiles fill two rows and stretch column 5 and row
    // 2.
    gridLayout->setColumnStretch(count >= 1 && count <= columns ? count : columns, 1);
    gridLayout->setRowStretch(count == 0 ? 0 : (count + columns - 1) / columns, 1);
    if (groupBox->layout() != gridLayout)
        groupBox->setLayout(gridLayout);
}

void PageSecurityZones::startRefresh()
{
    finishTimer.stop();
    refreshingCtrl->startRefresh(QString("%1_security_sensor").arg(roomId));
    int ms = 0;
    for (SecuritySensorItem* tile : qAsConst(items)) {
        // The tiles are handed rising values, 0, 100 and 200 for three of them, instead of all the
        // same one.
        tile->getStatus(ms);
        ms += 100;
    }
    finishTimer.start(100);
}

// Returns at the first tile without a status and leaves the timer running for another look. A room
// without sensors passes the loop and ends at the first tick.
void PageSecurityZones::finishRefresh()
{
    if (!isVisible()) {
        finishTimer.stop();
        return;
    }
    bool succeeded = true;
    for (SecuritySensorItem* tile : qAsConst(items)) {
        if (!tile->status())
            return;
        // One unfinished tile settles the result as false, but the loop goes on because a later
        // tile may still be pending.
        succeeded = succeeded && tile->isFinished();
    }
    finishTimer.stop();
    // Success is claimed only when every sensor has answered.
    refreshingCtrl->stopRefresh(succeeded);
}

// Asks the existing tiles again; the sensor records are read anew only when the page is entered.
void PageSecurityZones::labelRefresh_pressed()
{
    startRefresh();
}
