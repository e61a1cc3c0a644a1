/*
 * Builds one tile for each schedulable light of a room, below a first tile made from a zeroed
 * record, and runs their refresh. Entering the page rebuilds the tiles and calls startRefresh(),
 * which asks the tiles for their status with growing delays. m_timer then polls finishRefresh()
 * until no tile lacks a status, and the strip is told whether all of them finished. While
 * initializing is set, the chooser's reset on entry is not broadcast as a choice.
 */
#include "PageScheduleLight.h"

#include <QGridLayout>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cstring>

#include "ScheduleLightItem.h"
#include "SchedulePageParts.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialGroupBox.h"
#include "material/QtMaterialLabel.h"
#include "shell/RefreshingCtrl.h"
#include "store/FileHelpers.h"
#include "store/QueryHelpers.h"
#include "store/Records.h"
#include "store/SeedTables.h"
#include "store/StoreGlobals.h"

namespace {

// Copies text as UTF-8 into a fixed array, cut to size - 1 bytes and terminated: with size 4,
// "abcdef" becomes "abc". The limit counts bytes, not characters. size must be at least 1, as size
// - 1 would otherwise wrap round to a huge value.
void copyText(char* target, size_t size, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    const size_t n = std::min(size - 1, static_cast<size_t>(utf8.size()));
    std::memcpy(target, utf8.constData(), n);
    target[n] = '\0';
}

} // namespace

PageScheduleLight::PageScheduleLight(QString id, QString name, QWidget* parent)
    : MyDialog(id, name, parent)
{
    setObjectName("PageScheduleLight");
    m_timer.setInterval(100);

    QtMaterialLabel* labelIcon = createPageIcon(":/myImages/png/icon-rooms-timer.png", tr("Light Schedule"), this);

    comboBox = new QtMaterialComboBox(this);
    comboBox->setEditable(false);
    comboBox->addItems({tr("Schedule 1"), tr("Schedule 2"), tr("Schedule 3"), tr("Schedule 4")});
    comboBox->setMinimumWidth(200);
    connect(comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &PageScheduleLight::comboBoxChange);

    labelRefresh = createPageIcon(":/myImages/png/shuaxin.png", tr("Refresh All Ligth Schedules"), this);
    connect(labelRefresh, &QtMaterialLabel::signalsPressed, this, &PageScheduleLight::labelRefresh_pressed);

    refreshingCtrl = new RefreshingCtrl(this);
    refreshingCtrl->hide();

    QtMaterialCanvas* canvas = nullptr;
    groupBox = createRowBox(this, &canvas);

    layOutSchedulePage(this, refreshingCtrl, labelIcon, comboBox, labelRefresh, canvas);

    connect(&m_timer, &QTimer::timeout, this, &PageScheduleLight::finishRefresh);
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &PageScheduleLight::slotsPageEnter);
    // The tiles stop with their project; the refresh claims nothing.
    connect(&gl_socket, &BroadcastSocket::signalsProjectClosing, this, [this] {
        m_timer.stop();
        refreshingCtrl->stopRefresh(false);
    });
}

PageScheduleLight::~PageScheduleLight() = default;

bool PageScheduleLight::isLightSchedule(int type, float version)
{
    return isScheduleCapable(ScheduleLight, type, version);
}

QList<ScheduleLightItem*> PageScheduleLight::tiles() const
{
    return rowsInLayout<ScheduleLightItem>(groupBox, grid);
}

void PageScheduleLight::slotsPageEnter(QString roomId)
{
    if (!isVisible())
        return;
    // Set before the index is reset: setCurrentIndex(0) signals a change if another schedule was
    // chosen, and comboBoxChange() must stay silent for it.
    initializing = true;
    m_roomId = roomId.toInt();
    comboBox->setCurrentIndex(0);
    updatelist();
    startRefresh();
    initializing = false;
}

