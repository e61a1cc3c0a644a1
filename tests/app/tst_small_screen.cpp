// The whole application on a 1024 x 600 wall panel (the demonstration house against the
// simulator's default devices): every category tile of the home page can be scrolled into
// view and pressed, and opens its page; every marker of the room pictures can be scrolled
// into view and pressed; the items of the category pages lie inside their strips; the
// columns of the message rows do not overlap; every tab of the room editor can be chosen on its
// tab bar, and every field of the set-up pages can be scrolled into view; an alarm that
// arrives while a dialog of the menu bar is open is answered with a click on its pop-up.

#include <QAbstractButton>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QScroller>
#include <QTemporaryDir>
#include <QtTest>

#include "DemoHouseStart.h"
#include "DemoWindow.h"
#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "material/QtMaterialCanvas.h"
#include "operate/PageHome.h"
#include "shell/DynamicWidget.h"
#include "shell/HomeManagerItem.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "shell/MyDialog.h"
#include "shell/PageFactory.h"
#include "shell/app/AppWiring.h"
#include "shell/PictureScrollArea.h"
#include "items/ChartLabels.h"
#include "items/DeviceItem.h"
#include "items/EnergyMeterItem.h"
#include "items/WaterManagerItem.h"
#include "items/RoomPictureView.h"
#include "messages/AlarmDlg.h"
#include "messages/MessageBar.h"
#include "messages/MessageItem.h"
#include "messages/PageMessage.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialTabs.h"
#include "operate/PageDeviceOperate.h"
#include "operate/PageRoomOperate3DView.h"
#include "operate/PageRoomOperate3DViewTabs.h"
#include "operate/RoomItem.h"
#include "security/SecuritySensor3DViewItem.h"
#include "security/SecuritySensorItem.h"
#include "settings/ChooserDlg.h"
#include "setup/PageSettingRoomManagerEdit.h"
#include "shell/UnlockDlg.h"
#include "sim/SimFrame.h"
#include "sim/demo/DemoProject.h"
#include "support/SentClicks.h"

using namespace QtCharts;

class SmallScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyCategoryTilePressedOpensItsPage();
    void everyRoomPictureMarkerCanBePressed_data();
    void everyRoomPictureMarkerCanBePressed();
    void categoryPageItemsLieInsideTheirStrips();
    void messageRowColumnsDoNotOverlap();
    void chartMonthsReadWhole_data();
    void chartMonthsReadWhole();
    void everyFieldOfASetupPageScrollsIntoView_data();
    void everyFieldOfASetupPageScrollsIntoView();
    void alarmAnsweredOverAnOpenDialog_data();
    void alarmAnsweredOverAnOpenDialog();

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
    m_window = openWindowOnPanel(1024, 600);
    QVERIFY(m_window);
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

namespace
{
// A press and release sent to the widget itself (a spontaneous one would wait for the
// kinetic scrolling of a page canvas to let it through).
void press(QWidget* widget, const QPoint& at)
{
    sendClick(widget, at);
}
} // namespace

void SmallScreen::everyRoomPictureMarkerCanBePressed_data()
{
    QTest::addColumn<int>("room");
    QTest::addColumn<int>("markers");
    QTest::newRow("living room") << int(DemoProject::kLivingRoom) << 7;
    QTest::newRow("kitchen") << int(DemoProject::kKitchen) << 3;
    QTest::newRow("bedroom") << int(DemoProject::kBedroom) << 6;
    QTest::newRow("garden") << int(DemoProject::kGarden) << 1;
}

