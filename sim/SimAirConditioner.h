#pragma once

// Air-conditioner models: a panel with one or more air-conditioner units that reports and
// takes the whole state of a unit, and an infrared controller that replays universal-switch
// codes and reads the room temperature.
//
// Panel requests without a channel byte address unit 1 and are answered in the short form;
// requests with [n] address unit n + 1 and are answered in the long form (F8, n, ...).

#include <QByteArray>
#include <QVector>

#include "sim/SimModel.h"

class SimDevice;

class SimAcPanel : public SimModel
{
public:
    struct Unit {
        quint8 status = 0;
        quint8 cool = 24;
        quint8 modeSpeed = 0; // mode * 16 + speed
        quint8 heat = 20;
        quint8 autoPoint = 22;
        quint8 dry = 24;
        quint8 room = 23; // room temperature
        // Set-point limits (lower, upper) of cool, heat and auto.
        quint8 lowCool = 16, highCool = 30;
        quint8 lowHeat = 16, highHeat = 30;
        quint8 lowAuto = 16, highAuto = 30;
        // Mode codes (0-3) and fan-speed codes (0-4) the unit offers.
        QByteArray modes = QByteArray("\x00\x01\x02\x03", 4);
        QByteArray speeds = QByteArray("\x00\x01\x02\x03", 4);
        int setsReceived = 0;
        // Set points asked outside the limits are taken as the nearest limit (and confirmed so).
        bool clampsSetPoints = false;
    };

    explicit SimAcPanel(int units);
    // Adds a panel with units 1..n to the device (or resizes the one it has).
    static SimAcPanel& attach(SimDevice& device, int units);

    int units() const { return m_units.size(); }
    // Unit 1..n; any other number gives a scratch unit.
    Unit& unit(int number);
    void setTemperatureUnit(quint8 unit) { m_temperatureUnit = unit; }
    quint8 temperatureUnit() const { return m_temperatureUnit; }
    // Unit 1's state (E0EC without channel) answered in the long form with n = 0.
    void setLongStateReply(bool on) { m_longState = on; }

    bool answer(const SimFrame& request, quint16& replyOpcode, QByteArray& content) override;

    void resize(int units);

private:
    QVector<Unit> m_units;
    quint8 m_temperatureUnit = 0;
    bool m_longState = false;
};

class SimIrController : public SimModel
{
public:
    static SimIrController& attach(SimDevice& device);

    void setRoomTemperature(qint8 celsius) { m_room = celsius; }
    void setTemperatureUnit(quint8 unit) { m_temperatureUnit = unit; }
    // Universal-switch codes received, in order.
    QByteArray codes() const { return m_codes; }
    void clearCodes();

    bool answer(const SimFrame& request, quint16& replyOpcode, QByteArray& content) override;

private:
    qint8 m_room = 21;
    quint8 m_temperatureUnit = 0;
    QByteArray m_codes;
};
