#include "items/LightItem.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <cstring>

#include "items/ColorLabel.h"
#include "items/ColorSelectDlg.h"
#include "items/LightRecords.h"
#include "items/LightSliderCtrl.h"
#include "items/ReportedValues.h"
#include "items/StateReads.h"
#include "link/BroadcastSocket.h"
#include "link/DeviceCommands.h"
#include "link/Frames.h"
#include "link/LightCommands.h"
#include "link/Opcodes.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialTheme.h"
#include "shell/ColorConversions.h"
#include "shell/RoundedBackground.h"
#include "store/CppSQLite3DB.h"
#include "store/EventLog.h"
#include "store/StoreGlobals.h"

namespace
{
enum Kind { OnOff = 0, Dimmer = 1, ChannelRows = 2, Hsb = 6, Scene = 7, Dt8 = 8 };

constexpr quint8 kConfirmed = 0xF8;
constexpr int kTemperatureChannel = 100; // DT8: channel + 100 carries the colour temperature
constexpr int kVersionLength = 63;

QColor hsbColor(int brightness, int hue, int saturation)
{
    unsigned char r = 0, g = 0, b = 0;
    HSL2RGB(float(hue), float(saturation), brightness * 120 / 100.0f, &r, &g, &b);
    return QColor(r, g, b);
}

// Colour circle of a DT8 light by colour-temperature value, warmer with every 16 steps.
QColor temperatureColor(int value)
{
    static const QColor colours[6] = {QColor(Qt::white),     QColor(255, 250, 208), QColor(254, 239, 96),
                                      QColor(245, 190, 24),  QColor(228, 138, 0),   QColor(218, 103, 19)};
    return colours[qBound(0, value / 16, 5)];
}
} // namespace

LightItem::LightItem(light rec, bool alwaysActive, QWidget* parent)
    : DeviceItem(parent, alwaysActive), record(rec)
{
    std::memcpy(confirmed, record.brightness, sizeof confirmed);
    displayTimer = new QTimer(this);

    offlineIcon = new QtMaterialLabel(this);
    offlineIcon->setFixedSize(36, 36);
    offlineIcon->setScaledContents(true);
    offlineIcon->setPixmap(QPixmap(":/myImages/png/icon-light-disconnected.png"));
    offlineIcon->hide();
    offlineLabel = new QtMaterialLabel(tr("Not online"), this);
    offlineLabel->hide();
    auto* topGrid = new QGridLayout;
    topGrid->setSpacing(20);
    topGrid->addWidget(offlineIcon, 0, 0);
    topGrid->addWidget(offlineLabel, 0, 1);
    topGrid->setColumnStretch(2, 1);
    topGrid->setRowStretch(1, 1);

    nameLabel = new QtMaterialLabel(this);
    nameLabel->setText(
        nameLabel->fontMetrics().elidedText(QString::fromUtf8(record.light_remark), Qt::ElideRight, 200));
    iconLabel = new QtMaterialLabel(this);
    iconLabel->setFixedSize(192, 192);
    iconLabel->setScaledContents(true);
    m_picture = picturePath(QString::fromUtf8(record.brightness[0] > 0 ? record.icon_name_of_light_on
                                                                        : record.icon_name_of_light_off));
    iconLabel->setPixmap(QPixmap(m_picture));
    auto* middleGrid = new QGridLayout;
    middleGrid->setSpacing(20);
    middleGrid->addWidget(nameLabel, 0, 0);
    middleGrid->addWidget(iconLabel, 0, 1, Qt::AlignRight);
    middleGrid->setRowStretch(1, 1);

    controlGrid = new QGridLayout;
    controlGrid->setSpacing(20);
    buildControls();

    auto* mainGrid = new QGridLayout(this);
    mainGrid->setSpacing(20);
    mainGrid->addLayout(topGrid, 0, 0);
    mainGrid->addLayout(middleGrid, 1, 0);
    mainGrid->addLayout(controlGrid, 2, 0, Qt::AlignBottom);
    mainGrid->setRowStretch(3, 1);

    installEventFilter(this);
    setFixedSize(500, 320);

    // The poll, set and delay timers and signalsStopRefresh/dataIsComming are connected by
    // DeviceItem.
    connect(displayTimer, &QTimer::timeout, this, &LightItem::updateStatus, Qt::DirectConnection);
    connect(&gl_socket, &BroadcastSocket::signalsLightStatus, this, &LightItem::slotsLightStatus,
            Qt::DirectConnection);
    displayTimer->start(100);
}

LightItem::~LightItem() = default;

