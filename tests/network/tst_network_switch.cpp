// The menu bar's project switch and network-style switch, with chooser answers of the test.

#include "NetworkTestHome.h"

#include "link/BroadcastSocket.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "shell/OVUMessageBox.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialIconButton.h"
#include "sim/RelaySimulator.h"
#include "store/DatabaseCloning.h"
#include "store/DatabaseOpening.h"
#include "support/DatabaseChecks.h"
#include "store/ProjectList.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"
#include "support/QuietPlatform.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QtTest>

namespace {

// Content written into Broken's database file; the tests compare the file byte for byte with it to
// tell whether it was left alone or set aside.
const QByteArray kGarbage("this is no project database\n");

// An unopenable file gives an empty array, so a missing file fails a comparison with kGarbage
// instead of passing it.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Looks the connection up with open = false, so that asking for the file name does not itself open
// a closed database. Callers compare only the end of the path, as the test home's location may
// differ.
QString openDatabaseFile()
{
    return QSqlDatabase::database(gl_sqlite3db.connectionName(), false).databaseName();
}

// Names of the link signals of a switch, in the order they came.
class SwitchRecorder : public QObject
{
public:
    // The recorder is the context object of the connections, so they end with it. Each test
    // creates it after the login of the start, which keeps the start's own signals out of the
    // list.
    SwitchRecorder()
    {
        connect(&gl_socket, &BroadcastSocket::signalsProjectStateChanged, this,
                [this](QString name) { events << "project " + name; });
        // The bool is formatted as a number, so a link going down is recorded as "state 0".
        connect(&gl_socket, &BroadcastSocket::signalsNetworkStateChanged, this,
                [this](bool on) { events << QString("state %1").arg(on); });
        connect(&gl_socket, &BroadcastSocket::signalsNetworkOpen, this, [this] { events << "open"; });
    }
    // One list for all three signals keeps their order relative to each other, which separate
    // signal spies would not show.
    QStringList events;
};

} // namespace

// One project home serves the whole run, while the relay and Broken's file are made anew for each
// test. Since the settings live in globals, cleanup() has to bring them back to Home after each
// test.
class TestNetworkSwitch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void projectSwitchReopensLink();
    void projectSwitchRefused_data();
    void projectSwitchRefused();
    void unreadableDatabaseCancel();
    void unreadableDatabaseOk();
    void networkStyleSwitch();
    void networkStyleUnchanged_data();
    void networkStyleUnchanged();

private:
    void backHome();
    void makeBroken();

    std::unique_ptr<NetworkTestHome> home;
    // Owned here: created in init(), deleted and reset to null in cleanup().
    RelaySimulator* relay = nullptr;
};

void TestNetworkSwitch::initTestCase()
{
    quietPlatformNotes();
    home = std::make_unique<NetworkTestHome>();
    QVERIFY(home->start());
    // Shortens the login of the start, since each test waits for the connect timer to stop before
    // it switches.
    MainWindow::setLoginInterval(20);

    // "Dns": a project in the domain style whose router is the relay stand-in.
    QVERIFY(addProject("Dns"));
    // The folder has to exist before the database file can be created in it.
    QVERIFY(QDir().mkpath(projectFolderPath("Dns")));
    QVERIFY(addDatabase(projectDatabasePath("Dns")));
    // Written through the global connection, so it must follow addDatabase() and precede
    // backHome(). projectSwitchReopensLink() expects these three values back in the link globals.
    QVERIFY(gl_sqlite3db.execDML("update tbl_network set domain_name=?, password=?, ip_port_mac=?",
                                 QVariantList{"127.0.0.1", "dn5p", "11-22-33-44-55-66-77-88"}));
    // The network style is kept with the project's node rather than in tbl_network, so it is set
    // separately from the row above.
    QVERIFY(setProjectNode("Dns", "network_type", "2"));
    // Broken is only listed and given a folder here; makeBroken() writes its file before each
    // test.
    QVERIFY(addProject("Broken"));
    QVERIFY(QDir().mkpath(projectFolderPath("Broken")));
    backHome();
    // Home has no domain name, so an empty global shows that the values of Dns are not left over.
    QCOMPARE(gl_domain_name, QString());
}

