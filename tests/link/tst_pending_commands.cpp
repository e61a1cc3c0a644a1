// The register of repeated commands: which command a confirmation answers, and what a newer
// command ends.

#include <QScopeGuard>
#include <QtTest>

#include "link/PendingCommands.h"

namespace
{
const CommandTarget kChannel(1, 10, CommandTarget::LightChannel, 2);
const CommandTarget kOtherChannel(1, 10, CommandTarget::LightChannel, 3);
} // namespace

Q_DECLARE_METATYPE(PendingCommands::Answer)

class TestPendingCommands : public QObject
{
    Q_OBJECT
private slots:
    void init() { PendingCommands::instance().clear(); }
    void cleanup()
    {
        PendingCommands::setLateWindow(2500);
        PendingCommands::instance().clear();
    }
    void answerToAConfirmation_data();
    void answerToAConfirmation();
    void frameSentOnceIsAnsweredLate();
    void newerCommandEndsOnlyWhatItTakes();
    void answeredCommandIsNoLateAnswer_data();
    void answeredCommandIsNoLateAnswer();
    void runningValueIsTheNewestCommands();
    void unconfirmedCommandsAnswerComesLate_data();
    void unconfirmedCommandsAnswerComesLate();
};

void TestPendingCommands::answerToAConfirmation_data()
{
    QTest::addColumn<bool>("byOwner"); // the newer command is the same owner's
    QTest::addColumn<bool>("olderSent");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("confirmed");
    QTest::addColumn<PendingCommands::Answer>("answer");
    using A = PendingCommands::Answer;
    QTest::newRow("the running command's value") << false << true << 60000 << 20 << A::Running;
    QTest::newRow("an ended command's value") << false << true << 60000 << 10 << A::Late;
    QTest::newRow("the owner's own ended command's value") << true << true << 60000 << 10 << A::Late;
    QTest::newRow("an ended command that sent nothing") << false << false << 60000 << 10 << A::State;
    QTest::newRow("an ended command's value after the window") << false << true << 0 << 10 << A::State;
    QTest::newRow("a value no command sets") << false << true << 60000 << 15 << A::State;
}

// An older command sets 10 and is ended by a newer one that sets 20; the device confirms a value.
void TestPendingCommands::answerToAConfirmation()
{
    QFETCH(bool, byOwner);
    QFETCH(bool, olderSent);
    QFETCH(int, window);
    QFETCH(int, confirmed);
    QFETCH(PendingCommands::Answer, answer);
    PendingCommands& commands = PendingCommands::instance();
    PendingCommands::setLateWindow(window);
    int older = 0;
    int newer = 0;
    int ended = 0;
    commands.claim(&older, QVector<CommandPart>{{kChannel, 10}},
                   [&ended](const QVector<CommandTarget>&, bool) { ++ended; });
    if (olderSent)
        commands.markSent(&older);
    const void* owner = byOwner ? &older : &newer;
    commands.claim(owner, QVector<CommandPart>{{kChannel, 20}}, {});
    QCOMPARE(ended, 0 + (byOwner ? 0 : 1));
    QCOMPARE(commands.answer(owner, kChannel, quint64(confirmed)), answer);
}

// A frame sent once (a mood's) sets 10; a command started just after it sets 20.
void TestPendingCommands::frameSentOnceIsAnsweredLate()
{
    PendingCommands& commands = PendingCommands::instance();
    int holder = 0, newer = 0;
    bool ended = false;
    commands.claim(&holder, QVector<CommandPart>{{kChannel, 30}},
                   [&ended](const QVector<CommandTarget>&, bool whole) { ended = whole; });
    commands.supersede(CommandPart{kChannel, 10});
    QVERIFY(ended);
    commands.claim(&newer, QVector<CommandPart>{{kChannel, 20}}, {});
    QCOMPARE(commands.answer(&newer, kChannel, 10), PendingCommands::Answer::Late);
    QCOMPARE(commands.answer(&newer, kChannel, 30), PendingCommands::Answer::State);
}

// A newer command that takes one of two targets ends that part only; the holder goes on with the
// other and ends whole once nothing is left. A claim without values ends whole at once.
void TestPendingCommands::newerCommandEndsOnlyWhatItTakes()
{
    PendingCommands& commands = PendingCommands::instance();
    const quint64 started = commands.claims(kChannel);
    int holder = 0, first = 0, second = 0, plain = 0;
    QList<QPair<QVector<CommandTarget>, bool>> ends;
    commands.claim(&holder, QVector<CommandPart>{{kChannel, 10}, {kOtherChannel, 30}},
                   [&ends](const QVector<CommandTarget>& taken, bool whole) { ends.append({taken, whole}); });
    commands.claim(&first, QVector<CommandPart>{{kOtherChannel, 40}}, {});
    QCOMPARE(ends.size(), 1);
    QCOMPARE(ends.at(0).first, QVector<CommandTarget>{kOtherChannel});
    QVERIFY(!ends.at(0).second);
    QCOMPARE(commands.answer(&holder, kChannel, 10), PendingCommands::Answer::Running);
    QCOMPARE(commands.answer(&holder, kOtherChannel, 30), PendingCommands::Answer::State);
    commands.claim(&second, QVector<CommandPart>{{kChannel, 50}}, {});
    QCOMPARE(ends.size(), 2);
    QCOMPARE(ends.at(1).first, QVector<CommandTarget>{kChannel});
    QVERIFY(ends.at(1).second);

    int plainEnds = 0;
    commands.claim(&plain, QVector<CommandTarget>{kChannel, kOtherChannel}, [&plainEnds] { ++plainEnds; });
    commands.claim(&first, QVector<CommandPart>{{kOtherChannel, 60}}, {});
    QCOMPARE(plainEnds, 1);
    QCOMPARE(commands.claims(kChannel), started + 3);
}