void SmallScreen::everyRoomPictureMarkerCanBePressed()
{
    QFETCH(int, room);
    QFETCH(int, markers);
    emit gl_socket.signalsPageIdChanged("Operate Room 3D View", "Operate Room 3D View", QString::number(room), "");
    QTRY_COMPARE(currentId(), QString("Operate Room 3D View"));
    auto* page = qobject_cast<PageRoomOperate3DView*>(currentPage());
    QVERIFY(page);
    QTRY_COMPARE(page->roomId(), room);
    int pressed = 0;
    for (int t = 0; t < page->tabs()->count(); ++t) {
        page->tabs()->setCurrentIndex(t);
        PageRoomOperate3DViewTab* tab = nullptr;
        QTRY_VERIFY([&] {
            for (int k = 0; k < PageRoomOperate3DView::captions().size(); ++k)
                if (page->tabPage(k) && page->tabPage(k)->isVisible())
                    tab = page->tabPage(k);
            return tab != nullptr;
        }());
        PictureScrollArea* area = tab->pictureArea();
        QVERIFY(area);
        QWidget* view = tab->pictureItem();
        // Each marker's square and the item it opens.
        QList<QPair<QRect, QWidget*>> list;
        if (auto* v = qobject_cast<RoomPictureView*>(view)) {
            for (int i = 0; i < v->markerCount(); ++i)
                list.append({QRect(v->markerPosition(i), QSize(80, 80)), v->markerItem(i)});
        } else if (auto* s = qobject_cast<SecuritySensor3DViewItem*>(view)) {
            for (const sensorMarker& m : s->markerList())
                list.append({QRect(m.xp1, m.yp1, 80, 80), m.tile});
        }
        for (const auto& marker : list) {
            const QString what =
                page->tabs()->tabText(t) + QString(" marker at %1,%2").arg(marker.first.x()).arg(marker.first.y());
            area->centreOn(marker.first);
            QCoreApplication::processEvents();
            // The whole marker scrolled into the area's sight (the area settles its bars first); in
            // the middle, where the test platform's 800-pixel screen holds it.
            const auto inSight = [&] {
                area->centreOn(marker.first);
                QCoreApplication::processEvents();
                const QRect inViewport(view->mapTo(area->viewport(), marker.first.topLeft()), marker.first.size());
                return area->viewport()->rect().contains(inViewport);
            };
            QTRY_VERIFY2(inSight(), qPrintable(what));
            const QRect inWindow(view->mapTo(m_window, marker.first.topLeft()), marker.first.size());
            QVERIFY2(m_window->rect().contains(inWindow), qPrintable(what));
            // Pressed at its centre, it opens its item in the part of the picture that shows: whole
            // where it fits, else from its top left.
            // (A tab just shown may still hide its items once.)
            QTRY_VERIFY2((press(view, marker.first.center()), marker.second->isVisible()), qPrintable(what));
            const QRect shown(view->mapTo(area->viewport(), marker.second->pos()), marker.second->size());
            const QRect sight = area->viewport()->rect();
            QVERIFY2(sight.contains(shown.topLeft()), qPrintable(what));
            QVERIFY2(shown.width() > sight.width() || (shown.left() >= 0 && shown.right() <= sight.right()),
                     qPrintable(what));
            QVERIFY2(shown.height() > sight.height() || (shown.top() >= 0 && shown.bottom() <= sight.bottom()),
                     qPrintable(what));
            ++pressed;
        }
        // A press off every marker closes the item again.
        press(view, QPoint(view->width() - 2, view->height() - 2));
    }
    QCOMPARE(pressed, markers);
}

namespace
{
// Counts the layout requests delivered in the application.
class LayoutRequests : public QObject
{
public:
    LayoutRequests() { qApp->installEventFilter(this); }
    ~LayoutRequests() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::LayoutRequest;
        return false;
    }
    int count = 0;
};

// Delivers the posted events until a round delivers no layout request: the layouts have
// settled. Timers and the bus are left alone. False when they never settle.
bool settleLayouts()
{
    LayoutRequests requests;
    for (int round = 0; round < 100; ++round) {
        const int before = requests.count;
        QCoreApplication::sendPostedEvents();
        if (requests.count == before)
            return true;
    }
    return false;
}
} // namespace