void PageScheduleLight::updatelist()
{
    // A row whose write still runs leaves the page and goes once the write ended.
    for (ScheduleLightItem* row : groupBox->findChildren<ScheduleLightItem*>()) {
        // grid is still null when the page is filled for the first time.
        if (grid)
            grid->removeWidget(row);
        row->retire();
    }
    grid = clearRowGrid<ScheduleLightItem>(grid, groupBox);
    light none;
    std::memset(&none, 0, sizeof none);
    grid->addWidget(new ScheduleLightItem(none, true, nullptr), 0, 0);
    int row = 1;

    // Only rgb 0 and 1 start a tile. The further channel rows of a colour light, rgb 2 to 4, are
    // gathered into the same record below.
    QSqlQuery query = gl_sqlite3db.execQuery(
        "select * from tbl_light where room_id=? and (rgb=0 or rgb=1) order by light_id asc", {m_roomId});
    while (query.isActive() && query.next()) {
        light l;
        // Slots that no database row fills keep zeros instead of stack garbage.
        std::memset(&l, 0, sizeof l);
        l.light_id = query.value("light_id").toInt();
        l.light_type = query.value("light_type").toInt();
        l.room_id = query.value("room_id").toInt();
        l.original_type[0] = query.value("original_type").toInt();
        l.subnet_id[0] = query.value("subnet_id").toInt();
        l.device_id[0] = query.value("device_id").toInt();
        l.channel[0] = query.value("channel").toInt();
        copyText(l.light_remark, sizeof l.light_remark, query.value("light_remark").toString());
        copyText(l.version[0], sizeof l.version[0], query.value("version").toString());
        bool hasWhite = false;
        if (l.light_type == 2) {
            // k is the slot and k + 1 the rgb value, so slots 1, 2 and 3 come from rgb 2, 3 and 4.
            // A missing row leaves its slot zeroed, and only the rgb 4 row sets hasWhite.
            for (int k = 1; k <= 3; ++k) {
                const QString sql = "select * from tbl_light where room_id=? and light_id=? and rgb=?";
                const QVariantList values{m_roomId, l.light_id, k + 1};
                if (!isRecordExist(sql, values))
                    continue;
                if (k == 3)
                    hasWhite = true;
                l.original_type[k] = getValueFromDb(sql, values, "original_type");
                l.subnet_id[k] = getValueFromDb(sql, values, "subnet_id");
                l.device_id[k] = getValueFromDb(sql, values, "device_id");
                l.channel[k] = getValueFromDb(sql, values, "channel");
                QString version;
                getTextFromDb(sql, values, "version", version);
                copyText(l.version[k], sizeof l.version[k], version);
            }
        }
        if (l.light_type == 7)
            continue;
        bool pass = true;
        // A type 2 light is listed only if each of its channels can keep schedules: slots 0 to 2,
        // or 0 to 3 with a white row. Other types are judged by slot 0 alone. The first slot that
        // fails ends the loop and drops the light.
        const int rows = l.light_type == 2 ? (hasWhite ? 4 : 3) : 1;
        for (int k = 0; k < rows && pass; ++k)
            pass = isLightSchedule(l.original_type[k], getVersion(QString::fromUtf8(l.version[k])));
        if (!pass)
            continue;
        grid->addWidget(new ScheduleLightItem(l, false, nullptr), row, 0);
        ++row;
    }
    installRowGrid(grid, row, groupBox);
}

void PageScheduleLight::startRefresh()
{
    // An earlier refresh may still be polling; that ends before the tiles are asked again.
    m_timer.stop();
    refreshingCtrl->startRefresh(QString::asprintf("%d_light_schedule", m_roomId));
    int delay = 0;
    // The first tile gets delay 0, the second 100, the third 200, so the requests are spread out
    // instead of starting together.
    for (ScheduleLightItem* tile : tiles()) {
        tile->getStatus(delay);
        delay += 100;
    }
    m_timer.start();
}

void PageScheduleLight::labelRefresh_pressed()
{
    startRefresh();
}

void PageScheduleLight::finishRefresh()
{
    // A hidden page gives up polling; the next page entry starts a new refresh.
    if (!isVisible()) {
        m_timer.stop();
        return;
    }
    const QList<ScheduleLightItem*> all = tiles();
    bool succeeded = true;
    for (ScheduleLightItem* tile : all) {
        // One tile without a status puts the decision off to the next tick. There is no time limit
        // here, so a tile must reach a status even when its read fails.
        if (!tile->status())
            return;
        succeeded = succeeded && tile->isFinished();
    }
    m_timer.stop();
    // Success is claimed only when every tile has read its schedules.
    refreshingCtrl->stopRefresh(succeeded);
}

void PageScheduleLight::comboBoxChange(int index)
{
    // Only a change signalled by the box itself passes: in a plain call sender() is null. The
    // index is negative when the box has no current item.
    if (sender() != comboBox || index < 0 || initializing)
        return;
    emit gl_socket.signalsScheduleChanged(index);
}
