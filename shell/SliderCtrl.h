#pragma once

#include <QWidget>

class QtMaterialSlider;

// A material slider in a widget of its own that passes its value changes on.
class SliderCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit SliderCtrl(QWidget* parent);

    void setValue(int value);
    int value() const;
    void setOrientation(Qt::Orientation orientation);
    void setRange(int minimum, int maximum);
    QtMaterialSlider* slider() const { return m_slider; }

signals:
    void valueChanged(int value);

private slots:
    void slotsValueChanged(int value);

private:
    QtMaterialSlider* m_slider;
};
