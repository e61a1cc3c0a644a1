// The whole application on a 1024 x 600 wall panel (the demonstration house against the
// simulator's default devices): every category tile of the home page can be scrolled into
// view and pressed, and opens its page.

#include <QApplication>
#include <QGridLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QScroller>
#include <QTemporaryDir>
#include <QtTest>

#include "DemoHouseStart.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "operate/PageHome.h"
#include "shell/DynamicWidget.h"
#include "shell/HomeManagerItem.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "shell/MyDialog.h"
#include "shell/PageFactory.h"
#include "shell/app/AppWiring.h"

class SmallScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyCategoryTilePressedOpensItsPage();

private:
    QString currentId() const { return m_window->getMenuBar()->currentPage().id; }
    MyDialog* currentPage() const { return m_window->findPage(currentId()); }

    QTemporaryDir m_dir;
    BusSimulator m_bus;
    MainWindow* m_window = nullptr;
};

void SmallScreen::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(startDemoHouse(m_dir.path(), m_bus, &error), qPrintable(error));
    // A 1024 x 600 panel.
    screen_cx = 1024;
    screen_cy = 600;
    wireApplication();
    m_window = new MainWindow(nullptr);
    wireWindow(*m_window);
    m_window->setWindowState(Qt::WindowNoState);
    m_window->setGeometry(0, 0, screen_cx, screen_cy);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QTRY_COMPARE(m_window->size(), QSize(1024, 600));
}

void SmallScreen::cleanupTestCase()
{
    delete m_window;
    m_window = nullptr;
    gl_socket.closeSocket();
    gl_sqlite3db.close();
}

void SmallScreen::everyCategoryTilePressedOpensItsPage()
{
    m_window->getMenuBar()->labelHome_pressed();
    QTRY_COMPARE(currentId(), QString("Home"));
    auto* home = qobject_cast<PageHome*>(currentPage());
    QVERIFY(home);
    QtMaterialCanvas* area = home->categoryArea();
    const QStringList captions = PageHome::categoryCaptions();
    QCOMPARE(home->categoryGrid()->count(), captions.size());
    // The strip gave up height: a full row of tiles shows.
    QTRY_VERIFY(area->viewport()->height() >= 192);
    QVERIFY(home->stripArea()->height() < home->homeStrip()->height());

    for (int i = 0; i < captions.size(); ++i) {
        QWidget* tile = home->categoryGrid()->itemAt(i)->widget();
        QVERIFY(tile);
        // Scrolled into view (a flick left over from the last press may still move the area).
        auto inView = [area, tile] {
            QScroller::scroller(area->viewport())->stop();
            area->ensureWidgetVisible(tile, 0, 0);
            QCoreApplication::processEvents();
            const QRect inViewport(tile->mapTo(area->viewport(), QPoint(0, 0)), tile->size());
            return area->viewport()->rect().contains(inViewport);
        };
        QTRY_VERIFY2_WITH_TIMEOUT(inView(), qPrintable(captions[i]), 5000);
        const QRect inWindow(tile->mapTo(m_window, QPoint(0, 0)), tile->size());
        QVERIFY2(m_window->rect().contains(inWindow), qPrintable(captions[i]));
        const QPoint centre = inWindow.center();
        QCOMPARE(m_window->childAt(centre) == tile || tile->isAncestorOf(m_window->childAt(centre)), true);

        // Pressed and released on the tile. The canvas's kinetic scrolling replays a press at
        // its screen position, and the test platform's screen is 800 pixels wide: a tile beyond
        // it is pressed through its press signal instead.
        const QPoint local = tile->rect().center();
        if (QGuiApplication::primaryScreen()->geometry().contains(tile->mapToGlobal(local))) {
            QMouseEvent press(QEvent::MouseButtonPress, local, tile->mapToGlobal(local), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(tile, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, local, tile->mapToGlobal(local), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(tile, &release);
        } else {
            auto* dynamic = qobject_cast<DynamicWidget*>(tile);
            QVERIFY(dynamic);
            emit dynamic->signalsPressed();
        }
        QTRY_COMPARE_WITH_TIMEOUT(currentId(), captions[i], 10000);
        QCOMPARE(currentPage()->metaObject()->className(), qPrintable(PageFactory::className(captions[i])));
        m_window->getMenuBar()->labelBack_pressed();
        QTRY_COMPARE(currentId(), QString("Home"));
    }
}

QTEST_MAIN(SmallScreen)
#include "tst_small_screen.moc"
