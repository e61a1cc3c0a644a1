/*
 * Slides a coloured bar to the current tab: animate() starts an animation that writes tweenValue,
 * and each write recomputes the bar's rectangle from the tab's layout item.
 */
#ifndef QTMATERIALTABSINKBAR_H
#define QTMATERIALTABSINKBAR_H

#include <QRect>

#include "platform/QtMaterialOverlayWidget.h"

class QtMaterialTabs;
class QPropertyAnimation;

// A moving underline under the current tab of a tabs widget.
class QtMaterialTabsInkBar : public QtMaterialOverlayWidget
{
    Q_OBJECT

    Q_PROPERTY(qreal tweenValue WRITE setTweenValue READ tweenValue)

public:
    explicit QtMaterialTabsInkBar(QtMaterialTabs *parent);
    ~QtMaterialTabsInkBar() override;

    void setTweenValue(qreal value);
    qreal tweenValue() const { return m_tween; }

    void refreshGeometry();
    void animate();

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QtMaterialTabs *const m_tabs;
    QPropertyAnimation *const m_animation;
    QRect m_geometry;
    // Where the bar stood when animate() was last called; the blend starts from here.
    QRect m_previousGeometry;
    qreal m_tween;
};

#endif // QTMATERIALTABSINKBAR_H
