/*
 * Turns a text label into something that can be clicked, with themed font and colour and a ripple
 * on press. Font and colour are stored in the private object and copied into the widget, again on
 * every style change. The ripple overlay is a sibling in the label's parent, so the label's move,
 * resize and parent events keep it in place. Press, move and release share m_pressed, which
 * decides whether signalsPressed() is emitted.
 */
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLabel_p.h"

#include "material/QtMaterialTheme.h"

#include <QEvent>
#include <QMouseEvent>

QtMaterialLabelPrivate::QtMaterialLabelPrivate(QtMaterialLabel *q)
    : fontType(Material::FontBody1), useThemeColors(true), q_ptr(q)
{
}

QtMaterialLabelPrivate::~QtMaterialLabelPrivate()
{
}

void QtMaterialLabelPrivate::init()
{
    Q_Q(QtMaterialLabel);

    fontType = Material::FontBody1;
    useThemeColors = true;

    rippleOverlay = new QtMaterialRippleOverlay(q->parentWidget());
    rippleOverlay->installEventFilter(q);

    // Setting the style can send StyleChange to event(), which reads the font type and theme flag,
    // so both are set before this.
    q->setStyle(&QtMaterialStyle::instance());
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setWidthForHeight(true);
    q->setSizePolicy(policy);

    if (q->parentWidget())
        rippleOverlay->show();

    applyColors();
    applyFont();
}

void QtMaterialLabelPrivate::applyColors()
{
    Q_Q(QtMaterialLabel);
    QPalette palette(q->palette());
    // Covers every colour group, so a disabled label keeps the same text colour.
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(q->color(), Qt::SolidPattern));
    q->setPalette(palette);
}

void QtMaterialLabelPrivate::applyFont()
{
    Q_Q(QtMaterialLabel);
    q->setFont(QtMaterialStyle::instance().themeFont(fontType));
}

// Centres an overlay of twice the label's size on the label. A 100 by 20 label at (10, 10) gets a
// 200 by 40 overlay at (-40, 0); the part outside the parent is clipped.
void QtMaterialLabelPrivate::updateOverlayGeometry()
{
    Q_Q(QtMaterialLabel);
    if (!rippleOverlay)
        return;
    QRect r(0, 0, q->width() * 2, q->height() * 2);
    r.moveCenter(q->geometry().center());
    rippleOverlay->setGeometry(r);
}

QtMaterialLabel::QtMaterialLabel(QWidget *parent, Qt::WindowFlags f)
    : QLabel(parent, f), d_ptr(new QtMaterialLabelPrivate(this)), m_pressed(false)
{
    d_func()->init();
}

QtMaterialLabel::QtMaterialLabel(const QString &text, QWidget *parent, Qt::WindowFlags f)
    : QLabel(text, parent, f), d_ptr(new QtMaterialLabelPrivate(this)), m_pressed(false)
{
    d_func()->init();
}

QtMaterialLabel::QtMaterialLabel(const QString &text, Material::FontType fontType, QWidget *parent)
    : QLabel(text, parent, Qt::WindowFlags()), d_ptr(new QtMaterialLabelPrivate(this)), m_pressed(false)
{
    d_func()->init();
    // Comes after init(), which would otherwise put the font type back to FontBody1.
    setFontType(fontType);
}

QtMaterialLabel::~QtMaterialLabel()
{
    Q_D(QtMaterialLabel);
    // The overlay sits in the parent: take it (and its ripples) away with the label.
    if (d->rippleOverlay) {
        // The overlay must stop reporting to this label before it is destroyed.
        d->rippleOverlay->removeEventFilter(this);
        delete d->rippleOverlay.data();
    }
}

void QtMaterialLabel::setFontType(Material::FontType type)
{
    Q_D(QtMaterialLabel);
    d->fontType = type;
    d->applyFont();
}

Material::FontType QtMaterialLabel::fontType() const
{
    Q_D(const QtMaterialLabel);
    return d->fontType;
}

void QtMaterialLabel::setColor(const QColor &color)
{
    Q_D(QtMaterialLabel);
    d->color = color;
    d->useThemeColors = false;
    d->applyColors();
}

QColor QtMaterialLabel::color() const
{
    Q_D(const QtMaterialLabel);
    // An invalid custom colour counts as none, so the theme's colour is used even with theme
    // colours off.
    if (!d->useThemeColors && d->color.isValid())
        return d->color;
    return QtMaterialStyle::instance().themeColor(Material::ThemeCanvas);
}

void QtMaterialLabel::setUseThemeColors(bool value)
{
    Q_D(QtMaterialLabel);
    if (d->useThemeColors == value)
        return;
    d->useThemeColors = value;
    d->applyColors();
    d->applyFont();
}

bool QtMaterialLabel::useThemeColors() const
{
    Q_D(const QtMaterialLabel);
    return d->useThemeColors;
}

bool QtMaterialLabel::event(QEvent *event)
{
    Q_D(QtMaterialLabel);

    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        d->updateOverlayGeometry();
        break;
    case QEvent::ParentChange: {
        QWidget *widget = parentWidget();
        if (widget && d->rippleOverlay) {
            // A reparented widget is hidden by Qt, and its old position means nothing in the new
            // parent, hence the show and the new geometry.
            d->rippleOverlay->setParent(widget);
            d->rippleOverlay->show();
            d->updateOverlayGeometry();
        }
        break;
    }
    case QEvent::StyleChange:
        // The palette and font hold copies of theme values, so they must be fetched again when the
        // style changes.
        d->applyColors();
        d->applyFont();
        break;
    default:
        break;
    }
    return QLabel::event(event);
}

bool QtMaterialLabel::eventFilter(QObject *obj, QEvent *event)
{
    Q_D(QtMaterialLabel);
    // Restores the doubled size if the overlay is resized from elsewhere; the label's own resizes
    // arrive in event() instead.
    if (event->type() == QEvent::Resize && obj == d->rippleOverlay.data())
        d->updateOverlayGeometry();
    return QLabel::eventFilter(obj, event);
}

void QtMaterialLabel::mousePressEvent(QMouseEvent *event)
{
    Q_D(QtMaterialLabel);

    QLabel::mousePressEvent(event);

    if (d->rippleOverlay) {
        // The overlay's middle coincides with the label's, so the ripple spreads from there and
        // not from the cursor. For a 100 by 20 label the point is (100, 20).
        const QPoint center(qRound(d->rippleOverlay->width() / 2.0), qRound(d->rippleOverlay->height() / 2.0));
        d->rippleOverlay->addRipple(center, width());
    }

    // Any mouse button starts the ripple, but only a left press inside the label arms the signal.
    if (event->button() == Qt::LeftButton && rect().contains(event->localPos().toPoint()))
        m_pressed = true;
}

void QtMaterialLabel::mouseMoveEvent(QMouseEvent *event)
{
    QLabel::mouseMoveEvent(event);
    // Leaving the label cancels the click for good: moving back in does not set the flag again. In
    // a 100 pixel wide label, x = 99 is still inside and x = 100 is not.
    if (m_pressed && !rect().contains(event->localPos().toPoint()))
        m_pressed = false;
}

void QtMaterialLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (m_pressed) {
        // Cleared before the signal is emitted, so a slot that runs its own event loop does not
        // find an old press still pending.
        m_pressed = false;
        // The position is tested again because the release can fall outside without a move event
        // having come first.
        if (rect().contains(event->localPos().toPoint()))
            emit signalsPressed();
    }
}
