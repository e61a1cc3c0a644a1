#pragma once

#include <QColor>

namespace QtCharts
{
class QChart;
}

// A dark chart of one unnamed bar set with its values above the bars: categories along the
// bottom, values from 0 to top at the left, the legend below.
QtCharts::QChart* makeBarChart(int top, const QColor& background);
