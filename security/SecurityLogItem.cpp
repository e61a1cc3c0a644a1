/*
 * Draws the log lines given to the constructor as a fixed column of rounded rows, each text in its
 * record's own color; the list stays unchanged afterwards, so the height set once keeps matching
 * it.
 */
#include "security/SecurityLogItem.h"

#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>

#include "items/ReadingText.h"

SecurityLogItem::SecurityLogItem(QList<securityLogRecord> records, QWidget* parent)
    : QWidget(parent)
    , list(std::move(records))
{
    setFixedHeight(list.isEmpty() ? 40 : 40 * list.size());
}

void SecurityLogItem::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const QColor box(61, 83, 102);
    // Only the rows in the exposed band.
    const int first = qMax(0, (event->rect().top() - 2) / 40);
    // Row i covers y from 2 + 40 * i for 36 pixels. A band from 85 to 130 gives first = 83 / 40 =
    // 2 and last = 130 / 40 = 3. An empty list gives last = -1, so nothing is drawn.
    const int last = qMin(list.size() - 1, event->rect().bottom() / 40);
    for (int i = first; i <= last; ++i) {
        const int top = 2 + 40 * i;
        painter.save();
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, top, w, 36), 10, 10);
        painter.setClipPath(clip);
        painter.setPen(box);
        painter.setBrush(box);
        painter.drawRect(0, top, w, 36);
        drawReadingText(painter, QRect(0, top + 8, w, 20), Qt::AlignLeft | Qt::AlignVCenter,
                        QString::fromUtf8(list[i].log_text), Material::FontBody1,
                        QColor::fromRgba(list[i].color), w);
        painter.setPen(Qt::lightGray);
        painter.drawLine(0, top + 35, w - 1, top + 35);
        painter.restore();
    }
}
