/*
 * Implements a push button that paints itself in layers: background, hover and checked overlays,
 * halo, then outline, label and tinted icon. Settings live in the private object, where init()
 * also creates a ripple overlay and a state machine before the constructor applies a preset. Many
 * setters store a value there and then repaint or have the machine reassign its state values.
 * Painting reads the animated opacities and the checked progress back from that machine. The
 * raised type adds a shadow effect with a second state machine, and both exist only while that
 * type is set.
 */
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialFlatButton_p.h"

#include "material/QtMaterialFlatButtonStateMachine.h"
#include "material/QtMaterialTheme.h"
#include "platform/QtMaterialRipple.h"
#include "platform/QtMaterialRippleOverlay.h"

#include <QEventTransition>
#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QState>
#include <QStateMachine>

// The pointers start as null because init() creates the ripple overlay and the main state machine,
// and buildRaiseEffect() creates the rest. The starting type is flat, which matches having no
// shadow effect; setType() relies on that when it returns early for an unchanged type.
QtMaterialFlatButtonPrivate::QtMaterialFlatButtonPrivate(QtMaterialFlatButton *q)
    : q_ptr(q),
      rippleOverlay(nullptr),
      stateMachine(nullptr),
      raiseEffectMachine(nullptr),
      raiseNormalState(nullptr),
      raisePressedState(nullptr),
      effect(nullptr),
      role(Material::RoleDefault),
      type(Material::TypeFlat),
      rippleStyle(Material::RipplePositioned),
      iconPlacement(Material::IconLeft),
      overlayStyle(Material::OverlayNone),
      textAlignment(Qt::AlignHCenter),
      fixedRippleRadius(64),
      cornerRadius(3),
      baseOpacity(0.13),
      fontSize(0),
      useThemeColors(true),
      useFixedRippleRadius(false),
      haloVisible(false)
{
}

QtMaterialFlatButtonPrivate::~QtMaterialFlatButtonPrivate()
{
}

// Runs from the constructors once d_ptr is set, since the state machine reads the button's
// settings through it. It has to come before applyPreset(), which uses the state machine created
// here.
void QtMaterialFlatButtonPrivate::init()
{
    Q_Q(QtMaterialFlatButton);

    q->setStyle(&QtMaterialStyle::instance());
    q->setAttribute(Qt::WA_Hover);
    q->setAttribute(Qt::WA_MouseTracking);
    q->setFont(QtMaterialStyle::instance().themeFont(Material::FontButton));

    QPainterPath path;
    // This path uses the size the button has during construction; updateClipPath() replaces it on
    // each resize and whenever the corner radius changes.
    path.addRoundedRect(q->rect(), cornerRadius, cornerRadius);

    rippleOverlay = new QtMaterialRippleOverlay(q);
    rippleOverlay->setClipPath(path);
    rippleOverlay->setClipping(true);

    stateMachine = new QtMaterialFlatButtonStateMachine(q);
    // The states get their property values before the machine starts, so the first states it
    // enters already have something to assign.
    stateMachine->setupProperties();
    stateMachine->startAnimations();
}

// True for the types that paint no fill of their own. The foreground then takes the role colour
// instead of the canvas colour, and the checked overlay is drawn fainter.
bool QtMaterialFlatButtonPrivate::isTranparent() const
{
    return type == Material::TypeFlat || type == Material::TypeOutlined;
}

