/*
 * Polls, shows and controls one air conditioner. pollStep names the step to ask next, sendQuery
 * asks it, and handleReply decodes the answer and moves the poll on, until a state reply reaches
 * applyState or an IR temperature ends the round. A change by the user first calls takeNewest,
 * then sets its field in ac, and leaves as a whole state for a panel unit or as paced codes for an
 * IR unit. The tile shows ac, while confirmed holds the state taken from the unit's replies, so
 * the two differ while a command runs.
 */
#include "ACItem.h"

#include <QGridLayout>

#include "items/PacedFrameQueue.h"
#include "items/ModeSpeedSelectDlg.h"
#include "items/StateReads.h"
#include "link/AirConditionerCommands.h"
#include "link/DeviceCommands.h"
#include "link/Frames.h"
#include "link/Opcodes.h"
#include "material/QtMaterialLabel.h"
#include "shell/ModeSpeedItem.h"
#include "shell/SliderCtrl.h"
#include "store/EventLog.h"
#include "store/FileHelpers.h"

namespace
{
// These codes travel in the high half of the mode/speed byte and also serve as indexes 0 to 3 into
// mode_speed_flags, so they cannot be renumbered.
const int kModeCool = 0;
const int kModeHeat = 1;
const int kModeFan = 2;
const int kModeAuto = 3;

// Whole datagram of `total` bytes whose content arrived in full.
bool sized(const ReplyFrame& reply, int total)
{
    // The exact length tells apart the forms of one reply: a state read of 39 bytes starts with a
    // channel prefix, one of 37 bytes does not. Callers may index the content freely up to total -
    // kCommandMin bytes once this holds.
    return reply.length == total && reply.has(total - Frame::kCommandMin);
}

bool isCoolHeatOrAuto(int mode) { return mode == kModeCool || mode == kModeHeat || mode == kModeAuto; }

// Poll steps, in the order they are asked.
enum Step { StepVersion = 0, StepUnit, StepOffer, StepLimits, StepState };
} // namespace

ACItem::ACItem(airConditioner record, bool alwaysActive, QWidget* parent) : ClimateItem(record, alwaysActive, parent)
{
    m_modeTile = new ModeSpeedItem(0, ac.mode, QString(), nullptr);
    m_speedTile = new ModeSpeedItem(1, ac.speed, QString(), nullptr);
    connect(m_modeTile, &ModeSpeedItem::signalsEdit, this, &ACItem::slotsEdit);
    connect(m_speedTile, &ModeSpeedItem::signalsEdit, this, &ACItem::slotsEdit);

    auto* tiles = new QGridLayout;
    tiles->setSpacing(20);
    tiles->addWidget(m_modeTile, 0, 0);
    tiles->addWidget(m_speedTile, 0, 1, Qt::AlignRight);
    tiles->setRowStretch(1, 1);

    auto* grid = new QGridLayout;
    grid->setSpacing(20);
    grid->addLayout(headerGrid, 0, 0);
    grid->addLayout(setPointGrid, 1, 0);
    grid->addLayout(tiles, 2, 0, Qt::AlignBottom);
    grid->setRowStretch(1, 1);
    // Besides placing the nested layouts, this makes the item the parent of the widgets in them,
    // and so the owner of both tiles.
    setLayout(grid);
}

int ACItem::setPointOf(int mode) const
{
    switch (mode) {
    case kModeHeat: return ac.current_heat_temperature;
    case kModeAuto: return ac.current_auto_temperature;
    default: return ac.current_cool_temperature;
    }
}

std::pair<int, int> ACItem::limitsOf(int mode) const
{
    // The limit texts hold cool, heat and auto in that order, as applyLimits writes them, so auto
    // (mode 3) sits at index 2. With a low_limit of "16-18-17", heat gives 18 and auto 17; fan
    // falls to cool's 16. The at() calls rely on readNumbers returning three entries.
    const int at = mode == kModeHeat ? 1 : mode == kModeAuto ? 2 : 0;
    return {readNumbers(ac.low_limit, 3).at(at), readNumbers(ac.high_limit, 3).at(at)};
}

