#pragma once

#include <QColor>

namespace QtCharts
{
class QChart;
}

// A dark chart of one unnamed bar set with its values above the bars: categories along the
// bottom, values from 0 to top at the left, the legend below. Labels fit the bars however
// narrow they are: while a bar is narrower than its label, the category labels take a smaller
// font, or stand upright where that font would be too small to read, and the values stand
// upright.
QtCharts::QChart* makeBarChart(int top, const QColor& background);
