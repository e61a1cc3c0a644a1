#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QTimer>
#include <QVector>

#include "link/PendingCommands.h"
#include "shell/DynamicWidget.h"
#include "store/Records.h"

class ColorLabel;
class QtMaterialCheckBox;
class QtMaterialLabel;

// The schedule tile of one light (or the "All" tile): reads the light's entries from its
// device, shows the entry of the chosen number, edits it and writes it back.
class ScheduleLightItem : public DynamicWidget
{
    Q_OBJECT
public:
    ScheduleLightItem(light _light, bool all, QWidget* parent);
    ~ScheduleLightItem() override;

    void getStatus(int delayMs);
    // The exchange is over: finished, or given up by the tick after its tenth send.
    bool status() const;

    // Test seams.
    bool isFinished() const { return m_finished; }
    // The delayed start of a read has not come yet.
    bool isStartPending() const { return m_startTimer.isActive(); }
    // A write is being sent and repeated until the light confirms it and holds it.
    bool isWriting() const { return m_writeTimer.isActive(); }
    // A plain read's poll timer runs: it gives the ticks of the read.
    bool isPolling() const { return m_pollTimer.isActive(); }
    bool isAll() const { return m_all; }
    light lightRecord() const { return m_light; }
    QList<schedule> entries() const { return m_entries; }
    int scheduleNumber() const { return m_scheduleNo; }
    QString timeText() const;
    QString repeatText() const;
    QString levelText() const;
    bool enabledShown() const;
    bool levelOnShown() const { return m_levelOn; }
    QColor dotColor() const { return m_dotColor; }
    static void setPollInterval(int ms);
    // Taken off the page: deleted now, or hidden without a parent until its write ended.
    void retire();
    bool isRetired() const { return m_retired; }
    // Its project was closed: it reads and writes nothing any more.
    bool isClosed() const { return m_closed; }

    // Index in the list of the record of channel row k for number n, -1 when there is none.
    static int rowRecord(const QList<schedule>& list, const light& l, int k, int n);

public slots:
    void updateStatus();
    void dataIsComming(quint8* recvBuff, qlonglong recvLength);
    void slotsPressed();
    void slotsGetStatus();
    void slotsSetStatus();
    void startRefresh();
    void stopRefresh();
    void slotsScheduleStatus(schedule _schedule);
    void slotsScheduleChanged(int schedule_no);

private:
    void reset();
    // Row bits, page indexes and counts as at the start of a read.
    void resetRows();
    void startWrite();
    // A write is being sent and repeated, not yet confirmed or given up.
    bool writeRunning() const { return m_writeTimer.isActive() && !m_finished; }
    // The write was read back; its notice waits for the next tick.
    bool writeConfirmed() const { return m_writeTimer.isActive() && m_finished; }
    // A read is under way, not yet complete or given up: a plain read while its poll timer
    // runs, the read-back of a confirmed write while the write timer runs. Only then does a
    // read reply count.
    bool readRunning() const
    {
        return !m_finished
            && (m_readingBack ? m_writeTimer.isActive() : m_pollTimer.isActive() && !m_writeTimer.isActive());
    }
    // The read-back write ends: "Save successfully" or "Save failed", and a retired tile goes
    // (true then).
    bool endWrite();
    // Every row confirmed the write: its entries are read back from the light.
    void startReadBack();
    // The read-back is complete: the write is over, held or not.
    void endReadBack();
    // Entries of a write block sent to subnet-device, as a read gives them back.
    void expectBlock(int subnet, int device, const QByteArray& block);
    // A taken read reply: the entries it holds of those the write sent.
    void takeReadBack(const unsigned char* buff, qlonglong end);
    // The schedules the write under way reaches, one per channel row.
    QVector<CommandTarget> writeTargets() const;
    // A newer write for the same schedule started: this one stops without a notice.
    void endSupersededWrite();
    // signalsProjectClosing: every exchange stops for good; a retired tile goes.
    void closeForProject();
    // The next page or row is asked at once, the first of its ten sends.
    void restartReadTries();
    bool hasWhiteRow() const;
    int nextReadRow() const;
    // Asks the first row not complete for its next page.
    void requestNextRow();
    void readReply(const unsigned char* buff, qlonglong end); // end: where the content stops
    void acknowledgement(const unsigned char* buff);
    void setDot(const QColor& color);

    light m_light;
    QList<schedule> m_entries;
    quint8 m_rowBits = 0;
    quint8 m_sentRows = 0; // rows the write under way has sent to; only they take an acknowledgement
    bool m_finished = false;
    quint8 m_tries = 0;
    bool m_readAfterWrite = false; // a read was asked while a write ran
    bool m_readingBack = false;    // the confirmed write is read back
    bool m_saveHeld = false;       // the light was read back holding what was written
    // Entries the write sent and those read back, by device, channel and number.
    QMap<quint32, QByteArray> m_written;
    QMap<quint32, QByteArray> m_readBack;
    int m_pageCount[4];
    int m_pageIndex[4];
    int m_scheduleNo = 0;
    int m_writeNo = 0; // the number the write under way sends; the shown one may change meanwhile
    bool m_retired = false; // deleted once its write ended
    bool m_closed = false;  // its project was closed
    bool m_all;
    QTimer m_pollTimer;
    QTimer m_writeTimer;
    QTimer m_startTimer;

    QtMaterialCheckBox* checkBoxTitle;
    QtMaterialLabel* labelTime;
    QtMaterialLabel* labelRepeat;
    QtMaterialLabel* labelLevel = nullptr;
    ColorLabel* labelDot = nullptr;
    bool m_levelOn = false;
    QColor m_dotColor;
};
