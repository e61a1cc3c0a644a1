/*
 * Shows one sensor's readings as a painted panel: a health index ring on the left, temperature,
 * humidity and noise at the top right, and three gas rings below them. A matching reply fills the
 * reading fields, from which the index and the level words are worked out before the panel is
 * repainted and the log entry written. Painting only reads these fields and shows "..." in place
 * of values until a reply has set the finished flag. Starting or stopping a refresh clears them
 * first.
 */
#include "HealthSensorItem.h"

#include <QConicalGradient>
#include <QPainter>

#include "items/ReadingText.h"
#include "link/BroadcastSocket.h"
#include "link/HealthSensorCommands.h"
#include "link/Opcodes.h"
#include "store/EventLog.h"

namespace
{
constexpr quint16 kStatusReply = Opcode::extendedCommandReply;
// The highest byte read is 33, so this one length check covers every access in handleReply.
constexpr int kReplyBytes = 34; // content bytes 0..33
} // namespace

HealthSensorItem::HealthSensorItem(healthSensor sensor_, QWidget* parent) : DeviceItem(parent), sensor(sensor_)
{
    setFixedHeight(320);
}

void HealthSensorItem::clearReadings()
{
    noise = 0;
    temperature = 0;
    humidity = 0;
    co2Level = 0;
    vocLevel = 0;
    coLevel = 0;
    healthIndex = 0;
    co2Text.clear();
    vocText.clear();
    coText.clear();
    healthStatus.clear();
}

void HealthSensorItem::getStatus(int ms)
{
    // Cleared before the base class starts the refresh, so values of the previous reply cannot
    // pass for new ones.
    clearReadings();
    update();
    DeviceItem::getStatus(ms);
}

void HealthSensorItem::stopRefresh()
{
    clearReadings();
    update();
    DeviceItem::stopRefresh();
}

QString HealthSensorItem::deviceName() const { return fieldText(sensor.health_sensor_remark); }

void HealthSensorItem::sendQuery() { fn_health_sensor_getStatus(sensor.subnet_id, sensor.device_id); }

void HealthSensorItem::handleReply(const ReplyFrame& reply)
{
    if (reply.opcode != kStatusReply || !reply.isFrom(sensor.subnet_id, sensor.device_id))
        return;
    // The opcode alone does not identify a status frame; the length and the first three content
    // bytes must match too, or the frame is ignored and the readings stay.
    if (!reply.has(kReplyBytes) || reply.at(0) != 0x14 || reply.at(1) != 0x00 || reply.at(2) != 0xF8)
        return;
    // High byte first: 0x01 and 0x2C give 300.
    noise = (reply.at(7) << 8) | reply.at(8);
    temperature = reply.at(13);
    humidity = reply.at(14);
    co2Level = reply.at(31);
    vocLevel = reply.at(32);
    coLevel = reply.at(33);
    // paintEvent shows values only with this set. The index and level words must be worked out
    // before generateLog, which writes them.
    finished = true;
    getHealthIndex();
    update();
    generateLog();
}

QString HealthSensorItem::levelText(int code)
{
    switch (code) {
    case 1:
        return tr("Excellent");
    case 2:
        return tr("Normal");
    case 3:
        return tr("Low Risk");
    case 4:
        return tr("Med Risk");
    case 5:
        return tr("High Risk");
    default:
        return tr("Not Ready");
    }
}

// Each level costs 25 points; a code outside 1-4 scores 0, so a gas that reads "Not Ready" pulls
// the index down like a high risk.
int HealthSensorItem::levelScore(int code)
{
    switch (code) {
    case 1:
        return 100;
    case 2:
        return 75;
    case 3:
        return 50;
    case 4:
        return 25;
    default:
        return 0;
    }
}

// The bands join without gaps for whole degrees: 26 scores 100, 27 scores 75, and 5 or less or 40
// or more scores 0.
int HealthSensorItem::temperatureScore(int t)
{
    if (t >= 20 && t <= 26)
        return 100;
    if ((t >= 16 && t <= 19) || (t >= 27 && t <= 29))
        return 75;
    if ((t >= 11 && t <= 15) || (t >= 30 && t <= 34))
        return 50;
    if ((t >= 6 && t <= 10) || (t >= 35 && t <= 39))
        return 25;
    return 0;
}

