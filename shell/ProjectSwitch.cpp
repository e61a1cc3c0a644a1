#include "shell/ProjectSwitch.h"

#include "link/BroadcastSocket.h"
#include "shell/OVUMessageBox.h"
#include "shell/Startup.h"
#include "store/DatabaseCheck.h"
#include "store/DatabaseCloning.h"
#include "store/DatabaseOpening.h"
#include "store/ProjectList.h"
#include "store/StoreGlobals.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("ProjectSwitch", text); }

// Points gl_sqlite3db at the project's database and reads its network settings.
void reopenProjectDatabase(const QString& project)
{
    gl_sqlite3db.close();
    gl_sqlite3db.setDbName(projectDatabasePath(project));
    getNetworkConfig();
}

// The question before a database that failed its check is replaced; on OK the file is moved
// aside (kept) and a new one made. False when cancelled or failed (the user has been told).
// endOpen: the file is the open project's own, whose exchanges end (signalsProjectClosing) once
// it is moved aside; a new one that cannot be made leaves the page on show for Home.
bool replaceAfterQuestion(const QString& path, bool damaged, bool endOpen)
{
    OVUMessageBox box(formatQuestion(damaged), 450, 160, ovuMessageBoxOkCancel);
    if (box.exec() != QDialog::Accepted)
        return false;
    // The old file is kept beside the new one, never deleted.
    if (moveInvalidDatabaseAside(path).isEmpty()) {
        emit gl_socket.signalsInformation(tr("The database could not be moved aside"));
        return false;
    }
    // Nothing of what ran on the open file reaches the new one.
    if (endOpen)
        emit gl_socket.signalsProjectClosing();
    gl_sqlite3db.close();
    if (!addDatabase(path)) {
        emit gl_socket.signalsInformation(tr("database open error."));
        // What the page on show held has ended with its file.
        if (endOpen)
            emit gl_socket.signalsPageIdChanged(QStringLiteral("Home"), QStringLiteral("Home"));
        return false;
    }
    getNetworkConfig();
    return true;
}

// The pages and the link start over on the project's database.
void announceProject(const QString& name)
{
    gl_net_style = projectNetworkStyle(name);
    emit gl_socket.signalsProjectStateChanged(name);
    emit gl_socket.signalsNetworkStateChanged(false);
    emit gl_socket.signalsNetworkOpen();
}

// The question of a switch about the open project's database; on OK the file is moved aside
// and a new one made, as on a switch. On Cancel the file stays in use as it is (it is checked
// again at the next start). Nothing is asked when another file is open by now.
void askAboutDamageFoundLater(const QString& path)
{
    if (path != gl_sqlite3db.databaseName())
        return;
    const QString project = currentProjectName();
    if (projectDatabasePath(project) != path)
        return;
    if (replaceAfterQuestion(path, true, true)) {
        announceProject(project);
        // The page on show belongs to the file moved aside; the new one holds no rooms yet.
        emit gl_socket.signalsPageIdChanged(QStringLiteral("Home"), QStringLiteral("Home"));
    } else {
        reopenProjectDatabase(project);
    }
}

// Holds the question about damage found later while a dialog runs modally: what that dialog
// saves belongs to the file it was opened on, not to a new one made under it. Each window
// that hides queues a look; the queued look runs once the closing dialog's event loop has
// returned, and asks when no dialog runs modally any more. Owned by the application, so
// nothing of it outlives the program.
class DamageQuestionWait : public QObject
{
public:
    static void start(const QString& path)
    {
        if (!waiting)
            waiting = new DamageQuestionWait();
        waiting->m_path = path;
    }
    // The file is opened anew, or found intact after all: nothing is left to ask.
    static void cancel()
    {
        if (!waiting)
            return;
        qApp->removeEventFilter(waiting);
        waiting->deleteLater();
        waiting = nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            queueLook();
        return false;
    }

private:
    DamageQuestionWait()
        : QObject(qApp)
    {
        qApp->installEventFilter(this);
    }

    void queueLook()
    {
        if (m_queued)
            return;
        m_queued = true;
        QMetaObject::invokeMethod(this, &DamageQuestionWait::look, Qt::QueuedConnection);
    }

