// Start-up, main window, page factory and switching, history with Back, notices, shutdown.

#include "ShellTestHome.h"

#include "link/BroadcastSocket.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "shell/MyDialog.h"
#include "shell/PageFactory.h"
#include "shell/Startup.h"
#include "shell/UnlockDlg.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialSnackbar.h"
#include "store/ProjectList.h"
#include "store/StoreGlobals.h"
#include "support/QuietPlatform.h"

#include <QDialog>
#include <QFileInfo>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

// Records the switch signals of the bus and what was visible when each arrived.
class SwitchRecorder : public QObject
{
    Q_OBJECT
public:
    // Takes itself as context object, so the lambdas are disconnected when the recorder dies.
    // Build it after the window it watches, so that it is destroyed first.
    explicit SwitchRecorder(MainWindow* window)
        : window(window)
    {
        connect(&gl_socket, &BroadcastSocket::signalsPageCurrent, this,
                [this](QString id, QString name, QString prm1, QString prm2) {
                    events << QString("current:%1|%2|%3|%4").arg(id, name, prm1, prm2);
                });
        connect(&gl_socket, &BroadcastSocket::signalsPageLeave, this, [this](QString id) {
            // An id without a page is written as "hidden" too, so "visible" proves that the page
            // being left was still on screen when the signal came.
            MyDialog* page = this->window->findPage(id);
            events << QString("leave:%1:%2").arg(id, page && page->isVisible() ? "visible" : "hidden");
        });
        connect(&gl_socket, &BroadcastSocket::signalsStopRefresh, this, [this](bool delay) {
            events << QString("stop:%1:%2").arg(delay ? "true" : "false", visiblePages());
        });
        connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, [this](QString prm1, QString prm2) {
            events << QString("enter:%1|%2:%3").arg(prm1, prm2, visiblePages());
        });
    }

    // isVisible() also needs every ancestor to be shown, so the list is meaningful only while the
    // window is open. Two pages showing at once would appear as "Home,Rooms".
    QString visiblePages() const
    {
        QStringList ids;
        for (MyDialog* page : window->getPages()) {
            if (page->isVisible())
                ids << page->getId();
        }
        return ids.join(",");
    }

    // Not owned. The lambdas follow this pointer when a bus signal arrives, so the window must
    // outlive the recorder.
    MainWindow* window;
    QStringList events;
};

// The page of every id in these tests: the shell's own page with nothing on it.
class PlainPage : public MyDialog
{
    Q_OBJECT
public:
    PlainPage(QString id, QString name, QWidget* parent)
        : MyDialog(id, name, parent)
    {
    }
};

// A page class registered in place of the plain one.
class CountingPage : public MyDialog
{
    Q_OBJECT
public:
    CountingPage(QString id, QString name, QWidget* parent)
        : MyDialog(id, name, parent)
    {
        ++built;
        connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &CountingPage::slotsPageEnter);
    }
    void slotsPageEnter(QString prm1, QString prm2)
    {
        // The signal names no page, so a built page also hears the enter of others. Being visible
        // tells it that the call is meant for it, which works because the new page is shown before
        // signalsPageEnter is sent.
        if (!isVisible())
            return;
        entered << prm1 + "|" + prm2;
    }
    // Static, so it counts across windows and tells a reused page from one built again. A test
    // sets it to 0 before counting.
    static int built;
    QStringList entered;
};
int CountingPage::built = 0;

// A page taller than any screen.
class TallPage : public MyDialog
{
    Q_OBJECT
public:
    TallPage(QString id, QString name, QWidget* parent)
        : MyDialog(id, name, parent)
    {
        // The minimum height keeps the page from being squeezed to fit, so a scroll range has to
        // appear.
        setMinimumHeight(3000);
    }
};

