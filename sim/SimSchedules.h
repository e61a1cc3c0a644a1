#pragma once

// Week schedules kept by a simulated device: air-conditioner, floor-heating and light entries,
// answered on 0x2024 (read count and pages, write with acknowledgement) and the temperature unit
// on 0xE120. Attaches to a device in front of any handler it already has.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <memory>

class SimDevice;

class SimSchedules
{
public:
    enum Family { AirConditioner = 0, FloorHeat = 1, Light = 2 };

    // One entry as the device keeps it.
    struct Entry {
        quint8 channel = 0; // 0-based
        quint8 number = 0;
        quint8 action = 0x80;
        quint8 timeType = 1;
        quint8 timeRelation = 1;
        quint16 minutes = 0;
        quint8 weekDays = 0;
        quint8 state = 0;
        quint8 temperature = 0;
        quint8 hue = 0;
        quint8 saturation = 0;
        bool operator==(const Entry& o) const;
    };

    explicit SimSchedules(SimDevice& device);

    void setEntries(Family family, const QList<Entry>& entries);
    QList<Entry> entries(Family family) const;
    void setMaxCount(int count) { m_state->maxCount = count; }
    void setPerPage(int count) { m_state->perPage = count > 0 ? count : 1; }
    void setTemperatureUnit(int unit) { m_state->unit = unit; }
    // Light entries of 10 bytes (brightness, hue, saturation) instead of 9.
    void setHsbLight(bool hsb) { m_state->hsb = hsb; }
    // The next n write requests are taken but not acknowledged.
    void dropAcknowledgements(int n) { m_state->dropAcks = n; }
    // The next n write requests are acknowledged but change no entry.
    void ignoreWrites(int n) { m_state->ignoreWrites = n; }
    int writesReceived() const { return m_state->writes; }

private:
    struct State {
        QMap<int, QMap<int, Entry>> entries; // family -> key -> entry
        int maxCount = 64;
        int perPage = 3;
        int unit = 0;
        bool hsb = false;
        int dropAcks = 0;
        int ignoreWrites = 0;
        int writes = 0;
    };
    // A write request changes the entries (false while writes are ignored; counts one off).
    static bool takesWrite(State& state);
    std::shared_ptr<State> m_state;
};
