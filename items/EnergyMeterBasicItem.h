#pragma once

// The reading panel of an energy meter: the present power in a ring, and below it the
// voltage, the current and the cost per hour. It shows what its owner last handed over.

#include <QRect>
#include <QString>
#include <QWidget>

class EnergyMeterBasicItem : public QWidget
{
    Q_OBJECT
public:
    explicit EnergyMeterBasicItem(QWidget* parent = nullptr);

    void setBasicInfo(float voltage, float current, float power, float bill, QString unit, bool readingsValid,
                      bool billValid);

    bool hasReadings() const { return readingsValid; }
    bool hasBill() const { return billValid; }
    QString unitText() const { return unit; }

    // The texts painted in the disc and the three value cells (before eliding).
    QString powerText() const;
    QString voltageText() const;
    QString currentText() const;
    QString billText() const;

    // Painting geometry for the present size.
    QRect ringRect() const;
    QRect innerRect() const;
    QRect captionRect(int cell) const; // cell 0-2
    QRect valueRect(int cell) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool readingsValid = false;
    bool billValid = false;
    float voltage = 0;
    float current = 0;
    float power = 0;
    float bill = 0;
    QString unit;
};
