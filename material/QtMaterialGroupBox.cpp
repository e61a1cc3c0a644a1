/*
 * Gives a group box its font and title colour from the shared material style, with an optional
 * custom colour. The setters store a value in the private object and then push it into the widget
 * through applyColors() or applyFont(). A style change runs both again, so theme values are
 * fetched afresh.
 */
#include "material/QtMaterialGroupBox.h"
#include "material/QtMaterialGroupBox_p.h"

#include "material/QtMaterialTheme.h"

#include <QEvent>

QtMaterialGroupBoxPrivate::QtMaterialGroupBoxPrivate(QtMaterialGroupBox *q)
    : fontType(Material::FontBody1), useThemeColors(true), q_ptr(q)
{
}

QtMaterialGroupBoxPrivate::~QtMaterialGroupBoxPrivate()
{
}

void QtMaterialGroupBoxPrivate::init()
{
    fontType = Material::FontBody1;
    useThemeColors = true;
    applyColors();
    applyFont();
}

// Edits a copy of the current palette, so the other roles keep their brushes. Writing to all
// colour groups gives disabled and inactive text the same colour as active text.
void QtMaterialGroupBoxPrivate::applyColors()
{
    Q_Q(QtMaterialGroupBox);
    QPalette palette(q->palette());
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(q->color(), Qt::SolidPattern));
    q->setPalette(palette);
}

void QtMaterialGroupBoxPrivate::applyFont()
{
    Q_Q(QtMaterialGroupBox);
    q->setFont(QtMaterialStyle::instance().themeFont(fontType));
}

QtMaterialGroupBox::QtMaterialGroupBox(QWidget *parent)
    : QGroupBox(parent), d_ptr(new QtMaterialGroupBoxPrivate(this))
{
    d_func()->init();
}

QtMaterialGroupBox::QtMaterialGroupBox(const QString &title, QWidget *parent)
    : QGroupBox(title, parent), d_ptr(new QtMaterialGroupBoxPrivate(this))
{
    d_func()->init();
}

QtMaterialGroupBox::QtMaterialGroupBox(const QString &title, Material::FontType fontType, QWidget *parent)
    : QGroupBox(title, parent), d_ptr(new QtMaterialGroupBoxPrivate(this))
{
    d_func()->init();
    // This has to follow init(), which resets the font type to FontBody1.
    setFontType(fontType);
}

QtMaterialGroupBox::~QtMaterialGroupBox()
{
}

void QtMaterialGroupBox::setFontType(Material::FontType type)
{
    Q_D(QtMaterialGroupBox);
    d->fontType = type;
    d->applyFont();
}

Material::FontType QtMaterialGroupBox::fontType() const
{
    Q_D(const QtMaterialGroupBox);
    return d->fontType;
}

void QtMaterialGroupBox::setColor(const QColor &color)
{
    Q_D(QtMaterialGroupBox);
    d->color = color;
    // A custom colour counts only with theme colours off, so setting one switches them off. An
    // invalid colour still yields the theme's, through the check in color().
    d->useThemeColors = false;
    d->applyColors();
}

QColor QtMaterialGroupBox::color() const
{
    Q_D(const QtMaterialGroupBox);
    if (!d->useThemeColors && d->color.isValid())
        return d->color;
    return QtMaterialStyle::instance().themeColor(Material::ThemeCanvas);
}

void QtMaterialGroupBox::setUseThemeColors(bool value)
{
    Q_D(QtMaterialGroupBox);
    if (d->useThemeColors == value)
        return;
    // The stored custom colour is not cleared, so turning theme colours on and off again brings it
    // back.
    d->useThemeColors = value;
    d->applyColors();
    d->applyFont();
}

bool QtMaterialGroupBox::useThemeColors() const
{
    Q_D(const QtMaterialGroupBox);
    return d->useThemeColors;
}

bool QtMaterialGroupBox::event(QEvent *event)
{
    Q_D(QtMaterialGroupBox);
    // Font and colour were copied into the widget earlier and do not follow the style by
    // themselves.
    if (event->type() == QEvent::StyleChange) {
        d->applyColors();
        d->applyFont();
    }
    return QGroupBox::event(event);
}
