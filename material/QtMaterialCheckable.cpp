/*
 * Gives a checkable button two stacked icons, a label and a ripple. A state machine with four
 * states, checked or not and enabled or not, follows the button's toggled signal and EnabledChange
 * events and assigns icon opacity and colour. Until the machine runs, followButtonBeforeStart
 * chooses its initial state and applyLook sets the icons directly. Colour changes go through
 * setupProperties, which refreshes both the states and the icons shown. The ripple overlay lives
 * in the parent widget, so its geometry and lifetime are managed here by hand.
 */
#include "material/QtMaterialCheckable.h"
#include "material/QtMaterialCheckable_p.h"

#include "material/QtMaterialCheckableIcon.h"
#include "material/QtMaterialStyle.h"
#include "platform/QtMaterialRipple.h"

#include <QEvent>
#include <QEventTransition>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalTransition>
#include <QState>
#include <QStateMachine>

QtMaterialCheckablePrivate::QtMaterialCheckablePrivate(QtMaterialCheckable *q)
    : q_ptr(q),
      checkedIcon(nullptr),
      uncheckedIcon(nullptr),
      stateMachine(nullptr),
      uncheckedState(nullptr),
      checkedState(nullptr),
      disabledUncheckedState(nullptr),
      disabledCheckedState(nullptr),
      uncheckedTransition(nullptr),
      checkedTransition(nullptr),
      labelPosition(QtMaterialCheckable::LabelRight),
      useThemeColors(true)
{
}

QtMaterialCheckablePrivate::~QtMaterialCheckablePrivate()
{
}

// Runs inside the base constructor, so a derived init can rely on the icons, states and the two
// named transitions.
void QtMaterialCheckablePrivate::init()
{
    Q_Q(QtMaterialCheckable);

    checkedIcon = new QtMaterialCheckableIcon(
        QIcon(QStringLiteral(":/myImages/icons/qtmaterial/toggle/svg/production/ic_check_box_24px.svg")), q);
    uncheckedIcon = new QtMaterialCheckableIcon(
        QIcon(QStringLiteral(":/myImages/icons/qtmaterial/toggle/svg/production/ic_check_box_outline_blank_24px.svg")),
        q);

    uncheckedState = new QState;
    checkedState = new QState;
    disabledUncheckedState = new QState;
    disabledCheckedState = new QState;
    labelPosition = QtMaterialCheckable::LabelRight;
    useThemeColors = true;

    rippleOverlay = new QtMaterialRippleOverlay;
    // The overlay is a sibling of the button, not a child, because it reaches beyond the button's
    // edges and a child would be clipped there. Without a parent yet, the ParentChange case in
    // event() moves it later.
    rippleOverlay->setParent(q->parentWidget());
    rippleOverlay->installEventFilter(q);

    q->setCheckable(true);
    q->setFont(QtMaterialStyle::instance().themeFont(Material::FontBody1));

    stateMachine = new QStateMachine(q);
    stateMachine->addState(uncheckedState);
    stateMachine->addState(checkedState);
    stateMachine->addState(disabledUncheckedState);
    stateMachine->addState(disabledCheckedState);
    stateMachine->setInitialState(uncheckedState);

    QAbstractTransition *transition;

    // Leaves the unchecked state, so it runs on checking; checkedTransition is its opposite.
    // Neither looks at the signal's argument: the machine simply flips, and stays right only if it
    // started in the button's own state.
    uncheckedTransition = new QSignalTransition(q, &QAbstractButton::toggled);
    uncheckedTransition->setTargetState(checkedState);
    uncheckedState->addTransition(uncheckedTransition);

    checkedTransition = new QSignalTransition(q, &QAbstractButton::toggled);
    checkedTransition->setTargetState(uncheckedState);
    checkedState->addTransition(checkedTransition);

    // EnabledChange does not say which way it went either. Each state has one such transition, to
    // its partner with the same check mark.
    transition = new QEventTransition(q, QEvent::EnabledChange);
    transition->setTargetState(disabledUncheckedState);
    uncheckedState->addTransition(transition);

    transition = new QEventTransition(q, QEvent::EnabledChange);
    transition->setTargetState(uncheckedState);
    disabledUncheckedState->addTransition(transition);

    transition = new QEventTransition(q, QEvent::EnabledChange);
    transition->setTargetState(disabledCheckedState);
    checkedState->addTransition(transition);

    transition = new QEventTransition(q, QEvent::EnabledChange);
    transition->setTargetState(checkedState);
    disabledCheckedState->addTransition(transition);

    // Code can toggle a disabled button. Disabling an unchecked one, calling setChecked(true) and
    // enabling it passes through disabled unchecked and disabled checked to checked.
    transition = new QSignalTransition(q, &QAbstractButton::toggled);
    transition->setTargetState(disabledCheckedState);
    disabledUncheckedState->addTransition(transition);

    transition = new QSignalTransition(q, &QAbstractButton::toggled);
    transition->setTargetState(disabledUncheckedState);
    disabledCheckedState->addTransition(transition);

    // Both icons fill the same rectangle, so in each state one has opacity 1 and the other 0.
    checkedState->assignProperty(checkedIcon, "opacity", 1);
    checkedState->assignProperty(uncheckedIcon, "opacity", 0);
    uncheckedState->assignProperty(checkedIcon, "opacity", 0);
    uncheckedState->assignProperty(uncheckedIcon, "opacity", 1);
    disabledCheckedState->assignProperty(checkedIcon, "opacity", 1);
    disabledCheckedState->assignProperty(uncheckedIcon, "opacity", 0);
    disabledUncheckedState->assignProperty(checkedIcon, "opacity", 0);
    disabledUncheckedState->assignProperty(uncheckedIcon, "opacity", 1);

    // A state stores the colour value read now, not the getter. A later colour change must assign
    // it again, as setupProperties does.
    checkedState->assignProperty(checkedIcon, "color", q->checkedColor());
    // The icon fading out takes the checked colour as well, so both have one colour during the
    // change.
    checkedState->assignProperty(uncheckedIcon, "color", q->checkedColor());
    uncheckedState->assignProperty(uncheckedIcon, "color", q->uncheckedColor());
    disabledUncheckedState->assignProperty(uncheckedIcon, "color", q->disabledColor());
    disabledCheckedState->assignProperty(checkedIcon, "color", q->disabledColor());

    // A state set by code before the machine runs becomes its initial state.
    QObject::connect(q, &QAbstractButton::toggled, q, [this]() { followButtonBeforeStart(); });

    // The machine is not running yet when this returns; it starts from the event loop. Code that
    // sets up the button right after construction therefore still reaches followButtonBeforeStart.
    stateMachine->start();
    // The base's own look only: a derived look is set by the derived class once it exists.
    QtMaterialCheckablePrivate::applyLook();
}

