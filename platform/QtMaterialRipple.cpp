/*
 * Animates the radius and opacity of one circle and asks an overlay to repaint on each change. The
 * two property animations write through setRadius() and setOpacity(); the overlay reads the values
 * back when it paints. At the end the ripple reports to the overlay, or deletes itself if there is
 * none.
 */
#include "platform/QtMaterialRipple.h"

#include "platform/QtMaterialRippleOverlay.h"

#include <QEasingCurve>

QtMaterialRipple::QtMaterialRipple(const QPoint &center, QObject *parent)
    : QParallelAnimationGroup(parent),
      m_radiusAnimation(new QPropertyAnimation(this, "radius", this)),
      m_opacityAnimation(new QPropertyAnimation(this, "opacity", this)),
      m_radius(0),
      m_opacity(0),
      m_center(center)
{
    init();
}

// Only records which overlay to repaint; the overlay's addRipple() is what starts the ripple.
QtMaterialRipple::QtMaterialRipple(const QPoint &center, QtMaterialRippleOverlay *overlay, QObject *parent)
    : QParallelAnimationGroup(parent),
      m_overlay(overlay),
      m_radiusAnimation(new QPropertyAnimation(this, "radius", this)),
      m_opacityAnimation(new QPropertyAnimation(this, "opacity", this)),
      m_radius(0),
      m_opacity(0),
      m_center(center)
{
    init();
}

QtMaterialRipple::~QtMaterialRipple()
{
}

// Shared by both constructors; values set here can be overridden until the ripple is started.
void QtMaterialRipple::init()
{
    setOpacityStartValue(DefaultStartOpacity);
    setOpacityEndValue(0);
    setRadiusStartValue(0);
    setRadiusEndValue(DefaultEndRadius);

    m_brush.setColor(Qt::black);
    // A default QBrush has no pattern and would paint nothing.
    m_brush.setStyle(Qt::SolidPattern);

    m_radiusAnimation->setEasingCurve(QEasingCurve::OutQuad);
    m_opacityAnimation->setEasingCurve(QEasingCurve::OutQuad);
    setDuration(DefaultDuration);

    // Both animations last equally long, so the group finishes when the circle has faded out.
    addAnimation(m_radiusAnimation);
    addAnimation(m_opacityAnimation);

    connect(this, &QAbstractAnimation::finished, this, &QtMaterialRipple::finishRipple);
}

void QtMaterialRipple::setOverlay(QtMaterialRippleOverlay *overlay)
{
    m_overlay = overlay;
}

QtMaterialRippleOverlay *QtMaterialRipple::overlay() const
{
    return m_overlay.data();
}

void QtMaterialRipple::setRadius(qreal radius)
{
    // An unchanged value asks for no repaint.
    if (m_radius == radius)
        return;
    m_radius = radius;
    // m_overlay is a QPointer and turns null when the overlay is deleted.
    if (m_overlay)
        m_overlay->update();
}

void QtMaterialRipple::setOpacity(qreal opacity)
{
    if (m_opacity == opacity)
        return;
    m_opacity = opacity;
    if (m_overlay)
        m_overlay->update();
}

void QtMaterialRipple::setColor(const QColor &color)
{
    if (m_brush.color() == color)
        return;
    m_brush.setColor(color);
    if (m_overlay)
        m_overlay->update();
}

void QtMaterialRipple::setBrush(const QBrush &brush)
{
    m_brush = brush;
    if (m_overlay)
        m_overlay->update();
}

void QtMaterialRipple::setOpacityStartValue(qreal value)
{
    m_opacityAnimation->setStartValue(value);
}

void QtMaterialRipple::setOpacityEndValue(qreal value)
{
    m_opacityAnimation->setEndValue(value);
}

void QtMaterialRipple::setRadiusStartValue(qreal value)
{
    m_radiusAnimation->setStartValue(value);
}

void QtMaterialRipple::setRadiusEndValue(qreal value)
{
    m_radiusAnimation->setEndValue(value);
}

void QtMaterialRipple::setDuration(int msecs)
{
    m_radiusAnimation->setDuration(msecs);
    m_opacityAnimation->setDuration(msecs);
}

void QtMaterialRipple::finishRipple()
{
    // This runs inside the ripple's own finished signal, so either way the deletion is deferred
    // with deleteLater().
    if (m_overlay)
        m_overlay->removeRipple(this);
    else
        deleteLater();
}
