#ifndef QTMATERIALRIPPLE_H
#define QTMATERIALRIPPLE_H

#include <QBrush>
#include <QColor>
#include <QParallelAnimationGroup>
#include <QPoint>
#include <QPointer>
#include <QPropertyAnimation>

class QtMaterialRippleOverlay;

// One ripple: a radius animation (0 to an end value) and an opacity animation
// (a start value to 0) run in parallel. Once added to an overlay the overlay owns,
// paints and deletes it when it has finished.
class QtMaterialRipple : public QParallelAnimationGroup
{
    Q_OBJECT

    Q_PROPERTY(qreal radius WRITE setRadius READ radius)
    Q_PROPERTY(qreal opacity WRITE setOpacity READ opacity)

public:
    explicit QtMaterialRipple(const QPoint &center, QObject *parent = nullptr);
    QtMaterialRipple(const QPoint &center, QtMaterialRippleOverlay *overlay, QObject *parent = nullptr);
    ~QtMaterialRipple() override;

    void setOverlay(QtMaterialRippleOverlay *overlay);
    QtMaterialRippleOverlay *overlay() const;

    void setRadius(qreal radius);
    qreal radius() const { return m_radius; }

    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }

    void setColor(const QColor &color);
    QColor color() const { return m_brush.color(); }

    void setBrush(const QBrush &brush);
    QBrush brush() const { return m_brush; }

    void setCenter(const QPoint &center) { m_center = center; }
    QPoint center() const { return m_center; }

    QPropertyAnimation *radiusAnimation() const { return m_radiusAnimation; }
    QPropertyAnimation *opacityAnimation() const { return m_opacityAnimation; }

    void setOpacityStartValue(qreal value);
    void setOpacityEndValue(qreal value);
    void setRadiusStartValue(qreal value);
    void setRadiusEndValue(qreal value);
    // Sets both animations' duration.
    void setDuration(int msecs);

    // Defaults of a new ripple.
    static constexpr qreal DefaultEndRadius = 300;
    static constexpr qreal DefaultStartOpacity = 0.5;
    static constexpr int DefaultDuration = 800;

private slots:
    void finishRipple();

private:
    void init();

    QPointer<QtMaterialRippleOverlay> m_overlay;
    QPropertyAnimation *m_radiusAnimation;
    QPropertyAnimation *m_opacityAnimation;
    qreal m_radius;
    qreal m_opacity;
    QPoint m_center;
    QBrush m_brush;
};

#endif // QTMATERIALRIPPLE_H
