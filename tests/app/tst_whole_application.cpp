// The whole application on the demonstration house against the simulator's default devices:
// start-up as rur starts, then every page reached from the menu bar and the pages' own
// buttons, each showing its live values, and Back returning along the history.

#include <QAbstractAnimation>
#include <QApplication>
#include <QGridLayout>
#include <QTemporaryDir>
#include <QtTest>

#include "DemoHouseStart.h"
#include "link/BroadcastSocket.h"
#include "shell/MainWindow.h"
#include "shell/ManagerItem.h"
#include "shell/MenuBar.h"
#include "shell/MyDialog.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "shell/DetailItem.h"
#include "shell/DynamicWidget.h"
#include "shell/UnlockDlg.h"
#include "shell/PageFactory.h"
#include "shell/app/AppWiring.h"
#include "sim/demo/DemoProject.h"
#include "store/ProjectList.h"

#include "operate/PageEnergyDetail.h"
#include "operate/PageHome.h"
#include "operate/PageRooms.h"
#include "support/QuietPlatform.h"

namespace
{
// The bus address (subnet 1) each device category page talks to.
struct CategoryDevice
{
    // Page id, spelled exactly as in PageHome::categoryCaptions(), because categoryPagesFromHome()
    // matches the two as strings.
    const char* page;
    int device;
};
// A caption without an entry here is still opened and checked for its class, but no bus traffic is
// demanded of it.
const CategoryDevice kCategoryDevices[] = {
    {"Lighting", 10}, {"AC", 20},           {"Floor Heat", 30},      {"Energy Meter", 35},
    {"Health Sensor", 45}, {"RUR", 50},     {"Water Manager", 60},   {"Weather Station", 65},
    {"Security", 70},
};
} // namespace

// Qt Test runs the private slots in the order declared, and they share one window and one
// simulated bus, so the page, history and received frames of one test carry over into the next.
// Tests that depend on a starting page therefore go there first, and bus checks count only frames
// after a remembered position.
class WholeApplication : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyPageIdHasItsPage();
    void startsOnTheDemoHouse();
    void idleHomeRunsNoAnimation();
    void categoryPagesFromHome();
    void roomsAndRoomTabs();
    void menuBarPagesAndBack();
    void energyOfTheLivingRoomLights();
    void everyPageOpens_data();
    void everyPageOpens();

private:
    // The menu bar's record of the current page is the reference for navigation; currentPage()
    // turns the same id into the widget.
    QString currentId() const { return m_window->getMenuBar()->currentPage().id; }
    MyDialog* currentPage() const { return m_window->findPage(currentId()); }
    bool framesTo(int device, int since) const;
    void open(const QString& id, const QString& prm1 = QString(), const QString& prm2 = QString());

    // Declared before the bus so that it is destroyed after it; the directory is deleted with this
    // object, once cleanupTestCase() has closed the database.
    QTemporaryDir m_dir;
    BusSimulator m_bus;
    // Owned by the test: null until initTestCase() creates it, deleted in cleanupTestCase().
    MainWindow* m_window = nullptr;
};

// True when a frame at index since or later went to the device on subnet 1. Take since from
// receivedCount() before the action: with 12 frames received so far, the scan starts at index 12,
// so older requests to the same device cannot satisfy the check.
bool WholeApplication::framesTo(int device, int since) const
{
    const QList<SimFrame> frames = m_bus.received();
    for (int i = since; i < frames.size(); ++i) {
        if (frames[i].targetSubnet == 1 && frames[i].targetDevice == device)
            return true;
    }
    return false;
}

void WholeApplication::open(const QString& id, const QString& prm1, const QString& prm2)
{
    // The id fills both of the first two arguments. Nothing is checked here, so callers wait for
    // currentId() to change before they touch the page.
    emit gl_socket.signalsPageIdChanged(id, id, prm1, prm2);
}

