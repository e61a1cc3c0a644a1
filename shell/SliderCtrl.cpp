/*
 * Wraps a material slider in a plain widget: values and settings go straight to the inner slider,
 * and its value signal is emitted again as the wrapper's own.
 */
#include "SliderCtrl.h"

#include <QHBoxLayout>

#include "material/QtMaterialSlider.h"

SliderCtrl::SliderCtrl(QWidget* parent) : QWidget(parent)
{
    // Made without a parent; setLayout() below hands it to this widget, which then deletes it.
    m_slider = new QtMaterialSlider(nullptr);
    connect(m_slider, &QtMaterialSlider::valueChanged, this, &SliderCtrl::slotsValueChanged);
    auto* layout = new QHBoxLayout;
    layout->addWidget(m_slider);
    setLayout(layout);
}

void SliderCtrl::setValue(int value)
{
    m_slider->setValue(value);
    update();
}

int SliderCtrl::value() const
{
    return m_slider->value();
}

void SliderCtrl::setOrientation(Qt::Orientation orientation)
{
    m_slider->setOrientation(orientation);
}

void SliderCtrl::setRange(int minimum, int maximum)
{
    m_slider->setRange(minimum, maximum);
}

void SliderCtrl::slotsValueChanged(int value)
{
    emit valueChanged(value);
}
