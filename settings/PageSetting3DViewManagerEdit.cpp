/*
 * Shows one room's picture with tabs that switch between four marker canvases stacked in the same
 * grid cell. When the page is entered, the room id is parsed, a query per device kind decides
 * which tabs appear, and the matching canvases are refreshed. A tab change shows the canvas whose
 * translated caption equals the tab's text and hides the others. Pressing the picture button runs
 * a chooser whose result goes to the canvases and then to the database.
 */
#include "settings/PageSetting3DViewManagerEdit.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialTabs.h"
#include "settings/PageSetting3DViewManagerAC.h"
#include "settings/PageSetting3DViewManagerFloorHeat.h"
#include "settings/PageSetting3DViewManagerLighting.h"
#include "settings/PageSetting3DViewManagerSecurityZones.h"
#include "setup/IconStyleDlg.h"
#include "shell/PictureScrollArea.h"
#include "setup/SetupPageForm.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QPixmap>

namespace {

// One device kind. Caption and icon are only marked for translation here and pass through text()
// before use; the statement takes the room id as its one bound value.
struct TabRow
{
    const char* text;
    const char* icon;
    const char* exists;  // returns a row when the room has devices of the tab's kind
};

// The order must match canvasAt: row 0 lighting, 1 air conditioners, 2 floor heating, 3 security.
// Reordering one without the other would put a caption over the wrong canvas.
const TabRow kTabs[] = {
    {QT_TRANSLATE_NOOP("PageSetting3DViewManagerEdit", "Lighting"),
     QT_TRANSLATE_NOOP("PageSetting3DViewManagerEdit", ":/myImages/png/edit_room/icon-room-lighting.png"),
     "select id from tbl_light where room_id=?"},
    {QT_TRANSLATE_NOOP("PageSetting3DViewManagerEdit", "AC"),
     QT_TRANSLATE_NOOP("PageSetting3DViewManagerEdit", ":/myImages/png/edit_room/icon-room-ac.png"),
     "select id from tbl_air_conditioner where room_id=? and air_conditioner_no<=1 order by air_conditioner_no asc"},
    {QT_TRANSLATE_NOOP("PageSetting3DViewManagerEdit", "Floor Heat"),
     QT_TRANSLATE_NOOP("PageSetting3DViewManagerEdit", ":/myImages/png/edit_room/icon-room-floorheat.png"),
     "select id from tbl_air_conditioner where room_id=? and air_conditioner_no>1 order by air_conditioner_no asc"},
    {QT_TRANSLATE_NOOP("PageSetting3DViewManagerEdit", "Security Zones"),
     QT_TRANSLATE_NOOP("PageSetting3DViewManagerEdit", ":/myImages/png/icon-security-zones.png"),
     "select id from tbl_sensor where room_id=?"},
};

constexpr int kTabCount = int(sizeof(kTabs) / sizeof(kTabs[0]));

// The context must equal the one in the QT_TRANSLATE_NOOP marks, or the lookup finds nothing and
// returns the source text.
QString text(const char* source)
{
    return QCoreApplication::translate("PageSetting3DViewManagerEdit", source);
}

} // namespace

