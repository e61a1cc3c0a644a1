/*
 * Supplies the colours, fonts and icon paths of a theme. A theme object fills 15 colour slots and
 * 13 fonts with defaults in its constructor, and callers may then replace them one by one. Fixed
 * palette colours come from one table shared by all themes and built on first use. Lookups use the
 * enum values directly as indices, so the tables and the enums must keep the same order.
 */
#include "material/QtMaterialTheme.h"
#include "material/QtMaterialTheme_p.h"

#include <QtGlobal>

namespace {

// The Material Design palette as RGB, indices 0-253 of Material::Color.
const unsigned int kPalette[254] = {
    0xFFEBEE, 0xFFCDD2, 0xEF9A9A, 0xE57373, 0xEF5350, 0xF44336, 0xE53935,
    0xD32F2F, 0xC62828, 0xB71C1C, 0xFF8A80, 0xFF5252, 0xFF1744, 0xD50000,
    0xFCE4EC, 0xF8BBD0, 0xF48FB1, 0xF06292, 0xEC407A, 0xE91E63, 0xD81B60,
    0xC2185B, 0xAD1457, 0x880E4F, 0xFF80AB, 0xFF4081, 0xF50057, 0xC51162,
    0xF3E5F5, 0xE1BEE7, 0xCE93D8, 0xBA68C8, 0xAB47BC, 0x9C27B0, 0x8E24AA,
    0x7B1FA2, 0x6A1B9A, 0x4A148C, 0xEA80FC, 0xE040FB, 0xD500F9, 0xAA00FF,
    0xEDE7F6, 0xD1C4E9, 0xB39DDB, 0x9575CD, 0x7E57C2, 0x673AB7, 0x5E35B1,
    0x512DA8, 0x4527A0, 0x311B92, 0xB388FF, 0x7C4DFF, 0x651FFF, 0x6200EA,
    0xE8EAF6, 0xC5CAE9, 0x9FA8DA, 0x7986CB, 0x5C6BC0, 0x3F51B5, 0x3949AB,
    0x303F9F, 0x283593, 0x1A237E, 0x8C9EFF, 0x536DFE, 0x3D5AFE, 0x304FFE,
    0xE3F2FD, 0xBBDEFB, 0x90CAF9, 0x64B5F6, 0x42A5F5, 0x2196F3, 0x1E88E5,
    0x1976D2, 0x1565C0, 0x0D47A1, 0x82B1FF, 0x448AFF, 0x2979FF, 0x2962FF,
    0xE1F5FE, 0xB3E5FC, 0x81D4FA, 0x4FC3F7, 0x29B6F6, 0x03A9F4, 0x039BE5,
    0x0288D1, 0x0277BD, 0x01579B, 0x80D8FF, 0x40C4FF, 0x00B0FF, 0x0091EA,
    0xE0F7FA, 0xB2EBF2, 0x80DEEA, 0x4DD0E1, 0x26C6DA, 0x00BCD4, 0x00ACC1,
    0x0097A7, 0x00838F, 0x006064, 0x84FFFF, 0x18FFFF, 0x00E5FF, 0x00B8D4,
    0xE0F2F1, 0xB2DFDB, 0x80CBC4, 0x4DB6AC, 0x26A69A, 0x009688, 0x00897B,
    0x00796B, 0x00695C, 0x004D40, 0xA7FFEB, 0x64FFDA, 0x1DE9B6, 0x00BFA5,
    0xE8F5E9, 0xC8E6C9, 0xA5D6A7, 0x81C784, 0x66BB6A, 0x4CAF50, 0x43A047,
    0x388E3C, 0x2E7D32, 0x1B5E20, 0xB9F6CA, 0x69F0AE, 0x00E676, 0x00C853,
    0xF1F8E9, 0xDCEDC8, 0xC5E1A5, 0xAED581, 0x9CCC65, 0x8BC34A, 0x7CB342,
    0x689F38, 0x558B2F, 0x33691E, 0xCCFF90, 0xB2FF59, 0x76FF03, 0x64DD17,
    0xF9FBE7, 0xF0F4C3, 0xE6EE9C, 0xDCE775, 0xD4E157, 0xCDDC39, 0xC0CA33,
    0xAFB42B, 0x9E9D24, 0x827717, 0xF4FF81, 0xEEFF41, 0xC6FF00, 0xAEEA00,
    0xFFFDE7, 0xFFF9C4, 0xFFF59D, 0xFFF176, 0xFFEE58, 0xFFEB3B, 0xFDD835,
    0xFBC02D, 0xF9A825, 0xF57F17, 0xFFFF8D, 0xFFFF00, 0xFFEA00, 0xFFD600,
    0xFFF8E1, 0xFFECB3, 0xFFE082, 0xFFD54F, 0xFFCA28, 0xFFC107, 0xFFB300,
    0xFFA000, 0xFF8F00, 0xFF6F00, 0xFFE57F, 0xFFD740, 0xFFC400, 0xFFAB00,
    0xFFF3E0, 0xFFE0B2, 0xFFCC80, 0xFFB74D, 0xFFA726, 0xFF9800, 0xFB8C00,
    0xF57C00, 0xEF6C00, 0xE65100, 0xFFD180, 0xFFAB40, 0xFF9100, 0xFF6D00,
    0xFBE9E7, 0xFFCCBC, 0xFFAB91, 0xFF8A65, 0xFF7043, 0xFF5722, 0xF4511E,
    0xE64A19, 0xD84315, 0xBF360C, 0xFF9E80, 0xFF6E40, 0xFF3D00, 0xDD2C00,
    0xEFEBE9, 0xD7CCC8, 0xBCAAA4, 0xA1887F, 0x8D6E63, 0x795548, 0x6D4C41,
    0x5D4037, 0x4E342E, 0x3E2723, 0xECEFF1, 0xCFD8DC, 0xB0BEC5, 0x90A4AE,
    0x78909C, 0x607D8B, 0x546E7A, 0x455A64, 0x37474F, 0x263238, 0xFAFAFA,
    0xF5F5F5, 0xEEEEEE, 0xE0E0E0, 0xBDBDBD, 0x9E9E9E, 0x757575, 0x616161,
    0x424242, 0x212121,
};

struct FontEntry
{
    qreal pointSize;
    // On QFont's 0-99 scale, where 25 is Light, 50 Normal and 57 Medium.
    int weight;
    // Extra pixels between letters; negative values pull them together.
    qreal spacing;
};

// The position is the Material::FontType value, as the constructor casts its loop index to that
// type.
const FontEntry kFonts[13] = {
    {96, 25, -1.5}, // FontH1
    {60, 25, -0.5}, // FontH2
    {48, 50, 0},    // FontH3
    {34, 50, 0.25}, // FontH4
    {24, 50, 0},    // FontH5
    {20, 57, 0.15}, // FontH6
    {16, 50, 0.15}, // FontSubtitle1
    {14, 57, 0.1},  // FontSubtitle2
    {16, 50, 0.5},  // FontBody1
    {14, 50, 0.25}, // FontBody2
    {14, 57, 1.25}, // FontButton
    {12, 50, 0.4},  // FontCaption
    {10, 50, 1.5},  // FontOverline
};

const QVector<QColor> &palette()
{
    // Thread-safe one-time initialisation of a function-local static.
    static const QVector<QColor> colors = [] {
        QVector<QColor> v;
        // 254 table colours, 2 opaque ones, 6 black and 3 white alpha variants make 265.
        v.reserve(265);
        // The table has no alpha byte, so it is filled in as opaque: 0xFFEBEE becomes 0xFFFFEBEE.
        for (unsigned int rgb : kPalette)
            v.push_back(QColor(QRgb(0xFF000000u | rgb)));
        // From here the push order gives the indices: black is 254, white 255, the black alphas
        // 256 to 261 and the white ones 262 to 264.
        v.push_back(QColor(0, 0, 0));       // black
        v.push_back(QColor(255, 255, 255)); // white
        const qreal alphas[] = {0.0, 1.0, 0.87, 0.54, 0.26, 0.12};
        for (qreal a : alphas) {
            QColor c(0, 0, 0);
            c.setAlphaF(a);
            v.push_back(c);
        }
        const qreal whiteAlphas[] = {1.0, 0.87, 0.54};
        for (qreal a : whiteAlphas) {
            QColor c(255, 255, 255);
            c.setAlphaF(a);
            v.push_back(c);
        }
        return v;
    }();
    return colors;
}

} // namespace

