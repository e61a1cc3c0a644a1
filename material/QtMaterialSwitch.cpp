/*
 * Draws an on/off switch from a button that paints the text, a track, a thumb and a ripple overlay
 * placed on the button's parent. The button's toggled signal drives a two-state machine, whose
 * transitions animate the thumb's shift and both colours, and also starts a ripple. Each step of
 * the shift repaints the thumb, and the overlay uses that repaint to follow it. setupProperties()
 * copies the colours from the getters into the children and the states.
 */
#include "material/QtMaterialSwitch.h"
#include "material/QtMaterialSwitch_p.h"

#include "material/QtMaterialStyle.h"
#include "platform/QtMaterialRipple.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSignalTransition>
#include <QState>
#include <QStateMachine>
#include <QtMath>

QtMaterialSwitchPrivate::QtMaterialSwitchPrivate(QtMaterialSwitch *q)
    : q_ptr(q)
{
}

QtMaterialSwitchPrivate::~QtMaterialSwitchPrivate()
{
    // The overlay lives on the parent widget; it must not outlive the switch it follows.
    delete rippleOverlay.data();
}

// Runs after the base class has set the parent, because the overlay needs parentWidget(). The
// children come first, as the overlay and the states refer to them.
void QtMaterialSwitchPrivate::init()
{
    Q_Q(QtMaterialSwitch);

    // Created before the thumb, so the thumb is stacked above it.
    track = new QtMaterialSwitchTrack(q);
    thumb = new QtMaterialSwitchThumb(q);
    rippleOverlay = new QtMaterialSwitchRippleOverlay(thumb, track, q);
    stateMachine = new QStateMachine(q);
    offState = new QState;
    onState = new QState;
    orientation = Qt::Horizontal;
    useThemeColors = true;

    q->setFont(QtMaterialStyle::instance().themeFont(Material::FontBody1));
    q->setCheckable(true);
    q->setChecked(false);
    q->setSizePolicy(QSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum));

    stateMachine->addState(offState);
    stateMachine->addState(onState);
    stateMachine->setInitialState(offState);

    offState->assignProperty(thumb, "shift", 0);
    onState->assignProperty(thumb, "shift", 1);

    // No end values are set: the machine takes them from the target state's assigned properties,
    // so new colours need no change here. Each animation is a child of its transition and is
    // deleted with it.
    auto addAnimations = [this](QSignalTransition *transition) {
        QPropertyAnimation *animation = new QPropertyAnimation(transition);
        animation->setPropertyName("shift");
        animation->setTargetObject(thumb);
        animation->setDuration(200);
        animation->setEasingCurve(QEasingCurve::OutQuad);
        transition->addAnimation(animation);

        animation = new QPropertyAnimation(transition);
        animation->setPropertyName("trackColor");
        animation->setTargetObject(track);
        animation->setDuration(150);
        transition->addAnimation(animation);

        animation = new QPropertyAnimation(transition);
        animation->setPropertyName("thumbColor");
        animation->setTargetObject(thumb);
        animation->setDuration(150);
        transition->addAnimation(animation);
    };

    // The bool of toggled is not examined. Each state has one transition to the other, so the
    // machine keeps in step by starting unchecked and seeing each toggle.
    QSignalTransition *transition = new QSignalTransition(q, SIGNAL(toggled(bool)));
    transition->setTargetState(onState);
    offState->addTransition(transition);
    addAnimations(transition);

    transition = new QSignalTransition(q, SIGNAL(toggled(bool)));
    transition->setTargetState(offState);
    onState->addTransition(transition);
    addAnimations(transition);

    setupProperties();

    stateMachine->start();
    // start() only queues the start. Handling events here lets the machine enter offState and
    // begin to listen, so a setChecked(true) directly after construction is not missed.
    QCoreApplication::processEvents();
}