// QtTest runs the private slots in declaration order, initTestCase() first, with
// switchOrder_data() feeding switchOrder(). The tests share the bus gl_socket, the page table of
// PageFactory and the home, while each test builds its own MainWindow. A test that swaps a page
// class must register PlainPage again before it ends, or later tests would get the wrong page.
class TestShellMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startUp();
    void pageTable();
    void switchOrder_data();
    void switchOrder();
    void pagesCreatedOnceAndKept();
    void unknownIdChangesNothing();
    void registeredClassIsBuilt();
    void backWalksHistory();
    void pageAreaScrolls();
    void settingBehindLock();
    void noticesInSnackbar();
    void exitClosesAndStopsTimers();

private:
    // Sends the signal that the menu bar's shortcuts send. Delivery within one thread is direct,
    // so the switch is complete on return and can be checked at once.
    void request(const QString& id, const QString& name, const QString& prm1 = QString(),
                 const QString& prm2 = QString())
    {
        emit gl_socket.signalsPageIdChanged(id, name, prm1, prm2);
    }

    std::unique_ptr<ShellTestHome> home;
};

void TestShellMainWindow::initTestCase()
{
    quietPlatformNotes();
    // The shell alone has no page classes: every id gets a plain page.
    for (const QString& id : PageFactory::pageIds())
        QVERIFY(PageFactory::registerPage(id, PageFactory::creator<PlainPage>()));
    // The home must exist before prepareApplication() runs, since the project files are then
    // looked for below its path. If a check here fails, QtTest skips the tests that follow.
    home = std::make_unique<ShellTestHome>();
    QVERIFY(prepareApplication());
    QVERIFY(QFileInfo::exists(home->path() + "/app/database/project.xml"));
    QVERIFY(QFileInfo::exists(home->path() + "/app/database/Home/Home.db3"));
}

void TestShellMainWindow::startUp()
{
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_EnableHighDpiScaling));
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_UseHighDpiPixmaps));
    QCOMPARE(QGuiApplication::highDpiScaleFactorRoundingPolicy(), Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QCOMPARE(QCoreApplication::organizationName(), QString("OVU"));
    QCOMPARE(QCoreApplication::applicationName(), QString("RUR"));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(screen_cx, screen.width());
    QCOMPARE(screen_cy, screen.height());
    QCOMPARE(gl_curPath, home->path() + "/app");
    QString subId;
    getConfig("address", "subId", subId);
    QCOMPARE(subId, QString("1"));
    // Differs from the 0 expected further down, so that check can pass only if building the window
    // sets the style.
    gl_net_style = 7;
    // The window announces its first page and its states while it is being built, so the spies
    // have to be listening before that.
    QSignalSpy current(&gl_socket, &BroadcastSocket::signalsPageCurrent);
    QSignalSpy enter(&gl_socket, &BroadcastSocket::signalsPageEnter);
    QSignalSpy project(&gl_socket, &BroadcastSocket::signalsProjectStateChanged);
    QSignalSpy network(&gl_socket, &BroadcastSocket::signalsNetworkStateChanged);
    QSignalSpy open(&gl_socket, &BroadcastSocket::signalsNetworkOpen);

    MainWindow window;
    QVERIFY(window.isVisible());
    QVERIFY(window.windowState() & Qt::WindowFullScreen);
    QCOMPARE(window.windowTitle(), QString("RUR"));
    QCOMPARE(window.getPages().size(), 1);
    QCOMPARE(window.getPages().first()->getId(), QString("Home"));
    QVERIFY(window.getPages().first()->isVisible());
    QVERIFY(window.getMessageBar()->isVisible());

    QCOMPARE(current.size(), 1);
    QCOMPARE(current.first().at(0).toString(), QString("Home"));
    // The first page is announced as current but not entered, because no switch took place. A page
    // that does its work on signalsPageEnter gets no call at start-up.
    QCOMPARE(enter.size(), 0);
    QCOMPARE(project.size(), 1);
    QCOMPARE(project.first().at(0).toString(), QString("Home"));
    QCOMPARE(network.size(), 1);
    QCOMPARE(network.first().at(0).toBool(), false);
    QCOMPARE(open.size(), 1);
    // No "network_type" in a fresh project: local network.
    QCOMPARE(gl_net_style, 0);

    QCOMPARE(window.getMenuBar()->currentPage().id, QString("Home"));
    QCOMPARE(window.getMenuBar()->history().size(), 1);
    QCOMPARE(window.getMenuBar()->projectNameLabel()->text(), QString("Home"));
    QVERIFY(window.getSwitchTimer().isActive());
    QCOMPARE(window.getSwitchTimer().interval(), 1000);
}

