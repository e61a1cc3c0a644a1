#pragma once

// The refresh cycle every device item shares: poll the device until the awaited reply
// comes (ten sends a step, one a second, the first at once), repeat a set command until it
// is confirmed, take the replies of the item's own device from the link, and report status().
//
// A page starts its items 100 ms apart (getStatus(0), getStatus(100), ...) and checks
// status() of each every 100 ms until all are true. signalsStopRefresh of gl_socket
// sends every item back to idle.
//
// A subclass sends its query in sendQuery(), its set command in sendSetCommand(), and
// handles replies in handleReply(); it sets `finished`, `stepBits` or `ackBits` there.

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QWidget>

#include "link/PendingCommands.h"

class QTimer;

// A received command frame, read with its lengths checked against what arrived.
struct ReplyFrame
{
    quint8 subnet = 0;     // sender subnet id (byte 17)
    quint8 device = 0;     // sender device id (byte 18)
    quint16 deviceType = 0; // sender device type (bytes 19-20)
    quint16 opcode = 0;    // bytes 21-22
    quint8 targetSubnet = 0; // byte 23
    quint8 targetDevice = 0; // byte 24
    const quint8* content = nullptr; // from byte 25
    int contentLength = 0; // byte 16 minus 11, cut to the bytes that arrived
    const quint8* frame = nullptr;   // the whole datagram
    qlonglong length = 0;

    bool isFrom(int subnetId, int deviceId) const { return subnet == subnetId && device == deviceId; }
    // True when content bytes 0..n-1 are there.
    bool has(int n) const { return n >= 0 && contentLength >= n; }
    // The content bytes that arrived.
    QByteArray contentBytes() const { return QByteArray(reinterpret_cast<const char*>(content), contentLength); }
    quint8 at(int i) const { return has(i + 1) ? content[i] : 0; }
    // Reads a command frame; false when it is too short to hold its header.
    static bool parse(const quint8* buffer, qlonglong length, ReplyFrame& out);
};

class DeviceItem : public QWidget
{
    Q_OBJECT
public:
    // alwaysActive: replies are handled also while the item is hidden (the items the room
    // pictures show). Light and climate items follow their device while hidden in any case.
    explicit DeviceItem(QWidget* parent = nullptr, bool alwaysActive = false);
    ~DeviceItem() override;

    // Resets the cycle and starts polling after ms (at once when ms <= 0). A set command in
    // progress keeps its set cycle (one still waiting for its first send goes out now); the
    // poll starts once the device confirmed it.
    virtual void getStatus(int ms);
    // True when the awaited reply came or the item gave up (the tick after a request's tenth send
    // found no answer).
    bool status() const;
    // True when the cycle ended with the awaited reply, not by giving up.
    bool answered() const { return finished && !givenUp(); }
    // Starts a set cycle: one set tick at once, then one a second until confirmed.
    virtual void setStatus();
    // The item left its page for good (taken out of it, hidden, without parent): it is deleted
    // later, at once or, with a set command in progress, once that command ended; a light or
    // climate item first reads its device when the command gave up or asked a read
    // (readAgainAfterCommand), and goes once that read ended (also when it was retired while
    // that read ran or waited to read again).
    virtual void retire();
    // A set command is on its way: sent or waiting for its first send, not confirmed, not given up.
    bool hasCommandInProgress() const;
    // Describes the current state and hands it to commitLog.
    virtual void generateLog() {}

    bool isAlwaysActive() const { return m_alwaysActive; }
    bool isFinished() const { return finished; }
    int triesCount() const { return tries; }
    // A set command is pending: replies that answer earlier queries leave it alone.
    bool isSetting() const;
    // A poll runs or waits for its start.
    bool isPolling() const;
    // The item belongs to a project that was closed: it sends nothing and takes no reply.
    bool isClosed() const { return m_closed; }