void SmallScreen::categoryPageItemsLieInsideTheirStrips()
{
    int checked = 0;
    for (const QString& caption : PageHome::categoryCaptions()) {
        emit gl_socket.signalsPageIdChanged(caption, caption, "", "");
        QCOMPARE(currentId(), caption);
        auto* page = qobject_cast<PageDeviceOperate*>(currentPage());
        if (!page)
            continue;
        // No reply of the page's refresh changes the items while they are measured.
        emit gl_socket.signalsStopRefresh(false);
        QVERIFY2(settleLayouts(), qPrintable(caption));
        QVERIFY2(!page->roomItems().isEmpty(), qPrintable(caption));
        for (RoomItem* strip : page->roomItems()) {
            const QString what = caption + ": " + strip->title();
            auto* stripArea = strip->findChild<QScrollArea*>();
            QVERIFY2(stripArea, qPrintable(what));
            QVERIFY2(stripArea->viewport()->width() > 500,
                     qPrintable(what + QString(" is %1 wide").arg(stripArea->viewport()->width())));
            auto* pageArea = qobject_cast<QScrollArea*>(strip->parentWidget()->parentWidget()->parentWidget());
            QVERIFY2(pageArea, qPrintable(what));
            // Side by side only as many as the strip shows: nothing to scroll sideways.
            QVERIFY2(stripArea->horizontalScrollBar()->maximum() == 0, qPrintable(what + " scrolls sideways"));
            for (QWidget* item : strip->items()) {
                const QRect inStrip(item->mapTo(stripArea->viewport(), QPoint(0, 0)), item->size());
                QVERIFY2(inStrip.left() >= 0 && inStrip.right() < stripArea->viewport()->width(),
                         qPrintable(what + QString(": item at %1 of %2").arg(inStrip.left()).arg(inStrip.right())));
                // Rows below scroll into view with the page.
                QScroller::scroller(pageArea->viewport())->stop();
                pageArea->ensureWidgetVisible(item, 0, 0);
                QVERIFY2(settleLayouts(), qPrintable(what));
                const QRect inWindow(item->mapTo(m_window, QPoint(0, 0)), item->size());
                QVERIFY2(m_window->rect().contains(inWindow),
                         qPrintable(what + QString(": item at %1,%2 not in the window").arg(inWindow.x()).arg(inWindow.y())));
                ++checked;
            }
        }
    }
    QVERIFY(checked >= 20);
}

void SmallScreen::chartMonthsReadWhole_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("water manager") << "Water Manager";
    QTest::newRow("energy meter") << "Energy Meter";
}

// The chart of the page's first item, its months filled from the simulated meter's readings,
// at the size the page gives it: every month label drawn whole, none over another.
void SmallScreen::chartMonthsReadWhole()
{
    QFETCH(QString, page);
    emit gl_socket.signalsPageIdChanged(page, page, "", "");
    QCOMPARE(currentId(), page);
    QChartView* view = nullptr;
    if (auto* water = currentPage()->findChild<WaterManagerItem*>())
        view = water->chartView();
    else if (auto* energy = currentPage()->findChild<EnergyMeterItem*>())
        view = energy->costChart();
    QVERIFY(view);
    QChart* chart = view->chart();
    // The bars are drawn at once: their growth leaves the labels as they end up.
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* axis = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).first());
    auto* set = qobject_cast<QBarSeries*>(chart->series().first())->barSets().first();
    // Filled from the meter's readings: a bar of some use in a labelled month.
    QTRY_VERIFY_WITH_TIMEOUT(axis->count() >= 12 && set->count() == axis->count() && set->sum() > 0, 10000);
    QVERIFY(settleLayouts());
    QVERIFY(view->isVisible());
    QStringList months = axis->categories();
    months.sort();
    bool overlap = true;
    QCOMPARE(shownCategoryLabels(chart, months, &overlap), months);
    QVERIFY(!overlap);
}

