/*
 * Keeps a horizontal strip of tabs, with one current index. The tabs sit in a single-row grid
 * inside a borderless group box, which is set on a canvas; a tab's index is its position in that
 * grid. A click looks up the position and goes through setCurrentIndex(), which moves the
 * highlight and emits currentChanged. Ripple style, halo and icon size are stored here, given to
 * new tabs by addTab() and pushed to existing ones by updateTabs().
 */
#include "material/QtMaterialTabs.h"
#include "material/QtMaterialTabs_p.h"

#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "material/QtMaterialTab.h"
#include "material/QtMaterialTheme.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace {
const QColor kStripColor(0x1F, 0x29, 0x33);
} // namespace

QtMaterialTabsPrivate::QtMaterialTabsPrivate(QtMaterialTabs *q)
    : q_ptr(q),
      tab(nullptr),
      tabCount(0),
      rippleStyle(Material::RippleCentered),
      tabIndex(-1),
      iconSize(48, 48),
      showHalo(false),
      useThemeColors(true)
{
}

QtMaterialTabsPrivate::~QtMaterialTabsPrivate()
{
}

void QtMaterialTabsPrivate::init()
{
    Q_Q(QtMaterialTabs);

    rippleStyle = Material::RippleCentered;
    tabIndex = -1;
    iconSize = QSize(48, 48);
    showHalo = false;
    useThemeColors = true;
    tabCount = 0;

    q->setStyle(&QtMaterialStyle::instance());
    q->setFont(QtMaterialStyle::instance().themeFont(Material::FontButton));
    // Auto-fill paints with the palette's Window colour, set for all colour groups so that it does
    // not change when the window loses focus.
    q->setAutoFillBackground(true);
    QPalette palette(q->palette());
    palette.setColor(QPalette::All, QPalette::Window, kStripColor);
    q->setPalette(palette);

    QtMaterialGroupBox *strip = new QtMaterialGroupBox(QString(), nullptr);
    strip->setStyleSheet(QStringLiteral("QGroupBox{border:none;}"));
    tab = strip;

    QtMaterialCanvas *band = new QtMaterialCanvas(Qt::Horizontal, q);
    band->setBackgroundColor(kStripColor);
    band->setWidget(strip);
    band->setWidgetResizable(true);

    QVBoxLayout *layout = new QVBoxLayout;
    // Keeps the layout from forcing the contents' minimum size on the widget.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(band);
    q->setLayout(layout);

    // Leaves room for the 94 pixel hint of a tab with a 48 pixel icon.
    q->setFixedHeight(100);
}

// Null while there is no grid; the first addTab() creates it, so callers must check.
QGridLayout *QtMaterialTabsPrivate::tabLayout() const
{
    return tab ? qobject_cast<QGridLayout *>(tab->layout()) : nullptr;
}

// Gives null for an index outside the grid, so callers can pass values such as the initial -1
// without a test of their own.
QtMaterialTab *QtMaterialTabsPrivate::tabAt(int index) const
{
    QGridLayout *layout = tabLayout();
    if (!layout || index < 0 || index >= layout->count())
        return nullptr;
    QLayoutItem *item = layout->itemAt(index);
    return item ? qobject_cast<QtMaterialTab *>(item->widget()) : nullptr;
}

QtMaterialTabs::QtMaterialTabs(QWidget *parent)
    : QWidget(parent), d_ptr(new QtMaterialTabsPrivate(this))
{
    d_func()->init();
}

QtMaterialTabs::~QtMaterialTabs()
{
}

// The mode is stored before updateTabs(), which uses it to decide whether the tabs follow the
// theme or take the strip's colours.
void QtMaterialTabs::setUseThemeColors(bool value)
{
    Q_D(QtMaterialTabs);
    d->useThemeColors = value;
    updateTabs();
    update();
}

bool QtMaterialTabs::useThemeColors() const
{
    Q_D(const QtMaterialTabs);
    return d->useThemeColors;
}