// Has no 75 or 25 step: 30 scores 100, 29 scores 50 and 9 scores 0.
int HealthSensorItem::humidityScore(int h)
{
    if (h >= 30 && h <= 50)
        return 100;
    if ((h >= 10 && h <= 29) || (h >= 51 && h <= 80))
        return 50;
    return 0;
}

// The tests must stay in ascending order, as each relies on the earlier ones having failed: 100
// scores 75, 101 scores 50.
int HealthSensorItem::noiseScore(int n)
{
    if (n <= 20)
        return 100;
    if (n <= 100)
        return 75;
    if (n <= 300)
        return 50;
    if (n <= 500)
        return 25;
    return 0;
}

void HealthSensorItem::getHealthIndex()
{
    co2Text = levelText(co2Level);
    vocText = levelText(vocLevel);
    coText = levelText(coLevel);
    // The CO level is a gate and not part of the average: any code but 1 or 2 gives index 0 and
    // "Bad", whatever the other readings. Otherwise five scores count equally: 22 degrees (100),
    // humidity 55 (50), noise 30 (75), CO2 level 1 (100) and VOC level 2 (75) make 400 / 5 = 80.
    if (coLevel == 1 || coLevel == 2) {
        healthIndex = (temperatureScore(temperature) + humidityScore(humidity) + noiseScore(noise)
                       + levelScore(co2Level) + levelScore(vocLevel))
                      / 5;
        healthStatus = tr("Good");
    } else {
        healthIndex = 0;
        healthStatus = tr("Bad");
    }
}

void HealthSensorItem::generateLog()
{
    const QString source = QString("health_sensor_%1").arg(fieldText(sensor.health_sensor_remark));
    // The temporary byte arrays behind the %s arguments live until the whole call has returned, so
    // their pointers stay valid while the text is built.
    const QString text = QString::asprintf("health index %d,health status %s,temp %d°C,humidity %d%%,noise %ddB,"
                                           "co gas %s,co2 gas %s,voc gas %s",
                                           healthIndex, healthStatus.toUtf8().constData(), temperature, humidity,
                                           noise, coText.toUtf8().constData(), co2Text.toUtf8().constData(),
                                           vocText.toUtf8().constData());
    // Sensors of one name are told apart by their address.
    commitLog(source, text, sensor.room_id, 0, QString::asprintf("health/%d/%d", sensor.subnet_id, sensor.device_id),
              [this] {
                  return roomDevicesShareName("tbl_health_sensor", "id", "health_sensor_remark", deviceName(),
                                              sensor.room_id);
              });
}

