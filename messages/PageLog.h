#pragma once

#include "messages/ListPage.h"

#include <QList>

class LogItem;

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

    // The listed rows, top to bottom.
    QList<LogItem*> rows() const { return items; }

private:
    void labelExport_pressed() override;
    void updatelist() override;
    void deleteTicked() override;
    QString startText() const;
    QString endText() const;

    Ui::PageLog* ui;
    QList<LogItem*> items;
};
