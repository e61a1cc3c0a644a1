// Imports one archive into an application folder and kills itself with SIGKILL at the named
// step of the import (or runs to the end when no step is named), as a crash would.
// Arguments: application folder, settings home, archive, step.

#include "store/ProjectArchive.h"
#include "store/SettingsStore.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4)
        return 2;
    setApplicationFolder(args.at(1));
    setSettingsHome(args.at(2));
    initConfig();
    const QString killAt = args.value(4);
    setImportStepHook([killAt](const QString& step) {
        if (step == killAt)
            std::raise(SIGKILL);
    });
    QStringList projects;
    QString error;
    if (!importProjects(args.at(3), projects, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
