/*
 * Stacks flat buttons in one column, each as wide as the widget and 50 px tall. Adding or
 * inserting builds a button as a child widget, records it in a list and asks for a new layout; the
 * position in that list is the row, which resizeEvent turns into geometry. The indexed getters and
 * setters go straight to the recorded button and tolerate a bad index. Both colours share one flag
 * that decides between the theme and the stored values.
 */
#include "material/QtMaterialButtonList.h"

#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialStyle.h"

#include <QList>
#include <QResizeEvent>

class QtMaterialButtonListPrivate
{
public:
    explicit QtMaterialButtonListPrivate(QtMaterialButtonList *q) : q_ptr(q) {}

    QtMaterialFlatButton *createButton(const QIcon &icon, const QString &text);
    // Accepts 0 to size - 1, for buttons that exist. Insertion has its own check, because it also
    // allows the size itself.
    bool inRange(int index) const { return index >= 0 && index < buttons.size(); }

    QtMaterialButtonList *const q_ptr;
    // Row order from top to bottom. The buttons are children of the list widget, which deletes
    // them, so this list owns nothing.
    QList<QtMaterialFlatButton *> buttons;
    bool useThemeColors = true;
    QColor foregroundColor;
    QColor backgroundColor;
};

QtMaterialFlatButton *QtMaterialButtonListPrivate::createButton(const QIcon &icon, const QString &text)
{
    QtMaterialButtonList *q = q_ptr;

    QtMaterialFlatButton *button = new QtMaterialFlatButton(text, Material::FlatDefaultPreset, q);
    button->setFont(q->font());
    button->setTextAlignment(Qt::AlignLeft);
    button->setIcon(icon);
    button->setCornerRadius(0);
    button->setHaloVisible(false);
    // The row height. sizeHint and resizeEvent count with the same 50, so the three must change
    // together.
    button->setFixedHeight(50);
    button->setOverlayStyle(Material::OverlayTinted);
    button->raise();
    // A child added to a parent that is already visible stays hidden until it is shown.
    button->show();
    return button;
}

QtMaterialButtonList::QtMaterialButtonList(QWidget *parent)
    : QWidget(parent),
      d_ptr(new QtMaterialButtonListPrivate(this))
{
}

QtMaterialButtonList::~QtMaterialButtonList() = default;

void QtMaterialButtonList::setUseThemeColors(bool value)
{
    Q_D(QtMaterialButtonList);
    if (d->useThemeColors == value) {
        return;
    }
    d->useThemeColors = value;
    update();
}

bool QtMaterialButtonList::useThemeColors() const
{
    Q_D(const QtMaterialButtonList);
    return d->useThemeColors;
}

void QtMaterialButtonList::setForegroundColor(const QColor &color)
{
    Q_D(QtMaterialButtonList);
    d->foregroundColor = color;
    // The flag covers both colours, so the background leaves the theme too; while it was never set
    // it is invalid, and its getter still returns the theme's primary colour.
    d->useThemeColors = false;
    update();
}

QColor QtMaterialButtonList::foregroundColor() const
{
    Q_D(const QtMaterialButtonList);
    if (d->useThemeColors || !d->foregroundColor.isValid()) {
        return QtMaterialStyle::instance().themeColor(Material::ThemeWhite);
    }
    return d->foregroundColor;
}

void QtMaterialButtonList::setBackgroundColor(const QColor &color)
{
    Q_D(QtMaterialButtonList);
    d->backgroundColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialButtonList::backgroundColor() const
{
    Q_D(const QtMaterialButtonList);
    if (d->useThemeColors || !d->backgroundColor.isValid()) {
        return QtMaterialStyle::instance().themeColor(Material::ThemePrimary);
    }
    return d->backgroundColor;
}

void QtMaterialButtonList::addButton(const QString &text)
{
    addButton(QIcon(), text);
}

void QtMaterialButtonList::addButton(const QIcon &icon, const QString &text)
{
    Q_D(QtMaterialButtonList);
    d->buttons.append(d->createButton(icon, text));
    updateGeometry();
}

void QtMaterialButtonList::insertButton(int index, const QString &text)
{
    insertButton(index, QIcon(), text);
}

void QtMaterialButtonList::insertButton(int index, const QIcon &icon, const QString &text)
{
    Q_D(QtMaterialButtonList);
    // Out of range inserts nothing.
    if (index < 0 || index > d->buttons.size()) {
        return;
    }
    // An index equal to the size appends: with 3 buttons, 3 is taken and 4 is refused. The check
    // comes before createButton, which would otherwise leave a visible child that has no row.
    d->buttons.insert(index, d->createButton(icon, text));
    updateGeometry();
}

QString QtMaterialButtonList::buttonText(int index) const
{
    Q_D(const QtMaterialButtonList);
    return d->inRange(index) ? d->buttons.at(index)->text() : QString();
}

void QtMaterialButtonList::setButtonText(int index, const QString &text)
{
    Q_D(QtMaterialButtonList);
    if (d->inRange(index)) {
        d->buttons.at(index)->setText(text);
    }
}

QIcon QtMaterialButtonList::buttonIcon(int index) const
{
    Q_D(const QtMaterialButtonList);
    return d->inRange(index) ? d->buttons.at(index)->icon() : QIcon();
}

void QtMaterialButtonList::setButtonIcon(int index, const QIcon &icon)
{
    Q_D(QtMaterialButtonList);
    if (d->inRange(index)) {
        d->buttons.at(index)->setIcon(icon);
    }
}

int QtMaterialButtonList::count() const
{
    Q_D(const QtMaterialButtonList);
    return d->buttons.size();
}

QSize QtMaterialButtonList::sizeHint() const
{
    Q_D(const QtMaterialButtonList);
    // The width is left unset; three buttons ask for a height of 150.
    return QSize(-1, 50 * d->buttons.size());
}

void QtMaterialButtonList::resizeEvent(QResizeEvent *event)
{
    Q_D(QtMaterialButtonList);
    const int w = event->size().width();
    for (int i = 0; i < d->buttons.size(); ++i) {
        // In a list 200 px wide the third button (i = 2) gets x 0, y 100, width 200, height 50.
        d->buttons.at(i)->setGeometry(QRect(0, 50 * i, w, 50));
    }
    QWidget::resizeEvent(event);
}
