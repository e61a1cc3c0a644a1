#pragma once

// Painting helpers shared by the read-only device items: the rounded panel and texts in a
// theme font, elided at the right end.

#include <QColor>
#include <QRect>
#include <QString>
#include <QByteArray>

#include "material/QtMaterialStyle.h"

class QPainter;
class QWidget;

// Turns antialiasing on, clips to the widget's rounded rectangle (radius 10) and fills it.
void paintItemPanel(QPainter& painter, const QWidget* widget, const QColor& color);

// Draws text in the theme font of type and the colour, elided at the right to elideWidth
// (the rectangle's width when elideWidth < 0).
void drawReadingText(QPainter& painter, const QRect& rect, int flags, const QString& text,
                     Material::FontType type, const QColor& color, int elideWidth = -1);

// Colours of the item panels and their readings.
namespace ItemColors
{
const QColor kPanel(61, 83, 102);
const QColor kRingBase(31, 41, 51);
const QColor kGood(171, 210, 101);
const QColor kCaution(255, 192, 67);
const QColor kAlarm(227, 81, 81);
} // namespace ItemColors

// A text field of a record (NUL-terminated, or filling the whole array).
template <size_t N>
QString fieldText(const char (&field)[N])
{
    return QString::fromUtf8(field, int(qstrnlen(field, N)));
}
