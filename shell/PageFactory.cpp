/*
 * Turns a page title into a new page object through two tables. The fixed pageTable says which ids
 * exist, their order and their class names; the creators() hash holds the functions that build
 * them and is filled at run time by registerPage. Registration and the other lookups use the
 * untranslated English id, while create() takes the id as translated, finds its row and goes back
 * to the English id to fetch the creator. A page must therefore be registered before create() can
 * build it.
 */
#include "shell/PageFactory.h"

#include <QCoreApplication>
#include <QHash>

namespace {

// The id is both the English title and the key of creators(); className is only text and plays no
// part in building the page.
struct PageRow
{
    const char* id;
    const char* className;
};

// QT_TRANSLATE_NOOP only marks the title for the translation tools and leaves the English text in
// the table. Its context must stay "MainWindow", the one create() translates with, or the titles
// would not be found in the translations.
const PageRow pageTable[] = {
    {QT_TRANSLATE_NOOP("MainWindow", "Home"), "PageHome"},
    {QT_TRANSLATE_NOOP("MainWindow", "Message"), "PageMessage"},
    {QT_TRANSLATE_NOOP("MainWindow", "Log"), "PageLog"},
    {QT_TRANSLATE_NOOP("MainWindow", "Setting"), "PageSetting"},
    {QT_TRANSLATE_NOOP("MainWindow", "Rooms"), "PageRooms"},
    {QT_TRANSLATE_NOOP("MainWindow", "3D View"), "Page3DView"},
    {QT_TRANSLATE_NOOP("MainWindow", "Operate Room"), "PageRoomOperate"},
    {QT_TRANSLATE_NOOP("MainWindow", "Operate Room 3D View"), "PageRoomOperate3DView"},
    {QT_TRANSLATE_NOOP("MainWindow", "Project Setting"), "PageSettingProject"},
    {QT_TRANSLATE_NOOP("MainWindow", "Project Information"), "PageSettingProjectInformation"},
    {QT_TRANSLATE_NOOP("MainWindow", "Rooms Manager"), "PageSettingRoomManager"},
    {QT_TRANSLATE_NOOP("MainWindow", "Edit Room"), "PageSettingRoomManagerEdit"},
    {QT_TRANSLATE_NOOP("MainWindow", "Message Manager"), "PageSettingMessageManager"},
    {QT_TRANSLATE_NOOP("MainWindow", "Message Information"), "PageSettingMessageManagerMessageInformation"},
    {QT_TRANSLATE_NOOP("MainWindow", "Change Device Address"), "PageSettingChangeDeviceAddress"},
    {QT_TRANSLATE_NOOP("MainWindow", "Network Setting"), "PageSettingNetwork"},
    {QT_TRANSLATE_NOOP("MainWindow", "3D View Manager"), "PageSetting3DViewManager"},
    {QT_TRANSLATE_NOOP("MainWindow", "3D View Setting"), "PageSetting3DViewManagerEdit"},
    {QT_TRANSLATE_NOOP("MainWindow", "About"), "PageSettingAbout"},
    {QT_TRANSLATE_NOOP("MainWindow", "Light Information"), "PageSettingRoomManagerLightingInformation"},
    {QT_TRANSLATE_NOOP("MainWindow", "AC Information"), "PageSettingRoomManagerACInformation"},
    {QT_TRANSLATE_NOOP("MainWindow", "Floor Heat Information"), "PageSettingRoomManagerFloorHeatInformation"},
    {QT_TRANSLATE_NOOP("MainWindow", "Sensor Information"), "PageSettingRoomManagerSensorInformation"},
    {QT_TRANSLATE_NOOP("MainWindow", "Health Sensor Information"), "PageSettingRoomManagerHealthSensorInformation"},
    {QT_TRANSLATE_NOOP("MainWindow", "Moods Information"), "PageSettingRoomManagerMoodsInformation"},
    {QT_TRANSLATE_NOOP("MainWindow", "Diy Command"), "PageSettingRoomManagerMoodsDiyCommand"},
    {QT_TRANSLATE_NOOP("MainWindow", "Water Manager Information"), "PageSettingRoomManagerWaterManagerInformation"},
    {QT_TRANSLATE_NOOP("MainWindow", "Panel Information"), "PageSettingRoomManagerPanelInformation"},
    {QT_TRANSLATE_NOOP("MainWindow", "RUR Information"), "PageSettingRoomManagerBMSInformation"},
    {QT_TRANSLATE_NOOP("MainWindow", "Energy Detail"), "PageEnergyDetail"},
    {QT_TRANSLATE_NOOP("MainWindow", "Energy Consumption"), "PageEnergyConsumption"},
    {QT_TRANSLATE_NOOP("MainWindow", "Light Schedule"), "PageScheduleLight"},
    {QT_TRANSLATE_NOOP("MainWindow", "AC Schedule"), "PageScheduleAC"},
    {QT_TRANSLATE_NOOP("MainWindow", "Floor Heat Schedule"), "PageScheduleFloorHeat"},
    {QT_TRANSLATE_NOOP("MainWindow", "Schedule Detail"), "PageScheduleDetail"},
    {QT_TRANSLATE_NOOP("MainWindow", "Lighting"), "PageDeviceOperateLighting"},
    {QT_TRANSLATE_NOOP("MainWindow", "AC"), "PageDeviceOperateAC"},
    {QT_TRANSLATE_NOOP("MainWindow", "Floor Heat"), "PageDeviceOperateFloorHeat"},
    {QT_TRANSLATE_NOOP("MainWindow", "Security"), "PageDeviceOperateSecurity"},
    {QT_TRANSLATE_NOOP("MainWindow", "Security Zones"), "PageSecurityZones"},
    {QT_TRANSLATE_NOOP("MainWindow", "Security Logs"), "PageSecurityLogs"},
    {QT_TRANSLATE_NOOP("MainWindow", "Security Panic"), "PageSecurityPanic"},
    {QT_TRANSLATE_NOOP("MainWindow", "Energy Meter"), "PageDeviceOperateEnergyMeter"},
    {QT_TRANSLATE_NOOP("MainWindow", "Moods"), "PageDeviceOperateMoods"},
    {QT_TRANSLATE_NOOP("MainWindow", "Weather Station"), "PageDeviceOperateWeatherStation"},
    {QT_TRANSLATE_NOOP("MainWindow", "Health Sensor"), "PageDeviceOperateHealthSensor"},
    {QT_TRANSLATE_NOOP("MainWindow", "Water Manager"), "PageDeviceOperateWaterManager"},
    {QT_TRANSLATE_NOOP("MainWindow", "RUR"), "PageDeviceOperateBMS"},
};

// A static inside a function is built at the first call, so page libraries may register from their
// own static initializers, whatever order those run in.
QHash<QString, PageFactory::Creator>& creators()
{
    static QHash<QString, PageFactory::Creator> table;
    return table;
}

// Compares with the English id, case included; a translated title finds nothing here unless it is
// spelled the same.
const PageRow* findRow(const QString& pageId)
{
    for (const PageRow& row : pageTable) {
        if (pageId == QLatin1String(row.id))
            return &row;
    }
    return nullptr;
}

} // namespace

