/*
 * Slides one page of a stack out sideways while the next one comes in. slideToWidget picks the
 * direction, sets up two "pos" animations and starts them as one group; when the leaving page's
 * animation ends, finishSlide makes the arriving page current. oldPage and newPage mark the slide
 * under way, and setGeometry reads them to tell a slide from a page at rest. Until finishSlide
 * runs, currentWidget() still gives the leaving page.
 */
#include "material/QtMaterialSlideLayout.h"
#include "material/QtMaterialSlideLayout_p.h"

#include "material/MouseDrags.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QWidget>

QtMaterialSlideLayoutPrivate::QtMaterialSlideLayoutPrivate(QtMaterialSlideLayout *q)
    : q_ptr(q)
{
}

void QtMaterialSlideLayoutPrivate::init()
{
    Q_Q(QtMaterialSlideLayout);

    outAnimation = new QPropertyAnimation(q);
    outAnimation->setPropertyName("pos");
    inAnimation = new QPropertyAnimation(q);
    inAnimation->setPropertyName("pos");
    group = new QParallelAnimationGroup(q);
    group->addAnimation(outAnimation);
    group->addAnimation(inAnimation);

    // One of the two animations is enough to signal the end, since slideToWidget gives both the
    // same duration. Passing q as context drops the connection when the layout goes.
    QObject::connect(outAnimation, &QAbstractAnimation::finished, q, [this]() { finishSlide(); });
}

void QtMaterialSlideLayoutPrivate::finishSlide()
{
    Q_Q(QtMaterialSlideLayout);

    // Both pointers are cleared before anything else happens, so a second call for the same slide
    // finds nothing to do. slideToWidget relies on this when it cuts a slide short and then calls
    // here itself.
    QWidget *leaving = oldPage;
    QWidget *arriving = newPage;
    oldPage = nullptr;
    newPage = nullptr;
    if (leaving && arriving) {
        leaving->hide();
        q->setCurrentWidget(arriving);
    } else if (leaving) {
        // The arriving page went away during the slide: the leaving one stays in view.
        leaving->move(0, 0);
    }
}

QtMaterialSlideLayout::QtMaterialSlideLayout(QWidget *parent)
    : QStackedLayout(parent),
      d_ptr(new QtMaterialSlideLayoutPrivate(this))
{
    d_func()->init();
}

QtMaterialSlideLayout::QtMaterialSlideLayout(QLayout *parentLayout)
    : QStackedLayout(parentLayout),
      d_ptr(new QtMaterialSlideLayoutPrivate(this))
{
    d_func()->init();
}

QtMaterialSlideLayout::~QtMaterialSlideLayout()
{
    Q_D(QtMaterialSlideLayout);
    // Stop before the animations go, so no finished handler runs half torn down.
    d->oldPage = nullptr;
    d->newPage = nullptr;
    // The finished handler holds a pointer to the private object, which is freed before the
    // QObject base deletes the animations. They therefore have to be stopped here, in the
    // destructor body.
    d->group->stop();
}

void QtMaterialSlideLayout::setOrientation(Qt::Orientation orientation)
{
    Q_D(QtMaterialSlideLayout);
    d->orientation = orientation;
}

Qt::Orientation QtMaterialSlideLayout::orientation() const
{
    Q_D(const QtMaterialSlideLayout);
    return d->orientation;
}

void QtMaterialSlideLayout::setAnimationType(QEasingCurve::Type type)
{
    Q_D(QtMaterialSlideLayout);
    d->easing = type;
}

QEasingCurve::Type QtMaterialSlideLayout::animationType() const
{
    Q_D(const QtMaterialSlideLayout);
    return d->easing;
}

void QtMaterialSlideLayout::setAnimationDuration(uint duration)
{
    Q_D(QtMaterialSlideLayout);
    d->duration = duration;
}

uint QtMaterialSlideLayout::animationDuration() const
{
    Q_D(const QtMaterialSlideLayout);
    return d->duration;
}

void QtMaterialSlideLayout::slideToIndex(int index)
{
    // An index out of range gives a null widget, which slideToWidget ignores.
    slideToWidget(widget(index));
}

void QtMaterialSlideLayout::slideToWidget(QWidget *w)
{
    Q_D(QtMaterialSlideLayout);

    QWidget *parent = parentWidget();
    if (!w || !parent) {
        return;
    }

    // A request during a slide first jumps the running slide to its end. Asking for the page
    // already arriving changes nothing; asking for the one that is leaving slides back, because
    // the arriving page is current by then.
    if (d->group->state() == QAbstractAnimation::Running) {
        if (w == d->newPage) {
            return;
        }
        // finishSlide clears newPage, so the arriving page is remembered here. It is needed when
        // the leaving page was deleted during the slide, a case in which finishSlide does not
        // switch pages.
        QPointer<QWidget> arriving = d->newPage;
        d->group->setCurrentTime(d->group->duration());
        d->group->stop();
        d->finishSlide();
        if (arriving) {
            setCurrentWidget(arriving);
        }
    }

    QWidget *current = currentWidget();
    if (w == current || indexOf(w) < 0) {
        return;
    }

    d->oldPage = current;
    d->newPage = w;
    // Going from index 2 to index 0 gives -1: with W = 300 the old page's animation ends at x =
    // 300 and the new page's starts at x = -300. Going to a higher index mirrors both.
    d->direction = (current && indexOf(current) > indexOf(w)) ? -1 : 1;

    const int W = parent->width();
    const int H = parent->height();

    d->outAnimation->setTargetObject(current);
    d->outAnimation->setEasingCurve(d->easing);
    d->outAnimation->setDuration(int(d->duration));
    d->outAnimation->setStartValue(QPoint(0, 0));
    d->outAnimation->setEndValue(QPoint(-W * d->direction, 0));

    d->inAnimation->setTargetObject(w);
    d->inAnimation->setEasingCurve(d->easing);
    d->inAnimation->setDuration(int(d->duration));
    d->inAnimation->setStartValue(QPoint(W * d->direction, 0));
    d->inAnimation->setEndValue(QPoint(0, 0));

    if (!current) {
        // Nothing to slide out: the new page simply becomes current.
        d->oldPage = nullptr;
        d->newPage = nullptr;
        setCurrentWidget(w);
        return;
    }

    // The leaving page moves under the pointer: a drag of its own ends where the finger is.
    MouseDrags::leaving(current);
    d->group->start();
    w->raise();
    w->show();
    w->setGeometry(W, 0, W, H);
}

void QtMaterialSlideLayout::setGeometry(const QRect &rect)
{
    Q_D(QtMaterialSlideLayout);

    // QStackedLayout's own version is passed over because it would give the current page the whole
    // rectangle even in the middle of a slide, pulling the leaving page back into view.
    QLayout::setGeometry(rect);

    if (d->group->state() != QAbstractAnimation::Running || !d->oldPage || !d->newPage) {
        if (QWidget *current = currentWidget()) {
            current->setGeometry(rect);
        }
        return;
    }

    // If the width grows from 300 to 500 during a slide with direction 1, the leaving page now
    // heads for -500 and the arriving one runs from 500. Only the size is set directly, as the
    // position belongs to the animation.
    d->outAnimation->setEndValue(QPoint(-rect.width() * d->direction, 0));
    d->inAnimation->setStartValue(QPoint(rect.width() * d->direction, 0));
    d->newPage->resize(rect.size());
}
