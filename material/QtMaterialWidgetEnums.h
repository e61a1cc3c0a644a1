#ifndef QTMATERIALWIDGETENUMS_H
#define QTMATERIALWIDGETENUMS_H

#include <QMetaType>

// Enumerations of the app bar and the progress indicators.
namespace Material {

// The navigation button of an app bar: none, menu, back arrow or expand-less chevron.
enum NavIconType {
    NavIconNone = 0,
    NavIconMenu,
    NavIconArrowBack,
    NavIconExpandLess
};

enum ProgressType {
    DeterminateProgress = 0,
    IndeterminateProgress
};

} // namespace Material

Q_DECLARE_METATYPE(Material::NavIconType)
Q_DECLARE_METATYPE(Material::ProgressType)

#endif // QTMATERIALWIDGETENUMS_H
