#pragma once

// One floor-heating channel (air_conditioner_no 2 or 3) as a 500 x 320 panel: name, room
// temperature, power icon and set point with slider. Power and set point go to the panel
// as single commands, repeated until it confirms them.

#include "items/ClimateItem.h"

class FloorHeatItem : public ClimateItem
{
    Q_OBJECT
public:
    FloorHeatItem(airConditioner record, bool alwaysActive, QWidget* parent);

    void generateLog() override;

public slots:
    void updateStatus() override;
    void valueChanged(int value) override;
    void slotsACStatus(int status) override;

protected:
    int pollStep() const override;
    void sendQuery() override;
    void sendSetCommand() override;
    void handleReply(const ReplyFrame& reply) override;
    QVector<CommandPart> commandParts() const override;
    bool onPartsSuperseded(const QVector<CommandTarget>& taken) override;
    void powerPressed() override;

private:
    // unit, room, status, k, four set points from content byte o.
    void applyStatus(const ReplyFrame& reply, int o);
    void applyConfirmation(int item, int value);
    // The state reads of the channel.
    quint64 stateSource() const;
    // The name of the room temperature ("room") or the set point ("set point") among the values
    // frames reported; the log leaves one not reported unknown.
    QString reportedValue(const char* what) const;
    // The part of the channel an item (power 0x14, set point 0x18) sets.
    CommandTarget target(int item) const;
    // The item the pending set command sends now: the set point while it waits, else the power.
    int pendingItem() const;
    // Power on or off from the icon or All On/Off, while the item is shown. A set point in
    // progress keeps its tries; the power command follows once the panel confirmed it.
    void startPowerCommand();

    // The parts the running set command still sends (read only while it runs).
    enum Pending : quint8 { PendingSetPoint = 0x01, PendingPower = 0x02 };
    quint8 m_pending = 0;
};
