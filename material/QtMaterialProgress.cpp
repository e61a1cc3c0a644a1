/*
 * Draws a progress bar by hand: a rounded track, then either a band that sweeps across it or a
 * fill in proportion to the value. An endless animation drives the delegate's offset, each step
 * repaints the bar, and paintEvent() turns the offset into the band's position. Colours are looked
 * up at each paint, from the theme or from what the caller has set.
 */
#include "material/QtMaterialProgress.h"

#include "material/QtMaterialStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

class QtMaterialProgressPrivate
{
public:
    explicit QtMaterialProgressPrivate(QtMaterialProgress *q) : q_ptr(q) {}

    void init();

    QtMaterialProgress *const q_ptr;
    QtMaterialProgressDelegate *delegate = nullptr;
    Material::ProgressType progressType = Material::IndeterminateProgress;
    QColor progressColor;
    QColor backgroundColor;
    bool useThemeColors = true;
};

void QtMaterialProgressPrivate::init()
{
    QtMaterialProgress *q = q_ptr;

    // The delegate and the animation are children of the bar, so Qt deletes them with it.
    delegate = new QtMaterialProgressDelegate(q);
    progressType = Material::IndeterminateProgress;
    useThemeColors = true;

    QPropertyAnimation *animation = new QPropertyAnimation(q);
    animation->setPropertyName("offset");
    animation->setTargetObject(delegate);
    animation->setStartValue(0);
    animation->setEndValue(1);
    animation->setDuration(1000);
    // Loops without end and is not stopped for a determinate bar, so switching the type back needs
    // no restart.
    animation->setLoopCount(-1);
    animation->start();
}

QtMaterialProgressDelegate::QtMaterialProgressDelegate(QtMaterialProgress *parent)
    : QObject(parent),
      m_progress(parent)
{
}

void QtMaterialProgressDelegate::setOffset(qreal offset)
{
    m_offset = offset;
    m_progress->update();
}

QtMaterialProgress::QtMaterialProgress(QWidget *parent)
    : QProgressBar(parent),
      d_ptr(new QtMaterialProgressPrivate(this))
{
    d_func()->init();
}

QtMaterialProgress::~QtMaterialProgress() = default;

void QtMaterialProgress::setProgressType(Material::ProgressType type)
{
    Q_D(QtMaterialProgress);
    d->progressType = type;
    update();
}

Material::ProgressType QtMaterialProgress::progressType() const
{
    Q_D(const QtMaterialProgress);
    return d->progressType;
}

void QtMaterialProgress::setUseThemeColors(bool value)
{
    Q_D(QtMaterialProgress);
    if (d->useThemeColors == value) {
        return;
    }
    d->useThemeColors = value;
    update();
}

bool QtMaterialProgress::useThemeColors() const
{
    Q_D(const QtMaterialProgress);
    return d->useThemeColors;
}

void QtMaterialProgress::setProgressColor(const QColor &color)
{
    Q_D(QtMaterialProgress);
    d->progressColor = color;
    // Theme colours go off for both colours at once; a background that was never set is invalid
    // and still comes from the theme.
    d->useThemeColors = false;
    update();
}

QColor QtMaterialProgress::progressColor() const
{
    Q_D(const QtMaterialProgress);
    if (d->useThemeColors || !d->progressColor.isValid()) {
        return QtMaterialStyle::instance().themeColor(Material::ThemePrimary);
    }
    return d->progressColor;
}

void QtMaterialProgress::setBackgroundColor(const QColor &color)
{
    Q_D(QtMaterialProgress);
    d->backgroundColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialProgress::backgroundColor() const
{
    Q_D(const QtMaterialProgress);
    if (d->useThemeColors || !d->backgroundColor.isValid()) {
        return QtMaterialStyle::instance().themeColor(Material::ThemeBorder);
    }
    return d->backgroundColor;
}

void QtMaterialProgress::paintEvent(QPaintEvent *)
{
    Q_D(QtMaterialProgress);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QBrush brush;
    brush.setStyle(Qt::SolidPattern);
    brush.setColor(isEnabled() ? backgroundColor()
                               : QtMaterialStyle::instance().themeColor(Material::ThemeDisabled));
    painter.setBrush(brush);
    painter.setPen(Qt::NoPen);

    const int W = width();
    const int H = height();

    QPainterPath path;
    // The track is 6 pixels high around the middle: a height of 20 gives y from 7 to 13. As the
    // clip path it also trims what is drawn later, so full-height rectangles come out as a strip
    // with rounded ends.
    path.addRoundedRect(QRectF(0, H / 2 - 3, W, 6), 3, 3);
    painter.setClipPath(path);
    painter.drawRect(QRect(0, 0, W, H));

    // A disabled bar shows just the track in the disabled colour, without band or fill.
    if (!isEnabled()) {
        return;
    }

    brush.setColor(progressColor());
    painter.setBrush(brush);

    if (d->progressType == Material::IndeterminateProgress) {
        // The band is as wide as the bar and travels from -W to W. With W = 200, offset 0 gives x
        // = -200 (out of sight on the left), 0.5 gives 0 (the bar is full) and 1 gives 200 (gone
        // on the right).
        const int x = int(d->delegate->offset() * W * 2 - W);
        painter.drawRect(QRect(x, 0, W, H));
        return;
    }

    // An empty range or a value below it (a reset bar) fills nothing.
    const qint64 range = qint64(maximum()) - minimum();
    if (range <= 0 || value() < minimum()) {
        return;
    }
    // Multiplying before dividing keeps the fraction, and 64 bits keep the product from
    // overflowing: value 50 in a range of 0 to 200 with W = 300 gives 50 * 300 / 200 = 75 pixels.
    painter.drawRect(QRect(0, 0, int((qint64(value()) - minimum()) * W / range), H));
}
