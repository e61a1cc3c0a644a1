#include "moods/MoodItem.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "material/QtMaterialStyle.h"
#include "store/ProjectList.h"
#include "store/StoreGlobals.h"

MoodItem::MoodItem(const mood& m, QWidget* parent) : QWidget(parent), m_mood(m)
{
    installEventFilter(this);
    setFixedSize(500, 320);
}

QString MoodItem::picturePath() const
{
    QString name = QString::fromUtf8(m_mood.mood_icon_name);
    if (name.contains("photo")) {
        if (!name.contains(".png"))
            name += ".png";
        QString project;
        getCurrentProject(project);
        const QString folder = gl_curPath + "/database/" + project;
        if (project.isEmpty() || !QDir(folder).exists() || name.contains('/') || name.contains('\\'))
            return QString();
        const QString file = folder + "/" + name;
        return QFileInfo::exists(file) ? file : QString();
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
    return QWidget::eventFilter(watched, event);
}

void MoodItem::paintEvent(QPaintEvent* event)
{
    const int w = width(), h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, w, h), 10, 10);
    painter.setClipPath(clip);

    const QString path = picturePath();
    QImage image;
    if (!path.isEmpty() && image.load(path))
        painter.drawImage(QRectF(0, 0, w, h), image, QRectF(image.rect()));

    painter.setBrush(Qt::NoBrush);
    painter.setFont(QtMaterialStyle::instance().themeFont(static_cast<Material::FontType>(8)));
    painter.setPen(Qt::white);
    const QString caption =
        painter.fontMetrics().elidedText(QString::fromUtf8(m_mood.mood_name), Qt::ElideRight, w - 20);
    painter.drawText(QRect(20, 0, w - 20, h), Qt::AlignLeft | Qt::AlignVCenter, caption);
    painter.end();
    QWidget::paintEvent(event);
}
