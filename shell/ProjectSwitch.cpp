#include "shell/ProjectSwitch.h"

#include "link/BroadcastSocket.h"
#include "shell/OVUMessageBox.h"
#include "shell/Startup.h"
#include "store/DatabaseCloning.h"
#include "store/DatabaseOpening.h"
#include "store/ProjectList.h"
#include "store/StoreGlobals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("ProjectSwitch", text); }

// Points gl_sqlite3db back at the project that stays current and reloads its network settings.
void reopenProjectDatabase(const QString& project)
{
    gl_sqlite3db.close();
    gl_sqlite3db.setDbName(projectDatabasePath(project));
    getNetworkConfig();
}
} // namespace

bool switchToProject(const QString& chosen)
{
    if (!isValidProjectName(chosen) || !isProjectExist(chosen)) {
        emit gl_socket.signalsInformation(tr("The project does not exist"));
        return false;
    }
    QString current;
    if (!getCurrentProject(current) || current.isEmpty())
        current = currentProjectName();

    const QString folder = projectFolderPath(chosen);
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString path = projectDatabasePath(chosen);

    const DatabaseFileState state = checkDatabaseFile(path);
    if (state == DatabaseFileState::NotWritable) {
        // A healthy file that cannot be written is never offered for formatting.
        reopenProjectDatabase(current);
        emit gl_socket.signalsInformation(notWritableNotice(path));
        return false;
    }
    if (state == DatabaseFileState::Good || state == DatabaseFileState::Missing) {
        // A missing database is made, as at start-up.
        if (!initDatabase(path)) {
            reopenProjectDatabase(current);
            emit gl_socket.signalsInformation(tr("database open error."));
            return false;
        }
    } else {
        OVUMessageBox box(formatQuestion(state == DatabaseFileState::Damaged), 450, 160, ovuMessageBoxOkCancel);
        if (box.exec() != QDialog::Accepted) {
            reopenProjectDatabase(current);
            return false;
        }
        // The old file is kept beside the new one, never deleted.
        if (moveInvalidDatabaseAside(path).isEmpty()) {
            reopenProjectDatabase(current);
            emit gl_socket.signalsInformation(tr("The database could not be moved aside"));
            return false;
        }
        gl_sqlite3db.close();
        if (!addDatabase(path)) {
            reopenProjectDatabase(current);
            emit gl_socket.signalsInformation(tr("database open error."));
            return false;
        }
        getNetworkConfig();
    }

    if (!setCurrentProject(chosen)) {
        reopenProjectDatabase(current);
        emit gl_socket.signalsInformation(tr("The project could not be selected"));
        return false;
    }
    gl_net_style = projectNetworkStyle(chosen);

    emit gl_socket.signalsProjectStateChanged(chosen);
    emit gl_socket.signalsNetworkStateChanged(false);
    emit gl_socket.signalsNetworkOpen();
    return true;
}
