#pragma once

#include <QList>
#include <QTimer>

#include "shell/MyDialog.h"
#include "store/Records.h"

class QGridLayout;
class QtMaterialFlatButton;
class QtMaterialGroupBox;
class QtMaterialLabel;
class RefreshingCtrl;
class ScheduleACItem;

// The week schedules of one air-conditioner channel, read from the device page by page and
// written back one entry at a time. PageScheduleFloorHeat is the same page for floor heating.
class PageScheduleAC : public MyDialog
{
    Q_OBJECT
public:
    PageScheduleAC(QString id, QString name, QWidget* parent);
    ~PageScheduleAC() override;

    void startRefresh() override;

    // Test seams.
    QList<schedule> scheduleList() const { return m_list; }
    QList<ScheduleACItem*> rows() const;
    int maxCount() const { return m_maxCount; }
    int temperatureUnit() const { return m_unit; }
    bool isFinished() const { return m_finished; }
    bool isReadComplete() const { return m_readComplete; }
    int tries() const { return m_tries; }
    bool isReading() const { return m_readTimer.isActive(); }
    bool isWriting() const { return m_writeTimer.isActive(); }
    RefreshingCtrl* refreshStrip() const { return refreshingCtrl; }
    QtMaterialFlatButton* addButton() const { return pushButtonAddSchedule; }
    void setTimerIntervals(int pollMs, int finishMs);

public slots:
    void slotsPageEnter(QString name, QString id);
    void labelRefresh_pressed();
    void pushButtonAddSchedule_clicked();
    void slotsACScheduleEdit(schedule _schedule);
    void slotsGetStatus();
    void slotsSetStatus();
    void finishRefresh();
    void stopRefresh();
    void dataIsComming(quint8* recvBuff, qlonglong recvLength);
    void updatelist();

protected:
    struct Kind {
        unsigned char readCommand;  // read sub-command
        unsigned char writeCommand; // write sub-command
        const char* keyFormat;      // refresh key
        const char* objectName;
        QString iconTip;
        QString refreshTip;
    };
    PageScheduleAC(QString id, QString name, QWidget* parent, const Kind& kind);
    virtual void connectRow(ScheduleACItem* row);
    // Starts the write; false when it is refused because another one runs.
    bool writeSchedule(const schedule& record);
    // The edit of a row (the sender) is written; a refused one leaves the row as it was.
    void writeRowEdit(const schedule& record);

private:
    void build();
    void requestPage();
    // Back to idle: the read or write under way ends.
    void resetExchange();
    // A write is being sent and repeated, not yet acknowledged or given up.
    bool writeRunning() const { return m_writeTimer.isActive() && !m_finished; }
    // The device acknowledged the write; its notice waits for the next tick.
    bool writeConfirmed() const { return m_writeTimer.isActive() && m_finished; }
    // The write is over: "Save successfully", then the read asked while it ran.
    void endWrite();
    // A newer write for the same schedule started elsewhere: this one stops without a notice.
    void endSupersededWrite();
    // signalsProjectClosing: the read or write under way stops.
    void closeForProject();

    Kind m_kind;
    QString m_deviceName;
    int m_subnet = 0;
    int m_device = 0;
    int m_channel = 0;
    int m_readPage = 0;
    int m_pageCount = 1;
    int m_maxCount = 64;
    int m_unit = 0;
    int m_writeLength = 0;
    unsigned char m_writeBlock[256];
    QList<schedule> m_list;    // what the rows show; a new number and a write's outcome go here
    QList<schedule> m_reading; // the entries of the read under way, shown once it is complete
    bool m_unitKnown = false;
    bool m_finished = false;
    bool m_readComplete = false; // a read of this device came to its last page since the page entry
    bool m_writeSent = false; // the pending write block has gone out at least once
    bool m_readAfterWrite = false; // a read was asked while a write ran
    // Where the write under way goes: the page may meanwhile show another device.
    QString m_writeName;
    int m_writeSubnet = 0;
    int m_writeDevice = 0;
    int m_writeChannel = 0;
    quint8 m_tries = 0;
    int m_pollMs = 1000;
    QTimer m_finishTimer;
    QTimer m_readTimer;
    QTimer m_writeTimer;

    RefreshingCtrl* refreshingCtrl;
    QtMaterialFlatButton* pushButtonAddSchedule;
    QtMaterialLabel* labelRefresh;
    QtMaterialGroupBox* groupBox;
};