void SmallScreen::messageRowColumnsDoNotOverlap()
{
    m_window->getMenuBar()->labelMessage_pressed();
    QTRY_COMPARE(currentId(), QString("Message"));
    auto* page = qobject_cast<PageMessage*>(currentPage());
    QVERIFY(page);
    QTRY_VERIFY(!page->rows().isEmpty());
    QList<QRect> rows;
    for (MessageItem* row : page->rows()) {
        QVERIFY(row->isVisible());
        QVERIFY(row->width() <= 1024);
        const QRect r(row->mapTo(m_window, QPoint(0, 0)), row->size());
        for (const QRect& other : qAsConst(rows))
            QVERIFY(!other.intersects(r));
        rows.append(r);
        const QList<QRect> columns = MessageItem::columns(row->width(), row->height());
        QCOMPARE(columns.size(), 6);
        for (int i = 0; i < columns.size(); ++i) {
            // Every text has room (the message's at least 100 pixels) inside the row.
            QVERIFY2(columns[i].width() >= (i == 3 ? 100 : 90), qPrintable(QString::number(i)));
            QVERIFY(row->rect().contains(columns[i]));
            if (i > 0)
                QVERIFY2(columns[i - 1].right() < columns[i].left(), qPrintable(QString::number(i)));
        }
    }
}

void SmallScreen::everyFieldOfASetupPageScrollsIntoView_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("prm1");
    QTest::addColumn<QString>("prm2");
    QTest::addColumn<QString>("tab");
    const QString living = QString::number(DemoProject::kLivingRoom);
    for (const QString& tab : PageSettingRoomManagerEdit::tabCaptions())
        QTest::newRow(qPrintable("Edit Room " + tab)) << "Edit Room" << living << "1" << tab;
    QTest::newRow("Network Setting") << "Network Setting" << "" << "" << "";
    QTest::newRow("Moods Information") << "Moods Information" << "0" << living << "";
    QTest::newRow("Water Manager Information") << "Water Manager Information" << "0" << living << "";
    QTest::newRow("RUR Information") << "RUR Information" << "0" << living << "";
}

void SmallScreen::everyFieldOfASetupPageScrollsIntoView()
{
    QFETCH(QString, page);
    QFETCH(QString, prm1);
    QFETCH(QString, prm2);
    QFETCH(QString, tab);
    emit gl_socket.signalsPageIdChanged(page, page, prm1, prm2);
    QTRY_COMPARE(currentId(), page);
    QWidget* root = currentPage();
    QVERIFY(root);

    // Each scroll area around the widget brings it into its sight, the innermost first.
    const auto scrolledIntoWindow = [this](QPointer<QWidget> widget) {
        if (!widget) // rebuilt by a late reply
            return true;
        for (QWidget* w = widget->parentWidget(); w && w != m_window; w = w->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(w)) {
                QScroller::scroller(area->viewport())->stop();
                area->ensureWidgetVisible(widget, 0, 0);
            }
        }
        QCoreApplication::processEvents();
        if (!widget)
            return true;
        // Whole inside the window, a text field not squeezed under its least height.
        const QRect inWindow(widget->mapTo(m_window, QPoint(0, 0)), widget->size());
        const bool field = qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget);
        return m_window->rect().contains(inWindow) && widget->height() > 0 &&
               (!field || widget->height() >= widget->minimumSizeHint().height());
    };

    if (!tab.isEmpty()) {
        auto* editor = qobject_cast<PageSettingRoomManagerEdit*>(root);
        QVERIFY(editor);
        QtMaterialTabs* bar = editor->tabBar();
        const int index = PageSettingRoomManagerEdit::tabCaptions().indexOf(tab);
        // The tab on the bar: scrolled into the window and pressed, it shows its page.
        QAbstractButton* button = nullptr;
        for (auto* b : bar->findChildren<QAbstractButton*>())
            if (b->text() == tab)
                button = b;
        QVERIFY(button);
        QTRY_VERIFY2_WITH_TIMEOUT(scrolledIntoWindow(button), qPrintable(tab), 5000);
        // The strip's kinetic scrolling replays a press at its screen position, and the test
        // platform's screen is 800 pixels wide: a tab beyond it is clicked directly.
        const QPoint centre = button->rect().center();
        if (QGuiApplication::primaryScreen()->geometry().contains(button->mapToGlobal(centre)))
            press(button, centre);
        else
            button->click();
        QTRY_COMPARE(bar->currentIndex(), index);
        QTRY_COMPARE(editor->visibleTabPage(), editor->tabPage(index));
        root = editor->tabPage(index);
    }

    // Every field, choice, button and tile the page shows.
    int checked = 0;
    QList<QPointer<QWidget>> fields;
    for (QWidget* field : root->findChildren<QWidget*>())
        fields.append(field);
    for (const QPointer<QWidget>& field : qAsConst(fields)) {
        if (!field)
            continue;
        if (!qobject_cast<QLineEdit*>(field) && !qobject_cast<QComboBox*>(field) &&
            !qobject_cast<QAbstractButton*>(field) && !qobject_cast<DynamicWidget*>(field))
            continue;
        if (!field->isVisibleTo(root) || qobject_cast<QLineEdit*>(field->parentWidget()) ||
            qobject_cast<QComboBox*>(field->parentWidget()))
            continue;
        const QString what = QString("%1 %2 \"%3\" at %4,%5")
                                 .arg(field->metaObject()->className(), field->objectName())
                                 .arg(qobject_cast<QAbstractButton*>(field) ? qobject_cast<QAbstractButton*>(field)->text()
                                                                            : QString())
                                 .arg(field->mapTo(root, QPoint(0, 0)).x())
                                 .arg(field->mapTo(root, QPoint(0, 0)).y());
        QTRY_VERIFY2_WITH_TIMEOUT(scrolledIntoWindow(field), qPrintable(what), 5000);
        ++checked;
    }
    QVERIFY(checked > 0);
}