// Gives the button a drop shadow that deepens while the mouse is pressed. It also replaces the
// base opacity with 0.3 and sets a minimum height of 42, so a caller that wants another base
// opacity must set it after switching to the raised type.
void QtMaterialFlatButtonPrivate::buildRaiseEffect()
{
    Q_Q(QtMaterialFlatButton);

    effect = new QGraphicsDropShadowEffect;
    effect->setBlurRadius(7);
    effect->setOffset(QPointF(0, 2));
    effect->setColor(QColor(0, 0, 0, 75));
    effect->setEnabled(q->isEnabled());
    // The widget takes ownership of the effect, so the pointer kept here is only for access and
    // must be cleared when the effect is replaced.
    q->setGraphicsEffect(effect);
    q->setMinimumHeight(42);

    baseOpacity = 0.3;
    // The main machine copied the old base opacity into its states, so they have to be assigned
    // again after the change above.
    stateMachine->setupProperties();

    raiseEffectMachine = new QStateMachine(q);
    raiseNormalState = new QState;
    raisePressedState = new QState;
    // Adding the states hands them to the machine, which deletes them along with itself.
    raiseEffectMachine->addState(raiseNormalState);
    raiseEffectMachine->addState(raisePressedState);
    raiseEffectMachine->setInitialState(raiseNormalState);

    raiseNormalState->assignProperty(effect, "offset", QPointF(0, 2));
    raiseNormalState->assignProperty(effect, "blurRadius", 7);
    // Pressed, the shadow moves from 2 to 5 pixels down and its blur radius grows from 7 to 29,
    // which makes the button appear to lift.
    raisePressedState->assignProperty(effect, "offset", QPointF(0, 5));
    raisePressedState->assignProperty(effect, "blurRadius", 29);

    QEventTransition *transition;

    transition = new QEventTransition(q, QEvent::MouseButtonPress);
    transition->setTargetState(raisePressedState);
    raiseNormalState->addTransition(transition);

    // Qt delivers the second press of a double click as MouseButtonDblClick rather than
    // MouseButtonPress, so without this transition the shadow would not deepen on that press.
    transition = new QEventTransition(q, QEvent::MouseButtonDblClick);
    transition->setTargetState(raisePressedState);
    raiseNormalState->addTransition(transition);

    transition = new QEventTransition(q, QEvent::MouseButtonRelease);
    transition->setTargetState(raiseNormalState);
    raisePressedState->addTransition(transition);

    // Neither animation has a start or end value: each runs from the current shadow value to the
    // one assigned by the state being entered. Their parent is the machine, so they go when it is
    // deleted.
    QPropertyAnimation *offset = new QPropertyAnimation(effect, "offset", raiseEffectMachine);
    offset->setDuration(100);
    QPropertyAnimation *blur = new QPropertyAnimation(effect, "blurRadius", raiseEffectMachine);
    blur->setDuration(100);
    // Not for the first state: a machine that starts moves nothing on screen.
    QStateMachine *machine = raiseEffectMachine;
    // The machine is also the context object of the connection, so the lambda cannot run after the
    // machine and its animations are gone.
    QObject::connect(machine, &QStateMachine::started, machine, [machine, offset, blur]() {
        machine->addDefaultAnimation(offset);
        machine->addDefaultAnimation(blur);
    });

    raiseEffectMachine->start();
}

// Undoes the shadow part of buildRaiseEffect(). It can also be called when no shadow was built, as
// happens on a change from flat to filled: deleting a null machine and clearing an absent effect
// do nothing.
void QtMaterialFlatButtonPrivate::removeRaiseEffect()
{
    Q_Q(QtMaterialFlatButton);

    // The machine goes first because its states and animations refer to the effect. Deleting it
    // also deletes both states, so their pointers are cleared with it, and event() tests the
    // machine and effect pointers before using them.
    delete raiseEffectMachine;
    raiseEffectMachine = nullptr;
    raiseNormalState = nullptr;
    raisePressedState = nullptr;
    q->setGraphicsEffect(nullptr); // deletes the shadow
    effect = nullptr;
}

QtMaterialFlatButton::QtMaterialFlatButton(QWidget *parent)
    : QPushButton(parent), d_ptr(new QtMaterialFlatButtonPrivate(this))
{
    d_func()->init();
    applyPreset(Material::FlatDefaultPreset);
}

QtMaterialFlatButton::QtMaterialFlatButton(const QString &text, Material::ButtonPreset preset, QWidget *parent)
    : QPushButton(text, parent), d_ptr(new QtMaterialFlatButtonPrivate(this))
{
    d_func()->init();
    applyPreset(preset);
}

QtMaterialFlatButton::QtMaterialFlatButton(const QIcon &icon, const QString &text, Material::ButtonPreset preset,
                                           QWidget *parent)
    : QPushButton(text, parent), d_ptr(new QtMaterialFlatButtonPrivate(this))
{
    d_func()->init();
    applyPreset(preset);
    setIcon(icon);
}