    // When the read asked by a reply that was not taken is due, on the clock of PendingCommands;
    // -1 when none waits.
    qint64 readAgainDue() const;
    // Test seam: the period of the poll and set timers (1000 ms).
    static void setTickInterval(int ms);
    static int tickInterval();

public slots:
    void startRefresh();
    // Back to idle. A set command in progress keeps its set cycle until confirmed or given up;
    // one still waiting for its first send goes out now. The read such a command asked of a
    // light or climate device runs on as well, and so does one such a device owes after a reply
    // it did not take.
    virtual void stopRefresh();
    void slotsGetStatus();
    void slotsSetStatus();
    void dataIsComming(quint8* recvBuff, qlonglong recvLength);
    // The read asked by a reply that was not taken (readAgainAfterCommand) starts now, unless a
    // command or poll runs. A light or climate item reads as its command's read does, also while
    // hidden or retired (ten sends; no notice should it give up after a command that gave one);
    // another item only while shown.
    void readAgainNow();

protected:
    // Sends the query of the first step not done yet; may send nothing.
    virtual void sendQuery() {}
    // Sends the item's set command; may send nothing.
    virtual void sendSetCommand() {}
    // An accepted frame (visible or always active, passed the link's check).
    virtual void handleReply(const ReplyFrame& reply) = 0;
    // Called once when the cycle gives up (the light shows its offline marks).
    virtual void onGiveUp() {}
    // The notice given when the cycle gives up: "%s lost connection" with deviceName().
    virtual QString lostConnectionText() const;
    // The device name of the notice (the record's remark).
    virtual QString deviceName() const { return QString(); }
    // The link's check of a received datagram (command frames); the weather station also
    // takes relay frames.
    virtual bool acceptsFrame(const quint8* buffer, qlonglong length) const;
    // Reads an accepted datagram into a ReplyFrame (command frames by default).
    virtual bool parseReply(const quint8* buffer, qlonglong length, ReplyFrame& out) const;

    // The bus targets the item's set command reaches, with the values it sets there (none by
    // default). A command started for any of them ends every older command still being sent to
    // it, by this item or another.
    virtual QVector<CommandPart> commandParts() const { return {}; }
    // Takes the item's targets for the set command starting now (setStatus and
    // startSetTimerOnly do it before anything is sent).
    void claimTargets();
    // A confirmation of `value` for `target` answers a command that a newer one ended: it tells
    // the device's state, and the item's running command goes on. Any other confirmation is the
    // device's state, which ends the item's command for that target.
    bool isLateAnswer(const CommandTarget& target, quint64 value) const;
    // A newer command for one of the item's targets started elsewhere: this item's command is
    // over, neither sent again nor confirmed. The display goes back to what the device confirmed.
    virtual void onSuperseded() {}
    // A newer command took only some of the item's targets: true when the item goes on with the
    // others (it shows the confirmed state of the taken ones); false ends the whole command.
    virtual bool onPartsSuperseded(const QVector<CommandTarget>& taken)
    {
        Q_UNUSED(taken);
        return false;
    }
    // The project was closed: whatever the item holds of an exchange is dropped.
    virtual void onProjectClosed() {}
    // The part of the command being sent is over (confirmed, or taken by a newer command) and
    // another part goes on: it goes out now, the first of its own ten sends. While nothing of the
    // command went out yet, it waits for its tick as before.
    void sendNextPart();
    // Of a command whose parts go out one after another, each once the one before is confirmed
    // (`pending` the parts not confirmed yet, `first` the part that goes first), `part` has not
    // gone out yet: no confirmation answers it.
    bool partWaits(quint8 pending, quint8 part, quint8 first) const;
    // Writes an event through commitLog. Every item of a device takes the same received frame;
    // the event a frame gives is written once for each device address (`address`: the module
    // and the channel or unit, with the kind of device) and room, by the first item of it,
    // however many items show the device and whatever their names. An event repeats only the
    // newest event of the same address, not that of another device of the same name; the first
    // event after the project is opened is written where another device of the room has the name.
    void logEvent(const QString& address, const QString& source, const QString& text, int roomId, int logType);
    // Another device of the item's room logs under the item's name (asked by logEvent).
    virtual bool logNameShared() const { return false; }
    // Items that hold a device's settable state (lights, climate) take its frames also while
    // hidden or retired, so that every item of the device keeps what the device confirmed.
    virtual bool followsDeviceWhileHidden() const { return false; }

