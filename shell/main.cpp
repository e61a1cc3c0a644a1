#include "shell/MainWindow.h"
#include "shell/Startup.h"
#include "shell/app/AppWiring.h"

#ifdef RUR_HAVE_RESOURCES
#include "resources/RurResources.h"
#endif

#include <QApplication>

int main(int argc, char** argv)
{
    setHighDpiAttributes();
    QApplication app(argc, argv);
    readCommandLine(QApplication::arguments());
#ifdef RUR_HAVE_RESOURCES
    initRurResources();
#endif
    if (!prepareApplication())
        return startupExitStatus();
    wireApplication();

    MainWindow window(nullptr);
    wireWindow(window);
    window.show();
    return app.exec();
}
