#include "shell/app/AppWiring.h"

#include "shell/MainWindow.h"
#include "shell/PageFactory.h"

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

// The page libraries linked into this program. A page library links itself into rur from its own
// CMakeLists.txt (target_link_libraries(rur PRIVATE rur_x), target_compile_definitions(rur PRIVATE
// RUR_HAVE_X)) and offers one function that registers its pages, one line per page id:
//     PageFactory::registerPage("Home", PageFactory::creator<PageHome>());
// which is called here under #ifdef RUR_HAVE_X.
void wireApplication()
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
    registerSecurityDialogs();
#endif
#ifdef RUR_HAVE_MESSAGES
    registerMessageBar();
#endif
}

void wireWindow(MainWindow& window)
{
#ifdef RUR_HAVE_SETTINGS
    installNetworkChoosers(window);
#else
    Q_UNUSED(window);
#endif
}
