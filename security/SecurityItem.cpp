#include "security/SecurityItem.h"

#include <QHBoxLayout>
#include <QGridLayout>
#include <QHash>
#include <QPainter>
#include <QPointer>

#include "items/ReadingText.h"
#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "link/SecurityCommands.h"
#include "operate/RoomDevices.h"
#include "security/SecurityMenuBarItem.h"
#include "security/SecurityModeItem.h"
#include "security/SecurityUnlockDlg.h"
#include "store/EventLog.h"
#include "store/QueryHelpers.h"

namespace
{
// Every live panel in creation order, and the panel that raised each room's last panic.
QList<SecurityItem*> g_panels;
QHash<int, QPointer<SecurityItem>> g_panicOwner;

// The newest other panel of the same area, to carry on an exchange the panel cannot finish.
SecurityItem* successorOf(const SecurityItem* panel)
{
    const security& r = panel->record();
    for (int i = g_panels.size() - 1; i >= 0; --i) {
        SecurityItem* other = g_panels.at(i);
        const security& o = other->record();
        if (other != panel && o.room_id == r.room_id && o.subnet_id == r.subnet_id && o.device_id == r.device_id
            && o.area_no == r.area_no)
            return other;
    }
    return nullptr;
}

SecurityItem* disarmSender(int roomId)
{
    if (SecurityItem* owner = g_panicOwner.value(roomId))
        return owner;
    for (SecurityItem* panel : qAsConst(g_panels))
        if (panel->record().room_id == roomId)
            return panel;
    return nullptr;
}

QString modeText(int mode)
{
    switch (mode) {
    case 0: return QObject::tr("mode is slient panic");
    case 1: return QObject::tr("mode is vacation");
    case 2: return QObject::tr("mode is away");
    case 3: return QObject::tr("mode is night");
    case 4: return QObject::tr("mode is panic");
    default: return QObject::tr("mode is disarm");
    }
}
} // namespace

SecurityItem::SecurityItem(security security, QColor color, QWidget* parent)
    // Replies are taken here also while hidden; handleReply decides.
    : DeviceItem(parent, true)
    , m_security(security)
    , backgroundColor(color)
{
    setFixedHeight(320);
    menuBar = new SecurityMenuBarItem(m_security.room_id, nullptr);
    connect(menuBar, &SecurityMenuBarItem::signalsModeChanged, this, &SecurityItem::slotsModeChanged);

    auto* tiles = new QHBoxLayout;
    tiles->setSizeConstraint(QLayout::SetNoConstraint);
    tiles->setSpacing(20);
    for (int m : {1, 2, 3, 6}) {
        auto* tile = new SecurityModeItem(m, nullptr);
        connect(tile, &SecurityModeItem::signalsModeChanged, this, &SecurityItem::slotsModeChanged);
        tiles->addWidget(tile);
    }
    auto* layout = new QGridLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(menuBar, 0, 0);
    layout->addLayout(tiles, 1, 0);
    layout->setRowStretch(1, 1);
    setLayout(layout);

    connect(&gl_socket, &BroadcastSocket::signalsPageBack, this, &SecurityItem::slotsPageBack, Qt::DirectConnection);
    g_panels.append(this);
}

SecurityItem::~SecurityItem()
{
    g_panels.removeAll(this);
    // What the successor takes on is its own command, not one that ends this one.
    PendingCommands::instance().release(this);
    // A page that rebuilds its panels deletes the one that started a panic or its disarm;
    // the room's newest panel goes on with it until the module answers.
    if (!m_persistent || !isSetting() || finished || givenUp())
        return;
    if (SecurityItem* next = successorOf(this)) {
        g_panicOwner[m_security.room_id] = next;
        next->mode = mode;
        next->silentPanicPending = silentPanicPending;
        next->startSetExchange(true);
    }
}

