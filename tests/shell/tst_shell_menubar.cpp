// Menu bar: history rules, the moods-information notice, network icon, faces, shortcuts.

#include "ShellTestHome.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialLabel.h"
#include "shell/MenuBar.h"
#include "store/StoreGlobals.h"

#include <QSignalSpy>
#include <QtTest>

// Tests the bar without a MainWindow: the tests emit the bus signals that a window would send, and
// nothing answers the requests that the bar emits. Each test builds a new MenuBar and so starts
// with an empty history, but gl_socket and gl_net_style are shared by all of them.
class TestShellMenuBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { home = new ShellTestHome(); }
    // QtTest calls this after the last test, so the home outlives every bar.
    void cleanupTestCase() { delete home; }
    void history_data();
    void history();
    void removeMoodsInformation();
    void networkIcon_data();
    void networkIcon();
    void faces();
    void shortcuts();
    void backWithoutHistory();
    void backRequest_data();
    void backRequest();
    void labelsArePressable();

private:
    ShellTestHome* home = nullptr;
};

static QStringList ids(const MenuBar& bar)
{
    QStringList out;
    for (const PageHistoryEntry& e : bar.history())
        out << e.id;
    return out;
}

void TestShellMenuBar::history_data()
{
    QTest::addColumn<QStringList>("announced");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("append") << QStringList{"Home", "Lighting", "Energy Detail"}
                            << QStringList{"Home", "Lighting", "Energy Detail"};
    // Rooms drops what stands behind Home and is then added, whatever the number of entries: both
    // settings pages go.
    QTest::newRow("restart behind home") << QStringList{"Home", "Setting", "Network Setting", "Rooms"}
                                         << QStringList{"Home", "Rooms"};
    // With no Home in front there is nothing to keep, so Log becomes the single entry.
    QTest::newRow("restart without home") << QStringList{"Setting", "Log"} << QStringList{"Log"};
    // The repeated Lighting is found in second place, so Energy Detail and Energy Consumption
    // behind it are dropped and no second Lighting is added.
    QTest::newRow("truncate at repeat") << QStringList{"Home", "Lighting", "Energy Detail", "Energy Consumption",
                                                       "Lighting"}
                                        << QStringList{"Home", "Lighting"};
    QTest::newRow("home again") << QStringList{"Home", "Rooms", "Operate Room", "Home"} << QStringList{"Home"};
    // The bar takes an id as it comes, without checking it against the page table. Message then
    // restarts behind Home, which drops "rooms".
    QTest::newRow("case sensitive") << QStringList{"Home", "rooms", "Message"} << QStringList{"Home", "Message"};
}

void TestShellMenuBar::history()
{
    QFETCH(QStringList, announced);
    QFETCH(QStringList, expected);
    MenuBar bar;
    for (const QString& id : announced)
        emit gl_socket.signalsPageCurrent(id, id + " name", "p1", "p2");
    QCOMPARE(ids(bar), expected);
    QCOMPARE(bar.currentPage().id, announced.last());
    QCOMPARE(bar.pageTitleLabel()->text(), announced.last() + " name");
}

// The signal goes out when a page is announced and the updated history holds no Moods Information.
// Pages opened on top of that entry keep it alive; going Home cuts it off.
void TestShellMenuBar::removeMoodsInformation()
{
    MenuBar bar;
    QSignalSpy removed(&gl_socket, &BroadcastSocket::signalsPageRemoveMoodsInformation);
    emit gl_socket.signalsPageCurrent("Home", "Home", "", "");
    QCOMPARE(removed.size(), 1);
    emit gl_socket.signalsPageCurrent("Moods Information", "Moods Information", "1-2", "1");
    QCOMPARE(removed.size(), 1);
    emit gl_socket.signalsPageCurrent("Diy Command", "Diy Command", "1", "2");
    QCOMPARE(removed.size(), 1);
    // The repeat cuts the history back to Home and Moods Information, so Edit Room below is added
    // behind an entry that still exists.
    emit gl_socket.signalsPageCurrent("Moods Information", "Moods Information", "1-2", "0");
    QCOMPARE(removed.size(), 1);
    emit gl_socket.signalsPageCurrent("Edit Room", "Edit Room", "2", "0");
    QCOMPARE(removed.size(), 1); // still in the history
    emit gl_socket.signalsPageCurrent("Home", "Home", "", "");
    QCOMPARE(removed.size(), 2);
    // Sent again although the entry is long gone, so a receiver must accept repeated calls.
    emit gl_socket.signalsPageCurrent("Rooms", "Rooms", "", "");
    QCOMPARE(removed.size(), 3);
}

