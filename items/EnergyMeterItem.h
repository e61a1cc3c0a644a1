#pragma once

// The energy metering point of one room: present voltage, current and power, the cost per
// hour at the tariff in force, and the cost of the last twelve months as a bar chart. It
// reads everything from the bus (the meter's clock, the tariff where the meter side keeps
// one, the readings and thirteen blocks of monthly counters) and prices it itself.
//
// Three kinds of metering point (the record's type): 0 a panel that keeps the tariff and
// names one or three meters; 1 one or three meters of the record, priced by the record's
// tiers; 2 one channel of a three-phase meter.

#include <QColor>

#include "items/DeviceItem.h"
#include "items/EnergyPricing.h"
#include "store/Records.h"

namespace QtCharts
{
class QChartView;
}
class EnergyMeterBasicItem;

class EnergyMeterItem : public DeviceItem
{
    Q_OBJECT
public:
    EnergyMeterItem(energyMeter meter, QColor color, QWidget* parent = nullptr);
    ~EnergyMeterItem() override;

    // Clears what was read, then polls as every item does.
    void getStatus(int ms) override;

    // The record copy, with what a panel or three-phase meter wrote into it.
    energyMeter getEnergyMeter() const { return meter; }
    EnergyMeterBasicItem* readingPanel() const { return basicItem; }
    QtCharts::QChartView* costChart() const { return chartView; }
    int meterCountRead() const { return meterCount; }
    int seasonInForce() const { return seasonIndex; }

public slots:
    void stopRefresh() override;

private slots:
    void updateStatus();

protected:
    void sendQuery() override;
    void handleReply(const ReplyFrame& reply) override;
    QString lostConnectionText() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum Step : quint32 {
        // type 0
        PanelAddresses = 0x0001,
        PanelSummerRange = 0x0002,
        PanelRental = 0x0004,
        PanelCalculationType = 0x0008,
        PanelClock = 0x0010,
        PanelPriceUnit = 0x0020,
        PanelTierPrices = 0x0040,
        PanelOtherTierPrices = 0x0080,
        PanelTimePrices = 0x0100,
        PanelOtherTimePrices = 0x0200,
        PanelTierPower = 0x0400,
        PanelOtherTierPower = 0x0800,
        PanelTimeSlots = 0x1000,
        PanelReadings = 0x2000,
        PanelConsumption = 0x4000,
        // type 1
        MeterClock = 0x0001,
        MeterReadings = 0x0002,
        MeterConsumption = 0x0004,
        // type 2
        PhaseClock = 0x0001,
        PhaseParameters = 0x0002,
        PhaseReadings = 0x0004,
        PhaseConsumption = 0x0008,
    };

    // 0, 1 or 2; a type the item does not know is read as a panel.
    int kind() const;
    int otherSeason() const { return seasonIndex == 0 ? 1 : 0; }
    bool isFromMeter(const ReplyFrame& reply, int n) const;
    bool isFromDevice(const ReplyFrame& reply) const;
    // The meter the readings or consumption step is on (0-2), or -1.
    int pendingMeter(quint32 doneBits) const;
    void stepDone(quint32 bits);

    void handleClock(const ReplyFrame& reply);
    void handleMeterData(const ReplyFrame& reply);
    void handleReadings(const ReplyFrame& reply);
    void handleConsumption(const ReplyFrame& reply);
    void handleThreePhase(const ReplyFrame& reply);
    void consumptionComplete();
    void setPriceUnit(const quint8* text, int length);

    float getPriceByTime() const;
    void drawChart(historyRecord* records);
    void resetChart();

    int consumptionBlock = 0;
    QColor backgroundColor;
    energyMeter meter;
    // Cleared together by stopRefresh, from here ...
    int meterCount = 0;
    int summerStartMonth = 0;
    int summerEndMonth = 0;
    int calculationType = 0;
    int seasonIndex = 0;
    int meterTime[6] = {0, 0, 0, 0, 0, 0};
    float timePrices[4] = {};
    float otherTimePrices[4] = {};
    float otherTierPrices[4] = {};
    int otherTierBounds[3] = {};
    float voltage = 0;
    float current = 0;
    float power = 0;
    float phaseVoltage[3] = {};
    float phaseCurrent[3] = {};
    float phasePower[3] = {};
    tariffSlot tariffSlots[10];
    float monthUsage[5] = {};
    float totalBlocks[13][5] = {};
    float meterBlocks[3][13][5] = {};
    // The panel has more steps than the base's eight bits.
    quint32 stepBits = 0;
    quint32 basicInfoBits = 0;
    quint32 consumptionBits = 0;
    // ... to here (with finished and tries of the base).

    EnergyMeterBasicItem* basicItem = nullptr;
    QtCharts::QChartView* chartView = nullptr;
};