    void look()
    {
        m_queued = false;
        // Cancelled since it was queued (and deleted later): nothing is left to ask.
        if (waiting != this || QApplication::activeModalWidget())
            return;
        qApp->removeEventFilter(this);
        waiting = nullptr;
        const QString path = m_path;
        deleteLater();
        askAboutDamageFoundLater(path);
    }

    static QPointer<DamageQuestionWait> waiting;
    QString m_path;
    bool m_queued = false;
};

QPointer<DamageQuestionWait> DamageQuestionWait::waiting;

// The check behind the program found the open project's database damaged: asked at once, or,
// while a dialog runs modally, once no dialog does.
void answerDamageFoundLater(const QString& path, bool intact)
{
    if (path != gl_sqlite3db.databaseName())
        return;
    if (intact) {
        DamageQuestionWait::cancel();
        return;
    }
    if (QApplication::activeModalWidget())
        DamageQuestionWait::start(path);
    else
        askAboutDamageFoundLater(path);
}
} // namespace

void watchDatabaseCheck()
{
    static bool watching = false;
    if (watching)
        return;
    watching = true;
    QObject::connect(&databaseCheck(), &DatabaseCheck::finished, &databaseCheck(), &answerDamageFoundLater);
}

bool switchToProject(const QString& chosen)
{
    if (!isValidProjectName(chosen) || !isProjectExist(chosen)) {
        emit gl_socket.signalsInformation(tr("The project does not exist"));
        return false;
    }
    QString current;
    if (!getCurrentProject(current) || current.isEmpty())
        current = currentProjectName();
    const QString currentPath = projectDatabasePath(current);

    // The open project runs on, on its own file, until the chosen one is open: gl_sqlite3db is
    // on the chosen file only while no event loop runs, and back on the open project's file
    // before the question and whenever the switch fails or is cancelled. Its commands, panel
    // messages, page and whole-file check go on as they were.
    const auto stayOnCurrent = [&currentPath, &current] {
        if (gl_sqlite3db.databaseName() != currentPath)
            reopenProjectDatabase(current);
    };
    const QString folder = projectFolderPath(chosen);
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString path = projectDatabasePath(chosen);

    DatabaseFileState state = checkDatabaseFile(path);
    if (state == DatabaseFileState::NotWritable) {
        // A healthy file that cannot be written is never offered for formatting.
        stayOnCurrent();
        emit gl_socket.signalsInformation(notWritableNotice(path));
        return false;
    }
    if (state == DatabaseFileState::Good || state == DatabaseFileState::Missing) {
        // A missing database is made, as at start-up.
        const OpenOutcome opened = openProjectDatabase(path, state == DatabaseFileState::Good);
        if (opened == OpenOutcome::Damaged) {
            // A damaged page in a table the first check left for later.
            state = DatabaseFileState::Damaged;
        } else if (opened == OpenOutcome::Failed) {
            stayOnCurrent();
            emit gl_socket.signalsInformation(tr("database open error."));
            return false;
        }
    }
    if (state == DatabaseFileState::NotDatabase || state == DatabaseFileState::Damaged) {
        // The question runs an event loop: the open project goes on in its own file meanwhile.
        stayOnCurrent();
        if (!replaceAfterQuestion(path, state == DatabaseFileState::Damaged, false)) {
            stayOnCurrent();
            return false;
        }
    }
    if (!setCurrentProject(chosen)) {
        stayOnCurrent();
        emit gl_socket.signalsInformation(tr("The project could not be selected"));
        return false;
    }

    // The chosen project is open. A question held for the open project goes with it, and its
    // check with it: what is opened is checked anew.
    DamageQuestionWait::cancel();
    databaseCheck().stop();
    // The open project's exchanges end on its own file, so that nothing they store as they stop
    // reaches the chosen one; from here to the announcement no event loop runs.
    reopenProjectDatabase(current);
    emit gl_socket.signalsProjectClosing();
    reopenProjectDatabase(chosen);
    databaseCheck().start(path);
    announceProject(chosen);
    return true;
}