void WholeApplication::initTestCase()
{
    quietPlatformNotes();
    QVERIFY(m_dir.isValid());
    // What rur-sim --demo does, then the simulator with its default devices, then what
    // rur --simulator does.
    QString error;
    // A failure in initTestCase() makes Qt Test skip all the test functions, so none of them runs
    // without a project or a bus.
    QVERIFY2(startDemoHouse(m_dir.path(), m_bus, &error), qPrintable(error));
    wireApplication();
    m_window = new MainWindow(nullptr);
    wireWindow(*m_window);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void WholeApplication::cleanupTestCase()
{
    // The window and its pages go first, while the socket and the database are still open.
    delete m_window;
    m_window = nullptr;
    gl_socket.closeSocket();
    gl_sqlite3db.close();
}

void WholeApplication::everyPageIdHasItsPage()
{
    for (const QString& id : PageFactory::pageIds())
        QVERIFY2(PageFactory::isRegistered(id), qPrintable(id + " has no page"));
}

void WholeApplication::startsOnTheDemoHouse()
{
    QCOMPARE(currentProjectName(), QString(DemoProject::kName));
    QTRY_COMPARE(currentId(), QString("Home"));
    QVERIFY(m_window->getMenuBar()->projectNameLabel()->text().contains(DemoProject::kName));
}

// Nothing moves on the idle home page, so no animation may keep the program waking up.
void WholeApplication::idleHomeRunsNoAnimation()
{
    QTRY_COMPARE(currentId(), QString("Home"));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QStringList running;
    // findChildren() descends only through QObject parents, so each top-level window needs to be a
    // root beside the application object.
    QList<QObject*> roots{qApp};
    for (QWidget* window : QApplication::topLevelWidgets())
        roots << window;
    for (QObject* root : roots) {
        for (QAbstractAnimation* animation : root->findChildren<QAbstractAnimation*>()) {
            if (animation->state() != QAbstractAnimation::Running)
                continue;
            // An animation's parent may be a plain object, so climb to the nearest widget to give
            // the failure message a useful name; "nothing" means the chain ended without one.
            QObject* owner = animation->parent();
            while (owner && !owner->isWidgetType())
                owner = owner->parent();
            running << QString("%1 of %2").arg(animation->metaObject()->className(),
                                               owner ? owner->metaObject()->className() : "nothing");
        }
    }
    QVERIFY2(running.isEmpty(), qPrintable(running.join(", ")));
}

void WholeApplication::categoryPagesFromHome()
{
    m_window->getMenuBar()->labelHome_pressed();
    QTRY_COMPARE(currentId(), QString("Home"));
    auto* home = qobject_cast<PageHome*>(currentPage());
    QVERIFY(home);
    const QStringList captions = PageHome::categoryCaptions();
    // Checked before the loop, which uses one index for both the captions and the grid items.
    QCOMPARE(home->categoryGrid()->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i) {
        // Taken before the press, so that only requests caused by opening this page count.
        const int since = m_bus.receivedCount();
        QWidget* tile = home->categoryGrid()->itemAt(i)->widget();
        QVERIFY(tile);
        auto* dynamic = qobject_cast<DynamicWidget*>(tile);
        QVERIFY(dynamic);
        // The page canvases' kinetic scrolling holds synthetic presses back; the tile's own
        // press signal stands for the finger.
        emit dynamic->signalsPressed();
        // A tile's caption doubles as the id of the page it opens.
        QTRY_COMPARE(currentId(), captions[i]);
        QCOMPARE(currentPage()->metaObject()->className(), qPrintable(PageFactory::className(captions[i])));
        for (const CategoryDevice& c : kCategoryDevices) {
            if (captions[i] == c.page)
                QTRY_VERIFY2_WITH_TIMEOUT(framesTo(c.device, since), qPrintable(captions[i] + " asked nothing"),
                                          5000);
        }
        // Back returns home.
        m_window->getMenuBar()->labelBack_pressed();
        QTRY_COMPARE(currentId(), QString("Home"));
    }
}

void WholeApplication::roomsAndRoomTabs()
{
    m_window->getMenuBar()->labelRooms_pressed();
    QTRY_COMPARE(currentId(), QString("Rooms"));
    auto* rooms = qobject_cast<PageRooms*>(currentPage());
    QVERIFY(rooms);
    // Waiting for the four tiles also guarantees that at(0) below exists.
    QTRY_COMPARE(rooms->tiles().size(), 4);
    const int since = m_bus.receivedCount();
    // The signal names the room itself, so the living room opens whichever room the first tile
    // shows.
    emit rooms->tiles().at(0)->signalsEdit(ManagerItemRoom, DemoProject::kLivingRoom);
    QTRY_COMPARE(currentId(), QString("Operate Room"));
    // The living room's lighting tab asks the light module.
    QTRY_VERIFY_WITH_TIMEOUT(framesTo(10, since), 5000);
    m_window->getMenuBar()->labelBack_pressed();
    QTRY_COMPARE(currentId(), QString("Rooms"));
}

void WholeApplication::menuBarPagesAndBack()
{
    MenuBar* bar = m_window->getMenuBar();
    bar->labelHome_pressed();
    QTRY_COMPARE(currentId(), QString("Home"));
    bar->labelMessage_pressed();
    QTRY_COMPARE(currentId(), QString("Message"));
    bar->labelLog_pressed();
    QTRY_COMPARE(currentId(), QString("Log"));
    // Message, Log, Setting and Rooms each start the history again after Home.
    bar->labelBack_pressed();
    // The visits were Home, Message, Log, yet one Back lands on Home and not on Message.
    QTRY_COMPARE(currentId(), QString("Home"));
    bar->slotsUnlock();
    UnlockDlg::answerNext("kub304"); // the default lock password
    bar->labelSetting_pressed();
    QTRY_COMPARE(currentId(), QString("Setting"));
    // From here the history grows to Home, Setting, Rooms Manager, Edit Room, and the three Back
    // presses below undo it one page at a time.
    open("Rooms Manager");
    QTRY_COMPARE(currentId(), QString("Rooms Manager"));
    open("Edit Room", QString::number(DemoProject::kKitchen), "1");
    QTRY_COMPARE(currentId(), QString("Edit Room"));
    // Back walks the history the other way.
    bar->labelBack_pressed();
    QTRY_COMPARE(currentId(), QString("Rooms Manager"));
    bar->labelBack_pressed();
    QTRY_COMPARE(currentId(), QString("Setting"));
    bar->labelBack_pressed();
    QTRY_COMPARE(currentId(), QString("Home"));
}

void WholeApplication::energyOfTheLivingRoomLights()
{
    // The lighting tab's energy icon opens the room's energy channels (light type "0").
    open("Energy Detail", QString::number(DemoProject::kLivingRoom), "0");
    QTRY_COMPARE(currentId(), QString("Energy Detail"));
    auto* detail = qobject_cast<PageEnergyDetail*>(currentPage());
    QVERIFY(detail);
    // The three living room lights on the module that keeps energy data.
    QTRY_COMPARE(detail->rows().size(), 3);
    // Remembered before the click, so frames from earlier lighting pages do not count for device
    // 10.
    const int since = m_bus.receivedCount();
    // The page canvas's kinetic scrolling holds synthetic presses back: the button's own click.
    detail->rows().first()->flatButton()->click();
    QTRY_COMPARE(currentId(), QString("Energy Consumption"));
    QTRY_VERIFY_WITH_TIMEOUT(framesTo(10, since), 5000);
    m_window->getMenuBar()->labelBack_pressed();
    QTRY_COMPARE(currentId(), QString("Energy Detail"));
}

void WholeApplication::everyPageOpens_data()
{
    QTest::addColumn<QString>("prm1");
    QTest::addColumn<QString>("prm2");
    const QString living = QString::number(DemoProject::kLivingRoom);
    for (const QString& id : PageFactory::pageIds()) {
        // Ids not named below open with both parameters empty. A new page that needs a room or
        // channel must get its own branch.
        QString prm1, prm2;
        if (id == "Operate Room" || id == "Edit Room") {
            prm1 = living;
            prm2 = "1";
        } else if (id == "Operate Room 3D View") {
            prm1 = living;
        } else if (id == "Energy Detail") {
            prm1 = living;
            prm2 = "0";
        } else if (id == "Energy Consumption") {
            prm1 = "Ceiling";
            prm2 = "1-10-1";
        } else if (id == "Project Information") {
            prm1 = DemoProject::kName;
        }
        // The page id is the row's tag, which everyPageOpens() reads back as the page to open.
        QTest::newRow(qPrintable(id)) << prm1 << prm2;
    }
}

void WholeApplication::everyPageOpens()
{
    QFETCH(QString, prm1);
    QFETCH(QString, prm2);
    const QString id = QString::fromLatin1(QTest::currentDataTag());
    // Done for every row, so that a row can also be run alone, without the unlocking in
    // menuBarPagesAndBack().
    m_window->getMenuBar()->slotsUnlock();
    open(id, prm1, prm2);
    QTRY_COMPARE(currentId(), id);
    MyDialog* page = currentPage();
    QVERIFY(page);
    // Both sides are C strings, which QCOMPARE compares by content, not by address.
    QCOMPARE(page->metaObject()->className(), qPrintable(PageFactory::className(id)));
    QVERIFY(page->isVisible());
}

// The .moc include that follows is required because the Q_OBJECT class is defined in a source file
// instead of a header.
QTEST_MAIN(WholeApplication)
#include "tst_whole_application.moc"
