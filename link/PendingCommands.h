#pragma once

// The commands that are repeated until their device confirms them, one per target at a time.
// A target is a bus address with the unit a command reaches there: a light channel (a pump is
// one too), a scene area, an air conditioner, a floor-heating channel, a security area, a
// schedule. Whoever starts a command for a target claims it; that ends the command that held
// it before, whichever tile or page sends it, before the new command's first frame goes out.
// Closing a project (signalsProjectClosing of gl_socket) clears the register; every owner ends
// its own command on that signal.

#include <QHash>
#include <QList>
#include <QVector>
#include <functional>

struct CommandTarget
{
    enum Kind : quint8 {
        LightChannel,
        SceneArea,
        AirConditioner,
        FloorHeat,
        SecurityArea,
        LightSchedule,
        ClimateSchedule
    };

    quint8 subnet = 0;
    quint8 device = 0;
    Kind kind = LightChannel;
    int unit = 0;

    CommandTarget() = default;
    CommandTarget(int s, int d, Kind k, int u) : subnet(quint8(s)), device(quint8(d)), kind(k), unit(u) {}
    // Every floor-heating channel from 2 on takes the same frames, which name no channel.
    static CommandTarget floorHeat(int s, int d, int channel)
    {
        return {s, d, FloorHeat, channel >= 2 ? 2 : channel};
    }
    bool operator==(const CommandTarget& o) const
    {
        return subnet == o.subnet && device == o.device && kind == o.kind && unit == o.unit;
    }
    bool operator!=(const CommandTarget& o) const { return !(*this == o); }
    quint64 key() const
    {
        return (quint64(subnet) << 48) | (quint64(device) << 40) | (quint64(kind) << 32) | quint32(unit);
    }
};

class PendingCommands
{
public:
    using End = std::function<void()>;

    static PendingCommands& instance();

    // `owner` starts a command for `targets`: every other owner holding one of them is ended now
    // (its `end` runs, once). The owner's earlier claim is replaced.
    void claim(const void* owner, const QVector<CommandTarget>& targets, End end);
    // Ends the commands that hold any of `targets` without taking them (a frame sent once).
    void supersede(const QVector<CommandTarget>& targets);
    // The owner's command is over, or the owner is gone.
    void release(const void* owner);
    // Forgets every command: the project is closed, and each owner ends its own then (on
    // signalsProjectClosing), without the ends a newer command runs, which may start a poll.
    void clear();

    // How many commands were started for target: a frame made ready for it before the count
    // changed is older than the newest command and is not sent.
    quint64 claims(const CommandTarget& target) const { return m_claims.value(target.key()); }

private:
    PendingCommands();

    struct Holder
    {
        const void* owner = nullptr;
        QVector<CommandTarget> targets;
        End end;
    };
    // Takes out every holder (but `except`) of one of targets and returns their ends.
    QList<End> takeHolders(const QVector<CommandTarget>& targets, const void* except);

    QList<Holder> m_holders;
    QHash<quint64, quint64> m_claims;
};