void SecurityItem::retire()
{
    // A panic or its disarm is handed on by the destructor; a mode change ends here.
    if (m_persistent) {
        deleteLater();
        return;
    }
    DeviceItem::retire();
}

bool SecurityItem::isSecurity() const
{
    // A row without a whole address only keeps the area's passwords.
    return isRecordExist(RoomDevices::securityModuleTest, {m_security.room_id});
}

QList<SecurityModeItem*> SecurityItem::modeTiles() const
{
    return findChildren<SecurityModeItem*>();
}

int SecurityItem::checkedMode() const
{
    for (SecurityModeItem* tile : modeTiles())
        if (tile->isChecked())
            return tile->getMode();
    return 0;
}

void SecurityItem::resetExchange()
{
    resetCycle();
    acknowledged = false;
    silentPanicPending = false;
    m_persistent = false;
    stopTimers();
}

void SecurityItem::getStatus(int ms)
{
    if (isClosed())
        return;
    if (!isSecurity()) {
        finished = true;
        return;
    }
    // A running panic or disarm is not cut short by a page's refresh; status() reports it.
    if (m_persistent && isSetting())
        return;
    // Nor is a mode change: the refresh reads the mode once the module confirmed it.
    if (keepCommandThenPoll())
        return;
    resetExchange();
    if (ms > 0) {
        delayTimer->start(ms);
        return;
    }
    startRefresh();
}

void SecurityItem::stopRefresh()
{
    // A panic and the disarm that ends it go on until the module answers.
    if (m_persistent && isSetting())
        return;
    // A mode change keeps its tries until the module confirms it or it is given up, which
    // brings the marks back to the mode last confirmed.
    if (hasCommandInProgress()) {
        DeviceItem::stopRefresh();
        return;
    }
    resetExchange();
}

void SecurityItem::startSetExchange(bool persistent)
{
    if (isClosed())
        return;
    updateStatus();
    const bool silentPanic = silentPanicPending;
    resetExchange();
    silentPanicPending = silentPanic;
    m_persistent = persistent;
    // Any other exchange still sending to this area ends before the first frame goes out.
    claimTargets();
    slotsSetStatus();
    setTimer->start(tickInterval());
}

void SecurityItem::slotsModeChanged(int newMode)
{
    if (!isSecurity()) {
        emit gl_socket.signalsInformation(tr("Please add the security information."));
        return;
    }
    silentPanicPending = false;
    if (newMode == 4) {
        mode = 4;
        g_panicOwner[m_security.room_id] = this;
        startSetExchange(true);
        emit gl_socket.signalsPageIdChanged("Security Panic", "Security Panic", QString::number(m_security.room_id),
                                            "0");
        return;
    }
    SecurityUnlockDlg dlg(nullptr);
    dlg.roomId = m_security.room_id;
    dlg.acceptSecurityPassword = true;
    if (dlg.exec() != QDialog::Accepted)
        return;
    emit gl_socket.signalsInformation(tr("Unlock successfully"));
    silentPanicPending = dlg.securityPasswordMatched;
    mode = newMode;
    startSetExchange(false);
}

void SecurityItem::slotsPageBack(int room_id)
{
    if (room_id != m_security.room_id || disarmSender(room_id) != this)
        return;
    mode = 6;
    startSetExchange(true);
}

void SecurityItem::sendQuery()
{
    fn_security_getStatus(m_security.subnet_id, m_security.device_id, m_security.area_no);
}

void SecurityItem::sendSetCommand()
{
    if (!acknowledged)
        fn_security_setStatus(m_security.subnet_id, m_security.device_id, m_security.area_no, mode);
    else if (silentPanicPending)
        fn_security_setStatus(m_security.subnet_id, m_security.device_id, m_security.area_no, 0);
}

