/*
 * Slides a panel in from the left edge of an overlay and can dim what lies behind it. Opening and
 * closing only emit signals; a state machine with closed, opening, opened and closing states
 * answers them by animating two properties. The panel's offset moves its geometry, and the
 * machine's opacity repaints the dimming drawn by the drawer. Width changes must reach the machine
 * as well, because the hidden position is derived from the panel's width.
 */
#include "material/QtMaterialDrawer.h"
#include "material/QtMaterialDrawer_p.h"

#include "material/QtMaterialStyle.h"

#include <QCoreApplication>
#include <QLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSignalTransition>
#include <QState>
#include <QVBoxLayout>

QtMaterialDrawerPrivate::QtMaterialDrawerPrivate(QtMaterialDrawer *q)
    : q_ptr(q)
{
}

void QtMaterialDrawerPrivate::init()
{
    Q_Q(QtMaterialDrawer);

    widget = new QtMaterialDrawerWidget;
    stateMachine = new QtMaterialDrawerStateMachine(widget, q);
    window = new QWidget;
    width = 250;
    clickToClose = false;
    autoRaise = true;
    overlay = false;

    QVBoxLayout *layout = new QVBoxLayout;
    layout->addWidget(window);

    widget->setLayout(layout);
    // The extra 16 pixels hold the shadow strip on the panel's right side, so a drawer width of
    // 250 makes a 266-pixel widget.
    widget->setFixedWidth(width + 16);
    widget->setParent(q);

    stateMachine->start();
    q->hide();
    // A state machine enters its initial state from the event loop. Running the loop here lets it
    // reach the closed state, so an openDrawer() call right after construction finds a transition
    // to take.
    QCoreApplication::processEvents();
}

QtMaterialDrawer::QtMaterialDrawer(QWidget *parent)
    : QtMaterialOverlayWidget(parent),
      d_ptr(new QtMaterialDrawerPrivate(this))
{
    d_func()->init();
}

QtMaterialDrawer::~QtMaterialDrawer()
{
    Q_D(QtMaterialDrawer);
    // The machine goes before the drawer widget it animates.
    delete d->stateMachine;
    d->stateMachine = nullptr;
}

void QtMaterialDrawer::setDrawerWidth(int width)
{
    Q_D(QtMaterialDrawer);
    d->width = width;
    d->widget->setFixedWidth(width + 16);
    // The hidden offset depends on the panel's width; with the old one, a widened panel could stay
    // partly in view when closed.
    d->stateMachine->updatePropertyAssignments();
}

int QtMaterialDrawer::drawerWidth() const
{
    Q_D(const QtMaterialDrawer);
    return d->width;
}

void QtMaterialDrawer::setDrawerLayout(QLayout *layout)
{
    Q_D(QtMaterialDrawer);
    // The caller's layout goes on the inner widget, leaving the outer layout and its shadow margin
    // alone. QWidget does not replace an existing layout, so a second call needs the first layout
    // deleted beforehand.
    d->window->setLayout(layout);
}

QLayout *QtMaterialDrawer::drawerLayout() const
{
    Q_D(const QtMaterialDrawer);
    return d->window->layout();
}

void QtMaterialDrawer::setClickOutsideToClose(bool state)
{
    Q_D(QtMaterialDrawer);
    d->clickToClose = state;
}

bool QtMaterialDrawer::clickOutsideToClose() const
{
    Q_D(const QtMaterialDrawer);
    return d->clickToClose;
}

void QtMaterialDrawer::setAutoRaise(bool state)
{
    Q_D(QtMaterialDrawer);
    d->autoRaise = state;
}

bool QtMaterialDrawer::autoRaise() const
{
    Q_D(const QtMaterialDrawer);
    return d->autoRaise;
}

void QtMaterialDrawer::setOverlayMode(bool value)
{
    Q_D(QtMaterialDrawer);
    d->overlay = value;
    update();
}

bool QtMaterialDrawer::overlayMode() const
{
    Q_D(const QtMaterialDrawer);
    return d->overlay;
}

QtMaterialDrawerStateMachine *QtMaterialDrawer::stateMachine() const
{
    Q_D(const QtMaterialDrawer);
    return d->stateMachine;
}

