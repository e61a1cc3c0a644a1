#include "DeviceItem.h"

#include <QTimer>

#include <climits>
#include <cstring>

#include "items/StateReads.h"
#include "link/BroadcastSocket.h"
#include "link/Frames.h"
#include "store/EventLog.h"

namespace
{
int g_tickInterval = 1000;
// The frames the link delivered, counted before any item takes one; the frame items are taking
// now (0 outside), and the device addresses (with the room) an event was logged for from it.
quint64 g_frames = 0;
quint64 g_frameTaken = 0;
quint64 g_frameLogged = 0;
QStringList g_loggedSources;
} // namespace

bool ReplyFrame::parse(const quint8* buffer, qlonglong length, ReplyFrame& out)
{
    if (!buffer || length < Frame::kCommandHeader)
        return false;
    out.frame = buffer;
    out.length = length;
    out.subnet = buffer[17];
    out.device = buffer[18];
    out.deviceType = quint16((buffer[19] << 8) | buffer[20]);
    out.opcode = quint16((buffer[21] << 8) | buffer[22]);
    out.targetSubnet = buffer[23];
    out.targetDevice = buffer[24];
    out.content = buffer + Frame::kCommandHeader;
    int declared = int(buffer[16]) - 11;
    // Content ends before the two CRC bytes.
    const qlonglong available = length - Frame::kCommandHeader - 2;
    if (declared < 0)
        declared = 0;
    if (available < declared)
        declared = available < 0 ? 0 : int(available);
    out.contentLength = declared;
    return true;
}

DeviceItem::DeviceItem(QWidget* parent, bool alwaysActive) : QWidget(parent), m_alwaysActive(alwaysActive)
{
    pollTimer = new QTimer(this);
    setTimer = new QTimer(this);
    delayTimer = new QTimer(this);
    readAgainTimer = new QTimer(this);
    readAgainTimer->setSingleShot(true);
    readAgainTimer->setObjectName(QStringLiteral("readAgainTimer"));
    connect(readAgainTimer, &QTimer::timeout, this, &DeviceItem::readAgainNow, Qt::DirectConnection);
    pollTimer->setObjectName(QStringLiteral("pollTimer"));
    setTimer->setObjectName(QStringLiteral("setTimer"));
    delayTimer->setObjectName(QStringLiteral("delayTimer"));
    connect(pollTimer, &QTimer::timeout, this, &DeviceItem::slotsGetStatus, Qt::DirectConnection);
    connect(setTimer, &QTimer::timeout, this, &DeviceItem::slotsSetStatus, Qt::DirectConnection);
    connect(delayTimer, &QTimer::timeout, this, &DeviceItem::startRefresh, Qt::DirectConnection);
    connect(&gl_socket, &BroadcastSocket::signalsStopRefresh, this, [this](bool) { stopRefresh(); },
            Qt::DirectConnection);
    // Made before the first item connects, so it runs first for every frame.
    static const bool counting = QObject::connect(
        &gl_socket, &BroadcastSocket::dataIsComming, &gl_socket, [](quint8*, qlonglong) { ++g_frames; },
        Qt::DirectConnection);
    Q_UNUSED(counting);
    connect(&gl_socket, &BroadcastSocket::dataIsComming, this, &DeviceItem::dataIsComming, Qt::DirectConnection);
    connect(&gl_socket, &BroadcastSocket::signalsProjectClosing, this, &DeviceItem::closeForProject,
            Qt::DirectConnection);
}

DeviceItem::~DeviceItem()
{
    PendingCommands::instance().release(this);
}

void DeviceItem::claimTargets()
{
    PendingCommands::instance().claim(this, commandParts(), [this](const QVector<CommandTarget>& taken, bool whole) {
        endSupersededParts(taken, whole);
    });
}

bool DeviceItem::isLateAnswer(const CommandTarget& target, quint64 value) const
{
    if (!hasCommandInProgress())
        return false;
    return PendingCommands::instance().answer(this, target, value) == PendingCommands::Answer::Late;
}

void DeviceItem::endSupersededParts(const QVector<CommandTarget>& taken, bool whole)
{
    if (!whole && hasCommandInProgress() && onPartsSuperseded(taken))
        return;
    PendingCommands::instance().release(this);
    endSupersededCommand();
}