void HealthSensorItem::paintEvent(QPaintEvent* event)
{
    using namespace ItemColors;
    QPainter painter(this);
    paintItemPanel(painter, this, kPanel);

    const int W = width();
    const int H = height();
    const QString none = tr("...");

    // At the fixed height of 320 the ring is 280 across, centred in the left half. The inner
    // circle is 240 high, so q is 60: icon, index, status and caption take a quarter each.
    const int d = qMin(H, 280);
    const int x0 = (W / 2 - d) / 2;
    const QRectF R1(x0, 20, d, d);
    const QRectF R2(x0 + 20, 40, d - 40, d - 40);
    const double q = R2.height() * 0.25;

    painter.setPen(Qt::NoPen);
    painter.setBrush(kRingBase);
    painter.drawEllipse(R1);

    const int s = healthIndex * 360 / 100;
    QConicalGradient gradient((W - 1) / 2, (H - 1) / 2, 270);
    gradient.setColorAt(0, kGood);
    gradient.setColorAt(1.0 / 3, kCaution);
    gradient.setColorAt(2.0 / 3, kAlarm);
    gradient.setColorAt(1, kGood);
    painter.setBrush(gradient);
    // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock, so 1440 is
    // the top. Starting s degrees before the top and sweeping s makes the arc grow clockwise from
    // there: index 80 gives s = 288.
    painter.drawPie(R1, 1440 - 16 * s, 16 * s);

    // Covers the middle of the pie, leaving a band 20 wide; the icon and texts must therefore come
    // after it.
    painter.setBrush(kPanel);
    painter.drawEllipse(R2);

    const QRect icon(int(R2.x() + (R2.width() - 36) * 0.5), int(R2.y() + 20), 36, 36);
    painter.drawImage(icon, QImage(tr(":/myImages/png/edit_room/icon-room-health-sensor.png")));

    const bool answered = finished;
    // The same test as in getHealthIndex; the two must agree, or the status word gets the wrong
    // colour.
    const bool good = coLevel == 1 || coLevel == 2;
    drawReadingText(painter, QRect(int(R2.x()), int(R2.y() + q), int(R2.width()), int(q)), Qt::AlignCenter,
                    answered ? QString::number(healthIndex) : none, Material::FontH4, Qt::white);
    drawReadingText(painter, QRect(int(R2.x()), int(R2.y() + 2 * q), int(R2.width()), int(q)), Qt::AlignCenter,
                    answered ? healthStatus : none, Material::FontH5, good ? kGood : kAlarm);
    drawReadingText(painter, QRect(int(R2.x()), int(R2.y() + 3 * q), int(R2.width()), int(q)),
                    Qt::AlignHCenter | Qt::AlignTop, tr("Health Index"), Material::FontBody1, Qt::white);

    const int sixth = W / 6;
    // The three columns fill the right half: a width of 1200 gives sixths of 200 and left edges at
    // 600, 800 and 1000.
    const int lefts[3] = {W / 2, 4 * sixth, 5 * sixth};
    const QString captions[3] = {tr("TEMP."), tr("HUMIDITY"), tr("NOISE")};
    const QString values[3] = {QString::asprintf("%d°C", temperature), QString::asprintf("%d%%", humidity),
                               QString::asprintf("%ddB", noise)};
    for (int i = 0; i < 3; ++i) {
        drawReadingText(painter, QRect(lefts[i], 20, sixth, 30), Qt::AlignCenter, captions[i], Material::FontBody1,
                        kAlarm);
        drawReadingText(painter, QRect(lefts[i], 60, sixth, 30), Qt::AlignCenter, answered ? values[i] : none,
                        Material::FontH5, Qt::white);
    }

    // These three arrays share one index, so their order (CO, CO2, VOC) must stay the same in all
    // of them.
    const int levels[3] = {coLevel, co2Level, vocLevel};
    const QString gasCaptions[3] = {tr("CO GAS"), tr("CO2 GAS"), tr("VOC GAS")};
    const QString words[3] = {coText, co2Text, vocText};
    for (int i = 0; i < 3; ++i) {
        // Columns 3 to 5 place each gas ring under the reading of the same column, centred in its
        // sixth.
        const int n = 3 + i;
        const QRectF G1(n * sixth + (sixth - 160) / 2, 120, 160, 160);
        const QRectF G2(int(G1.x() + 10), int(G1.y() + 10), 140, 140);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kRingBase);
        painter.drawEllipse(G1);
        int g = 0;
        QColor colour = kGood;
        // The arc grows with the risk: a quarter for levels 1 and 2, half for 3 and 4, the full
        // ring for 5. Any other code, such as the 0 left by clearReadings, keeps the bare base
        // ring.
        if (levels[i] == 1 || levels[i] == 2) {
            g = 90;
        } else if (levels[i] == 3 || levels[i] == 4) {
            g = 180;
            colour = kCaution;
        } else if (levels[i] == 5) {
            g = 360;
            colour = kAlarm;
        }
        if (g > 0) {
            painter.setBrush(colour);
            painter.drawPie(G1, 1440 - 16 * g, 16 * g);
        }
        painter.setBrush(kPanel);
        painter.drawEllipse(G2);
        const int half = int(G2.height() * 0.5);
        drawReadingText(painter, QRect(int(G2.x()), int(G2.y()), int(G2.width()), half), Qt::AlignCenter,
                        gasCaptions[i], Material::FontBody1, kAlarm);
        drawReadingText(painter, QRect(int(G2.x()), int(G2.y() + G2.height() * 0.5), int(G2.width()), half),
                        Qt::AlignHCenter | Qt::AlignTop, answered ? words[i] : none, Material::FontBody1, Qt::white);
    }

    drawReadingText(painter, QRect(20, 0, W - 20, H), Qt::AlignLeft | Qt::AlignTop,
                    fieldText(sensor.health_sensor_remark), Material::FontBody1, Qt::white);
    // Qt allows one active painter on a widget at a time, so this one ends before the base class
    // gets its turn to paint.
    painter.end();
    DeviceItem::paintEvent(event);
}
