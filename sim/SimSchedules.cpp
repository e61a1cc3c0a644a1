/*
 * Puts a schedule store in front of a device's existing handler and serves paged reads and writes
 * of its entries over extended commands. Requests it does not recognise go on to the earlier
 * handler. The handler and the SimSchedules object share one State, so entries set from code are
 * read on the bus, and entries written on the bus come back from entries(). Counters in that state
 * make a set number of writes go unacknowledged or change nothing.
 */
#include "sim/SimSchedules.h"

#include "link/Opcodes.h"

#include "sim/SimDevice.h"

namespace {

int key(const SimSchedules::Entry& e)
{
    // Unique for each channel and number, as number stays below 256: channel 2, number 5 gives
    // 517. The maps sort by this key, so pages run by channel and then number, and a second entry
    // with the same pair replaces the first.
    return e.channel * 256 + e.number;
}

void appendAcEntry(QByteArray& c, const SimSchedules::Entry& e)
{
    c.append(char(e.channel)).append(char(e.number)).append(char(e.action)).append(char(e.timeType));
    c.append(char(e.timeRelation)).append(char(e.minutes >> 8)).append(char(e.minutes & 0xFF));
    c.append(char(e.weekDays)).append(char(e.state)).append(char(e.temperature));
}

// A plain entry takes 9 bytes. With hsb the action byte is left out and hue and saturation are
// added, making 10; the write branch for 0x23 reads the same layout.
void appendLightEntry(QByteArray& c, const SimSchedules::Entry& e, bool hsb)
{
    c.append(char(e.channel)).append(char(e.number));
    if (!hsb)
        c.append(char(e.action));
    c.append(char(e.timeType)).append(char(e.timeRelation));
    c.append(char(e.minutes >> 8)).append(char(e.minutes & 0xFF));
    c.append(char(e.weekDays)).append(char(e.state));
    if (hsb)
        c.append(char(e.hue)).append(char(e.saturation));
}

// Reads past the end give 0 instead of failing; a negative index is not checked.
quint8 at(const QByteArray& b, int i)
{
    return i < b.size() ? quint8(b[i]) : 0;
}

} // namespace

bool SimSchedules::takesWrite(State& state)
{
    // Each call uses up one ignored write, so it must be called just once per write request.
    if (state.ignoreWrites <= 0)
        return true;
    --state.ignoreWrites;
    return false;
}

bool SimSchedules::Entry::operator==(const Entry& o) const
{
    return channel == o.channel && number == o.number && action == o.action && timeType == o.timeType
        && timeRelation == o.timeRelation && minutes == o.minutes && weekDays == o.weekDays && state == o.state
        && temperature == o.temperature && hue == o.hue && saturation == o.saturation;
}