void LightItem::buildControls()
{
    switch (record.light_type) {
    case Dimmer:
        levelSlider = new LightSliderCtrl(false, this);
        controlGrid->addWidget(levelSlider, 0, 0);
        controlGrid->setRowStretch(1, 1);
        break;
    case ChannelRows:
    case Hsb:
        colorLabel = new ColorLabel(this);
        controlGrid->addWidget(colorLabel, 0, 0);
        controlGrid->setColumnStretch(1, 1);
        controlGrid->setRowStretch(1, 1);
        break;
    case Scene:
        pushButtonSceneReduce = new QtMaterialIconButton(QtMaterialTheme::icon("content", "remove"), this);
        pushButtonSceneReduce->setColor(Qt::white);
        scenePicture = new QtMaterialLabel(this);
        scenePicture->setFixedSize(20, 20);
        scenePicture->setScaledContents(true);
        scenePicture->setPixmap(QPixmap(":/myImages/png/icon-lighting-brightness.png"));
        pushButtonSceneAdd = new QtMaterialIconButton(QtMaterialTheme::icon("content", "add"), this);
        pushButtonSceneAdd->setColor(Qt::white);
        controlGrid->addWidget(pushButtonSceneReduce, 0, 0);
        controlGrid->addWidget(scenePicture, 0, 1);
        controlGrid->addWidget(pushButtonSceneAdd, 0, 2);
        controlGrid->setColumnStretch(3, 1);
        controlGrid->setRowStretch(1, 1);
        break;
    case Dt8:
        colorLabel = new ColorLabel(this);
        levelSlider = new LightSliderCtrl(false, this);
        colourTemperatureSlider = new LightSliderCtrl(true, this);
        controlGrid->addWidget(colorLabel, 0, 0, 2, 1);
        controlGrid->addWidget(levelSlider, 0, 1);
        controlGrid->addWidget(colourTemperatureSlider, 1, 1);
        controlGrid->setRowStretch(2, 1);
        break;
    default:
        break;
    }
    if (levelSlider)
        connect(levelSlider, &LightSliderCtrl::valueChanged, this, &LightItem::valueChanged);
    if (colourTemperatureSlider)
        connect(colourTemperatureSlider, &LightSliderCtrl::valueChanged, this, &LightItem::valueChanged);
    if (pushButtonSceneReduce)
        connect(pushButtonSceneReduce, &QtMaterialIconButton::clicked, this,
                &LightItem::pushButtonSceneReduce_clicked);
    if (pushButtonSceneAdd)
        connect(pushButtonSceneAdd, &QtMaterialIconButton::clicked, this, &LightItem::pushButtonSceneAdd_clicked);
}

light LightItem::getLight() const
{
    return record;
}

QString LightItem::picturePath(const QString& name)
{
    QString path = ":/myImages/png/light/" + name;
    if (!name.contains(".png"))
        path += ".png";
    return path;
}

bool LightItem::isOn() const
{
    if (record.light_type == ChannelRows) {
        for (int i = 0; i < 4; ++i)
            if (record.brightness[i] > 0)
                return true;
        return false;
    }
    return record.brightness[0] > 0;
}

bool LightItem::offlineShown() const
{
    return !offlineIcon->isHidden();
}

void LightItem::showOffline(bool shown)
{
    offlineIcon->setVisible(shown);
    offlineLabel->setVisible(shown);
}

QString LightItem::deviceName() const
{
    return QString::fromUtf8(record.light_remark);
}

void LightItem::onGiveUp()
{
    // A command the device never confirmed is not shown as done.
    showConfirmed();
    showOffline(true);
}

CommandTarget LightItem::rowTarget(int row) const
{
    return {record.subnet_id[row], record.device_id[row], CommandTarget::LightChannel, record.channel[row]};
}

CommandTarget LightItem::temperatureTarget() const
{
    return {record.subnet_id[0], record.device_id[0], CommandTarget::LightChannel,
            record.channel[0] + kTemperatureChannel};
}

CommandTarget LightItem::sceneTarget() const
{
    return {record.subnet_id[0], record.device_id[0], CommandTarget::SceneArea, record.channel[0]};
}

