/*
 * Names the fonts, colours and button variants of the widgets and declares the style object that
 * hands out the current theme's values. Callers go through instance(), which creates the style,
 * registers the fonts and sets a first theme, and then pass an enum value to themeColor() or
 * themeFont(). setTheme() swaps the theme and tells the widgets through StyleChange events and
 * themeChanged(). The order of several enums matters, because presets are computed from it and the
 * palette is indexed by it.
 */
#ifndef QTMATERIALSTYLE_H
#define QTMATERIALSTYLE_H

#include <QColor>
#include <QCommonStyle>
#include <QFont>
#include <QMetaType>
#include <QScopedPointer>

namespace Material {

// The type scale of the theme; FontBody1 is the default and the fallback of every lookup.
enum FontType {
    FontH1 = 0,
    FontH2,
    FontH3,
    FontH4,
    FontH5,
    FontH6,
    FontSubtitle1,
    FontSubtitle2,
    // Tool tips take this font each time the theme is applied; a snackbar takes it once, when it
    // is created.
    FontBody1,
    FontBody2,
    FontButton,
    FontCaption,
    FontOverline
};

// Colour slots of a theme.
enum ThemeColor {
    ThemePrimary = 0,
    ThemePrimaryLight,
    ThemePrimaryDark,
    ThemeOnPrimary,
    ThemeAccent,
    ThemeAccentLight,
    ThemeAccentDark,
    ThemeBlack,
    // The snackbar's default background, with ThemeCanvas as its text colour, so a theme needs
    // enough contrast between the two.
    ThemeText,
    ThemeWhite,
    ThemeCanvas,
    ThemeBorder,
    ThemeDisabled,
    ThemeDisabledFaint,
    ThemeDisabledFill
};

// The order is part of the preset formula: the value times 3 is the first preset of the type, so
// TypeRaised, 2, starts at 6.
enum ButtonType {
    TypeFlat = 0,
    TypeOutlined,
    TypeRaised,
    TypeFilled
};

// The place inside a group of three presets. A fourth role would break the factor 3 and shift the
// presets after the first group.
enum Role {
    RoleDefault = 0,
    RolePrimary,
    RoleSecondary
};

// ButtonType * 3 + Role.
enum ButtonPreset {
    // Example: TypeRaised 2 and RolePrimary 1 give 2 * 3 + 1 = 7, which is RaisedPrimaryPreset. In
    // reverse, 7 / 3 is the type and 7 % 3 the role.
    FlatDefaultPreset = 0,
    FlatPrimaryPreset,
    FlatSecondaryPreset,
    OutlinedDefaultPreset,
    OutlinedPrimaryPreset,
    OutlinedSecondaryPreset,
    RaisedDefaultPreset,
    RaisedPrimaryPreset,
    RaisedSecondaryPreset,
    FilledDefaultPreset,
    FilledPrimaryPreset,
    FilledSecondaryPreset
};

enum RippleStyle {
    RippleCentered = 0,
    RipplePositioned,
    RippleNone
};

enum OverlayStyle {
    OverlayNone = 0,
    OverlayTinted,
    OverlayGray
};

enum ButtonIconPlacement {
    IconLeft = 0,
    IconRight
};

// Index into the Material Design palette: sixteen hues of fourteen shades
// (50-900, A100-A700), brown, blue grey and grey of ten shades, then black, white,
// transparent and the translucent blacks and whites.
enum Color {
    // In these rows a value is the hue's number times 14 plus the shade's place: blue is hue 5, so
    // blue500 is 5 * 14 + 5 = 75. A name inserted here shifts all that follow.
    red50 = 0, red100, red200, red300, red400, red500, red600,
    red700, red800, red900, redA100, redA200, redA400, redA700,
    pink50, pink100, pink200, pink300, pink400, pink500, pink600,
    pink700, pink800, pink900, pinkA100, pinkA200, pinkA400, pinkA700,
    purple50, purple100, purple200, purple300, purple400, purple500, purple600,
    purple700, purple800, purple900, purpleA100, purpleA200, purpleA400, purpleA700,
    deepPurple50, deepPurple100, deepPurple200, deepPurple300, deepPurple400, deepPurple500, deepPurple600,
    deepPurple700, deepPurple800, deepPurple900, deepPurpleA100, deepPurpleA200, deepPurpleA400, deepPurpleA700,
    indigo50, indigo100, indigo200, indigo300, indigo400, indigo500, indigo600,
    indigo700, indigo800, indigo900, indigoA100, indigoA200, indigoA400, indigoA700,
    blue50, blue100, blue200, blue300, blue400, blue500, blue600,
    blue700, blue800, blue900, blueA100, blueA200, blueA400, blueA700,
    lightBlue50, lightBlue100, lightBlue200, lightBlue300, lightBlue400, lightBlue500, lightBlue600,
    lightBlue700, lightBlue800, lightBlue900, lightBlueA100, lightBlueA200, lightBlueA400, lightBlueA700,
    cyan50, cyan100, cyan200, cyan300, cyan400, cyan500, cyan600,
    cyan700, cyan800, cyan900, cyanA100, cyanA200, cyanA400, cyanA700,
    teal50, teal100, teal200, teal300, teal400, teal500, teal600,
    teal700, teal800, teal900, tealA100, tealA200, tealA400, tealA700,
    green50, green100, green200, green300, green400, green500, green600,
    green700, green800, green900, greenA100, greenA200, greenA400, greenA700,
    lightGreen50, lightGreen100, lightGreen200, lightGreen300, lightGreen400, lightGreen500, lightGreen600,
    lightGreen700, lightGreen800, lightGreen900, lightGreenA100, lightGreenA200, lightGreenA400, lightGreenA700,
    lime50, lime100, lime200, lime300, lime400, lime500, lime600,
    lime700, lime800, lime900, limeA100, limeA200, limeA400, limeA700,
    yellow50, yellow100, yellow200, yellow300, yellow400, yellow500, yellow600,
    yellow700, yellow800, yellow900, yellowA100, yellowA200, yellowA400, yellowA700,
    amber50, amber100, amber200, amber300, amber400, amber500, amber600,
    amber700, amber800, amber900, amberA100, amberA200, amberA400, amberA700,
    orange50, orange100, orange200, orange300, orange400, orange500, orange600,
    orange700, orange800, orange900, orangeA100, orangeA200, orangeA400, orangeA700,
    deepOrange50, deepOrange100, deepOrange200, deepOrange300, deepOrange400, deepOrange500, deepOrange600,
    deepOrange700, deepOrange800, deepOrange900, deepOrangeA100, deepOrangeA200, deepOrangeA400, deepOrangeA700,
    // Starts at 16 * 14 = 224. These hues have no accent shades, so the step is 10 instead of 14:
    // blueGrey50 is 234 and grey50 is 244.
    brown50, brown100, brown200, brown300, brown400, brown500, brown600,
    brown700, brown800, brown900, blueGrey50, blueGrey100, blueGrey200, blueGrey300,
    blueGrey400, blueGrey500, blueGrey600, blueGrey700, blueGrey800, blueGrey900, grey50,
    grey100, grey200, grey300, grey400, grey500, grey600, grey700,
    // black is 254 and white54, the last, is 264, so a palette indexed by this enum needs 265
    // entries.
    grey800, grey900, black, white, transparent, black100, black87,
    black54, black26, black12, white100, white87, white54
};

} // namespace Material

