#pragma once

// What the air-conditioner and floor-heating items share: a copy of the climate record,
// the header (name, room temperature, power icon), the set point with its slider, the
// one-shot first display, the painted panel and the firmware-version reply.

#include <QString>
#include <QVariantList>
#include <QVector>

#include <memory>

#include "items/ClimateStates.h"
#include "items/DeviceItem.h"
#include "store/Records.h"

class QGridLayout;
class QtMaterialLabel;
class SliderCtrl;
class QTimer;

class ClimateItem : public DeviceItem
{
    Q_OBJECT
public:
    ClimateItem(const airConditioner& record, bool alwaysActive, QWidget* parent);

    // A copy of the item's current record.
    airConditioner getAirConditioner() const { return ac; }

    // "°F" when temperature_unit is above 0, else "°C".
    QString unitText() const;

    QtMaterialLabel* nameLabel() const { return labelName; }
    QtMaterialLabel* thermometerIcon() const { return labelTemperatureIcon; }
    QtMaterialLabel* roomLabel() const { return labelRoom; }
    QtMaterialLabel* powerIcon() const { return labelPower; }
    QtMaterialLabel* setPointLabel() const { return labelSetPoint; }
    SliderCtrl* slider() const { return sliderCtrl; }
    // The picture the power icon shows.
    QString powerPicture() const { return m_powerPicture; }
    bool isDisplayReady() const { return displayReady; }
    // True while a set command is being repeated.
    using DeviceItem::isSetting;

    // The project's indoor temperature limits; a limit that is missing or not a number
    // is not there (has... false).
    struct IndoorLimits {
        bool hasLow = false;
        bool hasHigh = false;
        int low = 0;
        int high = 0;
    };
    static IndoorLimits indoorLimits();

public slots:
    // A set command left unconfirmed goes back to what the device confirmed; one not sent
    // yet goes out and is repeated until confirmed.
    void stopRefresh() override;
    virtual void updateStatus() = 0;
    virtual void valueChanged(int value) = 0;
    virtual void slotsACStatus(int status) = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Shown: without a command of its own on its way, the item shows what the device confirmed
    // meanwhile to another item of it (the state an IR unit's other tile set).
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QString deviceName() const override;
    void onGiveUp() override;
    void onSuperseded() override;

    // Takes the state of the record (unit, room temperature, power, mode, speed and set points)
    // as what the device confirmed, for every item of the device.
    void keepConfirmed();
    // Shows the confirmed state again in place of a command the device did not confirm.
    void showConfirmed();
    // What an event tells: the state the device confirmed, as every item of it holds it.
    airConditioner loggedState() const;
    // The device's own readings (unit, room temperature) a reply brought, for every item of it.
    void keepReadings();
    // The address of the device in the event log's one-event-a-frame rule.
    QString logAddress() const;
    bool followsDeviceWhileHidden() const override { return true; }
    bool logNameShared() const override;

    // A press on the power icon.
    virtual void powerPressed() = 0;

    // Display steps shared by both items: stops the first-display timer, clears displayReady,
    // shows the room temperature and the power icon.
    void beginDisplay();
    // Shows the set point on the slider: range low..high, value, label "%d%s".
    void showSetPoint(int low, int high, int value);

    // The firmware-version reply (EFFE): stores original_type and version; false when the
    // frame is not one.
    bool applyVersion(const ReplyFrame& reply);
    // The poll step the item waits for (the query sendQuery sends now); -1 when it asks nothing.
    virtual int pollStep() const = 0;
    // After a preparatory reply that answered `step` (the item's pollStep() before the reply):
    // only while the item's own poll runs and waits for that step, the next step's query goes
    // out at once as the first of its own ten sends.
    void nextStep(int step, int waitedFor);

    // The text appended to an event when the set point lies outside the project's indoor
    // limits; empty when it does not (or when there is no limit to check).
    QString limitText(int setPoint) const;

    // Runs "update tbl_air_conditioner set <assignments> where <row>" with the values
    // bound before the row key; a failing statement gives a notice. For state the user set
    // that needs no confirmation (IR units), which it keeps as confirmed.
    void updateRow(const QString& assignments, QVariantList values);
    // Stores state a reply brought; a failing statement gives one notice a cycle, however
    // many replies of the cycle failed to store.
    void storeReply(const QString& assignments, const QVariantList& values);

    bool writeRow(const QString& assignments, QVariantList values) const;
    QString saveFailedText() const;

    // Reads "%d-%d-..." numbers from a limit text; missing numbers are 0.
    static QVector<int> readNumbers(const char* text, int count);

    airConditioner ac;
    // What the device last reported or confirmed (what the table holds), shared by every item
    // of the device; m_state keeps it while the item lives.
    std::shared_ptr<ClimateState> m_state;
    ClimateState& confirmed;
    bool displayReady = false;
    quint32 noticedCycle = 0; // the cycle whose failed write gave its notice
    QTimer* displayTimer;

    QGridLayout* headerGrid;
    QGridLayout* setPointGrid;

private:
    QtMaterialLabel* labelName;
    QtMaterialLabel* labelTemperatureIcon;
    QtMaterialLabel* labelRoom;
    QtMaterialLabel* labelPower;
    QtMaterialLabel* labelSetPoint;
    SliderCtrl* sliderCtrl;
    QString m_powerPicture;
};
