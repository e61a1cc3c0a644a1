/*
 * Answers clock and meter-data requests for a simulated multi-channel meter. The constructor
 * installs one handler on the device, and that handler shares a single State with the setters, so
 * a changed value appears in the next reply. A meter-data request is routed by its channel byte
 * first and its sub byte second; each accepted sub byte has its own layout after a common
 * three-byte header.
 */
#include "sim/SimThreePhaseMeter.h"

#include "link/Opcodes.h"

#include "sim/SimEnergyMeter.h"

// In the two-element arrays index 0 is summer and index 1 the rest of the year.
struct SimThreePhaseMeter::State {
    struct Channel {
        QVector<float> volts = {230.0f, 231.0f, 229.0f};
        QVector<float> amperes = {1.0f, 1.5f, 2.0f};
        QVector<float> watts = {230.0f, 345.0f, 460.0f};
        SimEnergyCounters counters;
    };
    QDateTime clock;
    int summerFirst = 6;
    int summerLast = 9;
    int rental = 12;
    int calculationType = 0;
    QByteArray unit = "EUR";
    QVector<float> tierPrices[2] = {{0.5f, 0.6f, 0.7f, 0.8f}, {0.4f, 0.5f, 0.6f, 0.7f}};
    QVector<float> timePrices[2] = {{0.3f, 0.2f, 0.1f, 0.05f}, {0.25f, 0.15f, 0.1f, 0.05f}};
    QVector<int> tierBounds[2] = {{200, 400, 600}, {150, 300, 500}};
    // Indexed from 0, as is the channel byte of a request; the public methods count from 1.
    QVector<Channel> channels;
};

namespace
{
// Writes exactly n floats: a short list is filled up with zeros and extra values are dropped, so
// the fields that follow keep their offsets.
void appendFloats(QByteArray& c, const QVector<float>& values, int n)
{
    for (int i = 0; i < n; ++i)
        SimEnergy::appendFloat(c, i < values.size() ? values[i] : 0.0f);
}

void appendWords(QByteArray& c, const QVector<int>& values)
{
    for (int i = 0; i < 3; ++i)
        SimEnergy::appendWord(c, i < values.size() ? values[i] : 0);
}
} // namespace

SimThreePhaseMeter::SimThreePhaseMeter(SimDevice& device, int channels) : d(std::make_shared<State>())
{
    // Bounds the count to 1..16 (0 gives 1, 20 gives 16). counters() relies on at least one
    // channel being there.
    d->channels.resize(qBound(1, channels, 16));
    // The handler captures the shared pointer, not this, so the state stays alive for it even
    // after the meter object is gone.
    std::shared_ptr<State> s = d;
    device.setHandler([s](const SimFrame& r, quint16& replyOpcode, QByteArray& c) {
        c.clear();
        if (r.opcode == Opcode::readDeviceTime) {
            replyOpcode = Opcode::reply(Opcode::readDeviceTime);
            c = SimEnergy::clockContent(s->clock);
            return true;
        }
        // The size check has to come before the two bytes are read below.
        if (r.opcode != Opcode::readMeterData || r.content.size() < 2)
            return false;
        const int index = quint8(r.content[0]);
        const quint8 sub = quint8(r.content[1]);
        if (index >= s->channels.size())
            return false;
        const State::Channel& ch = s->channels[index];
        replyOpcode = Opcode::reply(Opcode::readMeterData);
        c.append(char(index)).append(char(sub)).append(char(0xF8));
        if (sub == 0xBC) {
            c.append(QByteArray(3, '\0'));
            c.append(char(s->summerFirst)).append(char(s->summerLast));
            c.append(char(s->rental)).append(char(s->calculationType));
            // Always four bytes: "EUR" goes out as 45 55 52 FF, and a longer unit is cut.
            c.append(s->unit.leftJustified(4, char(0xFF), true));
            // The seasons are not laid out side by side: the summer bounds come before all prices,
            // the other season's bounds after the 26 zero bytes.
            appendWords(c, s->tierBounds[0]);
            appendFloats(c, s->timePrices[0], 4);
            appendFloats(c, s->timePrices[1], 4);
            appendFloats(c, s->tierPrices[0], 4);
            appendFloats(c, s->tierPrices[1], 4);
            c.append(QByteArray(26, '\0'));
            appendWords(c, s->tierBounds[1]);
            return true;
        }
        if (sub == 0x65) {
            appendFloats(c, ch.volts, 3);
            appendFloats(c, ch.amperes, 3);
            appendFloats(c, ch.watts, 3);
            return true;
        }
        // Decimal here: 103 selects counter block 3 and 115 block 15, thirteen blocks of five
        // values.
        if (sub >= 103 && sub <= 115) {
            appendFloats(c, ch.counters.block(sub - 100), 5);
            return true;
        }
        // The header is already in the content by now, so it is removed before the request is
        // refused.
        c.clear();
        return false;
    });
}

void SimThreePhaseMeter::setClock(const QDateTime& clock) { d->clock = clock; }

void SimThreePhaseMeter::setSummerRange(int firstMonth, int lastMonth)
{
    d->summerFirst = firstMonth;
    d->summerLast = lastMonth;
}

void SimThreePhaseMeter::setRental(int rental) { d->rental = rental; }
void SimThreePhaseMeter::setCalculationType(int type) { d->calculationType = type; }
void SimThreePhaseMeter::setPriceUnit(const QByteArray& unit) { d->unit = unit; }

void SimThreePhaseMeter::setTierPrices(int season, const QVector<float>& prices)
{
    // Any other season is ignored, which keeps the index inside the two-element array.
    if (season == 0 || season == 1)
        d->tierPrices[season] = prices;
}

void SimThreePhaseMeter::setTimePrices(int season, const QVector<float>& prices)
{
    if (season == 0 || season == 1)
        d->timePrices[season] = prices;
}

void SimThreePhaseMeter::setTierBounds(int season, const QVector<int>& bounds)
{
    if (season == 0 || season == 1)
        d->tierBounds[season] = bounds;
}

void SimThreePhaseMeter::setReadings(int channel, const QVector<float>& volts, const QVector<float>& amperes,
                                     const QVector<float>& watts)
{
    if (channel < 1 || channel > d->channels.size())
        return;
    State::Channel& ch = d->channels[channel - 1];
    ch.volts = volts;
    ch.amperes = amperes;
    ch.watts = watts;
}

SimEnergyCounters& SimThreePhaseMeter::counters(int channel)
{
    // Clamps where setReadings() ignores: with three channels, 0 gives the first and 9 the third.
    // The caller gets a reference into the shared state, so its changes reach later replies.
    const int i = qBound(1, channel, d->channels.size()) - 1;
    return d->channels[i].counters;
}
