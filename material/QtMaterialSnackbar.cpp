/*
 * Queues short messages and paints the first one in a rounded box over the parent. addMessage()
 * and addInstantMessage() change the queue and post events to the state machine, which slides the
 * box in and out through its offset. Once a box has slid out, the machine calls dequeue(), which
 * drops that message and posts the event for the next one or for the hidden state. Painting,
 * messageLines() and messageRect() share layOut(), so the reported lines and place match what is
 * drawn.
 */
#include "material/QtMaterialSnackbar.h"
#include "material/QtMaterialSnackbar_p.h"

#include "material/QtMaterialSnackbarStateMachine.h"
#include "material/QtMaterialStyle.h"
#include "platform/QtMaterialStateTransitionEvent.h"

#include <QPainter>
#include <QtMath>
#include <QTextLayout>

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

    // Deleted by Qt as a child of the snackbar, so the private destructor leaves it alone.
    stateMachine = new QtMaterialSnackbarStateMachine(q);
    bgOpacity = 0.9;
    duration = 500;
    boxWidth = 300;
    center = true;
    clickDismiss = false;
    useThemeColors = true;

    // Clicks reach the widgets below. In click-to-dismiss mode the machine lifts this once a
    // message has slid in and sets it again in progress().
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

// Defined here, where the private class is complete, because the scoped pointer deletes it.
QtMaterialSnackbar::~QtMaterialSnackbar()
{
}

void QtMaterialSnackbar::setAutoHideDuration(int duration)
{
    Q_D(QtMaterialSnackbar);
    // Milliseconds at rest, counted from the end of the slide-in. The machine reads the value when
    // it starts its timer, so a message already at rest keeps the old one.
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
    // This switches the text away from the theme too, but textColor() still falls back to the
    // theme until a text colour has been set.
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
    // Gives -1 when the font was sized in pixels instead of points.
    return font().pointSizeF();
}

void QtMaterialSnackbar::setBoxWidth(int width)
{
    Q_D(QtMaterialSnackbar);
    // An upper limit for the text: layOut() lowers it to the widget's width less 20, then pads by
    // 10 on each side, so 300 gives a box 320 wide.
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
    // Only stored. The machine opens the widget to the mouse at the end of a slide-in, so
    // switching this on takes effect with the next message shown.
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
    // Only the hidden state reacts to this event. While another message is up or sliding out it is
    // ignored, and the text waits until dequeue() reaches it.
    d->stateMachine->postEvent(new QtMaterialStateTransitionEvent(SnackbarShowTransition));
    raise();
}

void QtMaterialSnackbar::addInstantMessage(const QString &message)
{
    Q_D(QtMaterialSnackbar);
    // Index 0 is the message on screen and has to stay first until it has slid out. Adding X to A,
    // B gives A, X, B; dequeue() then drops A and X is shown.
    if (d->messages.isEmpty())
        d->messages.push_back(message);
    else
        d->messages.insert(1, message);
    // Works for an empty queue as well, because the hidden state answers the hide event by showing
    // the message.
    d->stateMachine->progress();
}

void QtMaterialSnackbar::dequeue()
{
    Q_D(QtMaterialSnackbar);
    if (d->messages.isEmpty())
        return;
    // Removed only after the slide-out, since painting reads the first entry up to the last frame.
    d->messages.removeFirst();
    // Wait takes the machine to the hidden state, next takes it straight back to visible with the
    // new first message.
    d->stateMachine->postEvent(new QtMaterialStateTransitionEvent(d->messages.isEmpty() ? SnackbarWaitTransition
                                                                                        : SnackbarNextTransition));
}

// Where the box and the lines of the shown message stand, the box fully slid in.
struct QtMaterialSnackbarPrivate::Shape
{
    QRect box;
    QRect text;
};

