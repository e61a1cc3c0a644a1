/*
 * Holds the animations and the pages of the slide in progress for the layout that owns it.
 */
#ifndef QTMATERIALSLIDELAYOUT_P_H
#define QTMATERIALSLIDELAYOUT_P_H

#include <QEasingCurve>
#include <QPointer>
#include <QtGlobal>

class QParallelAnimationGroup;
class QPropertyAnimation;
class QWidget;
class QtMaterialSlideLayout;

class QtMaterialSlideLayoutPrivate
{
    Q_DISABLE_COPY(QtMaterialSlideLayoutPrivate)
    Q_DECLARE_PUBLIC(QtMaterialSlideLayout)

public:
    explicit QtMaterialSlideLayoutPrivate(QtMaterialSlideLayout *q);

    void init();
    void finishSlide();

    QtMaterialSlideLayout *const q_ptr;
    QPropertyAnimation *outAnimation = nullptr;
    QPropertyAnimation *inAnimation = nullptr;
    QParallelAnimationGroup *group = nullptr;
    // A QPointer turns null when its page is deleted during a slide; finishSlide checks for that
    // before it touches either page.
    QPointer<QWidget> oldPage;
    QPointer<QWidget> newPage;
    // -1 when the target page has the lower index, otherwise 1.
    int direction = 1;
    uint duration = 700;
    QEasingCurve::Type easing = QEasingCurve::OutBack;
    Qt::Orientation orientation = Qt::Horizontal;
};

#endif // QTMATERIALSLIDELAYOUT_P_H
