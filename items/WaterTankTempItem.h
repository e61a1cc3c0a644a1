#pragma once

// The left-hand picture of a water manager: a tank whose water follows the tank's analogue
// reading, with the stored volume written on it, and a ring gauge of the water temperature.

#include <QWidget>

#include "store/Records.h"

class WaterTankTempItem : public QWidget
{
    Q_OBJECT
public:
    WaterTankTempItem(waterManager manager, QWidget* parent = nullptr);

    // Stores the readings and schedules a repaint.
    void setWaterTankTemp(int temperature, int tankValue, bool temperatureValid, bool tankValid);
    // The filling of the tank, 0.0 to 1.0.
    float getTankPercent() const;

    int temperatureValue() const { return waterTemperature; }
    int tankRawValue() const { return tankValue; }
    bool isTemperatureValid() const { return temperatureValid; }
    bool isTankValid() const { return tankValid; }
    // The water rectangle painted for the current filling; none (no height) without a tank reading.
    QRect waterRect() const;
    // The volume text written on the tank ("%d%s"), "..." without a tank reading.
    QString volumeText() const;
    // The text in the gauge ("%d°C"), "..." without a temperature reading.
    QString temperatureText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    waterManager manager;
    bool temperatureValid = false;
    bool tankValid = false;
    int waterTemperature = 0;
    int tankValue = 0;
};
