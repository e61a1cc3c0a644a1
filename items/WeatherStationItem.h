#pragma once

// One weather station: outdoor temperature, wind direction, UV index, wind speed, humidity
// and rain level in six tiles. A station of type 0 is on the local bus; one of type 1 sits
// behind a relay server, which is asked with relay frames by UDP and answers the same way.

#include <QColor>
#include <QHostAddress>
#include <QRect>
#include <QString>
#include <QStringList>

#include "items/DeviceItem.h"
#include "material/QtMaterialStyle.h"
#include "store/Records.h"

class QHostInfo;

class WeatherStationItem : public DeviceItem
{
    Q_OBJECT
public:
    WeatherStationItem(weatherStation station, QColor color, QWidget* parent = nullptr);
    ~WeatherStationItem() override;

    // Clears the readings and the unit, then starts the cycle (unit first, then readings).
    void getStatus(int ms) override;
    void generateLog() override;

    // The station's bus address: behind the relay server for type 1, else on the local bus.
    int stationSubnet() const;
    int stationDevice() const;
    // The relay server's address in use (type 1; null until the name is resolved).
    QHostAddress serverAddress() const { return server; }

    // The direction of the lowest set bit ("North" ... "North West", "???" for none).
    static QString directionText(int bits);
    QString windSpeedText() const;

    const weatherStation& record() const { return station; }
    int windSpeedUnitValue() const { return windSpeedUnit; }
    int windDirectionValue() const { return windDirection; }
    int humidityValue() const { return humidity; }
    int rainLevelValue() const { return rainLevel; }
    int uvIndexValue() const { return uvIndex; }
    float outdoorTemperatureValue() const { return outdoorTemperature; }
    float windSpeedValue() const { return windSpeed; }
    bool isUnitKnown() const { return unitKnown; }

    // Where reading i (0-4) is drawn: icon, caption and value side by side where the column has
    // room for the texts, else the texts centred under the icon; i == 5 is the rain level.
    struct ReadingPlace
    {
        QRect icon;
        QRect caption;
        QRect value;
    };
    ReadingPlace readingPlace(int i) const;
    // The captions of readings 0-4.
    static QStringList captions();
    // The font the rain level is drawn in over its picture.
    Material::FontType rainLevelFont(const QString& level) const;

public slots:
    void stopRefresh() override;

protected:
    void sendQuery() override;
    void handleReply(const ReplyFrame& reply) override;
    QString lostConnectionText() const override;
    bool acceptsFrame(const quint8* buffer, qlonglong length) const override;
    bool parseReply(const quint8* buffer, qlonglong length, ReplyFrame& out) const override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void slotsHostFound(const QHostInfo& info);

private:
    void clearReadings();
    // Starts resolving server_ip without blocking (type 1).
    void resolveServer();
    bool isRelayReply(const quint8* buffer, qlonglong length) const;
    void sendReadingsQuery();

    weatherStation station;
    QColor panelColor;
    int windSpeedUnit = 0;
    int windDirection = 0;
    int humidity = 0;
    int rainLevel = 0;
    int uvIndex = 0;
    float outdoorTemperature = 0;
    float windSpeed = 0;
    bool unitKnown = false;

    QHostAddress server;
    int lookupId = -1;
    // The command frame unwrapped from the last relay reply.
    mutable QByteArray relayed;
};
