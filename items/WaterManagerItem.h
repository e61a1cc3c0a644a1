#pragma once

// One water manager: the level of a water tank (an analogue input), the water temperature,
// a pump (an output channel) and the monthly consumption of a water meter, shown as a tank
// picture, a bar chart of the last 13 months and a check box that switches the pump.

#include <QList>
#include <QString>

#include "items/DeviceItem.h"
#include "store/Records.h"

class QtMaterialLabel;
class WaterTankTempItem;

namespace QtCharts
{
class QBarSeries;
class QBarSet;
class QChartView;
}

// The water used in one month, in the meter's unit.
struct consumptionRecord {
    int year = 0;  // four digits
    int month = 0; // 1-12
    float value = 0;
};

class WaterManagerItem : public DeviceItem
{
    Q_OBJECT
public:
    // Bits of stepBits: the parts that have answered (or are not configured).
    enum PartBit { TankBit = 0x01, TemperatureBit = 0x02, PumpBit = 0x04, MeterClockBit = 0x08, ConsumptionBit = 0x10 };

    WaterManagerItem(waterManager manager, QWidget* parent = nullptr);

    // Resets through stopRefresh, then starts the cycle.
    void getStatus(int ms) override;
    void generateLog() override;
    void drawChart();
    void resetChart();
    // The chart's one bar set, nullptr before the chart is built.
    QtCharts::QBarSet* barSet() const;
    QtCharts::QBarSeries* barSeries() const;

    // The monthly consumption of the meter records of a 0x2025 reply (content bytes 3-86).
    static QList<consumptionRecord> consumptionFromRecords(const quint8* records);
    // The top of the value axis's scale for the largest value u, and the range shown (0 to it).
    static double chartRangeTop(double u);
    static double chartRange(double u);

    const waterManager& record() const { return manager; }
    int waterTemperatureValue() const { return waterTemperature; }
    int tankRawValue() const { return tankValue; }
    int pumpLevelValue() const { return pumpLevel; }
    int meterYearValue() const { return meterYear; }
    int meterMonthValue() const { return meterMonth; }
    int meterDayValue() const { return meterDay; }
    int partBits() const { return stepBits; }
    QList<consumptionRecord> consumption() const { return consumptionList; }
    WaterTankTempItem* tankPicture() const { return tankItem; }
    QtCharts::QChartView* chartView() const { return chart; }
    QtMaterialLabel* pumpBox() const { return pumpLabel; }
    // The picture the pump box shows.
    QString pumpBoxPicture() const { return pumpPicture; }

public slots:
    void stopRefresh() override;
    void labelWaterPump_pressed();

protected:
    void sendQuery() override;
    void sendSetCommand() override;
    void handleReply(const ReplyFrame& reply) override;
    QVector<CommandPart> commandParts() const override;
    CommandTarget pumpTarget() const;
    void onSuperseded() override;
    QString deviceName() const override;
    QString lostConnectionText() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool tankConfigured() const;
    bool temperatureConfigured() const;
    bool pumpConfigured() const;
    bool meterConfigured() const;
    // Sends the query of one part (a PartBit) and remembers it as the part this cycle asks.
    void askPart(int bit);
    // The first part, in the order tank, temperature, pump, meter clock, consumption, that has
    // not answered in this cycle and is configured; 0 when none is left.
    int nextPart() const;
    // True while a reply may move the chain on: not finished, not given up, not setting.
    bool chainRuns() const;
    // A reply of `bit` answers the running chain: that part is the one this cycle asked last.
    // Any other reply (an earlier cycle's, another tile's, another panel's) only shows its value.
    bool answersChain(int bit) const;
    // The asked part answered: the next part is asked at once, within the ten ticks all parts
    // share; when none is left the chain is finished and logged.
    void partAnswered(int bit);
    void finishChain();
    void showPump();
    // The tank picture shows the readings frames reported since the refresh cleared them.
    void showTank();
    void handleConsumption(const ReplyFrame& reply);

    waterManager manager;
    int waterTemperature = 0;
    int tankValue = 0;
    int pumpLevel = 0;
    int meterYear = 0;
    int meterMonth = 0;
    int meterDay = 0;
    QList<consumptionRecord> consumptionList;
    // Readings a frame reported since the refresh cleared them; the others are unknown.
    bool tankReported = false;
    bool temperatureReported = false;
    int pumpReported = -1; // the pump level a frame reported, -1 none
    // The part this cycle asked last, and the cycle it asked it in.
    int askedPart = 0;
    quint32 askedCycle = 0;
    bool pumpSetting = false;
    QString pumpPicture;

    WaterTankTempItem* tankItem = nullptr;
    QtCharts::QChartView* chart = nullptr;
    QtMaterialLabel* pumpLabel = nullptr;
};
