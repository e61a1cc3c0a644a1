#pragma once

#include <QWidget>

class QtMaterialLabel;
class QtMaterialSlider;

// The slider of a light: a brightness picture, a slider and its value. In level mode the
// value 0-100 is shown as a percentage; in colour-temperature mode the value 0-100 runs from
// 6500 K (value 0, right end) to 2700 K (value 100, left end).
class LightSliderCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit LightSliderCtrl(bool cctMode, QWidget* parent = nullptr);

    void setValue(int value);
    int value() const;

    bool isCctMode() const { return cctMode; }
    QtMaterialSlider* slider() const { return m_slider; }
    QString valueText() const;

signals:
    void valueChanged(int value);

public slots:
    void slotsValueChanged(int value);

private:
    QtMaterialLabel* m_picture;
    QtMaterialSlider* m_slider;
    QtMaterialLabel* m_value;
    bool cctMode;
};
