#pragma once

#include <QColor>

#include "shell/MyDialog.h"
#include "store/Records.h"

class ColorPickerCtrl;
class QGridLayout;
class QTimer;
class QtMaterialIconButton;
class QtMaterialLabel;
class SliderCtrl;

// Chooses the colour of a colour light: red, green, blue (and white) sliders for a light of
// channel rows (type 2), hue, saturation and brightness sliders for a colour channel (type 6),
// and a colour wheel whose centre accepts the choice. It sends nothing: the caller runs it
// modally and, when accepted, reads selectedLight back.
class ColorSelectDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit ColorSelectDlg(light record, QWidget* parent = nullptr);
    ~ColorSelectDlg() override;

    // The record given; on acceptance it holds the chosen colour.
    light selectedLight;

    ColorPickerCtrl* wheel() const { return colorPicker; }
    QtMaterialIconButton* closeButton() const { return pushButtonClose; }
    // Sliders and their value labels; null where the light's kind has none.
    SliderCtrl* hueSlider() const { return sliderHue; }
    SliderCtrl* saturationSlider() const { return sliderSaturation; }
    SliderCtrl* brightnessSlider() const { return sliderBrightness; }
    SliderCtrl* redSlider() const { return sliderRed; }
    SliderCtrl* greenSlider() const { return sliderGreen; }
    SliderCtrl* blueSlider() const { return sliderBlue; }
    SliderCtrl* whiteSlider() const { return sliderWhite; }
    QtMaterialLabel* valueLabelOf(SliderCtrl* slider) const;

public slots:
    void initDlgCtrl();
    void valueChanged(int value);
    void colorChanged(QColor color);
    void colorSelected();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool hasWhiteRow() const;
    // One row of the slider grid: caption, slider, value label.
    SliderCtrl* addSliderRow(int row, const QString& caption, int maximum, QtMaterialLabel** valueLabel);
    QColor hsbColor() const;

    QTimer* initTimer;
    QtMaterialIconButton* pushButtonClose;
    QtMaterialLabel* labelTitle;
    QtMaterialLabel* labelName;
    ColorPickerCtrl* colorPicker;
    QGridLayout* sliderGrid;

    SliderCtrl* sliderHue = nullptr;
    SliderCtrl* sliderSaturation = nullptr;
    SliderCtrl* sliderBrightness = nullptr;
    SliderCtrl* sliderRed = nullptr;
    SliderCtrl* sliderGreen = nullptr;
    SliderCtrl* sliderBlue = nullptr;
    SliderCtrl* sliderWhite = nullptr;
    QtMaterialLabel* labelHue = nullptr;
    QtMaterialLabel* labelSaturation = nullptr;
    QtMaterialLabel* labelBrightness = nullptr;
    QtMaterialLabel* labelRed = nullptr;
    QtMaterialLabel* labelGreen = nullptr;
    QtMaterialLabel* labelBlue = nullptr;
    QtMaterialLabel* labelWhite = nullptr;
};
