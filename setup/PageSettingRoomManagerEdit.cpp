/*
 * Runs the room editor page: a name field and picture tile above a tab bar whose pages share one
 * grid cell. The caption table fixes the tab order, and for each caption the constructor takes a
 * registered factory, else a built-in one, else an empty dialog, so factories must be set before
 * an editor is built. Entering the page loads the room's row into the header and then passes the
 * room id to the loader of each page that has one. Leaving it writes the name and icon back, while
 * the energy meter page saves itself on the same broadcast.
 */
#include "setup/PageSettingRoomManagerEdit.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHash>
#include <QSqlQuery>

#include "link/BroadcastSocket.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialTabs.h"
#include "setup/IconSelectDlg.h"
#include "setup/IconStyleDlg.h"
#include "setup/PageSettingRoomManagerAC.h"
#include "setup/PageSettingRoomManagerBMS.h"
#include "setup/PageSettingRoomManagerEnergyMeter.h"
#include "setup/PageSettingRoomManagerFloorHeat.h"
#include "setup/PageSettingRoomManagerHealthSensor.h"
#include "setup/PageSettingRoomManagerLighting.h"
#include "setup/PageSettingRoomManagerPanel.h"
#include "setup/PageSettingRoomManagerSecurity.h"
#include "setup/PageSettingRoomManagerWaterManager.h"
#include "setup/PageSettingRoomManagerWeatherStation.h"
#include "setup/SetupPageForm.h"
#include "shell/ManagerItem.h"
#include "store/StoreGlobals.h"

namespace {

struct TabRow
{
    const char* caption;
    const char* icon;
};

// A row's position is the tab index and also the index into m_pages and m_loaders.
// QT_TRANSLATE_NOOP leaves the English text in the table, where it serves as the factory key, and
// marks it for the later tr() calls. A renamed caption must be renamed in builtInTab as well.
const TabRow kTabs[] = {
    {QT_TRANSLATE_NOOP("PageSettingRoomManagerEdit", "Lighting"), "icon-room-lighting.png"},
    {QT_TRANSLATE_NOOP("PageSettingRoomManagerEdit", "AC"), "icon-room-ac.png"},
    {QT_TRANSLATE_NOOP("PageSettingRoomManagerEdit", "Floor Heat"), "icon-room-floorheat.png"},
    {QT_TRANSLATE_NOOP("PageSettingRoomManagerEdit", "Security"), "icon-room-security.png"},
    {QT_TRANSLATE_NOOP("PageSettingRoomManagerEdit", "Energy Meter"), "icon-room-energy.png"},
    {QT_TRANSLATE_NOOP("PageSettingRoomManagerEdit", "Moods"), "icon-room-moods.png"},
    {QT_TRANSLATE_NOOP("PageSettingRoomManagerEdit", "Weather Station"), "icon-room-weather.png"},
    {QT_TRANSLATE_NOOP("PageSettingRoomManagerEdit", "Health Sensor"), "icon-room-health-sensor.png"},
    {QT_TRANSLATE_NOOP("PageSettingRoomManagerEdit", "Water Manager"), "icon-room-water.png"},
    {QT_TRANSLATE_NOOP("PageSettingRoomManagerEdit", "Panel"), "icon-room-panel.png"},
    {QT_TRANSLATE_NOOP("PageSettingRoomManagerEdit", "RUR"), "icon-room-bms.png"},
};

struct TabFactory
{
    PageSettingRoomManagerEdit::TabCreator create;
    PageSettingRoomManagerEdit::TabLoader load;
};

QHash<QString, TabFactory>& registeredTabs()
{
    // Being a local static, the table is built on first use, so a factory can be registered even
    // during another file's static initialisation.
    static QHash<QString, TabFactory> table;
    return table;
}

template <class Tab>
TabFactory listTab()
{
    // The loader's static_cast is valid only because it receives the page made by the creator
    // beside it. The page starts without a parent; the editor's layout gives it one.
    return {[] { return new Tab(nullptr); },
            [](QWidget* page, int roomId) { static_cast<Tab*>(page)->updatelist(roomId); }};
}

// The tabs this library builds itself.
TabFactory builtInTab(const QString& caption)
{
    if (caption == QLatin1String("AC"))
        return listTab<PageSettingRoomManagerAC>();
    if (caption == QLatin1String("Floor Heat"))
        return listTab<PageSettingRoomManagerFloorHeat>();
    if (caption == QLatin1String("Health Sensor"))
        return listTab<PageSettingRoomManagerHealthSensor>();
    if (caption == QLatin1String("RUR"))
        return listTab<PageSettingRoomManagerBMS>();
    if (caption == QLatin1String("Lighting"))
        return listTab<PageSettingRoomManagerLighting>();
    if (caption == QLatin1String("Panel"))
        return listTab<PageSettingRoomManagerPanel>();
    if (caption == QLatin1String("Water Manager"))
        return listTab<PageSettingRoomManagerWaterManager>();
    // This tab and the next two load through initDlgCtrl instead of updatelist, so listTab does
    // not fit them.
    if (caption == QLatin1String("Weather Station"))
        return {[] { return new PageSettingRoomManagerWeatherStation(nullptr); },
                [](QWidget* page, int roomId) {
                    static_cast<PageSettingRoomManagerWeatherStation*>(page)->initDlgCtrl(roomId);
                }};
    if (caption == QLatin1String("Security"))
        return {[] { return new PageSettingRoomManagerSecurity(nullptr); },
                [](QWidget* page, int roomId) {
                    static_cast<PageSettingRoomManagerSecurity*>(page)->initDlgCtrl(roomId);
                }};
    if (caption == QLatin1String("Energy Meter"))
        return {[] { return new PageSettingRoomManagerEnergyMeter(nullptr); },
                [](QWidget* page, int roomId) {
                    static_cast<PageSettingRoomManagerEnergyMeter*>(page)->initDlgCtrl(roomId);
                }};
    // A caption with no entry above, such as "Moods", yields an empty creator, which the
    // constructor answers with a blank MyDialog.
    return {};
}

} // namespace

