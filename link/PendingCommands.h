#pragma once

// The commands that are repeated until their device confirms them, one per target at a time.
// A target is a bus address with the unit a command reaches there: a light channel (a pump is
// one too), a scene area, an air conditioner, a floor-heating channel, a security area, a
// schedule. Whoever starts a command for a target claims it; that ends the command that held
// it before, whichever tile or page sends it, before the new command's first frame goes out.
// Closing a project (signalsProjectClosing of gl_socket) clears the register; every owner ends
// its own command on that signal.
//
// Each target of a command carries the value the command sets there. A command ended by a newer
// one after it had sent a frame may still be answered: for a short window its value counts as a
// late answer, and answer() tells a running command's confirmation from such a late answer and
// from the device's own state. A command that ended otherwise without the device confirming its
// value (the device told another value, or it gave up) may be answered late too: while no newer
// command is started there, answersEndedCommand() tells such an answer.

#include "store/Records.h"

#include <QElapsedTimer>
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
    // The two frames of a floor-heating channel: each is a target of its own.
    enum FloorHeatPart { FloorHeatPower = 0, FloorHeatSetPoint = 1 };
    // Every floor-heating channel from 2 on takes the same frames, which name no channel.
    static CommandTarget floorHeat(int s, int d, int channel, FloorHeatPart part)
    {
        return {s, d, FloorHeat, ((channel >= 2 ? 2 : channel) << 1) | int(part)};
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

// A target and the value a command sets there (composite states packed into one number;
// equal states give equal values).
struct CommandPart
{
    CommandTarget target;
    quint64 value = 0;
    bool answered = false; // the device answered it (set by the register)
};

// The value of a colour light's command: brightness, hue and saturation, a byte each.
inline quint64 colourLightValue(int brightness, int hue, int saturation)
{
    return (quint64(quint8(brightness)) << 16) | (quint64(quint8(hue)) << 8) | quint8(saturation);
}
// The brightness, hue and saturation of such a value.
inline void colourLightParts(quint64 value, int& brightness, int& hue, int& saturation)
{
    brightness = quint8(value >> 16);
    hue = quint8(value >> 8);
    saturation = quint8(value);
}

// The value of an air conditioner's whole state: power, mode, speed and the cool, heat and auto
// set points, a byte each.
inline quint64 airConditionerValue(int status, int mode, int speed, int cool, int heat, int autoPoint)
{
    return (quint64(quint8(status)) << 40) | (quint64(quint8(mode)) << 32) | (quint64(quint8(speed)) << 24)
           | (quint64(quint8(cool)) << 16) | (quint64(quint8(heat)) << 8) | quint8(autoPoint);
}
inline quint64 airConditionerValue(const airConditioner& a)
{
    return airConditionerValue(a.status, a.mode, a.speed, a.current_cool_temperature, a.current_heat_temperature,
                               a.current_auto_temperature);
}
// The fields of such a value, written into the record.
inline void applyAirConditionerValue(quint64 value, airConditioner& a)
{
    a.status = quint8(value >> 40);
    a.mode = quint8(value >> 32);
    a.speed = quint8(value >> 24);
    a.current_cool_temperature = quint8(value >> 16);
    a.current_heat_temperature = quint8(value >> 8);
    a.current_auto_temperature = quint8(value);
}

class PendingCommands
{
public:
    using End = std::function<void()>;
    // `taken`: the owner's targets a newer command took; `whole`: nothing is left to the owner.
    using PartsEnd = std::function<void(const QVector<CommandTarget>& taken, bool whole)>;
    // What a confirmation of a target tells the owner of a running command.
    enum class Answer {
        Running, // the value the owner's command sets: it is confirmed
        Late,    // the value of a command a newer one ended, answered late: the owner goes on
        State    // anything else: the device's state, which ends the owner's command there
    };

    static PendingCommands& instance();

    // `owner` starts a command for `targets`: every other owner holding one of them is ended now
    // (its `end` runs, once). The owner's earlier claim is replaced.
    void claim(const void* owner, const QVector<CommandTarget>& targets, End end);
    // The same with the values set: a holder that loses only some of its targets keeps the rest
    // and learns which were taken; its end runs with `whole` once nothing is left.
    void claim(const void* owner, const QVector<CommandPart>& parts, PartsEnd end);
    // A frame of the owner's command went out: once ended by a newer command, it may be answered.
    void markSent(const void* owner);
    // Ends the commands that hold any of `targets` without taking them (a frame sent once).
    void supersede(const QVector<CommandTarget>& targets);
    // The same for a frame that sets `part` and goes out now: its answer may come late.
    void supersede(const CommandPart& part);
    // The owner's command is over, or the owner is gone.
    void release(const void* owner);
    // A confirmation of `value` for `target`: true when it may answer the newest command there,
    // which went out within two late windows and is over there without the device confirming
    // that value (another value was confirmed, while the command may go on with other targets;
    // it gave up, or its owner let it go). Such an answer tells no state.
    bool answersEndedCommand(const CommandTarget& target, quint64 value);
    // A confirmation of `value` for `target` while the owner's command runs. Unless it is Late,
    // it answers the owner's command there: only a command ended before its answer is answered
    // late.
    Answer answer(const void* owner, const CommandTarget& target, quint64 value);
    // The value the command holding `target` sets there, whoever started it; false when no
    // command holds it.
    bool running(const CommandTarget& target, quint64& value) const;
    // Test seam: how long an ended command may still be answered (2500 ms).
    static void setLateWindow(int ms);
    static int lateWindow();
    // Test seam: the clock the window is measured on, in milliseconds (a steady clock; an empty
    // function gives it back).
    static void setClock(std::function<qint64()> now);
    // That clock's time now.
    qint64 now() const;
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
        QVector<CommandPart> parts;
        PartsEnd end;
        bool sent = false;
        bool endsWhole = false; // any target taken ends it (a claim without values)
        qint64 sentAt = 0; // its newest frame
    };
    struct Ended
    {
        quint64 key = 0;
        quint64 value = 0;
        qint64 at = 0;
    };
    // Takes the targets from every holder (but `except`) and returns the ends to run.
    QList<std::function<void()>> takeTargets(const QVector<CommandTarget>& targets, const void* except);
    // The values of a holder's parts among `targets` may be answered late.
    void rememberEnded(const Holder& holder, const QVector<CommandTarget>& targets);
    void remember(const CommandPart& part);
    void forgetExpired();
    // A part of a command sent at `sentAt` ended without its value confirmed.
    void rememberUnconfirmed(const CommandPart& part, qint64 sentAt);
    // A newer command for the targets: what ended there unconfirmed is no longer the newest.
    void forgetUnconfirmed(const QVector<CommandTarget>& targets);
    void add(const void* owner, const QVector<CommandPart>& parts, PartsEnd end, bool endsWhole);

    QList<Holder> m_holders;
    QHash<quint64, quint64> m_claims;
    QList<Ended> m_ended;
    QList<Ended> m_unconfirmed; // `at` the command's newest frame
    QElapsedTimer m_clock;
};