void SmallScreen::alarmAnsweredOverAnOpenDialog_data()
{
    QTest::addColumn<QString>("dialog");
    // "ok": Ok, then the dialog is closed; "dialog": the dialog is closed, then Ok; "shown": the
    // pop-up was open with the first alarm before the dialog was opened over it; "blocked": the
    // same, with no alarm after the dialog opened.
    QTest::addColumn<QString>("order");
    const struct {
        const char* name;
        const char* dialog;
    } dialogs[] = {{"network style chooser", "network"}, {"project chooser", "project"}, {"settings lock", "lock"}};
    for (const auto& d : dialogs) {
        QTest::newRow(qPrintable(QString("%1, Ok first").arg(d.name))) << QString(d.dialog) << "ok";
        QTest::newRow(qPrintable(QString("%1 closed first").arg(d.name))) << QString(d.dialog) << "dialog";
        QTest::newRow(qPrintable(QString("%1 over an open pop-up").arg(d.name))) << QString(d.dialog) << "shown";
        QTest::newRow(qPrintable(QString("%1 over an open pop-up, no more alarms").arg(d.name)))
            << QString(d.dialog) << "blocked";
    }
}

namespace
{
// A left click delivered through the window that holds the widget, as a user's tap arrives:
// the window refuses it while a modal dialog blocks it.
void clickThroughWindow(QWidget* widget)
{
    QWidget* top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(top, widget->rect().center()));
}
} // namespace