QVector<CommandPart> LightItem::commandParts() const
{
    const int* b = record.brightness;
    switch (record.light_type) {
    case OnOff:
    case Dimmer:
        return {{rowTarget(0), quint64(b[0])}};
    case Hsb:
        return {{rowTarget(0), colourLightValue(b[0], b[1], b[2])}};
    case ChannelRows: {
        QVector<CommandPart> rows;
        for (int i = 0; i < rowCount(); ++i)
            rows.append({rowTarget(i), quint64(b[i])});
        return rows;
    }
    case Scene:
        return {{sceneTarget(), quint64(b[0] > 0 ? record.us_id : 0)}};
    case Dt8: {
        // Only the parts being sent: a colour temperature move leaves a level command alone.
        QVector<CommandPart> parts;
        if ((dt8Pending & Dt8Level) || !(dt8Pending & Dt8Temperature))
            parts.append({rowTarget(0), quint64(b[0])});
        if (dt8Pending & Dt8Temperature)
            parts.append({temperatureTarget(), quint64(b[1])});
        return parts;
    }
    default:
        return {};
    }
}

void LightItem::onSuperseded()
{
    dt8Pending = 0;
    showConfirmed();
}

bool LightItem::onPartsSuperseded(const QVector<CommandTarget>& taken)
{
    if (record.light_type == Dt8) {
        // The taken part is over; the other one goes on, with ten sends of its own when the
        // taken one was being sent.
        const bool sendingLevel = dt8Pending & Dt8Level;
        if (taken.contains(rowTarget(0))) {
            dt8Pending &= quint8(~Dt8Level);
            record.brightness[0] = confirmed[0];
        }
        if (taken.contains(temperatureTarget())) {
            dt8Pending &= quint8(~Dt8Temperature);
            record.brightness[1] = confirmed[1];
        }
        if (dt8Pending == 0)
            return false;
        updateStatus();
        if (sendingLevel && !(dt8Pending & Dt8Level))
            sendNextPart();
        return true;
    }
    if (record.light_type != ChannelRows)
        return false;
    // Channels taken by the newer command are no longer sent; the others are, the next one with
    // ten sends of its own when the row being sent was taken.
    const int sending = firstRowWithout(ackBits);
    for (int i = 0; i < rowCount(); ++i) {
        if (!taken.contains(rowTarget(i)) || (ackBits & (1 << i)))
            continue;
        ackBits |= quint8(1 << i);
        record.brightness[i] = confirmed[i];
    }
    if (allRowsAnswered())
        return false;
    updateStatus();
    if (firstRowWithout(ackBits) != sending)
        sendNextPart();
    return true;
}

void LightItem::onProjectClosed()
{
    dt8Pending = 0;
    rowsUnlogged = false;
    rowsRead = 0;
}

void LightItem::showConfirmed()
{
    // The command ended unconfirmed: what its rows confirmed or reported is the light's state.
    logUnlogged();
    if (std::memcmp(record.brightness, confirmed, sizeof confirmed) == 0)
        return;
    std::memcpy(record.brightness, confirmed, sizeof confirmed);
    updateStatus();
}

void LightItem::markOnline()
{
    showOffline(false);
}

// ---- the cycle ----

void LightItem::getStatus(int ms)
{
    // The offline marks stay until the device answers. A move not sent yet goes out first
    // (tunable white: the level, then the colour temperature once the level is confirmed).
    DeviceItem::getStatus(ms);
    if (!isSetting())
        dt8Pending = 0;
}

void LightItem::stopRefresh()
{
    const bool unconfirmed = isSetting() && !finished;
    DeviceItem::stopRefresh();
    // A move not sent yet runs on until confirmed, and the read a command asked until it ended.
    if (isSetting() || isPolling())
        return;
    dt8Pending = 0;
    // A command left unconfirmed goes back to what the device confirmed; a read cut short logs
    // what its rows reported.
    if (unconfirmed)
        showConfirmed();
    else
        logUnlogged();
}

bool LightItem::hasWhiteRow() const
{
    return record.subnet_id[3] > 0 && record.device_id[3] > 0 && record.channel[3] > 0;
}

int LightItem::rowCount() const
{
    if (record.light_type != ChannelRows)
        return 1;
    return hasWhiteRow() ? 4 : 3;
}

bool LightItem::rowAsksVersion(int row) const
{
    return row < 3 || (record.subnet_id[3] > 0 && record.device_id[3] > 0);
}

bool LightItem::rowIsFrom(int row, const ReplyFrame& reply) const
{
    return reply.isFrom(record.subnet_id[row], record.device_id[row]);
}

bool LightItem::allRowsAnswered() const
{
    const quint8 all = hasWhiteRow() ? 0x0F : 0x07;
    return (ackBits & all) == all;
}

int LightItem::firstRowWithout(quint8 bits) const
{
    for (int i = 0; i < rowCount(); ++i)
        if (!(bits & (1 << i)))
            return i;
    return -1;
}

int LightItem::firstVersionToAsk() const
{
    for (int i = 0; i < 4; ++i)
        if (rowAsksVersion(i) && !(stepBits & (1 << i)))
            return i;
    return -1;
}

