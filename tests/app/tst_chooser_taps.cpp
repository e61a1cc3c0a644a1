// Real taps on the rows of the program's choosers on an X display of the test's own (the whole
// program on a 1024 x 600 panel, the demonstration house against the simulator's default
// devices), under a window manager, as on a desktop, and, in a second run, with none: the
// project chooser opened from the home page's title switches project with one tap on a row,
// on a fresh start and after the network page's own project list was used; the network style
// chooser takes a tap on a row; the network page takes the first tap after its lock dialog.
// The taps are made through the display (XTest), so they pass the window manager and the
// display's grabs as a user's do, at the place where the window shows on the screen.

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QPointer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

#include "DemoPanelTest.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "items/ACItem.h"
#include "items/ModeSpeedSelectDlg.h"
#include "operate/PageRoomOperate.h"
#include "operate/PageRoomOperateTabs.h"
#include "settings/NetworkStyleDlg.h"
#include "settings/PageSettingNetwork.h"
#include "settings/ProjectSelectDlg.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "shell/ModeSpeedItem.h"
#include "shell/NetworkStyleItem.h"
#include "shell/ProjectSelectItem.h"
#include "shell/ProjectSwitch.h"
#include "shell/UnlockDlg.h"
#include "store/DatabaseCloning.h"
#include "store/DatabaseOpening.h"
#include "store/ProjectList.h"
#include "support/HandTicks.h"
#include "support/OwnXServerMain.h"
#include "support/OwnXServerTaps.h"
#include "support/WhenShown.h"

namespace
{
// Only a guard against a tap that never takes effect: one that does ends the wait.
const int kGuardMs = 30000;
const char* const kOther = "Other House";
const char* const kLockPassword = "kub304";

QString currentProject()
{
    QString current;
    getCurrentProject(current);
    return current;
}
} // namespace

class ChooserTaps : public DemoPanelTest
{
    Q_OBJECT

public:
    using DemoPanelTest::DemoPanelTest;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void projectChooserSwitchesOnFirstTap_data();
    void projectChooserSwitchesOnFirstTap();
    void networkStyleChooserTakesTap();
    void modePickerTakesTap();

private:
    // A real tap on the middle of the widget, where its window shows on the screen, once the
    // display has caught up; it returns once the program has read the release.
    bool tap(QWidget* widget, const QPoint& local = QPoint(-1, -1)) const;
    // The network page on show, unlocked with a tap on its project list, whose first tap after
    // the lock dialog must open the list. Empty when all went well, else what failed.
    QString openNetworkList(QComboBox** list);
};

bool ChooserTaps::tap(QWidget* widget, const QPoint& local) const
{
    if (!caughtUp(widget->window()))
        return false;
    if (m_pointer->tap(widget, local))
        return true;
    qWarning("tap: %s", qPrintable(m_pointer->error()));
    return false;
}

void ChooserTaps::initTestCase()
{
    if (withoutXvfb())
        return;
    const QString problem = startHouse(kGuardMs);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The project switched to: a database of its own with no rooms.
    QVERIFY(addProject(kOther));
    QVERIFY(QDir().mkpath(projectFolderPath(kOther)));
    QVERIFY(addDatabase(projectDatabasePath(kOther)));
    gl_sqlite3db.close();
    gl_sqlite3db.setDbName(projectDatabasePath(DemoProject::kName));
    getNetworkConfig();
    const QString panel = openPanel(kPanelWidth, kPanelHeight, kGuardMs);
    QVERIFY2(panel.isEmpty(), qPrintable(panel));
}

void ChooserTaps::cleanupTestCase()
{
    closePanel();
}

void ChooserTaps::init()
{
    QVERIFY(m_window);
    QVERIFY(m_pointer && !m_pointer->held());
    QVERIFY(!QApplication::activeModalWidget());
    emit gl_socket.signalsPageIdChanged("Home", "Home");
    QVERIFY(m_window->getMenuBar()->projectNameLabel()->isVisible());
}

// A step that failed leaves no button held for the next.
void ChooserTaps::cleanup()
{
    letGoOfPointer();
}