void TestShellMenuBar::networkIcon_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("tip");
    const QString base = ":/myImages/png/network/icon-connection-";
    QTest::newRow("cloud active") << 1 << true << base + "cloudserver-active.png" << "Cloud Server";
    QTest::newRow("cloud") << 1 << false << base + "cloudserver.png" << "Cloud Server";
    QTest::newRow("dns active") << 2 << true << base + "dnsserver-active.png" << "DNS Server";
    QTest::newRow("dns") << 2 << false << base + "dnsserver.png" << "DNS Server";
    QTest::newRow("local active") << 0 << true << base + "localnetwork-active.png" << "Local Network";
    // A style other than 1 or 2 falls back to the local network picture and tip, just as 0 does.
    QTest::newRow("other style") << 5 << false << base + "localnetwork.png" << "Local Network";
}

void TestShellMenuBar::networkIcon()
{
    QFETCH(int, style);
    QFETCH(bool, success);
    QFETCH(QString, picture);
    QFETCH(QString, tip);
    MenuBar bar;
    QCOMPARE(bar.networkLabel()->toolTip(), QString("Local Network"));
    // The signal carries only the success flag and the bar reads the style from the global, so the
    // style has to be set first.
    gl_net_style = style;
    emit gl_socket.signalsNetworkStateChanged(success);
    QCOMPARE(bar.networkPicture(), picture);
    QCOMPARE(bar.networkLabel()->toolTip(), tip);
    QVERIFY(QFile::exists(picture));
    // Back to 0, because the next row and the later tests share this global.
    gl_net_style = 0;
}

void TestShellMenuBar::faces()
{
    MenuBar bar;
    // Child labels count as visible only once the bar itself is shown.
    bar.show();
    QCOMPARE(bar.height(), 30);
    QVERIFY(bar.projectNameLabel()->isVisible());
    QVERIFY(!bar.pageTitleLabel()->isVisible());
    bar.setHomePage(false);
    QVERIFY(!bar.projectNameLabel()->isVisible());
    QVERIFY(bar.pageTitleLabel()->isVisible());
    QVERIFY(bar.networkLabel()->isVisible());
    // The project name is updated even while its label is hidden, so it is right when the bar
    // returns to the Home face.
    emit gl_socket.signalsProjectStateChanged("Villa");
    QCOMPARE(bar.projectNameLabel()->text(), QString("Villa"));
}

