/*
 * Keeps the tab strip's settings, counters and tab lookup out of the public header, so they can
 * change without touching its interface.
 */
#ifndef QTMATERIALTABS_P_H
#define QTMATERIALTABS_P_H

#include <QColor>
#include <QSize>

#include "material/QtMaterialStyle.h"

class QtMaterialTabs;
class QtMaterialTab;
class QGridLayout;

class QtMaterialTabsPrivate
{
    Q_DISABLE_COPY(QtMaterialTabsPrivate)
    Q_DECLARE_PUBLIC(QtMaterialTabs)

public:
    explicit QtMaterialTabsPrivate(QtMaterialTabs *q);
    ~QtMaterialTabsPrivate();

    void init();

    // The strip's grid layout, or null before the first tab.
    QGridLayout *tabLayout() const;
    QtMaterialTab *tabAt(int index) const;

    // Not owned: the widget holds this object in its scoped pointer, so it must not be deleted
    // here.
    QtMaterialTabs *const q_ptr;
    QWidget *tab;
    int tabCount;
    Material::RippleStyle rippleStyle;
    int tabIndex;
    QSize iconSize;
    bool showHalo;
    bool useThemeColors;
    QColor inkColor;
    QColor backgroundColor;
    QColor textColor;
};

#endif // QTMATERIALTABS_P_H