void DeviceItem::endSupersededCommand()
{
    if (!hasCommandInProgress())
        return;
    setTimer->stop();
    m_keptCommand = false;
    // Over for this item: status() reports it done, and no later reply confirms it.
    finished = true;
    onSuperseded();
    if (m_retired) {
        endRetirement();
        return;
    }
    // The refresh asked meanwhile starts after the newer command's first frame.
    if (m_pollAfterCommand || m_readAgain) {
        m_pollAfterCommand = false;
        m_readAgain = false;
        getStatus(1);
    }
}

void DeviceItem::readAgainAfterCommand()
{
    if (isSetting())
        m_readAgain = true;
    else
        m_readAfterReply = true;
}

bool DeviceItem::olderConfirmation(const CommandTarget& target, quint64 value)
{
    // The answer of a command that ended unconfirmed (this item's or another's, or a part of the
    // item's running command that the device answered with another value) may still come. A
    // device may clamp what the item's own command set: that confirmation is its state.
    const bool older = PendingCommands::instance().answersEndedCommand(target, value)
                       || (hasCommandInProgress() ? !setNotSentYet() && StateReads::answersEarlierCommand(target, value)
                                                  : StateReads::olderThanCommand(false, target, value));
    if (older)
        readAgainAfterCommand();
    return older;
}

void DeviceItem::readAgainLater()
{
    // The read a command asked goes on, also while hidden or retired, until it has the state.
    const bool forCommand = m_commandRead && isPolling();
    // The device answered: a poll running is done; what it told is read once it can be taken.
    if (pollTimer->isActive() || delayTimer->isActive()) {
        stopTimers();
        finished = true;
        tries = 0;
    }
    if (m_closed || (m_retired && !forCommand))
        return;
    const bool waiting = readAgainTimer->isActive();
    // A read after a command that gave up stays quiet when it reads again: one notice a command.
    m_readLaterQuiet = forCommand ? m_quietGiveUp : waiting && m_readLaterQuiet;
    m_readAgainDue = PendingCommands::instance().now() + StateReads::unsureSpan();
    readAgainTimer->start(int(qMin<qint64>(StateReads::unsureSpan(), INT_MAX)));
}

qint64 DeviceItem::readAgainDue() const
{
    return readAgainTimer->isActive() ? m_readAgainDue : -1;
}

void DeviceItem::readAgainNow()
{
    readAgainTimer->stop();
    const bool quiet = m_readLaterQuiet;
    m_readLaterQuiet = false;
    if (m_closed || isSetting() || isPolling())
        return;
    // A light or climate item reads as its command's read does, also once its page was left or
    // retired it; another item while it is shown.
    if (followsDeviceWhileHidden())
        startCommandRead(quiet);
    else if (!m_retired && (m_alwaysActive || isVisible()))
        getStatus(0);
}

bool DeviceItem::commandReadRuns() const
{
    if (!followsDeviceWhileHidden())
        return false;
    return (m_commandRead && isPolling() && !finished) || readAgainTimer->isActive();
}

void DeviceItem::readAgainIfAsked(bool quiet)
{
    const bool asked = m_readAgain;
    m_readAgain = false;
    if (!asked || m_closed || isSetting() || isPolling()
        || !(m_alwaysActive || isVisible() || followsDeviceWhileHidden())) {
        endRetirement();
        return;
    }
    startCommandRead(quiet);
}

void DeviceItem::endConfirmedCommand()
{
    setTimer->stop();
    PendingCommands::instance().release(this);
    readAgainIfAsked();
}

void DeviceItem::startCommandRead(bool quiet)
{
    m_pollAfterCommand = false;
    resetCycle();
    stopTimers();
    m_quietGiveUp = quiet;
    m_commandRead = true;
    startRefresh();
}

void DeviceItem::sendNextPart()
{
    if (!hasCommandInProgress() || !setSent)
        return;
    restartTries(setTimer);
    sendSetCommand();
}

bool DeviceItem::partWaits(quint8 pending, quint8 part, quint8 first) const
{
    if (!hasCommandInProgress() || !(pending & part))
        return false;
    return !setSent || (part != first && (pending & first));
}