QString ChooserTaps::openNetworkList(QComboBox** list)
{
    emit gl_socket.signalsPageIdChanged("Network Setting", "Network Setting");
    auto* page = qobject_cast<PageSettingNetwork*>(m_window->findPage("Network Setting"));
    if (!page || !QTest::qWaitFor([page] { return page->isVisible(); }, kGuardMs))
        return "the network page never showed";
    QComboBox* combo = page->projectCombo();
    *list = combo;
    if (page->isUnlocked())
        return "the network page was not locked";
    // The lock dialog opens while the tap is held (a slow tap); the tap is let go over it, the
    // password typed, and the dialog closed by a tap on its own OK, as a user answers it.
    QString answered;
    WhenShown<UnlockDlg> lock([&](UnlockDlg* dialog) {
        if (!caughtUp(dialog) || !m_pointer->release() || !caughtUp(dialog)) {
            answered = "the lock dialog never showed";
            return;
        }
        dialog->passwordEdit()->setText(kLockPassword);
        if (!tap(dialog->confirmButton()))
            answered = "no tap on the lock dialog's OK";
        else if (!QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, kGuardMs))
            answered = "the tap on the lock dialog's OK was lost";
        if (dialog->isVisible())
            dialog->close();
    });
    if (!caughtUp(combo->window()))
        return "the network page never showed";
    if (!m_pointer->press(combo))
        return "no tap on the locked list: " + m_pointer->error();
    if (!QTest::qWaitFor([&] { return lock.ran() && !QApplication::activeModalWidget(); }, kGuardMs))
        return "the lock dialog never ran";
    if (!answered.isEmpty())
        return answered;
    if (!page->isUnlocked())
        return "the lock dialog never unlocked the page";
    // The press that asked for the password opens the list once the page is unlocked.
    if (!combo->view()->isVisible() && !tap(combo))
        return "no tap on the list";
    if (!QTest::qWaitFor([combo] { return combo->view()->isVisible(); }, kGuardMs))
        return "the first tap after the lock dialog was lost: the list never opened";
    return QString();
}

void ChooserTaps::projectChooserSwitchesOnFirstTap_data()
{
    // What was done on the network page's own project list before the title's chooser opens.
    QTest::addColumn<QString>("before");
    QTest::newRow("fresh start") << "";
    QTest::newRow("after the network page's list was opened and closed") << "opened";
    QTest::newRow("after a switch from the network page's list") << "switched";
}

// One tap on a row switches to its project.
void ChooserTaps::projectChooserSwitchesOnFirstTap()
{
    QFETCH(QString, before);
    if (!before.isEmpty()) {
        QComboBox* list = nullptr;
        const QString failure = openNetworkList(&list);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        if (before == "opened") {
            // A tap beside the open list closes it.
            QVERIFY(tap(m_window->getMenuBar()->pageTitleLabel()));
            QVERIFY2(QTest::qWaitFor([list] { return !list->view()->isVisible(); }, kGuardMs),
                     "the list never closed");
        } else {
            const QString other = currentProject() == kOther ? QString(DemoProject::kName) : QString(kOther);
            QAbstractItemView* view = list->view();
            QVERIFY(caughtUp(view->window()));
            const QModelIndex row = view->model()->index(list->findText(other), 0);
            QVERIFY(tap(view->viewport(), view->visualRect(row).center()));
            QVERIFY2(QTest::qWaitFor([&] { return currentProject() == other; }, kGuardMs),
                     "the network page's list never switched");
        }
        emit gl_socket.signalsPageIdChanged("Home", "Home");
    }

    const QString other = currentProject() == kOther ? QString(DemoProject::kName) : QString(kOther);
    QString failure;
    WhenShown<ProjectSelectDlg> chooser([&](ProjectSelectDlg* dialog) {
        ProjectSelectItem* row = nullptr;
        for (ProjectSelectItem* item : dialog->rows()) {
            if (item->projectName() == other)
                row = item;
        }
        if (!row)
            failure = "no row of " + other;
        else if (!tap(row))
            failure = "no tap on the row";
        else if (!QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, kGuardMs))
            failure = "the tap on the row was lost";
        if (dialog->isVisible())
            dialog->close();
    });
    QVERIFY(tap(m_window->getMenuBar()->projectNameLabel()));
    QVERIFY2(QTest::qWaitFor([&] { return chooser.ran() && !QApplication::activeModalWidget(); }, kGuardMs),
             "the chooser never ran");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY2(QTest::qWaitFor([&] { return currentProject() == other; }, kGuardMs), "the project never switched");
}