// Maps the button's two flags to the matching state, which exists only after init.
QState *QtMaterialCheckablePrivate::stateFor(bool checked, bool enabled) const
{
    if (enabled)
        return checked ? checkedState : uncheckedState;
    return checked ? disabledCheckedState : disabledUncheckedState;
}

// Called for each toggle and each enabled change, but acts only before the machine runs; after
// that the transitions do the work, with their animations.
void QtMaterialCheckablePrivate::followButtonBeforeStart()
{
    Q_Q(QtMaterialCheckable);
    if (!stateMachine || stateMachine->isRunning())
        return;
    stateMachine->setInitialState(stateFor(q->isChecked(), q->isEnabled()));
    // A virtual call, so a derived look follows too.
    applyLook();
}

// Puts the icons at the end values of the current state without animation. These values must agree
// with those assigned to the states in init, or the look would jump once the machine enters its
// state.
void QtMaterialCheckablePrivate::applyLook()
{
    Q_Q(QtMaterialCheckable);
    const bool checked = q->isChecked();
    checkedIcon->setOpacity(checked ? 1 : 0);
    uncheckedIcon->setOpacity(checked ? 0 : 1);
    if (!q->isEnabled()) {
        (checked ? checkedIcon : uncheckedIcon)->setColor(q->disabledColor());
    } else if (checked) {
        checkedIcon->setColor(q->checkedColor());
        uncheckedIcon->setColor(q->checkedColor());
    } else {
        uncheckedIcon->setColor(q->uncheckedColor());
    }
}

QRect QtMaterialCheckablePrivate::overlayRect() const
{
    Q_Q(const QtMaterialCheckable);
    // In the parent's coordinates, 8 px wider on each side: a button at (10, 20) of 100 x 40 gives
    // an overlay at (2, 12) of 116 x 56.
    return q->geometry().adjusted(-8, -8, 8, 8);
}

QtMaterialCheckable::QtMaterialCheckable(QWidget *parent)
    : QAbstractButton(parent), d_ptr(new QtMaterialCheckablePrivate(this))
{
    d_func()->init();
}

// For derived classes that bring a larger private object. It must be allocated with new, and its
// own init has to follow in the derived constructor.
QtMaterialCheckable::QtMaterialCheckable(QtMaterialCheckablePrivate &d, QWidget *parent)
    : QAbstractButton(parent), d_ptr(&d)
{
    d_func()->init();
}