void DeviceItem::logEvent(const QString& address, const QString& source, const QString& text, int roomId,
                          int logType)
{
    if (g_frameTaken != 0) {
        if (g_frameLogged != g_frameTaken) {
            g_frameLogged = g_frameTaken;
            g_loggedSources.clear();
        }
        const QString key = QString::number(roomId) + '/' + address;
        if (g_loggedSources.contains(key))
            return;
        g_loggedSources.append(key);
    }
    commitLog(source, text, roomId, logType, address, [this] { return logNameShared(); });
}

void DeviceItem::closeForProject()
{
    m_closed = true;
    PendingCommands::instance().release(this);
    m_pollAfterCommand = false;
    m_readAgain = false;
    m_readAfterReply = false;
    m_readLaterQuiet = false;
    readAgainTimer->stop();
    stopTimers();
    resetCycle();
    finished = true;
    onProjectClosed();
    endRetirement();
}

void DeviceItem::setTickInterval(int ms) { g_tickInterval = ms > 0 ? ms : 1000; }
int DeviceItem::tickInterval() { return g_tickInterval; }

void DeviceItem::resetCycle()
{
    stepBits = 0;
    ackBits = 0;
    finished = false;
    tries = 0;
    setSent = false;
    m_keptCommand = false;
    m_quietGiveUp = false;
    m_commandRead = false;
    ++cycleCount;
}

void DeviceItem::stopTimers()
{
    pollTimer->stop();
    setTimer->stop();
    delayTimer->stop();
}

bool DeviceItem::keptCommandRunning() const
{
    return m_keptCommand && hasCommandInProgress();
}

bool DeviceItem::hasCommandInProgress() const
{
    // The set tick after the tenth send still waits for its reply; it gives up itself.
    return setTimer->isActive() && !finished;
}

bool DeviceItem::keepPendingCommand()
{
    if (!hasCommandInProgress())
        return false;
    if (!m_keptCommand) {
        m_keptCommand = true;
        pollTimer->stop();
        delayTimer->stop();
        // A command sent before runs on with the tries it has; one still waiting goes out now.
        sendPendingCommand();
    }
    return true;
}

bool DeviceItem::keepCommandThenPoll()
{
    if (!keepPendingCommand())
        return false;
    m_pollAfterCommand = true;
    return true;
}

void DeviceItem::getStatus(int ms)
{
    if (m_closed)
        return;
    if (keepCommandThenPoll())
        return;
    m_pollAfterCommand = false;
    resetCycle();
    stopTimers();
    if (m_retired) {
        endRetirement();
        return;
    }
    if (ms > 0) {
        delayTimer->start(ms);
        return;
    }
    startRefresh();
}

void DeviceItem::startRefresh()
{
    delayTimer->stop();
    if (m_closed)
        return;
    // The first step's first send.
    slotsGetStatus();
    pollTimer->start(g_tickInterval);
}

void DeviceItem::stopRefresh()
{
    m_pollAfterCommand = false;
    if (keepPendingCommand() || commandReadRuns())
        return;
    resetCycle();
    stopTimers();
    endRetirement();
}

void DeviceItem::sendPendingCommand()
{
    if (!setNotSentYet())
        return;
    // The wait after the move ends here: this send is the first of the cycle's ten.
    setTimer->start(g_tickInterval);
    slotsSetStatus();
}

void DeviceItem::retire()
{
    m_pollAfterCommand = false;
    if (!keepPendingCommand() && !commandReadRuns()) {
        deleteLater();
        return;
    }
    m_retired = true;
}

void DeviceItem::endRetirement()
{
    if (!m_retired)
        return;
    m_retired = false;
    deleteLater();
}

bool DeviceItem::status() const { return finished || givenUp(); }

void DeviceItem::setStatus()
{
    if (m_closed)
        return;
    resetCycle();
    stopTimers();
    claimTargets();
    slotsSetStatus();
    setTimer->start(g_tickInterval);
}

void DeviceItem::startSetTimerOnly()
{
    if (m_closed)
        return;
    resetCycle();
    stopTimers();
    claimTargets();
    setTimer->start(g_tickInterval);
}

bool DeviceItem::isSetting() const { return setTimer->isActive(); }
bool DeviceItem::isPolling() const { return pollTimer->isActive() || delayTimer->isActive(); }