// What a command still being sent sets at a target, whichever owner sends it: the newest one's.
void TestPendingCommands::runningValueIsTheNewestCommands()
{
    PendingCommands& commands = PendingCommands::instance();
    int older = 0, newer = 0;
    quint64 value = 0;
    QVERIFY(!commands.running(kChannel, value));
    commands.claim(&older, QVector<CommandPart>{{kChannel, 10}, {kOtherChannel, 30}}, {});
    QVERIFY(commands.running(kChannel, value));
    QCOMPARE(value, quint64(10));
    commands.claim(&newer, QVector<CommandPart>{{kChannel, 20}}, {});
    QVERIFY(commands.running(kChannel, value));
    QCOMPARE(value, quint64(20));
    QVERIFY(commands.running(kOtherChannel, value));
    QCOMPARE(value, quint64(30));
    commands.release(&newer);
    QVERIFY(!commands.running(kChannel, value));
}

void TestPendingCommands::answeredCommandIsNoLateAnswer_data()
{
    QTest::addColumn<int>("answered"); // the device's answer to the first command (10)
    QTest::addColumn<int>("confirmed"); // its answer to the owner's next command (20)
    QTest::addColumn<PendingCommands::Answer>("answer");
    using A = PendingCommands::Answer;
    QTest::newRow("confirmed, then the first value again") << 10 << 10 << A::State;
    QTest::newRow("ended by the device's state, then that state again") << 15 << 15 << A::State;
    QTest::newRow("ended by the device's state, then the first value") << 15 << 10 << A::State;
    QTest::newRow("confirmed, then the next value") << 10 << 20 << A::Running;
}

// The owner's command for 10 went out and was answered; the owner starts its next command, for
// 20, while the window still runs. Only a command ended before its answer can be answered late.
void TestPendingCommands::answeredCommandIsNoLateAnswer()
{
    QFETCH(int, answered);
    QFETCH(int, confirmed);
    QFETCH(PendingCommands::Answer, answer);
    PendingCommands& commands = PendingCommands::instance();
    PendingCommands::setLateWindow(60000);
    int owner = 0;
    commands.claim(&owner, QVector<CommandPart>{{kChannel, 10}}, {});
    commands.markSent(&owner);
    QCOMPARE(commands.answer(&owner, kChannel, quint64(answered)),
             answered == 10 ? PendingCommands::Answer::Running : PendingCommands::Answer::State);
    commands.claim(&owner, QVector<CommandPart>{{kChannel, 20}}, {});
    commands.markSent(&owner);
    QCOMPARE(commands.answer(&owner, kChannel, quint64(confirmed)), answer);
}

void TestPendingCommands::unconfirmedCommandsAnswerComesLate_data()
{
    QTest::addColumn<QString>("end"); // how the command for 80 ended
    QTest::addColumn<int>("after"); // ms from its newest frame to the confirmation
    QTest::addColumn<int>("confirmed");
    QTest::addColumn<bool>("late");
    for (int after : {1000, 3000, 4999})
        QTest::addRow("another value confirmed, 80 after %d ms", after) << "another value" << after << 80 << true;
    QTest::newRow("another value confirmed, 80 after two windows") << "another value" << 5000 << 80 << false;
    QTest::newRow("another value confirmed, that value again") << "another value" << 1000 << 65 << false;
    QTest::newRow("gave up, 80 after 3000 ms") << "gave up" << 3000 << 80 << true;
    QTest::newRow("gave up, 80 after two windows") << "gave up" << 5000 << 80 << false;
    QTest::newRow("confirmed, 80 again") << "confirmed" << 1000 << 80 << false;
    QTest::newRow("nothing sent, 80") << "nothing sent" << 1000 << 80 << false;
    QTest::newRow("another value confirmed, a newer command since, 80") << "newer command" << 1000 << 80 << false;
    QTest::newRow("another value confirmed, a frame sent once since, 80") << "frame sent once" << 1000 << 80 << false;
}

// An owner's command sets 80 at a target and ends; then the device confirms a value while no
// command runs there. The command's own answer may come late when it ended without the device
// confirming 80, within two windows of its newest frame, unless a newer command went out there.
void TestPendingCommands::unconfirmedCommandsAnswerComesLate()
{
    QFETCH(QString, end);
    QFETCH(int, after);
    QFETCH(int, confirmed);
    QFETCH(bool, late);
    PendingCommands& commands = PendingCommands::instance();
    qint64 now = 60000;
    PendingCommands::setClock([&now] { return now; });
    const auto clock = qScopeGuard([] { PendingCommands::setClock({}); });
    int owner = 0, other = 0;
    commands.claim(&owner, QVector<CommandPart>{{kChannel, 80}}, {});
    if (end != "nothing sent")
        commands.markSent(&owner);
    now += 600;
    if (end == "confirmed")
        QCOMPARE(commands.answer(&owner, kChannel, 80), PendingCommands::Answer::Running);
    else if (end != "gave up" && end != "nothing sent")
        QCOMPARE(commands.answer(&owner, kChannel, 65), PendingCommands::Answer::State);
    now += 400;
    commands.release(&owner);
    if (end == "newer command") {
        commands.claim(&other, QVector<CommandPart>{{kChannel, 80}}, {});
        commands.release(&other);
    } else if (end == "frame sent once") {
        commands.supersede(CommandPart{kChannel, 80});
    }
    now = 60000 + after;
    QCOMPARE(commands.answersEndedCommand(kChannel, quint64(confirmed)), late);
    QVERIFY(!commands.answersEndedCommand(kOtherChannel, quint64(confirmed)));
}

QTEST_GUILESS_MAIN(TestPendingCommands)
#include "tst_pending_commands.moc"
