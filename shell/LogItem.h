#pragma once

#include "shell/DynamicWidget.h"
#include "store/Records.h"

// One 40 px row of the event log, with a check box in delete mode.
class LogItem : public DynamicWidget
{
    Q_OBJECT

public:
    LogItem(logRecord record, QWidget* parent);

    bool isChecked() const { return tick; }
    bool isBoxVisible() const { return boxVisible; }
    logRecord getLogRecord() const { return m_record; }
    // Shows another event (a list reuses its rows while it scrolls).
    void setLogRecord(const logRecord& record);

public slots:
    void slotsPressed();
    void slotsLogsChecked(bool checked);
    void slotsLogsVisible(bool visible);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    logRecord m_record;
    bool tick = false;
    bool boxVisible = false;
};