// The children are set directly as well as through the states, because a state's assigned values
// are applied only on entry and would leave the old colours visible until the next toggle.
void QtMaterialSwitchPrivate::setupProperties()
{
    Q_Q(QtMaterialSwitch);

    if (q->isEnabled()) {
        const qreal shift = thumb->shift();
        // Between the two ends an animation owns the colours, so neither branch applies. The off
        // test adds 1 to both sides because qFuzzyCompare() does not work against zero.
        if (qFuzzyCompare(shift, 1)) {
            thumb->setThumbColor(q->activeColor());
            track->setTrackColor(q->activeColor().lighter(110));
        } else if (qFuzzyCompare(1 + shift, 1)) {
            thumb->setThumbColor(q->inactiveColor());
            track->setTrackColor(q->trackColor());
        }
    }

    // Assigning a property again replaces its earlier value. lighter(110) raises the HSV value by
    // a tenth, for example from 200 to 220.
    offState->assignProperty(track, "trackColor", q->trackColor().lighter(110));
    onState->assignProperty(track, "trackColor", q->activeColor().lighter(110));

    offState->assignProperty(thumb, "thumbColor", q->inactiveColor());
    onState->assignProperty(thumb, "thumbColor", q->activeColor());

    q->update();
}

QtMaterialSwitch::QtMaterialSwitch(QWidget *parent)
    : QAbstractButton(parent),
      d_ptr(new QtMaterialSwitchPrivate(this))
{
    d_func()->init();
}

QtMaterialSwitch::QtMaterialSwitch(Qt::Orientation orientation, QWidget *parent)
    : QtMaterialSwitch(parent)
{
    setOrientation(orientation);
}

QtMaterialSwitch::~QtMaterialSwitch()
{
    Q_D(QtMaterialSwitch);
    // The machine goes before the thumb and track it animates.
    delete d->stateMachine;
    d->stateMachine = nullptr;
}

void QtMaterialSwitch::setUseThemeColors(bool value)
{
    Q_D(QtMaterialSwitch);
    d->useThemeColors = value;
    d->setupProperties();
}

bool QtMaterialSwitch::useThemeColors() const
{
    Q_D(const QtMaterialSwitch);
    return d->useThemeColors;
}

// Setting one custom colour turns theme mode off for the whole switch. Colours that were never set
// remain invalid, and their getters still answer with the theme's.
void QtMaterialSwitch::setDisabledColor(const QColor &color)
{
    Q_D(QtMaterialSwitch);
    d->disabledColor = color;
    d->useThemeColors = false;
    d->setupProperties();
}

QColor QtMaterialSwitch::disabledColor() const
{
    Q_D(const QtMaterialSwitch);
    if (d->useThemeColors || !d->disabledColor.isValid()) {
        return QtMaterialStyle::instance().themeColor(Material::ThemeDisabled);
    }
    return d->disabledColor;
}

void QtMaterialSwitch::setActiveColor(const QColor &color)
{
    Q_D(QtMaterialSwitch);
    d->activeColor = color;
    d->useThemeColors = false;
    d->setupProperties();
}

QColor QtMaterialSwitch::activeColor() const
{
    Q_D(const QtMaterialSwitch);
    if (d->useThemeColors || !d->activeColor.isValid()) {
        return QtMaterialStyle::instance().themeColor(Material::ThemePrimary);
    }
    return d->activeColor;
}

void QtMaterialSwitch::setInactiveColor(const QColor &color)
{
    Q_D(QtMaterialSwitch);
    d->inactiveColor = color;
    d->useThemeColors = false;
    d->setupProperties();
}

QColor QtMaterialSwitch::inactiveColor() const
{
    Q_D(const QtMaterialSwitch);
    if (d->useThemeColors || !d->inactiveColor.isValid()) {
        return QtMaterialStyle::instance().themeColor(Material::ThemeCanvas);
    }
    return d->inactiveColor;
}

void QtMaterialSwitch::setTrackColor(const QColor &color)
{
    Q_D(QtMaterialSwitch);
    d->trackColor = color;
    d->useThemeColors = false;
    d->setupProperties();
}

QColor QtMaterialSwitch::trackColor() const
{
    Q_D(const QtMaterialSwitch);
    if (d->useThemeColors || !d->trackColor.isValid()) {
        return QtMaterialStyle::instance().themeColor(Material::ThemeAccentDark);
    }
    return d->trackColor;
}