// A tap on the marked row accepts the chooser (the style stays as it is).
void ChooserTaps::networkStyleChooserTakesTap()
{
    int result = -1;
    QString failure;
    WhenShown<NetworkStyleDlg> chooser([&](NetworkStyleDlg* dialog) {
        if (dialog->markedRow() < 0)
            failure = "no row marked";
        else if (!tap(dialog->rows().at(dialog->markedRow())))
            failure = "no tap on the row";
        else if (!QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, kGuardMs))
            failure = "the tap on the row was lost";
        if (dialog->isVisible())
            dialog->close();
        result = dialog->result();
    });
    const int style = gl_net_style;
    QVERIFY(tap(m_window->getMenuBar()->networkLabel()));
    QVERIFY2(QTest::qWaitFor([&] { return chooser.ran() && !QApplication::activeModalWidget(); }, kGuardMs),
             "the chooser never ran");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(gl_net_style, style);
}

// A tap on a row of an air conditioner's mode picker, a dialog opened from a tile inside the
// main window's own scrolling page, picks that mode.
void ChooserTaps::modePickerTakesTap()
{
    // The demonstration house, whose living room has an air conditioner.
    if (currentProject() != DemoProject::kName)
        QVERIFY(switchToProject(DemoProject::kName));
    // Switched on, so that the tile shows its mode (the simulated panel at 1/20).
    SimDevice* panel = m_bus.device(1, 20);
    QVERIFY(panel);
    for (int unit = 1; unit <= panel->airConditioners(); ++unit)
        panel->ac(unit).status = 1;
    emit gl_socket.signalsPageIdChanged("Operate Room", "Living Room", QString::number(DemoProject::kLivingRoom), "1");
    auto* page = qobject_cast<PageRoomOperate*>(m_window->findPage("Operate Room"));
    QVERIFY(page);
    int tab = -1;
    for (int i = 0; i < page->tabs()->count(); ++i) {
        if (page->tabs()->tabText(i) == "AC")
            tab = i;
    }
    QVERIFY2(tab >= 0, "no AC tab");
    page->tabs()->setCurrentIndex(tab);
    // Taps reach the tiles once the tab's refresh is over and the bus is quiet.
    QVERIFY(QTest::qWaitFor([&] { return page->tabPage(tab)->isVisible() && !page->tabPage(tab)->isRefreshRunning(); },
                            kGuardMs));
    QVERIFY(settleBus(m_bus));
    ModeSpeedItem* modeTile = nullptr;
    for (QWidget* w : page->tabPage(tab)->items()) {
        auto* item = qobject_cast<ACItem*>(w);
        if (!modeTile && item && item->modeTile()->isVisible())
            modeTile = item->modeTile();
    }
    QVERIFY2(modeTile, "no air conditioner shown on the tab");

    const int mode = modeTile->value();
    int picked = -1;
    int result = -1;
    QString failure;
    WhenShown<ModeSpeedSelectDlg> picker([&](ModeSpeedSelectDlg* dialog) {
        ModeSpeedItem* row = nullptr;
        for (ModeSpeedItem* tile : dialog->tiles()) {
            if (!row && tile->value() != mode)
                row = tile;
        }
        if (!row)
            failure = "no row of another mode";
        else if (!tap(row))
            failure = "no tap on the row";
        else if (!QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, kGuardMs))
            failure = "the tap on the row was lost";
        else
            picked = row->value();
        if (dialog->isVisible())
            dialog->close();
        result = dialog->result();
        if (picked >= 0 && dialog->value != picked)
            failure = "the picker took another row";
    });
    // Scrolled into view, as a user would scroll to it: nothing else lies over its middle.
    for (QWidget* w = modeTile->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w))
            area->ensureWidgetVisible(modeTile);
    }
    QVERIFY2(QTest::qWaitFor([modeTile] {
        QWidget* at = QApplication::widgetAt(modeTile->mapToGlobal(modeTile->rect().center()));
        return at && (at == modeTile || modeTile->isAncestorOf(at));
    }, kGuardMs), "the mode tile never came into view");
    QVERIFY(tap(modeTile));
    QVERIFY2(QTest::qWaitFor([&] { return picker.ran() && !QApplication::activeModalWidget(); }, kGuardMs),
             "the picker never ran");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(result, int(QDialog::Accepted));
}

int main(int argc, char** argv)
{
    return runOnOwnXServer<ChooserTaps>(argc, argv, kPanelWidth, kPanelHeight, kGuardMs);
}

#include "tst_chooser_taps.moc"
