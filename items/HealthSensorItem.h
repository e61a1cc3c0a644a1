#pragma once

// One indoor air-quality sensor: temperature, humidity, noise, the CO, CO2 and VOC levels,
// and a health index of 0-100 with its verdict, drawn as a ring. Read-only.

#include <QString>

#include "items/DeviceItem.h"
#include "store/Records.h"

class HealthSensorItem : public DeviceItem
{
    Q_OBJECT
public:
    HealthSensorItem(healthSensor sensor, QWidget* parent = nullptr);

    // Clears the readings, then starts the cycle.
    void getStatus(int ms) override;
    // Computes healthIndex, the three level words and healthStatus from the readings.
    void getHealthIndex();
    void generateLog() override;

    // Level word of a gas level code and its score.
    static QString levelText(int code);
    static int levelScore(int code);
    // Scores of the readings.
    static int temperatureScore(int celsius);
    static int humidityScore(int percent);
    static int noiseScore(int decibel);

    const healthSensor& record() const { return sensor; }
    int noiseValue() const { return noise; }
    int temperatureValue() const { return temperature; }
    int humidityValue() const { return humidity; }
    int co2Value() const { return co2Level; }
    int vocValue() const { return vocLevel; }
    int coValue() const { return coLevel; }
    int healthIndexValue() const { return healthIndex; }
    QString co2Word() const { return co2Text; }
    QString vocWord() const { return vocText; }
    QString coWord() const { return coText; }
    QString healthStatusText() const { return healthStatus; }

public slots:
    void stopRefresh() override;

protected:
    void sendQuery() override;
    void handleReply(const ReplyFrame& reply) override;
    QString deviceName() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void clearReadings();

    healthSensor sensor;
    int noise = 0;
    int temperature = 0;
    int humidity = 0;
    int co2Level = 0;
    int vocLevel = 0;
    int coLevel = 0;
    int healthIndex = 0;
    QString co2Text;
    QString vocText;
    QString coText;
    QString healthStatus;
};