// A dialog of the menu bar is open when alarms arrive from the hall panel: the pop-up's Next
// and Ok take a click at once, and the dialog underneath takes its own click, after Ok or
// before it (the pop-up then outlives the dialog and is still answered). A pop-up already open
// when the dialog came over it is brought above the dialog at once.
void SmallScreen::alarmAnsweredOverAnOpenDialog()
{
    QFETCH(QString, dialog);
    QFETCH(QString, order);
    const bool dialogFirst = order == "dialog";
    const bool openBefore = order == "shown" || order == "blocked";
    const int alarms = order == "blocked" ? 1 : 2;
    auto* messages = qobject_cast<MessageBar*>(m_window->getMessageBar());
    QVERIFY(messages);
    AlarmDlg* popup = messages->alarmDialog();
    popup->hide();
    QVERIFY(!QApplication::activeModalWidget());
    // The hall panel's "Fire" alarm, from the bus to the program's link.
    QVERIFY(gl_socket.udpLocalPort() != 0);
    const QByteArray fire = SimFrame::command(SimFrame::hostBytes(m_bus.address()), DemoProject::kPanelSubnet,
                                              DemoProject::kPanelDevice, 0x0000, Opcode::setUniversalSwitch, 0xFF,
                                              0xFF, QByteArray(1, char(DemoProject::kFireSwitch)) + QByteArray(1, char(1)));

    if (openBefore) {
        QVERIFY(m_bus.sendRaw(fire, QHostAddress(QHostAddress::LocalHost), gl_socket.udpLocalPort()));
        QTRY_VERIFY(popup->isVisible() && popup->getRecords().size() == 1);
    }

    // Inside the dialog's own loop; whatever fails there, the dialog is closed so its run ends.
    QString failure;
    QPointer<QWidget> modal;
    bool dialogClosedByClick = false;
    QTimer::singleShot(0, this, [&] {
        modal = QApplication::activeModalWidget();
        if (!modal) {
            failure = "no dialog open";
            return;
        }
        const auto step = [&](const QString& what, const std::function<bool()>& done) {
            if (!failure.isEmpty())
                return false;
            if (!QTest::qWaitFor(done, 10000))
                failure = what;
            return failure.isEmpty();
        };
        // Two alarms: the first opens the pop-up, the second joins it.
        for (int n = openBefore ? 2 : 1; n <= alarms; ++n) {
            if (failure.isEmpty() && !m_bus.sendRaw(fire, QHostAddress(QHostAddress::LocalHost), gl_socket.udpLocalPort()))
                failure = QString("alarm %1 not sent").arg(n);
            step(QString("alarm %1 shown").arg(n),
                 [&] { return popup->isVisible() && popup->getRecords().size() == n; });
        }
        // What the dialog's opening set going has run, as before a user's tap.
        QCoreApplication::sendPostedEvents();
        if (alarms == 2) {
            step("position 1/2", [&] { return popup->positionLabel()->text() == "1/2"; });
            if (failure.isEmpty())
                clickThroughWindow(popup->nextButton());
            step("Next moved to 2/2", [&] { return popup->positionLabel()->text() == "2/2"; });
        }
        if (!dialogFirst) {
            if (failure.isEmpty())
                clickThroughWindow(popup->okButton());
            step("Ok closed the pop-up", [&] { return !popup->isVisible(); });
        }
        if (!failure.isEmpty())
            popup->hide();
        // The dialog underneath answers its close icon.
        QWidget* close = nullptr;
        if (auto* chooser = qobject_cast<ChooserDlg*>(modal))
            close = chooser->closeButton();
        else if (auto* lock = qobject_cast<UnlockDlg*>(modal))
            close = lock->closeButton();
        if (failure.isEmpty() && !close)
            failure = QString("no close icon on ") + modal->metaObject()->className();
        if (failure.isEmpty())
            clickThroughWindow(close);
        dialogClosedByClick = step("the dialog closed by its close icon", [&] { return !modal || !modal->isVisible(); });
        if (modal && modal->isVisible())
            modal->close();
    });

    MenuBar* bar = m_window->getMenuBar();
    bar->slotsUnlock();
    if (dialog == "network")
        bar->labelNetwork_pressed();
    else if (dialog == "project")
        bar->labelProject_pressed();
    else
        bar->labelSetting_pressed();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(dialogClosedByClick);
    QVERIFY(!QApplication::activeModalWidget());
    if (dialogFirst) {
        // The dialog is gone; the pop-up is not, and its Ok still closes it.
        QVERIFY(!modal);
        QVERIFY(popup->isVisible());
        clickThroughWindow(popup->okButton());
    }
    QTRY_VERIFY(!popup->isVisible());
    QCOMPARE(popup->getRecords().size(), alarms);
    QVERIFY(!bar->isUnlocked());
}

QTEST_MAIN(SmallScreen)
#include "tst_small_screen.moc"
