#pragma once

#include <QColor>

namespace QtCharts
{
class QChart;
}

// A dark chart of one unnamed bar set with its values above the bars: categories along the
// bottom, values from 0 to top at the left, the legend below. Labels fit the bars however
// narrow they are: the category labels take a smaller font and the values
// turn upright while a bar is narrower than its label.
QtCharts::QChart* makeBarChart(int top, const QColor& background);

