// The network style chooser, the project chooser and the project add dialog.

#include "NetworkTestHome.h"

#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLineEdit.h"
#include "settings/NetworkChoosers.h"
#include "settings/NetworkStyleDlg.h"
#include "settings/ProjectAddDlg.h"
#include "settings/ProjectSelectDlg.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "shell/NetworkStyleItem.h"
#include "shell/ProjectSelectItem.h"
#include "store/DatabaseOpening.h"
#include "support/DatabaseChecks.h"
#include "store/ProjectList.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Clicks a widget once the modal run has shown it.
void clickWhenShown(QWidget* widget)
{
    // A zero timer fires only when an event loop runs, so the click waits for the exec() that the
    // caller enters next. With the widget as context object, the click is dropped if the widget is
    // destroyed first.
    QTimer::singleShot(0, widget, [widget] {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    });
}

QString openDatabaseFile()
{
    // The false argument only looks the connection up; by default database() would also open a
    // closed one.
    return QSqlDatabase::database(gl_sqlite3db.connectionName(), false).databaseName();
}

int rooms()
{
    // A failed query gives -1, which no count can be, so an empty table (0) and a missing one stay
    // apart.
    QSqlQuery query = gl_sqlite3db.execQuery("select count(*) from tbl_room");
    return query.next() ? query.value(0).toInt() : -1;
}

} // namespace

// All tests share one home, and Qt Test runs the slots in the order declared here. That order
// matters: projectRows() expects exactly Home, Alpha and Beta, so it must run before
// projectAddCreates() adds "home". Tests that change the current project, the open database or
// Home's network type put it back at their end.
class TestNetworkDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void styleRows_data();
    void styleRows();
    void stylePick_data();
    void stylePick();
    void styleClose();
    void projectRows();
    void projectPick();
    void projectClose();
    void projectAddRefused_data();
    void projectAddRefused();
    void projectAddCreates();
    void choosersInstalled();

private:
    std::unique_ptr<NetworkTestHome> home;
};

void TestNetworkDialogs::initTestCase()
{
    home = std::make_unique<NetworkTestHome>();
    QVERIFY(home->start());
    QVERIFY(addProject("Alpha"));
    QVERIFY(addProject("Beta"));
}

void TestNetworkDialogs::styleRows_data()
{
    QTest::addColumn<int>("style");
    QTest::newRow("local") << 0;
    QTest::newRow("cloud") << 1;
    QTest::newRow("dns") << 2;
}

void TestNetworkDialogs::styleRows()
{
    QFETCH(int, style);
    NetworkStyleDlg dlg(nullptr);
    QCOMPARE(int(dlg.netStyle), 0);
    // The style has to be set before initDlgCtrl(), since the marked row is expected to follow it
    // as soon as that call returns.
    dlg.netStyle = NetStyle(style);
    dlg.initDlgCtrl();
    QCOMPARE(dlg.rows().size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(int(dlg.rows()[i]->style()), i);
    QCOMPARE(dlg.markedRow(), style);
    QCOMPARE(dlg.height(), 240);
}

void TestNetworkDialogs::stylePick_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("pressed");
    QTest::newRow("local while dns") << 2 << 0;
    QTest::newRow("cloud while local") << 0 << 1;
    // Pressing the row that is already marked still counts as a choice: one signal, and the dialog
    // is accepted.
    QTest::newRow("the marked row") << 1 << 1;
}

void TestNetworkDialogs::stylePick()
{
    QFETCH(int, current);
    QFETCH(int, pressed);
    NetworkStyleDlg dlg(nullptr);
    dlg.netStyle = NetStyle(current);
    dlg.initDlgCtrl();
    QSignalSpy spy(dlg.rows()[pressed], &NetworkStyleItem::signalsNetworkChanged);
    // The click is queued before exec() because exec() blocks until the dialog finishes; without
    // it the test would hang on the next line.
    clickWhenShown(dlg.rows()[pressed]);
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(int(dlg.netStyle), pressed);
}

void TestNetworkDialogs::styleClose()
{
    NetworkStyleDlg dlg(nullptr);
    dlg.netStyle = NetCloudServer;
    dlg.initDlgCtrl();
    QTimer::singleShot(0, dlg.closeButton(), [&dlg] { dlg.closeButton()->click(); });
    QCOMPARE(dlg.exec(), int(QDialog::Rejected));
    QCOMPARE(int(dlg.netStyle), 1);
}

void TestNetworkDialogs::projectRows()
{
    // The later tests compare the current project with "Home", so it is switched back at the end.
    QVERIFY(setCurrentProject("Alpha"));
    ProjectSelectDlg dlg(nullptr);
    dlg.projectName = "Alpha";
    dlg.initDlgCtrl();
    QStringList names;
    for (ProjectSelectItem* row : dlg.rows())
        names << row->projectName();
    QCOMPARE(names, (QStringList{"Home", "Alpha", "Beta"}));
    QCOMPARE(dlg.markedRow(), 1);
    QVERIFY(setCurrentProject("Home"));
}

void TestNetworkDialogs::projectPick()
{
    ProjectSelectDlg dlg(nullptr);
    dlg.projectName = "Home";
    dlg.initDlgCtrl();
    QCOMPARE(dlg.markedRow(), 0);
    QSignalSpy spy(dlg.rows()[2], &ProjectSelectItem::signalsProjectChanged);
    clickWhenShown(dlg.rows()[2]);
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy[0][0].toString(), QString("Beta"));
    QCOMPARE(dlg.projectName, QString("Beta"));
    // The dialog switches nothing itself.
    QCOMPARE(currentProjectName(), QString("Home"));
}

