/*
 * Reads and shows one channel of a building-management module. sendQuery picks the request by
 * bms_type, handleReply passes on only replies from the module's own address, and readReply finds
 * the channel in them and turns it into text. An accepted text becomes statusText, ends the cycle
 * through finished, and is painted and logged. A reply that does not fit changes nothing, so the
 * cycle goes on waiting.
 */
#include "BMSItem.h"

#include <QPainter>

#include "items/ReadingText.h"
#include "link/BmsCommands.h"
#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "store/EventLog.h"

namespace
{
// Modules whose input-state block starts one byte later.
bool hasShiftedInputStates(quint16 deviceType)
{
    return deviceType == 0x1B80 || deviceType == 0x1B8A || deviceType == 0x1B94 || deviceType == 0x1B9E;
}
} // namespace

BMSItem::BMSItem(bmsDevice device_, QWidget* parent) : DeviceItem(parent), device(device_)
{
    setFixedSize(500, 320);
}

QString BMSItem::deviceName() const { return fieldText(device.bms_remark); }

bool BMSItem::showsUnit() const
{
    return device.bms_type == Input010V || device.bms_type == Input420mA || device.bms_type == AnalogOutput;
}

void BMSItem::getStatus(int ms)
{
    // In the other order this would stop the cycle just started.
    stopRefresh();
    DeviceItem::getStatus(ms);
}

void BMSItem::stopRefresh()
{
    switch (device.bms_type) {
    case Input010V:
    case Input420mA:
        statusText = tr("0.0");
        break;
    case TemperatureSensor:
        statusText = tr("0°C");
        break;
    case DigitalInput:
        // Nothing read yet: neither word of the input.
        statusText = tr("...");
        break;
    case DigitalOutput:
        statusText = tr("OFF");
        break;
    case AnalogOutput:
        statusText = tr("0");
        break;
    default:
        break;
    }
    update();
    DeviceItem::stopRefresh();
}

void BMSItem::sendQuery()
{
    // No request names the channel; readReply picks it out of the module's answer.
    switch (device.bms_type) {
    case Input010V:
    case Input420mA:
        fn_bms_010vInput_420mAInput_getStatus(device.subnet_id, device.device_id);
        break;
    case TemperatureSensor:
        fn_bms_temperatureSensor_getStatus(device.subnet_id, device.device_id);
        break;
    case DigitalInput:
        fn_bms_digitalInput_getStatus(device.subnet_id, device.device_id);
        break;
    case DigitalOutput:
    case AnalogOutput:
        fn_bms_digitalOutput_analogOutput_getStatus(device.subnet_id, device.device_id);
        break;
    default:
        break;
    }
}

