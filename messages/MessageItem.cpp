#include "messages/MessageItem.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialStyle.h"
#include "messages/MessageDlg.h"
#include "messages/MessageLookups.h"
#include "shell/NameEliding.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

namespace
{
int g_textsGeneration = 0;
} // namespace

MessageItem::MessageItem(messageRecord record, QWidget* parent)
    : DynamicWidget(QColor(61, 83, 102), parent)
    , record(record)
    , ticked(false)
    , checkBoxVisible(false)
{
    setFixedHeight(40);
    static const bool watching = [] {
        QObject::connect(&gl_socket, &BroadcastSocket::signalsPageIdChanged, [] { ++g_textsGeneration; });
        QObject::connect(&gl_socket, &BroadcastSocket::signalsPageBack, [] { ++g_textsGeneration; });
        QObject::connect(&gl_socket, &BroadcastSocket::signalsProjectStateChanged,
                         [] { ++g_textsGeneration; });
        return true;
    }();
    Q_UNUSED(watching);
    connect(this, &DynamicWidget::signalsPressed, this, &MessageItem::slotsPressed);
    connect(&gl_socket, &BroadcastSocket::signalsUpdateMessage, this, &MessageItem::slotsUpdateMessage);
}

messageRecord MessageItem::getMessageRecord() const
{
    return record;
}

void MessageItem::setMessageRecord(messageRecord value)
{
    record = value;
    m_textsGeneration = -1;
    update();
}

const MessageTexts& MessageItem::texts()
{
    if (m_textsGeneration != g_textsGeneration) {
        m_texts = lookupMessageTexts(record);
        m_textsGeneration = g_textsGeneration;
    }
    return m_texts;
}

bool MessageItem::isChecked() const
{
    return ticked;
}

void MessageItem::slotsUpdateMessage(messageRecord _messageRecord)
{
    if (_messageRecord.id != record.id)
        return;
    record = _messageRecord;
    m_textsGeneration = -1;
    update();
}

void MessageItem::slotsMessageChecked(bool checked)
{
    ticked = checked;
    update();
}

void MessageItem::slotsMessageVisible(bool visible)
{
    checkBoxVisible = visible;
    update();
}

void MessageItem::slotsPressed()
{
    if (checkBoxVisible) {
        ticked = !ticked;
        update();
        return;
    }
    MessageDlg dlg(nullptr);
    dlg.record = record;
    dlg.initDlgCtrl();
    if (dlg.exec() == QDialog::Accepted) {
        record = dlg.record;
        update();
    }
}

QColor MessageItem::textColor() const
{
    if (record.message_status != 0)
        return QColor(255, 165, 0);
    return record.message_type == 1 ? QColor(227, 81, 81) : QColor(171, 210, 101);
}

void MessageItem::paintEvent(QPaintEvent* event)
{
    DynamicWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int w = width();
    const int h = height();

    if (checkBoxVisible) {
        const QImage box(ticked ? ":/myImages/png/icon_checkbox2_on.png" : ":/myImages/png/icon_checkbox2_off.png");
        if (!box.isNull())
            painter.drawImage(QRect(20, (h - 20) / 2, 20, 20), box);
    }

    painter.setBrush(Qt::NoBrush);
    painter.setFont(QtMaterialStyle::instance().themeFont(Material::FontBody1));
    painter.setPen(textColor());

    const MessageTexts& texts = this->texts();
    if (texts.exists) {
        // Decoded once for all rows.
        const QString path = builtInMessagePicture(texts.iconName);
        QPixmap picture;
        if (!QPixmapCache::find(path, &picture) && picture.load(path))
            QPixmapCache::insert(path, picture);
        if (!picture.isNull())
            painter.drawPixmap(QRect(50, (h - 24) / 2, 24, 24), picture);

        const QFontMetrics metrics(painter.font());
        auto drawColumn = [&](int x, int width, const QString& text) {
            if (width <= 0)
                return;
            painter.drawText(QRect(x, 0, width, h), Qt::AlignCenter, metrics.elidedText(text, Qt::ElideRight, width));
        };
        drawColumn(80, 250, QString::fromUtf8(record.recv_time));
        // A cut room text keeps the room's name, which tells rows apart.
        painter.drawText(QRect(340, 0, 150, h), Qt::AlignCenter,
                         elideKeepingEnd(metrics, texts.roomText, "-" + texts.roomName, 150));
        drawColumn(500, 150, texts.panelName);
        drawColumn(660, w - 1080, texts.messageName);
        drawColumn(w - 421, 250, texts.typeName);
        drawColumn(w - 161, 150, texts.statusName);
    }

    painter.setPen(QColor(Qt::lightGray));
    painter.drawLine(0, h - 1, w - 1, h - 1);
}
