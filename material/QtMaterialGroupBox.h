/*
 * Declares a group box that takes its font from a theme font type and its text colour from the
 * theme or the caller. Its state lives in a private object, which the widget owns.
 */
#ifndef QTMATERIALGROUPBOX_H
#define QTMATERIALGROUPBOX_H

#include <QGroupBox>
#include <QScopedPointer>

#include "material/QtMaterialStyle.h"

class QtMaterialGroupBoxPrivate;

// A group box in a theme font and the theme's text colour.
class QtMaterialGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit QtMaterialGroupBox(QWidget *parent = nullptr);
    explicit QtMaterialGroupBox(const QString &title, QWidget *parent = nullptr);
    QtMaterialGroupBox(const QString &title, Material::FontType fontType, QWidget *parent = nullptr);
    // Defined in the source file, where the private class is complete, as QScopedPointer needs
    // that to delete it.
    ~QtMaterialGroupBox() override;

    void setFontType(Material::FontType type);
    Material::FontType fontType() const;

    // Also turns theme colours off.
    void setColor(const QColor &color);
    QColor color() const;

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

protected:
    bool event(QEvent *event) override;

    const QScopedPointer<QtMaterialGroupBoxPrivate> d_ptr;

private:
    Q_DISABLE_COPY(QtMaterialGroupBox)
    Q_DECLARE_PRIVATE(QtMaterialGroupBox)
};

#endif // QTMATERIALGROUPBOX_H