bool BMSItem::readReply(const ReplyFrame& reply, QString& text) const
{
    const int channel = device.channel;
    // Channels count from 1 because byte 0 holds a count or a lead byte. Channel 0 would show that
    // byte as a reading.
    if (channel < 1)
        return false;
    const int type = device.bms_type;
    switch (reply.opcode) {
    case Opcode::reply(Opcode::readAnalogInputs): {
        if (type != Input010V && type != Input420mA)
            return false;
        // Channel 3 needs a count of at least 3 and four bytes of content, the count included.
        if (!reply.has(1) || channel > reply.at(0) || !reply.has(channel + 1))
            return false;
        const float raw = reply.at(channel);
        // The raw byte is in tenths of a volt or fifths of a milliampere: 57 gives 5.7 V, and 60
        // gives 12.0 mA.
        const float value = type == Input010V ? raw / 10.0f : raw / 5.0f;
        text = QString::asprintf("%.1f", double(value));
        return true;
    }
    case Opcode::reply(Opcode::readTemperature): {
        if (type != TemperatureSensor)
            return false;
        if (!reply.has(channel + 1) || reply.at(0) != 0x00)
            return false;
        // The byte is signed, so 0xF6 reads as -10.
        const int value = qint8(reply.at(channel));
        text = QString::asprintf("%d %s", value, tr("°C").toUtf8().constData());
        return true;
    }
    case Opcode::reply(Opcode::readInputStatus): {
        if (type != DigitalInput)
            return false;
        if (!reply.has(2) || reply.at(0) != 0xF8)
            return false;
        const int n = reply.at(1);
        if (channel > n)
            return false;
        // n bytes that are not used here lie between the count and the states. With n = 4, channel
        // 2 is at 4 + 1 + 2 = 7, or at 8 on the modules with the shifted block.
        const int index = n + (hasShiftedInputStates(reply.deviceType) ? 2 : 1) + channel;
        if (!reply.has(index + 1))
            return false;
        text = reply.at(index) ? fieldText(device.open) : fieldText(device.close);
        return true;
    }
    case Opcode::reply(Opcode::setChannelLevel):
    case Opcode::reply(Opcode::readChannelStatus): {
        if (type != DigitalOutput && type != AnalogOutput)
            return false;
        int level = 0;
        // This item sets no levels, so such a reply tells of a change made elsewhere, and showing
        // it saves waiting for the next read. It carries a single channel, which must be this one,
        // whereas a status reply lists the levels from byte 1 on.
        if (reply.opcode == Opcode::reply(Opcode::setChannelLevel)) {
            if (!reply.has(3) || reply.at(0) != channel || reply.at(1) != 0xF8)
                return false;
            level = reply.at(2);
        } else {
            if (!reply.has(1) || channel > reply.at(0) || !reply.has(channel + 1))
                return false;
            level = reply.at(channel);
        }
        // Any level other than 0 counts as ON for a digital output; an analogue output shows the
        // number as it came.
        if (type == DigitalOutput)
            text = level ? tr("ON") : tr("OFF");
        else
            text = QString::asprintf("%d", level);
        return true;
    }
    default:
        return false;
    }
}

void BMSItem::handleReply(const ReplyFrame& reply)
{
    if (!reply.isFrom(device.subnet_id, device.device_id))
        return;
    QString text;
    if (!readReply(reply, text))
        return;
    statusText = text;
    finished = true;
    update();
    generateLog();
}

void BMSItem::generateLog()
{
    const QString source = QString("bms_%1").arg(fieldText(device.bms_remark));
    const QString text = showsUnit() ? QString("status is %1(%2)").arg(statusText, fieldText(device.unit))
                                     : QString("status is %1").arg(statusText);
    // Channels of one name are told apart by their address.
    commitLog(source, text, device.room_id, 0,
              QString::asprintf("bms/%d/%d/%d/%d", device.bms_type, device.subnet_id, device.device_id, device.channel),
              [this] { return roomDevicesShareName("tbl_bms", "id", "bms_remark", deviceName(), device.room_id); });
}

void BMSItem::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    paintItemPanel(painter, this, ItemColors::kPanel);
    const QRect r = rect();
    const int half = r.width() / 2;

    QString icon = fieldText(device.icon_name);
    if (!icon.contains(".png"))
        icon += ".png";
    // Centred in the right half: on the fixed 500 x 320 panel the icon's corner is at x = 250 + 29
    // = 279 and y = 64.
    painter.drawImage(QRect(half + (half - 192) / 2, (r.height() - 192) / 2, 192, 192),
                      QImage(":/myImages/png/bms/" + icon));

    drawReadingText(painter, QRect(0, 0, half, r.height()), Qt::AlignCenter, statusText, Material::FontH4, Qt::white);
    // Centring in the lower half puts this line around y = 240, below the reading at 160.
    drawReadingText(painter, QRect(0, r.height() / 2, half, r.height() / 2), Qt::AlignCenter,
                    showsUnit() ? fieldText(device.unit) : tr("Status"), Material::FontBody1, Qt::white);
    drawReadingText(painter, QRect(20, 0, r.width() - 20, r.height()), Qt::AlignLeft | Qt::AlignTop,
                    fieldText(device.bms_remark), Material::FontBody1, Qt::white);
    // A widget can have only one active painter, so this one must end before the base class paints
    // over the panel.
    painter.end();
    DeviceItem::paintEvent(event);
}
