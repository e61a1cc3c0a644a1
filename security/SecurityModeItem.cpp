/*
 * Paints one mode tile and reports a press on it as its mode number. A press does not mark the
 * tile: the panel decides what becomes of the request and sets the mark through setChecked, so the
 * green dot follows the panel's mode and not the finger.
 */
#include "security/SecurityModeItem.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "items/ReadingText.h"

SecurityModeItem::SecurityModeItem(int mode, QWidget* parent)
    : DynamicWidget(QColor(31, 41, 51), parent)
    , mode(mode)
{
    setFixedHeight(240);
    connect(this, &DynamicWidget::signalsPressed, this, &SecurityModeItem::slotsPressed);
}

void SecurityModeItem::setChecked(bool value)
{
    checked = value;
    update();
}

// Mode 4, the panic, has no tile; the empty string for it and other modes makes paintEvent leave
// out both picture and caption.
QString SecurityModeItem::pictureOf(int mode)
{
    switch (mode) {
    case 1: return ":/myImages/jpg/security/pic-security-vacation.jpg";
    case 2: return ":/myImages/jpg/security/pic-security-away.jpg";
    case 3: return ":/myImages/jpg/security/pic-security-night.jpg";
    case 6: return ":/myImages/jpg/security/pic-security-disarm.jpg";
    default: return QString();
    }
}

QString SecurityModeItem::captionOf(int mode)
{
    switch (mode) {
    case 1: return tr("Vacation");
    case 2: return tr("Away");
    case 3: return tr("Night");
    case 6: return tr("Disarm");
    default: return QString();
    }
}

void SecurityModeItem::slotsPressed()
{
    emit signalsModeChanged(mode);
}

void SecurityModeItem::paintEvent(QPaintEvent* event)
{
    DynamicWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(rect(), 10, 10);
    painter.setClipPath(clip);
    const QString picture = pictureOf(mode);
    if (!picture.isEmpty()) {
        painter.drawPixmap(rect(), QPixmap(picture));
        // The caption starts 20 pixels in and its width shrinks by the same amount, so it still
        // ends at the tile's right edge.
        drawReadingText(painter, QRect(20, 0, width() - 20, height()), Qt::AlignLeft | Qt::AlignVCenter,
                        captionOf(mode), Material::FontBody1, Qt::white, width() - 20);
    }
    // Drawn last, or the picture would cover the dot.
    if (checked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 255, 0));
        painter.drawEllipse(QRect(10, 10, 20, 20));
    }
}