bool PageFactory::registerPage(const QString& pageId, Creator create)
{
    // An empty std::function is refused here, because create() calls what it finds without
    // checking it.
    if (!findRow(pageId) || !create)
        return false;
    // A second registration of the same id replaces the first.
    creators().insert(pageId, std::move(create));
    return true;
}

void PageFactory::unregisterPage(const QString& pageId)
{
    // Removing an id that is not registered does nothing.
    creators().remove(pageId);
}

bool PageFactory::isRegistered(const QString& pageId)
{
    return creators().contains(pageId);
}

QStringList PageFactory::pageIds()
{
    QStringList ids;
    for (const PageRow& row : pageTable)
        ids << QString::fromLatin1(row.id);
    return ids;
}

QString PageFactory::className(const QString& pageId)
{
    const PageRow* row = findRow(pageId);
    return row ? QString::fromLatin1(row->className) : QString();
}

MyDialog* PageFactory::create(const QString& id, const QString& name, QWidget* parent)
{
    for (const PageRow& row : pageTable) {
        // Translated anew on each call, so a change of language takes effect at once. If "Home"
        // translates to "Accueil", create("Accueil") matches this row, looks up the creator under
        // "Home" and passes "Accueil" to the page as its id.
        const QString translated = QCoreApplication::translate("MainWindow", row.id);
        if (id != translated)
            continue;
        const auto it = creators().constFind(QString::fromLatin1(row.id));
        if (it != creators().constEnd())
            return (*it)(translated, name, parent);
        // The search ends at the first matching row even when it has no creator; a later row with
        // the same translation is not tried.
        return nullptr;
    }
    return nullptr;
}
