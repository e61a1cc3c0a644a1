/*
 * Tracks one sensor by picking its state byte out of frames that cover a whole module, and draws
 * the result as icon, name and text. A query or a spontaneous report ends in handleReply(), which
 * finds the byte for the sensor's type and channel and gives it to takeState(). That turns the raw
 * byte into secure or not secure, repaints and logs. The static icon and text helpers serve the
 * room picture's markers too, so both views agree.
 */
#include "security/SecuritySensorItem.h"

#include <QPainter>
#include <QPixmap>

#include "items/ReadingText.h"
#include "link/Opcodes.h"
#include "link/SecurityCommands.h"
#include "store/EventLog.h"

namespace
{
constexpr quint16 kReadInputStatusReply = Opcode::reply(Opcode::readInputStatus);
constexpr quint16 kInputStatusReport = 0xDC22;
constexpr quint16 kZigbeeSensorStatus = 0x0040;
} // namespace

SecuritySensorItem::SecuritySensorItem(securitySensor sensor, bool alwaysListen, QWidget* parent)
    : DeviceItem(parent, alwaysListen)
    , sensor(sensor)
{
    // The room picture view centres the tile by this size.
    setFixedSize(192, 192);
}

void SecuritySensorItem::getStatus(int ms)
{
    // Forgets the last state first, so the tile reads "unknown" until a new answer arrives.
    inputState = 0;
    secureState = 0;
    DeviceItem::getStatus(ms);
}

void SecuritySensorItem::stopRefresh()
{
    inputState = 0;
    secureState = 0;
    DeviceItem::stopRefresh();
}

void SecuritySensorItem::sendQuery()
{
    // Addresses the module, not the channel; handleReply() selects the channel from the answer.
    fn_security_sensor_getStatus(sensor.subnet_id, sensor.device_id);
}

QString SecuritySensorItem::deviceName() const
{
    return fieldText(sensor.sensor_remark);
}

void SecuritySensorItem::handleReply(const ReplyFrame& reply)
{
    if (!reply.isFrom(sensor.subnet_id, sensor.device_id))
        return;
    const int channel = sensor.channel;
    // Types 1 and 2 read the two input frames below, type 3 only the Zigbee one; a frame that does
    // not fit the type is ignored.
    const bool wired = sensor.sensor_type == 1 || sensor.sensor_type == 2;
    if (reply.opcode == kReadInputStatusReply && wired) {
        if (reply.at(0) != 0xF8 || channel < 1)
            return;
        // Byte 1 holds the count n, n other bytes follow, then one state byte per channel, with
        // channels counted from 1. With n = 4 and channel 2 the state is byte 7, so the frame
        // needs at least 8 bytes.
        const int n = reply.at(1);
        // A frame cut before the channel's state byte tells nothing.
        if (channel > n || !reply.has(2 + n + channel))
            return;
        takeState(reply.at(1 + n + channel));
    } else if (reply.opcode == kInputStatusReport && wired) {
        // Same layout without the leading byte: with n = 4 and channel 2 the state is byte 6.
        const int n = reply.at(0);
        if (channel < 1 || channel > n || !reply.has(1 + n + channel))
            return;
        takeState(reply.at(n + channel));
    } else if (reply.opcode == kZigbeeSensorStatus && sensor.sensor_type == 3) {
        const int n = reply.at(2);
        if (n == 0)
            return;
        // Pairs of channel and state start at byte 3. The second pair takes bytes 5 and 6 and
        // needs a frame of 7 bytes; the search stops at the first match or where the frame ends
        // early.
        for (int i = 0; i < n; ++i) {
            if (!reply.has(5 + 2 * i))
                return;
            if (reply.at(3 + 2 * i) == quint8(channel)) {
                takeState(reply.at(4 + 2 * i));
                return;
            }
        }
    }
}

// Zero means secure, and a nonzero condition reverses this for types other than 3. A type 1 sensor
// with condition 1 and byte 0 is therefore not secure, while a type 3 sensor with the same values
// is secure.
void SecuritySensorItem::takeState(int s)
{
    bool secure = s == 0;
    if (sensor.sensor_type != 3 && sensor.condition != 0)
        secure = !secure;
    inputState = s;
    secureState = secure ? 1 : 2;
    finished = true;
    update();
    generateLog();
}

void SecuritySensorItem::generateLog()
{
    // Sensors of one name are told apart by their address.
    commitLog(QString("sensor_%1").arg(fieldText(sensor.sensor_remark)),
              secureState == 1 ? tr("secure") : secureState == 2 ? tr("not secure") : QString(), sensor.room_id, 1,
              QString::asprintf("sensor/%d/%d/%d/%d", sensor.sensor_type, sensor.subnet_id, sensor.device_id,
                                sensor.channel),
              [this] { return roomDevicesShareName("tbl_sensor", "id", "sensor_remark", deviceName(), sensor.room_id); });
}

QString SecuritySensorItem::stateTextOf(int state)
{
    return state == 1 ? tr("secure") : state == 2 ? tr("not secure") : tr("unknown");
}

// Only state 2 takes the red folder, so an unknown state shows the green icon. An icon named
// "door" in state 2 gives ":/myImages/png/sensor/red/door.png".
QString SecuritySensorItem::iconPathOf(const securitySensor& s, int state)
{
    QString name = fieldText(s.icon_name);
    if (!name.contains(".png"))
        name += ".png";
    return (state == 2 ? ":/myImages/png/sensor/red/" : ":/myImages/png/sensor/green/") + name;
}

QString SecuritySensorItem::stateText() const { return stateTextOf(secureState); }
QString SecuritySensorItem::iconPath() const { return iconPathOf(sensor, secureState); }

void SecuritySensorItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintItemPanel(painter, this, QColor(31, 41, 51));
    const int w = width();
    const int h = height();
    painter.drawPixmap(QRect((w - 96) / 2, (h - 96) / 2, 96, 96), QPixmap(iconPath()));
    drawReadingText(painter, QRect(0, 0, w, 30), Qt::AlignCenter, fieldText(sensor.sensor_remark),
                    Material::FontBody1, Qt::white, w);
    const QColor color = secureState == 1 ? QColor(171, 210, 101)
                         : secureState == 2 ? QColor(227, 81, 81)
                                            : QColor(Qt::white);
    drawReadingText(painter, QRect(0, h - 31, w, 30), Qt::AlignCenter, stateText(), Material::FontBody1, color, w);
}
