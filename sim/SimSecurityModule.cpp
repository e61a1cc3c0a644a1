/*
 * Simulates a security module that keeps input states, area modes and an event log, and answers
 * requests about them. Log reading comes in long frames and everything else in the other kind, so
 * answer() splits on that first. Requests are counted before a planned drop can suppress the
 * reply, so the counters also show requests left unanswered. Log entries are 16 bytes each,
 * appended oldest first and sent newest first in pages.
 */
#include "sim/SimSecurityModule.h"

#include <QDateTime>

#include "sim/SimClock.h"

#include <memory>

#include "link/Opcodes.h"
#include "sim/SimDevice.h"

namespace
{
constexpr quint16 kReadMode = Opcode::readSecurityMode;
constexpr quint16 kSetMode = Opcode::setSecurityMode;
constexpr quint16 kSetPanic = Opcode::setSecurityPanic;
constexpr quint16 kReadInputs = Opcode::readInputStatus;
constexpr quint16 kReadLogs = Opcode::readSecurityLogs;
constexpr quint16 kInputReport = 0xDC22;
constexpr quint16 kZigbeeStatus = 0x0040;

// Highest byte first: 0x01020304 is appended as 01 02 03 04.
void put32(QByteArray& b, quint32 v)
{
    b.append(char(v >> 24));
    b.append(char(v >> 16));
    b.append(char(v >> 8));
    b.append(char(v));
}
} // namespace

SimSecurityModule::SimSecurityModule(Kind kind, int inputs) : m_kind(kind)
{
    for (int i = 0; i < inputs; ++i)
        m_states << 0;
}

SimSecurityModule& SimSecurityModule::attach(SimDevice& device, Kind kind, int inputs)
{
    // The local pointer ends with this function, so the returned reference is valid only as long
    // as the device keeps the model.
    auto model = std::make_shared<SimSecurityModule>(kind, inputs);
    device.addModel(model);
    return *model;
}

void SimSecurityModule::setInputState(int input, quint8 state)
{
    // Setting an input beyond the present count adds the ones between with state 0. An input below
    // 1 changes nothing.
    while (m_states.size() < input)
        m_states << 0;
    if (input >= 1)
        m_states[input - 1] = state;
}

quint8 SimSecurityModule::inputState(int input) const
{
    return input >= 1 && input <= m_states.size() ? m_states[input - 1] : 0;
}

void SimSecurityModule::addModeRequest(quint8 first, quint8 second, quint8 mode, quint32 time)
{
    QByteArray e;
    e.append(char(0x20));
    e.append(char(first));
    e.append(char(second));
    e.append(char(mode));
    // Eight zero bytes bring the entry to 4 + 8 + 4 = 16 bytes, the same size as a zone event.
    e.append(QByteArray(8, '\0'));
    put32(e, time);
    m_log << e;
}

void SimSecurityModule::addZoneEvent(const QByteArray& zoneName, quint8 state, quint32 time)
{
    QByteArray e;
    // The low four bits hold the state, so state 2 gives 0x12; higher bits of the state are lost.
    e.append(char(0x10 | (state & 0x0F)));
    e.append(char(0));
    QByteArray name = zoneName.left(10);
    // The name takes exactly 10 bytes, cut or filled with zeros, so that the time always starts at
    // byte 12.
    name.append(QByteArray(10 - name.size(), '\0'));
    e.append(name);
    put32(e, time);
    m_log << e;
}

void SimSecurityModule::addRawEntry(const QByteArray& sixteenBytes)
{
    // Cut or filled to 16 bytes, because pages join entries without separators and a different
    // length would shift those after it.
    QByteArray e = sixteenBytes.left(16);
    e.append(QByteArray(16 - e.size(), '\0'));
    m_log << e;
}

void SimSecurityModule::addDemoLog(int n)
{
    const quint32 now = quint32(SimClock::now().toSecsSinceEpoch());
    static const quint8 modes[] = {1, 2, 3, 6};
    for (int i = 0; i < n; ++i) {
        // Times rise in steps of 600 seconds to match the oldest-first log: with n = 3 the entries
        // lie 1800, 1200 and 600 seconds in the past.
        const quint32 time = now - quint32(600 * (n - i));
        if (i % 2 == 0)
            addModeRequest(1, quint8(i % 4 + 1), modes[(i / 2) % 4], time);
        else
            addZoneEvent(QByteArray("Zone ") + QByteArray::number(i % 8 + 1), quint8(i % 3), time);
    }
}

int SimSecurityModule::pageCount() const
{
    if (m_claimedCount > 0)
        return m_claimedCount;
    // Rounds up and adds one: 12 entries at 5 per page give 3 + 1 = 4, where page 4 has no
    // entries. An empty log counts one page. A claimed count above 0 replaces this without
    // changing what the pages hold.
    return (m_log.size() + m_perPage - 1) / m_perPage + 1;
}

QByteArray SimSecurityModule::pageEntries(int page) const
{
    QByteArray out;
    if (page < 1)
        return out;
    // In this mode every page from 1 up is full, whatever the log or page count says. Adding page
    // * m_perPage + i gives each entry its own time.
    if (m_fillEveryPage) {
        const quint32 base = 1700000000;
        for (int i = 0; i < m_perPage; ++i) {
            QByteArray e;
            e.append(char(0x10));
            e.append(char(0));
            e.append(QByteArray("Zone").leftJustified(10, '\0'));
            put32(e, base + quint32(page * m_perPage + i));
            out.append(e);
        }
        return out;
    }
    // Newest first: page 1 holds the last m_perPage entries.
    const int first = (page - 1) * m_perPage;
    // Counts back from the end of the log: with 12 entries at 5 per page, page 3 starts at 10 and
    // returns indexes 1 and 0, then stops.
    for (int i = first; i < first + m_perPage && i < m_log.size(); ++i)
        out.append(m_log[m_log.size() - 1 - i]);
    return out;
}

