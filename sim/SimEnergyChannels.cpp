/*
 * Keeps energy channels in memory and turns them into the bytes of power, day and month replies.
 * attach puts one model on a device, fillSample or the reference from channel() gives it data, and
 * answer picks the reply builder by the first content byte. Channel numbers start at 1 in the C++
 * calls but at 0 in requests. The caps on channels and records keep a reply within the one-byte
 * length of a command frame.
 */
#include "sim/SimEnergyChannels.h"

#include <QDateTime>
#include <memory>

#include "link/Opcodes.h"
#include "sim/SimDevice.h"

namespace
{
constexpr quint16 kExtendedCommand = Opcode::extendedCommand;
constexpr quint16 kExtendedReply = Opcode::extendedCommandReply;
constexpr quint8 kPower = 0x34;
constexpr quint8 kDays = 0x30;
constexpr quint8 kMonths = 0x32;
constexpr int kMaxRecords = 33; // 8 + 7 x 33 bytes fit a frame's content

void put16(QByteArray& b, int v)
{
    b.append(char((v >> 8) & 0xFF));
    b.append(char(v & 0xFF));
}
} // namespace

SimEnergyChannels::SimEnergyChannels(int channels)
{
    resize(channels);
}

SimEnergyChannels& SimEnergyChannels::attach(SimDevice& device, int channels)
{
    if (SimEnergyChannels* model = device.findModel<SimEnergyChannels>()) {
        model->resize(channels);
        return *model;
    }
    auto model = std::make_shared<SimEnergyChannels>(channels);
    device.addModel(model);
    return *model;
}

void SimEnergyChannels::resize(int channels)
{
    // At 60 channels the power reply has 3 + 4 x 60 = 243 bytes, or 254 with the 11 a command
    // frame adds; 61 channels would give 258, too much for its length byte. Channels that remain
    // keep their data, but references from channel() must be fetched again.
    m_channels.resize(qBound(0, channels, 60));
}

SimEnergyChannels::Channel& SimEnergyChannels::channel(int number)
{
    if (number < 1 || number > m_channels.size())
        return m_scratch;
    return m_channels[number - 1];
}

quint32 SimEnergyChannels::timeOf(const QDate& day)
{
    return quint32(QDateTime(day, QTime(12, 0)).toSecsSinceEpoch());
}

void SimEnergyChannels::fillSample(const QDate& today)
{
    for (int c = 0; c < m_channels.size(); ++c) {
        Channel& ch = m_channels[c];
        ch.days.clear();
        ch.months.clear();
        // Oldest first: channel 1 (c = 0) starts with 300 + 60 x (29 % 7) = 360.
        for (int back = 29; back >= 1; --back)
            ch.days.append({0, timeOf(today.addDays(-back)), quint16(300 + 60 * ((back + c) % 7))});
        // Counting from the 1st matters, since addMonths from the 31st would be cut to the last
        // day of a shorter month.
        const QDate first(today.year(), today.month(), 1);
        for (int back = 11; back >= 1; --back)
            ch.months.append({0, timeOf(first.addMonths(-back)), quint16(9000 + 600 * ((back + c) % 5))});
        ch.today = quint16(240 + 60 * c);
    }
}

QByteArray SimEnergyChannels::powerContent() const
{
    QByteArray c;
    c.append(char(kPower));
    c.append(char(m_status));
    c.append(char(m_channels.size()));
    for (const Channel& ch : m_channels)
        put16(c, ch.ratio);
    for (const Channel& ch : m_channels)
        put16(c, ch.today);
    return c;
}

QByteArray SimEnergyChannels::recordsContent(quint8 subCommand, int channelIndex) const
{
    QByteArray c;
    c.append(char(subCommand));
    c.append(char(channelIndex));
    const bool known = channelIndex >= 0 && channelIndex < m_channels.size();
    c.append(char(known ? m_status : 0xF5));
    c.append(QByteArray(4, '\0'));
    if (!known) {
        c.append('\0');
        return c;
    }
    const Channel& ch = m_channels[channelIndex];
    const QVector<Record>& records = subCommand == kMonths ? ch.months : ch.days;
    // The list is cut at its end, so with oldest-first data the newest records drop out beyond 33.
    const int m = qMin(records.size(), kMaxRecords);
    c.append(char(m));
    for (int i = 0; i < m; ++i) {
        const Record& r = records[i];
        c.append(char(r.tag));
        put16(c, int(r.time >> 16));
        put16(c, int(r.time & 0xFFFF));
        put16(c, r.value);
    }
    return c;
}

bool SimEnergyChannels::answer(const SimFrame& request, quint16& replyOpcode, QByteArray& content)
{
    if (request.opcode != kExtendedCommand || request.content.isEmpty())
        return false;
    const quint8 sub = quint8(request.content[0]);
    if (sub == kPower) {
        ++m_powerRequests;
        replyOpcode = kExtendedReply;
        content = powerContent();
        return true;
    }
    // Requests for an unknown channel are counted too and get the 0xF5 reply with no records.
    if ((sub == kDays || sub == kMonths) && request.content.size() >= 2) {
        ++(sub == kDays ? m_dayRequests : m_monthRequests);
        replyOpcode = kExtendedReply;
        content = recordsContent(sub, quint8(request.content[1]));
        return true;
    }
    return false;
}