bool DeviceItem::beginNextStep()
{
    if (finished || givenUp() || setTimer->isActive())
        return false;
    // An idle item (a reply nobody asked for) asks the next step once and stays idle.
    if (pollTimer->isActive())
        restartTries(pollTimer);
    else
        tries = 1;
    return true;
}

void DeviceItem::restartTries(QTimer* timer)
{
    tries = 1;
    timer->start(g_tickInterval);
}

void DeviceItem::slotsGetStatus() { tick(pollTimer, false); }
void DeviceItem::slotsSetStatus() { tick(setTimer, true); }

void DeviceItem::tick(QTimer* timer, bool set)
{
    if (m_closed) {
        timer->stop();
        return;
    }
    if (finished) {
        if (set) {
            endConfirmedCommand();
        } else {
            timer->stop();
            endRetirement();
        }
        return;
    }
    if (givenUp()) {
        // A tick given again after the cycle gave up.
        timer->stop();
        return;
    }
    if (tries >= kSends) {
        // The tick after the last send found no answer: the cycle gives up, once. The timer
        // stops here, and tries stays past the sends until the next start.
        timer->stop();
        tries = kSends + 1;
        if (set) {
            m_pollAfterCommand = false;
            PendingCommands::instance().release(this);
        }
        onGiveUp();
        // A read after a command that was not confirmed gives no second notice.
        if (set || !m_quietGiveUp)
            emit gl_socket.signalsInformation(lostConnectionText());
        if (set) {
            // What a light or climate device holds now is read again, whatever frames told
            // meanwhile, also by an item hidden or retired.
            if (followsDeviceWhileHidden())
                m_readAgain = true;
            readAgainIfAsked(true);
        } else {
            endRetirement();
        }
        return;
    }
    if (set) {
        sendSetCommand();
        setSent = true;
        PendingCommands::instance().markSent(this);
    } else
        sendQuery();
    ++tries;
}

QString DeviceItem::lostConnectionText() const { return tr("%1 lost connection").arg(deviceName()); }

bool DeviceItem::acceptsFrame(const quint8* buffer, qlonglong length) const
{
    return gl_socket.checkRecvBuff_0xAAAA(buffer, length);
}

bool DeviceItem::parseReply(const quint8* buffer, qlonglong length, ReplyFrame& out) const
{
    return ReplyFrame::parse(buffer, length, out);
}

void DeviceItem::dataIsComming(quint8* recvBuff, qlonglong recvLength)
{
    if (!recvBuff || recvLength <= 0 || m_closed)
        return;
    // A command kept through a page change still takes its confirmation on the hidden item.
    if (!m_alwaysActive && !isVisible() && !keptCommandRunning() && !followsDeviceWhileHidden())
        return;
    quint8 buffer[Frame::kBufferSize];
    std::memset(buffer, 0, sizeof buffer);
    const qlonglong n = recvLength < Frame::kBufferSize ? recvLength : Frame::kBufferSize;
    std::memcpy(buffer, recvBuff, size_t(n));
    if (!acceptsFrame(buffer, n))
        return;
    ReplyFrame reply;
    if (!parseReply(buffer, n, reply))
        return;
    // A frame handed to the item again without the link's signal is another frame.
    if (m_frameTaken == g_frames)
        ++g_frames;
    m_frameTaken = g_frames;
    g_frameTaken = g_frames;
    handleReply(reply);
    g_frameTaken = 0;
    // A reply not taken for what a command set is read again, now that the reply was handled.
    if (m_readAfterReply) {
        m_readAfterReply = false;
        readAgainLater();
    }
    if (m_retired) {
        if (finished && isSetting()) {
            // The kept command was confirmed: the read it asked starts now, or the item goes.
            endConfirmedCommand();
        } else if (!readAgainTimer->isActive() && (finished || !(isSetting() || isPolling()))) {
            // Done, unless its command's read waits to read the device again.
            endRetirement();
        }
        return;
    }
    // The refresh asked while a kept command was on its way starts once it is confirmed: the read
    // the command asked, where it asked one, else a poll.
    if (m_pollAfterCommand && finished && setTimer->isActive()) {
        m_pollAfterCommand = false;
        const bool readAsked = m_readAgain;
        endConfirmedCommand();
        if (!readAsked)
            getStatus(0);
    }
}