void QtMaterialDrawer::openDrawer()
{
    Q_D(QtMaterialDrawer);

    // Only the closed state has a transition for this signal; in the other three states the
    // machine ignores it.
    emit d->stateMachine->signalOpen();

    // The drawer is hidden at construction, so with this off the caller has to show it.
    if (d->autoRaise) {
        show();
        raise();
    }
    // Undoes what closeDrawer() sets in overlay mode, so the open drawer takes clicks again.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setAttribute(Qt::WA_NoSystemBackground, false);
}

void QtMaterialDrawer::closeDrawer()
{
    Q_D(QtMaterialDrawer);

    emit d->stateMachine->signalClose();

    if (d->overlay) {
        // The drawer stays shown after closing. Letting the mouse through keeps its now empty area
        // from blocking the widgets below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }
}

bool QtMaterialDrawer::event(QEvent *event)
{
    Q_D(QtMaterialDrawer);

    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        if (!d->overlay) {
            // Without dimming, only the panel's area should draw and take the mouse; the mask cuts
            // away the rest of the drawer.
            setMask(QRegion(d->widget->rect()));
        }
        break;
    default:
        break;
    }
    return QtMaterialOverlayWidget::event(event);
}

bool QtMaterialDrawer::eventFilter(QObject *obj, QEvent *event)
{
    Q_D(QtMaterialDrawer);

    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        QMouseEvent *mouseEvent = static_cast<QMouseEvent *>(event);
        // The panel's geometry includes the shadow strip, so a press on the shadow does not count
        // as outside.
        if (d->clickToClose && !d->widget->geometry().contains(mouseEvent->pos())) {
            closeDrawer();
        }
        break;
    }
    case QEvent::Move:
    case QEvent::Resize: {
        QLayout *lw = d->widget->layout();
        // Keeps the content off the 16-pixel shadow strip. The test limits the change to the first
        // pass, so later moves and resizes do not invalidate the layout again.
        if (lw && 16 != lw->contentsMargins().right()) {
            lw->setContentsMargins(0, 0, 16, 0);
        }
        break;
    }
    default:
        break;
    }
    return QtMaterialOverlayWidget::eventFilter(obj, event);
}

void QtMaterialDrawer::paintEvent(QPaintEvent *)
{
    Q_D(QtMaterialDrawer);

    // In the closed state, or without overlay mode, there is no dimming to draw.
    if (!d->overlay || d->stateMachine->isInClosedState()) {
        return;
    }
    QPainter painter(this);
    // Follows the fade, from 0 when closed to 0.4 when open. The panel is a child widget and is
    // painted on top, so it is not dimmed.
    painter.setOpacity(d->stateMachine->opacity());
    painter.fillRect(rect(), QBrush(Qt::black, Qt::SolidPattern));
}

QtMaterialDrawerStateMachine::QtMaterialDrawerStateMachine(QtMaterialDrawerWidget *drawer,
                                                           QtMaterialDrawer *parent)
    : QStateMachine(parent),
      m_drawer(drawer),
      m_main(parent),
      m_openingState(new QState),
      m_openedState(new QState),
      m_closingState(new QState),
      m_closedState(new QState)
{
    // Adding a state hands it to the machine, which deletes it. This must precede
    // setInitialState(), which accepts only a child of the machine.
    addState(m_openingState);
    addState(m_openedState);
    addState(m_closingState);
    addState(m_closedState);

    setInitialState(m_closedState);

    auto offsetAnimation = [this](QEasingCurve::Type easing) {
        // No start or end value is set: the slide begins at the current offset and ends at the
        // value the target state assigns.
        QPropertyAnimation *animation = new QPropertyAnimation(m_drawer, "offset", this);
        animation->setDuration(220);
        animation->setEasingCurve(easing);
        return animation;
    };
    auto opacityAnimation = [this]() {
        QPropertyAnimation *animation = new QPropertyAnimation(this, "opacity", this);
        animation->setDuration(220);
        return animation;
    };

    // closed -> opening
    QSignalTransition *transition = new QSignalTransition(this, SIGNAL(signalOpen()));
    transition->setTargetState(m_openingState);
    m_closedState->addTransition(transition);
    transition->addAnimation(offsetAnimation(QEasingCurve::OutCirc));
    // Kept in a variable because the end of this fade is what moves the machine on to the opened
    // state.
    QPropertyAnimation *openFade = opacityAnimation();
    transition->addAnimation(openFade);

    // opening -> opened, once the fade-in has finished
    transition = new QSignalTransition(openFade, SIGNAL(finished()));
    transition->setTargetState(m_openedState);
    m_openingState->addTransition(transition);

    // opening -> closing
    transition = new QSignalTransition(this, SIGNAL(signalClose()));
    transition->setTargetState(m_closingState);
    m_openingState->addTransition(transition);
    // Closing midway starts from the offset and opacity reached so far, so the panel turns back
    // without a jump.
    transition->addAnimation(opacityAnimation());
    QPropertyAnimation *reverseSlide = offsetAnimation(QEasingCurve::InCirc);
    transition->addAnimation(reverseSlide);

    // closing -> closed, once that slide-out has finished
    transition = new QSignalTransition(reverseSlide, SIGNAL(finished()));
    transition->setTargetState(m_closedState);
    m_closingState->addTransition(transition);

    // opened -> closing
    transition = new QSignalTransition(this, SIGNAL(signalClose()));
    transition->setTargetState(m_closingState);
    m_openedState->addTransition(transition);
    transition->addAnimation(offsetAnimation(QEasingCurve::InCirc));
    QPropertyAnimation *closeFade = opacityAnimation();
    transition->addAnimation(closeFade);

    // closing -> closed, once that fade-out has finished
    transition = new QSignalTransition(closeFade, SIGNAL(finished()));
    transition->setTargetState(m_closedState);
    // The closing state has two ways out because each way in runs its own pair of animations, and
    // only the pair that ran can report its end.
    m_closingState->addTransition(transition);

    updatePropertyAssignments();
}