QtMaterialCheckable::~QtMaterialCheckable()
{
    Q_D(QtMaterialCheckable);
    // The machine goes before the icons it animates.
    delete d->stateMachine;
    d->stateMachine = nullptr;
    // The overlay sits in the parent: take it (and its ripples) away with the checkable.
    if (d->rippleOverlay) {
        // Stops the overlay's last events from reaching this half-destroyed object.
        d->rippleOverlay->removeEventFilter(this);
        delete d->rippleOverlay.data();
    }
}

void QtMaterialCheckable::setLabelPosition(LabelPosition placement)
{
    Q_D(QtMaterialCheckable);
    d->labelPosition = placement;
    d->checkedIcon->update();
    d->uncheckedIcon->update();
    update();
}

QtMaterialCheckable::LabelPosition QtMaterialCheckable::labelPosition() const
{
    Q_D(const QtMaterialCheckable);
    return d->labelPosition;
}

// Stored colours survive while the theme is used and return when it is turned off.
void QtMaterialCheckable::setUseThemeColors(bool value)
{
    Q_D(QtMaterialCheckable);
    if (d->useThemeColors == value)
        return;
    d->useThemeColors = value;
    setupProperties();
}

bool QtMaterialCheckable::useThemeColors() const
{
    Q_D(const QtMaterialCheckable);
    return d->useThemeColors;
}

void QtMaterialCheckable::setCheckedColor(const QColor &color)
{
    Q_D(QtMaterialCheckable);
    d->checkedColor = color;
    // One flag serves all four colours. Those never set are invalid and still read from the theme,
    // so setting one colour leaves the look of the others unchanged.
    d->useThemeColors = false;
    setupProperties();
}

QColor QtMaterialCheckable::checkedColor() const
{
    Q_D(const QtMaterialCheckable);
    if (!d->useThemeColors && d->checkedColor.isValid())
        return d->checkedColor;
    return QtMaterialStyle::instance().themeColor(Material::ThemePrimary);
}

void QtMaterialCheckable::setUncheckedColor(const QColor &color)
{
    Q_D(QtMaterialCheckable);
    d->uncheckedColor = color;
    d->useThemeColors = false;
    setupProperties();
}

QColor QtMaterialCheckable::uncheckedColor() const
{
    Q_D(const QtMaterialCheckable);
    if (!d->useThemeColors && d->uncheckedColor.isValid())
        return d->uncheckedColor;
    return QtMaterialStyle::instance().themeColor(Material::ThemeCanvas);
}

void QtMaterialCheckable::setTextColor(const QColor &color)
{
    Q_D(QtMaterialCheckable);
    d->textColor = color;
    d->useThemeColors = false;
    setupProperties();
}

QColor QtMaterialCheckable::textColor() const
{
    Q_D(const QtMaterialCheckable);
    if (!d->useThemeColors && d->textColor.isValid())
        return d->textColor;
    return QtMaterialStyle::instance().themeColor(Material::ThemeCanvas);
}

void QtMaterialCheckable::setDisabledColor(const QColor &color)
{
    Q_D(QtMaterialCheckable);
    d->disabledColor = color;
    d->useThemeColors = false;
    setupProperties();
}

QColor QtMaterialCheckable::disabledColor() const
{
    Q_D(const QtMaterialCheckable);
    if (!d->useThemeColors && d->disabledColor.isValid())
        return d->disabledColor;
    return QtMaterialStyle::instance().themeColor(Material::ThemeAccentDark);
}

void QtMaterialCheckable::setCheckedIcon(const QIcon &icon)
{
    Q_D(QtMaterialCheckable);
    d->checkedIcon->setIcon(icon);
    update();
}

QIcon QtMaterialCheckable::checkedIcon() const
{
    Q_D(const QtMaterialCheckable);
    return d->checkedIcon->icon();
}

void QtMaterialCheckable::setUncheckedIcon(const QIcon &icon)
{
    Q_D(QtMaterialCheckable);
    d->uncheckedIcon->setIcon(icon);
    update();
}

QIcon QtMaterialCheckable::uncheckedIcon() const
{
    Q_D(const QtMaterialCheckable);
    return d->uncheckedIcon->icon();
}

// The label starts at x 48 or 4, depending on its side, and the 52 covers the icon's space plus a
// margin of 4: a text 60 px wide asks for 112 x 40.
QSize QtMaterialCheckable::sizeHint() const
{
    if (text().isEmpty())
        return QSize(40, 40);
    return QSize(fontMetrics().size(Qt::TextShowMnemonic, text()).width() + 52, 40);
}

