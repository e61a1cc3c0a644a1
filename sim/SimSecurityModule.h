#pragma once

// A security module: areas with their modes, inputs (wired sensors or Zigbee sensors) with
// their state bytes, and an event log read page by page with long frames.
//
// Requests and replies (content from byte 0):
//   011E [area]              -> 011F [area, mode]
//   0104 [area, mode, 0, 0]  -> 0105 [area, mode]          (modes 1, 2, 3, 6)
//   010C [area, mode, x, 0]  -> 010D [area, mode]          (4 panic, 0 silent panic)
//   012C []                  -> 012D [F8, n, n zone numbers, n state bytes]
//                               (a Zigbee module answers 0040 [0, 0, n, n pairs input/state])
//   A156 long [04 01 page count FF] -> A157 long [04 01, page, count, 00 00, entries]
// The reported page count is one above the last page that holds entries: pages 1 to
// count - 1 carry the log, newest entries on page 1. An empty log reports 1 and answers
// page 1 without entries, as it answers any page past the log.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include "sim/SimModel.h"

class SimDevice;

class SimSecurityModule : public SimModel
{
public:
    enum Kind { Wired, Zigbee };

    static constexpr int kEntriesPerPage = 14; // 8 + 14 x 16 content bytes fit a frame

    explicit SimSecurityModule(Kind kind = Wired, int inputs = 8);
    // Adds the module to the device; the device keeps it alive.
    static SimSecurityModule& attach(SimDevice& device, Kind kind = Wired, int inputs = 8);

    Kind kind() const { return m_kind; }

    // Areas 1..n start disarmed (6).
    int mode(int area) const { return m_modes.value(area, 6); }
    void setMode(int area, int mode) { m_modes[area] = mode; }
    // A mode change for the area puts it into `mode` (answered so) whatever mode was asked;
    // -1 takes the mode asked again.
    void setModeAnswer(int area, int mode) { m_modeAnswers[area] = mode; }
    // The last panic request (mode byte and third byte) per area; -1 when none came.
    int lastPanic(int area) const { return m_panics.value(area, -1); }
    int lastPanicFlag(int area) const { return m_panicFlags.value(area, -1); }

    // Input states, input 1..n.
    int inputs() const { return m_states.size(); }
    void setInputState(int input, quint8 state);
    quint8 inputState(int input) const;

    // Event log, oldest first; page 1 carries the newest entries.
    void addModeRequest(quint8 first, quint8 second, quint8 mode, quint32 time);
    void addZoneEvent(const QByteArray& zoneName, quint8 state, quint32 time);
    void addRawEntry(const QByteArray& sixteenBytes);
    void clearLog() { m_log.clear(); }
    // n entries, one every ten minutes up to now: mode requests and zone events in turn.
    void addDemoLog(int n);
    void setEntriesPerPage(int n) { m_perPage = qBound(1, n, kEntriesPerPage); }
    int pageCount() const;
    // Reports this page count instead of the log's own (0: the log's own).
    void setClaimedPageCount(int count) { m_claimedCount = count; }
    // Answers every page asked for with a full page of entries, whatever the log holds.
    void setFillEveryPage(bool fill) { m_fillEveryPage = fill; }
    // Entries of page p (1-based) in the order they are sent.
    QByteArray pageEntries(int page) const;

    // Leaves the next n requests with this opcode unanswered (a lost reply).
    void dropNext(quint16 opcode, int n = 1) { m_drops[opcode] = n; }
    // Never answers requests for this log page.
    void loseLogPage(int page) { m_lostPages << page; }
    void clearLostPages() { m_lostPages.clear(); }
    // Requests seen for each opcode.
    int requests(quint16 opcode) const { return m_requests.value(opcode, 0); }
    QList<int> pagesAsked() const { return m_pagesAsked; }
    void clearCounters();

    // Frames the module sends by itself: 0xDC22 input report (wired) and 0x0040 Zigbee
    // status, addressed to target, from the device's address.
    QByteArray inputReportFrame(const SimDevice& device, quint8 targetSubnet, quint8 targetDevice) const;
    QByteArray zigbeeStatusFrame(const SimDevice& device, quint8 targetSubnet, quint8 targetDevice) const;
    // The reply content of a log page (public for tests that send odd pages by hand).
    QByteArray logPageContent(int page) const;

    bool answer(const SimFrame& request, quint16& replyOpcode, QByteArray& content) override;

private:
    bool dropped(quint16 opcode);
    QByteArray wiredStatus(bool withMarker) const;
    QByteArray zigbeeStatus() const;

    Kind m_kind;
    QMap<int, int> m_modes;
    QMap<int, int> m_modeAnswers;
    QMap<int, int> m_panics;
    QMap<int, int> m_panicFlags;
    QList<quint8> m_states;
    QList<QByteArray> m_log;
    int m_perPage = kEntriesPerPage;
    int m_claimedCount = 0;
    bool m_fillEveryPage = false;
    QMap<quint16, int> m_drops;
    QList<int> m_lostPages;
    QMap<quint16, int> m_requests;
    QList<int> m_pagesAsked;
};
