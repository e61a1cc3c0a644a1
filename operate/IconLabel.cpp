/*
 * Builds a parentless picture label of fixed size; it belongs to the caller until a layout or
 * parent adopts it.
 */
#include "operate/IconLabel.h"

#include <QPixmap>

#include "material/QtMaterialLabel.h"

QtMaterialLabel* iconLabel(const QString& picture, int w, int h, const QString& tip)
{
    auto* label = new QtMaterialLabel;
    label->setFixedSize(w, h);
    label->setScaledContents(true);
    label->setPixmap(QPixmap(picture));
    if (!tip.isEmpty())
        label->setToolTip(tip);
    return label;
}