// Sized up front because the setters assign by index and never append.
QtMaterialThemePrivate::QtMaterialThemePrivate(QtMaterialTheme *q)
    : q_ptr(q), colors(15), fonts(13)
{
}

QtMaterialThemePrivate::~QtMaterialThemePrivate()
{
}

// Alpha runs from 0 to 1. A channel above 255, as in rgba(256, 0, 0, 1), gives an invalid colour
// instead of a clamped one.
QColor QtMaterialThemePrivate::rgba(int r, int g, int b, qreal alpha)
{
    if (r > 255 || g > 255 || b > 255)
        return QColor();
    QColor color(r, g, b);
    color.setAlphaF(alpha);
    return color;
}

QtMaterialTheme::QtMaterialTheme(QObject *parent)
    : QObject(parent), d_ptr(new QtMaterialThemePrivate(this))
{
    for (int i = 0; i < 13; ++i) {
        QFont font(QStringLiteral("Roboto"));
        font.setPointSizeF(kFonts[i].pointSize);
        font.setWeight(kFonts[i].weight);
        font.setItalic(false);
        // Changes only how button text is drawn; the string itself keeps its case.
        if (i == Material::FontButton)
            font.setCapitalization(QFont::AllUppercase);
        font.setLetterSpacing(QFont::AbsoluteSpacing, kFonts[i].spacing);
        setFont(Material::FontType(i), font);
    }

    // These calls fill all 15 slots; a slot left out would stay an invalid QColor.
    setColor(Material::ThemePrimary, QColor(0x21, 0x96, 0xF3));
    setColor(Material::ThemePrimaryLight, QColor(0xBB, 0xDE, 0xFB));
    setColor(Material::ThemePrimaryDark, QColor(0x19, 0x76, 0xD2));
    setColor(Material::ThemeOnPrimary, Material::white);
    setColor(Material::ThemeAccent, QColor(0xFF, 0x98, 0x00));
    setColor(Material::ThemeAccentLight, QColor(0xFF, 0xAC, 0x33));
    setColor(Material::ThemeAccentDark, QColor(0xB2, 0x6A, 0x00));
    setColor(Material::ThemeBlack, Material::black);
    setColor(Material::ThemeText, QColor(0x21, 0x21, 0x21));
    setColor(Material::ThemeWhite, QColor(0xFF, 0xFF, 0xFF));
    setColor(Material::ThemeCanvas, Material::white);
    setColor(Material::ThemeBorder, Material::grey300);
    setColor(Material::ThemeDisabled, Material::black26);
    setColor(Material::ThemeDisabledFaint, Material::black12);
    setColor(Material::ThemeDisabledFill, Material::grey300);
}

