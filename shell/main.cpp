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
    if (!prepareApplication())
        return 0;
    wireApplication();

    MainWindow window(nullptr);
    wireWindow(window);
    window.show();
    return app.exec();
}
