#pragma once

// "Security Logs": the event log of a room's security module, fetched page by page with
// long frames, shown newest first and narrowed by two date inputs.

#include <QList>
#include <QTimer>

#include "security/SecurityLogRecord.h"
#include "shell/MyDialog.h"

class QGridLayout;
class QtMaterialDateTimeEdit;
class QtMaterialGroupBox;
class QtMaterialLabel;
class RefreshingCtrl;
class SecurityLogItem;

namespace Ui {
class PageSecurityLogs;
}

class PageSecurityLogs : public MyDialog
{
    Q_OBJECT

public:
    // What a module's log can hold: pages asked for and records kept in one exchange.
    static constexpr int kMaxPages = 300;
    static constexpr int kMaxRecords = 4096;

    PageSecurityLogs(QString id, QString name, QWidget* parent);
    ~PageSecurityLogs() override;

    void updatelist(QList<securityLogRecord> list);

    // Test seams.
    int subnet() const { return subnetId; }
    int device() const { return deviceId; }
    int currentPage() const { return page; }
    int pages() const { return pageCount; }
    bool isFinished() const { return finished; }
    int retryCount() const { return retries; }
    QList<securityLogRecord> received() const { return records; }
    // The records shown, top to bottom, and the total label's text.
    QList<securityLogRecord> shown() const;
    QString totalText() const;
    QtMaterialDateTimeEdit* startEdit() const { return dateTimeEditStart; }
    QtMaterialDateTimeEdit* endEdit() const { return dateTimeEditEnd; }
    RefreshingCtrl* refreshStrip() const { return refreshingCtrl; }
    QtMaterialLabel* refreshButton() const { return labelRefresh; }
    bool isPolling() const { return pollTimer.isActive(); }
    bool isRefreshRunning() const { return finishTimer.isActive(); }

public slots:
    void slotsPageEnter(QString roomId);
    void labelRefresh_pressed();
    void slotsGetStatus();
    void dataIsComming(quint8* recvBuff, qlonglong recvLength);
    void finishRefresh();
    void stopRefresh();
    // signalsProjectClosing: the read under way stops, whether the page shows or not.
    void closeForProject();
    void dateTimeChanged();

private:
    void resetExchange();
    void requestPage();
    // Reads the room's module address; false (address 0-0) when the room has none.
    bool readModule();
    // Ends the exchange with what arrived.
    void finishExchange();

    int roomId = 0;
    qint32 subnetId = 0;
    qint32 deviceId = 0;
    qint32 page = 1;
    qint32 pageCount = 1;
    QList<securityLogRecord> records;
    bool finished = false;
    quint8 retries = 0;
    QTimer finishTimer;
    QTimer pollTimer;
    QtMaterialLabel* labelRefresh;
    RefreshingCtrl* refreshingCtrl;
    QtMaterialDateTimeEdit* dateTimeEditStart;
    QtMaterialDateTimeEdit* dateTimeEditEnd;
    QtMaterialLabel* labelTotal;
    QtMaterialGroupBox* groupBox;
    QGridLayout* listLayout = nullptr;
    Ui::PageSecurityLogs* ui;
};