bool QtMaterialCheckable::event(QEvent *event)
{
    Q_D(QtMaterialCheckable);

    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // The icons are children and use the button's own coordinates, whereas the overlay uses
        // the parent's and so must follow a move as well.
        d->checkedIcon->setGeometry(rect());
        d->uncheckedIcon->setGeometry(rect());
        if (d->rippleOverlay)
            d->rippleOverlay->setGeometry(d->overlayRect());
        break;
    case QEvent::ParentChange: {
        QWidget *widget = parentWidget();
        if (widget && d->rippleOverlay)
            d->rippleOverlay->setParent(widget);
        break;
    }
    // Without a machine there are no states to write to: they are not built yet, or were deleted
    // together with it.
    case QEvent::StyleChange:
        if (d->stateMachine)
            setupProperties();
        break;
    case QEvent::EnabledChange:
        // isEnabled() already gives the new value here, so the initial state can be chosen from
        // it.
        d->followButtonBeforeStart();
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

bool QtMaterialCheckable::eventFilter(QObject *obj, QEvent *event)
{
    Q_D(QtMaterialCheckable);
    // Puts the overlay back when something else resizes it. Setting the same size again sends no
    // further Resize, so this does not loop.
    if (event->type() == QEvent::Resize && obj == d->rippleOverlay.data())
        d->rippleOverlay->setGeometry(d->overlayRect());
    return QAbstractButton::eventFilter(obj, event);
}

void QtMaterialCheckable::mouseReleaseEvent(QMouseEvent *event)
{
    Q_D(QtMaterialCheckable);

    // The base toggles the button first, so the colour below is that of the new state.
    QAbstractButton::mouseReleaseEvent(event);

    // The base ignores a release that is not a click, such as one outside the button or by another
    // mouse button; those get no ripple.
    if (!event->isAccepted() || !d->rippleOverlay)
        return;

    QtMaterialRipple *ripple;
    if (d->labelPosition == LabelLeft)
        ripple = new QtMaterialRipple(QPoint(width() - 14, 28));
    else
        ripple = new QtMaterialRipple(QPoint(28, 28));
    ripple->setRadiusEndValue(22);
    ripple->setColor(isChecked() ? checkedColor() : uncheckedColor());
    if (isChecked())
        ripple->setOpacityStartValue(1);
    d->rippleOverlay->addRipple(ripple);
}

// Draws the label only; the icons are widgets that paint themselves.
void QtMaterialCheckable::paintEvent(QPaintEvent *)
{
    Q_D(QtMaterialCheckable);

    QPainter painter(this);

    QPen pen;
    pen.setColor(isEnabled() ? textColor() : disabledColor());
    painter.setPen(pen);

    const QFontMetrics fm(font());
    const int fontHeight = fm.height();
    // drawText takes the baseline, not the top. With a height of 40, a font height of 20 and a
    // descent of 4 it lies at 10 + 20 - 4 = 26, which centres the line.
    const int y = (height() - fontHeight) / 2 + fontHeight - fm.descent();

    if (d->labelPosition == LabelLeft)
        painter.drawText(4, y, text());
    else
        painter.drawText(48, y, text());
}

// Needs the icons and states from init. Assigning a property that a state already has replaces its
// value, so repeated calls add nothing. The list must match the colours assigned in init.
void QtMaterialCheckable::setupProperties()
{
    Q_D(QtMaterialCheckable);

    d->checkedState->assignProperty(d->checkedIcon, "color", checkedColor());
    d->checkedState->assignProperty(d->uncheckedIcon, "color", checkedColor());
    d->uncheckedState->assignProperty(d->uncheckedIcon, "color", uncheckedColor());
    d->disabledUncheckedState->assignProperty(d->uncheckedIcon, "color", disabledColor());
    d->disabledCheckedState->assignProperty(d->checkedIcon, "color", disabledColor());

    // States assign their properties on entry, so the state the button is in now would keep the
    // old colour until the next change; the icons are therefore coloured directly too.
    if (!isEnabled()) {
        d->checkedIcon->setColor(disabledColor());
        d->uncheckedIcon->setColor(disabledColor());
    } else if (isChecked()) {
        d->checkedIcon->setColor(checkedColor());
    } else {
        d->uncheckedIcon->setColor(uncheckedColor());
    }

    // The label is painted by this widget and has no state property, so it needs a repaint of its
    // own.
    update();
}