void ACItem::updateStatus()
{
    beginDisplay();
    if (ac.status <= 0) {
        setPointLabel()->setText(tr("OFF"));
    } else {
        const std::pair<int, int> limits = limitsOf(ac.mode);
        switch (ac.mode) {
        case kModeHeat:
            showSetPoint(limits.first, limits.second, ac.current_heat_temperature);
            modeTile()->setValue(kModeHeat);
            break;
        case kModeFan:
            setPointLabel()->setText(tr("FAN"));
            modeTile()->setValue(kModeFan);
            break;
        case kModeAuto:
            showSetPoint(limits.first, limits.second, ac.current_auto_temperature);
            modeTile()->setValue(kModeAuto);
            break;
        default:
            showSetPoint(limits.first, limits.second, ac.current_cool_temperature);
            modeTile()->setValue(kModeCool);
            break;
        }
    }
    const bool on = ac.status > 0;
    // Fan mode has no set point, so there is nothing to slide even though the unit is on.
    slider()->setVisible(on && ac.mode != kModeFan);
    m_modeTile->setVisible(on);
    // Speeds 1 to 3 are high, medium and low; any other code, such as 7 from the low half of the
    // state byte, shows as 0, auto.
    m_speedTile->setValue(ac.speed >= 1 && ac.speed <= 3 ? ac.speed : 0);
    m_speedTile->setVisible(on);
    // Set last, because valueChanged drops slider signals while this is false, and the range and
    // value must be in place before a move counts as the user's.
    displayReady = true;
}

int ACItem::pollStep() const
{
    // The step is worked out afresh on each call from stepBits and ackBits; there is no counter to
    // keep in line. Bit 0x01 stands for the unit, 0x02 for the offer and 0x04 for the limits, so a
    // panel with ackBits 0x03 is asked for its limits next. An IR unit goes from the temperature
    // unit straight to the state step. For any other type, -1 makes sendQuery send nothing.
    if (!isPanel() && !isIr())
        return -1;
    if (stepBits == 0)
        return StepVersion;
    if (!(ackBits & 0x01))
        return StepUnit;
    if (isIr())
        return StepState;
    if (!(ackBits & 0x02))
        return StepOffer;
    if (!(ackBits & 0x04))
        return StepLimits;
    return StepState;
}

void ACItem::sendQuery()
{
    const int n = ac.channel - 1;
    switch (pollStep()) {
    case StepVersion:
        fn_getFirmwareVersion(ac.subnet_id, ac.device_id);
        break;
    case StepUnit:
        fn_ac_getTemperatureUnit(ac.subnet_id, ac.device_id);
        break;
    case StepOffer:
        withChannel() ? fn_ac_panel_getModeSpeedFlag(ac.subnet_id, ac.device_id, n)
                      : fn_ac_panel_getModeSpeedFlag(ac.subnet_id, ac.device_id);
        break;
    case StepLimits:
        withChannel() ? fn_ac_panel_getTemperatureRang(ac.subnet_id, ac.device_id, n)
                      : fn_ac_panel_getTemperatureRang(ac.subnet_id, ac.device_id);
        break;
    case StepState:
        if (isIr()) {
            fn_ac_ir_getRoomTemperature(ac.subnet_id, ac.device_id);
            break;
        }
        withChannel() ? fn_ac_panel_getPrms(ac.subnet_id, ac.device_id, n)
                      : fn_ac_panel_getPrms(ac.subnet_id, ac.device_id);
        break;
    default:
        break;
    }
}

void ACItem::sendSetCommand()
{
    // IR changes do not pass through here; switchTo, valueChanged and slotsEdit hand their codes
    // to PacedFrameQueue themselves.
    if (!isPanel())
        return;
    // A read sent before this frame may be answered with the state from before it.
    StateReads::commandSent(target(), airConditionerValue(ac));
    if (withChannel())
        fn_ac_panel_setPrms(ac.subnet_id, ac.device_id, ac.channel - 1, ac);
    else
        fn_ac_panel_setPrms(ac.subnet_id, ac.device_id, ac);
}