void LightItem::askChannelStatus(int row)
{
    fn_light_getChannelStatus(record.subnet_id[row], record.device_id[row], record.channel[row]);
}

void LightItem::askColour()
{
    const int s = record.subnet_id[0];
    const int d = record.device_id[0];
    fn_light_getHSBRgbStatus(s, d, record.channel[0]);
}

bool LightItem::answersOlderRead(const ReplyFrame& reply, const CommandTarget& target, quint64 value,
                                 bool confirmation)
{
    if (confirmation)
        return olderConfirmation(target, value);
    // A colour reply tells one channel; a channel read tells every channel of the module.
    const int unit = reply.opcode == Opcode::reply(Opcode::readHsbRgbStatus) ? reply.at(1) : 0;
    const bool copy = StateReads::mayBeCopy(StateReads::source(reply.subnet, reply.device, reply.opcode, unit),
                                            frameNumber(), reply.contentBytes());
    if (!StateReads::olderThanCommand(copy, target, value))
        return false;
    readAgainAfterCommand();
    return true;
}

QString LightItem::rowValue(int row) const
{
    return ReportedValues::lightRow(record.room_id, record.light_id, row + 1);
}

void LightItem::sendQuery()
{
    const int s = record.subnet_id[0];
    const int d = record.device_id[0];
    switch (record.light_type) {
    case OnOff:
    case Dimmer:
        if (stepBits == 0)
            fn_getFirmwareVersion(s, d);
        else
            askChannelStatus(0);
        break;
    case ChannelRows: {
        const int version = firstVersionToAsk();
        if (version >= 0) {
            fn_getFirmwareVersion(record.subnet_id[version], record.device_id[version]);
            break;
        }
        const int row = firstRowWithout(ackBits);
        if (row >= 0)
            askChannelStatus(row);
        break;
    }
    case Hsb:
        if (stepBits == 0)
            fn_getFirmwareVersion(s, d);
        else
            askColour();
        break;
    case Dt8:
        if (stepBits == 0)
            fn_getFirmwareVersion(s, d);
        break;
    default:
        // Scene areas and unknown kinds have nothing to read.
        finished = true;
        break;
    }
}

void LightItem::sendSetCommand()
{
    const int s = record.subnet_id[0];
    const int d = record.device_id[0];
    const int c = record.channel[0];
    const int* b = record.brightness;
    // A read sent before this frame may be answered with the state from before it.
    switch (record.light_type) {
    case OnOff:
    case Dimmer:
        StateReads::commandSent(rowTarget(0), quint64(b[0]));
        fn_light_setChannelStatus(s, d, c, b[0]);
        break;
    case ChannelRows: {
        const int row = firstRowWithout(ackBits);
        if (row >= 0) {
            StateReads::commandSent(rowTarget(row), quint64(b[row]));
            fn_light_setChannelStatus(record.subnet_id[row], record.device_id[row], record.channel[row], b[row]);
        }
        break;
    }
    case Hsb:
        StateReads::commandSent(rowTarget(0), colourLightValue(b[0], b[1], b[2]));
        fn_light_setHSBRgbStatus(s, d, c, b[0], b[1], b[2]);
        break;
    case Scene:
        fn_light_setSceneStatus(s, d, c, b[0] > 0 ? record.us_id : 0);
        break;
    case Dt8:
        // The level first; the colour temperature once the level is confirmed.
        if ((dt8Pending & Dt8Temperature) && !(dt8Pending & Dt8Level))
            fn_light_setChannelStatus(s, d, c + kTemperatureChannel, b[1]);
        else
            fn_light_setChannelStatus(s, d, c, b[0]);
        break;
    default:
        finished = true;
        break;
    }
}

// ---- replies ----

void LightItem::handleReply(const ReplyFrame& reply)
{
    switch (reply.opcode) {
    case Opcode::reply(Opcode::readFirmwareVersion):
        onVersion(reply);
        break;
    case Opcode::reply(Opcode::readChannelStatus):
        // The device's state also while a command runs, which it neither replaces nor ends.
        onChannelStatus(reply);
        break;
    case Opcode::reply(Opcode::setChannelLevel):
        // A confirmation is the device's state for the tile whatever it does; it answers only
        // what went out.
        if (record.light_type == Dt8)
            onDt8Confirmed(reply);
        else
            onSetConfirmed(reply);
        break;
    case Opcode::reply(Opcode::runScene):
        onSceneConfirmed(reply);
        break;
    case Opcode::reply(Opcode::setHsbRgbStatus):
        onColour(reply, true);
        break;
    case Opcode::reply(Opcode::readHsbRgbStatus):
        onColour(reply, false);
        break;
    default:
        break;
    }
}

