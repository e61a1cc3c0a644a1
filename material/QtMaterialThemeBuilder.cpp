/*
 * Derives a full theme from a primary and an accent colour, and does the contrast arithmetic. The
 * random variant only picks two colours and a dark flag, then goes through the same builder.
 * Contrast runs from channels to luminance to a ratio, and contrastedColor repeats that while
 * shifting a colour away from its background.
 */
#include "material/QtMaterialThemeBuilder.h"

#include "material/QtMaterialTheme.h"

#include <QtMath>
#include <cmath>
#include <cstdlib>

namespace {

// Undoes the sRGB gamma of a channel in 0-1, so 0.5 becomes about 0.214. Near black the curve is a
// straight line.
float linearised(float v)
{
    if (v <= 0.03928f) {
        return v / 12.92f;
    }
    return powf((v + 0.055f) / 1.055f, 2.4f);
}

// The order of the arguments does not matter. The 0.05 keeps the divisor above zero: white on
// black gives 1.05 / 0.05 = 21, equal luminances give 1.
float contrastOf(float la, float lb)
{
    return (qMax(la, lb) + 0.05f) / (qMin(la, lb) + 0.05f);
}

} // namespace

QtMaterialTheme *QtMaterialThemeBuilder::createThemeFromColors(const QColor &primary,
                                                               const QColor &accent, bool dark)
{
    // Created without a parent, so the caller has to take ownership.
    QtMaterialTheme *theme = new QtMaterialTheme(nullptr);

    theme->setColor(Material::ThemePrimary, primary);
    theme->setColor(Material::ThemePrimaryDark, primary.darker(200));
    // Value times 1.5; what exceeds the maximum is taken off the saturation, so value 200 gives
    // 255 and loses 45 of saturation.
    theme->setColor(Material::ThemePrimaryLight, primary.lighter(150));
    // black() is 255 minus the largest channel, so white is chosen only when no channel exceeds
    // 126.
    theme->setColor(Material::ThemeOnPrimary,
                    QColor(primary.black() > 128 ? Qt::white : Qt::black));
    theme->setColor(Material::ThemeAccent, accent);
    theme->setColor(Material::ThemeAccentDark, accent.darker(200));
    theme->setColor(Material::ThemeAccentLight, accent.lighter(150));
    theme->setColor(Material::ThemeBlack, QColor(accent.black() > 128 ? Qt::white : Qt::black));
    theme->setColor(Material::ThemeCanvas, dark ? QColor(0x32, 0x32, 0x32) : QColor(0xE1, 0xE1, 0xE1));
    theme->setColor(Material::ThemeText, dark ? QColor(0xE1, 0xE1, 0xE1) : QColor(0x32, 0x32, 0x32));
    theme->setColor(Material::ThemeBorder, dark ? QColor(0x4B, 0x4B, 0x4B) : QColor(0xC8, 0xC8, 0xC8));

    return theme;
}

QtMaterialTheme *QtMaterialThemeBuilder::createRandomTheme()
{
    const int hue = rand() % 360;
    const int saturation = rand() % 175 + 80;
    const int value = rand() % 175 + 80;
    const QColor primary = QColor::fromHsv(hue, saturation, value, 255);

    // The offset is 50 to 309 degrees, which keeps the accent at least 50 degrees from the primary
    // in either direction. Hue 300 with offset 100 wraps to 40.
    const int accentHue = (hue + rand() % 260 + 50) % 360;
    const QColor accent = QColor::fromHsv(accentHue, 250, 250, 255);

    const bool dark = (rand() % 2) == 0;

    return createThemeFromColors(primary, accent, dark);
}

float QtMaterialThemeBuilder::colorRLuminance(const QColor &color)
{
    const float r = linearised(float(color.redF()));
    const float g = linearised(float(color.greenF()));
    const float b = linearised(float(color.blueF()));
    return 0.2126f * r + 0.7152f * g + 0.0722f * b;
}

float QtMaterialThemeBuilder::colorContrast(const QColor &a, const QColor &b)
{
    return contrastOf(colorRLuminance(a), colorRLuminance(b));
}

QColor QtMaterialThemeBuilder::contrastedColor(const QColor &color, const QColor &background,
                                               float contrast)
{
    const float target = qMax(qMin(contrast, 7.0f), 1.0f);
    // A factor below 100 makes darker() lighten, so the colour moves away from the background;
    // equal lightness goes lighter.
    const int factor = color.lightness() < background.lightness() ? 105 : 95;

    QColor result = color;
    for (int step = 1; step <= 31; ++step) {
        const float lr = colorRLuminance(result);
        const float lb = colorRLuminance(background);
        result = result.darker(factor);
        if (step == 31 || contrastOf(lr, lb) >= target) {
            break;
        }
    }
    return result;
}
