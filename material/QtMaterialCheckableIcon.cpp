/*
 * Paints a single icon of a checkable button as a flat shape in one colour. The setters store a
 * value and schedule a repaint, which lets animations drive colour, size and opacity. Painting
 * combines those values with the label side, read afresh from the owning button each time.
 */
#include "material/QtMaterialCheckableIcon.h"

#include "material/QtMaterialCheckable.h"

#include <QPainter>
#include <QTransform>

QtMaterialCheckableIcon::QtMaterialCheckableIcon(const QIcon &icon, QtMaterialCheckable *parent)
    : QWidget(parent), m_checkable(parent), m_color(Qt::black), m_icon(icon), m_iconSize(24), m_opacity(1.0)
{
    Q_ASSERT(parent);
    // Presses fall through to the button underneath, which does the toggling.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QtMaterialCheckableIcon::~QtMaterialCheckableIcon()
{
}

QSize QtMaterialCheckableIcon::sizeHint() const
{
    return QSize(static_cast<int>(m_iconSize), static_cast<int>(m_iconSize));
}

void QtMaterialCheckableIcon::setIcon(const QIcon &icon)
{
    m_icon = icon;
    update();
}

void QtMaterialCheckableIcon::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void QtMaterialCheckableIcon::setIconSize(qreal size)
{
    m_iconSize = size;
    update();
}

void QtMaterialCheckableIcon::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    update();
}

void QtMaterialCheckableIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);

    // The source is requested at 24 pixels; other sizes come from the transform below. An icon
    // without an image gives a null pixmap and nothing is drawn.
    QPixmap pixmap = m_icon.pixmap(24, 24, QIcon::Normal, QIcon::Off);
    if (pixmap.isNull())
        return;

    // Centres the icon vertically: height 40 and size 24 give p = 8 and z = 1. With LabelLeft and
    // width 100, x becomes 8 + 100 - 42 = 66.
    const qreal p = (height() - m_iconSize) / 2.0;
    const qreal z = m_iconSize / 24.0;

    QTransform t;
    if (m_checkable->labelPosition() == QtMaterialCheckable::LabelLeft)
        t.translate(p + width() - 42, p);
    else
        t.translate(p, p);
    t.scale(z, z);
    painter.setTransform(t);

    QPainter tint(&pixmap);
    // SourceIn keeps the pixmap's alpha and replaces its colour, so only the icon's outline
    // matters, not its original colours.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(pixmap.rect(), m_color);
    tint.end();

    // Draw at 24 x 24 whatever the pixmap's device pixel ratio.
    painter.drawPixmap(QRectF(0, 0, 24, 24), pixmap, QRectF(pixmap.rect()));
}