void TestNetworkSwitch::init()
{
    relay = new RelaySimulator();
    QVERIFY(relay->start(0, 0));
    // The same password and address bytes as in the row of Dns, so that the relay accepts the
    // login built from it.
    relay->setCredentials("dn5p", "11-22-33-44-55-66-77-88");
    // Each test has a new relay, so the socket has to be pointed at its port again.
    gl_socket.setUdpTargetPort(relay->udpPort());
    // The running style and the stored one are reset together, because networkStyleSwitch()
    // changes both.
    gl_net_style = 0;
    QVERIFY(setProjectNode("Home", "network_type", "0"));
    makeBroken();
}

void TestNetworkSwitch::cleanup()
{
    // Drops an answer that no box has used up, which could otherwise serve a box of a later test.
    OVUMessageBox::clearAnswers();
    // The link is closed before its counterpart, the relay, is deleted.
    gl_socket.closeSocket();
    delete relay;
    relay = nullptr;
    backHome();
}

// Restores the three places where the current project shows: the project list, the open database
// and the link globals. The config is read last, since it has to come from Home's database.
void TestNetworkSwitch::backHome()
{
    QVERIFY(setCurrentProject("Home"));
    gl_sqlite3db.close();
    gl_sqlite3db.setDbName(projectDatabasePath("Home"));
    getNetworkConfig();
}

