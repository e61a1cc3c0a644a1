#include "shell/MainWindow.h"
#include "shell/Startup.h"
#include "shell/app/AppWiring.h"

#include "resources/RurResources.h"

#include <QApplication>

int main(int argc, char** argv)
{
    setHighDpiAttributes();
    QApplication app(argc, argv);
    readCommandLine(QApplication::arguments());
    initRurResources();
    int exitStatus = 0;
    if (!prepareApplication(&exitStatus))
        return exitStatus;
    wireApplication();

    MainWindow window(nullptr);
    wireWindow(window);
    window.show();
    return app.exec();
}
