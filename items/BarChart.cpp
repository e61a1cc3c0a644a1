#include "items/BarChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QValueAxis>

using namespace QtCharts;

QChart* makeBarChart(int top, const QColor& background)
{
    auto* set = new QBarSet(QString());
    auto* series = new QBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsAngle(0);

    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setAnimationOptions(QChart::SeriesAnimations);
    auto* categories = new QBarCategoryAxis;
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    auto* values = new QValueAxis;
    values->setRange(0, top);
    values->setTitleFont(chart->font());
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    chart->setTheme(QChart::ChartThemeDark);
    chart->setBackgroundBrush(background);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}