SimSchedules::SimSchedules(SimDevice& device) : m_state(std::make_shared<State>())
{
    std::shared_ptr<State> state = m_state;
    // Fetched before setHandler replaces it; otherwise the earlier handler could not be called any
    // more.
    SimDevice::Handler previous = device.handler();
    device.setHandler([state, previous](const SimFrame& request, quint16& replyOpcode, QByteArray& content) {
        const QByteArray& in = request.content;
        // The unit is answered once either family has a map, even an empty one; without one the
        // request falls through to the earlier handler.
        if (request.opcode == Opcode::readTemperatureUnit && (state->entries.contains(AirConditioner) || state->entries.contains(FloorHeat))) {
            replyOpcode = Opcode::reply(Opcode::readTemperatureUnit);
            content = QByteArray(1, char(state->unit));
            return true;
        }
        if (request.opcode != Opcode::extendedCommand || in.isEmpty())
            return previous ? previous(request, replyOpcode, content) : false;
        const quint8 sub = quint8(in[0]);
        replyOpcode = Opcode::extendedCommandReply;
        if ((sub == 0x28 || sub == 0x2A) && in.size() >= 3) {
            const int family = sub == 0x28 ? AirConditioner : FloorHeat;
            const quint8 channel = quint8(in[1]);
            const int page = quint8(in[2]);
            QList<Entry> list;
            for (const Entry& e : state->entries.value(family)) {
                if (e.channel == channel)
                    list.append(e);
            }
            // Rounds up, with at least one page: 7 entries at 3 per page give (7 + 2) / 3 = 3
            // pages. Pages count from 0, so page 2 starts at entry 6 and holds one; a page past
            // the end comes back with no entries. setPerPage keeps the divisor at 1 or more.
            const int pages = qMax(1, (list.size() + state->perPage - 1) / state->perPage);
            const QList<Entry> part = list.mid(page * state->perPage, state->perPage);
            content.clear();
            content.append(char(sub)).append(char(channel)).append(char(0xF8)).append(char(0x00));
            content.append(char(state->maxCount)).append(char(page)).append(char(pages)).append(char(part.size()));
            for (const Entry& e : part)
                appendAcEntry(content, e);
            return true;
        }
        // The entry occupies bytes 4 to 13, hence at least 14 bytes. Bytes 1 to 3 are not read.
        if ((sub == 0x29 || sub == 0x2B) && in.size() >= 14) {
            const int family = sub == 0x29 ? AirConditioner : FloorHeat;
            ++state->writes;
            Entry e;
            e.channel = at(in, 4);
            e.number = at(in, 5);
            e.action = at(in, 6);
            e.timeType = at(in, 7);
            e.timeRelation = at(in, 8);
            e.minutes = quint16(at(in, 9) << 8 | at(in, 10));
            e.weekDays = at(in, 11);
            e.state = at(in, 12);
            e.temperature = at(in, 13);
            if (takesWrite(*state)) {
                // Action 0xFF removes the entry with this channel and number; any other action
                // adds or replaces it.
                if (e.action == 0xFF)
                    state->entries[family].remove(key(e));
                else
                    state->entries[family][key(e)] = e;
            }
            // Checked after the entry is stored, so an unacknowledged write has still changed the
            // schedule. When ignored writes are pending too, one request uses up both counters.
            if (state->dropAcks > 0) {
                --state->dropAcks;
                return false;
            }
            content = QByteArray();
            content.append(char(sub)).append(char(e.channel)).append(char(0xF8));
            return true;
        }
        if (sub == 0x22 && in.size() >= 3) {
            const int page = quint8(in[2]);
            const QList<Entry> list = state->entries.value(Light).values();
            const int pages = qMax(1, (list.size() + state->perPage - 1) / state->perPage);
            const QList<Entry> part = list.mid(page * state->perPage, state->perPage);
            content.clear();
            content.append(char(0x22)).append(char(0xFF)).append(char(0xF8)).append(char(0)).append(char(0));
            content.append(char(page)).append(char(pages)).append(char(part.size()));
            for (const Entry& e : part)
                appendLightEntry(content, e, state->hsb);
            return true;
        }
        if (sub == 0x23 && in.size() >= 4) {
            ++state->writes;
            // An ignored write gets a count of 0, which skips the loop but still reaches the
            // acknowledgement.
            const int count = takesWrite(*state) ? quint8(in[3]) : 0;
            const int size = state->hsb ? 10 : 9;
            // Stops at the first entry that does not fit completely: a count of 3 with 22 bytes of
            // 9-byte entries stores two, since 4 + 9 * 2 = 22.
            for (int k = 0; k < count && 4 + size * (k + 1) <= in.size(); ++k) {
                const int p = 4 + size * k;
                Entry e;
                e.channel = at(in, p);
                e.number = at(in, p + 1);
                int q = p + 2;
                // HSB entries carry no action byte, so q stays where it is and the next byte is
                // read as the time type.
                e.action = state->hsb ? 0 : at(in, q++);
                e.timeType = at(in, q++);
                e.timeRelation = at(in, q++);
                e.minutes = quint16(at(in, q) << 8 | at(in, q + 1));
                q += 2;
                e.weekDays = at(in, q++);
                e.state = at(in, q++);
                if (state->hsb) {
                    e.hue = at(in, q++);
                    e.saturation = at(in, q++);
                }
                // Light entries are only added or replaced here; an action of 0xFF is stored like
                // any other.
                state->entries[Light][key(e)] = e;
            }
            if (state->dropAcks > 0) {
                --state->dropAcks;
                return false;
            }
            content = QByteArray();
            content.append(char(0x23)).append(char(0x00)).append(char(0xF8));
            return true;
        }
        return previous ? previous(request, replyOpcode, content) : false;
    });
}

void SimSchedules::setEntries(Family family, const QList<Entry>& entries)
{
    // operator[] creates the family's map even for an empty list, which is enough to make the
    // device answer the temperature unit request.
    QMap<int, Entry>& map = m_state->entries[family];
    map.clear();
    for (const Entry& e : entries)
        map[key(e)] = e;
}

QList<SimSchedules::Entry> SimSchedules::entries(Family family) const
{
    // The entries come in key order, not in the order they were set; a family never set gives an
    // empty list.
    return m_state->entries.value(family).values();
}
