/*
 * Draws one message as a row and, when pressed, opens its editor or toggles its tick if check
 * boxes are shown. The row holds its own copy of the record and caches the looked-up texts, which
 * painting fetches again only when they are out of date. Updates made elsewhere arrive through
 * gl_socket and are matched by record id.
 */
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
// Goes up whenever the page or project changes, which puts the cached texts of all rows out of
// date without visiting them. It counts up from 0, so a row sets its own number to -1 to force a
// new lookup.
int g_textsGeneration = 0;
} // namespace

MessageItem::MessageItem(messageRecord record, QWidget* parent)
    : DynamicWidget(QColor(61, 83, 102), parent)
    , record(record)
    , ticked(false)
    , checkBoxVisible(false)
{
    setFixedHeight(40);
    // A static local is initialised once, so the first row makes these connections for all rows.
    // Made per row, they would pile up and outlive the rows, as the lambdas have no receiver
    // object to end them.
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
    // The lookup waits until the texts are needed for painting, so several changes between two
    // paints cost one lookup.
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
        // The dialog sent this record through signalsUpdateMessage before accepting, so
        // slotsUpdateMessage has already marked the texts out of date.
        record = dlg.record;
        update();
    }
}

QColor MessageItem::textColor() const
{
    // Any status other than 0 gives orange, whatever the type. With status 0, type 1 is red and
    // the other types are green.
    if (record.message_status != 0)
        return QColor(255, 165, 0);
    return record.message_type == 1 ? QColor(227, 81, 81) : QColor(171, 210, 101);
}

// Returns six rectangles in the order paintEvent uses them: time, room, panel, message, type,
// status. The fixed layout applies from a width of 1280, where the message column gets 1280 - 1080
// = 200.
QList<QRect> MessageItem::columns(int w, int h)
{
    // Wide rows: fixed columns around a message column that takes what is left.
    if (w - 1080 >= 200)
        return {QRect(80, 0, 250, h),      QRect(340, 0, 150, h),     QRect(500, 0, 150, h),
                QRect(660, 0, w - 1080, h), QRect(w - 421, 0, 250, h), QRect(w - 161, 0, 150, h)};
    // Narrower rows: the fixed columns give up width in proportion to what they can spare,
    // down to their least, before the message column gets less than 200 pixels.
    static const int full[] = {250, 150, 150, 0, 250, 150};
    static const int least[] = {215, 120, 100, 0, 175, 110};
    int spare = 0;
    for (int i = 0; i < 6; ++i)
        spare += full[i] - least[i];
    // The columns can spare 35 + 30 + 50 + 75 + 40 = 230 in all, and the cap at spare keeps each
    // at or above its least. At a width of 1165, 115 is taken, half of what there is, so the time
    // column becomes 250 - 35 * 115 / 230 = 233.
    const int wanted = 1280 - w;
    const int taken = qMin(wanted, spare);
    int widths[6];
    int fixed = 0;
    for (int i = 0; i < 6; ++i) {
        widths[i] = full[i] - (full[i] - least[i]) * taken / spare;
        fixed += widths[i];
    }
    constexpr int kGap = 10;
    constexpr int kLeft = 80;
    constexpr int kRight = 11;
    // Once the others are at their least, 720 in all, only this column shrinks. It reaches 0 at a
    // width of 861 and qMax stops it from going negative.
    widths[3] = qMax(0, w - kLeft - kRight - 5 * kGap - fixed);
    QList<QRect> rects;
    int x = kLeft;
    for (int width : widths) {
        rects.append(QRect(x, 0, width, h));
        x += width + kGap;
    }
    return rects;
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
        // The path is the cache key, so rows with the same icon share one picture. A failed load
        // is not cached and is tried again at the next paint.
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
        const QList<QRect> c = columns(w, h);
        drawColumn(c[0].x(), c[0].width(), QString::fromUtf8(record.recv_time));
        // A cut room text keeps the room's name, which tells rows apart.
        painter.drawText(c[1], Qt::AlignCenter,
                         elideKeepingEnd(metrics, texts.roomText, "-" + texts.roomName, c[1].width()));
        drawColumn(c[2].x(), c[2].width(), texts.panelName);
        drawColumn(c[3].x(), c[3].width(), texts.messageName);
        drawColumn(c[4].x(), c[4].width(), texts.typeName);
        drawColumn(c[5].x(), c[5].width(), texts.statusName);
    }

    // Drawn even when the lookup found nothing, on the last pixel line inside the row.
    painter.setPen(QColor(Qt::lightGray));
    painter.drawLine(0, h - 1, w - 1, h - 1);
}
