#pragma once

#include <QList>
#include <QWidget>

#include "security/SecurityLogRecord.h"

// Paints a whole list of security log lines, one 40 px row each.
class SecurityLogItem : public QWidget
{
    Q_OBJECT

public:
    SecurityLogItem(QList<securityLogRecord> records, QWidget* parent);

    const QList<securityLogRecord>& records() const { return list; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<securityLogRecord> list;
};