// For subclasses that bring their own extended private object. The button takes ownership of d
// through d_ptr, so d must be allocated with new and must not be deleted by the caller.
QtMaterialFlatButton::QtMaterialFlatButton(QtMaterialFlatButtonPrivate &d, QWidget *parent,
                                           Material::ButtonPreset preset)
    : QPushButton(parent), d_ptr(&d)
{
    d_func()->init();
    applyPreset(preset);
}

// Defined here rather than in the header because d_ptr needs the complete private class to delete
// it, and the header only forward declares that class.
QtMaterialFlatButton::~QtMaterialFlatButton()
{
}

// Splits the preset number into a type and a role, three roles to each type: the quotient by 3 is
// the type and the remainder is the role. The number 7, for example, gives type 2 and role 1. This
// ties the order of the preset values to the order of the type and role enums.
void QtMaterialFlatButton::applyPreset(Material::ButtonPreset preset)
{
    Q_D(QtMaterialFlatButton);
    // The unsigned cast turns a negative value into a very large one, so this single comparison
    // rejects values on both sides of the range and leaves the button unchanged.
    if (static_cast<unsigned int>(preset) > Material::FilledSecondaryPreset)
        return;
    // The role is stored directly afterwards, so the reassignment and repaint below are needed
    // even when setType() returns early for an unchanged type.
    setType(Material::ButtonType(preset / 3));
    d->role = Material::Role(preset % 3);
    d->stateMachine->setupProperties();
}

// Switching theme colours on hides the custom colours but does not erase them; switching them off
// again brings them back.
void QtMaterialFlatButton::setUseThemeColors(bool value)
{
    Q_D(QtMaterialFlatButton);
    if (d->useThemeColors == value)
        return;
    d->useThemeColors = value;
    d->stateMachine->setupProperties();
}

bool QtMaterialFlatButton::useThemeColors() const
{
    Q_D(const QtMaterialFlatButton);
    return d->useThemeColors;
}

void QtMaterialFlatButton::setRole(Material::Role role)
{
    Q_D(QtMaterialFlatButton);
    d->role = role;
    d->stateMachine->setupProperties();
}

Material::Role QtMaterialFlatButton::role() const
{
    Q_D(const QtMaterialFlatButton);
    return d->role;
}

// Returning early for an unchanged type keeps a raised button from building a second shadow and
// machine over the existing ones.
void QtMaterialFlatButton::setType(Material::ButtonType type)
{
    Q_D(QtMaterialFlatButton);
    if (d->type == type)
        return;
    d->type = type;
    if (type == Material::TypeRaised)
        d->buildRaiseEffect();
    else
        d->removeRaiseEffect();
    // Besides reassigning the state values, this schedules the repaint that shows the new type.
    d->stateMachine->setupProperties();
}

Material::ButtonType QtMaterialFlatButton::type() const
{
    Q_D(const QtMaterialFlatButton);
    return d->type;
}

namespace {

// Maps a role to the theme entry that colours it. The default role, and any value outside the
// enum, uses the text colour.
Material::ThemeColor roleColor(Material::Role role)
{
    switch (role) {
    case Material::RolePrimary:
        return Material::ThemePrimary;
    case Material::RoleSecondary:
        return Material::ThemeAccent;
    case Material::RoleDefault:
    default:
        return Material::ThemeText;
    }
}

} // namespace

// A custom colour turns theme colours off for the whole button, not just for the foreground.
// Colours that were never set are still invalid, so their getters go on returning theme colours.
// The other colour setters work the same way.
void QtMaterialFlatButton::setForegroundColor(const QColor &color)
{
    Q_D(QtMaterialFlatButton);
    d->foregroundColor = color;
    d->useThemeColors = false;
    update();
}

// A valid custom colour wins. Otherwise flat and outlined buttons use their role colour, while
// raised and filled ones use the canvas colour, because their role colour already fills the
// background.
QColor QtMaterialFlatButton::foregroundColor() const
{
    Q_D(const QtMaterialFlatButton);
    if (!d->useThemeColors && d->foregroundColor.isValid())
        return d->foregroundColor;
    if (d->isTranparent())
        return QtMaterialStyle::instance().themeColor(roleColor(d->role));
    return QtMaterialStyle::instance().themeColor(Material::ThemeCanvas);
}