PageSetting3DViewManagerEdit::PageSetting3DViewManagerEdit(QString id, QString name, QWidget* parent)
    : MyDialog(id, name, parent)
{
    SetupPageForm("PageSetting3DViewManagerEdit").setupUi(this);

    tabs = new QtMaterialTabs(nullptr);

    labelPicture = new QtMaterialLabel(QString(), nullptr);
    labelPicture->setFixedSize(36, 36);
    labelPicture->setScaledContents(true);
    labelPicture->setPixmap(QPixmap(":/myImages/png/icon-system-edit.png"));
    labelPicture->setToolTip(tr("Change Image"));
    // Presses on the label reach changePicture through eventFilter.
    labelPicture->installEventFilter(this);

    lighting = new PageSetting3DViewManagerLighting(nullptr);
    ac = new PageSetting3DViewManagerAC(nullptr);
    floorHeat = new PageSetting3DViewManagerFloorHeat(nullptr);
    security = new PageSetting3DViewManagerSecurityZones(nullptr);

    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addWidget(labelPicture, 0, 0, Qt::AlignRight);
    // The canvases share one cell of a holder that a small panel scrolls.
    auto* holder = new QWidget;
    auto* stack = new QGridLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    // They all go into cell (0, 0), so visibility alone decides which one is seen.
    for (int row = 0; row < kTabCount; ++row)
        stack->addWidget(canvasAt(row), 0, 0);
    pictureArea = new PictureScrollArea(holder);
    grid->addWidget(pictureArea, 1, 0);
    grid->addWidget(tabs, 2, 0);
    grid->setRowStretch(1, 1);

    ac->hide();
    floorHeat->hide();
    security->hide();

    connect(tabs, &QtMaterialTabs::currentChanged, this, &PageSetting3DViewManagerEdit::currentChanged);
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &PageSetting3DViewManagerEdit::slotsPageEnter);
}

PageSetting3DViewManagerEdit::~PageSetting3DViewManagerEdit() = default;

PlacementCanvas* PageSetting3DViewManagerEdit::canvasAt(int row) const
{
    switch (row) {
    case 0:
        return lighting;
    case 1:
        return ac;
    case 2:
        return floorHeat;
    default:
        return security;
    }
}

void PageSetting3DViewManagerEdit::slotsPageEnter(QString roomId)
{
    // The signal comes from a shared object, so a hidden page ignores it and keeps its room.
    if (!isVisible())
        return;
    bool ok = false;
    m_roomId = roomId.toInt(&ok, 10);
    if (!ok)
        m_roomId = 0;

    tabs->clear();
    for (int row = 0; row < kTabCount; ++row) {
        PlacementCanvas* canvas = canvasAt(row);
        if (isRecordExist(QString::fromLatin1(kTabs[row].exists), {m_roomId})) {
            tabs->addTab(text(kTabs[row].icon), text(kTabs[row].text));
            canvas->updatelist(m_roomId);
        } else {
            canvas->hide();
        }
    }
    if (tabs->count() > 0)
        tabs->setCurrentIndex(0);
    tabs->setVisible(tabs->count() > 0);
}

void PageSetting3DViewManagerEdit::currentChanged(int index)
{
    // Kinds without devices have no tab, so the index cannot pick the canvas: with only AC and
    // security present, tab 1 is row 3. Matching by text finds the right row.
    const QString current = tabs->tabText(index);
    for (int row = 0; row < kTabCount; ++row)
        canvasAt(row)->setVisible(current == text(kTabs[row].text));
}

void PageSetting3DViewManagerEdit::setIconName(QString iconName)
{
    for (int row = 0; row < kTabCount; ++row)
        canvasAt(row)->setIconName(iconName);
}

bool PageSetting3DViewManagerEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The press is not consumed here; the base class still gets it.
    if (watched == labelPicture && event->type() == QEvent::MouseButtonPress)
        changePicture();
    return MyDialog::eventFilter(watched, event);
}

void PageSetting3DViewManagerEdit::changePicture()
{
    QString chosen;
    // The name carries the room id, for example photo_3dView_7 for room 7, which keeps the rooms'
    // photos apart. Without a choice neither the canvases nor the database change.
    if (IconStyleDlg::choosePicture(this, QString::asprintf("photo_3dView_%d", m_roomId), 1, chosen) ==
        IconStyleDlg::Source::None)
        return;
    // The canvases get the new name before it is stored; a failed save is reported by a message.
    setIconName(chosen);
    storeIconName(chosen);
}

void PageSetting3DViewManagerEdit::storeIconName(const QString& iconName)
{
    if (!gl_sqlite3db.execDML("update tbl_3d_view_manager set icon_name=? where room_id=?", {iconName, m_roomId}))
        emit gl_socket.signalsInformation(tr("Failed to save the picture!"));
}
