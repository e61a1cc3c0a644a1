// The security log page against a simulated module (paging, lost pages, the date filter,
// bad frames), the parse of log entries, and the panic page.

#include <QApplication>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

#include "items/DeviceItem.h"
#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "material/QtMaterialDateTimeEdit.h"
#include "material/QtMaterialLabel.h"
#include "security/PageSecurityLogs.h"
#include "shell/RefreshingCtrl.h"
#include "security/PageSecurityPanic.h"
#include "security/SecurityLogItem.h"
#include "security/SecurityLogRecord.h"
#include "sim/SimFrame.h"
#include "store/CppSQLite3DB.h"
#include "support/QuietBus.h"
#include "support/TestProjectSecurity.h"
#include "support/HandTicks.h"

namespace {

const int kRoom = TestProject::kLivingRoom;
const quint32 kBase = 1700000000; // 2023-11-14 22:13:20 UTC

// Builds one 16-byte log entry of a mode request: the type byte 0x20, the two numbers, the mode,
// eight zero bytes and the time with its high byte first. For kBase, which is 0x6553F100, the last
// four bytes are 65 53 F1 00.
QByteArray modeEntry(quint8 a, quint8 b, quint8 mode, quint32 time)
{
    QByteArray e = QByteArray::fromHex("20");
    e.append(char(a)).append(char(b)).append(char(mode)).append(QByteArray(8, '\0'));
    e.append(char(time >> 24)).append(char(time >> 16)).append(char(time >> 8)).append(char(time));
    return e;
}

// Builds one 16-byte zone entry. The first byte packs the kind into the high four bits and the
// state into the low four, so kind 1 with state 2 gives 0x12; a state above 15 would spill into
// the kind.
QByteArray zoneEntry(quint8 state, const QByteArray& name, quint32 time, quint8 kind = 1)
{
    QByteArray e;
    e.append(char((kind << 4) | state)).append('\0');
    // The name field is exactly ten bytes: a shorter name is filled with zeros and a longer one is
    // cut, so the time stays at offset 12.
    e.append(name.leftJustified(10, '\0', true));
    e.append(char(time >> 24)).append(char(time >> 16)).append(char(time >> 8)).append(char(time));
    return e;
}

// Collects the first argument of each recorded emission in the order it was sent. Comparing the
// whole list therefore also catches a notice that came twice or one too many.
QStringList notices(const QSignalSpy& spy)
{
    QStringList out;
    for (const QList<QVariant>& args : spy)
        out << args.at(0).toString();
    return out;
}

// Sends one move with the left button held. A move reports the held button in its buttons, while
// the button that caused the event is none. sendEvent returns after the widget has handled it, so
// a case can check the result on its next line.
void dragTo(QWidget* widget, const QPoint& pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

QStringList texts(const QList<securityLogRecord>& list)
{
    QStringList out;
    for (const securityLogRecord& r : list)
        out << QString::fromUtf8(r.log_text);
    return out;
}

} // namespace

// The cases share one project and one simulated module, while each case that needs a page builds
// its own. A page is driven through the signals of gl_socket, as the application would do it, and
// its effect is read both from the page and from what the module was asked.
class TestSecurityLogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_project = new TestProject;
        m_module = addTestSecurityModule(*m_project, 0, kRoom, 1, "1111", "9999");
        // Set before any case builds a page. Cases that need a request repeated call
        // slotsGetStatus themselves, so the number of sends does not depend on the clock.
        DeviceItem::setTickInterval(kNoTick);
    }
    void cleanupTestCase() { delete m_project; }

    // Brings the shared module back to its defaults. The wait comes first: a request still on its
    // way after the clearing would be counted for the new case.
    void init()
    {
        // Replies to the last case's requests reach no page of this one.
        QVERIFY(waitForQuietBus(m_project->bus()));
        m_module.sim->clearLog();
        m_module.sim->clearLostPages();
        m_module.sim->clearCounters();
        m_module.sim->setEntriesPerPage(SimSecurityModule::kEntriesPerPage);
        // 0 gives the module its own page count back, after a case that made it claim another.
        m_module.sim->setClaimedPageCount(0);
        m_module.sim->setFillEveryPage(false);
    }

    void parse_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<uint>>("colors");
        // The numbers of the text come from the two bytes after the type, here 1 and 2, and the
        // mode byte 2 becomes Away.
        QTest::newRow("away request") << modeEntry(1, 2, 2, kBase)
                                      << QStringList{"2023-11-14 22:13:20 1-2 Ask for Away Mode\r\n"}
                                      << QList<uint>{0xFFFFC043};
        QTest::newRow("every request mode")
            << modeEntry(3, 4, 1, kBase) + modeEntry(3, 4, 3, kBase) + modeEntry(3, 4, 6, kBase)
            << QStringList{"2023-11-14 22:13:20 3-4 Ask for Vacation Mode\r\n",
                           "2023-11-14 22:13:20 3-4 Ask for Night Mode\r\n",
                           "2023-11-14 22:13:20 3-4 Ask for DisArm Mode\r\n"}
            << QList<uint>{0xFFFFC043, 0xFFFFC043, 0xFFFFC043};
        // Modes 4 and 0 are well-formed entries that give no record at all, neither a text nor a
        // colour.
        QTest::newRow("panic requests dropped") << modeEntry(1, 1, 4, kBase) + modeEntry(1, 1, 0, kBase)
                                                << QStringList() << QList<uint>();
        // Four entries give three lines, as state 3 has no text. Detected is the one state here
        // with a colour of its own.
        QTest::newRow("zone states")
            << zoneEntry(0, "Hall", kBase) + zoneEntry(1, "Hall", kBase) + zoneEntry(2, "Hall", kBase)
                   + zoneEntry(3, "Hall", kBase)
            << QStringList{"2023-11-14 22:13:20 Hall Normal\r\n", "2023-11-14 22:13:20 Hall Detected\r\n",
                           "2023-11-14 22:13:20 Hall Tampered\r\n"}
            << QList<uint>{0xFFFFFFFF, 0xFFE35151, 0xFFFFFFFF};
        // A name of ten 0xFF bytes counts as no name. The two spaces in the expected text are the
        // ones that stood on either side of it.
        QTest::newRow("empty zone name") << zoneEntry(1, QByteArray(10, char(0xFF)), kBase)
                                         << QStringList{"2023-11-14 22:13:20  Detected\r\n"}
                                         << QList<uint>{0xFFE35151};
        QTest::newRow("time 0 dropped") << zoneEntry(0, "Hall", 0) << QStringList() << QList<uint>();
        // B carries kind 3, and the parse stops there. C is a good entry but is not read, while A,
        // parsed before the stop, is kept.
        QTest::newRow("unknown kind ends the reply")
            << zoneEntry(0, "A", kBase) + zoneEntry(0, "B", kBase, 3) + zoneEntry(0, "C", kBase)
            << QStringList{"2023-11-14 22:13:20 A Normal\r\n"} << QList<uint>{0xFFFFFFFF};
        // The input is 16 + 15 = 31 bytes. The rest starts with 0x10, like a zone entry in state
        // 0, so its length alone must keep it from being read as one.
        QTest::newRow("short rest ignored") << zoneEntry(0, "A", kBase) + QByteArray(15, '\x10')
                                            << QStringList{"2023-11-14 22:13:20 A Normal\r\n"}
                                            << QList<uint>{0xFFFFFFFF};
    }

    // Texts are compared before colours, so a dropped or extra record shows up as a readable
    // difference of lines first.
    void parse()
    {
        QFETCH(QByteArray, entries);
        QFETCH(QStringList, lines);
        QFETCH(QList<uint>, colors);
        QList<securityLogRecord> out;
        parseSecurityLogEntries(reinterpret_cast<const unsigned char*>(entries.constData()), entries.size(), out);
        QCOMPARE(texts(out), lines);
        QList<uint> got;
        for (const securityLogRecord& r : out)
            got << r.color;
        QCOMPARE(got, colors);
    }

    // A full page holds 14 entries here, so 20 entries are 14 + 6 on two pages and 30 are 14 + 14
    // + 2 on three. An empty log still costs one request, since it takes the reply to page 1 to
    // learn that nothing is there.
    void readsEveryPage_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("claimedCount"); // 0: the module's own count
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<int>("received");
        QTest::newRow("one page") << 5 << 0 << QList<int>{1} << 5;
        QTest::newRow("two pages") << 20 << 0 << QList<int>{1, 2} << 20;
        QTest::newRow("three pages") << 30 << 0 << QList<int>{1, 2, 3} << 30;
        QTest::newRow("empty log") << 0 << 0 << QList<int>{1} << 0;
        // The count a reply carries decides alone: 1 or 2 is that page, 3 is pages 1 and 2.
        QTest::newRow("count 1") << 30 << 1 << QList<int>{1} << 14;
        QTest::newRow("count 2") << 30 << 2 << QList<int>{1} << 14;
        QTest::newRow("count 3") << 50 << 3 << QList<int>{1, 2} << 28;
    }

    // Enters the room and lets the page read on by itself, without any tick by hand: each reply
    // has to lead to the next request, or the read stops short of the expected pages.
    void readsEveryPage()
    {
        QFETCH(int, entries);
        QFETCH(int, claimedCount);
        QFETCH(QList<int>, pages);
        QFETCH(int, received);
        // The states run through 0, 1 and 2 and leave out 3, which would give no record and upset
        // the counts. The times are a minute apart and rise, so the newest entry is the last one
        // added.
        for (int i = 0; i < entries; ++i)
            m_module.sim->addZoneEvent("Zone", quint8(i % 3), kBase + quint32(60 * i));
        m_module.sim->setClaimedPageCount(claimedCount);
        PageSecurityLogs page("Security Logs", "Security Logs", nullptr);
        page.show();
        // The range starts a day before the first entry so that the filter hides nothing and shown
        // can be compared with received. A whole day is more than any offset between local time
        // and UTC.
        page.startEdit()->setDateTime(QDateTime::fromSecsSinceEpoch(kBase - 86400));
        emit gl_socket.signalsPageEnter(QString::number(kRoom), "0");
        // The page takes the address from the security row of the room, here module 1-70, already
        // while the signal is being handled.
        QCOMPARE(page.subnet(), 1);
        QCOMPARE(page.device(), 70);
        QTRY_VERIFY(page.isFinished());
        // Each page is asked for once, in order, as the reply to the one before arrives.
        QCOMPARE(m_module.sim->pagesAsked(), pages);
        QCOMPARE(page.received().size(), received);
        const QList<securityLogRecord> shown = page.shown();
        QCOMPARE(shown.size(), received);
        // The list runs from newest to oldest; equal times are allowed next to each other.
        for (int i = 1; i < shown.size(); ++i)
            QVERIFY(shown[i - 1].time >= shown[i].time);
        QCOMPARE(page.totalText(), QString("Total Log Records:%1").arg(received));
        // The refresh display may end a little after the last page has arrived, so it is waited
        // for separately from isFinished.
        QTRY_VERIFY(!page.isRefreshRunning());
        QVERIFY(!page.isPolling());
        // Late replies of a case arrive before the next one starts.
        QVERIFY(waitForQuietBus(m_project->bus()));
    }

    // A module that claims more than a module can hold is read only as far as the bounds.
    void boundedLog_data()
    {
        QTest::addColumn<int>("claimedCount");
        QTest::addColumn<int>("received");
        // A count far beyond the bound stops the read after the first reply. The 14 records that
        // came with it are kept and shown.
        QTest::newRow("endless page count") << 65535 << 14;
        // A count of 3 stands for pages 1 and 2, so kMaxPages + 1 claims exactly kMaxPages pages.
        // That passes the page bound, and the limit on records is what cuts the list.
        QTest::newRow("more records than a log holds") << PageSecurityLogs::kMaxPages + 1
                                                       << PageSecurityLogs::kMaxRecords;
    }

    // Both rows must end as a finished read with one notice that names the module and the number
    // of records, not as a lost connection.
    void boundedLog()
    {
        QFETCH(int, claimedCount);
        QFETCH(int, received);
        m_module.sim->setClaimedPageCount(claimedCount);
        // Pages come back full without any event being added, so the module can deliver more
        // records than the page may hold.
        m_module.sim->setFillEveryPage(true);
        PageSecurityLogs page("Security Logs", "Security Logs", nullptr);
        page.show();
        page.startEdit()->setDateTime(QDateTime::fromSecsSinceEpoch(kBase - 86400));
        QSignalSpy info(&gl_socket, &BroadcastSocket::signalsInformation);
        emit gl_socket.signalsPageEnter(QString::number(kRoom), "0");
        // The pages are asked for one after the other, so the longer row can take far more than
        // the five seconds QTRY_VERIFY waits by default.
        QTRY_VERIFY_WITH_TIMEOUT(page.isFinished(), 60000);
        QCOMPARE(notices(info), QStringList{QString("1-70 log too long, %1 records shown").arg(received)});
        QCOMPARE(page.received().size(), received);
        QCOMPARE(page.shown().size(), received);
        QVERIFY(!page.isPolling());
        const QList<int> asked = m_module.sim->pagesAsked();
        // max_element needs a list that is not empty; the finished read above has asked for page 1
        // at least.
        QVERIFY(*std::max_element(asked.begin(), asked.end()) <= PageSecurityLogs::kMaxPages);
        // Late replies of a case arrive before the next one starts.
        QVERIFY(waitForQuietBus(m_project->bus()));
        // Nothing more is asked for at the next ticks.
        const int requests = m_module.sim->requests(Opcode::readSecurityLogs);
        for (int i = 0; i < 3; ++i)
            page.slotsGetStatus();
        QVERIFY(waitForQuietBus(m_project->bus()));
        QCOMPARE(m_module.sim->requests(Opcode::readSecurityLogs), requests);
    }

    // The 30 requests fill three pages of 14, 14 and 2. With page 2 lost, the read gives up on it
    // after ten sends, reports the lost connection and keeps the 14 records of page 1 on show.
    void lostPageShowsWhatArrived()
    {
        for (int i = 0; i < 30; ++i)
            m_module.sim->addModeRequest(1, 1, 2, kBase + quint32(i));
        m_module.sim->loseLogPage(2);
        PageSecurityLogs page("Security Logs", "Security Logs", nullptr);
        page.show();
        page.startEdit()->setDateTime(QDateTime::fromSecsSinceEpoch(kBase - 86400));
        QSignalSpy info(&gl_socket, &BroadcastSocket::signalsInformation);
        emit gl_socket.signalsPageEnter(QString::number(kRoom), "0");
        // Each tick repeats the open request until the notice appears. The spy was set up before
        // the room was entered, so no notice can slip by.
        QVERIFY(tickUntil(
            m_project->bus(), [&] { return notices(info).contains("1-70 lost connection"); },
            [&] { page.slotsGetStatus(); }));
        QVERIFY(!page.isFinished());
        QCOMPARE(m_module.sim->pagesAsked().count(2), 10);
        QCOMPARE(page.shown().size(), 14);
        QCOMPARE(page.totalText(), QString("Total Log Records:14"));
        QTRY_VERIFY(!page.isRefreshRunning());
        QTRY_VERIFY(!page.refreshStrip()->isVisible());
        QVERIFY(page.refreshStrip()->statusText() != QString("Refresh Successfully"));

        // Leaving the page empties the list and stops asking.
        page.hide();
        emit gl_socket.signalsStopRefresh(false);
        QVERIFY(page.received().isEmpty());
        // Back to page 1, so that the next entry starts the read from the beginning and not at the
        // page that was lost.
        QCOMPARE(page.currentPage(), 1);
    }

    // The module answers only the tenth send of every request; the strip's check may come
    // between that send and its answer. Each answer moves the read on to the next page, and the
    // refresh ends as a success with every record and no notice.
    void pageAnsweredOnItsTenthSend()
    {
        for (int i = 0; i < 30; ++i)
            m_module.sim->addZoneEvent("Zone", quint8(i % 3), kBase + quint32(60 * i));
        SimDevice* device = m_project->bus().device(TestProject::kSubnet, 70);
        QVERIFY(device);
        // A failed QVERIFY or QCOMPARE returns from the case at once. The guard gives the shared
        // module its normal replies back on that path too.
        const auto restore = qScopeGuard([device] { device->keepReplies(); });
        device->answerOnlyEvery(Opcode::readSecurityLogs, 10);
        PageSecurityLogs page("Security Logs", "Security Logs", nullptr);
        page.show();
        page.startEdit()->setDateTime(QDateTime::fromSecsSinceEpoch(kBase - 86400));
        QSignalSpy info(&gl_socket, &BroadcastSocket::signalsInformation);
        emit gl_socket.signalsPageEnter(QString::number(kRoom), "0");
        // Also stops when polling ends, so a read given up too early fails at the isFinished check
        // below and does not keep ticking.
        QVERIFY(tickUntil(
            m_project->bus(), [&] { return page.isFinished() || !page.isPolling(); },
            [&] {
                page.slotsGetStatus();
                // Puts the strip's check right after the send, before the answer can have been
                // handled. On the tenth send that check must not take the page for lost.
                page.finishRefresh();
            },
            40));
        QVERIFY(page.isFinished());
        for (int asked : {1, 2, 3})
            QCOMPARE(m_module.sim->pagesAsked().count(asked), 10);
        // Ten sends for each of the pages 1, 2 and 3 make 30, so no further page was asked for.
        QCOMPARE(m_module.sim->pagesAsked().size(), 30);
        QCOMPARE(page.shown().size(), 30);
        QCOMPARE(notices(info), QStringList());
        QTRY_COMPARE(page.refreshStrip()->statusText(), QString("Refresh Successfully"));
    }

    // The filter works on the records already received: changing the range changes what is shown
    // and counted, while received keeps its ten entries.
    void dateFilter()
    {
        // One entry an hour, from 22:13:20 on the 14th to 07:13:20 on the 15th.
        for (int i = 0; i < 10; ++i)
            m_module.sim->addZoneEvent("Zone", 0, kBase + quint32(3600 * i));
        PageSecurityLogs page("Security Logs", "Security Logs", nullptr);
        page.show();
        emit gl_socket.signalsPageEnter(QString::number(kRoom), "0");
        QTRY_VERIFY(page.isFinished());
        // Both ends included; texts are the module's own time (UTC).
        page.startEdit()->setDateTime(QDateTime::fromString("2023-11-14 23:13:20", "yyyy-MM-dd HH:mm:ss"));
        // The range now runs from 23:13:20 to 01:13:20 and its ends fall exactly on the second and
        // fourth entries, so three are left, newest first.
        page.endEdit()->setDateTime(QDateTime::fromString("2023-11-15 01:13:20", "yyyy-MM-dd HH:mm:ss"));
        QCOMPARE(texts(page.shown()), QStringList({"2023-11-15 01:13:20 Zone Normal\r\n",
                                                   "2023-11-15 00:13:20 Zone Normal\r\n",
                                                   "2023-11-14 23:13:20 Zone Normal\r\n"}));
        QCOMPARE(page.totalText(), QString("Total Log Records:3"));
        // This start lies after the end set above and after the last entry, so nothing can match.
        page.startEdit()->setDateTime(QDateTime::fromString("2023-11-16 00:00:00", "yyyy-MM-dd HH:mm:ss"));
        QVERIFY(page.shown().isEmpty());
        QCOMPARE(page.totalText(), QString("Total Log Records:0"));
        QCOMPARE(page.received().size(), 10);
    }

    // The page has asked for page 1 and waits. Each bad frame differs from the good one in a
    // single point, and the good one sent last must still be taken.
    void badFramesIgnored()
    {
        PageSecurityLogs page("Security Logs", "Security Logs", nullptr);
        page.show();
        // The module itself stays quiet, so whatever the page receives comes from the frames built
        // below. Its content is still used to make them.
        m_project->bus().device(1, 70)->setSilent(true);
        emit gl_socket.signalsPageEnter(QString::number(kRoom), "0");
        const QByteArray host = SimFrame::hostBytes(QHostAddress(QHostAddress::LocalHost));
        m_module.sim->addZoneEvent("Zone", 1, kBase);
        const QByteArray content = m_module.sim->logPageContent(1);
        // Sends to the port gl_socket listens on, so the frames take the same way in as real
        // replies.
        const auto send = [&](const QByteArray& bytes) {
            QVERIFY(m_project->bus().sendRaw(bytes, QHostAddress(QHostAddress::LocalHost), gl_socket.udpLocalPort()));
        };
        // A length field that runs past the datagram.
        QByteArray longer =
            SimFrame::longFrame(host, 1, 70, 0, Opcode::reply(Opcode::readSecurityLogs), 1, 254, content);
        // 16 is the size of one entry: the frame claims one more than it carries.
        longer[17] = char(quint8(longer[17]) + 16);
        send(longer);
        // Another page, another module, another target.
        QByteArray otherPage = content;
        // Byte 3 of the content is the page number. The page is waiting for 1.
        otherPage[3] = 2;
        send(SimFrame::longFrame(host, 1, 70, 0, Opcode::reply(Opcode::readSecurityLogs), 1, 254, otherPage));
        send(SimFrame::longFrame(host, 1, 71, 0, Opcode::reply(Opcode::readSecurityLogs), 1, 254, content));
        send(SimFrame::longFrame(host, 1, 70, 0, Opcode::reply(Opcode::readSecurityLogs), 1, 9, content));
        // Without this wait the checks below could pass just because the frames had not arrived
        // yet.
        QVERIFY(waitForQuietBus(m_project->bus()));
        QVERIFY(page.received().isEmpty());
        QVERIFY(!page.isFinished());
        send(SimFrame::longFrame(host, 1, 70, 0, Opcode::reply(Opcode::readSecurityLogs), 1, 254, content));
        QTRY_VERIFY(page.isFinished());
        QCOMPARE(page.received().size(), 1);
        // The same page again adds nothing.
        send(SimFrame::longFrame(host, 1, 70, 0, Opcode::reply(Opcode::readSecurityLogs), 1, 254, content));
        QVERIFY(waitForQuietBus(m_project->bus()));
        QCOMPARE(page.received().size(), 1);
        m_project->bus().device(1, 70)->setSilent(false);
    }

    // A room without a module (no row, or a row that only keeps the passwords) reads nothing,
    // on entry or refresh, even right after a room with a module was shown.
    void roomWithoutModule_data()
    {
        QTest::addColumn<bool>("passwordsOnly");
        QTest::newRow("no row") << false;
        QTest::newRow("passwords only") << true;
    }

    // Shows a room with a module first, so the page holds an address and a record that must not be
    // carried over to the room without one.
    void roomWithoutModule()
    {
        QFETCH(bool, passwordsOnly);
        const int room = TestProject::kKitchen;
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_security where room_id=?", {room}));
        if (passwordsOnly)
            QVERIFY(gl_sqlite3db.execDML("insert into tbl_security(subnet_id,device_id,area_no,unlock_pwd,"
                                         "security_pwd,room_id) values(0,0,0,'1212','3434',?)",
                                         {room}));
        m_module.sim->addZoneEvent("Zone", 1, kBase);
        PageSecurityLogs page("Security Logs", "Security Logs", nullptr);
        page.show();
        page.startEdit()->setDateTime(QDateTime::fromSecsSinceEpoch(kBase - 86400));
        emit gl_socket.signalsPageEnter(QString::number(kRoom), "0");
        QTRY_VERIFY(page.isFinished());
        QCOMPARE(page.shown().size(), 1);
        // Late replies of a case arrive before the next one starts.
        QVERIFY(waitForQuietBus(m_project->bus()));

        QSignalSpy info(&gl_socket, &BroadcastSocket::signalsInformation);
        // Clears the frames of the first room, so that the count of 0 below speaks for the second
        // room alone.
        m_project->bus().clearReceived();
        emit gl_socket.signalsStopRefresh(false);
        emit gl_socket.signalsPageEnter(QString::number(room), "0");
        // The notice comes while the room is being entered, so no wait is needed. The click on
        // refresh then adds a second one.
        QCOMPARE(notices(info), QStringList{"Please add the security information."});
        QTest::mouseClick(page.refreshButton(), Qt::LeftButton);
        QCOMPARE(notices(info), QStringList({"Please add the security information.", "Please add the security information."}));
        QVERIFY(waitForQuietBus(m_project->bus()));
        QCOMPARE(m_project->bus().receivedCount(), 0);
        QVERIFY(page.received().isEmpty());
        QVERIFY(page.shown().isEmpty());
        QCOMPARE(page.totalText(), QString("Total Log Records:0"));
        QVERIFY(!page.isPolling());
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_security where room_id=?", {room}));
    }

    // A row is 40 high, so three records give 120. An empty list keeps the height of one row.
    void logItemRows()
    {
        QList<securityLogRecord> none;
        SecurityLogItem empty(none, nullptr);
        QCOMPARE(empty.height(), 40);
        QList<securityLogRecord> three;
        // The joined entries are a temporary that lives until the end of this whole statement, so
        // the pointer holds during the call. 48 is three entries of 16 bytes.
        parseSecurityLogEntries(reinterpret_cast<const unsigned char*>(
                                    (zoneEntry(0, "A", kBase) + zoneEntry(1, "B", kBase) + zoneEntry(2, "C", kBase))
                                        .constData()),
                                48, three);
        SecurityLogItem item(three, nullptr);
        QCOMPARE(item.height(), 120);
        item.resize(600, 120);
        // grab makes the item paint all its rows into a pixmap.
        QVERIFY(!item.grab().isNull());
    }

    void pulse_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("alpha");
        QTest::addColumn<int>("diameter");
        const int alphas[] = {150, 140, 130, 120, 110, 100, 90, 80, 70, 60, 50};
        // The diameter grows as the circle fades: it is 12800 divided by the alpha of the same
        // step, rounded down. Step 3 has alpha 120, and 12800 / 120 gives 106.
        const int ds[] = {85, 91, 98, 106, 116, 128, 142, 160, 182, 213, 256};
        for (int i = 0; i <= 10; ++i)
            QTest::newRow(QByteArray::number(i)) << i << alphas[i] << ds[i];
    }

    void pulse()
    {
        QFETCH(int, step);
        QFETCH(int, alpha);
        QFETCH(int, diameter);
        QCOMPARE(PageSecurityPanic::pulseAlpha(step), alpha);
        QCOMPARE(PageSecurityPanic::pulseDiameter(step), diameter);
    }

    // Checks the slider in pixels, so the page gets a fixed size of 1000 by 700. The track then
    // covers x 300 to 699 and y 639 to 688.
    void panicSlider()
    {
        PageSecurityPanic page("Security Panic", "Security Panic", nullptr);
        page.resize(1000, 700);
        page.show();
        emit gl_socket.signalsPageEnter(QString::number(kRoom), "0");
        QCOMPARE(page.room(), kRoom);
        // The step is read and not taken as 0, since the pulse may already have moved. After step
        // 10 it starts again at 0.
        const int step = page.pulseStep();
        page.slotsDrawEllipse();
        QCOMPARE(page.pulseStep(), step < 10 ? step + 1 : 0);
        page.grab();
        QCOMPARE(page.trackRect(), QRect(300, 639, 400, 50));
        QCOMPARE(page.knobRect(), QRect(320, 648, 32, 32));
        QSignalSpy back(&gl_socket, &BroadcastSocket::signalsPageBack);

        // A press on the track outside the knob does nothing.
        QTest::mousePress(&page, Qt::LeftButton, Qt::NoModifier, QPoint(500, 660));
        QVERIFY(!page.isDragging());
        QTest::mouseRelease(&page, Qt::LeftButton, Qt::NoModifier, QPoint(500, 660));

        // Released short of the end: nothing, the knob goes back.
        QTest::mousePress(&page, Qt::LeftButton, Qt::NoModifier, QPoint(330, 660));
        // The knob covers x 320 to 351, so the press at 330 is on it, while the one at 500 above
        // was not.
        QVERIFY(page.isDragging());
        dragTo(&page, QPoint(683, 660));
        // The knob centres on the pointer: 683 - 16 puts its left edge at 667, and 32 pixels from
        // there end at 698. That is one short of the track's last pixel, 699.
        QCOMPARE(page.knobRect().right(), 698);
        // Above the track the knob stays.
        dragTo(&page, QPoint(690, 600));
        QCOMPARE(page.knobRect().right(), 698);
        QTest::mouseRelease(&page, Qt::LeftButton, Qt::NoModifier, QPoint(683, 660));
        QCOMPARE(back.count(), 0);
        // The page is painted again before the knob is read back at its start.
        page.grab();
        QCOMPARE(page.knobRect(), QRect(320, 648, 32, 32));

        // Dragged to the end: one page back for the room.
        QTest::mousePress(&page, Qt::LeftButton, Qt::NoModifier, QPoint(330, 660));
        dragTo(&page, QPoint(684, 660));
        // At 684 the knob's right edge reaches 699, the end of the track. The signal goes out
        // during the move, and the release that follows must not send a second one.
        QCOMPARE(back.count(), 1);
        QCOMPARE(back.at(0).at(0).toInt(), kRoom);
        QVERIFY(!page.isDragging());
        QTest::mouseRelease(&page, Qt::LeftButton, Qt::NoModifier, QPoint(684, 660));
        QCOMPARE(back.count(), 1);

        // A quick slide whose pointer passes the end beside the track also ends the panic,
        // whether a move or only the release lands there.
        for (bool moved : {true, false}) {
            // Both rounds start with a cleared spy and a repainted page, so the count of 1 below
            // belongs to a single slide.
            back.clear();
            page.grab();
            QTest::mousePress(&page, Qt::LeftButton, Qt::NoModifier, QPoint(330, 660));
            dragTo(&page, QPoint(600, 660));
            // Without this move the last known position is 600, well short of the end, and the
            // release at 760 alone has to decide.
            if (moved)
                dragTo(&page, QPoint(760, 665));
            QTest::mouseRelease(&page, Qt::LeftButton, Qt::NoModifier, QPoint(760, 665));
            QCOMPARE(back.count(), 1);
            QVERIFY(!page.isDragging());
        }
    }

private:
    TestProject* m_project = nullptr;
    TestSecurityModule m_module{};
};

// Creates the QApplication the widgets need, then runs the slots of the class. The moc file is
// included below because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestSecurityLogs)
#include "tst_security_logs.moc"