QStringList PageSettingRoomManagerEdit::tabCaptions()
{
    QStringList captions;
    for (const TabRow& row : kTabs)
        captions << QString::fromLatin1(row.caption);
    return captions;
}

bool PageSettingRoomManagerEdit::setTabFactory(const QString& caption, TabCreator create, TabLoader load)
{
    // An unknown caption would never be looked up, and an empty creator would read as "not
    // registered" in the constructor. An empty loader is accepted, since slotsPageEnter skips it.
    if (!tabCaptions().contains(caption) || !create)
        return false;
    // A second factory for the same caption replaces the first; editors already built keep the
    // pages they have.
    registeredTabs().insert(caption, {std::move(create), std::move(load)});
    return true;
}

void PageSettingRoomManagerEdit::clearTabFactory(const QString& caption)
{
    // Editors built later fall back to the built-in page for this caption, if there is one.
    registeredTabs().remove(caption);
}

PageSettingRoomManagerEdit::PageSettingRoomManagerEdit(QString id, QString name, QWidget* parent)
    : MyDialog(id, name, parent), ui(new SetupPageForm("PageSettingRoomManagerEdit"))
{
    tabs = new QtMaterialTabs(nullptr);
    ui->setupUi(this);

    lineEditRoomName = new QtMaterialLineEdit(this);
    auto* leftGrid =
        SetupPageForm::captionedColumn({{new QtMaterialLabel(tr("Room Name"), this), lineEditRoomName}});

    itemRoomIcon = new ManagerItem(1, 0, QString(), "room_1", false, QColor(31, 41, 51), 300, 160, nullptr);
    labelModifyRoomIcon = new QtMaterialLabel(this);
    labelModifyRoomIcon->setFixedSize(24, 24);
    labelModifyRoomIcon->setScaledContents(true);
    labelModifyRoomIcon->setPixmap(QPixmap(tr(":/myImages/png/icon-system-edit.png")));
    auto* rightGrid = SetupPageForm::newGrid();
    rightGrid->addWidget(new QtMaterialLabel(tr("Room Picture"), this), 0, 0);
    rightGrid->addWidget(itemRoomIcon, 1, 0);
    rightGrid->addWidget(labelModifyRoomIcon, 1, 1);
    rightGrid->setColumnStretch(2, 1);
    rightGrid->setRowStretch(2, 1);

    connect(itemRoomIcon, &ManagerItem::signalsIconEdit, this, &PageSettingRoomManagerEdit::slotsIconEdit);
    connect(labelModifyRoomIcon, &QtMaterialLabel::signalsPressed, this,
            &PageSettingRoomManagerEdit::labelModifyRoomIcon_pressed);

    for (const TabRow& row : kTabs)
        tabs->addTab(tr(":/myImages/png/edit_room/") + QString::fromLatin1(row.icon), tr(row.caption));
    connect(tabs, &QtMaterialTabs::currentChanged, this, &PageSettingRoomManagerEdit::currentChanged);

    // The tab pages connect their own page hooks before the editor does.
    for (const TabRow& row : kTabs) {
        const QString caption = QString::fromLatin1(row.caption);
        // value() returns an empty TabFactory for an unregistered caption, so testing create is
        // enough to choose between the two.
        TabFactory factory = registeredTabs().value(caption);
        if (!factory.create)
            factory = builtInTab(caption);
        QWidget* page = factory.create ? factory.create() : new MyDialog(nullptr);
        // Qt keeps an explicitly hidden widget hidden when its parent is shown, so no page appears
        // until currentChanged shows one.
        page->hide();
        // Both lists grow by one for each row, even when the loader is empty, so index i means the
        // same tab in both.
        m_pages.append(page);
        m_loaders.append(factory.load);
    }

    auto* headerGrid = SetupPageForm::sideBySide(leftGrid, rightGrid);

    auto* grid = SetupPageForm::newGrid();
    grid->addLayout(headerGrid, 0, 0);
    grid->addWidget(tabs, 1, 0);
    for (QWidget* page : qAsConst(m_pages))
        grid->addWidget(page, 2, 0);
    grid->setRowStretch(2, 1);
    setLayout(grid);

    // Qt calls slots in the order they were connected, so on leaving, the built-in energy meter
    // tab has saved before the name and picture are written.
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &PageSettingRoomManagerEdit::slotsPageEnter);
    connect(&gl_socket, &BroadcastSocket::signalsPageLeave, this, &PageSettingRoomManagerEdit::slotsPageLeave);
}

