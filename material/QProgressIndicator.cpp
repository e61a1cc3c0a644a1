/*
 * Draws a spinner from one angle, which a timer turns and the paint handler reads. startAnimation
 * makes the timer and stopAnimation kills it; in between, each tick steps the angle and asks for a
 * repaint. The timer id doubles as the running flag, with -1 for stopped, and painting then draws
 * nothing unless the widget is set to show while stopped.
 */
#include "material/QProgressIndicator.h"

#include <QPainter>
#include <QTimerEvent>

QProgressIndicator::QProgressIndicator(QWidget *parent)
    : QWidget(parent), m_angle(0), m_timerId(-1), m_delay(40), m_displayedWhenStopped(false),
      m_color(Qt::darkGray)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(64, 64);
}

QProgressIndicator::~QProgressIndicator()
{
}

bool QProgressIndicator::isAnimated() const
{
    return m_timerId != -1;
}

void QProgressIndicator::setDisplayedWhenStopped(bool state)
{
    m_displayedWhenStopped = state;
    update();
}

bool QProgressIndicator::isDisplayedWhenStopped() const
{
    return m_displayedWhenStopped;
}

void QProgressIndicator::startAnimation()
{
    if (QWidget *parent = parentWidget())
        move(parent->width() / 2, 0);

    m_angle = 0;

    if (m_timerId != -1) {
        killTimer(m_timerId);
        m_timerId = -1;
        update();
    }

    m_timerId = startTimer(m_delay, Qt::CoarseTimer);
}

void QProgressIndicator::stopAnimation()
{
    if (m_timerId != -1)
        killTimer(m_timerId);
    m_timerId = -1;
    update();
}

void QProgressIndicator::setAnimationDelay(int delay)
{
    // A running timer can't change its interval, so it is made anew under a new id. The angle
    // stays, and the spin goes on from where it was.
    if (m_timerId != -1) {
        killTimer(m_timerId);
        m_delay = delay;
        m_timerId = startTimer(m_delay, Qt::CoarseTimer);
    } else {
        m_delay = delay;
    }
}

void QProgressIndicator::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QSize QProgressIndicator::sizeHint() const
{
    return QSize(20, 20);
}

int QProgressIndicator::heightForWidth(int w) const
{
    return w;
}

void QProgressIndicator::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    m_angle = (m_angle + 30) % 360;
    update();
}

void QProgressIndicator::paintEvent(QPaintEvent *)
{
    if (!m_displayedWhenStopped && !isAnimated())
        return;

    const int w = qMin(width(), height());

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // At 64 by 64, w is 64: the outer radius is 31 and the inner 11, so a capsule is 20 long and
    // int(4.6) = 4 wide, with corners of 2.
    const int outerRadius = static_cast<int>((w - 1) * 0.5);
    const int innerRadius = static_cast<int>((w - 1) * 0.5 * 0.38);

    const int capsuleHeight = outerRadius - innerRadius;
    const int capsuleWidth = static_cast<int>(w > 32 ? capsuleHeight * .23 : capsuleHeight * .35);
    const int capsuleRadius = capsuleWidth / 2;

    p.setPen(Qt::NoPen);
    // Capsule 0 is the opaque head at m_angle; each next one lies 30 degrees behind and is 1/12
    // fainter, down to 1/12. At m_angle 30, capsule 1 is at 0 degrees with alpha 11/12.
    for (int i = 0; i < 12; ++i) {
        QColor color = m_color;
        color.setAlphaF(1.0f - (i / 12.0f));
        p.setBrush(color);
        p.save();
        p.translate((width() - 1) / 2, (height() - 1) / 2);
        p.rotate(m_angle - i * 30.0f);
        p.drawRoundedRect(static_cast<int>(-capsuleWidth * 0.5), -outerRadius, capsuleWidth, capsuleHeight,
                          capsuleRadius, capsuleRadius);
        p.restore();
    }
}
