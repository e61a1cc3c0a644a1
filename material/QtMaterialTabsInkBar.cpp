/*
 * Paints a 4-pixel underline over a tabs widget and slides it to the current tab. Starting the
 * animation feeds values from 0 to 1 into the tween setter, which recomputes the bar's rectangle
 * and repaints the tabs. Each step reads its target from the tabs' current index, so that index
 * has to change before the animation starts.
 */
#include "material/QtMaterialTabsInkBar.h"

#include "material/QtMaterialTabs.h"

#include <QAbstractAnimation>
#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QPropertyAnimation>

QtMaterialTabsInkBar::QtMaterialTabsInkBar(QtMaterialTabs *parent)
    : QtMaterialOverlayWidget(parent),
      m_tabs(parent),
      m_animation(new QPropertyAnimation(parent)),
      m_tween(0)
{
    Q_ASSERT(parent);

    m_animation->setPropertyName("tweenValue");
    m_animation->setEasingCurve(QEasingCurve::OutCirc);
    m_animation->setTargetObject(this);
    m_animation->setDuration(700);

    m_tabs->installEventFilter(this);

    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

QtMaterialTabsInkBar::~QtMaterialTabsInkBar()
{
}

void QtMaterialTabsInkBar::setTweenValue(qreal value)
{
    m_tween = value;
    refreshGeometry();
}

void QtMaterialTabsInkBar::refreshGeometry()
{
    QLayout *layout = m_tabs->layout();
    const int index = m_tabs->currentIndex();
    QLayoutItem *item = (layout && index >= 0) ? layout->itemAt(index) : nullptr;
    // Without a matching layout item the bar keeps its last rectangle.
    if (!item)
        return;

    const QRect r(item->geometry());
    const qreal s = 1 - m_tween;

    if (m_animation->state() != QAbstractAnimation::Running) {
        m_geometry = QRect(r.left(), r.bottom() - 3, r.width(), 4);
    } else {
        // Only x and width are blended: going from left 0 to left 100 at tween 0.25, s is 0.75 and
        // left becomes 25.
        const qreal left = m_previousGeometry.left() * s + r.left() * m_tween;
        const qreal width = m_previousGeometry.width() * s + r.width() * m_tween;
        m_geometry = QRect(static_cast<int>(left), r.bottom() - 3, static_cast<int>(width), 4);
    }
    m_tabs->update();
}

void QtMaterialTabsInkBar::animate()
{
    raise();
    // Saved before start(), whose ticks rewrite m_geometry; an interrupted slide thus goes on from
    // where the bar is.
    m_previousGeometry = m_geometry;
    m_animation->stop();
    m_animation->setStartValue(0);
    m_animation->setEndValue(1);
    m_animation->start();
}

bool QtMaterialTabsInkBar::eventFilter(QObject *obj, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        refreshGeometry();
        break;
    default:
        break;
    }
    return QtMaterialOverlayWidget::eventFilter(obj, event);
}

void QtMaterialTabsInkBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(1);
    painter.fillRect(m_geometry, m_tabs->inkColor());
}
