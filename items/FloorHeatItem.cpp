#include "FloorHeatItem.h"

#include <QGridLayout>

#include "items/ReportedValues.h"
#include "items/StateReads.h"
#include "link/DeviceCommands.h"
#include "link/FloorHeatCommands.h"
#include "link/Frames.h"
#include "link/Opcodes.h"
#include "material/QtMaterialLabel.h"
#include "shell/SliderCtrl.h"
#include "store/EventLog.h"

namespace
{
const int kPowerItem = 0x14;
const int kSetPointItem = 0x18;
const int kNoChannelMarker = 0x23;

// Poll steps, in the order they are asked.
enum Step { StepVersion = 0, StepLimits, StepState };

// Whole datagram of `total` bytes whose content arrived in full.
bool sized(const ReplyFrame& reply, int total)
{
    return reply.length == total && reply.has(total - Frame::kCommandMin);
}
} // namespace

FloorHeatItem::FloorHeatItem(airConditioner record, bool alwaysActive, QWidget* parent)
    : ClimateItem(record, alwaysActive, parent)
{
    auto* grid = new QGridLayout;
    grid->setSpacing(20);
    grid->addLayout(headerGrid, 0, 0);
    grid->addLayout(setPointGrid, 1, 0);
    grid->setRowStretch(1, 1);
    setLayout(grid);
}

void FloorHeatItem::updateStatus()
{
    beginDisplay();
    if (ac.status > 0) {
        const int low = readNumbers(ac.low_limit, 1).value(0);
        const int high = readNumbers(ac.high_limit, 1).value(0);
        showSetPoint(low, high, ac.current_temperature);
    } else {
        setPointLabel()->setText(tr("OFF"));
    }
    slider()->setVisible(ac.status > 0);
    displayReady = true;
}

int FloorHeatItem::pollStep() const
{
    if (stepBits == 0)
        return StepVersion;
    return (ackBits & 0x01) ? StepState : StepLimits;
}

void FloorHeatItem::sendQuery()
{
    const int c = ac.channel - 1;
    switch (pollStep()) {
    case StepVersion:
        fn_getFirmwareVersion(ac.subnet_id, ac.device_id);
        break;
    case StepLimits:
        fn_fh_getTemperatureRange(ac.subnet_id, ac.device_id, c);
        break;
    default:
        fn_fh_getStatus(ac.subnet_id, ac.device_id, c);
        break;
    }
}

CommandTarget FloorHeatItem::target(int item) const
{
    return CommandTarget::floorHeat(ac.subnet_id, ac.device_id, ac.channel,
                                    item == kPowerItem ? CommandTarget::FloorHeatPower
                                                       : CommandTarget::FloorHeatSetPoint);
}

QVector<CommandPart> FloorHeatItem::commandParts() const
{
    // The set point and the power are targets of their own: a command for one leaves the other.
    QVector<CommandPart> parts;
    if (m_pending & PendingSetPoint)
        parts.append({target(kSetPointItem), quint64(quint8(ac.current_temperature))});
    if (m_pending & PendingPower)
        parts.append({target(kPowerItem), quint64(quint8(ac.status))});
    return parts;
}

int FloorHeatItem::pendingItem() const
{
    return (m_pending & PendingSetPoint) ? kSetPointItem : kPowerItem;
}

bool FloorHeatItem::onPartsSuperseded(const QVector<CommandTarget>& taken)
{
    const int sending = pendingItem();
    if (taken.contains(target(kSetPointItem))) {
        m_pending &= quint8(~PendingSetPoint);
        ac.current_temperature = confirmed.current_temperature;
    }
    if (taken.contains(target(kPowerItem))) {
        m_pending &= quint8(~PendingPower);
        ac.status = confirmed.status;
    }
    if (m_pending == 0)
        return false;
    updateStatus();
    // The power waiting behind a taken set point goes now, with ten sends of its own.
    if (pendingItem() != sending)
        sendNextPart();
    return true;
}

void FloorHeatItem::sendSetCommand()
{
    const int c = ac.channel - 1;
    // A read sent before this frame may be answered with the state from before it.
    StateReads::commandSent(target(pendingItem()), pendingItem() == kSetPointItem
                                                        ? quint64(quint8(ac.current_temperature))
                                                        : quint64(quint8(ac.status)));
    if (pendingItem() == kSetPointItem)
        fn_fh_setTemperature(ac.subnet_id, ac.device_id, c, ac.current_temperature);
    else
        fn_fh_setStatus(ac.subnet_id, ac.device_id, c, ac.status);
}