void QtMaterialDrawerStateMachine::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    // The dimming is painted by the drawer, not by the machine, so the drawer is what needs
    // repainting.
    m_main->update();
}

bool QtMaterialDrawerStateMachine::isInClosedState() const
{
    return m_closedState->active();
}

bool QtMaterialDrawerStateMachine::isInOpenedState() const
{
    return m_openedState->active();
}

void QtMaterialDrawerStateMachine::updatePropertyAssignments()
{
    // Puts the panel fully left of the edge with 32 pixels to spare: a 266-pixel panel goes to
    // -298 and ends at -32.
    const qreal closedOffset = -(m_drawer->width() + 32);

    // Assigning the same property again replaces the earlier value, so this can be called after
    // each width change. New values take effect when a state is next entered; they do not move the
    // panel at once.
    m_closingState->assignProperty(m_drawer, "offset", closedOffset);
    m_closedState->assignProperty(m_drawer, "offset", closedOffset);

    m_closingState->assignProperty(this, "opacity", 0);
    m_closedState->assignProperty(this, "opacity", 0);

    // The opened state assigns nothing and simply keeps these values.
    m_openingState->assignProperty(m_drawer, "offset", 0);
    m_openingState->assignProperty(this, "opacity", 0.4);
}

QtMaterialDrawerWidget::QtMaterialDrawerWidget(QWidget *parent)
    : QtMaterialOverlayWidget(parent)
{
    // The panel's content takes clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void QtMaterialDrawerWidget::setOffset(int offset)
{
    m_offset = offset;

    QWidget *widget = parentWidget();
    // There is no parent until init() attaches the panel to the drawer.
    if (widget) {
        // Takes the parent's full rectangle, but the fixed width limits the result, so in effect
        // only the height and the shifted position come from the parent.
        setGeometry(widget->rect().translated(offset, 0));
    }
    update();
}

void QtMaterialDrawerWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);

    const int W = width();
    const int H = height();

    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(QtMaterialStyle::instance().themeColor(Material::ThemeCanvas),
                            Qt::SolidPattern));
    // The canvas stops 16 pixels short of the right edge, where the shadow fades from alpha 80 to
    // 0. A 266-pixel panel has its canvas on 0 to 250 and its shadow on 250 to 266.
    painter.drawRect(0, 0, W - 16, H);

    QLinearGradient gradient(QPointF(W - 16, 0), QPointF(W, 0));
    gradient.setColorAt(0, QColor(0, 0, 0, 80));
    gradient.setColorAt(0.5, QColor(0, 0, 0, 20));
    gradient.setColorAt(1, QColor(0, 0, 0, 0));
    painter.setBrush(QBrush(gradient));
    painter.drawRect(W - 16, 0, 16, H);
}

QRect QtMaterialDrawerWidget::overlayGeometry() const
{
    // Adds the current slide offset, so placing the panel by this rectangle does not pull it back
    // to the open position.
    return QtMaterialOverlayWidget::overlayGeometry().translated(m_offset, 0);
}
