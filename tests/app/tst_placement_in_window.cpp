// The room picture editor inside the main window on a 1920 x 1080 panel (the demonstration
// house): a marker dragged with the mouse, press, moves and release arriving through the
// window as the window system delivers them, lands with its centre under the pointer, and
// that place is stored; a drag on the picture off the markers pans it.

#include <QApplication>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "DemoHouseStart.h"
#include "DemoWindow.h"
#include "link/BroadcastSocket.h"
#include "settings/PageSetting3DViewManagerEdit.h"
#include "settings/PageSetting3DViewManagerLighting.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "shell/MyDialog.h"
#include "shell/PictureScrollArea.h"
#include "shell/app/AppWiring.h"
#include "sim/demo/DemoProject.h"

class PlacementInWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void dropLandsUnderThePointer_data();
    void dropLandsUnderThePointer();
    void dragOffTheMarkersPansThePicture();

private:
    QString currentId() const { return m_window->getMenuBar()->currentPage().id; }

    QTemporaryDir m_dir;
    BusSimulator m_bus;
    MainWindow* m_window = nullptr;
    PlacementCanvas* m_canvas = nullptr;
    PictureScrollArea* m_area = nullptr;
};

void PlacementInWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(startDemoHouse(m_dir.path(), m_bus, &error), qPrintable(error));
    m_window = openWindowOnPanel(1920, 1080);
    QVERIFY(m_window);

    const QString id = "3D View Setting";
    emit gl_socket.signalsPageIdChanged(id, id, QString::number(DemoProject::kLivingRoom), "");
    QTRY_COMPARE(currentId(), id);
    auto* page = qobject_cast<PageSetting3DViewManagerEdit*>(m_window->findPage(id));
    QVERIFY(page);
    QTRY_COMPARE(page->roomId(), int(DemoProject::kLivingRoom));
    m_canvas = page->lightingCanvas();
    QTRY_VERIFY(m_canvas->isVisible() && m_canvas->markerCount() > 0);

    // The picture sits in its own scroll area, which shows less than all of it.
    PictureScrollArea* area = nullptr;
    for (QWidget* w = m_canvas->parentWidget(); w && !area; w = w->parentWidget())
        area = dynamic_cast<PictureScrollArea*>(w);
    QVERIFY(area);
    m_area = area;
    QTRY_VERIFY(area->viewport()->width() < m_canvas->width() || area->viewport()->height() < m_canvas->height());
}

void PlacementInWindow::cleanupTestCase()
{
    delete m_window;
    m_window = nullptr;
    gl_socket.closeSocket();
    gl_sqlite3db.close();
}

void PlacementInWindow::dropLandsUnderThePointer_data()
{
    // Where the marker's centre is picked up and where it is dropped, in the picture's pixels.
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("drop");
    // Moves that follow the press at once, or only once the marker holds the press.
    QTest::addColumn<bool>("holdFirst");

    // Spread over the picture, each mostly up or down (the way the page area scrolls).
    const QList<QPair<QPoint, QPoint>> drags = {{{250, 160}, {300, 700}},
                                                {{700, 720}, {760, 150}},
                                                {{1100, 150}, {1050, 650}},
                                                {{1500, 700}, {1450, 200}},
                                                {{1700, 180}, {1750, 720}}};
    for (const auto& drag : drags) {
        const QPoint drop = drag.second;
        const QByteArray at = QByteArray::number(drop.x()) + "," + QByteArray::number(drop.y());
        QTest::newRow("moved at once to " + at) << drag.first << drop << false;
        QTest::newRow("held, then moved to " + at) << drag.first << drop << true;
    }
}

void PlacementInWindow::dropLandsUnderThePointer()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, drop);
    QFETCH(bool, holdFirst);

    // The marker waits at the drag's start.
    const QPoint box = from - QPoint(40, 40);
    QVERIFY(gl_sqlite3db.execDML("update tbl_3d_view_light set xp1=?,yp1=? where light_id=? and room_id=?",
                                 {box.x(), box.y(), m_canvas->markerId(0), int(DemoProject::kLivingRoom)}));
    m_canvas->updatelist(DemoProject::kLivingRoom);
    QCOMPARE(m_canvas->markerPosition(0), box);

    QWindow* window = m_window->windowHandle();
    QVERIFY(window);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // The pointer's path is fixed on the screen from where the picture stands at the press.
    const QPoint origin = m_canvas->mapTo(m_window, QPoint(0, 0));
    QVERIFY(!m_canvas->isMarkerSelected(0));

    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, origin + from);
    if (holdFirst)
        QTRY_VERIFY(m_canvas->isMarkerSelected(0));
    constexpr int kSteps = 6;
    for (int k = 1; k <= kSteps; ++k)
        QTest::mouseMove(window, origin + from + (drop - from) * k / kSteps);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, origin + drop);

    QCOMPARE(m_canvas->markerPosition(0) + QPoint(40, 40), drop);
    QVERIFY(!m_canvas->isMarkerSelected(0));
    QCOMPARE(m_canvas->mapTo(m_window, QPoint(0, 0)), origin);
    QSqlQuery row = gl_sqlite3db.execQuery("select xp1,yp1 from tbl_3d_view_light where light_id=? and room_id=?",
                                           {m_canvas->markerId(0), int(DemoProject::kLivingRoom)});
    QVERIFY(row.next());
    QCOMPARE(QPoint(row.value(0).toInt(), row.value(1).toInt()) + QPoint(40, 40), drop);
}

void PlacementInWindow::dragOffTheMarkersPansThePicture()
{
    // The picture bigger than its area both ways, as on a small panel, scrolled to its start.
    m_area->setFixedSize(600, 400);
    QScrollBar* across = m_area->horizontalScrollBar();
    QScrollBar* down = m_area->verticalScrollBar();
    QTRY_VERIFY(across->maximum() > 200 && down->maximum() > 150);
    across->setValue(0);
    down->setValue(0);
    QList<QPoint> markers;
    for (int i = 0; i < m_canvas->markerCount(); ++i)
        markers << m_canvas->markerPosition(i);

    // A point of the picture in sight, off every marker.
    QPoint from;
    for (int y = 300; y > 20 && from.isNull(); y -= 10) {
        for (int x = 500; x > 20 && from.isNull(); x -= 10) {
            const QPoint at = m_canvas->mapFrom(m_area->viewport(), QPoint(x, y));
            bool onMarker = false;
            for (const QPoint& box : markers)
                onMarker = onMarker || QRect(box, QSize(80, 80)).adjusted(-2, -2, 2, 2).contains(at);
            if (!onMarker && m_canvas->rect().contains(at))
                from = at;
        }
    }
    QVERIFY2(!from.isNull(), "no point of the picture off the markers shows");

    QWindow* window = m_window->windowHandle();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QPoint start = m_canvas->mapTo(m_window, from);
    const QPoint by(-200, -150);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    constexpr int kSteps = 10;
    for (int k = 1; k <= kSteps; ++k)
        QTest::mouseMove(window, start + by * k / kSteps);
    QTRY_VERIFY_WITH_TIMEOUT(across->value() > 0 && down->value() > 0, 20000);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + by);
    for (int i = 0; i < m_canvas->markerCount(); ++i) {
        QCOMPARE(m_canvas->markerPosition(i), markers.at(i));
        QVERIFY(!m_canvas->isMarkerSelected(i));
    }
    m_area->setMinimumSize(0, 0);
    m_area->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

QTEST_MAIN(PlacementInWindow)
#include "tst_placement_in_window.moc"