void LightItem::onVersion(const ReplyFrame& reply)
{
    const int kind = record.light_type;
    if (kind != OnOff && kind != Dimmer && kind != ChannelRows && kind != Hsb && kind != Dt8)
        return;

    unsigned char text[Frame::kBufferSize + 1];
    std::memset(text, 0, sizeof text);
    letterFilter(text, reply.content, reply.contentLength, true);
    text[kVersionLength] = 0;
    const char* version = reinterpret_cast<const char*>(text);

    if (kind != ChannelRows) {
        if (!rowIsFrom(0, reply))
            return;
        record.original_type[0] = reply.deviceType;
        copyLightText(record.version[0], QString::fromLatin1(version));
        storeVersion(0);
        markOnline();
        if (kind == Dt8) {
            // The version ends a poll, never a pending command.
            if (!isSetting())
                finished = true;
            return;
        }
        const quint8 before = stepBits;
        stepBits |= 0x01;
        // The next step goes out at once while the poll runs; a repeated reply asks nothing.
        if (stepBits != before && pollTimer->isActive() && beginNextStep()) {
            if (kind == Hsb)
                askColour();
            else
                askChannelStatus(0);
        }
        return;
    }

    const quint8 before = stepBits;
    for (int i = 0; i < 4; ++i) {
        if (!rowAsksVersion(i) || !rowIsFrom(i, reply))
            continue;
        record.original_type[i] = reply.deviceType;
        copyLightText(record.version[i], QString::fromLatin1(version));
        stepBits |= quint8(1 << i);
        storeVersion(i);
        markOnline();
    }
    // A reply that completes no new step leaves the cycle to its timer.
    if (stepBits == before || !beginNextStep())
        return;
    const int next = firstVersionToAsk();
    if (next >= 0)
        fn_getFirmwareVersion(record.subnet_id[next], record.device_id[next]);
    else if (firstRowWithout(ackBits) >= 0)
        askChannelStatus(firstRowWithout(ackBits));
}

void LightItem::onChannelStatus(const ReplyFrame& reply)
{
    if (!reply.has(1))
        return;
    const int count = reply.at(0);
    // A row's level is there when its channel is among the channels reported and arrived.
    takeRowLevels(reply, false, [&](int row, int& level) {
        const int channel = record.channel[row];
        if (channel < 1 || channel > count || !reply.has(channel + 1))
            return false;
        level = reply.at(channel);
        return true;
    });
}

void LightItem::onSetConfirmed(const ReplyFrame& reply)
{
    if (!reply.has(3) || reply.at(1) != kConfirmed)
        return;
    const int level = reply.at(2);
    takeRowLevels(reply, true, [&](int row, int& rowLevel) {
        if (reply.at(0) != record.channel[row])
            return false;
        rowLevel = level;
        return true;
    });
}

void LightItem::takeRowLevels(const ReplyFrame& reply, bool setPath,
                              const std::function<bool(int row, int& level)>& levelOf)
{
    const int kind = record.light_type;
    if (kind == OnOff || kind == Dimmer) {
        int level = 0;
        if (!rowIsFrom(0, reply) || !levelOf(0, level))
            return;
        // A read older than a command for the channel tells nothing of it: the poll asks again.
        if (answersOlderRead(reply, rowTarget(0), quint64(level), setPath))
            return;
        confirmed[0] = level;
        markOnline();
        storeBrightness(0, level);
        // The device's level, also for a tile whose own level waits to go out (which goes as the
        // user set it) or is being sent (a read answers no command); an ended command's late
        // answer leaves the running one.
        if (setPath ? setNotSentYet() : hasCommandInProgress()) {
            generateLog();
            return;
        }
        if (setPath && isLateAnswer(rowTarget(0), quint64(level)))
            return;
        record.brightness[0] = level;
        finished = true;
        updateStatus();
        generateLog();
        return;
    }
    if (kind != ChannelRows)
        return;

    bool took = false;
    bool matched = false;
    const quint8 before = ackBits;
    // A read while the tile's command runs tells the state and answers no row of the command.
    const bool commandRuns = hasCommandInProgress();
    for (int i = 0; i < rowCount(); ++i) {
        int level = 0;
        if (!rowIsFrom(i, reply) || !levelOf(i, level))
            continue;
        // A read older than a command for the row's channel tells nothing of that row: the poll
        // asks it again.
        if (answersOlderRead(reply, rowTarget(i), quint64(level), setPath))
            continue;
        confirmed[i] = level;
        storeBrightness(i, level);
        markOnline();
        took = true;
        ReportedValues::report(rowValue(i));
        if (!setPath)
            rowsRead |= quint8(1 << i);
        if (setPath ? rowWaits(i) || isLateAnswer(rowTarget(i), quint64(level)) : commandRuns)
            continue;
        record.brightness[i] = level;
        ackBits |= quint8(1 << i);
        matched = true;
    }
    if (matched)
        rowsAnswered(setPath, ackBits != before);
    if (!took)
        return;
    // What the rows reported or confirmed is the light's state, also when another row never
    // answers: a read once every row reported (or its cycle ended), a confirmation at once, or
    // for the tile's own command once that ended (confirmed, given up or taken over).
    const quint8 all = quint8((1 << rowCount()) - 1);
    if (!setPath) {
        if ((rowsRead & all) == all)
            generateLog();
    } else if (hasCommandInProgress()) {
        rowsUnlogged = true;
    } else {
        generateLog();
    }
}

