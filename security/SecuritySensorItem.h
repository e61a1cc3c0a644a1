#pragma once

// One security sensor: its name, its icon in green or red, and "secure", "not secure" or
// "unknown". Reads the state byte of its input from the module's replies and reports.

#include <QPair>

#include "items/DeviceItem.h"
#include "store/Records.h"

class SecuritySensorItem : public DeviceItem
{
    Q_OBJECT

public:
    // alwaysListen: frames are read while the tile is hidden (the room picture's tiles).
    SecuritySensorItem(securitySensor sensor, bool alwaysListen, QWidget* parent);

    void getStatus(int ms) override;
    // (inputState, secureState): secureState 0 no state yet, 1 secure, 2 not secure.
    QPair<int, int> getSecuritySensorStatus() const { return qMakePair(inputState, secureState); }
    void generateLog() override;

    const securitySensor& record() const { return sensor; }
    // The text shown under the icon, and the icon's resource path.
    QString stateText() const;
    QString iconPath() const;
    static QString iconPathOf(const securitySensor& sensor, int secureState);
    static QString stateTextOf(int secureState);

public slots:
    void stopRefresh() override;

protected:
    void sendQuery() override;
    void handleReply(const ReplyFrame& reply) override;
    QString deviceName() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void takeState(int stateByte);

    securitySensor sensor;
    qint32 inputState = 0;
    qint32 secureState = 0;
};