void TestNetworkDialogs::projectClose()
{
    ProjectSelectDlg dlg(nullptr);
    dlg.projectName = "Home";
    dlg.initDlgCtrl();
    QTimer::singleShot(0, dlg.closeButton(), [&dlg] { dlg.closeButton()->click(); });
    QCOMPARE(dlg.exec(), int(QDialog::Rejected));
    QCOMPARE(dlg.projectName, QString("Home"));
}

void TestNetworkDialogs::projectAddRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("notice");
    QTest::newRow("empty") << "" << "Please enter the complete content";
    QTest::newRow("existing") << "Alpha" << "The project name has existed";
    // A project's name is both folder and file name of its database, as in /Home/Home.db3, so a
    // name holding "../" would lead out of its own folder.
    QTest::newRow("slash") << "../Alpha2" << "Invalid project name";
    QTest::newRow("leading dot") << ".hidden" << "Invalid project name";
}

void TestNetworkDialogs::projectAddRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, notice);
    QStringList before;
    getProjectList(before);
    ProjectAddDlg dlg(nullptr);
    QCOMPARE(dlg.height(), 210);
    QSignalSpy notices(&dlg, &MyDialog::signalsInformation);
    dlg.nameEdit()->setText(name);
    // The button is pressed without exec(), as a refused name must leave the dialog unfinished.
    // result() then still has its initial value 0, which equals Rejected, so the check below shows
    // that accept() was not called.
    dlg.addButton()->click();
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices[0][0].toString(), notice);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(dlg.nameEdit()->text(), name);
    QStringList after;
    getProjectList(after);
    QCOMPARE(after, before);
}

void TestNetworkDialogs::projectAddCreates()
{
    // This room marks Home's database: while rooms() gives 1 the connection is on Home, and 0
    // means it is on a newly created one.
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_room(room_name,room_id,floor_id) values(?,?,?)",
                                 QVariantList{"Kitchen", 1, 1}));
    QCOMPARE(rooms(), 1);
    ProjectAddDlg dlg(nullptr);
    QSignalSpy notices(&dlg, &MyDialog::signalsInformation);
    dlg.nameEdit()->setText("home");  // differs from "Home" only in case
    QTimer::singleShot(0, dlg.addButton(), [&dlg] { dlg.addButton()->click(); });
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    QCOMPARE(notices.size(), 0);
    QVERIFY(isProjectExist("home"));
    // Adding a project does not make it the current one.
    QCOMPARE(currentProjectName(), QString("Home"));

    // Still on the current project's database.
    QCOMPARE(rooms(), 1);
    QVERIFY(openDatabaseFile().endsWith("/Home/Home.db3"));
    // The new database: the schema, no rooms.
    QVERIFY(isLegalFormat(projectDatabasePath("home")));
    // The same query gave 1 before, so isLegalFormat() has left gl_sqlite3db on the file it
    // checked, not on Home's.
    QCOMPARE(rooms(), 0);
    // Back to Home's file, which choosersInstalled() needs when it reads and writes Home's
    // settings.
    gl_sqlite3db.close();
    gl_sqlite3db.setDbName(projectDatabasePath("Home"));
}

void TestNetworkDialogs::choosersInstalled()
{
    gl_socket.setUdpTargetPort(0);
    MainWindow window;
    installNetworkChoosers(window);
    // Press "Cloud Server" in the dialog the menu bar's network icon opens.
    QTimer poll;
    // The dialog is created inside the menu bar's signal handler and blocks there, so the test has
    // no pointer to it and cannot act after the emit. The timer ticks in the dialog's own event
    // loop, finds it as the active modal widget and stops itself, so that only one click is
    // queued.
    connect(&poll, &QTimer::timeout, this, [&poll] {
        if (NetworkStyleDlg* dlg = qobject_cast<NetworkStyleDlg*>(QApplication::activeModalWidget())) {
            poll.stop();
            clickWhenShown(dlg->rows()[1]);
        }
    });
    poll.start(5);
    QSignalSpy open(&gl_socket, &BroadcastSocket::signalsNetworkOpen);
    gl_server_ip.clear();  // the cloud link then reports a failure at once, no connection is tried
    // The emit returns after the dialog has closed, so the results can be checked directly.
    emit window.getMenuBar()->signalsNetworkSetting();
    QCOMPARE(open.size(), 1);
    QCOMPARE(gl_net_style, 1);
    QString stored;
    getProjectNode("Home", "network_type", stored);
    QCOMPARE(stored, QString("1"));

    // The project chooser: picking the current project changes nothing.
    connect(&poll, &QTimer::timeout, this, [&poll] {
        // The first lambda is still connected to the same timer, but its cast yields null for a
        // ProjectSelectDlg, so only this one acts.
        if (ProjectSelectDlg* dlg = qobject_cast<ProjectSelectDlg*>(QApplication::activeModalWidget())) {
            poll.stop();
            clickWhenShown(dlg->rows()[dlg->markedRow()]);
        }
    });
    poll.start(5);
    QSignalSpy project(&gl_socket, &BroadcastSocket::signalsProjectStateChanged);
    emit window.getMenuBar()->signalsProjectSetting("Home");
    QCOMPARE(project.size(), 0);
    QCOMPARE(currentProjectName(), QString("Home"));
    // The pick above stored style 1 for Home; this puts style 0 back.
    setProjectNode("Home", "network_type", "0");
}

QTEST_MAIN(TestNetworkDialogs)
#include "tst_network_dialogs.moc"
