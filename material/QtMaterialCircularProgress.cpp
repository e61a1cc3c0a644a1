/*
 * Draws a ring-shaped progress bar in two modes: an arc proportional to the value, or a dash that
 * grows, slides and turns without end. Three looping animations write dash length, dash offset and
 * angle into a delegate object, and each write schedules a repaint of the bar. The paint handler
 * then reads the delegate in indeterminate mode, or the inherited range and value otherwise. A
 * disabled bar shows a cross instead.
 */
#include "material/QtMaterialCircularProgress.h"

#include "material/QtMaterialStyle.h"

#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

class QtMaterialCircularProgressPrivate
{
public:
    explicit QtMaterialCircularProgressPrivate(QtMaterialCircularProgress *q) : q_ptr(q) {}

    void init();

    QtMaterialCircularProgress *const q_ptr;
    QtMaterialCircularProgressDelegate *delegate = nullptr;
    Material::ProgressType progressType = Material::IndeterminateProgress;
    QColor color;
    qreal penWidth = 6.25;
    int size = 64;
    bool useThemeColors = true;
};

void QtMaterialCircularProgressPrivate::init()
{
    QtMaterialCircularProgress *q = q_ptr;

    // Child of the bar, so Qt deletes it along with the bar; the same holds for the animations
    // below.
    delegate = new QtMaterialCircularProgressDelegate(q);
    progressType = Material::IndeterminateProgress;
    penWidth = 6.25;
    size = 64;
    useThemeColors = true;

    q->setSizePolicy(QSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding));

    QParallelAnimationGroup *group = new QParallelAnimationGroup(q);
    // A loop count of -1 repeats until stopped. The three animations share one duration, so they
    // stay in step on every round.
    group->setLoopCount(-1);

    QPropertyAnimation *animation = new QPropertyAnimation(q);
    animation->setPropertyName("dashLength");
    animation->setTargetObject(delegate);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    // The dash starts as little more than a dot, grows to 20 by step 0.6 and keeps that length to
    // the end. The steps are fractions of the eased progress, not of plain time.
    animation->setStartValue(0.1);
    animation->setKeyValueAt(0.15, 0.2);
    animation->setKeyValueAt(0.6, 20);
    animation->setKeyValueAt(0.7, 20);
    animation->setEndValue(20);
    animation->setDuration(2050);
    group->addAnimation(animation);

    animation = new QPropertyAnimation(q);
    animation->setPropertyName("dashOffset");
    animation->setTargetObject(delegate);
    animation->setEasingCurve(QEasingCurve::InOutSine);
    animation->setStartValue(0);
    animation->setKeyValueAt(0.15, 0);
    animation->setKeyValueAt(0.6, -7);
    animation->setKeyValueAt(0.7, -7);
    // By the end the dash has slid almost once round the ring and off the end of its path, so the
    // jump back to a dot at the next loop hardly shows.
    animation->setEndValue(-25);
    animation->setDuration(2050);
    group->addAnimation(animation);

    animation = new QPropertyAnimation(q);
    animation->setPropertyName("angle");
    animation->setTargetObject(delegate);
    animation->setStartValue(0);
    // Two full turns less one degree: the step after 719 would be 720, the same direction as the 0
    // at which the next loop begins.
    animation->setEndValue(719);
    animation->setDuration(2050);
    group->addAnimation(animation);

    group->start();
}

QtMaterialCircularProgressDelegate::QtMaterialCircularProgressDelegate(QtMaterialCircularProgress *parent)
    : QObject(parent),
      m_progress(parent)
{
}

void QtMaterialCircularProgressDelegate::setDashOffset(qreal offset)
{
    m_dashOffset = offset;
    m_progress->update();
}

void QtMaterialCircularProgressDelegate::setDashLength(qreal length)
{
    m_dashLength = length;
    m_progress->update();
}

void QtMaterialCircularProgressDelegate::setAngle(int angle)
{
    m_angle = angle;
    m_progress->update();
}

QtMaterialCircularProgress::QtMaterialCircularProgress(QWidget *parent)
    : QProgressBar(parent),
      d_ptr(new QtMaterialCircularProgressPrivate(this))
{
    d_func()->init();
}

QtMaterialCircularProgress::~QtMaterialCircularProgress() = default;

void QtMaterialCircularProgress::setProgressType(Material::ProgressType type)
{
    Q_D(QtMaterialCircularProgress);
    d->progressType = type;
    update();
}

Material::ProgressType QtMaterialCircularProgress::progressType() const
{
    Q_D(const QtMaterialCircularProgress);
    return d->progressType;
}

void QtMaterialCircularProgress::setUseThemeColors(bool value)
{
    Q_D(QtMaterialCircularProgress);
    if (d->useThemeColors == value) {
        return;
    }
    d->useThemeColors = value;
    update();
}