QByteArray SimSecurityModule::logPageContent(int page) const
{
    // Eight bytes come before the entries: 04 01, the page and the page count with the high byte
    // first, and two zeros.
    QByteArray c;
    c.append(char(0x04));
    c.append(char(0x01));
    c.append(char(page >> 8));
    c.append(char(page));
    const int count = pageCount();
    c.append(char(count >> 8));
    c.append(char(count));
    c.append(char(0));
    c.append(char(0));
    c.append(pageEntries(page));
    return c;
}

void SimSecurityModule::clearCounters()
{
    // Only the record of requests is cleared; area modes, the log, input states and pending drops
    // stay.
    m_requests.clear();
    m_pagesAsked.clear();
    m_panics.clear();
    m_panicFlags.clear();
}

bool SimSecurityModule::dropped(quint16 opcode)
{
    // Each call that returns true uses up one planned drop for this opcode. find() avoids adding
    // an entry for opcodes that have none.
    auto it = m_drops.find(opcode);
    if (it == m_drops.end() || it.value() <= 0)
        return false;
    --it.value();
    return true;
}

QByteArray SimSecurityModule::wiredStatus(bool withMarker) const
{
    QByteArray c;
    if (withMarker)
        c.append(char(0xF8));
    // All input numbers come first, then all states: states 0 and 2 give 02 01 02 00 02. The read
    // reply puts F8 in front, the unasked report does not.
    c.append(char(m_states.size()));
    for (int i = 0; i < m_states.size(); ++i)
        c.append(char(i + 1));
    for (quint8 s : m_states)
        c.append(char(s));
    return c;
}

QByteArray SimSecurityModule::zigbeeStatus() const
{
    QByteArray c(2, '\0');
    c.append(char(m_states.size()));
    for (int i = 0; i < m_states.size(); ++i) {
        // Number and state alternate here, unlike the wired layout: states 0 and 2 give 00 00 02
        // 01 00 02 02.
        c.append(char(i + 1));
        c.append(char(m_states[i]));
    }
    return c;
}

QByteArray SimSecurityModule::inputReportFrame(const SimDevice& device, quint8 targetSubnet,
                                               quint8 targetDevice) const
{
    return SimFrame::command(SimFrame::hostBytes(QHostAddress(QHostAddress::LocalHost)), device.subnet(),
                             device.device(), device.deviceType(), kInputReport, targetSubnet, targetDevice,
                             wiredStatus(false));
}

QByteArray SimSecurityModule::zigbeeStatusFrame(const SimDevice& device, quint8 targetSubnet,
                                                quint8 targetDevice) const
{
    return SimFrame::command(SimFrame::hostBytes(QHostAddress(QHostAddress::LocalHost)), device.subnet(),
                             device.device(), device.deviceType(), kZigbeeStatus, targetSubnet, targetDevice,
                             zigbeeStatus());
}

bool SimSecurityModule::answer(const SimFrame& request, quint16& replyOpcode, QByteArray& content)
{
    const QByteArray& c = request.content;
    const quint16 op = request.opcode;
    if (request.kind == SimFrame::Long) {
        if (op != kReadLogs || c.size() < 6)
            return false;
        ++m_requests[op];
        const int page = (quint8(c[2]) << 8) | quint8(c[3]);
        m_pagesAsked << page;
        // A lost page is tested first, so it never uses up a planned drop.
        if (m_lostPages.contains(page) || dropped(op))
            return false;
        replyOpcode = quint16(op + 1);
        content = logPageContent(page);
        return true;
    }
    switch (op) {
    case kReadMode:
    case kSetMode:
    case kSetPanic:
    case kReadInputs:
        break;
    default:
        return false;
    }
    ++m_requests[op];
    if (dropped(op))
        return false;
    if (op == kReadInputs) {
        // A Zigbee module replies with its own status opcode, while the other replies use the
        // request's opcode plus one.
        if (m_kind == Zigbee) {
            replyOpcode = kZigbeeStatus;
            content = zigbeeStatus();
        } else {
            replyOpcode = quint16(op + 1);
            content = wiredStatus(true);
        }
        return true;
    }
    if (c.isEmpty())
        return false;
    const int area = quint8(c[0]);
    if (op == kSetMode) {
        if (c.size() < 2)
            return false;
        // A preset answer replaces the requested mode: if area 1 is preset to 2, a request for 3
        // stores 2. Without a preset, -1 lets the requested mode through.
        const int answer = m_modeAnswers.value(area, -1);
        m_modes[area] = answer >= 0 ? answer : quint8(c[1]);
    } else if (op == kSetPanic) {
        if (c.size() < 3)
            return false;
        m_panics[area] = quint8(c[1]);
        m_panicFlags[area] = quint8(c[2]);
        // Panic value 4 also becomes the area's mode; other values are recorded only as a panic.
        if (quint8(c[1]) == 4)
            m_modes[area] = 4;
        content.append(char(area));
        content.append(c[1]);
        replyOpcode = quint16(op + 1);
        return true;
    }
    // Reached by both reading and setting a mode. The bytes are appended, so content must be empty
    // on entry.
    replyOpcode = quint16(op + 1);
    content.append(char(area));
    content.append(char(mode(area)));
    return true;
}
