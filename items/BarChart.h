#pragma once

#include <QColor>

namespace QtCharts
{
class QChart;
}

// A dark chart of one unnamed bar set with its values above the bars: categories along the
// bottom, values from 0 to top at the left, the legend below. Labels fit the bars however
// narrow they are (fitBarChartLabels).
QtCharts::QChart* makeBarChart(int top, const QColor& background);

// Where a bar's share of the plot width is narrower than the widest label: the category labels
// take a smaller font, and the value labels turn upright. Where it is not, both are as made.
void fitBarChartLabels(QtCharts::QChart* chart);
