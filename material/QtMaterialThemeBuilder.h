#ifndef QTMATERIALTHEMEBUILDER_H
#define QTMATERIALTHEMEBUILDER_H

#include <QColor>

class QtMaterialTheme;

// Builds themes from a primary and an accent colour, and measures
// colour contrast as WCAG 2.0 defines it.
class QtMaterialThemeBuilder
{
public:
    static QtMaterialTheme *createThemeFromColors(const QColor &primary, const QColor &accent,
                                                  bool dark);
    static QtMaterialTheme *createRandomTheme();

    static float colorRLuminance(const QColor &color);
    static float colorContrast(const QColor &a, const QColor &b);
    static QColor contrastedColor(const QColor &color, const QColor &background, float contrast);

private:
    QtMaterialThemeBuilder() = delete;
};

#endif // QTMATERIALTHEMEBUILDER_H
