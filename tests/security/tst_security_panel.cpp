// The security panel against a simulated module: status read, mode changes behind the
// password, the silent panic, SOS panic, the disarm that ends a panic, and the room tab.

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

#include <cstring>

#include "items/ColorLabel.h"
#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "link/PendingCommands.h"
#include "material/QtMaterialLabel.h"
#include "operate/PageDeviceOperate.h"
#include "operate/PageRoomOperateTabs.h"
#include "operate/RoomItem.h"
#include "security/SecurityItem.h"
#include "security/SecurityMenuBarItem.h"
#include "security/SecurityModeItem.h"
#include "security/SecurityRegistration.h"
#include "security/SecurityUnlockDlg.h"
#include "sim/SimFrame.h"
#include "store/CppSQLite3DB.h"
#include "store/StoreGlobals.h"
#include "support/TestProjectSecurity.h"
#include "support/HandTicks.h"

namespace {

const int kRoom = TestProject::kLivingRoom;
// The two passwords lead to different results: kUnlock changes the mode and nothing else, while
// kSecret changes it and also sends a silent panic.
const QString kUnlock = "1111";
const QString kSecret = "9999";

// Finds a tile by the mode it sets, so the cases do not depend on the order of the tiles. Gives
// nullptr for a mode that has no tile.
SecurityModeItem* tileOf(SecurityItem& panel, int mode)
{
    for (SecurityModeItem* tile : panel.modeTiles())
        if (tile->getMode() == mode)
            return tile;
    return nullptr;
}

// The log rows of one device, oldest first, so last() is the newest event. The device text
// includes the area, as in 1-70-1.
QStringList logEvents(const QString& device)
{
    QStringList out;
    QSqlQuery q = gl_sqlite3db.execQuery("select log_event from tbl_log where log_device=? order by id asc", {device});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QStringList notices(const QSignalSpy& spy)
{
    QStringList out;
    for (const QList<QVariant>& args : spy)
        out << args.at(0).toString();
    return out;
}

// Frames of an opcode that reached the simulated gateway.
int sent(BusSimulator& bus, quint16 opcode)
{
    // Counted on the bus and not in the module, so a frame sent to a silenced module is counted as
    // well. The cases about ten sends rely on that.
    int n = 0;
    for (const SimFrame& f : bus.received())
        n += f.opcode == opcode ? 1 : 0;
    return n;
}

} // namespace

// The cases share one module with two areas; the panels made from its record control area 1.
// Repeats of an open change go out when a case calls slotsSetStatus, so the number of sends can be
// checked exactly. The modes used are 1 vacation, 2 away, 3 night, 4 panic, 6 disarm and 0 silent
// panic.
class TestSecurityPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_project = new TestProject;
        m_module = addTestSecurityModule(*m_project, 0, kRoom, 1, kUnlock, kSecret);
        // Set before any panel exists, as the cases give the ticks themselves.
        DeviceItem::setTickInterval(kNoTick);
    }
    void cleanupTestCase() { delete m_project; }

    // Puts both areas back to disarm and lets the module answer again. Waiting for the quiet bus
    // comes first and clearing the counters last, so nothing left from the case before is counted
    // here.
    void init()
    {
        // Replies to the last case's requests reach no panel of this one.
        QVERIFY(waitForQuietBus(m_project->bus()));
        // No change of an earlier case counts as answered late in this one.
        PendingCommands::instance().clear();
        // A password queued but not used by an earlier case would otherwise answer the first
        // dialog of this one.
        SecurityUnlockDlg::clearAnswers();
        m_module.device->setSilent(false);
        m_module.sim->setMode(1, 6);
        m_module.sim->setMode(2, 6);
        m_module.sim->clearCounters();
        m_project->bus().clearReceived();
    }

    // The areas get different modes, night and vacation, so a panel that read the wrong area would
    // show 1 and not 3.
    void statusRead()
    {
        m_module.sim->setMode(1, 3);
        m_module.sim->setMode(2, 1);
        SecurityItem panel(m_module.record, QColor(38, 52, 64), nullptr);
        panel.show();
        // 0 means that no tile is marked, which holds until the module has answered.
        QCOMPARE(panel.checkedMode(), 0);
        panel.getStatus(0);
        QTRY_VERIFY(panel.status());
        QVERIFY(panel.isFinished());
        QCOMPARE(panel.currentMode(), 3);
        QCOMPARE(panel.checkedMode(), 3);
        QCOMPARE(m_module.sim->requests(Opcode::readSecurityMode), 1);
        QCOMPARE(logEvents("security device(1-70-1)").last(), QString("mode is night"));
    }

    // Four modes with three passwords each make twelve rows. A silent panic goes with the security
    // password, whatever the mode.
    void modeChange_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("silentPanic");
        for (int mode : {1, 2, 3, 6}) {
            const QByteArray m = QByteArray::number(mode);
            QTest::newRow("unlock " + m) << mode << kUnlock << true << false;
            QTest::newRow("security " + m) << mode << kSecret << true << true;
            QTest::newRow("wrong " + m) << mode << QString("1234") << false << false;
        }
    }

    // Follows one change from the click to the module: the password decides whether anything is
    // sent, the tile is marked at once, and the answer then confirms it.
    void modeChange()
    {
        QFETCH(int, mode);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        QFETCH(bool, silentPanic);
        // The module starts in a mode other than the one asked for, so the change can be seen:
        // away when disarm is asked, otherwise disarm.
        m_module.sim->setMode(1, mode == 6 ? 2 : 6);
        SecurityItem panel(m_module.record, QColor(38, 52, 64), nullptr);
        panel.show();
        panel.getStatus(0);
        QTRY_VERIFY(panel.status());
        const int before = panel.checkedMode();
        QSignalSpy info(&gl_socket, &BroadcastSocket::signalsInformation);

        // The answer has to be queued before the click, because the dialog opens and is answered
        // while the click is being handled.
        SecurityUnlockDlg::answerNext(password);
        QTest::mouseClick(tileOf(panel, mode), Qt::LeftButton);
        // A wrong password sends nothing and leaves the mark where it was. There is no exchange to
        // follow, so the row ends here.
        if (!accepted) {
            QCOMPARE(m_module.sim->requests(Opcode::setSecurityMode), 0);
            QCOMPARE(panel.checkedMode(), before);
            QVERIFY(!notices(info).contains("Unlock successfully"));
            return;
        }
        QVERIFY(notices(info).contains("Unlock successfully"));
        // Marked right after the click, before any reply has been waited for.
        QCOMPARE(panel.checkedMode(), mode);
        QTRY_VERIFY(panel.status());
        QVERIFY(panel.isFinished());
        QCOMPARE(m_module.sim->mode(1), mode);
        QCOMPARE(panel.confirmedMode(), mode);
        // The module holds 0 after a silent panic and -1 as long as it got none.
        QCOMPARE(m_module.sim->lastPanic(1), silentPanic ? 0 : -1);
        if (silentPanic)
            QCOMPARE(m_module.sim->lastPanicFlag(1), 0x20);
        QVERIFY(!panel.isSilentPanicPending());
        QCOMPARE(panel.checkedMode(), mode);
        // The list is indexed by the mode. The places 0, 4 and 5 stay empty, as no row of this
        // case asks for them.
        const QStringList words{"", "mode is vacation", "mode is away", "mode is night", "", "", "mode is disarm"};
        QCOMPARE(logEvents("security device(1-70-1)").last(), words[mode]);
    }

    // A silent panic has no tile of its own: the panel marks disarm, while the confirmed mode
    // stays 0. In the second row the module keeps the night mode it already had.
    void otherModeAnswerIsTheModulesMode_data()
    {
        QTest::addColumn<int>("answered"); // the mode the module goes to and answers
        QTest::addColumn<int>("marked");
        QTest::addColumn<QString>("event");
        QTest::newRow("silent panic") << 0 << 6 << "mode is slient panic";
        QTest::newRow("unchanged mode") << 3 << 3 << "mode is night";
    }

    // Away is asked; the module answers with another mode at once. The change ends with that
    // answer: its mode is marked and logged, nothing is sent again and no connection is lost.
    void otherModeAnswerIsTheModulesMode()
    {
        QFETCH(int, answered);
        QFETCH(int, marked);
        QFETCH(QString, event);
        m_module.sim->setMode(1, 3);
        SecurityItem panel(m_module.record, QColor(38, 52, 64), nullptr);
        panel.show();
        panel.getStatus(0);
        QTRY_VERIFY(panel.status());
        QVERIFY(waitForQuietBus(m_project->bus()));
        m_module.sim->setModeAnswer(1, answered);
        // The forced answer stays set until it is taken back, also when a check fails and the case
        // returns early.
        const auto restore = qScopeGuard([this] { m_module.sim->setModeAnswer(1, -1); });
        // The first read logged the mode: an answer of the same mode is seen as a new row.
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_log"));
        QSignalSpy info(&gl_socket, &BroadcastSocket::signalsInformation);

        SecurityUnlockDlg::answerNext(kUnlock);
        QTest::mouseClick(tileOf(panel, 2), Qt::LeftButton);
        // No tick is given before this wait, so the first answer alone must end the change.
        QVERIFY(waitForQuietBus(m_project->bus()));
        QVERIFY(panel.isFinished());
        QCOMPARE(panel.checkedMode(), marked);
        QCOMPARE(panel.confirmedMode(), answered);
        QCOMPARE(m_module.sim->mode(1), answered);
        QCOMPARE(logEvents("security device(1-70-1)"), QStringList{event});
        // Ten ticks are as many as a change gets sends before it is given up. One that was still
        // open would send again here or report a lost connection.
        for (int i = 0; i < 10; ++i)
            panel.slotsSetStatus();
        QVERIFY(waitForQuietBus(m_project->bus()));
        QCOMPARE(m_module.sim->requests(Opcode::setSecurityMode), 1);
        QVERIFY(!panel.isSetExchangeRunning());
        QCOMPARE(notices(info), QStringList{"Unlock successfully"});
    }

    // The panic starts with the fifth count of a held SOS button. Its first frame is dropped, so
    // it has to be repeated from a panel that is already hidden.
    void panicWithLostFirstReply()
    {
        // With the log empty, the check at the end shows that the repeated sends leave a single
        // row.
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_log"));
        SecurityItem panel(m_module.record, QColor(38, 52, 64), nullptr);
        panel.show();
        QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
        QSignalSpy info(&gl_socket, &BroadcastSocket::signalsInformation);
        m_module.sim->dropNext(Opcode::setSecurityPanic);

        SecurityMenuBarItem* menu = panel.menu();
        // A press without a release: the button counts as held until the count runs out.
        QTest::mousePress(menu->sos(), Qt::LeftButton);
        QVERIFY(menu->counter()->isVisibleTo(menu));
        QCOMPARE(menu->counter()->text(), QString("0"));
        // Each call stands for one second of holding. Four of them just move the counter, and no
        // page is opened yet.
        for (int i = 1; i <= 4; ++i) {
            menu->slotsDelayPanic();
            QCOMPARE(menu->counter()->text(), QString::number(i));
        }
        QCOMPARE(pages.count(), 0);
        menu->slotsDelayPanic();
        QVERIFY(!menu->counter()->isVisibleTo(menu));
        // The fifth count hides the counter and opens the panic page for this room.
        QCOMPARE(pages.count(), 1);
        QCOMPARE(pages.at(0).at(0).toString(), QString("Security Panic"));
        QCOMPARE(pages.at(0).at(2).toString(), QString::number(kRoom));
        QCOMPARE(pages.at(0).at(3).toString(), QString("0"));
        // Like the silent panic, the panic marks the disarm tile.
        QCOMPARE(panel.checkedMode(), 6);

        // The page change hides the panel and stops refreshes; the panic goes on.
        panel.hide();
        emit gl_socket.signalsStopRefresh(false);
        QVERIFY(tickUntil(m_project->bus(), [&] { return panel.isFinished(); }, [&] { panel.slotsSetStatus(); }));
        // One send was dropped, so at least a second one was needed for the module to take the
        // panic.
        QVERIFY(m_module.sim->requests(Opcode::setSecurityPanic) >= 2);
        QCOMPARE(m_module.sim->lastPanic(1), 4);
        QVERIFY(!notices(info).contains("1-70 lost connection"));
        QCOMPARE(logEvents("security device(1-70-1)"), QStringList{"mode is panic"});
    }

    // Giving up has to be reported even though the panel is hidden and refreshes are stopped;
    // otherwise nobody would learn that the panic did not get through.
    void panicNeverConfirmedIsReported()
    {
        SecurityItem panel(m_module.record, QColor(38, 52, 64), nullptr);
        panel.show();
        QSignalSpy info(&gl_socket, &BroadcastSocket::signalsInformation);
        m_module.device->setSilent(true);
        QTest::mousePress(panel.menu()->sos(), Qt::LeftButton);
        for (int i = 0; i < 5; ++i)
            panel.menu()->slotsDelayPanic();
        panel.hide();
        emit gl_socket.signalsStopRefresh(false);
        QVERIFY(tickUntil(
            m_project->bus(), [&] { return notices(info).contains("1-70 lost connection"); },
            [&] { panel.slotsSetStatus(); }));
        // A panic given up also counts as done, so nothing keeps waiting for this panel.
        QVERIFY(panel.status());
        // The first send goes out with the fifth count and the ticks add nine more.
        QCOMPARE(sent(m_project->bus(), Opcode::setSecurityPanic), 10);
    }

    void silentPanicNeverConfirmedGetsTenSends_data()
    {
        QTest::addColumn<int>("mode");
        for (int mode : {1, 3, 6})
            QTest::newRow(qPrintable(QString("mode %1").arg(mode))) << mode;
    }

    // The mode change and the silent panic after it are confirmed separately. The first is
    // answered here and must stand, although the second is given up.
    void silentPanicNeverConfirmedGetsTenSends()
    {
        QFETCH(int, mode);
        m_module.sim->setMode(1, mode == 6 ? 2 : 6);
        SecurityItem panel(m_module.record, QColor(38, 52, 64), nullptr);
        panel.show();
        // The module takes the mode change and leaves the silent panic unanswered.
        m_module.device->setReply(Opcode::setSecurityPanic, 0x0000, QByteArray());
        auto answerAgain = qScopeGuard([this] { m_module.device->clearReply(Opcode::setSecurityPanic); });
        QSignalSpy info(&gl_socket, &BroadcastSocket::signalsInformation);
        // The security password is what adds the silent panic to the change.
        SecurityUnlockDlg::answerNext(kSecret);
        QTest::mouseClick(tileOf(panel, mode), Qt::LeftButton);
        QVERIFY(tickUntil(
            m_project->bus(), [&] { return notices(info).contains("1-70 lost connection"); },
            [&] { panel.slotsSetStatus(); }, 20));
        // The module keeps the new mode: the failed silent panic does not take it back.
        QCOMPARE(m_module.sim->mode(1), mode);
        QVERIFY(panel.isAcknowledged());
        QVERIFY(panel.status());
        QVERIFY(!panel.isSetExchangeRunning());
        // One mode change, then ten silent panics, the one sent with the acknowledgement the first.
        QCOMPARE(sent(m_project->bus(), Opcode::setSecurityMode), 1);
        QCOMPARE(sent(m_project->bus(), Opcode::setSecurityPanic), 10);
        // One notice for the whole change, even though it consists of two kinds of frames.
        QCOMPARE(notices(info).count("1-70 lost connection"), 1);
    }

    // A mode change given up leaves no silent panic behind: another panel's mode change
    // answered later sends none.
    void givenUpSilentPanicIsNotSentLater()
    {
        SecurityItem panel(m_module.record, QColor(38, 52, 64), nullptr);
        // Both panels stand for the same module and area, so an answer to one of them also reaches
        // the other.
        SecurityItem other(m_module.record, QColor(38, 52, 64), nullptr);
        panel.show();
        other.show();
        QSignalSpy info(&gl_socket, &BroadcastSocket::signalsInformation);
        m_module.device->setSilent(true);
        // The first change uses the security password and so has a silent panic waiting for its
        // acknowledgement, which does not come.
        SecurityUnlockDlg::answerNext(kSecret);
        QTest::mouseClick(tileOf(panel, 2), Qt::LeftButton);
        QVERIFY(tickUntil(
            m_project->bus(), [&] { return notices(info).contains("1-70 lost connection"); },
            [&] { panel.slotsSetStatus(); }, 20));
        QVERIFY(!panel.isSilentPanicPending());
        m_module.device->setSilent(false);
        // The second change uses the plain password, so any panic frame from here on could only be
        // the leftover of the first.
        SecurityUnlockDlg::answerNext(kUnlock);
        QTest::mouseClick(tileOf(other, 3), Qt::LeftButton);
        QVERIFY(tickUntil(m_project->bus(), [&] { return other.isFinished(); }, [&] { other.slotsSetStatus(); }));
        QVERIFY(settleBus(m_project->bus()));
        QCOMPARE(m_module.sim->mode(1), 3);
        QCOMPARE(sent(m_project->bus(), Opcode::setSecurityPanic), 0);
        QCOMPARE(m_module.sim->lastPanic(1), -1);
    }

    // Four counts are one short of the panic. The release stops the count and hides the counter,
    // and neither the page nor a frame follows.
    void sosReleasedEarly()
    {
        SecurityItem panel(m_module.record, QColor(38, 52, 64), nullptr);
        panel.show();
        QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
        SecurityMenuBarItem* menu = panel.menu();
        QTest::mousePress(menu->sos(), Qt::LeftButton);
        for (int i = 0; i < 4; ++i)
            menu->slotsDelayPanic();
        QCOMPARE(menu->counter()->text(), QString("4"));
        QTest::mouseRelease(menu->sos(), Qt::LeftButton);
        QVERIFY(!menu->counter()->isVisibleTo(menu));
        QVERIFY(!menu->isCounting());
        QCOMPARE(pages.count(), 0);
        QCOMPARE(m_module.sim->requests(Opcode::setSecurityPanic), 0);
    }

    void sosCountsWholeSeconds()
    {
        SecurityItem panel(m_module.record, QColor(38, 52, 64), nullptr);
        panel.show();
        SecurityMenuBarItem* menu = panel.menu();
        QTest::mousePress(menu->sos(), Qt::LeftButton);
        QVERIFY(menu->isCounting());
        // One count a second: five ticks of the timer make the five-second hold.
        QCOMPARE(menu->countInterval(), 1000);
        QTest::mouseRelease(menu->sos(), Qt::LeftButton);
        QCOMPARE(m_module.sim->requests(Opcode::setSecurityPanic), 0);
    }

    // Both icons act on the press already, with no release needed. The second check of the room id
    // makes sure the page opens for the panel's own room.
    void iconsOpenThePages()
    {
        SecurityItem panel(m_module.record, QColor(38, 52, 64), nullptr);
        panel.show();
        QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
        QTest::mousePress(panel.menu()->zones(), Qt::LeftButton);
        QTest::mousePress(panel.menu()->logs(), Qt::LeftButton);
        QCOMPARE(pages.count(), 2);
        QCOMPARE(pages.at(0).at(0).toString(), QString("Security Zones"));
        QCOMPARE(pages.at(1).at(0).toString(), QString("Security Logs"));
        QCOMPARE(pages.at(1).at(2).toString(), QString::number(kRoom));
    }

    void unansweredChangeRestoresConfirmedMode_data()
    {
        QTest::addColumn<bool>("pageLeft");
        QTest::newRow("lost connection") << false;
        QTest::newRow("page left before the answer") << true;
    }

    // The tile shows the mode asked for while the change is open. Once ten sends stay unanswered,
    // it goes back to the last mode the module confirmed, here from 3 to 2.
    void unansweredChangeRestoresConfirmedMode()
    {
        QFETCH(bool, pageLeft);
        m_module.sim->setMode(1, 2);
        SecurityItem panel(m_module.record, QColor(38, 52, 64), nullptr);
        panel.show();
        panel.getStatus(0);
        QTRY_VERIFY(panel.status());
        QCOMPARE(panel.checkedMode(), 2);
        // Silenced after the first read, so the panel knows a confirmed mode it can go back to.
        m_module.device->setSilent(true);
        QSignalSpy info(&gl_socket, &BroadcastSocket::signalsInformation);
        SecurityUnlockDlg::answerNext(kUnlock);
        QTest::mouseClick(tileOf(panel, 3), Qt::LeftButton);
        QCOMPARE(panel.checkedMode(), 3);
        if (pageLeft) {
            // A page left before the answer does not end the change: it keeps its tries, and
            // the tile shows what was sent until the change is given up.
            panel.hide();
            emit gl_socket.signalsStopRefresh(false);
            QVERIFY(panel.isSetExchangeRunning());
            QCOMPARE(panel.checkedMode(), 3);
        }
        QVERIFY(tickUntil(
            m_project->bus(), [&] { return notices(info).contains("1-70 lost connection"); },
            [&] { panel.slotsSetStatus(); }));
        QCOMPARE(sent(m_project->bus(), Opcode::setSecurityMode), 10);
        // Checked together with the tile: the mark is taken back when the exchange ends, not at a
        // later refresh.
        QVERIFY(!panel.isExchangeRunning());
        QCOMPARE(panel.checkedMode(), 2);
        QCOMPARE(panel.currentMode(), 2);
    }

    void modeChangeReachesTheModuleAfterThePageIsLeft_data()
    {
        QTest::addColumn<QString>("after");
        QTest::newRow("page left") << "left";
        QTest::newRow("page left and shown again") << "shown again";
        QTest::newRow("panel taken out of a rebuilt page") << "retired";
    }

    // The panel may go away, but the change must still arrive. Each row loses the first frame and
    // then leaves the page in another way, and a tick has to send the change again.
    void modeChangeReachesTheModuleAfterThePageIsLeft()
    {
        QFETCH(QString, after);
        m_module.sim->setMode(1, 2);
        // A retired panel deletes itself once its change is confirmed. The QPointer turns null
        // then, which lets the case test for it.
        QPointer<SecurityItem> panel = new SecurityItem(m_module.record, QColor(38, 52, 64), nullptr);
        // Deletes the panel in the rows where it lives on, and on an early return. After a retired
        // panel is gone this deletes nullptr, which does nothing.
        const auto cleanup = qScopeGuard([&] { delete panel.data(); });
        panel->show();
        panel->getStatus(0);
        QTRY_VERIFY(panel->status());
        QSignalSpy info(&gl_socket, &BroadcastSocket::signalsInformation);
        // The change's first frame is lost on its way.
        m_module.sim->dropNext(Opcode::setSecurityMode);
        SecurityUnlockDlg::answerNext(kUnlock);
        QTest::mouseClick(tileOf(*panel, 3), Qt::LeftButton);
        panel->hide();
        emit gl_socket.signalsStopRefresh(false);
        if (after == "shown again") {
            panel->show();
            panel->getStatus(0);
            // The read has to wait for the open change, so the status is not there yet.
            QVERIFY(!panel->status());
        } else if (after == "retired") {
            panel->retire();
        }
        QVERIFY(settleBus(m_project->bus()));
        // Even a retired panel must still exist here, as its change has not been confirmed.
        QVERIFY(panel);
        QVERIFY(panel->isSetExchangeRunning());
        QCOMPARE(panel->checkedMode(), 3);
        // A retired panel can be gone as soon as its answer is handled, so the pointer is tested
        // before the mode is read.
        QVERIFY(tickUntil(
            m_project->bus(), [&] { return !panel || panel->confirmedMode() == 3; },
            [&] { panel->slotsSetStatus(); }));
        QCOMPARE(m_module.sim->mode(1), 3);
        // Exactly two: the dropped frame and one repeat.
        QCOMPARE(sent(m_project->bus(), Opcode::setSecurityMode), 2);
        QVERIFY(!notices(info).contains("1-70 lost connection"));
        if (after == "retired") {
            // Gone once the module confirmed the change.
            QTRY_VERIFY(panel.isNull());
            return;
        }
        // A refresh asked meanwhile reads the mode once the change is confirmed.
        if (after == "shown again")
            QTRY_VERIFY(panel->status());
        QCOMPARE(panel->checkedMode(), 3);
        QCOMPARE(panel->currentMode(), 3);
    }

    // Both panels hear that the panic page was left, but just the one that sent the panic may
    // disarm. Two disarms at once would send every change twice.
    void disarmAfterPanicFromOnePanelOnly()
    {
        // The room strip's and the room tab's panels, both hidden behind the panic page.
        SecurityItem strip(m_module.record, QColor(61, 83, 102), nullptr);
        SecurityItem tab(m_module.record, QColor(38, 52, 64), nullptr);
        tab.show();
        QTest::mousePress(tab.menu()->sos(), Qt::LeftButton);
        for (int i = 0; i < 5; ++i)
            tab.menu()->slotsDelayPanic();
        tab.hide();
        emit gl_socket.signalsStopRefresh(false);
        QTRY_VERIFY(tab.isFinished());
        // The module is in panic, so the change to 6 further down can come from nothing but the
        // disarm.
        QCOMPARE(m_module.sim->mode(1), 4);
        // The tick after the answer ends the panic's exchange.
        tab.slotsSetStatus();

        QSignalSpy info(&gl_socket, &BroadcastSocket::signalsInformation);
        m_module.sim->dropNext(Opcode::setSecurityMode);
        emit gl_socket.signalsPageBack(kRoom);
        // The disarm starts while the signal is being handled, with no password asked for. The
        // strip's panel belongs to the same room and stays idle.
        QVERIFY(tab.isExchangeRunning());
        QVERIFY(!strip.isExchangeRunning());
        emit gl_socket.signalsStopRefresh(false);
        // The page shown again refreshes its panels; the disarm goes on.
        tab.show();
        tab.getStatus(0);
        // The refresh does not replace the open disarm; the status stays open until the module has
        // confirmed it.
        QVERIFY(!tab.status());
        tab.hide();
        QVERIFY(tickUntil(m_project->bus(), [&] { return tab.isFinished(); }, [&] { tab.slotsSetStatus(); }));
        QCOMPARE(m_module.sim->mode(1), 6);
        const int sends = m_module.sim->requests(Opcode::setSecurityMode);
        // The first frame was dropped, so the disarm must have been sent again at a tick.
        QVERIFY(sends >= 2);
        QVERIFY(!strip.isExchangeRunning());
        QCOMPARE(tab.checkedMode(), 6);
        // Nothing else goes out at the next ticks and no notice follows.
        for (int i = 0; i < 3; ++i)
            tab.slotsSetStatus();
        QVERIFY(waitForQuietBus(m_project->bus()));
        QCOMPARE(m_module.sim->requests(Opcode::setSecurityMode), sends);
        QVERIFY(notices(info).isEmpty());

        // Another room's page back changes nothing.
        emit gl_socket.signalsPageBack(TestProject::kKitchen);
        QVERIFY(!tab.isExchangeRunning());
        QVERIFY(!strip.isExchangeRunning());
    }

    // The panel that sent the panic is replaced while the list is built anew, so the disarm must
    // not depend on the old panel staying in the page.
    void disarmGoesOnWhenTheListRebuildsItsPanels()
    {
        // Registered before the page is made, so that the list can build security panels for its
        // rooms.
        registerSecurityPages();
        // Going back re-enters the room list, which rebuilds its panels before they hear of it.
        QObject back;
        // Qt calls slots in the order they were connected. This connection is made before the page
        // and its panels exist, so the list is rebuilt before any panel gets the signal. The local
        // object as context ends the connection with the case.
        connect(&gl_socket, &BroadcastSocket::signalsPageBack, &back, [] {
            emit gl_socket.signalsStopRefresh(false);
            emit gl_socket.signalsPageEnter("", "");
        });
        PageDeviceOperateSecurity page("Security", "Security", nullptr);
        page.show();
        // Looks the panel up anew at each call, since a pointer kept from before the rebuild may
        // no longer be the one in the page. Gives nullptr when the room has no panel.
        const auto panelOfRoom = [&page]() -> SecurityItem* {
            for (RoomItem* room : page.roomItems())
                if (room->roomId() == kRoom && !room->items().isEmpty())
                    return qobject_cast<SecurityItem*>(room->items().first());
            return nullptr;
        };
        emit gl_socket.signalsPageEnter("", "");
        // The panels are taken from the page after its first refresh, so the panic does not start
        // in the middle of a status read.
        QTRY_VERIFY(!page.isRefreshRunning());
        SecurityItem* panel = panelOfRoom();
        QVERIFY(panel);
        QTest::mousePress(panel->menu()->sos(), Qt::LeftButton);
        for (int i = 0; i < 5; ++i)
            panel->menu()->slotsDelayPanic();
        page.hide();
        emit gl_socket.signalsStopRefresh(false);
        QTRY_COMPARE(m_module.sim->mode(1), 4);
        QTRY_VERIFY(panel->isFinished());
        // The tick after the answer ends the panic's exchange.
        panel->slotsSetStatus();

        QSignalSpy info(&gl_socket, &BroadcastSocket::signalsInformation);
        m_module.sim->dropNext(Opcode::setSecurityMode);
        page.show();
        emit gl_socket.signalsPageBack(kRoom);
        // The disarm is repeated at the ticks of whichever panel sends it.
        QVERIFY(tickUntil(
            m_project->bus(), [&] { return m_module.sim->mode(1) == 6; },
            [&] {
                // Goes through all widgets of the application, because a panel taken out of the
                // page is no longer among the items of its room.
                for (QWidget* w : QApplication::allWidgets())
                    if (auto* p = qobject_cast<SecurityItem*>(w); p && p->isSetExchangeRunning())
                        p->slotsSetStatus();
            }));
        QTRY_VERIFY(!page.isRefreshRunning());
        // A fresh lookup: this is the panel of the rebuilt list, and it must show the disarmed
        // module.
        QVERIFY(panelOfRoom());
        QCOMPARE(panelOfRoom()->checkedMode(), 6);
        QVERIFY(notices(info).isEmpty());
    }

    void latePanicReplyDoesNotEndAModeChange_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("silent panic") << 0;
        QTest::newRow("panic") << 4;
    }

    // The module stays silent, so the one reply the panel gets during the change is the panic
    // answer sent by hand. The change must stay open and finish later with its own answer.
    void latePanicReplyDoesNotEndAModeChange()
    {
        QFETCH(int, value);
        SecurityItem panel(m_module.record, QColor(38, 52, 64), nullptr);
        panel.show();
        m_module.device->setSilent(true);
        SecurityUnlockDlg::answerNext(kUnlock);
        QTest::mouseClick(tileOf(panel, 3), Qt::LeftButton);
        // An answer to a panic of an earlier exchange is no answer to this change.
        QVERIFY(sendReply(Opcode::setSecurityPanic, 70, 1, quint8(value)));
        QVERIFY(waitForQuietBus(m_project->bus()));
        // The wait above made sure that the reply had time to arrive, so the panel has seen it and
        // left the change open.
        QVERIFY(!panel.isFinished());
        QVERIFY(panel.isExchangeRunning());
        m_module.device->setSilent(false);
        QVERIFY(tickUntil(m_project->bus(), [&] { return panel.isFinished(); }, [&] { panel.slotsSetStatus(); }));
        QCOMPARE(panel.confirmedMode(), 3);
        QCOMPARE(m_module.sim->mode(1), 3);
    }

    // Disarm and silent panic are the hard rows: both mark the same tile as the panic, so a panel
    // that compared tiles would take them for its answer.
    void modeAnswerDuringPanicLeavesThePanic_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("disarm") << 6;
        QTest::newRow("away") << 2;
        QTest::newRow("silent panic") << 0;
    }

    // While a panic is being sent, the module answers a mode change (another panel's) with
    // another mode: only the panic's own answer ends the panic, which goes on until it comes.
    void modeAnswerDuringPanicLeavesThePanic()
    {
        QFETCH(int, value);
        SecurityItem panel(m_module.record, QColor(38, 52, 64), nullptr);
        panel.show();
        m_module.device->setSilent(true);
        QTest::mousePress(panel.menu()->sos(), Qt::LeftButton);
        for (int i = 0; i < 5; ++i)
            panel.menu()->slotsDelayPanic();
        QVERIFY(waitForQuietBus(m_project->bus()));
        // No tick so far, so this is the send made by the fifth count.
        QCOMPARE(sent(m_project->bus(), Opcode::setSecurityPanic), 1);
        QVERIFY(sendReply(Opcode::setSecurityMode, 70, 1, quint8(value)));
        QVERIFY(waitForQuietBus(m_project->bus()));
        QVERIFY(!panel.isFinished());
        QVERIFY(panel.isExchangeRunning());
        m_module.device->setSilent(false);
        QVERIFY(tickUntil(m_project->bus(), [&] { return panel.isFinished(); }, [&] { panel.slotsSetStatus(); }));
        // The unanswered first send and the one repeat the module answered. An extra frame would
        // mean that the reply in between had restarted the panic.
        QCOMPARE(sent(m_project->bus(), Opcode::setSecurityPanic), 2);
        QCOMPARE(m_module.sim->lastPanic(1), 4);
        QCOMPARE(panel.confirmedMode(), 4);
    }

    // A reply counts for a panel when both the module and the area match its record. The last
    // reply sent here matches in both and ends the read, which shows that the two before failed on
    // their address.
    void repliesForAnotherAreaOrModuleIgnored()
    {
        SecurityItem panel(m_module.record, QColor(38, 52, 64), nullptr);
        panel.show();
        m_module.device->setSilent(true);
        panel.getStatus(0);
        // The module is silent during this case, so the replies sent here are the only ones.
        const auto send = [&](quint8 device, quint8 area, quint8 mode) {
            QVERIFY(sendReply(Opcode::readSecurityMode, device, area, mode));
        };
        send(70, 2, 3);
        send(71, 1, 3);
        QVERIFY(waitForQuietBus(m_project->bus()));
        QVERIFY(!panel.isFinished());
        send(70, 1, 0);
        QTRY_VERIFY(panel.isFinished());
        // Mode 0, the silent panic, is kept as the current mode, while the marked tile is disarm.
        // Someone looking at the panel sees no sign of a panic.
        QCOMPARE(panel.currentMode(), 0);
        QCOMPARE(panel.checkedMode(), 6);
        panel.stopRefresh();
    }

    void roomWithoutSecurityRow_data()
    {
        QTest::addColumn<bool>("passwordsRow");
        QTest::newRow("no row") << false;
        // The room editor keeps a row without an address to hold the area's passwords.
        QTest::newRow("passwords only") << true;
    }

    // Without an address the panel has nothing to talk to: a click or a press on SOS gives the
    // notice, and no frame may leave.
    void roomWithoutSecurityRow()
    {
        QFETCH(bool, passwordsRow);
        if (passwordsRow)
            QVERIFY(gl_sqlite3db.execDML("insert into tbl_security(subnet_id,device_id,area_no,unlock_pwd,"
                                         "security_pwd,room_id) values(0,0,0,'1111','2222',?)",
                                         {int(TestProject::kKitchen)}));
        security none;
        // All fields zero means no subnet, device or area. The room id set next is the one thing
        // the panel knows.
        std::memset(&none, 0, sizeof none);
        none.room_id = TestProject::kKitchen;
        SecurityItem panel(none, QColor(38, 52, 64), nullptr);
        panel.show();
        QVERIFY(!panel.isSecurity());
        panel.getStatus(0);
        // True at once, with no wait: a room without a module must not hold up the refresh of a
        // page.
        QVERIFY(panel.status());
        QSignalSpy info(&gl_socket, &BroadcastSocket::signalsInformation);
        // No password is queued, as the notice takes the place of the dialog.
        QTest::mouseClick(tileOf(panel, 1), Qt::LeftButton);
        QTest::mousePress(panel.menu()->sos(), Qt::LeftButton);
        QCOMPARE(notices(info), QStringList({"Please add the security information.",
                                             "Please add the security information."}));
        QVERIFY(waitForQuietBus(m_project->bus()));
        QCOMPARE(m_project->bus().receivedCount(), 0);
        // Removes the row of the second data row. Without such a row the statement deletes nothing
        // and still succeeds.
        QVERIFY(
            gl_sqlite3db.execDML("delete from tbl_security where room_id=?", {int(TestProject::kKitchen)}));
    }

    // The tab gets its panel through the registration, finds the module by the room id and reads
    // the mode by its own refresh, with no call to the panel itself.
    void roomTabShowsThePanel()
    {
        registerSecurityPages();
        PageRoomOperateSecurity tab(nullptr);
        tab.show();
        tab.updatelist(kRoom);
        QCOMPARE(tab.items().size(), 1);
        auto* panel = qobject_cast<SecurityItem*>(tab.items().first());
        // The cast gives nullptr for an item of another type, and this check ends the case before
        // it is used.
        QVERIFY(panel);
        QCOMPARE(panel->record().device_id, 70);
        QCOMPARE(panel->height(), 320);
        QCOMPARE(panel->modeTiles().size(), 4);
        tab.startRefresh();
        QTRY_VERIFY(!tab.isRefreshRunning());
        // The mode comes from init, which leaves area 1 disarmed.
        QTRY_COMPARE(panel->checkedMode(), 6);
    }

private:
    // A reply to the request opcode from module 1-device, content [area, value].
    bool sendReply(quint16 request, quint8 device, quint8 area, quint8 value)
    {
        const QByteArray host = SimFrame::hostBytes(QHostAddress(QHostAddress::LocalHost));
        return m_project->bus().sendRaw(SimFrame::command(host, 1, device, 0, Opcode::reply(request), 1, 254,
                                                          QByteArray().append(char(area)).append(char(value))),
                                        QHostAddress(QHostAddress::LocalHost), gl_socket.udpLocalPort());
    }

    TestProject* m_project = nullptr;
    TestSecurityModule m_module{};
};

// Creates the QApplication for the widgets and runs the slots. The private sendReply is no slot,
// so it is not run as a case.
QTEST_MAIN(TestSecurityPanel)
#include "tst_security_panel.moc"
