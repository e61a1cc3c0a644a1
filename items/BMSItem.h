#pragma once

// One channel of a building-management module: an analogue input (0-10 V, 4-20 mA), a
// temperature sensor, a digital input, a digital output or an analogue output. Read-only:
// it polls the module and shows the channel's reading with its unit or open/close words.

#include <QString>

#include "items/DeviceItem.h"
#include "store/Records.h"

class BMSItem : public DeviceItem
{
    Q_OBJECT
public:
    // The channel kinds (bms_type).
    enum Kind { Input010V = 0, Input420mA, TemperatureSensor, DigitalInput, DigitalOutput, AnalogOutput };

    BMSItem(bmsDevice device, QWidget* parent = nullptr);

    // Resets through stopRefresh (the placeholder shows again), then starts the cycle.
    void getStatus(int ms) override;
    void generateLog() override;

    const bmsDevice& record() const { return device; }
    QString statusTextValue() const { return statusText; }

public slots:
    void stopRefresh() override;

protected:
    void sendQuery() override;
    void handleReply(const ReplyFrame& reply) override;
    QString deviceName() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool readReply(const ReplyFrame& reply, QString& text) const;
    bool showsUnit() const;

    bmsDevice device;
    QString statusText;
};
