/*
 * Keeps the colours and fonts of one theme behind a private class, which holds them in two
 * vectors. Getters and setters are keyed by the Material enums: a ThemeColor names a slot that can
 * be changed, while a Material::Color can be read or put into a slot but not altered. The icon
 * helpers are static and need no theme object.
 */
#ifndef QTMATERIALTHEME_H
#define QTMATERIALTHEME_H

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QObject>
#include <QScopedPointer>

#include "material/QtMaterialStyle.h"

class QtMaterialThemePrivate;

// Fifteen colour slots, thirteen fonts, the fixed palette and the icon lookup.
class QtMaterialTheme : public QObject
{
    Q_OBJECT

public:
    explicit QtMaterialTheme(QObject *parent = nullptr);
    // Defined out of line because QScopedPointer needs the complete private class to delete it.
    ~QtMaterialTheme() override;

    const QColor &color(Material::ThemeColor color) const;
    const QColor &color(Material::Color color) const;
    const QFont &font(Material::FontType type) const;

    void setColor(Material::ThemeColor slot, const QColor &color);
    void setColor(Material::ThemeColor slot, Material::Color color);
    void setFont(Material::FontType type, const QFont &font);

    // ":/myImages/icons/qtmaterial/" + category + "/svg/production/ic_" + name + "_24px.svg"
    static QIcon icon(const QString &category, const QString &name);
    static QString iconPath(const QString &category, const QString &name);

protected:
    const QScopedPointer<QtMaterialThemePrivate> d_ptr;

private:
    Q_DISABLE_COPY(QtMaterialTheme)
    Q_DECLARE_PRIVATE(QtMaterialTheme)
};

#endif // QTMATERIALTHEME_H