QtMaterialTheme::~QtMaterialTheme()
{
}

const QColor &QtMaterialTheme::color(Material::ThemeColor color) const
{
    Q_D(const QtMaterialTheme);
    // The reference points into this theme, so a later setColor() on the slot can change what it
    // shows; copy it to keep a value. The slot must be one of the 15.
    return d->colors.at(color);
}

// Reads the fixed palette, so setColor() has no effect on the result, and the reference does not
// depend on this theme's lifetime.
const QColor &QtMaterialTheme::color(Material::Color color) const
{
    return palette().at(color);
}

const QFont &QtMaterialTheme::font(Material::FontType type) const
{
    Q_D(const QtMaterialTheme);
    // The cast turns a negative type into a large number, -1 into 4294967295, so one comparison
    // catches both ends; such types get the body font.
    if (static_cast<unsigned int>(type) > Material::FontOverline)
        return d->fonts.at(Material::FontBody1);
    return d->fonts.at(type);
}

void QtMaterialTheme::setColor(Material::ThemeColor slot, const QColor &color)
{
    Q_D(QtMaterialTheme);
    d->colors[slot] = color;
}

// Stores a copy of the palette colour, so changing the slot later leaves the palette as it is.
void QtMaterialTheme::setColor(Material::ThemeColor slot, Material::Color color)
{
    Q_D(QtMaterialTheme);
    d->colors[slot] = palette().at(color);
}

void QtMaterialTheme::setFont(Material::FontType type, const QFont &font)
{
    Q_D(QtMaterialTheme);
    // Out-of-range types are dropped silently, while font() answers them with FontBody1.
    if (static_cast<unsigned int>(type) > Material::FontOverline)
        return;
    d->fonts[type] = font;
}

// Only builds the resource path and does not check that it exists. Category navigation and name
// menu give :/myImages/icons/qtmaterial/navigation/svg/production/ic_menu_24px.svg.
QString QtMaterialTheme::iconPath(const QString &category, const QString &name)
{
    return QStringLiteral(":/myImages/icons/qtmaterial/") + category + QStringLiteral("/svg/production/ic_") + name
        + QStringLiteral("_24px.svg");
}

QIcon QtMaterialTheme::icon(const QString &category, const QString &name)
{
    return QIcon(iconPath(category, name));
}