void SecurityItem::handleReply(const ReplyFrame& reply)
{
    // A mode change, panic or disarm still under way takes its answer on a hidden panel.
    if (!isVisible() && !(m_persistent && isSetting()) && !hasCommandInProgress())
        return;
    if (!reply.isFrom(m_security.subnet_id, m_security.device_id) || !reply.has(2)
        || reply.at(0) != quint8(m_security.area_no))
        return;
    const int value = reply.at(1);
    if (reply.opcode == Opcode::reply(Opcode::setSecurityMode)) {
        // An ended change's late answer tells the module's mode, and this change goes on; so
        // does any mode answer while a panic is sent, which only its own answer ends. Any other
        // answer to a change is the module's mode: the change ends with it.
        const bool changing = hasCommandInProgress() && !acknowledged;
        if (changing && ((mode == 4 && value != 4) || isLateAnswer(target(), quint64(value)))) {
            m_confirmedMode = value;
            return;
        }
        mode = value;
        m_confirmedMode = value;
        acknowledged = true;
        if (silentPanicPending && isSetting()) {
            // The silent panic goes now, the first of its own ten sends.
            restartTries(setTimer);
            sendSetCommand();
        } else {
            finished = true;
        }
        updateStatus();
        generateLog();
    } else if (reply.opcode == Opcode::reply(Opcode::setSecurityPanic)) {
        // During a mode change only the answer to the panic it sent ends it; a late answer
        // to an earlier panic or silent panic leaves the change waiting for its own.
        const bool setting = isSetting() && !finished;
        if (value == 4 && (!setting || (mode == 4 && !acknowledged))) {
            m_confirmedMode = 4;
            finished = true;
        } else if (value == 0 && (!setting || (acknowledged && silentPanicPending))) {
            silentPanicPending = false;
            finished = true;
        }
        generateLog();
    } else if (reply.opcode == Opcode::reply(Opcode::readSecurityMode)) {
        // A status read (another panel's refresh) is no answer to a change still being sent.
        if (isSetting() && !finished)
            return;
        mode = value;
        m_confirmedMode = value;
        finished = true;
        updateStatus();
        generateLog();
    }
}

CommandTarget SecurityItem::target() const
{
    return {m_security.subnet_id, m_security.device_id, CommandTarget::SecurityArea, m_security.area_no};
}

QVector<CommandPart> SecurityItem::commandParts() const
{
    return {{target(), quint64(quint8(mode))}};
}

void SecurityItem::onSuperseded()
{
    silentPanicPending = false;
    m_persistent = false;
    restoreConfirmedMode();
}

void SecurityItem::onProjectClosed()
{
    silentPanicPending = false;
    m_persistent = false;
    // A panel of a closed project carries on no exchange of the next one.
    g_panels.removeAll(this);
    for (auto it = g_panicOwner.begin(); it != g_panicOwner.end();) {
        if (it.value() == this)
            it = g_panicOwner.erase(it);
        else
            ++it;
    }
}

void SecurityItem::onGiveUp()
{
    silentPanicPending = false;
    restoreConfirmedMode();
}

void SecurityItem::restoreConfirmedMode()
{
    if (m_confirmedMode >= 0) {
        mode = m_confirmedMode;
        updateStatus();
    } else {
        for (SecurityModeItem* tile : modeTiles())
            tile->setChecked(false);
    }
}

QString SecurityItem::lostConnectionText() const
{
    return tr("%1-%2 lost connection").arg(m_security.subnet_id).arg(m_security.device_id);
}

void SecurityItem::updateStatus()
{
    const int shown = (mode == 1 || mode == 2 || mode == 3) ? mode : 6;
    for (SecurityModeItem* tile : modeTiles())
        tile->setChecked(tile->getMode() == shown);
}

void SecurityItem::generateLog()
{
    commitLog(QString("security device(%1-%2-%3)")
                  .arg(m_security.subnet_id)
                  .arg(m_security.device_id)
                  .arg(m_security.area_no),
              modeText(mode), m_security.room_id, 0);
}

void SecurityItem::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    paintItemPanel(painter, this, backgroundColor);
    painter.end();
    QWidget::paintEvent(event);
}