// Lets the enums travel in a QVariant, for example as property values. The macro has to stand
// outside the namespace.
Q_DECLARE_METATYPE(Material::FontType)
Q_DECLARE_METATYPE(Material::ThemeColor)
Q_DECLARE_METATYPE(Material::ButtonType)
Q_DECLARE_METATYPE(Material::Role)
Q_DECLARE_METATYPE(Material::ButtonPreset)
Q_DECLARE_METATYPE(Material::RippleStyle)
Q_DECLARE_METATYPE(Material::OverlayStyle)
Q_DECLARE_METATYPE(Material::ButtonIconPlacement)
Q_DECLARE_METATYPE(Material::Color)

class QtMaterialTheme;
class QtMaterialStylePrivate;

// The process-wide style: owns the current theme and serves its colours and fonts.
class QtMaterialStyle : public QCommonStyle
{
    Q_OBJECT

public:
    // The one style object, created on the first call; never delete it.
    static QtMaterialStyle &instance();

    // Reached at the end of the application, through a post routine that instance() registers.
    ~QtMaterialStyle() override;

    // Takes ownership by becoming the theme's parent and deletes the previous theme later, from
    // the event loop. Null is ignored; passing the current theme again only reapplies it.
    void setTheme(QtMaterialTheme *theme);
    QtMaterialTheme *theme() const;

    // The reference comes from the current theme, so copy the colour if it has to outlast a
    // setTheme() call.
    const QColor &themeColor(Material::ThemeColor color) const;
    const QFont &themeFont(Material::FontType type) const;

    // Sends StyleChange to every widget without its own style, then emits themeChanged().
    void applyThemeModifications();

signals:
    // Emitted after the StyleChange events, which are delivered synchronously, so the widgets have
    // already handled theirs.
    void themeChanged();

protected:
    const QScopedPointer<QtMaterialStylePrivate> d_ptr;

private:
    // Private because the constructor alone leaves the theme unset, and themeColor() and
    // themeFont() need one; instance() adds it through init().
    QtMaterialStyle();

    Q_DISABLE_COPY(QtMaterialStyle)
    Q_DECLARE_PRIVATE(QtMaterialStyle)
};

#endif // QTMATERIALSTYLE_H