void ACItem::handleReply(const ReplyFrame& reply)
{
    if (!reply.isFrom(ac.subnet_id, ac.device_id))
        return;
    const quint8 n = quint8(ac.channel - 1);
    // Taken before the cases below set bits in ackBits, because pollStep gives a later step
    // afterwards. For a panel waiting for its unit, this is StepUnit, but once bit 0x01 is set a
    // new call would return StepOffer.
    const int waited = pollStep();
    switch (reply.opcode) {
    case Opcode::reply(Opcode::readFirmwareVersion):
        applyVersion(reply);
        nextStep(StepVersion, waited);
        return;
    case Opcode::reply(Opcode::readTemperatureUnit):
        if (!reply.has(1))
            return;
        ac.temperature_unit = reply.at(0);
        keepReadings();
        ackBits |= 0x01;
        storeReply("temperature_unit=?", {ac.temperature_unit});
        nextStep(StepUnit, waited);
        return;
    case Opcode::reply(Opcode::readAcModeSpeedFlags):
        // A refused answer leaves the bit clear, so pollStep stays at this step and the same
        // question is asked again. The limits below work the same way.
        if (isPanel() && applyOffer(reply)) {
            ackBits |= 0x02;
            nextStep(StepOffer, waited);
        }
        return;
    case Opcode::reply(Opcode::readAcTemperatureRange):
        if (isPanel() && applyLimits(reply)) {
            ackBits |= 0x04;
            storeReply("low_limit=?,high_limit=?", {QString::fromLatin1(ac.low_limit), QString::fromLatin1(ac.high_limit)});
            nextStep(StepLimits, waited);
        }
        return;
    case Opcode::reply(Opcode::readAcStatus):
    {
        if (!isPanel() || ac.channel < 1)
            return;
        // o is where the state begins in the content. The 39-byte form has 0xF8 and the zero-based
        // channel in front, so it begins at 2; the 37-byte form names no channel, begins at 0 and
        // is taken for channel 1 only. A reply for another channel leaves o at -1 and is ignored.
        int o = -1;
        if (sized(reply, 39) && reply.at(0) == 0xF8 && reply.at(1) == n)
            o = 2;
        else if (ac.channel == 1 && sized(reply, 37))
            o = 0;
        if (o < 0)
            return;
        applyState(reply, o);
        return;
    }
    case Opcode::reply(Opcode::setAcStatus):
        if (!isPanel())
            return;
        // Confirmations are laid out differently from reads: for channel 1 a lone 0xF8 precedes
        // the state, giving 38 bytes and offset 1, while higher channels have the two-byte prefix
        // and offset 2.
        if (ac.channel >= 2 && sized(reply, 39) && reply.at(0) == 0xF8 && reply.at(1) == n)
            applyState(reply, 2, true);
        else if (ac.channel == 1 && sized(reply, 38) && reply.at(0) == 0xF8)
            applyState(reply, 1, true);
        return;
    case Opcode::reply(Opcode::readTemperature):
        if (isIr() && reply.has(2) && reply.at(0) == 0x00)
            applyIrTemperature(reply);
        return;
    default:
        return;
    }
}

bool ACItem::applyOffer(const ReplyFrame& reply)
{
    if (ac.channel >= 2 && sized(reply, 39) && reply.at(0) == 0xF8 && reply.at(1) == quint8(ac.channel - 1)) {
        // This form already has one flag per slot, modes in 0 to 3 and speeds in 4 to 8, the
        // layout the lists of channel 1 are unpacked into below.
        for (int i = 0; i < 9; ++i)
            ac.mode_speed_flags[i] = reply.at(2 + i);
        return true;
    }
    if (ac.channel == 1 && sized(reply, 38)) {
        // n mode codes from [1], m speed codes from [6]; counts that do not fit are refused.
        const int modes = reply.at(0);
        const int speeds = reply.at(5);
        // Five speeds need bytes 6 to 10, and more than four modes would run into the speed count
        // at byte 5. The check comes before the flags are cleared, so a refused reply leaves the
        // earlier offer whole.
        if (modes > 4 || speeds > 5 || !reply.has(6 + speeds))
            return false;
        for (int& flag : ac.mode_speed_flags)
            flag = 0;
        // The codes are a list, not flags: a count of 2 followed by 0 and 3 sets flags 0 and 3,
        // cool and auto. A code above 3 is skipped, as it would land among the speed flags.
        for (int i = 1; i <= modes; ++i)
            if (reply.at(i) <= 3)
                ac.mode_speed_flags[reply.at(i)] = 1;
        // Speed code 4 lands in flag 8, the last of the nine, so a larger code has no slot and is
        // skipped.
        for (int i = 6; i < 6 + speeds; ++i)
            if (reply.at(i) <= 4)
                ac.mode_speed_flags[4 + reply.at(i)] = 1;
        return true;
    }
    return false;
}

