/*
 * Declares the bar's public face: title, navigation icon, icon size and colours are kept in a
 * private class that is just forward-declared here, so users of this header need neither the
 * layout nor the button types.
 */
#ifndef QTMATERIALAPPBAR_H
#define QTMATERIALAPPBAR_H

#include <QScopedPointer>
#include <QWidget>

#include "material/QtMaterialWidgetEnums.h"

class QtMaterialAppBarPrivate;

// The top bar: an optional navigation button, a title and up to three action buttons.
class QtMaterialAppBar : public QWidget
{
    Q_OBJECT

    Q_PROPERTY(QString title WRITE setTitle READ title)
    Q_PROPERTY(Material::NavIconType navIconType WRITE setNavIconType READ navIconType)
    Q_PROPERTY(QSize iconSize WRITE setIconSize READ iconSize)
    Q_PROPERTY(QColor foregroundColor WRITE setForegroundColor READ foregroundColor)
    Q_PROPERTY(QColor backgroundColor WRITE setBackgroundColor READ backgroundColor)

public:
    explicit QtMaterialAppBar(QWidget *parent = nullptr);
    explicit QtMaterialAppBar(const QString &title, QWidget *parent = nullptr);
    // Defined where the private class is complete, since QScopedPointer must be able to delete it.
    ~QtMaterialAppBar() override;

    void setTitle(const QString &title);
    QString title() const;

    void setNavIconType(Material::NavIconType type);
    Material::NavIconType navIconType() const;

    void setIconSize(const QSize &size);
    void setIconSize(int w, int h);
    QSize iconSize() const;

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setForegroundColor(const QColor &color);
    QColor foregroundColor() const;

    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;

signals:
    // Emitted at a click on the navigation button, whichever icon it shows; with NavIconNone there
    // is no button to click.
    void navIconClicked();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void actionEvent(QActionEvent *event) override;

    // The pointer is const, so one private object serves the bar from construction to destruction.
    const QScopedPointer<QtMaterialAppBarPrivate> d_ptr;

private:
    Q_DISABLE_COPY(QtMaterialAppBar)
    Q_DECLARE_PRIVATE(QtMaterialAppBar)
};

#endif // QTMATERIALAPPBAR_H
