/*
 * Places a round button in a corner of its parent and paints it as a filled circle with a tinted
 * icon. Position is computed in one place, fabGeometry(), from the corner, offset, diameter and
 * parent size; the setters, the parent's resize events and a change of parent all apply its result
 * again. The mini flag drives the diameter, icon size, shadow and ripple radius together, so
 * changing it has to refresh each of them.
 */
#include "material/QtMaterialFloatingActionButton.h"
#include "material/QtMaterialFloatingActionButton_p.h"

#include "platform/QtMaterialRippleOverlay.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QState>
#include <QStateMachine>

QtMaterialFloatingActionButtonPrivate::QtMaterialFloatingActionButtonPrivate(
    QtMaterialFloatingActionButton *q)
    : QtMaterialFlatButtonPrivate(q)
{
}

QtMaterialFloatingActionButtonPrivate::~QtMaterialFloatingActionButtonPrivate() = default;

void QtMaterialFloatingActionButtonPrivate::init()
{
    Q_Q(QtMaterialFloatingActionButton);

    // The raised type comes first because setupProperties() below returns early unless the shadow
    // effect and its two states exist.
    q->setType(Material::TypeRaised);
    corner = Qt::BottomRightCorner;
    mini = false;
    offset = QPoint(34, 36);
    q->setRole(Material::RolePrimary);

    q->setFixedSize(DefaultDiameter, DefaultDiameter);
    q->setGeometry(fabGeometry());

    setupProperties();

    // The button watches its parent so that eventFilter() can keep it in its corner when the
    // parent is resized.
    if (q->parentWidget()) {
        q->parentWidget()->installEventFilter(q);
    }

    q->setFixedRippleRadius(50);
}

// Offsets count inwards from the chosen corner. In a 400 by 300 parent, a 56 pixel button at
// bottom right with offset (34, 36) lands at x = 400 - 56 - 34 = 310 and y = 300 - 56 - 36 = 208.
// Without a parent there is no corner to measure from, so the result is an empty rectangle.
QRect QtMaterialFloatingActionButtonPrivate::fabGeometry() const
{
    Q_Q(const QtMaterialFloatingActionButton);

    QWidget *parent = q->parentWidget();
    if (!parent) {
        return QRect();
    }

    const int s = diameter();
    const int pw = parent->width();
    const int ph = parent->height();

    switch (corner) {
    case Qt::TopLeftCorner:
        return QRect(offset.x(), offset.y(), s, s);
    case Qt::TopRightCorner:
        return QRect(pw - s - offset.x(), offset.y(), s, s);
    case Qt::BottomLeftCorner:
        return QRect(offset.x(), ph - s - offset.y(), s, s);
    case Qt::BottomRightCorner:
    default:
        return QRect(pw - s - offset.x(), ph - s - offset.y(), s, s);
    }
}

void QtMaterialFloatingActionButtonPrivate::setupProperties()
{
    if (!effect || !raiseNormalState || !raisePressedState) {
        return;
    }

    const QPointF normalOffset = mini ? QPointF(0, 3) : QPointF(0, 6);
    const qreal normalBlur = mini ? 13 : 16;

    if (mini) {
        effect->setColor(QColor(0, 0, 0, 80));
        raiseNormalState->assignProperty(effect, "offset", normalOffset);
        raiseNormalState->assignProperty(effect, "blurRadius", normalBlur);
        raisePressedState->assignProperty(effect, "offset", QPointF(0, 7));
        raisePressedState->assignProperty(effect, "blurRadius", 20);
    } else {
        effect->setColor(QColor(0, 0, 0, 105));
        raiseNormalState->assignProperty(effect, "offset", normalOffset);
        raiseNormalState->assignProperty(effect, "blurRadius", normalBlur);
        raisePressedState->assignProperty(effect, "offset", QPointF(0, 11));
        raisePressedState->assignProperty(effect, "blurRadius", 28);
    }

    // Assignments apply on entering a state: show the resting shadow now.
    if (!raisePressedState->active()) {
        // While the button is pressed the shadow on screen is left alone, and the new resting
        // values take hold when the normal state is next entered.
        effect->setOffset(normalOffset);
        effect->setBlurRadius(normalBlur);
    }
}

// The derived private object is handed to the base constructor, so base and subclass share one
// d-pointer. The init() called here is the derived one, which hides the base version.
QtMaterialFloatingActionButton::QtMaterialFloatingActionButton(const QIcon &icon, QWidget *parent)
    : QtMaterialFlatButton(*new QtMaterialFloatingActionButtonPrivate(this), parent,
                           Material::FlatDefaultPreset)
{
    d_func()->init();
    setIcon(icon);
}

QtMaterialFloatingActionButton::~QtMaterialFloatingActionButton() = default;

QSize QtMaterialFloatingActionButton::sizeHint() const
{
    Q_D(const QtMaterialFloatingActionButton);
    return QSize(d->diameter(), d->diameter());
}

