#include "DeviceItem.h"

#include <QTimer>

#include <cstring>

#include "link/BroadcastSocket.h"
#include "link/Frames.h"

namespace
{
int g_tickInterval = 1000;
}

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
    connect(pollTimer, &QTimer::timeout, this, &DeviceItem::slotsGetStatus, Qt::DirectConnection);
    connect(setTimer, &QTimer::timeout, this, &DeviceItem::slotsSetStatus, Qt::DirectConnection);
    connect(delayTimer, &QTimer::timeout, this, &DeviceItem::startRefresh, Qt::DirectConnection);
    connect(&gl_socket, &BroadcastSocket::signalsStopRefresh, this, [this](bool) { stopRefresh(); },
            Qt::DirectConnection);
    connect(&gl_socket, &BroadcastSocket::dataIsComming, this, &DeviceItem::dataIsComming, Qt::DirectConnection);
}

DeviceItem::~DeviceItem() = default;

void DeviceItem::setTickInterval(int ms) { g_tickInterval = ms > 0 ? ms : 1000; }
int DeviceItem::tickInterval() { return g_tickInterval; }

void DeviceItem::resetCycle()
{
    stepBits = 0;
    ackBits = 0;
    finished = false;
    tries = 0;
    setSent = false;
    ++cycleCount;
}

void DeviceItem::stopTimers()
{
    pollTimer->stop();
    setTimer->stop();
    delayTimer->stop();
}

void DeviceItem::getStatus(int ms)
{
    sendPendingCommand();
    resetCycle();
    stopTimers();
    if (ms > 0) {
        delayTimer->start(ms);
        return;
    }
    startRefresh();
}

void DeviceItem::startRefresh()
{
    delayTimer->stop();
    // The first step's immediate send, like each later step's, comes before its ten tries.
    tick(pollTimer, false, false);
    pollTimer->start(g_tickInterval);
}

void DeviceItem::stopRefresh()
{
    sendPendingCommand();
    resetCycle();
    stopTimers();
}

void DeviceItem::sendPendingCommand()
{
    if (!setNotSentYet())
        return;
    sendSetCommand();
    setSent = true;
}

bool DeviceItem::status() const { return finished || tries > 9; }

void DeviceItem::setStatus()
{
    resetCycle();
    stopTimers();
    slotsSetStatus();
    setTimer->start(g_tickInterval);
}

void DeviceItem::startSetTimerOnly()
{
    resetCycle();
    stopTimers();
    setTimer->start(g_tickInterval);
}

bool DeviceItem::isSetting() const { return setTimer->isActive(); }
bool DeviceItem::isPolling() const { return pollTimer->isActive() || delayTimer->isActive(); }

bool DeviceItem::beginNextStep()
{
    if (givenUp() || setTimer->isActive())
        return false;
    tries = 0;
    return !finished;
}

void DeviceItem::slotsGetStatus() { tick(pollTimer, false, true); }
void DeviceItem::slotsSetStatus() { tick(setTimer, true, true); }

void DeviceItem::tick(QTimer* timer, bool set, bool counts)
{
    if (finished) {
        timer->stop();
        return;
    }
    if (tries > 9) {
        // Reached once per cycle: the timer stops here and tries keeps its value.
        timer->stop();
        onGiveUp();
        emit gl_socket.signalsInformation(lostConnectionText());
        return;
    }
    if (set) {
        sendSetCommand();
        setSent = true;
    } else
        sendQuery();
    if (counts)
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
    if (!recvBuff || recvLength <= 0)
        return;
    if (!m_alwaysActive && !isVisible())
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
    handleReply(reply);
}
