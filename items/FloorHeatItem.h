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
    QVector<CommandTarget> commandTargets() const override;
    void powerPressed() override;

private:
    // unit, room, status, k, four set points from content byte o.
    void applyStatus(const ReplyFrame& reply, int o);
    void applyConfirmation(int item, int value);
    // The item the pending set command changes: the set point after a slider move (ackBits bit 0), else the power.
    int pendingItem() const;
    // Power on or off from the icon or All On/Off, while the item is shown. A set point in
    // progress keeps its tries; the power command follows once the panel confirmed it.
    void startPowerCommand();
    // A power command waits for the set point of the running set cycle.
    bool powerQueued() const { return m_powerQueued && m_powerCycle == cycleCount && isSetting(); }

    bool m_powerQueued = false;
    quint32 m_powerCycle = 0; // the set cycle the power command waits in
};
