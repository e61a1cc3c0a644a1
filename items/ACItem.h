#pragma once

// One air conditioner (air_conditioner_no 0 or 1) as a 500 x 320 panel: name, room
// temperature, power icon, set point with slider, and round tiles for mode and fan speed.
//
// A panel unit (air_conditioner_type 0) reports its whole state and takes a whole new state,
// repeated until confirmed. An IR unit (type 1) cannot report; the item keeps its state,
// sends each change as universal-switch codes 50 ms apart and reads only the room
// temperature. Any other type sends nothing.

#include "items/ClimateItem.h"

#include <utility>

class ModeSpeedItem;

class ACItem : public ClimateItem
{
    Q_OBJECT
public:
    ACItem(airConditioner record, bool alwaysActive, QWidget* parent);

    void generateLog() override;

    ModeSpeedItem* modeTile() const { return m_modeTile; }
    ModeSpeedItem* speedTile() const { return m_speedTile; }

public slots:
    void updateStatus() override;
    void valueChanged(int value) override;
    void slotsEdit(int value);
    void slotsACStatus(int status) override;

protected:
    int pollStep() const override;
    void sendQuery() override;
    void sendSetCommand() override;
    void handleReply(const ReplyFrame& reply) override;
    QVector<CommandPart> commandParts() const override;
    void powerPressed() override;

private:
    bool isPanel() const { return ac.air_conditioner_type == 0; }
    bool isIr() const { return ac.air_conditioner_type == 1; }
    // Panel requests carry [channel - 1] from channel 2 on.
    bool withChannel() const { return ac.channel >= 2; }
    int irBank() const { return ac.channel - 1; }

    // Before a change of the user's: every field the change leaves takes the newest value, the
    // one a running command of the unit sends (another tile's, a retired one's too), else what
    // the unit confirmed.
    void takeNewest();
    // All On/Off, and the power icon: the new status, sent the way of the unit's type.
    void switchTo(int status);
    bool applyOffer(const ReplyFrame& reply);
    bool applyLimits(const ReplyFrame& reply);
    // status, cool, mode/speed, -, room, heat, -, auto, dry from content byte o.
    // A state reply (a confirmation when `confirmation` is set) at content offset o.
    void applyState(const ReplyFrame& reply, int o, bool confirmation = false);
    void applyIrTemperature(const ReplyFrame& reply);
    // Writes the unit's state (power, mode, speed, set points, room temperature) to its row.
    void storeState(const airConditioner& state);
    CommandTarget target() const;
    // The state reads of the unit.
    quint64 stateSource() const;
    // The set point of a mode (0 cool, 1 heat, 3 auto; others cool).
    int setPointOf(int mode) const;
    // The lowest and the highest set point the unit takes in the mode (cool's for a mode without one).
    std::pair<int, int> limitsOf(int mode) const;

    ModeSpeedItem* m_modeTile;
    ModeSpeedItem* m_speedTile;
};
