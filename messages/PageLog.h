#pragma once

#include "messages/ListPage.h"

#include <QList>

class LogItem;
class LogListView;

namespace Ui {
class PageLog;
}

// The "Log" page: the event log of the open project over a chosen time range, newest first,
// with the two-step delete and the spreadsheet export.
class PageLog : public ListPage
{
    Q_OBJECT

public:
    PageLog(QString id, QString name, QWidget* parent);
    ~PageLog() override;

    // The rows on screen, top to bottom (rows are made only for what is on screen).
    QList<LogItem*> rows() const;
    LogListView* list() const { return logList; }

private:
    void labelExport_pressed() override;
    void updatelist() override;
    void deleteTicked() override;
    QString startText() const;
    QString endText() const;

    Ui::PageLog* ui;
    LogListView* logList;
};
