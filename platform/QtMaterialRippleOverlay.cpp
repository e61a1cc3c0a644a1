/*
 * Holds the list of running ripples and paints them as circles. A ripple enters through
 * addRipple(), repaints the overlay while it runs, and leaves through removeRipple() when it
 * finishes.
 */
#include "platform/QtMaterialRippleOverlay.h"

#include "platform/QtMaterialRipple.h"

#include <QPainter>

QtMaterialRippleOverlay::QtMaterialRippleOverlay(QWidget *parent)
    : QtMaterialOverlayWidget(parent),
      m_useClip(false)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

QtMaterialRippleOverlay::~QtMaterialRippleOverlay()
{
    // Ripples are children: stop them before QObject deletes them.
    const QList<QtMaterialRipple *> running = m_ripples;
    // The list is emptied and each ripple loses its overlay before stop(), so none can call back
    // into an overlay being destroyed.
    m_ripples.clear();
    for (QtMaterialRipple *ripple : running) {
        ripple->setOverlay(nullptr);
        ripple->stop();
    }
}

void QtMaterialRippleOverlay::addRipple(QtMaterialRipple *ripple)
{
    // A ripple added twice would be started and painted twice.
    if (!ripple || m_ripples.contains(ripple))
        return;
    ripple->setParent(this);
    ripple->setOverlay(this);
    m_ripples.push_back(ripple);
    ripple->start();
    update();
}

void QtMaterialRippleOverlay::addRipple(const QPoint &center, qreal radius)
{
    QtMaterialRipple *ripple = new QtMaterialRipple(center);
    ripple->setRadiusEndValue(radius);
    addRipple(ripple);
}

void QtMaterialRippleOverlay::removeRipple(QtMaterialRipple *ripple)
{
    if (!ripple)
        return;
    // Only a listed ripple is disposed of, so a second call for the same one does nothing.
    if (m_ripples.removeAll(ripple) > 0) {
        ripple->setOverlay(nullptr);
        ripple->deleteLater();
        update();
    }
}

void QtMaterialRippleOverlay::setClipping(bool enable)
{
    m_useClip = enable;
    update();
}

void QtMaterialRippleOverlay::setClipPath(const QPainterPath &path)
{
    m_clipPath = path;
    update();
}

void QtMaterialRippleOverlay::paintEvent(QPaintEvent *)
{
    if (m_ripples.isEmpty())
        return;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    // The path is in the overlay's own coordinates.
    if (m_useClip)
        painter.setClipPath(m_clipPath);

    // Opacity and brush are set per ripple, as the painter keeps them; newer ripples cover older
    // ones.
    for (QtMaterialRipple *ripple : qAsConst(m_ripples)) {
        painter.setOpacity(ripple->opacity());
        painter.setBrush(ripple->brush());
        painter.drawEllipse(QPointF(ripple->center()), ripple->radius(), ripple->radius());
    }
}