void FloorHeatItem::handleReply(const ReplyFrame& reply)
{
    if (!reply.isFrom(ac.subnet_id, ac.device_id))
        return;
    const quint8 c = quint8(ac.channel - 1);
    const int waited = pollStep();
    switch (reply.opcode) {
    case Opcode::reply(Opcode::readFirmwareVersion):
        applyVersion(reply);
        nextStep(StepVersion, waited);
        return;
    case Opcode::reply(Opcode::readFloorHeatTemperatureRange): {
        int o = -1;
        if (ac.channel >= 2 && sized(reply, 33) && reply.at(0) == c && reply.at(1) == 0xF8)
            o = 2;
        else if (ac.channel == 1 && sized(reply, 32) && reply.at(0) == 0xF8)
            o = 1;
        if (o < 0)
            return;
        qsnprintf(ac.low_limit, sizeof ac.low_limit, "%d", reply.at(o));
        qsnprintf(ac.high_limit, sizeof ac.high_limit, "%d", reply.at(o + 1));
        // Late limits leave a set command's cycle alone.
        if (!isSetting())
            ackBits |= 0x01;
        storeReply("low_limit=?,high_limit=?", {QString::fromLatin1(ac.low_limit), QString::fromLatin1(ac.high_limit)});
        nextStep(StepLimits, waited);
        return;
    }
    case Opcode::reply(Opcode::readFloorHeatStatus):
        if (ac.channel < 1)
            return;
        if (sized(reply, 36) && reply.at(0) == c)
            applyStatus(reply, 1);
        else if (ac.channel == 1 && sized(reply, 35))
            applyStatus(reply, 0);
        return;
    case Opcode::reply(Opcode::setPanelFunction):
        if (ac.channel >= 2 && sized(reply, 30) && reply.at(0) == kNoChannelMarker)
            applyConfirmation(reply.at(1), reply.at(2));
        else if (ac.channel == 1 && sized(reply, 29))
            applyConfirmation(reply.at(0), reply.at(1));
        return;
    default:
        return;
    }
}

quint64 FloorHeatItem::stateSource() const
{
    return StateReads::source(ac.subnet_id, ac.device_id, Opcode::reply(Opcode::readFloorHeatStatus), ac.channel);
}

QString FloorHeatItem::reportedValue(const char* what) const
{
    return ReportedValues::climateRow(ac.room_id, ac.air_conditioner_no, what);
}

void FloorHeatItem::applyStatus(const ReplyFrame& reply, int o)
{
    // A read older than a command for the power or the set point tells nothing of that part;
    // the readings and the other part are the channel's state. The poll asks again.
    const bool copy = StateReads::mayBeCopy(stateSource(), frameNumber(), reply.contentBytes());
    const int k = reply.at(o + 3);
    const bool setPointRead = k >= 1 && k <= 4;
    const bool olderPower = StateReads::olderThanCommand(copy, target(kPowerItem), reply.at(o + 2));
    const bool olderSetPoint =
        setPointRead && StateReads::olderThanCommand(copy, target(kSetPointItem), reply.at(o + 3 + k));
    if (olderPower || olderSetPoint)
        readAgainAfterCommand();
    confirmed.temperature_unit = reply.at(o);
    confirmed.room_temperature = reply.at(o + 1);
    if (!olderPower)
        confirmed.status = reply.at(o + 2);
    if (setPointRead && !olderSetPoint) {
        confirmed.current_temperature = reply.at(o + 3 + k);
        ReportedValues::report(reportedValue("set point"));
    }
    ReportedValues::report(reportedValue("room"));
    storeReply("temperature_unit=?,room_temperature=?,status=?,current_temperature=?",
               {confirmed.temperature_unit, confirmed.room_temperature, confirmed.status,
                confirmed.current_temperature});
    // The channel's state, also while the tile's command runs: what that still sends stays as
    // the user set it, and the command goes on.
    const bool commandRuns = hasCommandInProgress();
    const quint8 sending = commandRuns ? m_pending : 0;
    ac.temperature_unit = confirmed.temperature_unit;
    ac.room_temperature = confirmed.room_temperature;
    if (!(sending & PendingPower))
        ac.status = confirmed.status;
    if (!(sending & PendingSetPoint))
        ac.current_temperature = confirmed.current_temperature;
    if (!commandRuns && !olderPower && !olderSetPoint) {
        finished = true;
        tries = 0;
    }
    updateStatus();
    generateLog();
}

