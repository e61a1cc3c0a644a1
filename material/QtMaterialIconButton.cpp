/*
 * Paints an icon in one colour and plays a ripple around it on each mouse press. The ripple is
 * drawn by a separate overlay widget that is a sibling of the button, because a child would be cut
 * off at the button's edges. Being a sibling, the overlay does not follow the button by itself:
 * move, resize and parent events have to reposition it, and the destructor has to delete it.
 */
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialIconButton_p.h"

#include "material/QtMaterialStyle.h"

#include <QEvent>
#include <QPainter>

QtMaterialIconButtonPrivate::QtMaterialIconButtonPrivate(QtMaterialIconButton *q)
    : useThemeColors(true), q_ptr(q)
{
}

QtMaterialIconButtonPrivate::~QtMaterialIconButtonPrivate()
{
}

void QtMaterialIconButtonPrivate::init()
{
    Q_Q(QtMaterialIconButton);

    rippleOverlay = new QtMaterialRippleOverlay(q->parentWidget());
    useThemeColors = true;
    rippleOverlay->installEventFilter(q);

    q->setStyle(&QtMaterialStyle::instance());
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setWidthForHeight(true);
    q->setSizePolicy(policy);

    // Without a parent the overlay would be a top-level window, so it stays hidden until
    // ParentChange supplies one.
    if (q->parentWidget())
        rippleOverlay->show();
}

// Makes the overlay twice the button's size around the same centre, in the parent's coordinates. A
// 24 by 24 button at (100, 50) gets a 48 by 48 overlay at (88, 38), which reaches 12 pixels beyond
// every edge.
void QtMaterialIconButtonPrivate::updateRipple()
{
    Q_Q(QtMaterialIconButton);
    if (!rippleOverlay)
        return;
    QRect r(0, 0, q->width() * 2, q->height() * 2);
    r.moveCenter(q->geometry().center());
    rippleOverlay->setGeometry(r);
}

QtMaterialIconButton::QtMaterialIconButton(const QIcon &icon, QWidget *parent)
    : QAbstractButton(parent), d_ptr(new QtMaterialIconButtonPrivate(this))
{
    d_func()->init();
    setIcon(icon);
}

// The button takes ownership of d through the scoped pointer, so d must be allocated with new.
QtMaterialIconButton::QtMaterialIconButton(QtMaterialIconButtonPrivate &d, QWidget *parent)
    : QAbstractButton(parent), d_ptr(&d)
{
    d_func()->init();
}

QtMaterialIconButton::~QtMaterialIconButton()
{
    Q_D(QtMaterialIconButton);
    // The overlay sits in the parent: take it (and its ripples) away with the button.
    if (d->rippleOverlay) {
        // The filter goes first so that events sent while the overlay is destroyed no longer reach
        // this button.
        d->rippleOverlay->removeEventFilter(this);
        delete d->rippleOverlay.data();
    }
}

QSize QtMaterialIconButton::sizeHint() const
{
    // Together with the fixed size policy this makes a layout give the button exactly its icon
    // size.
    return iconSize();
}

void QtMaterialIconButton::setUseThemeColors(bool value)
{
    Q_D(QtMaterialIconButton);
    if (d->useThemeColors == value)
        return;
    d->useThemeColors = value;
    update();
}

bool QtMaterialIconButton::useThemeColors() const
{
    Q_D(const QtMaterialIconButton);
    return d->useThemeColors;
}

void QtMaterialIconButton::setColor(const QColor &color)
{
    Q_D(QtMaterialIconButton);
    d->color = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialIconButton::color() const
{
    Q_D(const QtMaterialIconButton);
    // Each colour falls back to the theme separately, so setting only the disabled colour leaves
    // this one at the theme's text colour.
    if (!d->useThemeColors && d->color.isValid())
        return d->color;
    return QtMaterialStyle::instance().themeColor(Material::ThemeText);
}

void QtMaterialIconButton::setDisabledColor(const QColor &color)
{
    Q_D(QtMaterialIconButton);
    d->disabledColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialIconButton::disabledColor() const
{
    Q_D(const QtMaterialIconButton);
    if (!d->useThemeColors && d->disabledColor.isValid())
        return d->disabledColor;
    return QtMaterialStyle::instance().themeColor(Material::ThemeDisabled);
}

bool QtMaterialIconButton::event(QEvent *event)
{
    Q_D(QtMaterialIconButton);

    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        d->updateRipple();
        break;
    case QEvent::ParentChange: {
        QWidget *widget = parentWidget();
        if (widget && d->rippleOverlay) {
            // setParent() hides a widget, so the overlay must be shown again, and its position has
            // to be worked out in the new parent's coordinates.
            d->rippleOverlay->setParent(widget);
            d->rippleOverlay->show();
            d->updateRipple();
        }
        break;
    }
    default:
        break;
    }
    return QAbstractButton::event(event);
}

bool QtMaterialIconButton::eventFilter(QObject *obj, QEvent *event)
{
    Q_D(QtMaterialIconButton);
    // If something else resizes the overlay, its geometry is put back. This settles at once,
    // because setting an unchanged rectangle sends no further resize event.
    if (event->type() == QEvent::Resize && obj == d->rippleOverlay.data())
        d->updateRipple();
    return QAbstractButton::eventFilter(obj, event);
}

void QtMaterialIconButton::mousePressEvent(QMouseEvent *event)
{
    Q_D(QtMaterialIconButton);

    QAbstractButton::mousePressEvent(event);

    if (d->rippleOverlay) {
        // The ripple starts from the middle, wherever the press landed. The point is in the
        // overlay's own coordinates: for a 24 pixel button the overlay is 48 wide and the centre
        // is 24.
        const QPoint center(qRound(d->rippleOverlay->width() / 2.0), qRound(d->rippleOverlay->height() / 2.0));
        d->rippleOverlay->addRipple(center, iconSize().width());
    }
}

void QtMaterialIconButton::mouseReleaseEvent(QMouseEvent *event)
{
    QAbstractButton::mouseReleaseEvent(event);
}

void QtMaterialIconButton::paintEvent(QPaintEvent *)
{
    if (icon().isNull())
        return;

    QPainter painter(this);

    // The normal, off pixmap is used in every state, since the tint below is what shows whether
    // the button is enabled.
    QPixmap pixmap = icon().pixmap(iconSize(), QIcon::Normal, QIcon::Off);
    if (pixmap.isNull())
        return;
    QPainter tint(&pixmap);
    // SourceIn replaces the colour but keeps the alpha. Painting detaches this pixmap, so the
    // icon's own copy keeps its colours.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(pixmap.rect(), isEnabled() ? color() : disabledColor());
    tint.end();

    // Place by the pixmap's size in device-independent pixels.
    const QSizeF size = QSizeF(pixmap.size()) / pixmap.devicePixelRatioF();
    // A pixmap of 48 device pixels at ratio 2 counts as 24 wide, so in a 48 pixel button it starts
    // at (48 - 24) * 0.5 = 12.
    const int x = static_cast<int>((width() - size.width()) * 0.5);
    const int y = static_cast<int>((height() - size.height()) * 0.5);
    painter.drawPixmap(x, y, pixmap);
}