void QtMaterialFlatButton::setBackgroundColor(const QColor &color)
{
    Q_D(QtMaterialFlatButton);
    d->backgroundColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialFlatButton::backgroundColor() const
{
    Q_D(const QtMaterialFlatButton);
    if (!d->useThemeColors && d->backgroundColor.isValid())
        return d->backgroundColor;
    return QtMaterialStyle::instance().themeColor(roleColor(d->role));
}

void QtMaterialFlatButton::setOverlayColor(const QColor &color)
{
    Q_D(QtMaterialFlatButton);
    d->overlayColor = color;
    d->useThemeColors = false;
    // Of the overlay styles, only the tinted one paints with this colour, so the style is switched
    // along with it.
    setOverlayStyle(Material::OverlayTinted);
    update();
}

// Without a custom overlay colour, the hover tint follows the foreground, including a custom
// foreground.
QColor QtMaterialFlatButton::overlayColor() const
{
    Q_D(const QtMaterialFlatButton);
    if (!d->useThemeColors && d->overlayColor.isValid())
        return d->overlayColor;
    return foregroundColor();
}

void QtMaterialFlatButton::setDisabledForegroundColor(const QColor &color)
{
    Q_D(QtMaterialFlatButton);
    d->disabledColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialFlatButton::disabledForegroundColor() const
{
    Q_D(const QtMaterialFlatButton);
    if (!d->useThemeColors && d->disabledColor.isValid())
        return d->disabledColor;
    return QtMaterialStyle::instance().themeColor(Material::ThemeDisabled);
}

void QtMaterialFlatButton::setDisabledBackgroundColor(const QColor &color)
{
    Q_D(QtMaterialFlatButton);
    d->disabledBackgroundColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialFlatButton::disabledBackgroundColor() const
{
    Q_D(const QtMaterialFlatButton);
    if (!d->useThemeColors && d->disabledBackgroundColor.isValid())
        return d->disabledBackgroundColor;
    return QtMaterialStyle::instance().themeColor(Material::ThemeDisabledFill);
}

// Copies the current font and changes only its point size, so family and weight are kept. The size
// hint depends on the font metrics, so the layout is told to ask for it again.
void QtMaterialFlatButton::setFontSize(qreal size)
{
    Q_D(QtMaterialFlatButton);
    d->fontSize = size;
    QFont f(font());
    f.setPointSizeF(size);
    setFont(f);
    updateGeometry();
    update();
}

qreal QtMaterialFlatButton::fontSize() const
{
    return font().pointSize();
}

// The halo pulse runs only while the halo is shown, so the machine has to recheck whether to start
// or stop it.
void QtMaterialFlatButton::setHaloVisible(bool visible)
{
    Q_D(QtMaterialFlatButton);
    d->haloVisible = visible;
    d->stateMachine->updateHaloAnimation();
    update();
}

bool QtMaterialFlatButton::isHaloVisible() const
{
    Q_D(const QtMaterialFlatButton);
    return d->haloVisible;
}

void QtMaterialFlatButton::setOverlayStyle(Material::OverlayStyle style)
{
    Q_D(QtMaterialFlatButton);
    d->overlayStyle = style;
    update();
}

Material::OverlayStyle QtMaterialFlatButton::overlayStyle() const
{
    Q_D(const QtMaterialFlatButton);
    return d->overlayStyle;
}

void QtMaterialFlatButton::setRippleStyle(Material::RippleStyle style)
{
    Q_D(QtMaterialFlatButton);
    d->rippleStyle = style;
}

Material::RippleStyle QtMaterialFlatButton::rippleStyle() const
{
    Q_D(const QtMaterialFlatButton);
    return d->rippleStyle;
}

void QtMaterialFlatButton::setIconPlacement(Material::ButtonIconPlacement placement)
{
    Q_D(QtMaterialFlatButton);
    d->iconPlacement = placement;
    update();
}

Material::ButtonIconPlacement QtMaterialFlatButton::iconPlacement() const
{
    Q_D(const QtMaterialFlatButton);
    return d->iconPlacement;
}

void QtMaterialFlatButton::setCornerRadius(qreal radius)
{
    Q_D(QtMaterialFlatButton);
    d->cornerRadius = radius;
    updateClipPath();
    update();
}

qreal QtMaterialFlatButton::cornerRadius() const
{
    Q_D(const QtMaterialFlatButton);
    return d->cornerRadius;
}

// The states hold copies of this value as their hover and halo opacities, so storing it alone
// would change nothing on screen.
void QtMaterialFlatButton::setBaseOpacity(qreal opacity)
{
    Q_D(QtMaterialFlatButton);
    d->baseOpacity = opacity;
    d->stateMachine->setupProperties();
}

qreal QtMaterialFlatButton::baseOpacity() const
{
    Q_D(const QtMaterialFlatButton);
    return d->baseOpacity;
}

void QtMaterialFlatButton::setCheckable(bool value)
{
    Q_D(QtMaterialFlatButton);
    d->stateMachine->updateCheckedStatus();
    QPushButton::setCheckable(value);
}

void QtMaterialFlatButton::setHasFixedRippleRadius(bool value)
{
    Q_D(QtMaterialFlatButton);
    d->useFixedRippleRadius = value;
}

bool QtMaterialFlatButton::hasFixedRippleRadius() const
{
    Q_D(const QtMaterialFlatButton);
    return d->useFixedRippleRadius;
}

// Setting a radius also switches the fixed radius on. To go back to ripples sized from the button
// width, call setHasFixedRippleRadius(false).
void QtMaterialFlatButton::setFixedRippleRadius(qreal radius)
{
    Q_D(QtMaterialFlatButton);
    d->fixedRippleRadius = radius;
    setHasFixedRippleRadius(true);
}

void QtMaterialFlatButton::setTextAlignment(Qt::Alignment alignment)
{
    Q_D(QtMaterialFlatButton);
    d->textAlignment = alignment;
}

Qt::Alignment QtMaterialFlatButton::textAlignment() const
{
    Q_D(const QtMaterialFlatButton);
    return d->textAlignment;
}

// Leaves 20 pixels around the label in total for each direction, plus the icon and a 12 pixel gap.
// A 60 by 16 label with a 24 pixel icon gives 20 + 60 + 24 + 12 = 116 wide and 20 + 24 = 44 high.
QSize QtMaterialFlatButton::sizeHint() const
{
    ensurePolished();

    const QSize label(fontMetrics().size(Qt::TextSingleLine, text()));

    int w = 20 + label.width();
    int h = label.height();
    if (!icon().isNull()) {
        w += iconSize().width() + 12;
        h = qMax(h, iconSize().height());
    }
    return QSize(w, 20 + h);
}

// Keeps the shadow in step with the enabled state. A disabled button loses its shadow and its
// shadow machine stops, so presses cannot animate it; enabling starts the machine again in its
// normal state. Buttons of other types have null pointers here and go straight to the base class.
bool QtMaterialFlatButton::event(QEvent *event)
{
    Q_D(QtMaterialFlatButton);
    if (event->type() == QEvent::EnabledChange && d->effect && d->raiseEffectMachine) {
        if (isEnabled()) {
            if (!d->raiseEffectMachine->isRunning())
                d->raiseEffectMachine->start();
            d->effect->setEnabled(true);
        } else {
            d->raiseEffectMachine->stop();
            d->effect->setEnabled(false);
        }
    }
    return QPushButton::event(event);
}

void QtMaterialFlatButton::mousePressEvent(QMouseEvent *event)
{
    Q_D(QtMaterialFlatButton);

    if (d->rippleStyle != Material::RippleNone) {
        QPoint pos;
        if (d->rippleStyle == Material::RippleCentered)
            pos = QPoint((width() - 1) / 2, (height() - 1) / 2);
        else
            pos = event->localPos().toPoint();

        // The ripple ends at half the button width unless a fixed radius is set: a button 120 wide
        // gets a radius of 60.
        const qreal radiusEndValue = d->useFixedRippleRadius ? d->fixedRippleRadius : width() / 2.0;

        QtMaterialRipple *ripple = new QtMaterialRipple(pos);
        ripple->setRadiusEndValue(radiusEndValue);
        ripple->setOpacityStartValue(0.35);
        ripple->setColor(foregroundColor());
        // The ripple reaches its full radius after 600 ms while its fade lasts 1300 ms, so it goes
        // on fading after it has stopped growing.
        ripple->radiusAnimation()->setDuration(600);
        ripple->opacityAnimation()->setDuration(1300);
        d->rippleOverlay->addRipple(ripple);
    }

    QPushButton::mousePressEvent(event);
}

void QtMaterialFlatButton::mouseReleaseEvent(QMouseEvent *event)
{
    Q_D(QtMaterialFlatButton);
    // The base class toggles a checkable button during the release, so the checked state may only
    // be read after this call.
    QPushButton::mouseReleaseEvent(event);
    d->stateMachine->updateCheckedStatus();
}

void QtMaterialFlatButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    updateClipPath();
}

// Called by the base class when the checked state is set from code, a change that involves no
// mouse release.
void QtMaterialFlatButton::checkStateSet()
{
    Q_D(QtMaterialFlatButton);
    d->stateMachine->updateCheckedStatus();
    QPushButton::checkStateSet();
}

// Draws the layers from back to front. The rounded clip covers the background and halo, which are
// drawn as plain rectangles and circles and would otherwise spill over the corners. Opacity is
// reset before the foreground because the earlier layers leave their own value on the painter.
void QtMaterialFlatButton::paintEvent(QPaintEvent *)
{
    Q_D(QtMaterialFlatButton);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const qreal cr = d->cornerRadius;
    if (cr > 0) {
        QPainterPath path;
        path.addRoundedRect(rect(), cr, cr);
        painter.setClipPath(path);
        painter.setClipping(true);
    }

    paintBackground(&painter);
    if (d->haloVisible)
        paintHalo(&painter);

    painter.setOpacity(1);
    painter.setClipping(false);

    paintForeground(&painter);
}

void QtMaterialFlatButton::paintBackground(QPainter *painter)
{
    Q_D(QtMaterialFlatButton);

    const qreal overlayOpacity = d->stateMachine->overlayOpacity();
    const qreal checkedProgress = d->stateMachine->checkedOverlayProgress();

    if (d->type == Material::TypeRaised || d->type == Material::TypeFilled) {
        QBrush brush(Qt::SolidPattern);
        brush.setColor(isEnabled() ? backgroundColor() : disabledBackgroundColor());
        painter->setOpacity(1);
        painter->setBrush(brush);
        painter->setPen(Qt::NoPen);
        painter->drawRect(rect());
    }

    // Hover and checked overlays are left out on a disabled button, which shows just its disabled
    // fill, if its type has one.
    if (!isEnabled())
        return;

    QBrush brush(Qt::SolidPattern);
    painter->setPen(Qt::NoPen);

    if (overlayOpacity > 0 && d->overlayStyle != Material::OverlayNone) {
        brush.setColor(d->overlayStyle == Material::OverlayTinted ? overlayColor() : QColor(Qt::gray));
        painter->setOpacity(overlayOpacity);
        painter->setBrush(brush);
        painter->drawRect(rect());
    }

    // The checked overlay grows down from the top edge and gains opacity at the same time. Halfway
    // through on a flat button 40 high, it covers the top 20 pixels at opacity 0.45 * 0.5 = 0.225.
    if (isCheckable() && checkedProgress > 0) {
        const qreal q = d->isTranparent() ? 0.45 : 0.7;
        brush.setColor(foregroundColor());
        painter->setOpacity(q * checkedProgress);
        painter->setBrush(brush);
        QRect r(rect());
        r.setHeight(static_cast<int>(r.height() * checkedProgress));
        painter->drawRect(r);
    }
}

void QtMaterialFlatButton::paintHalo(QPainter *painter)
{
    Q_D(QtMaterialFlatButton);

    if (!d->haloVisible)
        return;

    const qreal opacity = d->stateMachine->haloOpacity();
    const qreal s = d->stateMachine->haloScaleFactor() * d->stateMachine->haloSize();
    // The radius is a fraction of the width. With a halo size of 0.7 and a pulse factor of 0.6, a
    // button 100 wide gets a radius of 42.
    const qreal radius = s * width();

    if (isEnabled() && opacity > 0) {
        QBrush brush(Qt::SolidPattern);
        brush.setColor(foregroundColor());
        painter->setOpacity(opacity);
        painter->setBrush(brush);
        painter->setPen(Qt::NoPen);
        const QPointF center = QPoint((width() - 1) / 2, (height() - 1) / 2);
        painter->drawEllipse(center, radius, radius);
    }
}

namespace {

// Mixes one colour channel linearly and drops the fraction: from 0 to 255 at p = 0.5 gives 127.
int blend(int source, int target, qreal p)
{
    return static_cast<int>(source * (1 - p) + target * p);
}

} // namespace

// Picks one pen colour first, then uses it for the outline, the label and the icon, so the three
// always match.
void QtMaterialFlatButton::paintForeground(QPainter *painter)
{
    Q_D(QtMaterialFlatButton);

    if (isEnabled()) {
        painter->setPen(foregroundColor());
        const qreal progress = d->stateMachine->checkedOverlayProgress();
        if (isCheckable() && progress > 0) {
            const QColor source = foregroundColor();
            // The checked overlay is painted in the foreground colour, so the label moves away
            // from that colour as the overlay fills in: to white on flat and outlined buttons, to
            // the background colour on the others.
            const QColor target = d->isTranparent() ? QColor(Qt::white) : backgroundColor();
            if (qFuzzyCompare(progress, 1)) {
                painter->setPen(target);
            } else {
                painter->setPen(QColor(blend(source.red(), target.red(), progress),
                                       blend(source.green(), target.green(), progress),
                                       blend(source.blue(), target.blue(), progress),
                                       blend(source.alpha(), target.alpha(), progress)));
            }
        }
    } else {
        painter->setPen(disabledForegroundColor());
    }

    if (d->type == Material::TypeOutlined) {
        const QPainterPath path = painter->clipPath();
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path);
    }

    if (icon().isNull()) {
        // The alignment is compared as a whole value, so left alignment combined with another flag
        // counts as centred.
        if (d->textAlignment == Qt::AlignLeft)
            painter->drawText(rect().adjusted(12, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
        else
            painter->drawText(rect(), Qt::AlignCenter, text());
        return;
    }

    const QSize textSize(fontMetrics().size(Qt::TextSingleLine, text()));
    const QSize base(size() - textSize);

    const int iw = iconSize().width() + 12;
    // Start of the icon and label taken as one block. With the 116 wide button from sizeHint(), 56
    // pixels remain beside a 60 wide label; less 36 for icon and gap, that leaves 20, so the block
    // starts at 10.
    const int pos = d->textAlignment == Qt::AlignLeft ? 12 : (base.width() - iw) / 2;

    QRect textGeometry(QPoint(pos, base.height() / 2), textSize);
    QRect iconGeometry(QPoint(pos, (height() - iconSize().height()) / 2), iconSize());

    // Both rectangles start at the same x, and the one that comes second is moved past the other
    // and the gap. In the same example the label moves to 46, or, with the icon on the right, the
    // icon moves to 82.
    if (d->iconPlacement == Material::IconLeft)
        textGeometry.translate(iw, 0);
    else
        iconGeometry.translate(textSize.width() + 12, 0);

    painter->drawText(textGeometry, Qt::AlignCenter, text());

    QPixmap pixmap = icon().pixmap(iconSize(), QIcon::Normal, QIcon::Off);
    if (pixmap.isNull())
        return;
    QPainter tint(&pixmap);
    // SourceIn keeps the icon's transparency but replaces its colours with the pen colour, so a
    // multicoloured icon comes out in a single colour.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(pixmap.rect(), painter->pen().color());
    // Painting on the pixmap must be finished before the pixmap is itself drawn.
    tint.end();
    painter->drawPixmap(iconGeometry, pixmap);
}

// Keeps ripples inside the rounded corners. The path depends on both size and radius, so it is
// rebuilt when either changes.
void QtMaterialFlatButton::updateClipPath()
{
    Q_D(QtMaterialFlatButton);

    const qreal radius = d->cornerRadius;
    QPainterPath path;
    path.addRoundedRect(rect(), radius, radius);
    d->rippleOverlay->setClipPath(path);
}
