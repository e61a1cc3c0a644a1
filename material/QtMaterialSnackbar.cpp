#include "material/QtMaterialSnackbar.h"
#include "material/QtMaterialSnackbar_p.h"

#include "material/QtMaterialSnackbarStateMachine.h"
#include "material/QtMaterialStyle.h"
#include "platform/QtMaterialStateTransitionEvent.h"

#include <QPainter>

QtMaterialSnackbarPrivate::QtMaterialSnackbarPrivate(QtMaterialSnackbar *q)
    : q_ptr(q),
      stateMachine(nullptr),
      bgOpacity(0.9),
      duration(500),
      boxWidth(300),
      center(true),
      clickDismiss(false),
      useThemeColors(true)
{
}

QtMaterialSnackbarPrivate::~QtMaterialSnackbarPrivate()
{
}

void QtMaterialSnackbarPrivate::init()
{
    Q_Q(QtMaterialSnackbar);

    stateMachine = new QtMaterialSnackbarStateMachine(q);
    bgOpacity = 0.9;
    duration = 500;
    boxWidth = 300;
    center = true;
    clickDismiss = false;
    useThemeColors = true;

    q->setAttribute(Qt::WA_TransparentForMouseEvents);
    q->setFont(QtMaterialStyle::instance().themeFont(Material::FontBody1));

    stateMachine->start();
    // The hidden state's offset, before the machine has entered it.
    stateMachine->setOffset(1);
}

QtMaterialSnackbar::QtMaterialSnackbar(QWidget *parent)
    : QtMaterialOverlayWidget(parent), d_ptr(new QtMaterialSnackbarPrivate(this))
{
    d_func()->init();
}

QtMaterialSnackbar::~QtMaterialSnackbar()
{
}

void QtMaterialSnackbar::setAutoHideDuration(int duration)
{
    Q_D(QtMaterialSnackbar);
    d->duration = duration;
}

int QtMaterialSnackbar::autoHideDuration() const
{
    Q_D(const QtMaterialSnackbar);
    return d->duration;
}

void QtMaterialSnackbar::setTransitionDuration(int duration)
{
    Q_D(QtMaterialSnackbar);
    d->stateMachine->setTransitionDuration(duration);
}

int QtMaterialSnackbar::transitionDuration() const
{
    Q_D(const QtMaterialSnackbar);
    return d->stateMachine->transitionDuration();
}

void QtMaterialSnackbar::setUseThemeColors(bool value)
{
    Q_D(QtMaterialSnackbar);
    if (d->useThemeColors == value)
        return;
    d->useThemeColors = value;
    update();
}

bool QtMaterialSnackbar::useThemeColors() const
{
    Q_D(const QtMaterialSnackbar);
    return d->useThemeColors;
}

void QtMaterialSnackbar::setBackgroundColor(const QColor &color)
{
    Q_D(QtMaterialSnackbar);
    d->backgroundColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialSnackbar::backgroundColor() const
{
    Q_D(const QtMaterialSnackbar);
    if (!d->useThemeColors && d->backgroundColor.isValid())
        return d->backgroundColor;
    return QtMaterialStyle::instance().themeColor(Material::ThemeText);
}

void QtMaterialSnackbar::setBackgroundOpacity(qreal opacity)
{
    Q_D(QtMaterialSnackbar);
    d->bgOpacity = opacity;
    update();
}

qreal QtMaterialSnackbar::backgroundOpacity() const
{
    Q_D(const QtMaterialSnackbar);
    return d->bgOpacity;
}

void QtMaterialSnackbar::setTextColor(const QColor &color)
{
    Q_D(QtMaterialSnackbar);
    d->textColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialSnackbar::textColor() const
{
    Q_D(const QtMaterialSnackbar);
    if (!d->useThemeColors && d->textColor.isValid())
        return d->textColor;
    return QtMaterialStyle::instance().themeColor(Material::ThemeCanvas);
}

void QtMaterialSnackbar::setFontSize(qreal size)
{
    QFont f(font());
    f.setPointSizeF(size);
    setFont(f);
    update();
}

qreal QtMaterialSnackbar::fontSize() const
{
    return font().pointSizeF();
}

void QtMaterialSnackbar::setBoxWidth(int width)
{
    Q_D(QtMaterialSnackbar);
    d->boxWidth = width;
    update();
}

int QtMaterialSnackbar::boxWidth() const
{
    Q_D(const QtMaterialSnackbar);
    return d->boxWidth;
}

void QtMaterialSnackbar::setClickToDismissMode(bool value)
{
    Q_D(QtMaterialSnackbar);
    d->clickDismiss = value;
}

bool QtMaterialSnackbar::clickToDismissMode() const
{
    Q_D(const QtMaterialSnackbar);
    return d->clickDismiss;
}

void QtMaterialSnackbar::setCenter(bool value)
{
    Q_D(QtMaterialSnackbar);
    d->center = value;
    update();
}

bool QtMaterialSnackbar::isCenter() const
{
    Q_D(const QtMaterialSnackbar);
    return d->center;
}

QStringList QtMaterialSnackbar::messages() const
{
    Q_D(const QtMaterialSnackbar);
    return d->messages;
}

void QtMaterialSnackbar::addMessage(const QString &message)
{
    Q_D(QtMaterialSnackbar);
    d->messages.push_back(message);
    d->stateMachine->postEvent(new QtMaterialStateTransitionEvent(SnackbarShowTransition));
    raise();
}

void QtMaterialSnackbar::addInstantMessage(const QString &message)
{
    Q_D(QtMaterialSnackbar);
    if (d->messages.isEmpty())
        d->messages.push_back(message);
    else
        d->messages.insert(1, message);
    d->stateMachine->progress();
}

void QtMaterialSnackbar::dequeue()
{
    Q_D(QtMaterialSnackbar);
    if (d->messages.isEmpty())
        return;
    d->messages.removeFirst();
    d->stateMachine->postEvent(new QtMaterialStateTransitionEvent(d->messages.isEmpty() ? SnackbarWaitTransition
                                                                                        : SnackbarNextTransition));
}

void QtMaterialSnackbar::paintEvent(QPaintEvent *)
{
    Q_D(QtMaterialSnackbar);

    if (d->messages.isEmpty())
        return;

    const QString message = d->messages.first();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QBrush brush;
    brush.setStyle(Qt::SolidPattern);
    brush.setColor(backgroundColor());
    painter.setBrush(brush);
    painter.setOpacity(d->bgOpacity);

    QRect r(0, 0, d->boxWidth, 40);
    if (d->center) {
        const int k = (height() - 40) / 2;
        r = QRect(0, -k, d->boxWidth, 40);
    }

    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

    painter.setPen(Qt::white);
    QRect br = painter.boundingRect(r, flags, message);

    painter.setPen(Qt::NoPen);
    r = br.united(r).adjusted(-10, -10, 10, 20);

    const qreal s = 1 - d->stateMachine->offset();

    painter.translate((width() - (r.width() - 20)) / 2, height() + 10 - s * r.height());

    br.moveCenter(r.center());
    painter.drawRoundedRect(r.adjusted(0, 0, 0, 3), 3, 3);
    painter.setPen(textColor());
    painter.drawText(br, flags, message);
}