PageSettingRoomManagerEdit::~PageSettingRoomManagerEdit()
{
    // ui is created without a parent here, so it is deleted by hand; the widgets go with the
    // dialog that owns them.
    delete ui;
}

QWidget* PageSettingRoomManagerEdit::visibleTabPage() const
{
    for (QWidget* page : m_pages) {
        // isHidden() reports the page's own flag, whereas isVisible() would also be false while
        // the editor itself is not on screen.
        if (!page->isHidden())
            return page;
    }
    return nullptr;
}

void PageSettingRoomManagerEdit::currentChanged(int index)
{
    // Pages are matched by translated caption rather than by index, so the translations of the
    // captions must differ from each other.
    const QString text = tabs->tabText(index);
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages.at(i)->setVisible(text == tr(kTabs[i].caption));
}

void PageSettingRoomManagerEdit::slotsPageEnter(QString roomId, QString resetTabs)
{
    // The broadcast reaches each existing editor; one that is not on screen must not take over the
    // room id or reload.
    if (!isVisible())
        return;
    // The defaults go in first, so a room id without a row shows a blank name and the "room_1"
    // picture instead of the previous room's.
    lineEditRoomName->clear();
    itemRoomIcon->setIconName("room_1");
    m_roomId = roomId.toInt(nullptr, 10);

    QSqlQuery query = gl_sqlite3db.execQuery("select * from tbl_room where room_id=?", {m_roomId});
    if (query.next()) {
        lineEditRoomName->setText(query.value("room_name").toString());
        itemRoomIcon->setIconName(query.value("icon_name").toString());
    }
    // Ends the select before the loaders run their own queries.
    query.finish();

    if (resetTabs.toInt(nullptr, 10) > 0)
        tabs->setCurrentIndex(0);

    // Hidden pages are loaded too, because currentChanged only switches visibility and loads
    // nothing.
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_loaders.at(i))
            m_loaders.at(i)(m_pages.at(i), m_roomId);
    }
}

void PageSettingRoomManagerEdit::slotsPageLeave(QString id)
{
    if (id != tr("Edit Room"))
        return;
    // A room keeps a name: an emptied name leaves the stored one as it is.
    const bool named = !lineEditRoomName->text().trimmed().isEmpty();
    // The flag picks the name inside the statement, so the icon is saved either way: with a name
    // of two spaces, room_name stays and icon_name is still written. A name that passes the check
    // is stored untrimmed.
    const bool stored =
        gl_sqlite3db.execDML("update tbl_room set room_name=case when ? then ? else room_name end,icon_name=? "
                             "where room_id=?",
                             {named, lineEditRoomName->text(), itemRoomIcon->getIconName(), m_roomId});
    if (!stored)
        emit gl_socket.signalsInformation(tr("Failed to save the room!"));
    else if (!named)
        emit gl_socket.signalsInformation(tr("A room needs a name: the room name was not changed!"));
}

void PageSettingRoomManagerEdit::labelModifyRoomIcon_pressed()
{
    QString chosen;
    // The second argument carries the room id, for example photo_Room_7 for room 7. The choice
    // changes only the tile here; slotsPageLeave writes it to the database.
    if (IconStyleDlg::choosePicture(this, QString::asprintf("photo_Room_%d", m_roomId), 0, chosen) !=
        IconStyleDlg::Source::None)
        itemRoomIcon->setIconName(chosen);
}

void PageSettingRoomManagerEdit::slotsIconEdit(QString iconName)
{
    QString chosen;
    if (IconSelectDlg::pick(0, chosen) && chosen != iconName)
        itemRoomIcon->setIconName(chosen);
}