void QtMaterialSwitch::setTextColor(const QColor &color)
{
    Q_D(QtMaterialSwitch);
    d->textColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialSwitch::textColor() const
{
    Q_D(const QtMaterialSwitch);
    if (d->useThemeColors || !d->textColor.isValid()) {
        return QtMaterialStyle::instance().themeColor(Material::ThemeText);
    }
    return d->textColor;
}

void QtMaterialSwitch::setOrientation(Qt::Orientation orientation)
{
    Q_D(QtMaterialSwitch);
    if (d->orientation == orientation) {
        return;
    }
    d->orientation = orientation;
    updateGeometry();
}

Qt::Orientation QtMaterialSwitch::orientation() const
{
    Q_D(const QtMaterialSwitch);
    return d->orientation;
}

// The graphic takes 64 by 48 pixels, or 48 by 64 when vertical. A text 40 pixels wide gives 104 by
// 48 or 88 by 64.
QSize QtMaterialSwitch::sizeHint() const
{
    Q_D(const QtMaterialSwitch);
    const int w = fontMetrics().size(Qt::TextShowMnemonic | Qt::TextSingleLine, text()).width();
    return Qt::Horizontal == d->orientation ? QSize(w + 64, 48) : QSize(w + 48, 64);
}

bool QtMaterialSwitch::event(QEvent *event)
{
    Q_D(QtMaterialSwitch);

    switch (event->type()) {
    case QEvent::ParentChange:
        // The overlay is a sibling of the switch, so it has to move to the new parent too.
        // setParent() hides a widget, which makes show() necessary.
        if (QWidget *widget = parentWidget()) {
            if (d->rippleOverlay) {
                d->rippleOverlay->setParent(widget);
                d->rippleOverlay->show();
            }
        }
        break;
    case QEvent::Resize:
    case QEvent::Move:
        if (Qt::Horizontal == d->orientation) {
            // The thumb's box is 48 by 32, and the difference of 16 pixels is its travel. The
            // graphic stays at the left, where paintEvent() keeps room for it.
            d->thumb->setGeometry(8, 8, 48, 32);
            d->track->setGeometry(0, 0, 64, 48);
        } else {
            d->thumb->setGeometry(8, 8, 32, 48);
            d->track->setGeometry(0, 0, 48, 64);
        }
        break;
    case QEvent::StyleChange:
        d->setupProperties();
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

void QtMaterialSwitch::paintEvent(QPaintEvent *)
{
    Q_D(QtMaterialSwitch);

    QPainter painter(this);
    painter.setPen(isEnabled() ? textColor() : disabledColor());

    const QFontMetrics metrics = fontMetrics();
    // drawText() with a point expects the baseline. Height 48, font height 20 and descent 4 give
    // 14 + 20 - 4 = 30.
    const int y = (height() - metrics.height()) / 2 + metrics.height() - metrics.descent();
    const int x = Qt::Horizontal == d->orientation ? 64 : 48;
    painter.drawText(x, y, text());
}

QtMaterialSwitchThumb::QtMaterialSwitchThumb(QtMaterialSwitch *parent)
    : QWidget(parent),
      m_switch(parent)
{
    QGraphicsDropShadowEffect *effect = new QGraphicsDropShadowEffect;
    effect->setBlurRadius(6);
    effect->setColor(QColor(0, 0, 0, 80));
    effect->setOffset(QPointF(0, 1));
    setGraphicsEffect(effect);
}

void QtMaterialSwitchThumb::setShift(qreal shift)
{
    if (m_shift == shift) {
        return;
    }
    m_shift = shift;
    updateOffset();
}

void QtMaterialSwitchThumb::setThumbColor(const QColor &color)
{
    m_thumbColor = color;
    update();
}

void QtMaterialSwitchThumb::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(m_switch->isEnabled() ? m_thumbColor : QColor(Qt::white),
                            Qt::SolidPattern));

    QRectF r;
    if (Qt::Horizontal == m_switch->orientation()) {
        // Taking 10 off the short side leaves a margin of 5: a box of 48 by 32 gives a circle of
        // 22, whose left edge runs from 5 to 21.
        const int s = height() - 10;
        r = QRectF(5 + m_offset, 5, s, s);
    } else {
        const int s = width() - 10;
        r = QRectF(5, 5 + m_offset, s, s);
    }
    painter.drawEllipse(r);

    // The white circle drawn above is the base for a disabled colour that may be translucent;
    // without it the track would show through.
    if (!m_switch->isEnabled()) {
        painter.setBrush(QBrush(m_switch->disabledColor(), Qt::SolidPattern));
        painter.drawEllipse(r);
    }
}

// The offset is in pixels and depends on the size, so it must be recomputed even though the shift
// is unchanged.
void QtMaterialSwitchThumb::resizeEvent(QResizeEvent *event)
{
    updateOffset();
    QWidget::resizeEvent(event);
}

void QtMaterialSwitchThumb::updateOffset()
{
    const QSize s(size());
    m_offset = Qt::Horizontal == m_switch->orientation()
                   ? static_cast<qreal>(s.width() - s.height()) * m_shift
                   : static_cast<qreal>(s.height() - s.width()) * m_shift;
    update();
}

QtMaterialSwitchTrack::QtMaterialSwitchTrack(QtMaterialSwitch *parent)
    : QWidget(parent),
      m_switch(parent)
{
}

void QtMaterialSwitchTrack::setTrackColor(const QColor &color)
{
    m_trackColor = color;
    update();
}

void QtMaterialSwitchTrack::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    if (m_switch->isEnabled()) {
        painter.setBrush(QBrush(m_trackColor, Qt::SolidPattern));
        painter.setOpacity(0.8);
    } else {
        painter.setBrush(QBrush(m_switch->disabledColor(), Qt::SolidPattern));
        painter.setOpacity(0.6);
    }

    if (Qt::Horizontal == m_switch->orientation()) {
        // At 64 by 48 the bar is 36 by 16 at (14, 16). Its corner radius of 8 is half its height,
        // which makes the ends round, and its middle at y 24 matches the thumb's centre.
        const int h = height() / 2;
        const int c = height() / 4;
        const QRect r(14, c + 4, width() - 28, h - 8);
        painter.drawRoundedRect(r, c - 4, c - 4);
    } else {
        const int w = width() / 2;
        const int c = width() / 4;
        const QRect r(c + 4, 14, w - 8, height() - 28);
        painter.drawRoundedRect(r, c - 4, c - 4);
    }
}

