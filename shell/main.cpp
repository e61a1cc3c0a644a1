#include "shell/MainWindow.h"
#include "shell/PageFactory.h"
#include "shell/Startup.h"

#ifdef RUR_HAVE_RESOURCES
#include "resources/RurResources.h"
#endif
#ifdef RUR_HAVE_SETTINGS
#include "settings/NetworkChoosers.h"
#include "settings/SettingPages.h"
#endif

#ifdef RUR_HAVE_MESSAGES
#include "messages/MessagePages.h"
#include "messages/MessageRegistration.h"
#endif
#ifdef RUR_HAVE_OPERATE
#include "operate/OperatePages.h"
#endif
#ifdef RUR_HAVE_SETUP
#include "setup/SetupPages.h"
#endif
#ifdef RUR_HAVE_MOODS
#include "moods/MoodsPages.h"
#endif
#ifdef RUR_HAVE_SCHEDULES
#include "schedules/SchedulePages.h"
#endif
#ifdef RUR_HAVE_SECURITY
#include "security/SecurityRegistration.h"
#endif

#include <QApplication>

// The real page classes. A page library links itself into rur from its own CMakeLists.txt
// (target_link_libraries(rur PRIVATE rur_x), target_compile_definitions(rur PRIVATE RUR_HAVE_X))
// and offers one function that registers its pages, one line per page id:
//     PageFactory::registerPage("Home", PageFactory::creator<PageHome>());
// which is called here under #ifdef RUR_HAVE_X. Page ids without a class open as a PendingPage.
static void registerPages()
{
#ifdef RUR_HAVE_OPERATE
    registerOperatePages();
#endif
#ifdef RUR_HAVE_SETUP
    registerSetupPages();
#endif
#ifdef RUR_HAVE_MOODS
    registerMoodsPages();
#endif
#ifdef RUR_HAVE_SETTINGS
    registerSettingPages();
#endif
#ifdef RUR_HAVE_SCHEDULES
    registerSchedulePages();
#endif
#ifdef RUR_HAVE_MESSAGES
    registerMessagePages();
#endif
#ifdef RUR_HAVE_SECURITY
    registerSecurityPages();
#endif
}

int main(int argc, char** argv)
{
    setHighDpiAttributes();
    QApplication app(argc, argv);
#ifdef RUR_HAVE_RESOURCES
    initRurResources();
#endif
    if (!prepareApplication())
        return 0;
    registerPages();
#ifdef RUR_HAVE_SECURITY
    registerSecurityDialogs();
#endif
#ifdef RUR_HAVE_MESSAGES
    registerMessageBar();
#endif

    MainWindow window(nullptr);
#ifdef RUR_HAVE_SETTINGS
    installNetworkChoosers(window);
#endif
    window.show();
    const int result = app.exec();
    return result;
}