void TestShellMainWindow::pageTable()
{
    QStringList ids = PageFactory::pageIds();
    QCOMPARE(ids.size(), 48);
    QCOMPARE(ids.first(), QString("Home"));
    QCOMPARE(ids.last(), QString("RUR"));
    QStringList unique = ids;
    QCOMPARE(unique.removeDuplicates(), 0);
    // The table keeps the class name apart from the registered creator: it answers
    // "PageRoomOperate" although PlainPage is registered for this id.
    QCOMPARE(PageFactory::className("Operate Room"), QString("PageRoomOperate"));
    QCOMPARE(PageFactory::className("RUR"), QString("PageDeviceOperateBMS"));
    // Ids are compared with case, so "home" is unknown and gives an empty name. registerPage()
    // likewise turns down an id that is not in the table.
    QCOMPARE(PageFactory::className("home"), QString());
    QVERIFY(!PageFactory::registerPage("No Such Page", PageFactory::creator<PlainPage>()));

    MainWindow window;
    // The window already holds Home, so the first request adds no page but changes its name to
    // "Home title". The other 47 ids add one page each, which gives 48 in table order.
    for (const QString& id : ids)
        request(id, id + " title");
    QCOMPARE(window.getPages().size(), 48);
    for (int i = 0; i < ids.size(); ++i) {
        MyDialog* page = window.getPages().at(i);
        QCOMPARE(page->getId(), ids.at(i));
        QCOMPARE(page->getName(), ids.at(i) + " title");
        QCOMPARE(page->isVisible(), i == ids.size() - 1);
    }
}

// The rows fix the order of a switch: the new page is announced, the old one is told to leave
// while still on screen, the pages are swapped, signalsStopRefresh goes out, and last the new page
// is entered with its parameters.
void TestShellMainWindow::switchOrder_data()
{
    QTest::addColumn<QStringList>("requests"); // "id|name|prm1|prm2" each
    QTest::addColumn<QStringList>("expected"); // events of the last request
    QTest::addColumn<QString>("visible");

    QTest::newRow("home to rooms") << QStringList{"Rooms|Rooms||"}
                                   << QStringList{"current:Rooms|Rooms||", "leave:Home:visible", "stop:false:Rooms",
                                                  "enter:|:Rooms"}
                                   << "Rooms";
    QTest::newRow("operate room to edit room")
        << QStringList{"Operate Room|R-F-K|3|1", "Edit Room|Edit Room|3|1"}
        << QStringList{"current:Edit Room|Edit Room|3|1", "leave:Operate Room:visible", "stop:false:Edit Room",
                       "enter:3|1:Edit Room"}
        << "Edit Room";
    // No page is left when the requested one is already showing, so there is no "leave" event. The
    // new name and the parameters x and y still go through.
    QTest::newRow("same page again") << QStringList{"Log|Log||", "Log|Other name|x|y"}
                                     << QStringList{"current:Log|Other name|x|y", "stop:false:Log", "enter:x|y:Log"}
                                     << "Log";
    QTest::newRow("back to home") << QStringList{"Message|Message||", "Home|Home||"}
                                  << QStringList{"current:Home|Home||", "leave:Message:visible", "stop:false:Home",
                                                 "enter:|:Home"}
                                  << "Home";
}