void QtMaterialFloatingActionButton::setMini(bool state)
{
    Q_D(QtMaterialFloatingActionButton);

    if (d->mini == state) {
        return;
    }
    // The flag has to change before the calls below, since the diameter, shadow, clip path and
    // position are all worked out from it.
    d->mini = state;

    // The fixed size must change before setGeometry(), which would otherwise be held to the old
    // diameter. Going mini in a 400 by 300 parent with the default offset moves the top left from
    // (310, 208) to (326, 224).
    setFixedSize(d->diameter(), d->diameter());
    setFixedRippleRadius(state ? 30 : 50);

    d->setupProperties();
    updateClipPath();
    setGeometry(d->fabGeometry());
    update();
}

bool QtMaterialFloatingActionButton::isMini() const
{
    Q_D(const QtMaterialFloatingActionButton);
    return d->mini;
}

void QtMaterialFloatingActionButton::setCorner(Qt::Corner corner)
{
    Q_D(QtMaterialFloatingActionButton);

    if (d->corner == corner) {
        return;
    }
    d->corner = corner;
    setGeometry(d->fabGeometry());
    update();
}

Qt::Corner QtMaterialFloatingActionButton::corner() const
{
    Q_D(const QtMaterialFloatingActionButton);
    return d->corner;
}

void QtMaterialFloatingActionButton::setOffset(int x, int y)
{
    setOffset(QPoint(x, y));
}

void QtMaterialFloatingActionButton::setOffset(const QPoint &offset)
{
    Q_D(QtMaterialFloatingActionButton);
    d->offset = offset;
    setGeometry(d->fabGeometry());
    update();
}

QPoint QtMaterialFloatingActionButton::offset() const
{
    Q_D(const QtMaterialFloatingActionButton);
    return d->offset;
}

bool QtMaterialFloatingActionButton::event(QEvent *event)
{
    Q_D(QtMaterialFloatingActionButton);

    // During ParentAboutToChange parent() is still the old widget, and during ParentChange it is
    // already the new one, so each case acts on the right object. With no parent there is nothing
    // to watch or align to.
    if (parent()) {
        switch (event->type()) {
        case QEvent::ParentChange:
            parent()->installEventFilter(this);
            setGeometry(d->fabGeometry());
            break;
        case QEvent::ParentAboutToChange:
            parent()->removeEventFilter(this);
            break;
        default:
            break;
        }
    }
    return QtMaterialFlatButton::event(event);
}

bool QtMaterialFloatingActionButton::eventFilter(QObject *obj, QEvent *event)
{
    Q_D(QtMaterialFloatingActionButton);

    const QEvent::Type type = event->type();
    // Only the geometry is refreshed here; the event still goes on to the base filter, whose
    // answer decides whether it is consumed.
    if (obj == parent() && (QEvent::Move == type || QEvent::Resize == type)) {
        setGeometry(d->fabGeometry());
    }
    return QtMaterialFlatButton::eventFilter(obj, event);
}

void QtMaterialFloatingActionButton::paintEvent(QPaintEvent *)
{
    Q_D(QtMaterialFloatingActionButton);

    // At the fixed size of 56 the centring below gives 27 - 27 = 0, so the circle fills the widget
    // exactly.
    const int s = d->diameter();
    QRect square(0, 0, s, s);
    // Centred as ((W - 1) / 2 - (s / 2 - 1), (H - 1) / 2 - (s / 2 - 1)).
    square.moveTopLeft(QPoint((width() - 1) / 2 - (s / 2 - 1), (height() - 1) / 2 - (s / 2 - 1)));

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QBrush brush;
    brush.setStyle(Qt::SolidPattern);
    brush.setColor(isEnabled() ? backgroundColor() : disabledBackgroundColor());
    painter.setBrush(brush);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(square);

    if (icon().isNull()) {
        return;
    }

    const int iconSize = d->iconSize();
    QPixmap pixmap = icon().pixmap(QSize(iconSize, iconSize));
    {
        // SourceIn keeps the icon's alpha and replaces its colour, so any icon becomes a
        // single-colour shape. The inner scope ends this painter before the pixmap is drawn.
        QPainter icon(&pixmap);
        icon.setCompositionMode(QPainter::CompositionMode_SourceIn);
        icon.fillRect(pixmap.rect(), isEnabled() ? foregroundColor() : disabledForegroundColor());
    }

    // For the full size the centre is (27, 27) and half is 23 / 2 = 11, so the 24 pixel icon
    // starts at 16 and leaves 16 pixels on each side. The source rectangle covers the whole
    // pixmap, so one with more device pixels is scaled into the same area.
    const QPoint c = square.center();
    const int half = (iconSize - 1) / 2;
    painter.drawPixmap(QRectF(c.x() - half, c.y() - half, iconSize, iconSize), pixmap,
                       QRectF(pixmap.rect()));
}

// Limits the ripple to the button's circle. The path is built from the current diameter, so it
// must be rebuilt whenever mini changes, as setMini() does.
void QtMaterialFloatingActionButton::updateClipPath()
{
    Q_D(QtMaterialFloatingActionButton);

    const int s = d->diameter();
    QPainterPath path;
    path.addEllipse(QRectF(0, 0, s, s));
    d->rippleOverlay->setClipPath(path);
    d->rippleOverlay->update();
}