void FloorHeatItem::applyConfirmation(int item, int value)
{
    if (item != kPowerItem && item != kSetPointItem)
        return;
    if (olderConfirmation(target(item), quint64(quint8(value))))
        return;
    const bool power = item == kPowerItem;
    if (power) {
        confirmed.status = value;
        storeReply("status=?", {value});
    } else {
        confirmed.current_temperature = value;
        ReportedValues::report(reportedValue("set point"));
        storeReply("current_temperature=?", {value});
    }
    // The channel's state for the tile whatever it does. A part of the tile's command that has
    // not gone out yet still goes as the user set it, and an ended command's late answer leaves
    // the running part alone; any other answer ends that part.
    const quint8 part = power ? PendingPower : PendingSetPoint;
    const bool pending = hasCommandInProgress() && (m_pending & part);
    if (pending) {
        // The set point goes first; the power waits behind it.
        if (partWaits(m_pending, part, PendingSetPoint)) {
            generateLog();
            return;
        }
        if (isLateAnswer(target(item), quint64(quint8(value))))
            return;
        m_pending &= quint8(~part);
    }
    // What the tile does not send any more shows what the panel confirmed, also what it reported
    // to another tile of the channel meanwhile.
    const quint8 sending = hasCommandInProgress() ? m_pending : 0;
    if (!(sending & PendingPower))
        ac.status = confirmed.status;
    if (!(sending & PendingSetPoint))
        ac.current_temperature = confirmed.current_temperature;
    ac.temperature_unit = confirmed.temperature_unit;
    ac.room_temperature = confirmed.room_temperature;
    updateStatus();
    generateLog();
    if (!hasCommandInProgress() || m_pending == 0) {
        finished = true;
        tries = 0;
        return;
    }
    // Once the set point is confirmed, the power goes at once, the first of its own ten sends.
    if (pending)
        sendNextPart();
}

void FloorHeatItem::powerPressed()
{
    ac.status = ac.status == 0 ? 1 : 0;
    if (isVisible())
        startPowerCommand();
}

void FloorHeatItem::slotsACStatus(int status)
{
    if (!isVisible())
        return;
    ac.status = status;
    startPowerCommand();
}

void FloorHeatItem::startPowerCommand()
{
    updateStatus();
    if (hasCommandInProgress() && (m_pending & PendingSetPoint)) {
        // One still waiting for its first send goes out now, the first of its ten; the power
        // follows once the set point is confirmed, and takes its target now.
        sendPendingCommand();
        m_pending |= PendingPower;
        claimTargets();
        return;
    }
    m_pending = PendingPower;
    setStatus();
}

void FloorHeatItem::valueChanged(int value)
{
    if (!displayReady || sender() != slider())
        return;
    ac.current_temperature = value;
    updateStatus();
    // A power command waiting for the set point waits for the new one.
    // So does a power command sent and not confirmed yet: it goes again after the set point.
    const bool power = hasCommandInProgress() && (m_pending & PendingPower);
    m_pending = quint8(PendingSetPoint | (power ? PendingPower : 0));
    startSetTimerOnly();
}

void FloorHeatItem::generateLog()
{
    const airConditioner state = loggedState();
    const QString source = QStringLiteral("fh_%1").arg(QString::fromUtf8(state.remark));
    const QString unit = unitText();
    // A temperature no frame reported to the program is unknown, never the stored one.
    const QString unknown = tr("unknown");
    // Reported to the program: to this tile or an earlier one of the channel.
    const bool roomReported = ReportedValues::reported(reportedValue("room"));
    const bool setPointReported = ReportedValues::reported(reportedValue("set point"));
    const QString room = roomReported ? QString::number(state.room_temperature) + unit : unknown;
    if (state.status <= 0) {
        logEvent(logAddress(), source, tr("room temperature is %1,status is off").arg(room), state.room_id, 0);
        return;
    }
    const QString limit = setPointReported ? limitText(state.current_temperature) : QString();
    const QString setPoint = setPointReported ? QString::number(state.current_temperature) + unit : unknown;
    const QString text = tr("room temperature is %1,setting temperature is %2").arg(room, setPoint) + limit;
    logEvent(logAddress(), source, text, state.room_id, limit.isEmpty() ? 0 : 1);
}