bool ACItem::applyLimits(const ReplyFrame& reply)
{
    int o = -1;
    if (ac.channel >= 2 && sized(reply, 37) && reply.at(0) == 0xF8 && reply.at(1) == quint8(ac.channel - 1))
        o = 2;
    else if (ac.channel == 1 && sized(reply, 36))
        o = 0;
    if (o < 0)
        return false;
    // The bytes come as a low and a high per mode, in the order cool, heat, auto. 16, 30, 18, 28,
    // 17, 29 become "16-18-17" and "30-28-29", the form limitsOf reads back. qsnprintf cuts the
    // text to the field and ends it with a zero.
    qsnprintf(ac.low_limit, sizeof ac.low_limit, "%d-%d-%d", reply.at(o), reply.at(o + 2), reply.at(o + 4));
    qsnprintf(ac.high_limit, sizeof ac.high_limit, "%d-%d-%d", reply.at(o + 1), reply.at(o + 3), reply.at(o + 5));
    return true;
}

QVector<CommandPart> ACItem::commandParts() const
{
    // IR codes go out once and no reply confirms them, so there is no command to repeat.
    if (isIr())
        return {};
    return {{target(), airConditionerValue(ac)}};
}

CommandTarget ACItem::target() const
{
    return {ac.subnet_id, ac.device_id, CommandTarget::AirConditioner, ac.channel};
}

quint64 ACItem::stateSource() const
{
    // The channel is part of the key, as several units can share one device address and reply
    // opcode.
    return StateReads::source(ac.subnet_id, ac.device_id, Opcode::reply(Opcode::readAcStatus), ac.channel);
}

void ACItem::applyState(const ReplyFrame& reply, int o, bool confirmation)
{
    // Decoded into a copy, because the checks below decide whether ac may take it. Starting from
    // ac keeps what the reply lacks, such as the name, address and limits, when the copy replaces
    // ac at the end.
    airConditioner state = ac;
    state.status = reply.at(o);
    state.current_cool_temperature = reply.at(o + 1);
    // One byte carries both: 0x31 is mode 3, auto, with speed 1, high.
    state.mode = reply.at(o + 2) >> 4;
    state.speed = reply.at(o + 2) & 0x0F;
    state.room_temperature = reply.at(o + 4);
    state.current_heat_temperature = reply.at(o + 5);
    state.current_auto_temperature = reply.at(o + 7);
    state.current_dry_temperature = reply.at(o + 8);
    // A read older than a command for the unit tells only its room temperature; the unit is
    // read again.
    if (confirmation && olderConfirmation(target(), airConditionerValue(state)))
        return;
    // stateSource stands for replies to state reads, so the leading test keeps confirmations away
    // from mayBeCopy.
    const bool olderRead =
        !confirmation
        && StateReads::olderThanCommand(StateReads::mayBeCopy(stateSource(), frameNumber(), reply.contentBytes()),
                                        target(), airConditionerValue(state));
    // A state read while the command runs neither replaces nor ends it; the unit is read again
    // once the command has ended. One that tells what the command set is the unit's state, which
    // a command that gives up shows.
    if (!confirmation && isSetting()) {
        if (olderRead) {
            readAgainAfterCommand();
            return;
        }
        // Only confirmed and the row take the whole state. ac keeps the user's values for the
        // running command and takes just the room temperature, which is measured and not set.
        confirmed = ClimateState::of(state);
        ac.room_temperature = state.room_temperature;
        storeState(state);
        generateLog();
        return;
    }
    if (olderRead) {
        // Taking the other fields as well would put the tile back to the state from before the
        // command.
        ac.room_temperature = state.room_temperature;
        keepReadings();
        storeReply("room_temperature=?", {ac.room_temperature});
        updateStatus();
        generateLog();
        readAgainAfterCommand();
        return;
    }
    // Written before the branch below, so the row holds what the unit told even where the tile
    // keeps the user's newer values.
    storeState(state);
    // A confirmation is the unit's state also while this item's command waits to go out, which
    // then goes as the user set it. An ended command's late answer tells the device's state, and
    // this command goes on; any other confirmation is the unit's state and ends it.
    const bool waits = confirmation && setNotSentYet();
    if (waits || (confirmation && isLateAnswer(target(), airConditionerValue(state)))) {
        confirmed = ClimateState::of(state);
        ac.room_temperature = state.room_temperature;
        if (waits)
            generateLog();
        return;
    }
    // Nothing newer is pending here, so the reply becomes the shown state, the confirmed one and
    // the end of the cycle.
    ac = state;
    keepConfirmed();
    finished = true;
    tries = 0;
    updateStatus();
    generateLog();
}

