#pragma once

// Channels of a device that keep energy data: per channel a ratio, today's count and the
// counts of past days and months. Answers 0x2024 [34] with the power of every channel
// (0x2025 [34 status n, n ratios, n today counts]) and 0x2024 [30|32 c 00] with the day or
// month records of channel c + 1 (0x2025 [30|32 c status, 4 bytes, m, m records of 7 bytes]).

#include <QDate>
#include <QVector>

#include "sim/SimModel.h"

class SimDevice;

class SimEnergyChannels : public SimModel
{
public:
    struct Record {
        quint8 tag = 0;
        quint32 time = 0; // seconds since 1970-01-01 UTC
        quint16 value = 0;
    };
    struct Channel {
        quint16 ratio = 100;
        quint16 today = 0;
        QVector<Record> days;   // answered to 0x30
        QVector<Record> months; // answered to 0x32
    };

    explicit SimEnergyChannels(int channels);
    // Adds channels 1..n to the device (or resizes the ones it has).
    static SimEnergyChannels& attach(SimDevice& device, int channels);

    int channels() const { return m_channels.size(); }
    void resize(int channels);
    // Channel 1..n; any other number gives a scratch channel.
    Channel& channel(int number);
    // Status byte of every reply (0xF8 OK).
    void setStatus(quint8 status) { m_status = status; }

    // Fills every channel with the 29 days before `today` and the 11 months before its month,
    // each record at local noon of its day (the 1st for months), and a count for today.
    void fillSample(const QDate& today);
    // Local noon of the day, as a record time.
    static quint32 timeOf(const QDate& day);

    int powerRequests() const { return m_powerRequests; }
    int dayRequests() const { return m_dayRequests; }
    int monthRequests() const { return m_monthRequests; }

    QByteArray powerContent() const;
    QByteArray recordsContent(quint8 subCommand, int channelIndex) const;

    bool answer(const SimFrame& request, quint16& replyOpcode, QByteArray& content) override;

private:
    QVector<Channel> m_channels;
    Channel m_scratch;
    quint8 m_status = 0xF8;
    int m_powerRequests = 0;
    int m_dayRequests = 0;
    int m_monthRequests = 0;
};
