/*
 * Registers the pages and dialogs and runs the program from its options to the end of the event
 * loop. When prepareApplication() returns false, the run ends with its exit status before a page
 * is registered or a window built.
 */
#include "shell/app/AppWiring.h"

#include "messages/MessagePages.h"
#include "messages/MessageRegistration.h"
#include "moods/MoodsPages.h"
#include "operate/OperatePages.h"
#include "schedules/SchedulePages.h"
#include "security/SecurityRegistration.h"
#include "settings/NetworkChoosers.h"
#include "settings/SettingPages.h"
#include "setup/SetupPages.h"
#include "shell/MainWindow.h"
#include "shell/PageFactory.h"
#include "shell/Startup.h"

#include "resources/RurResources.h"

#include <QApplication>

// Every page library offers one function that registers its pages, one line per page id:
//     PageFactory::registerPage("Home", PageFactory::creator<PageHome>());
void wireApplication()
{
    registerOperatePages();
    registerSetupPages();
    registerMoodsPages();
    registerSettingPages();
    registerSchedulePages();
    registerMessagePages();
    registerSecurityPages();
    registerSecurityDialogs();
    registerMessageBar();
}

void wireWindow(MainWindow& window)
{
    installNetworkChoosers(window);
}

int runApplication(QApplication& app, const std::function<void(MainWindow&)>& watch)
{
    // Comes first because the parser ends the program itself on the help option or an unknown one,
    // before a project is opened.
    readCommandLine(QApplication::arguments());
    initRurResources();
    int exitStatus = 0;
    if (!prepareApplication(&exitStatus))
        return exitStatus;
    wireApplication();

    // Lives on this stack frame, so it is destroyed after the event loop ends and before the
    // caller's app.
    MainWindow window(nullptr);
    wireWindow(window);
    if (watch)
        watch(window);
    window.show();
    return app.exec();
}