void TestNetworkSwitch::makeBroken()
{
    // Removes every file, not just the database: an aside copy from unreadableDatabaseOk() would
    // upset the file lists that the two unreadable-database tests compare.
    const QDir folder(projectFolderPath("Broken"));
    for (const QString& name : folder.entryList(QDir::Files))
        QVERIFY(QFile::remove(folder.filePath(name)));
    QFile file(projectDatabasePath("Broken"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The write may still sit in the QFile buffer here; it reaches the disk when the file object
    // is destroyed at the end of the function.
    QCOMPARE(file.write(kGarbage), qint64(kGarbage.size()));
}

void TestNetworkSwitch::projectSwitchReopensLink()
{
    MainWindow window;
    // The local login of the start is over before the switch.
    QTRY_VERIFY(!window.getConnectTimer().isActive());
    QCOMPARE(gl_socket.openStyle(), 0);
    QString asked;
    // Stands in for the dialog: it receives the current project, writes the choice into its second
    // parameter and returns whether the choice was accepted.
    window.setProjectChooser([&asked](QString current, QString& chosen) {
        asked = current;
        chosen = "Dns";
        return true;
    });
    // Created before the switch, so that no state change of the new link is missed.
    QSignalSpy state(&gl_socket, &BroadcastSocket::signalsNetworkConnectState);
    SwitchRecorder recorder;
    // The checks that follow do not wait, so the whole switch up to the "open" signal has to
    // happen within this emit.
    emit window.getMenuBar()->signalsProjectSetting("Home");

    QCOMPARE(asked, QString("Home"));
    QCOMPARE(recorder.events, (QStringList{"project Dns", "state 0", "open"}));
    QCOMPARE(currentProjectName(), QString("Dns"));
    QCOMPARE(window.getMenuBar()->projectNameLabel()->text(), QString("Dns"));
    QCOMPARE(gl_net_style, 2);
    QCOMPARE(gl_domain_name, QString("127.0.0.1"));
    QCOMPARE(gl_password, QString("dn5p"));
    QCOMPARE(gl_ip_port_mac, QString("11-22-33-44-55-66-77-88"));
    QVERIFY(openDatabaseFile().endsWith("/Dns/Dns.db3"));
    QCOMPARE(gl_socket.openStyle(), 2);
    // The login travels over UDP and arrives later than the signals, hence the wait.
    QVERIFY(relay->waitForFrames(1));
    const QByteArray login = relay->received().first().raw;
    // The length is passed explicitly because the leading zero byte would otherwise end the
    // string.
    QCOMPARE(login.mid(4, 2), QByteArray("\x00\xA5", 2));
    QCOMPARE(login.mid(7, 4), QByteArray("dn5p"));
    // The address text is sent as eight raw bytes, one per pair of digits, right behind the four
    // password characters: 7 + 4 = 11.
    QCOMPARE(login.mid(11, 8), QByteArray("\x11\x22\x33\x44\x55\x66\x77\x88", 8));
    // Earlier "not connected" states may be in the list, so only the last one counts; the empty
    // check guards last().
    QTRY_VERIFY(!state.isEmpty() && state.last()[0].toBool());
}

void TestNetworkSwitch::projectSwitchRefused_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("current project") << true << "Home";
    // Dns would be a valid choice, so only the chooser's false return can hold the switch back.
    QTest::newRow("chooser closed") << false << "Dns";
    QTest::newRow("not listed") << true << "Nowhere";
    // The project behind the path exists, but the answer as given is not a project name.
    QTest::newRow("not a file name") << true << "../Dns";
}

void TestNetworkSwitch::projectSwitchRefused()
{
    QFETCH(bool, accepted);
    QFETCH(QString, chosen);
    MainWindow window;
    // The local login of the start is over before the switch.
    QTRY_VERIFY(!window.getConnectTimer().isActive());
    window.setProjectChooser([&](QString, QString& answer) {
        answer = chosen;
        return accepted;
    });
    SwitchRecorder recorder;
    emit window.getMenuBar()->signalsProjectSetting("Home");
    QCOMPARE(recorder.events, QStringList());
    QCOMPARE(currentProjectName(), QString("Home"));
    QCOMPARE(gl_net_style, 0);
    // The start need not have opened a database, so an empty name passes as well; any file other
    // than Home's fails.
    QVERIFY(openDatabaseFile().isEmpty() || openDatabaseFile().endsWith("/Home/Home.db3"));
}

void TestNetworkSwitch::unreadableDatabaseCancel()
{
    MainWindow window;
    // The local login of the start is over before the switch.
    QTRY_VERIFY(!window.getConnectTimer().isActive());
    window.setProjectChooser([](QString, QString& chosen) {
        chosen = "Broken";
        return true;
    });
    // Set before the signal, because the box is modal and would otherwise block the emit waiting
    // for a click.
    OVUMessageBox::answerNext(OVUMessageBox::AnswerCancel);
    SwitchRecorder recorder;
    emit window.getMenuBar()->signalsProjectSetting("Home");
    QCOMPARE(recorder.events, QStringList());
    QCOMPARE(currentProjectName(), QString("Home"));
    // Cancel must leave the unreadable file as it was, with no aside copy next to it.
    QCOMPARE(readAll(projectDatabasePath("Broken")), kGarbage);
    QCOMPARE(QDir(projectFolderPath("Broken")).entryList(QDir::Files), QStringList{"Broken.db3"});
    // The current project's database is open again.
    QVERIFY(isRecordExist("select * from tbl_network"));
    QVERIFY(openDatabaseFile().endsWith("/Home/Home.db3"));
}

void TestNetworkSwitch::unreadableDatabaseOk()
{
    MainWindow window;
    // The local login of the start is over before the switch.
    QTRY_VERIFY(!window.getConnectTimer().isActive());
    window.setProjectChooser([](QString, QString& chosen) {
        chosen = "Broken";
        return true;
    });
    // Answer the box by hand, to read its text.
    QString text;
    QTimer poll;
    // The emit below does not return while the box is open. The timer still fires in the box's own
    // event loop, which is how the test reaches the box.
    connect(&poll, &QTimer::timeout, this, [&] {
        // The cast gives null until the active modal widget is the expected box, so the poll
        // simply tries again 5 ms later.
        if (OVUMessageBox* box = qobject_cast<OVUMessageBox*>(QApplication::activeModalWidget())) {
            poll.stop();
            text = box->textLabel()->text();
            box->okButton()->click();
        }
    });
    poll.start(5);
    SwitchRecorder recorder;
    emit window.getMenuBar()->signalsProjectSetting("Home");
    QCOMPARE(text, QString("Illegally formatted databases,the database will be formatted!"));
    // After OK the switch runs through the same signals, in the same order, as one to a readable
    // project.
    QCOMPARE(recorder.events, (QStringList{"project Broken", "state 0", "open"}));
    QCOMPARE(currentProjectName(), QString("Broken"));
    QVERIFY(openDatabaseFile().endsWith("/Broken/Broken.db3"));
    QVERIFY(isRecordExist("select * from tbl_network"));

    const QStringList aside =
        QDir(projectFolderPath("Broken")).entryList(QStringList{"Broken.db3.invalid-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    // Formatting keeps the old content: the aside file still holds the garbage while Broken.db3 is
    // a new, legal database.
    QCOMPARE(readAll(projectFolderPath("Broken") + "/" + aside.first()), kGarbage);
    QVERIFY(isLegalFormat(projectDatabasePath("Broken")));
}

void TestNetworkSwitch::networkStyleSwitch()
{
    // Home's own link values are empty, so the domain style gets its login data directly in the
    // globals. backHome() reads Home's values again afterwards.
    gl_domain_name = "127.0.0.1";
    gl_password = "dn5p";
    gl_ip_port_mac = "11-22-33-44-55-66-77-88";
    MainWindow window;
    // The local login of the start is over before the switch.
    QTRY_VERIFY(!window.getConnectTimer().isActive());
    // -1 is no style, so a chooser that is never called cannot pass the check for 0.
    int asked = -1;
    window.setNetworkStyleChooser([&asked](int current, int& chosen) {
        asked = current;
        chosen = 2;
        return true;
    });
    SwitchRecorder recorder;
    emit window.getMenuBar()->signalsNetworkSetting();
    QCOMPARE(asked, 0);
    // There is no "project" event, as only the style changes and the project stays.
    QCOMPARE(recorder.events, (QStringList{"state 0", "open"}));
    QCOMPARE(gl_net_style, 2);
    QString stored;
    QVERIFY(getProjectNode("Home", "network_type", stored));
    QCOMPARE(stored, QString("2"));
    QCOMPARE(gl_socket.openStyle(), 2);
    QVERIFY(relay->waitForFrames(1));
    QCOMPARE(relay->received().first().raw.mid(4, 2), QByteArray("\x00\xA5", 2));
}

void TestNetworkSwitch::networkStyleUnchanged_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("chosen");
    QTest::newRow("same style") << true << 0;
    // Offers a style other than the current one, so that only the false return can keep it
    // unchanged.
    QTest::newRow("chooser closed") << false << 1;
    QTest::newRow("no such style") << true << 3;
}

void TestNetworkSwitch::networkStyleUnchanged()
{
    QFETCH(bool, accepted);
    QFETCH(int, chosen);
    MainWindow window;
    // The local login of the start is over before the switch.
    QTRY_VERIFY(!window.getConnectTimer().isActive());
    window.setNetworkStyleChooser([&](int, int& answer) {
        answer = chosen;
        return accepted;
    });
    SwitchRecorder recorder;
    emit window.getMenuBar()->signalsNetworkSetting();
    // No signal at all may come, so the running link is neither closed nor opened again.
    QCOMPARE(recorder.events, QStringList());
    QCOMPARE(gl_net_style, 0);
    QString stored;
    getProjectNode("Home", "network_type", stored);
    QCOMPARE(stored, QString("0"));
}

// The moc output is included below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestNetworkSwitch)
#include "tst_network_switch.moc"