void LightItem::logUnlogged()
{
    if (rowsUnlogged || rowsRead)
        generateLog();
}

void LightItem::rowsAnswered(bool setPath, bool advanced)
{
    if (allRowsAnswered()) {
        finished = true;
        tries = 0;
    }
    updateStatus();
    // The next row goes out at once when this reply answered a new row of a running cycle.
    if (finished || !advanced || !(setPath ? setTimer : pollTimer)->isActive())
        return;
    const int next = firstRowWithout(ackBits);
    if (next < 0)
        return;
    if (setPath) {
        sendNextPart();
    } else if (beginNextStep()) {
        askChannelStatus(next);
    }
}

void LightItem::onDt8Confirmed(const ReplyFrame& reply)
{
    if (!reply.has(3) || reply.at(1) != kConfirmed || !rowIsFrom(0, reply))
        return;
    const int channel = reply.at(0);
    const int value = reply.at(2);
    int part = -1;
    if (channel == record.channel[0])
        part = 0;
    else if (channel == record.channel[0] + kTemperatureChannel)
        part = 1;
    else
        return;
    const quint8 bit = part == 0 ? Dt8Level : Dt8Temperature;
    confirmed[part] = value;
    markOnline();
    // The table holds what the device confirmed, also while the other command is on its way.
    storeBrightness(0, confirmed[0] * 256 + confirmed[1]);
    const bool pending = hasCommandInProgress() && (dt8Pending & bit);
    if (pending) {
        // The user's value for this part still goes out when it has not yet; an ended command's
        // late answer tells the state only. Either way this item's command goes on.
        // The level goes first; the colour temperature waits behind it.
        if (partWaits(dt8Pending, bit, Dt8Level)) {
            generateLog();
            return;
        }
        if (isLateAnswer(part == 0 ? rowTarget(0) : temperatureTarget(), quint64(value)))
            return;
        dt8Pending &= quint8(~bit);
    }
    record.brightness[part] = value;
    updateStatus();
    generateLog();
    if (!hasCommandInProgress() || dt8Pending == 0) {
        finished = true;
        return;
    }
    // The other part goes out at once, the first of its own ten sends.
    if (pending)
        sendNextPart();
}

bool LightItem::rowWaits(int row) const
{
    if (!hasCommandInProgress() || (ackBits & (1 << row)))
        return false;
    // Rows go out one after another, each once the one before is confirmed.
    return !setSent || row > firstRowWithout(ackBits);
}

void LightItem::onSceneConfirmed(const ReplyFrame& reply)
{
    if (record.light_type != Scene || !reply.has(2) || !rowIsFrom(0, reply))
        return;
    if (reply.at(0) != record.channel[0] || (reply.at(1) != 0 && reply.at(1) != record.us_id))
        return;
    int level = record.brightness[0];
    if (reply.at(1) == 0)
        level = 0;
    else if (level <= 0)
        level = 100;
    if (setNotSentYet()) {
        // The area's state; the tile's own scene still goes out.
        confirmed[0] = level;
        markOnline();
        storeBrightness(0, level);
        generateLog();
        return;
    }
    // An ended command's late answer leaves the running one alone; any other answer is the
    // area's state.
    if (isLateAnswer(sceneTarget(), reply.at(1)))
        return;
    record.brightness[0] = level;
    finished = true;
    confirmed[0] = record.brightness[0];
    markOnline();
    storeBrightness(0, record.brightness[0]);
    updateStatus();
    generateLog();
}