void TestShellMenuBar::shortcuts()
{
    MenuBar bar;
    QSignalSpy requests(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    QSignalSpy closed(&gl_socket, &BroadcastSocket::signalsClosed);
    // Project and network settings go out as signals of the bar itself, not over the bus like the
    // page requests.
    QSignalSpy project(&bar, &MenuBar::signalsProjectSetting);
    QSignalSpy network(&bar, &MenuBar::signalsNetworkSetting);
    bar.labelMessage_pressed();
    bar.labelLog_pressed();
    bar.labelHome_pressed();
    bar.labelRooms_pressed();
    QCOMPARE(requests.size(), 4);
    QCOMPARE(requests.at(0), (QList<QVariant>{"Message", "Message", "", ""}));
    QCOMPARE(requests.at(1), (QList<QVariant>{"Log", "Log", "", ""}));
    QCOMPARE(requests.at(2), (QList<QVariant>{"Home", "Home", "", ""}));
    QCOMPARE(requests.at(3), (QList<QVariant>{"Rooms", "Rooms", "", ""}));
    // The bar passes on the project name it was last told, so the name must arrive before the
    // press.
    emit gl_socket.signalsProjectStateChanged("Villa");
    bar.labelProject_pressed();
    QCOMPARE(project.size(), 1);
    QCOMPARE(project.first().first().toString(), QString("Villa"));
    bar.labelNetwork_pressed();
    QCOMPARE(network.size(), 1);
    bar.pushButtonExit_clicked();
    QCOMPARE(closed.size(), 1);
}

void TestShellMenuBar::backWithoutHistory()
{
    MenuBar bar;
    QSignalSpy requests(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    // Pressed with an empty history and again with Home alone: both times there is no earlier
    // entry, so no request is sent.
    bar.labelBack_pressed();
    emit gl_socket.signalsPageCurrent("Home", "Home", "", "");
    bar.labelBack_pressed();
    QCOMPARE(requests.size(), 0);
    emit gl_socket.signalsPageCurrent("Operate Room", "A-B-C", "4", "1");
    emit gl_socket.signalsPageCurrent("Edit Room", "Edit Room", "4", "1");
    bar.labelBack_pressed(); // nobody switches here: the history stays
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first(), (QList<QVariant>{"Operate Room", "A-B-C", "4", "0"}));
    // Back only asks. The history is cut when the requested page is announced as current, so
    // without a switch all three entries stay.
    QCOMPARE(ids(bar), (QStringList{"Home", "Operate Room", "Edit Room"}));
}

void TestShellMenuBar::backRequest_data()
{
    // The page before the current one, as "id|prm1|prm2", and what Back asks for.
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("request");
    QTest::newRow("stored strings") << "Rooms||" << "Operate Room|4|1" << QStringList{"Rooms", "", ""};
    QTest::newRow("room page kept") << "Operate Room|4|1" << "Energy Detail|4|1"
                                    << QStringList{"Operate Room", "4", "0"};
    // Energy Detail gets its stored prm2 "1" back, while the Operate Room and Moods Information
    // rows get "0" in its place.
    QTest::newRow("device kind kept") << "Energy Detail|4|1" << "Energy Consumption|L1|1-2-3"
                                      << QStringList{"Energy Detail", "4", "1"};
    QTest::newRow("mood form kept") << "Moods Information|5-2|1" << "Diy Command|5|2"
                                    << QStringList{"Moods Information", "5-2", "0"};
}

void TestShellMenuBar::backRequest()
{
    QFETCH(QString, previous);
    QFETCH(QString, current);
    QFETCH(QStringList, request);
    MenuBar bar;
    emit gl_socket.signalsPageCurrent("Home", "Home", "", "");
    for (const QString& entry : {previous, current}) {
        const QStringList p = entry.split('|');
        emit gl_socket.signalsPageCurrent(p[0], p[0], p[1], p[2]);
    }
    // Created after the announcements, so that it records just what Back sends.
    QSignalSpy requests(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    bar.labelBack_pressed();
    QCOMPARE(requests.size(), 1);
    const QList<QVariant> args = requests.first();
    // The name, args[1], is left out of the comparison because the rows do not list it; the loop
    // above used the id as name.
    QCOMPARE((QStringList{args[0].toString(), args[2].toString(), args[3].toString()}), request);
}

void TestShellMenuBar::labelsArePressable()
{
    MenuBar bar;
    bar.resize(1280, 30);
    bar.show();
    // The labels need their final place and size before a click can be aimed at them.
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QSignalSpy requests(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    emit gl_socket.signalsPageCurrent("Home", "Home", "", "");
    emit gl_socket.signalsPageCurrent("Lighting", "Lighting", "", "");
    // The title label is hidden on the Home face, so the bar has to show the page face before the
    // click. Pressing the title works as Back: from Lighting it requests Home.
    bar.setHomePage(false);
    QTest::mouseClick(bar.pageTitleLabel(), Qt::LeftButton);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first(), (QList<QVariant>{"Home", "Home", "", ""}));
    QSignalSpy network(&bar, &MenuBar::signalsNetworkSetting);
    QTest::mouseClick(bar.networkLabel(), Qt::LeftButton);
    QCOMPARE(network.size(), 1);
}

// QTEST_MAIN is enough here, since these tests check none of the high-DPI settings that must
// precede the application object.
QTEST_MAIN(TestShellMenuBar)
#include "tst_shell_menubar.moc"
