#ifndef QTMATERIALRIPPLEOVERLAY_H
#define QTMATERIALRIPPLEOVERLAY_H

#include <QList>
#include <QPainterPath>
#include <QPoint>

#include "platform/QtMaterialOverlayWidget.h"

class QtMaterialRipple;

// A transparent overlay that paints running ripples, optionally clipped to a path.
// It owns its ripples (as QObject children): deleting the overlay stops and deletes them.
class QtMaterialRippleOverlay : public QtMaterialOverlayWidget
{
    Q_OBJECT

public:
    explicit QtMaterialRippleOverlay(QWidget *parent = nullptr);
    ~QtMaterialRippleOverlay() override;

    // Takes ownership, starts the ripple and disposes of it when it has finished.
    void addRipple(QtMaterialRipple *ripple);
    // A ripple of the default colour, opacity and timing growing from center to radius.
    void addRipple(const QPoint &center, qreal radius = 300);

    // Removes a ripple (deleted later); called by a ripple when it has finished.
    void removeRipple(QtMaterialRipple *ripple);

    void setClipping(bool enable);
    bool hasClipping() const { return m_useClip; }

    void setClipPath(const QPainterPath &path);
    QPainterPath clipPath() const { return m_clipPath; }

    // The running ripples, oldest first.
    QList<QtMaterialRipple *> ripples() const { return m_ripples; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QtMaterialRipple *> m_ripples;
    QPainterPath m_clipPath;
    bool m_useClip;
};

#endif // QTMATERIALRIPPLEOVERLAY_H