// Parented to the switch's parent, because ripples reach beyond the switch and a child would be
// clipped to it. That parent may be null until event() supplies one.
QtMaterialSwitchRippleOverlay::QtMaterialSwitchRippleOverlay(QtMaterialSwitchThumb *thumb,
                                                             QtMaterialSwitchTrack *track,
                                                             QtMaterialSwitch *parent)
    : QtMaterialRippleOverlay(parent->parentWidget()),
      m_switch(parent),
      m_thumb(thumb),
      m_track(track)
{
    connect(parent, &QAbstractButton::toggled, this, &QtMaterialSwitchRippleOverlay::addSwitchRipple);
    thumb->installEventFilter(this);
}

void QtMaterialSwitchRippleOverlay::addSwitchRipple()
{
    if (!m_switch->isEnabled()) {
        return;
    }

    int t, w;
    if (Qt::Horizontal == m_switch->orientation()) {
        t = m_track->height();
        w = t / 2;
    } else {
        t = m_track->width();
        w = t / 2;
    }

    // The centre is in overlay coordinates. With w 24 it is (34, 44); less the overlay's margins
    // of 10 and 20 that is (24, 24) in the switch, plus the offset by which the overlay itself has
    // moved: the thumb's centre.
    QtMaterialRipple *ripple = new QtMaterialRipple(QPoint(10 + w, 20 + w));
    ripple->setColor(m_track->trackColor());
    ripple->setRadiusEndValue(w + 10);
    ripple->setOpacityStartValue(0.8);
    addRipple(ripple);
}

bool QtMaterialSwitchRippleOverlay::eventFilter(QObject *obj, QEvent *event)
{
    // A thumb repaint may mean a new offset or colour, so the overlay moves along and running
    // ripples take the track's current, possibly half-animated colour.
    if (obj == m_thumb && QEvent::Paint == event->type()) {
        setGeometry(overlayGeometry());
        const QColor color = m_track->trackColor();
        const QList<QtMaterialRipple *> running = ripples();
        for (QtMaterialRipple *ripple : running) {
            ripple->setColor(color);
        }
    }
    return QtMaterialRippleOverlay::eventFilter(obj, event);
}

// The margins give ripples room outside the switch, and addSwitchRipple() relies on them for its
// centre. Both edges on the axis of travel move together, so the size stays constant.
QRect QtMaterialSwitchRippleOverlay::overlayGeometry() const
{
    const qreal offset = m_thumb->offset();
    if (Qt::Horizontal == m_switch->orientation()) {
        return m_switch->geometry().adjusted(-10 + offset, -20, 10 + offset, 20);
    }
    return m_switch->geometry().adjusted(-10, -20 + offset, 10, 20 + offset);
}
