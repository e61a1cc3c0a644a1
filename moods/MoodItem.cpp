/*
 * Draws a mood as a fixed-size rounded tile and starts its run on a mouse press. The widget
 * filters its own events; a press goes to MoodRun, and signalsPressed follows only if that accepts
 * the start. Painting works from the mood record copied at construction and asks picturePath for
 * the picture each time.
 */
#include "moods/MoodItem.h"

#include <QEvent>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

#include "material/QtMaterialStyle.h"
#include "shell/PictureCache.h"

MoodItem::MoodItem(const mood& m, QWidget* parent) : QWidget(parent), m_mood(m)
{
    installEventFilter(this);
    setFixedSize(500, 320);
}

QString MoodItem::picturePath() const
{
    QString name = QString::fromUtf8(m_mood.mood_icon_name);
    // Names containing "photo" are user pictures and must exist on disk, otherwise the path is
    // empty. Other names lead to a built-in resource, whose presence is not checked: "evening"
    // becomes ":/myImages/jpg/moods/evening.jpg".
    if (name.contains("photo")) {
        if (!name.contains(".png"))
            name += ".png";
        const QString file = PictureCache::instance().userPicturePath(name);
        return !file.isEmpty() && QFileInfo::exists(file) ? file : QString();
    }
    if (!name.contains(".jpg"))
        name += ".jpg";
    return ":/myImages/jpg/moods/" + name;
}

bool MoodItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::MouseButtonPress) {
        if (m_run.start(m_mood))
            emit signalsPressed();
    }
    // The press is not consumed: the base filter returns false, so normal event handling
    // continues.
    return QWidget::eventFilter(watched, event);
}

void MoodItem::paintEvent(QPaintEvent* event)
{
    const int w = width(), h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, w, h), 10, 10);
    // The clip has to be set before the picture is drawn, or its corners would cover the rounding.
    painter.setClipPath(clip);

    PictureCache::draw(painter, QRect(0, 0, w, h), picturePath());

    painter.setBrush(Qt::NoBrush);
    painter.setFont(QtMaterialStyle::instance().themeFont(static_cast<Material::FontType>(8)));
    painter.setPen(Qt::white);
    // The text starts 20 pixels in, so it is shortened to the remaining width, 480 of the tile's
    // 500 pixels.
    const QString caption =
        painter.fontMetrics().elidedText(QString::fromUtf8(m_mood.mood_name), Qt::ElideRight, w - 20);
    const QRect captionArea(20, 0, w - 20, h);
    const QRect captionBounds = painter.fontMetrics().boundingRect(captionArea, Qt::AlignLeft | Qt::AlignVCenter, caption);
    if (!caption.isEmpty()) {
        // A dark backing keeps the caption legible on a pale picture.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 150));
        painter.drawRoundedRect(captionBounds.adjusted(-6, -2, 6, 2), 4, 4);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::white);
    }
    painter.drawText(captionArea, Qt::AlignLeft | Qt::AlignVCenter, caption);
    painter.end();
    QWidget::paintEvent(event);
}
