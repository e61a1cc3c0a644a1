// The rur child of bench_application: rur's own start (runApplication, as shell/main.cpp) on
// rur's libraries, on the program folder and settings home given, ending after the first frame
// (FirstPaint.h).
//     bench_rur_start <folder>      (folder holds app/ and settings/)

#include "bench/FirstPaint.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"
#include "shell/app/AppWiring.h"
#include "store/SettingsStore.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    setSettingsHome(QString::fromLocal8Bit(argv[1]) + "/settings");
    setApplicationFolder(QString::fromLocal8Bit(argv[1]) + "/app");
    setHighDpiAttributes();
    QApplication app(argc, argv);
    return runApplication(app, [](MainWindow& window) { new QuitAfterFirstPaint(window); });
}