void TestShellMainWindow::switchOrder()
{
    QFETCH(QStringList, requests);
    QFETCH(QStringList, expected);
    QFETCH(QString, visible);

    MainWindow window;
    SwitchRecorder recorder(&window);
    for (const QString& r : requests) {
        // Earlier requests just bring the window to the page that is then left, so their events
        // are thrown away.
        recorder.events.clear();
        // split() keeps empty parts, so "Rooms|Rooms||" gives four fields, the last two empty. A
        // row with fewer than three bars would make f.at(3) run past the end.
        const QStringList f = r.split('|');
        request(f.at(0), f.at(1), f.at(2), f.at(3));
    }
    QCOMPARE(recorder.events, expected);
    QCOMPARE(recorder.visiblePages(), visible);
    QCOMPARE(window.findPage(visible)->getName(), requests.last().split('|').at(1));
    const bool onHome = visible == "Home";
    QCOMPARE(window.getMessageBar()->isVisible(), onHome);
    QCOMPARE(window.getMenuBar()->pageTitleLabel()->isVisible(), !onHome);
    QCOMPARE(window.getMenuBar()->projectNameLabel()->isVisible(), onHome);
}

void TestShellMainWindow::pagesCreatedOnceAndKept()
{
    MainWindow window;
    const QStringList sequence{"Rooms", "Lighting", "Rooms", "Home", "Lighting", "AC", "Lighting"};
    for (const QString& id : sequence)
        request(id, id);
    QCOMPARE(window.getPages().size(), 4);
    QStringList ids;
    for (MyDialog* page : window.getPages())
        ids << page->getId();
    // The list is in order of creation, not of last use: Lighting was requested last but stays
    // third.
    QCOMPARE(ids, (QStringList{"Home", "Rooms", "Lighting", "AC"}));
    // A QPointer turns null when its object is deleted, so a page thrown away and rebuilt is
    // caught even if the new one gets the same address.
    QPointer<MyDialog> rooms = window.findPage("Rooms");
    request("Home", "Home");
    request("Rooms", "Rooms");
    QVERIFY(rooms);
    QCOMPARE(window.findPage("Rooms"), rooms.data());
    QCOMPARE(window.getPages().size(), 4);
    // Every page is a child of the page area, not a window of its own.
    for (MyDialog* page : window.getPages())
        QVERIFY(!page->isWindow());
}

void TestShellMainWindow::unknownIdChangesNothing()
{
    MainWindow window;
    request("Rooms", "Rooms");
    SwitchRecorder recorder(&window);
    QSignalSpy ids(&gl_socket, &BroadcastSocket::signalsPageRemoveMoodsInformation);
    const QList<PageHistoryEntry> history = window.getMenuBar()->history();

    // This demands the message as well as muting it: QtTest fails the test if no matching debug
    // line comes.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("unknown page id.*rooms"));
    request("rooms", "rooms");
    QCOMPARE(recorder.events, QStringList());
    QCOMPARE(recorder.visiblePages(), QString("Rooms"));
    QCOMPARE(window.getPages().size(), 2);
    QCOMPARE(window.getMenuBar()->currentPage().id, QString("Rooms"));
    QCOMPARE(window.getMenuBar()->history().size(), history.size());
    // The menu bar sends this signal when a page is announced and Moods Information is not in the
    // history. A count of 0 confirms that the bar was not told of the bad id.
    QCOMPARE(ids.size(), 0);
}

void TestShellMainWindow::registeredClassIsBuilt()
{
    CountingPage::built = 0;
    // The id already has PlainPage from initTestCase(), and a second registration replaces it. It
    // must come before the request, because the class is chosen when the page is first built.
    QVERIFY(PageFactory::registerPage("Light Schedule", PageFactory::creator<CountingPage>()));
    {
        MainWindow window;
        request("Light Schedule", "Light Schedule", "5", "");
        request("Home", "Home");
        request("Light Schedule", "Light Schedule", "6", "");
        QCOMPARE(CountingPage::built, 1);
        auto* page = qobject_cast<CountingPage*>(window.findPage("Light Schedule"));
        QVERIFY(page);
        // Of the three requests two are for this page: it is built once, entered with "5|" and
        // "6|", and skips the enter of Home in between because it is hidden then.
        QCOMPARE(page->entered, (QStringList{"5|", "6|"}));
        QVERIFY(!qobject_cast<PlainPage*>(page));
        QVERIFY(qobject_cast<PlainPage*>(window.findPage("Home")));
    }
    // The id stays in the table but has no class now, so create() returns null until PlainPage is
    // registered again below.
    PageFactory::unregisterPage("Light Schedule");
    QVERIFY(!PageFactory::isRegistered("Light Schedule"));
    QVERIFY(!PageFactory::create("Light Schedule", "Light Schedule"));
    QVERIFY(PageFactory::registerPage("Light Schedule", PageFactory::creator<PlainPage>()));
}