// Builds the box near the origin, then moves it into place. In a widget of 600 by 600 with a box
// width of 300 and a text up to 40 high, the box is 320 by 70 and starts at x 140. Uncentred it
// covers 530 to 600, ending at the bottom edge; centred it covers 250 to 320.
QtMaterialSnackbarPrivate::Shape QtMaterialSnackbarPrivate::layOut(QTextLayout &layout) const
{
    Q_Q(const QtMaterialSnackbar);

    // Never wider than the widget it lies over: broken at spaces, and inside a word that alone
    // is wider (a server's message may hold no space at all).
    const int wrap = qMax(1, qMin(boxWidth, q->width() - 20));
    QTextOption option(Qt::AlignHCenter | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    qreal width = 0;
    // An invalid line marks the end of the text. The width has to be set before the height is
    // read, because it decides where the line breaks.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wrap);
        line.setPosition(QPointF(0, height));
        height += line.height();
        width = qMax(width, line.naturalTextWidth());
    }
    layout.endLayout();

    QRect r(0, 0, wrap, 40);
    if (center)
        r.moveTop(-(q->height() - 40) / 2);
    // At the top of the least box, centred; the box grows to hold it.
    const QSize size(qCeil(width), qCeil(height));
    QRect text(QPoint(r.left() + (wrap - size.width()) / 2, r.top()), size);
    r = text.united(r).adjusted(-10, -10, 10, 20);
    // Done after the padding, which is uneven: 10 above and 20 below would leave the text off the
    // middle.
    text.moveCenter(r.center());

    QPoint slidIn((q->width() - (r.width() - 20)) / 2, q->height() + 10 - r.height());
    // A box of many lines grows up to the widget's top edge, then down.
    slidIn.ry() += qMax(0, -(r.top() + slidIn.y()));
    // Example of the shift down: a centred text 300 high in a widget 600 high has r.top() -290 and
    // first slidIn.y() 610 - 330 = 280. The box would start at -10, so it moves down by 10.
    return {r.translated(slidIn), text.translated(slidIn)};
}

QStringList QtMaterialSnackbar::messageLines() const
{
    Q_D(const QtMaterialSnackbar);
    QStringList lines;
    if (d->messages.isEmpty())
        return lines;
    // The widget is given as paint device so that lines break with the same font metrics as in
    // paintEvent().
    QTextLayout layout(d->messages.first(), font(), const_cast<QtMaterialSnackbar *>(this));
    d->layOut(layout);
    for (int i = 0; i < layout.lineCount(); ++i)
        lines << d->messages.first().mid(layout.lineAt(i).textStart(), layout.lineAt(i).textLength());
    return lines;
}

QRect QtMaterialSnackbar::messageRect() const
{
    Q_D(const QtMaterialSnackbar);
    if (d->messages.isEmpty())
        return QRect();
    QTextLayout layout(d->messages.first(), font(), const_cast<QtMaterialSnackbar *>(this));
    return d->layOut(layout).text;
}

void QtMaterialSnackbar::paintEvent(QPaintEvent *)
{
    Q_D(QtMaterialSnackbar);

    if (d->messages.isEmpty())
        return;

    QTextLayout layout(d->messages.first(), font(), this);
    const QtMaterialSnackbarPrivate::Shape shape = d->layOut(layout);
    // lineAt(0) below needs at least one line.
    if (layout.lineCount() == 0)
        return;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Covers everything painted after it, so the text is as translucent as the box.
    painter.setOpacity(d->bgOpacity);
    // Slid in by the machine's offset, from below the widget's bottom edge.
    painter.translate(0, d->stateMachine->offset() * shape.box.height());

    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor());
    // Drawn 3 pixels taller than laid out, as much as the corner radius. Uncentred, that strip
    // falls below the widget's edge and the lower corners look square.
    painter.drawRoundedRect(shape.box.adjusted(0, 0, 0, 3), 3, 3);
    painter.setPen(textColor());
    // Each line is centred in the wrap width, and so in the text's rectangle.
    const qreal wrap = layout.lineAt(0).width();
    layout.draw(&painter, QPointF(QRectF(shape.text).center().x() - wrap / 2, shape.text.top()));
}
