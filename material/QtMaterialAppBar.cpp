/*
 * Builds a bar that paints its own background and leaves a title label, an optional navigation
 * button and action buttons to its layout. State lives in a private object: setters store a value
 * there, then push it to the label or layout and ask for a repaint or new geometry. Colours are
 * worked out when read, from the theme or from the stored colours, so a style change needs just a
 * refresh. Actions added to the widget come in through actionEvent and go on to the layout.
 */
#include "material/QtMaterialAppBar.h"

#include "material/QtMaterialAppBarLayout.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialStyle.h"
#include "material/QtMaterialTheme.h"

#include <QActionEvent>
#include <QPainter>
#include <QPointer>
#include <QWidgetAction>

// Holds the bar's state but owns none of the widgets: the label, layout and button are children of
// the bar, which deletes them.
class QtMaterialAppBarPrivate
{
public:
    explicit QtMaterialAppBarPrivate(QtMaterialAppBar *q) : q_ptr(q) {}

    void init();
    void refreshColors();

    QtMaterialAppBar *const q_ptr;
    QtMaterialAppBarLayout *layout = nullptr;
    QPointer<QtMaterialIconButton> navButton;
    QtMaterialLabel *titleLabel = nullptr;
    Material::NavIconType navIconType = Material::NavIconNone;
    QString title;
    QSize iconSize = QSize(48, 48);
    bool useThemeColors = true;
    QColor foregroundColor;
    QColor backgroundColor;
};

// Runs from the bar's constructor body, not from this class's own constructor: refreshColors asks
// the bar for its colour, and the bar reads that through d_ptr, which must be set by then. The
// label must exist before the layout takes it, and both before refreshColors uses them.
void QtMaterialAppBarPrivate::init()
{
    QtMaterialAppBar *q = q_ptr;

    navIconType = Material::NavIconNone;
    navButton = nullptr;

    titleLabel = new QtMaterialLabel(q);
    titleLabel->setFontType(Material::FontH3);
    titleLabel->setContentsMargins(6, 0, 0, 0);

    iconSize = QSize(48, 48);
    useThemeColors = true;

    layout = new QtMaterialAppBarLayout(q);
    layout->setTitleLabel(titleLabel);
    q->setLayout(layout);

    refreshColors();
}

void QtMaterialAppBarPrivate::refreshColors()
{
    titleLabel->setColor(q_ptr->foregroundColor());
    layout->updateButtons();
}

QtMaterialAppBar::QtMaterialAppBar(QWidget *parent)
    : QWidget(parent),
      d_ptr(new QtMaterialAppBarPrivate(this))
{
    d_func()->init();
}

QtMaterialAppBar::QtMaterialAppBar(const QString &title, QWidget *parent)
    : QtMaterialAppBar(parent)
{
    Q_D(QtMaterialAppBar);
    d->title = title;
    d->titleLabel->setText(title);
    updateGeometry();
}

QtMaterialAppBar::~QtMaterialAppBar() = default;

void QtMaterialAppBar::setTitle(const QString &title)
{
    Q_D(QtMaterialAppBar);
    d->title = title;
    d->titleLabel->setText(title);
    updateGeometry();
}

QString QtMaterialAppBar::title() const
{
    Q_D(const QtMaterialAppBar);
    return d->title;
}

void QtMaterialAppBar::setNavIconType(Material::NavIconType type)
{
    Q_D(QtMaterialAppBar);

    // The button is made at the first type other than none and kept while the type changes between
    // icons, so the cases below use navButton without a check. Going from none to menu makes it;
    // from menu to arrow_back just swaps its icon.
    if (type != Material::NavIconNone && !d->navButton) {
        QtMaterialIconButton *button = new QtMaterialIconButton(QIcon(), this);
        button->setIconSize(d->iconSize);
        button->setColor(foregroundColor());
        d->navButton = button;
        d->layout->setNavButton(button);
        connect(button, &QAbstractButton::clicked, this, &QtMaterialAppBar::navIconClicked);
    }

    switch (type) {
    case Material::NavIconNone:
        if (QtMaterialIconButton *button = d->navButton) {
            // Cleared at once, as the deletion waits for the event loop: a call with an icon type
            // made before then must build a new button, not reuse the one on its way out.
            d->navButton = nullptr;
            d->layout->setNavButton(nullptr);
            button->hide();
            // Later: the change may come from a click on this very button.
            button->deleteLater();
        }
        break;
    case Material::NavIconMenu:
        d->navButton->setIcon(QtMaterialTheme::icon(QStringLiteral("navigation"), QStringLiteral("menu")));
        break;
    case Material::NavIconArrowBack:
        d->navButton->setIcon(QtMaterialTheme::icon(QStringLiteral("navigation"), QStringLiteral("arrow_back")));
        break;
    case Material::NavIconExpandLess:
        d->navButton->setIcon(QtMaterialTheme::icon(QStringLiteral("navigation"), QStringLiteral("expand_less")));
        break;
    default:
        break;
    }

    d->navIconType = type;
    updateGeometry();
}