void TestShellMainWindow::backWalksHistory()
{
    MainWindow window;
    MenuBar* bar = window.getMenuBar();
    QSignalSpy requests(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    auto historyIds = [bar] {
        QStringList ids;
        for (const PageHistoryEntry& e : bar->history())
            ids << e.id + ":" + e.prm2;
        return ids;
    };
    request("Rooms", "Rooms");
    request("Operate Room", "R-F-K", "3", "1");
    request("Edit Room", "Edit Room", "3", "1");
    request("Light Information", "Light Information", "9", "3");
    QCOMPARE(historyIds(), (QStringList{"Home:", "Rooms:", "Operate Room:1", "Edit Room:1", "Light Information:3"}));

    requests.clear();
    // Back itself only requests the entry before the current one. The window then switches and
    // announces that page, and the bar cuts its history at the repeated id. So Light Information
    // falls out and the stored prm2 of Edit Room goes from "1" to "0".
    bar->labelBack_pressed(); // back to Edit Room: prm2 "0"
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first(), (QList<QVariant>{"Edit Room", "Edit Room", "3", "0"}));
    QCOMPARE(window.findPage("Edit Room")->isVisible(), true);
    QCOMPARE(historyIds(), (QStringList{"Home:", "Rooms:", "Operate Room:1", "Edit Room:0"}));

    bar->labelBack_pressed(); // Operate Room: prm2 "0"
    QCOMPARE(requests.last(), (QList<QVariant>{"Operate Room", "R-F-K", "3", "0"}));
    QCOMPARE(historyIds(), (QStringList{"Home:", "Rooms:", "Operate Room:0"}));

    bar->labelBack_pressed(); // Rooms with its stored strings
    QCOMPARE(requests.last(), (QList<QVariant>{"Rooms", "Rooms", "", ""}));
    QCOMPARE(historyIds(), (QStringList{"Home:", "Rooms:"}));

    emit gl_socket.signalsPageBack(3); // the panic page's Back goes the same way
    QCOMPARE(requests.last(), (QList<QVariant>{"Home", "Home", "", ""}));
    QCOMPARE(historyIds(), (QStringList{"Home:"}));
    QVERIFY(window.findPage("Home")->isVisible());

    requests.clear();
    bar->labelBack_pressed(); // first entry: nothing
    emit gl_socket.signalsPageBack(3);
    QCOMPARE(requests.size(), 0);

    // The four restarting pages sit right behind Home.
    request("Setting", "Setting");
    request("Network Setting", "Network Setting");
    // Rooms drops everything behind Home before it is added, so Back no longer leads to either
    // settings page.
    request("Rooms", "Rooms");
    QCOMPARE(historyIds(), (QStringList{"Home:", "Rooms:"}));
    // A page announced again replaces its entry and drops what follows.
    request("Operate Room", "A", "1", "1");
    request("Energy Detail", "Light Detail", "1", "0");
    // The history is now Home, Rooms, Operate Room, Energy Detail. The repeated id is found in
    // third place, so Energy Detail goes and the entry takes the new name and parameters.
    request("Operate Room", "B", "2", "1");
    QCOMPARE(historyIds(), (QStringList{"Home:", "Rooms:", "Operate Room:1"}));
    QCOMPARE(bar->history().last().name, QString("B"));
    QCOMPARE(bar->pageTitleLabel()->text(), QString("B"));
}

