#pragma once

#include <QColor>

class QWidget;

// Fills the whole widget in one colour, clipped to a rounded rectangle (radius 10 px): the
// background of the dialogs, strips and tiles.
void paintRoundedBackground(QWidget* widget, const QColor& color, int radius = 10);