void ACItem::storeState(const airConditioner& state)
{
    // The values bind to the question marks by position, so a column added to the text needs its
    // value at the same place in the list.
    storeReply("status=?,current_cool_temperature=?,mode=?,speed=?,room_temperature=?,current_heat_temperature=?,"
               "current_auto_temperature=?,current_dry_temperature=?",
               {state.status, state.current_cool_temperature, state.mode, state.speed, state.room_temperature,
                state.current_heat_temperature, state.current_auto_temperature, state.current_dry_temperature});
}

void ACItem::applyIrTemperature(const ReplyFrame& reply)
{
    // The byte is signed Celsius: 0xFB is -5. It is converted only when temperature_unit is above
    // 0, which is why the poll asks for the unit before the temperature.
    const int celsius = qint8(reply.at(1));
    ac.room_temperature = ac.temperature_unit > 0 ? get_Fahrenheit_Temperature(celsius) : celsius;
    keepReadings();
    finished = true;
    tries = 0;
    storeReply("room_temperature=?", {ac.room_temperature});
    updateStatus();
}

void ACItem::takeNewest()
{
    // The tile's own command holds the newest values the user gave.
    if (hasCommandInProgress())
        return;
    quint64 value = 0;
    if (isPanel() && PendingCommands::instance().running(target(), value)) {
        // Another tile of the unit (one retired too) is still sending what the user set there.
        applyAirConditionerValue(value, ac);
        return;
    }
    confirmed.applySettingsTo(ac);
}

void ACItem::powerPressed()
{
    // The new status is the opposite of what the tile shows, settled before switchTo takes newer
    // values. A press on a tile showing OFF therefore means on, even if another tile has just
    // switched the unit on.
    switchTo(ac.status == 0 ? 1 : 0);
}

void ACItem::slotsACStatus(int status)
{
    if (!isVisible())
        return;
    switchTo(status);
}

void ACItem::switchTo(int status)
{
    // Must come before the status is set, since it may overwrite the settings in ac, the status
    // among them.
    takeNewest();
    ac.status = status;
    updateStatus();
    if (!isIr()) {
        setStatus();
        return;
    }
    // The codes run later from the queue, so they capture these local copies by value. Using ac
    // inside them would capture this, and they would read changed values or a deleted item.
    const int s = ac.subnet_id, d = ac.device_id, bank = irBank(), mode = ac.mode, speed = ac.speed;
    QList<PacedFrameQueue::Frame> codes;
    codes << [=] { fn_ac_ir_setStatus(s, d, bank, status); };
    // Off is a single code. On is followed by the mode and, for cool, heat and auto, by the speed
    // and that mode's set point: four codes in all, against two in fan mode.
    if (status != 0) {
        codes << [=] { fn_ac_ir_setMode(s, d, bank, mode); };
        if (isCoolHeatOrAuto(mode)) {
            const int setPoint = setPointOf(mode);
            codes << [=] { fn_ac_ir_setSpeed(s, d, bank, mode, speed); };
            codes << [=] { fn_ac_ir_setTemperature(s, d, bank, mode, setPoint); };
        }
    }
    PacedFrameQueue::instance().add(codes);
    updateRow("status=?", {ac.status});
    generateLog();
}

void ACItem::valueChanged(int value)
{
    if (!displayReady || sender() != slider())
        return;
    // The set point of the mode the command carries, which another tile may have set meanwhile.
    takeNewest();
    const int mode = ac.mode;
    // Another tile may have switched the unit to fan since the slider was shown; the move then has
    // no set point to change and only the display is renewed.
    if (mode == kModeFan) {
        updateStatus();
        return;
    }
    // The slider's range is the mode's it showed: the newest mode may take less.
    const std::pair<int, int> limits = limitsOf(mode);
    // If the slider gave 30 but the newest mode takes at most 28, 28 is shown and sent.
    value = qBound(limits.first, value, limits.second);
    const char* column = "current_cool_temperature=?";
    if (mode == kModeHeat) {
        ac.current_heat_temperature = value;
        column = "current_heat_temperature=?";
    } else if (mode == kModeAuto) {
        ac.current_auto_temperature = value;
        column = "current_auto_temperature=?";
    } else {
        ac.current_cool_temperature = value;
    }
    updateStatus();
    if (!isIr()) {
        startSetTimerOnly();
        return;
    }
    if (isCoolHeatOrAuto(mode)) {
        const int s = ac.subnet_id, d = ac.device_id, bank = irBank();
        PacedFrameQueue::instance().add({[=] { fn_ac_ir_setTemperature(s, d, bank, mode, value); }});
        updateRow(column, {value});
    }
    generateLog();
}

