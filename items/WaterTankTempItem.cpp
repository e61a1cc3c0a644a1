/*
 * Draws a water manager's tank on the left half of the widget and a ring gauge of the water
 * temperature on the right. Readings come in through setWaterTankTemp, which stores them and
 * schedules a repaint; paintEvent then works from the stored values. The water rectangle and the
 * volume text both rest on getTankPercent, so picture and number follow the same filling.
 */
#include "WaterTankTempItem.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>

#include "items/ReadingText.h"

namespace
{
constexpr int kTankWidth = 200;
constexpr int kTankHeight = 250;
} // namespace

WaterTankTempItem::WaterTankTempItem(waterManager manager_, QWidget* parent) : QWidget(parent), manager(manager_)
{
    setFixedSize(480, 320);
}

void WaterTankTempItem::setWaterTankTemp(int temperature, int tank, bool temperatureOk, bool tankOk)
{
    waterTemperature = temperature;
    tankValue = tank;
    temperatureValid = temperatureOk;
    tankValid = tankOk;
    update();
}

// The configured range is stretched by 10 for type 0 and by 5 otherwise, then the raw reading is
// placed in it. Type 0 with 0 to 10 gives empty 0 and scale 100, so raw 50 is 0.5; the other type
// with 4 to 20 gives empty 20 and scale 80, so raw 60 is 0.5. Equal limits would make the divisor
// zero, so fixed ranges of 0-100 and 20-100 replace them.
float WaterTankTempItem::getTankPercent() const
{
    const float lo = float(manager.water_tank_min_value);
    const float span = float(manager.water_tank_max_value - manager.water_tank_min_value);
    const float raw = float(tankValue);
    float empty = 0;
    float scale = 0;
    if (manager.water_tank_type == 0) {
        empty = span == 0 ? 0.0f : lo * 10;
        scale = span == 0 ? 100.0f : span * 10;
    } else {
        empty = span == 0 ? 20.0f : lo * 5;
        scale = span == 0 ? 80.0f : span * 5;
    }
    if (raw <= empty)
        return 0.0f;
    const float p = (raw - empty) / scale;
    // A reversed range (maximum below minimum) reads as empty, never as a negative filling.
    if (!(p > 0.0f))
        return 0.0f;
    return p > 1.0f ? 1.0f : p;
}

QRect WaterTankTempItem::waterRect() const
{
    const int x0 = (width() / 2 - kTankWidth) / 2;
    const int y0 = (height() - kTankHeight) / 2;
    // A tank with no reading is unknown, not empty: no water is drawn.
    const float p = tankValid ? getTankPercent() : 0.0f;
    // The top edge moves while the bottom stays at the tank's floor: at height 320 and filling 0.5
    // the top is 35 + 250 - 125 = 160 and the height 125.
    return QRect(x0, int(float(y0) + kTankHeight - kTankHeight * p), kTankWidth, int(kTankHeight * p));
}

QString WaterTankTempItem::volumeText() const
{
    if (!tankValid)
        return tr("...");
    return QString::asprintf("%d", int(getTankPercent() * manager.water_tank_max_capacity))
           + fieldText(manager.water_tank_unit);
}

QString WaterTankTempItem::temperatureText() const
{
    return temperatureValid ? QString::asprintf("%d°C", waterTemperature) : tr("...");
}

void WaterTankTempItem::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int half = width() / 2;
    const int x0 = (half - kTankWidth) / 2;
    const int y0 = (height() - kTankHeight) / 2;
    const QRect tank(x0, y0, kTankWidth, kTankHeight);

    painter.drawImage(tank, QImage(tr(":/myImages/png/graphic-watermanager-watertank.png")));

    // The clip that rounds the water's corners must end with this block, or the texts drawn next
    // would be cut to it.
    painter.save();
    const QRect water = waterRect();
    if (water.height() > 0) {
        QPainterPath clip;
        clip.addRoundedRect(water, 55, 55);
        painter.setClipPath(clip);
        painter.drawImage(water, QImage(tr(":/myImages/png/graphic-watermanager-waterlevel.png")));
    }
    painter.restore();

    painter.setBrush(Qt::NoBrush);
    drawReadingText(painter, tank, Qt::AlignCenter, volumeText(), Material::FontH4, Qt::white);
    drawReadingText(painter, tank, Qt::AlignHCenter | Qt::AlignTop,
                    QString::asprintf("%d", int(manager.water_tank_max_capacity)), Material::FontBody1, Qt::white);
    drawReadingText(painter, tank, Qt::AlignHCenter | Qt::AlignBottom, tr("0"), Material::FontBody1, Qt::white);

    const QRect outer(half + x0, 20, 200, 200);
    const QRect inner(half + x0 + 20, 40, 160, 160);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(31, 41, 51));
    painter.drawEllipse(outer);

    QConicalGradient gradient((width() - 1) / 2, (height() - 1) / 2, 0);
    gradient.setColorAt(0, QColor(3, 180, 236));
    gradient.setColorAt(1.0 / 3, QColor(115, 131, 159));
    gradient.setColorAt(2.0 / 3, QColor(227, 81, 81));
    gradient.setColorAt(1.0, QColor(3, 180, 236));
    // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock, so 1440 is
    // the top. At 25 degrees a is 90 and the pie runs from 0 to 1440, a quarter turn clockwise
    // from the top.
    const int a = waterTemperature * 360 / 100;
    painter.setBrush(gradient);
    painter.drawPie(outer, 1440 - 16 * a, 16 * a);

    // Painted after the pie, the smaller disc hides its middle and leaves a ring 20 pixels wide.
    painter.setBrush(QColor(61, 83, 102));
    painter.drawEllipse(inner);

    painter.setBrush(Qt::NoBrush);
    drawReadingText(painter, inner, Qt::AlignCenter, temperatureText(), Material::FontH4, Qt::white);
    painter.end();
    QWidget::paintEvent(event);
}
