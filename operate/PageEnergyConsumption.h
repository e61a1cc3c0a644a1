#pragma once

// The energy consumption of one channel of a bus device as a bar chart: the last 30 days or
// the last 12 months, in kWh or as a price. The page asks the device for the power of its
// channels (0x2024 [34]) and then for the channel's day or month records (0x2024 [30|32]),
// each step one request a second, ten at most.

#include <QDateTime>
#include <QList>
#include <QTimer>
#include <functional>

#include "shell/MyDialog.h"

namespace QtCharts
{
class QBarCategoryAxis;
class QBarSet;
class QChartView;
class QValueAxis;
} // namespace QtCharts

class PageForm;
class QtMaterialFlatButton;
class QtMaterialLabel;
class QtMaterialRadioButton;
class RefreshingCtrl;
struct ReplyFrame;

// One channel of the power reply.
struct channelPower {
    int ratio = 0;
    int today = 0; // today's count
};

// One record of a records reply. In a namespace of its own: the water manager item has a
// record of the same name and another layout, and one program may hold only one of each name.
namespace EnergyConsumption {
struct consumptionRecord {
    quint8 tag = 0;
    quint16 value = 0;
    quint32 time = 0; // seconds since 1970-01-01 UTC
};
} // namespace EnergyConsumption

class PageEnergyConsumption : public MyDialog
{
    Q_OBJECT
public:
    PageEnergyConsumption(QString id, QString name, QWidget* parent);
    ~PageEnergyConsumption() override;

    // Test seams: the clock that gives "today" (the current local time by default) and the
    // poll interval (1000 ms).
    void setClock(std::function<QDateTime()> clock);
    void setPollInterval(int ms);

    // Read-back for tests and the chart's owner.
    QtCharts::QChartView* chartView() const { return m_chartView; }
    QtCharts::QBarSet* barSet() const;
    QtCharts::QBarCategoryAxis* categoryAxis() const;
    QtCharts::QValueAxis* valueAxis() const;
    RefreshingCtrl* refreshStrip() const { return refreshingCtrl; }
    QtMaterialRadioButton* monthlyButton() const { return radioButtonMonthly; }
    QtMaterialRadioButton* annualButton() const { return radioButtonAnnually; }
    QtMaterialFlatButton* priceButton() const { return pushButtonConsumptionPrice; }
    QtMaterialLabel* refreshLabel() const { return labelRefresh; }
    const QList<channelPower>& powers() const { return powerList; }
    const QList<EnergyConsumption::consumptionRecord>& records() const { return recordList; }
    bool isPowerReceived() const { return powerReceived; }
    bool isConsumptionReceived() const { return consumptionReceived; }
    int retries() const { return retryCount; }
    bool isPolling() const { return pollTimer.isActive(); }

public slots:
    void slotsPageEnter(QString name, QString id);
    void labelRefresh_pressed();
    void radioButtonEnergyConsumptionType_clicked();
    void pushButtonConsumptionPrice_clicked();
    void slotsGetStatus();
    void finishRefresh();
    void stopRefresh();
    // signalsProjectClosing: the read under way stops, whether the page shows or not.
    void closeForProject();
    void dataIsComming(quint8* recvBuff, qlonglong recvLength);
    void drawChart();
    void resetChart();

private:
    void readEnergyPower();
    void readEnergyConsumption();
    void readEnergyPowerReply(const ReplyFrame& reply);
    void readEnergyConsumptionReply(const ReplyFrame& reply);
    double priceFactor() const;
    QDate today() const;
    // The power reply came and has no entry for the channel: there is nothing to draw.
    bool isChannelMissing() const;
    // The notice for an answer that leaves nothing to draw.
    QString nothingToDrawText() const;

    QString deviceName;
    int subnetId = 0;
    int deviceId = 0;
    int channel = 0;
    bool showPrice = false;
    bool powerReceived = false;
    bool consumptionReceived = false;
    quint8 retryCount = 0;
    QList<channelPower> powerList;
    QList<EnergyConsumption::consumptionRecord> recordList;
    QTimer finishTimer;
    QTimer pollTimer;
    RefreshingCtrl* refreshingCtrl = nullptr;
    QtMaterialRadioButton* radioButtonMonthly = nullptr;
    QtMaterialRadioButton* radioButtonAnnually = nullptr;
    QtMaterialFlatButton* pushButtonConsumptionPrice = nullptr;
    QtMaterialLabel* labelRefresh = nullptr;
    QtCharts::QChartView* m_chartView = nullptr;
    PageForm* ui = nullptr;

    bool drawnThisRefresh = false; // the chart was drawn since the refresh started
    int pollInterval = 1000;
    std::function<QDateTime()> clock;
};