void TestShellMainWindow::pageAreaScrolls()
{
    QVERIFY(PageFactory::registerPage("About", PageFactory::creator<TallPage>()));
    {
        MainWindow window;
        request("About", "About");
        // The scroll range comes from the layout, which runs on events, so the window must be
        // exposed and pending events handled before it is read.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        QtMaterialCanvas* canvas = window.findChild<QtMaterialCanvas*>();
        QVERIFY(canvas);
        QVERIFY(canvas->verticalScrollBar()->maximum() > 0);
        QCOMPARE(window.getMenuBar()->mapTo(&window, QPoint(0, 0)).y(), 0);
        QVERIFY(window.getMenuBar()->isVisible());
        QCOMPARE(window.getMenuBar()->height(), 30);
        QVERIFY(canvas->height() < 3000);
    }
    QVERIFY(PageFactory::registerPage("About", PageFactory::creator<PlainPage>()));
}

void TestShellMainWindow::settingBehindLock()
{
    MainWindow window;
    MenuBar* bar = window.getMenuBar();
    // Brings the lock back after 200 ms, so that the test can wait for it.
    bar->setUnlockInterval(200);

    // A dialog that is not answered would block: close any that stays open.
    QTimer guard;
    // Fires inside the dialog's own event loop, which is what runs while a modal dialog holds up
    // the test.
    connect(&guard, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    guard.start(2000);

    // Queue the answer before the press, because the dialog asks for it during
    // labelSetting_pressed(). A refused answer must leave both the lock and the page as they were.
    UnlockDlg::answerNext("wrong");
    bar->labelSetting_pressed();
    QVERIFY(!bar->isUnlocked());
    QCOMPARE(bar->currentPage().id, QString("Home"));

    UnlockDlg::answerNext("kub304");
    bar->labelSetting_pressed();
    QVERIFY(bar->isUnlocked());
    QCOMPARE(bar->currentPage().id, QString("Setting"));
    QVERIFY(window.findPage("Setting")->isVisible());
    QCOMPARE(bar->getUnlockTimer().interval(), 200);

    // Unlocked: opens without asking (no answer queued).
    request("Home", "Home");
    bar->labelSetting_pressed();
    QCOMPARE(bar->currentPage().id, QString("Setting"));

    // The lock returns on a timer, so the event loop has to run here. 1500 ms leaves a wide margin
    // over the 200 ms interval.
    QTRY_VERIFY_WITH_TIMEOUT(!bar->isUnlocked(), 1500);
    QVERIFY(!bar->getUnlockTimer().isActive());
    UnlockDlg::clearAnswers();
}

void TestShellMainWindow::noticesInSnackbar()
{
    MainWindow window;
    emit gl_socket.signalsInformation("Light 1 lost connection");
    QCOMPARE(window.notices()->messages().count("Light 1 lost connection"), 1);
    // The window object lives on after close(), so this shows that closing, not destruction, ends
    // the taking of notices.
    window.close();
    emit gl_socket.signalsInformation("dropped");
    QVERIFY(!window.notices()->messages().contains("dropped"));
}

void TestShellMainWindow::exitClosesAndStopsTimers()
{
    MainWindow window;
    QVERIFY(window.getSwitchTimer().isActive());
    // A window of its own left open (such as the alarm pop-up) goes too, so the program ends.
    QDialog popup;
    popup.show();
    QSignalSpy closed(&gl_socket, &BroadcastSocket::signalsClosed);
    // Called by name through the meta-object, so the method must stay a slot or be invokable. In
    // the same thread the call is direct, and the checks can follow at once.
    QMetaObject::invokeMethod(window.getMenuBar(), "pushButtonExit_clicked");
    QCOMPARE(closed.size(), 1);
    QVERIFY(!window.isVisible());
    QVERIFY(!popup.isVisible());
    // The closed window still exists, so a timer left running would go on firing.
    QVERIFY(!window.getSwitchTimer().isActive());
    QVERIFY(!window.getConnectTimer().isActive());
}

// Started like rur: the high-DPI attributes before the application object.
int main(int argc, char** argv)
{
    // QTEST_MAIN would create the application itself and leave no place for this call, hence a
    // separate main(). startUp() checks the result.
    setHighDpiAttributes();
    QApplication app(argc, argv);
    TestShellMainWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_shell_mainwindow.moc"