Material::NavIconType QtMaterialAppBar::navIconType() const
{
    Q_D(const QtMaterialAppBar);
    return d->navIconType;
}

void QtMaterialAppBar::setIconSize(const QSize &size)
{
    Q_D(QtMaterialAppBar);
    d->iconSize = size;
    d->layout->updateButtons();
    d->layout->invalidate();
    updateGeometry();
}

void QtMaterialAppBar::setIconSize(int w, int h)
{
    setIconSize(QSize(w, h));
}

QSize QtMaterialAppBar::iconSize() const
{
    Q_D(const QtMaterialAppBar);
    return d->iconSize;
}

void QtMaterialAppBar::setUseThemeColors(bool value)
{
    Q_D(QtMaterialAppBar);
    if (d->useThemeColors == value) {
        return;
    }
    d->useThemeColors = value;
    d->refreshColors();
    update();
}

bool QtMaterialAppBar::useThemeColors() const
{
    Q_D(const QtMaterialAppBar);
    return d->useThemeColors;
}

void QtMaterialAppBar::setForegroundColor(const QColor &color)
{
    Q_D(QtMaterialAppBar);
    d->foregroundColor = color;
    // Setting one colour turns theme colours off for both. setUseThemeColors(true) brings them
    // back and keeps the stored colours for a later switch off.
    d->useThemeColors = false;
    d->refreshColors();
    update();
}

QColor QtMaterialAppBar::foregroundColor() const
{
    Q_D(const QtMaterialAppBar);
    // An invalid stored colour falls back to the theme even with theme colours off. After
    // setForegroundColor alone on a new bar, the foreground is the one set while the background is
    // still ThemePrimary.
    if (d->useThemeColors || !d->foregroundColor.isValid()) {
        return QtMaterialStyle::instance().themeColor(Material::ThemeOnPrimary);
    }
    return d->foregroundColor;
}

void QtMaterialAppBar::setBackgroundColor(const QColor &color)
{
    Q_D(QtMaterialAppBar);
    d->backgroundColor = color;
    d->useThemeColors = false;
    d->refreshColors();
    update();
}

QColor QtMaterialAppBar::backgroundColor() const
{
    Q_D(const QtMaterialAppBar);
    if (d->useThemeColors || !d->backgroundColor.isValid()) {
        return QtMaterialStyle::instance().themeColor(Material::ThemePrimary);
    }
    return d->backgroundColor;
}

bool QtMaterialAppBar::event(QEvent *event)
{
    Q_D(QtMaterialAppBar);

    switch (event->type()) {
    case QEvent::StyleChange:
        // Children are built in init; the first StyleChange may come before it.
        if (d->layout && d->titleLabel) {
            d->refreshColors();
        }
        update();
        break;
    case QEvent::FontChange:
        if (d->titleLabel) {
            d->titleLabel->setFont(font());
        }
        updateGeometry();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void QtMaterialAppBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor());
}

void QtMaterialAppBar::actionEvent(QActionEvent *event)
{
    Q_D(QtMaterialAppBar);

    switch (event->type()) {
    case QEvent::ActionChanged:
        d->layout->updateActions();
        d->layout->invalidate();
        break;
    case QEvent::ActionAdded: {
        QAction *action = event->action();
        if (QWidgetAction *widgetAction = qobject_cast<QWidgetAction *>(action)) {
            // A widget action becomes the bar's child, so it is deleted with the bar.
            widgetAction->setParent(this);
        }
        // Handed over at index 0 whatever place it was given among the widget's actions: adding A,
        // then B, inserts B at 0 after A.
        d->layout->insertAction(0, action);
        break;
    }
    case QEvent::ActionRemoved:
        // The button stays in its place, hidden, and no longer refers to the action.
        d->layout->removeAction(event->action());
        break;
    default:
        break;
    }
}
