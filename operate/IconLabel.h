#pragma once

#include <QString>

class QtMaterialLabel;

// A label of w x h showing the picture scaled, with the tip as its tooltip when there is one.
QtMaterialLabel* iconLabel(const QString& picture, int w, int h, const QString& tip);
