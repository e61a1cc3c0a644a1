/*
 * Simulates an electricity meter by encoding shared state into reply bytes. The constructor
 * installs a handler on the device that holds the same State as the meter object, so a setter's
 * change shows in the next reply without any further call. SimEnergyCounters stores use per month
 * and adds it up only when a block is read. The helpers in SimEnergy fix the byte order and the
 * clock layout, and the energy panel uses them too.
 */
#include "sim/SimEnergyMeter.h"

#include "link/Opcodes.h"
#include "sim/SimClock.h"

#include <cstring>

// With these defaults the twelve totals add up to 4260, so block 3 reads 10000 + 4260 = 14260,
// block 4 leaves out this month's 300 and reads 13960, and block 15 is the bare base of 10000.
SimEnergyCounters::SimEnergyCounters()
{
    // A household-like default: 300-410 kWh a month, split over four time-of-use kinds.
    for (int m = 0; m < 12; ++m) {
        const float total = 300.0f + 10.0f * float(m);
        m_usage[m][0] = total;
        m_usage[m][1] = total * 0.4f;
        m_usage[m][2] = total * 0.3f;
        m_usage[m][3] = total * 0.2f;
        m_usage[m][4] = total * 0.1f;
    }
    const float base[5] = {10000.0f, 4000.0f, 3000.0f, 2000.0f, 1000.0f};
    std::memcpy(m_base, base, sizeof m_base);
}

void SimEnergyCounters::setMonthUsage(int back, float total, float kind1, float kind2, float kind3, float kind4)
{
    if (back < 0 || back > 11)
        return;
    const float v[5] = {total, kind1, kind2, kind3, kind4};
    std::memcpy(m_usage[back], v, sizeof v);
}

void SimEnergyCounters::setBase(float total, float kind1, float kind2, float kind3, float kind4)
{
    const float v[5] = {total, kind1, kind2, kind3, kind4};
    std::memcpy(m_base, v, sizeof v);
}

void SimEnergyCounters::setBlock(int block, const QVector<float>& counters)
{
    // Only a list of exactly five values takes effect in block(); with any other size the block is
    // computed. The other blocks do not follow a fixed one.
    if (block >= 3 && block <= 15)
        m_fixed[block - 3] = counters;
}

QVector<float> SimEnergyCounters::block(int block) const
{
    if (block < 3 || block > 15)
        return QVector<float>(5, 0.0f);
    if (m_fixed[block - 3].size() == 5)
        return m_fixed[block - 3];
    // Block 3 + m holds the counters at the start of month m, plus all use since.
    QVector<float> out(5);
    for (int i = 0; i < 5; ++i) {
        float v = m_base[i];
        // Block 15 starts at m = 12, so the loop adds nothing and the base remains.
        for (int m = block - 3; m < 12; ++m)
            v += m_usage[m][i];
        out[i] = v;
    }
    return out;
}

namespace SimEnergy
{
void appendFloat(QByteArray& out, float value)
{
    // Copying the bits and then shifting gives the same byte order on every host: 230.0f is
    // 0x43660000 and goes out as 43 66 00 00.
    quint32 v = 0;
    std::memcpy(&v, &value, sizeof v);
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

void appendWord(QByteArray& out, int value)
{
    out.append(char((value >> 8) & 0xFF)).append(char(value & 0xFF));
}

QByteArray clockContent(const QDateTime& clock)
{
    // Taken once, so that all fields belong to the same moment. A clock that was set stands still,
    // while an invalid one follows SimClock::now() at each request.
    const QDateTime t = clock.isValid() ? clock : SimClock::now();
    QByteArray c;
    c.append(char(0xF8));
    c.append(char(t.date().year() - 2000));
    c.append(char(t.date().month()));
    c.append(char(t.date().day()));
    c.append(char(t.time().hour()));
    c.append(char(t.time().minute()));
    c.append(char(t.time().second()));
    return c;
}
} // namespace SimEnergy

struct SimEnergyMeter::State {
    quint8 subnet = 0;
    quint8 device = 0;
    QDateTime clock;
    float volts = 230.0f;
    float amperes = 2.5f;
    float watts = 575.0f;
    QVector<Slot> tariff;
    SimEnergyCounters counters;
};

SimEnergyMeter::SimEnergyMeter(SimDevice& device) : d(std::make_shared<State>())
{
    d->subnet = device.subnet();
    d->device = device.device();
    d->tariff = {{1, 8, 0}, {2, 18, 0}, {3, 23, 0}};
    // The handler captures the State pointer and not `this`, which is what lets it outlive the
    // meter object.
    std::shared_ptr<State> s = d;
    // Only a true return means that replyOpcode and c hold a whole reply; the opcode is set before
    // the sub-command is known to be supported.
    device.setHandler([s](const SimFrame& r, quint16& replyOpcode, QByteArray& c) {
        c.clear();
        if (r.opcode == Opcode::readDeviceTime) {
            replyOpcode = Opcode::reply(Opcode::readDeviceTime);
            c = SimEnergy::clockContent(s->clock);
            return true;
        }
        if (r.opcode != Opcode::readMeterData || r.content.isEmpty())
            return false;
        replyOpcode = Opcode::reply(Opcode::readMeterData);
        const quint8 sub = quint8(r.content[0]);
        if (sub == 0x01) {
            c.append(char(0x01)).append(char(0xF8));
            SimEnergy::appendFloat(c, s->volts);
            SimEnergy::appendFloat(c, s->amperes);
            SimEnergy::appendFloat(c, s->watts);
            return true;
        }
        if (sub >= 3 && sub <= 15) {
            c.append(char(sub)).append(char(0xF8));
            for (float v : s->counters.block(sub))
                SimEnergy::appendFloat(c, v);
            return true;
        }
        if (sub == 0xC9) {
            c.append(char(0xC9)).append(char(0xF8));
            // The reply has a fixed 2 + 10 x 3 = 32 bytes: the three default slots fill nine of
            // them after the header and the other 21 are zeros.
            for (int i = 0; i < 10; ++i) {
                const Slot slot = i < s->tariff.size() ? s->tariff[i] : Slot();
                c.append(char(slot.kind)).append(char(slot.hour)).append(char(slot.minute));
            }
            return true;
        }
        return false;
    });
}

void SimEnergyMeter::setClock(const QDateTime& clock) { d->clock = clock; }

void SimEnergyMeter::setReadings(float volts, float amperes, float watts)
{
    d->volts = volts;
    d->amperes = amperes;
    d->watts = watts;
}

void SimEnergyMeter::setTariffSlots(const QVector<Slot>& table) { d->tariff = table.mid(0, 10); }

SimEnergyCounters& SimEnergyMeter::counters() { return d->counters; }

quint8 SimEnergyMeter::subnet() const { return d->subnet; }
quint8 SimEnergyMeter::device() const { return d->device; }
