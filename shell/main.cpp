/*
 * Sets the high-DPI attributes, which Qt needs before the application object, then runs the
 * program.
 */
#include "shell/Startup.h"
#include "shell/app/AppWiring.h"

#include <QApplication>

int main(int argc, char** argv)
{
    setHighDpiAttributes();
    QApplication app(argc, argv);
    return runApplication(app);
}
