/*
 * Wraps a 0-100 slider whose position is translated on the way in and out. In level mode, position
 * and value are the same; in colour-temperature mode they run in opposite directions, so setValue,
 * value and slotsValueChanged each apply the mirroring, and callers only deal with the value. A
 * move of the slider reaches slotsValueChanged, which rewrites the text and emits valueChanged.
 */
#include "items/LightSliderCtrl.h"

#include <QGridLayout>
#include <QPixmap>

#include "material/QtMaterialLabel.h"
#include "material/QtMaterialSlider.h"

namespace
{
// Slider position 0-100 to the colour-temperature offset above 2700 K.
int kelvinOffset(int position)
{
    return int(position * 3800 / 100.0);
}
} // namespace

LightSliderCtrl::LightSliderCtrl(bool cct, QWidget* parent) : QWidget(parent), cctMode(cct)
{
    m_picture = new QtMaterialLabel(this);
    m_picture->setFixedSize(20, 20);
    m_picture->setScaledContents(true);
    m_picture->setPixmap(QPixmap(":/myImages/png/icon-lighting-brightness.png"));

    m_slider = new QtMaterialSlider(this);
    m_slider->setOrientation(Qt::Horizontal);
    m_slider->setRange(0, 100);

    // The text for position 0, needed because later texts come only from slider signals.
    m_value = new QtMaterialLabel(cctMode ? tr("2700K") : tr("0%"), this);
    m_value->setFixedWidth(100);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_picture, 0, 0);
    grid->addWidget(m_slider, 0, 1);
    grid->addWidget(m_value, 0, 2);
    grid->setRowStretch(1, 1);

    connect(m_slider, &QtMaterialSlider::valueChanged, this, &LightSliderCtrl::slotsValueChanged);
}

void LightSliderCtrl::setValue(int value)
{
    // Mirrors the value into a position: 25 gives (380000 - 95000) / 3800 = 75.
    if (cctMode)
        m_slider->setValue(int(float(380000 - 3800 * value) / 3800.0f));
    else
        m_slider->setValue(value);
    update();
}

int LightSliderCtrl::value() const
{
    const int position = m_slider->value();
    if (!cctMode)
        return position;
    // The reverse of setValue: position 75 has offset 2850, and (3800 - 2850) / 38 = 25.
    return (3800 - kelvinOffset(position)) / 38;
}

QString LightSliderCtrl::valueText() const
{
    return m_value->text();
}

void LightSliderCtrl::slotsValueChanged(int position)
{
    if (!cctMode) {
        m_value->setText(QString::asprintf("%d%%", position));
        emit valueChanged(position);
        return;
    }
    const int k = kelvinOffset(position);
    m_value->setText(QString::asprintf("%dK", k + 2700));
    emit valueChanged((3800 - k) / 38);
}