    // Clears stepBits, ackBits, finished and tries together.
    void resetCycle();
    void stopTimers();
    // Starts a set cycle without an immediate send (a slider of the light item).
    void startSetTimerOnly();
    // Sends the pending command now when it has not gone out yet (the wait after a slider
    // move), as the first of its ten sends.
    void sendPendingCommand();
    // A set command in progress runs on through a refresh start: true when it does, and the
    // poll starts once the device confirmed it (getStatus(0)).
    bool keepCommandThenPoll();
    // The pending set command has not gone out yet (the wait after a slider move), so no
    // confirmation can be its answer.
    bool setNotSentYet() const { return isSetting() && !setSent; }
    // After a reply that completes a step of the poll: the result says whether the next step
    // is to be asked at once (the cycle is not finished). When it is, the caller sends that
    // step's query now; it counts as the first of the step's ten sends, and a running poll
    // timer starts again so that the rest follow one a tick. A reply to a step's tenth send moves
    // the poll on as well; one that comes after the cycle gave up, or while a set command is
    // being repeated, changes nothing and asks nothing.
    bool beginNextStep();
    // The query or command the caller sends now on `timer`'s path is the first of ten sends:
    // tries becomes 1 and the timer starts again, so the item gives up ten ticks later.
    void restartTries(QTimer* timer);
    // The cycle gave up: the tick after the tenth send of a query or command found no answer
    // (tries went past the sends); status() stays true until the next start.
    bool givenUp() const { return tries > kSends; }
    // The link's number of the frame the item takes now (handleReply): every item that takes
    // the same frame sees the same number.
    quint64 frameNumber() const { return m_frameTaken; }
    // A reply was not taken for what a command set (it may tell the state from before, see
    // StateReads): the item reads its device again once its own command has ended (confirmed or
    // not); else a poll running is done, and the device is read again once such a reply can be
    // taken (StateReads::unsureSpan() from now).
    void readAgainAfterCommand();
    // A confirmation of `value` for `target` may be an older command's answer, held back or
    // delivered twice, or another program's (see StateReads): while the item's own command runs,
    // one that tells what an earlier command set; else one that tells another value than the
    // newest command sets. Either way also one that tells what the newest command there set when
    // the device did not confirm that (PendingCommands::answersEndedCommand: it confirmed another
    // value, or the command gave up), whatever ended the command. It is then not taken, and the
    // device is read again.
    bool olderConfirmation(const CommandTarget& target, quint64 value);

    // The sends of a query or set command, one a tick.
    static constexpr quint8 kSends = 10;

    quint8 stepBits = 0;
    quint8 ackBits = 0;
    bool finished = false;
    quint8 tries = 0; // sends of the running query or command; kSends + 1 once given up
    quint32 cycleCount = 0; // cycles started (resetCycle)
    bool setSent = false; // the set command of this cycle went out at least once

    QTimer* pollTimer = nullptr;
    QTimer* setTimer = nullptr;
    QTimer* delayTimer = nullptr;

private:
    void tick(QTimer* timer, bool set);
    // A set command in progress (sent or still waiting for its first send, which goes out now
    // as the first of its ten sends) runs on through refreshes and page changes until confirmed
    // or given up. True when such a cycle runs, so the caller leaves the set timer alone.
    bool keepPendingCommand();
    // The kept set cycle still waits for its confirmation.
    bool keptCommandRunning() const;
    // A retired item whose command ended goes now.
    void endRetirement();
    // The claim of a newer command ended this item's command, or the taken parts of it.
    void endSupersededCommand();
    void endSupersededParts(const QVector<CommandTarget>& taken, bool whole);
    // signalsProjectClosing: everything stops; a retired item goes.
    void closeForProject();
    // The command ended: the read asked by readAgainAfterCommand starts, also while the item is
    // hidden or retired when it follows its device while hidden (a retired item goes once that
    // read ended, or now when there is none). `quiet`: that read gives no notice should it give
    // up (the command's gave one).
    void readAgainIfAsked(bool quiet = false);
    // The set command was confirmed: the set timer stops, the command's targets are free, and the
    // read the command asked starts (readAgainIfAsked).
    void endConfirmedCommand();
    // Starts the read the item's command asked, as getStatus(0) does, also on an item hidden or
    // retired (which goes once that read ended).
    void startCommandRead(bool quiet);
    // A read that the item's command asked of a light or climate device runs, or such a device
    // waits to read again after a reply it did not take: like the command, it goes on through
    // refreshes, page changes and the item's retirement.
    bool commandReadRuns() const;
    // After a reply not taken while no command of the item runs (readAgainAfterCommand).
    void readAgainLater();

    bool m_alwaysActive = false;
    bool m_keptCommand = false; // the running set cycle was kept through a refresh or page change
    bool m_pollAfterCommand = false; // a refresh waits for the kept command's confirmation
    bool m_readAgain = false; // a reply was not taken for the running command's targets
    bool m_readAfterReply = false; // an idle item read a reply it did not take: it reads again
    bool m_quietGiveUp = false; // the poll after a command that gave up gives no notice
    bool m_commandRead = false; // the poll running was asked by the item's command
    QTimer* readAgainTimer = nullptr; // the read after a reply that was not taken
    bool m_readLaterQuiet = false; // ... goes on with a read after a command that gave up: no notice
    qint64 m_readAgainDue = 0;  // when readAgainTimer ends, on the clock of PendingCommands
    bool m_retired = false; // deleted once the kept command ended
    bool m_closed = false; // its project was closed
    quint64 m_frameTaken = 0; // the last received frame the item took
};
