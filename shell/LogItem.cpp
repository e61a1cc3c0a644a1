#include "LogItem.h"

#include <QPainter>

#include "material/QtMaterialStyle.h"
#include "shell/NameEliding.h"

LogItem::LogItem(logRecord record, QWidget* parent) : DynamicWidget(QColor(61, 83, 102), parent), m_record(record)
{
    setToolTip(QString("%1 %2").arg(QString::fromUtf8(m_record.log_device), QString::fromUtf8(m_record.log_event)));
    setFixedHeight(40);
    connect(this, &DynamicWidget::signalsPressed, this, &LogItem::slotsPressed);
}

void LogItem::setLogRecord(const logRecord& record)
{
    m_record = record;
    setToolTip(QString("%1 %2").arg(QString::fromUtf8(m_record.log_device), QString::fromUtf8(m_record.log_event)));
    update();
}

void LogItem::slotsPressed()
{
    if (!boxVisible)
        return;
    tick = !tick;
    update();
}

void LogItem::slotsLogsChecked(bool checked)
{
    tick = checked;
    update();
}

void LogItem::slotsLogsVisible(bool visible)
{
    boxVisible = visible;
    update();
}

void LogItem::paintEvent(QPaintEvent* event)
{
    DynamicWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int W = width();
    const int H = height();
    if (boxVisible) {
        QImage box(tick ? tr(":/myImages/png/icon_checkbox2_on.png") : tr(":/myImages/png/icon_checkbox2_off.png"));
        if (!box.isNull())
            painter.drawImage(QRect(20, ((H - 1) - 19) / 2, 20, 20), box);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setFont(QtMaterialStyle::instance().themeFont(Material::FontBody1));
    painter.setPen(m_record.log_type == 1 ? QColor(227, 81, 81) : QColor(Qt::white));
    const QFontMetrics metrics(painter.font());
    const QString time = QString::fromUtf8(m_record.log_time);
    const QString address = QString::fromUtf8(m_record.log_address);
    const QString eventText =
        QString("%1 %2").arg(QString::fromUtf8(m_record.log_device), QString::fromUtf8(m_record.log_event));
    painter.drawText(QRect(0, 0, W / 4, H), Qt::AlignCenter, metrics.elidedText(time, Qt::ElideRight, W / 4));
    // A cut address keeps its room name, which tells rows apart, and a gap before the message.
    painter.drawText(QRect(W / 4, 0, W / 4, H), Qt::AlignCenter,
                     elideKeepingEnd(metrics, address, "-" + address.section('-', -1), W / 4 - 20));
    painter.drawText(QRect(W / 2, 0, W / 2, H), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(eventText, Qt::ElideRight, W / 2));
    painter.setPen(Qt::lightGray);
    painter.drawLine(0, H - 1, W - 1, H - 1);
}