bool QtMaterialCircularProgress::useThemeColors() const
{
    Q_D(const QtMaterialCircularProgress);
    return d->useThemeColors;
}

void QtMaterialCircularProgress::setLineWidth(qreal width)
{
    Q_D(QtMaterialCircularProgress);
    d->penWidth = width;
    update();
    updateGeometry();
}

qreal QtMaterialCircularProgress::lineWidth() const
{
    Q_D(const QtMaterialCircularProgress);
    return d->penWidth;
}

void QtMaterialCircularProgress::setSize(int size)
{
    Q_D(QtMaterialCircularProgress);
    d->size = size;
    update();
    updateGeometry();
}

int QtMaterialCircularProgress::size() const
{
    Q_D(const QtMaterialCircularProgress);
    return d->size;
}

void QtMaterialCircularProgress::setColor(const QColor &color)
{
    Q_D(QtMaterialCircularProgress);
    d->color = color;
    // Without this, color() would go on returning the theme colour and the new one would not show.
    d->useThemeColors = false;
    update();
}

QColor QtMaterialCircularProgress::color() const
{
    Q_D(const QtMaterialCircularProgress);
    // An invalid colour also falls back to the theme, so switching theme colours off before any
    // colour was set still gives a visible ring.
    if (d->useThemeColors || !d->color.isValid()) {
        return QtMaterialStyle::instance().themeColor(Material::ThemePrimary);
    }
    return d->color;
}

QSize QtMaterialCircularProgress::sizeHint() const
{
    Q_D(const QtMaterialCircularProgress);
    // Half the pen lies outside the circle on each side, hence the added pen width; 8 is spare
    // room. The defaults give 64 + 6.25 + 8 = 78.25, cut to 78.
    const int s = int(d->size + d->penWidth + 8);
    return QSize(s, s);
}

void QtMaterialCircularProgress::paintEvent(QPaintEvent *)
{
    Q_D(QtMaterialCircularProgress);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    if (!isEnabled()) {
        QPen pen;
        pen.setCapStyle(Qt::RoundCap);
        pen.setWidthF(d->penWidth);
        pen.setColor(QtMaterialStyle::instance().themeColor(Material::ThemeBorder));
        painter.setPen(pen);
        // The cross is 40 pixels wide and high, centred in the widget, and does not follow the
        // ring size.
        const int cx = (width() - 1) / 2;
        const int cy = (height() - 1) / 2;
        painter.drawLine(cx - 20, cy - 20, cx + 20, cy + 20);
        painter.drawLine(cx + 20, cy - 20, cx - 20, cy + 20);
        return;
    }

    if (d->progressType == Material::IndeterminateProgress) {
        // Moves the origin to the centre first, so the rotation turns the ring about its own
        // middle.
        painter.translate(width() / 2, height() / 2);
        painter.rotate(d->delegate->angle());
    }

    QPen pen;
    pen.setCapStyle(Qt::RoundCap);
    pen.setWidthF(d->penWidth);
    pen.setColor(color());

    if (d->progressType == Material::IndeterminateProgress) {
        QVector<qreal> pattern;
        // Qt measures dashes in pen widths. At size 64 and pen 6.25, a dash length of 20 gives
        // 25.6 units or 160 pixels, and the gap is 38 units or 237.5 pixels. The circle is only
        // about 201 pixels round, so the gap keeps a second dash from appearing.
        pattern << d->size * d->delegate->dashLength() / 50 << (30 * d->size) / 50;
        pen.setDashPattern(pattern);
        // At the final -25 this is -32 pen widths, which starts the dash about 200 pixels along
        // the 201-pixel circle.
        pen.setDashOffset(d->size * d->delegate->dashOffset() / 50);
        painter.setPen(pen);
        // Halved as an integer, so an odd size loses a pixel: 65 gives a circle 64 across.
        const int s = d->size / 2;
        painter.drawEllipse(QRect(-s, -s, s * 2, s * 2));
        return;
    }

    // An empty range or a value below it (a reset bar) shows no arc.
    const qint64 range = qint64(maximum()) - minimum();
    // The range is computed in 64 bits, since maximum minus minimum can exceed an int. Leaving
    // here on zero also prevents the division below from dividing by zero.
    if (range <= 0 || value() < minimum()) {
        return;
    }

    painter.setPen(pen);
    const QRectF r(int((width() - d->size) * 0.5), int((height() - d->size) * 0.5), d->size, d->size);
    // Angles are in sixteenths of a degree and negative spans run clockwise, from the top of the
    // ring at 90 degrees. For a range of 0 to 100, value 25 gives 25 * -360 / 100 * 16 = -1440, a
    // quarter turn.
    const int span = int((qint64(value()) - minimum()) * -360.0 / range * 16);
    painter.drawArc(r, 90 * 16, span);
}
