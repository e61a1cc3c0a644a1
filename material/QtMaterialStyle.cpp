#include "material/QtMaterialStyle.h"
#include "material/QtMaterialStyle_p.h"

#include "material/QtMaterialTheme.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QPalette>
#include <QToolTip>
#include <QWidget>

namespace {

// Roboto from the system's font package; the resource paths are tried first.
const char *const kFontResources[] = {
    ":/myFiles/fonts/roboto_regular",
    ":/myFiles/fonts/roboto_medium",
    ":/myFiles/fonts/roboto_bold",
};

const char *const kRobotoFolder = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF";

void registerFonts()
{
    // The system's Roboto (the same files) serves as it is: registering the copies again
    // would read and parse them at every start.
    const QFontDatabase fonts;
    const QStringList styles = fonts.styles(QStringLiteral("Roboto"));
    if (styles.contains(QStringLiteral("Regular")) && styles.contains(QStringLiteral("Medium"))
        && styles.contains(QStringLiteral("Bold")))
        return;
    bool fromResources = false;
    for (const char *path : kFontResources) {
        if (QFile::exists(QString::fromLatin1(path)))
            fromResources = QFontDatabase::addApplicationFont(QString::fromLatin1(path)) >= 0 || fromResources;
    }
    if (fromResources)
        return;

    QDir folder(QString::fromLatin1(kRobotoFolder));
    if (!folder.exists())
        return;
    // Regular, medium and bold first, then the other upright cuts the type scale uses.
    const QStringList first = {QStringLiteral("Roboto-Regular.ttf"), QStringLiteral("Roboto-Medium.ttf"),
                               QStringLiteral("Roboto-Bold.ttf")};
    for (const QString &name : first) {
        if (folder.exists(name))
            QFontDatabase::addApplicationFont(folder.filePath(name));
    }
    const QStringList all = folder.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
    for (const QString &name : all) {
        if (!first.contains(name))
            QFontDatabase::addApplicationFont(folder.filePath(name));
    }
}

} // namespace

QtMaterialStylePrivate::QtMaterialStylePrivate(QtMaterialStyle *q)
    : q_ptr(q), theme(nullptr)
{
}

QtMaterialStylePrivate::~QtMaterialStylePrivate()
{
}

void QtMaterialStylePrivate::init()
{
    Q_Q(QtMaterialStyle);
    registerFonts();
    q->setTheme(new QtMaterialTheme);
}

QtMaterialStyle::QtMaterialStyle()
    : QCommonStyle(), d_ptr(new QtMaterialStylePrivate(this))
{
}

QtMaterialStyle::~QtMaterialStyle()
{
}

namespace {
QtMaterialStyle *g_style = nullptr;

void destroyStyle()
{
    delete g_style;
    g_style = nullptr;
}
} // namespace

QtMaterialStyle &QtMaterialStyle::instance()
{
    // The pointer is set before the theme is applied, so a widget that asks for the
    // style while reacting to the first StyleChange gets this object, not a second one.
    if (!g_style) {
        g_style = new QtMaterialStyle;
        g_style->d_func()->init();
        qAddPostRoutine(destroyStyle);
    }
    return *g_style;
}

void QtMaterialStyle::setTheme(QtMaterialTheme *theme)
{
    Q_D(QtMaterialStyle);
    if (!theme)
        return;
    QtMaterialTheme *previous = d->theme;
    d->theme = theme;
    theme->setParent(this);
    applyThemeModifications();
    if (previous && previous != theme)
        previous->deleteLater();
}

QtMaterialTheme *QtMaterialStyle::theme() const
{
    Q_D(const QtMaterialStyle);
    return d->theme;
}

const QColor &QtMaterialStyle::themeColor(Material::ThemeColor color) const
{
    Q_D(const QtMaterialStyle);
    return d->theme->color(color);
}

const QFont &QtMaterialStyle::themeFont(Material::FontType type) const
{
    Q_D(const QtMaterialStyle);
    return d->theme->font(type);
}

void QtMaterialStyle::applyThemeModifications()
{
    Q_D(QtMaterialStyle);
    // Tool tips in the dark look: the dialogs' background, white text, the theme's body font.
    QPalette tips = QToolTip::palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        tips.setColor(group, QPalette::ToolTipBase, QColor(31, 41, 51));
        tips.setColor(group, QPalette::ToolTipText, Qt::white);
    }
    QToolTip::setPalette(tips);
    if (d->theme)
        QToolTip::setFont(d->theme->font(Material::FontBody1));

    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        if (widget->windowType() != Qt::Desktop && !widget->testAttribute(Qt::WA_SetStyle)) {
            QEvent event(QEvent::StyleChange);
            QCoreApplication::sendEvent(widget, &event);
        }
    }
    emit themeChanged();
}
