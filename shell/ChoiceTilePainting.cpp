#include "ChoiceTilePainting.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "material/QtMaterialStyle.h"

namespace ChoiceTilePainting {

void drawPicture(QPainter& painter, const QRect& rect, const QString& path)
{
    QImage image(path);
    if (!image.isNull())
        painter.drawImage(rect, image);
}

void drawCaption(QPainter& painter, const QRect& band, const QString& caption)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::white);
    painter.setFont(QtMaterialStyle::instance().themeFont(Material::FontBody1));
    painter.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom,
                     QFontMetrics(painter.font()).elidedText(caption, Qt::ElideRight, band.width()));
}

void drawBottomLine(QPainter& painter, const QWidget* row)
{
    painter.setPen(QColor(0xC0, 0xC0, 0xC0));
    painter.drawLine(0, row->height() - 1, row->width() - 1, row->height() - 1);
}

void paintRow(QWidget* row, const QString& picture, bool selected, const QString& text)
{
    QPainter painter(row);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int w = row->width();
    const int h = row->height();
    const int y = (h - 24) / 2;
    drawPicture(painter, QRect(20, y, 24, 24), picture);
    if (selected)
        drawPicture(painter, QRect(w - 41, y, 24, 24), QObject::tr(":/myImages/png/selected.png"));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::white);
    painter.setFont(QtMaterialStyle::instance().themeFont(Material::FontBody1));
    painter.drawText(QRect(60, 0, w, h), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(painter.font()).elidedText(text, Qt::ElideRight, w));
    drawBottomLine(painter, row);
}

} // namespace ChoiceTilePainting
