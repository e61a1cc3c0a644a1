/*
 * A fixed-size tile that draws its picture and caption after the base class has painted, and on a
 * press asks for a page through gl_socket. The caption also serves as the page id, so changing it
 * changes the page asked for.
 */
#include "SettingItem.h"

#include <QPainter>

#include "link/BroadcastSocket.h"
#include "shell/ChoiceTilePainting.h"

SettingItem::SettingItem(QString caption, QString picture, int pictureWidth, int pictureHeight, int tileWidth,
                         int tileHeight, QWidget* parent)
    : DynamicWidget(QColor(61, 83, 102), parent), m_caption(caption), m_picture(picture),
      m_pictureWidth(pictureWidth), m_pictureHeight(pictureHeight)
{
    setFixedSize(tileWidth, tileHeight);
    connect(this, &DynamicWidget::signalsPressed, this, &SettingItem::slotsPressed);
}

void SettingItem::slotsPressed()
{
    emit gl_socket.signalsPageIdChanged(m_caption, m_caption, "", "");
}

void SettingItem::paintEvent(QPaintEvent* event)
{
    DynamicWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int w = width();
    const int h = height();
    // Centred above 30 pixels kept for the caption: in a tile 200 high, a picture 80 high starts
    // at 45.
    ChoiceTilePainting::drawPicture(
        painter, QRect((w - m_pictureWidth) / 2, (h - m_pictureHeight - 30) / 2, m_pictureWidth, m_pictureHeight),
        m_picture);
    ChoiceTilePainting::drawCaption(painter, QRect(0, h - 31, w, 20), m_caption);
}