void LightItem::onColour(const ReplyFrame& reply, bool confirmation)
{
    if (record.light_type != Hsb || !reply.has(8) || !rowIsFrom(0, reply))
        return;
    if (reply.at(0) != kConfirmed || reply.at(1) != record.channel[0])
        return;
    // A read older than a command for the channel tells nothing of it: the poll asks again.
    const quint64 colour = colourLightValue(reply.at(5), reply.at(6), reply.at(7));
    if (answersOlderRead(reply, rowTarget(0), colour, confirmation))
        return;
    storeBrightness(0, reply.at(5) * 65536 + reply.at(6) * 256 + reply.at(7));
    markOnline();
    // The colour the tile waits to send, or sends (a read answers no command), still goes out.
    const bool goesOn = confirmation ? setNotSentYet() : hasCommandInProgress();
    if (goesOn || isLateAnswer(rowTarget(0), colour)) {
        confirmed[0] = reply.at(5);
        confirmed[1] = reply.at(6);
        confirmed[2] = reply.at(7);
        if (goesOn)
            generateLog();
        return;
    }
    record.brightness[0] = reply.at(5);
    record.brightness[1] = reply.at(6);
    record.brightness[2] = reply.at(7);
    std::memcpy(confirmed, record.brightness, sizeof confirmed);
    finished = true;
    updateStatus();
    generateLog();
}

// ---- the table and the log ----

bool LightItem::store(const QString& sql, const QVariantList& values)
{
    if (gl_sqlite3db.execDML(sql, values))
        return true;
    emit gl_socket.signalsInformation(tr("Failed to save the state of %1").arg(deviceName()));
    return false;
}

void LightItem::storeVersion(int row)
{
    const QString text = QString::fromLatin1(record.version[row]);
    if (record.light_type == ChannelRows)
        store("update tbl_light set original_type=?,version=? where light_id=? and room_id=? and rgb=?",
              {record.original_type[row], text, record.light_id, record.room_id, row + 1});
    else
        store("update tbl_light set original_type=?,version=? where light_id=? and room_id=?",
              {record.original_type[row], text, record.light_id, record.room_id});
}

void LightItem::storeBrightness(int row, int value)
{
    if (record.light_type == ChannelRows)
        store("update tbl_light set brightness=? where light_id=? and room_id=? and rgb=?",
              {value, record.light_id, record.room_id, row + 1});
    else
        store("update tbl_light set brightness=? where light_id=? and room_id=?",
              {value, record.light_id, record.room_id});
}

void LightItem::generateLog()
{
    // What the device last reported or confirmed, never a value of the tile's own not confirmed.
    rowsUnlogged = false;
    rowsRead = 0;
    const int* b = confirmed;
    QString text;
    switch (record.light_type) {
    case Dimmer:
        text = QString("status is %1").arg(b[0] > 0 ? QString::asprintf("%d%%", b[0]) : QString("off"));
        break;
    case ChannelRows: {
        // A row no frame reported to the program (to this tile or an earlier one of the light)
        // has no level to tell.
        const auto row = [&](int i) {
            return ReportedValues::reported(rowValue(i)) ? QString::number(b[i] * 255 / 100)
                                                         : QStringLiteral("unknown");
        };
        text = QString("status is red=%1,green=%2,blue=%3").arg(row(0), row(1), row(2));
        break;
    }
    case Hsb: {
        const QColor c = hsbColor(b[0], b[1], b[2]);
        text = QString::asprintf("status is red=%d,green=%d,blue=%d", c.red(), c.green(), c.blue());
        break;
    }
    case Dt8:
        text = QString::asprintf("status is level %d%%,temperature is %d(kelvin)", b[0], 6500 - 38 * b[1]);
        break;
    default:
        text = QString("status is %1").arg(b[0] > 0 ? "on" : "off");
        break;
    }
    // One event a frame for each light: its module and channel (a scene area's for a scene light).
    const QString address = QString::asprintf("%s/%d/%d/%d", record.light_type == Scene ? "scene" : "light",
                                              record.subnet_id[0], record.device_id[0], record.channel[0]);
    logEvent(address, "light_" + deviceName(), text, record.room_id, 0);
}

bool LightItem::logNameShared() const
{
    return roomDevicesShareName("tbl_light", "light_id", "light_remark", deviceName(), record.room_id);
}

// ---- showing the record ----