void QtMaterialTabs::setHaloVisible(bool value)
{
    Q_D(QtMaterialTabs);
    d->showHalo = value;
    updateTabs();
}

bool QtMaterialTabs::isHaloVisible() const
{
    Q_D(const QtMaterialTabs);
    return d->showHalo;
}

void QtMaterialTabs::setRippleStyle(Material::RippleStyle style)
{
    Q_D(QtMaterialTabs);
    d->rippleStyle = style;
    updateTabs();
}

Material::RippleStyle QtMaterialTabs::rippleStyle() const
{
    Q_D(const QtMaterialTabs);
    return d->rippleStyle;
}

void QtMaterialTabs::setInkColor(const QColor &color)
{
    Q_D(QtMaterialTabs);
    d->inkColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialTabs::inkColor() const
{
    Q_D(const QtMaterialTabs);
    if (!d->useThemeColors && d->inkColor.isValid())
        return d->inkColor;
    return QtMaterialStyle::instance().themeColor(Material::ThemeAccent);
}

// Stores the colour and leaves theme mode before updateTabs(), which depends on both.
void QtMaterialTabs::setBackgroundColor(const QColor &color)
{
    Q_D(QtMaterialTabs);
    d->backgroundColor = color;
    d->useThemeColors = false;
    updateTabs();
    update();
}

QColor QtMaterialTabs::backgroundColor() const
{
    Q_D(const QtMaterialTabs);
    if (!d->useThemeColors && d->backgroundColor.isValid())
        return d->backgroundColor;
    // The fallback is the fixed strip colour and not a theme colour, unlike in inkColor() and
    // textColor().
    return kStripColor;
}

void QtMaterialTabs::setTextColor(const QColor &color)
{
    Q_D(QtMaterialTabs);
    d->textColor = color;
    d->useThemeColors = false;
    updateTabs();
    update();
}

QColor QtMaterialTabs::textColor() const
{
    Q_D(const QtMaterialTabs);
    if (!d->useThemeColors && d->textColor.isValid())
        return d->textColor;
    return QtMaterialStyle::instance().themeColor(Material::ThemeCanvas);
}

void QtMaterialTabs::addTab(const QString &iconPath, const QString &text)
{
    addTab(QIcon(iconPath), text, iconPath);
}

void QtMaterialTabs::addTab(const QString &text)
{
    addTab(QIcon(), text, QString());
}

// Builds a tab, applies the shared settings and appends it as a new column. The path is passed on
// in addition to the icon, because the tab prefers the picture loaded from it.
void QtMaterialTabs::addTab(const QIcon &icon, const QString &text, QString iconPath)
{
    Q_D(QtMaterialTabs);

    QtMaterialTab *tab = new QtMaterialTab(this);
    tab->setText(text);
    tab->setHaloVisible(d->showHalo);
    tab->setRippleStyle(d->rippleStyle);
    tab->setBackgroundColor(backgroundColor());

    if (!icon.isNull()) {
        tab->setIcon(icon);
        tab->setIconSize(d->iconSize);
        if (!iconPath.isEmpty())
            tab->setIconPath(iconPath);
    }

    QGridLayout *layout = d->tabLayout();
    if (!layout) {
        layout = new QGridLayout;
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
    }

    layout->addWidget(tab, 0, d->tabCount);
    ++d->tabCount;
    layout->setColumnStretch(d->tabCount, 1);

    // The position is looked up at click time, so it stays right if the grid has changed since.
    // Passing this as the context ends the connection when the strip is destroyed.
    connect(tab, &QAbstractButton::clicked, this, [this, tab]() {
        QGridLayout *grid = d_func()->tabLayout();
        if (grid)
            setCurrentIndex(grid->indexOf(tab));
    });

    if (d->tab->layout() != layout)
        d->tab->setLayout(layout);

    // With no index chosen yet, the new tab is made current; currentChanged is not emitted for
    // this.
    if (d->tabIndex == -1) {
        d->tabIndex = 0;
        tab->setActive(true);
    }
}

void QtMaterialTabs::clear()
{
    Q_D(QtMaterialTabs);

    d->tabCount = 0;
    QGridLayout *layout = d->tabLayout();
    if (!layout)
        return;

    // The list is a copy, so removing widgets does not disturb the loop. Taking a tab out of the
    // grid drops it from count() at once, while deleteLater() keeps the object alive if clear()
    // was called from its own click.
    const QList<QtMaterialTab *> tabs = d->tab->findChildren<QtMaterialTab *>(QString(), Qt::FindDirectChildrenOnly);
    for (QtMaterialTab *tab : tabs) {
        layout->removeWidget(tab);
        tab->deleteLater();
    }
}

// The old tab is switched off before the new one is switched on; in the reverse order, choosing
// the current tab again would leave it inactive. The signal is emitted in that case too.
void QtMaterialTabs::setCurrentIndex(int index)
{
    Q_D(QtMaterialTabs);

    if (QtMaterialTab *previous = d->tabAt(d->tabIndex))
        previous->setActive(false);

    d->tabIndex = index;

    if (QtMaterialTab *tab = d->tabAt(index))
        tab->setActive(true);

    emit currentChanged(index);
}

int QtMaterialTabs::currentIndex() const
{
    Q_D(const QtMaterialTabs);
    return d->tabIndex;
}

// Changes the highlight only; currentIndex() stays as it was and no signal is sent.
void QtMaterialTabs::setTabActive(int index, bool active)
{
    Q_D(QtMaterialTabs);
    if (QtMaterialTab *tab = d->tabAt(index))
        tab->setActive(active);
}

int QtMaterialTabs::count() const
{
    Q_D(const QtMaterialTabs);
    QGridLayout *layout = d->tabLayout();
    return layout ? layout->count() : 0;
}

QString QtMaterialTabs::tabText(int index) const
{
    Q_D(const QtMaterialTabs);
    QtMaterialTab *tab = d->tabAt(index);
    return tab ? tab->text() : QString();
}

void QtMaterialTabs::setTabText(int index, const QString &text)
{
    Q_D(QtMaterialTabs);
    if (QtMaterialTab *tab = d->tabAt(index))
        tab->setText(text);
}

QIcon QtMaterialTabs::tabIcon(int index) const
{
    Q_D(const QtMaterialTabs);
    QtMaterialTab *tab = d->tabAt(index);
    return tab ? tab->icon() : QIcon();
}

void QtMaterialTabs::setTabIcon(int index, const QIcon &icon)
{
    Q_D(QtMaterialTabs);
    if (QtMaterialTab *tab = d->tabAt(index))
        tab->setIcon(icon);
}

// The size is also kept for icon tabs added later.
void QtMaterialTabs::setIconSize(const QSize &size)
{
    Q_D(QtMaterialTabs);
    d->iconSize = size;
    updateTabs();
}

void QtMaterialTabs::setIconSize(int w, int h)
{
    setIconSize(QSize(w, h));
}

QSize QtMaterialTabs::iconSize() const
{
    Q_D(const QtMaterialTabs);
    return d->iconSize;
}

void QtMaterialTabs::updateTabs()
{
    Q_D(QtMaterialTabs);

    QGridLayout *layout = d->tabLayout();
    if (!layout)
        return;

    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        QtMaterialTab *tab = item ? qobject_cast<QtMaterialTab *>(item->widget()) : nullptr;
        if (!tab)
            continue;
        tab->setRippleStyle(d->rippleStyle);
        tab->setHaloVisible(d->showHalo);
        if (d->useThemeColors) {
            tab->setUseThemeColors(true);
        } else {
            // The getters are used and not the raw fields, so a colour that was never set still
            // gets its fallback.
            tab->setBackgroundColor(backgroundColor());
            tab->setForegroundColor(textColor());
        }
        tab->setIconSize(d->iconSize);
    }
}