void ACItem::slotsEdit(int)
{
    const bool isMode = sender() == m_modeTile;
    if (!isMode && sender() != m_speedTile)
        return;
    int chosen = 0;
    {
        // exec runs its own event loop, so replies can change ac while the picker is open. That is
        // why sender() is read before it and ac only after it.
        ModeSpeedSelectDlg picker(nullptr);
        picker.kind = isMode ? 0 : 1;
        picker.initDlgCtrl();
        if (picker.exec() != QDialog::Accepted)
            return;
        chosen = picker.value;
    }
    // The pick counts against the newest value, which another tile may still be sending, not
    // against the value the tile shows.
    takeNewest();
    int& field = isMode ? ac.mode : ac.speed;
    const bool changed = chosen != field;
    field = chosen;
    // Redrawn even when the pick changes nothing, because takeNewest may have brought in other
    // values.
    updateStatus();
    if (!changed)
        return;
    if (!isIr()) {
        setStatus();
        return;
    }
    const int s = ac.subnet_id, d = ac.device_id, bank = irBank(), mode = ac.mode, speed = ac.speed;
    if (isMode) {
        QList<PacedFrameQueue::Frame> codes;
        codes << [=] { fn_ac_ir_setMode(s, d, bank, mode); };
        // Each of these modes has its own set point, so the new mode's follows at once. The speed
        // is not sent again here, unlike in switchTo.
        if (isCoolHeatOrAuto(mode)) {
            const int setPoint = setPointOf(mode);
            codes << [=] { fn_ac_ir_setTemperature(s, d, bank, mode, setPoint); };
        }
        PacedFrameQueue::instance().add(codes);
        updateRow("mode=?", {ac.mode});
    } else {
        PacedFrameQueue::instance().add({[=] { fn_ac_ir_setSpeed(s, d, bank, mode, speed); }});
        updateRow("speed=?", {ac.speed});
    }
    generateLog();
}

void ACItem::generateLog()
{
    // What the unit confirmed, never a value of the item's own it did not.
    const airConditioner ac = loggedState();
    // From here on ac is the local copy, which hides the member.
    const QString source = QStringLiteral("ac_%1").arg(QString::fromUtf8(ac.remark));
    const QString unit = unitText();
    if (ac.status <= 0) {
        logEvent(logAddress(), source,
                 tr("room temperature is %1%2,status is off").arg(ac.room_temperature).arg(unit), ac.room_id, 0);
        return;
    }
    QString text;
    QString limit;
    switch (ac.mode) {
    case kModeHeat:
        text = tr("room temperature is %1%2,heat mode,setting temperature is %3%4")
                   .arg(ac.room_temperature)
                   .arg(unit)
                   .arg(ac.current_heat_temperature)
                   .arg(unit);
        limit = limitText(ac.current_heat_temperature);
        break;
    case kModeAuto:
        text = tr("room temperature is %1%2,auto mode,setting temperature is %3%4")
                   .arg(ac.room_temperature)
                   .arg(unit)
                   .arg(ac.current_auto_temperature)
                   .arg(unit);
        limit = limitText(ac.current_auto_temperature);
        break;
    case kModeFan:
        text = tr("room temperature is %1%2,fan mode").arg(ac.room_temperature).arg(unit);
        break;
    default:
        text = tr("room temperature is %1%2,cool mode,setting temperature is %3%4")
                   .arg(ac.room_temperature)
                   .arg(unit)
                   .arg(ac.current_cool_temperature)
                   .arg(unit);
        limit = limitText(ac.current_cool_temperature);
        break;
    }
    // limit stays empty in fan mode. Otherwise it holds what limitText returned, and a text that
    // is not empty also turns the last argument of logEvent from 0 to 1.
    text += limit;
    switch (ac.speed) {
    case 1: text += tr(",high speed"); break;
    case 2: text += tr(",medium speed"); break;
    case 3: text += tr(",low speed"); break;
    default: text += tr(",auto speed"); break;
    }
    logEvent(logAddress(), source, text, ac.room_id, limit.isEmpty() ? 0 : 1);
}