void LightItem::updateStatus()
{
    displayTimer->stop();
    ready = false;
    const int* b = record.brightness;
    int level = b[0];
    bool on = level > 0;
    if (record.light_type == ChannelRows) {
        on = isOn();
        if (on)
            level = 100;
    }
    m_picture = picturePath(QString::fromUtf8(on ? record.icon_name_of_light_on : record.icon_name_of_light_off));
    iconLabel->setPixmap(QPixmap(m_picture));
    update();

    switch (record.light_type) {
    case Dimmer:
        levelSlider->setValue(level);
        break;
    case ChannelRows:
        colorLabel->setBackgroundColor(QColor(b[0] * 255 / 100, b[1] * 255 / 100, b[2] * 255 / 100));
        break;
    case Hsb:
        colorLabel->setBackgroundColor(hsbColor(b[0], b[1], b[2]));
        break;
    case Dt8:
        levelSlider->setValue(level);
        colourTemperatureSlider->setValue(b[1]);
        colorLabel->setBackgroundColor(temperatureColor(b[1]));
        break;
    default:
        break;
    }
    ready = true;
}

void LightItem::paintEvent(QPaintEvent*)
{
    paintRoundedBackground(this, isOn() ? QColor(31, 41, 51) : QColor(61, 83, 102));
}

// ---- user actions ----

bool LightItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::MouseButtonPress) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->localPos().toPoint();
        const bool colourKind = record.light_type == ChannelRows || record.light_type == Hsb;
        if (colourKind && colorLabel && colorLabel->geometry().contains(pos))
            openColorDialog();
        else
            slotsLightStatus(isOn() ? 0 : 100);
    }
    return DeviceItem::eventFilter(watched, event);
}

void LightItem::takeNewest()
{
    // The tile's own command holds the newest values the user gave.
    if (record.light_type != Hsb || hasCommandInProgress())
        return;
    quint64 value = 0;
    if (PendingCommands::instance().running(rowTarget(0), value)) {
        colourLightParts(value, record.brightness[0], record.brightness[1], record.brightness[2]);
        return;
    }
    std::memcpy(record.brightness, confirmed, sizeof confirmed);
}

void LightItem::openColorDialog()
{
    QPointer<LightItem> self(this);
    // The dialog starts from the newest colour.
    takeNewest();
    updateStatus();
    ColorSelectDlg dialog(record, nullptr);
    const int result = dialog.exec();
    if (!self || result != QDialog::Accepted)
        return;
    // The dialog changes the levels only; anything a reply changed meanwhile stays.
    std::memcpy(record.brightness, dialog.selectedLight.brightness, sizeof record.brightness);
    updateStatus();
    setStatus();
}

void LightItem::valueChanged(int value)
{
    if (!ready)
        return;
    const QObject* from = sender();
    quint8 pending = 0;
    if (levelSlider && from == levelSlider) {
        record.brightness[0] = value;
        pending = Dt8Level;
    } else if (colourTemperatureSlider && from == colourTemperatureSlider) {
        record.brightness[1] = value;
        pending = Dt8Temperature;
    } else {
        return;
    }
    updateStatus();
    // The parts waiting are known before the command takes its targets.
    if (record.light_type == Dt8)
        dt8Pending |= pending;
    // Waits a tick after the last movement, then sends until confirmed.
    startSetTimerOnly();
}

void LightItem::slotsLightStatus(int brightness)
{
    if (!isVisible())
        return;
    takeNewest();
    int* b = record.brightness;
    int* last = record.last_brightness;
    switch (record.light_type) {
    case Dimmer:
    case Hsb:
    case Dt8:
        if (brightness > 0) {
            b[0] = last[0] > 0 ? last[0] : 100;
        } else {
            // A second All Off keeps the level remembered by the first.
            if (b[0] > 0)
                last[0] = b[0];
            b[0] = 0;
        }
        break;
    case ChannelRows: {
        if (brightness > 0) {
            const bool remembered = last[0] > 0 || last[1] > 0 || last[2] > 0 || last[3] > 0;
            for (int i = 0; i < 4; ++i)
                b[i] = remembered ? last[i] : 100;
        } else {
            if (isOn())
                std::memcpy(last, b, sizeof record.last_brightness);
            for (int i = 0; i < 4; ++i)
                b[i] = 0;
        }
        break;
    }
    case OnOff:
    case Scene:
        b[0] = qMax(0, brightness);
        break;
    default:
        return;
    }
    if (record.light_type == Dt8)
        dt8Pending |= Dt8Level;
    updateStatus();
    setStatus();
}

void LightItem::pushButtonSceneReduce_clicked()
{
    fn_light_setScene(record.subnet_id[0], record.device_id[0], record.channel[0], false);
}

void LightItem::pushButtonSceneAdd_clicked()
{
    fn_light_setScene(record.subnet_id[0], record.device_id[0], record.channel[0], true);
}
