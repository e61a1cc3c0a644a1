#include "items/BarChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFont>
#include <QFontMetricsF>
#include <QValueAxis>

using namespace QtCharts;

namespace
{

// Where a bar's share of the plot width is narrower than the widest label: the category labels
// take a font smaller than levelFont, their own, down to a size still read at a glance; narrower
// still, they stand upright in a font whose line fits the bar. The value labels turn upright
// where they do not fit their bars. Where the labels fit, all are as made.
void fitLabels(QChart* chart, QBarCategoryAxis* categories, QBarSeries* series, const QFont& levelFont)
{
    if (categories->count() == 0 || chart->plotArea().width() <= 0)
        return;
    const qreal slot = chart->plotArea().width() / categories->count();

    const QFontMetricsF levelMetrics(levelFont);
    qreal widestCategory = 0;
    for (const QString& category : categories->categories())
        widestCategory = qMax(widestCategory, levelMetrics.horizontalAdvance(category));
    // The axis cuts a level label at about half its bar's share of the width.
    const qreal room = slot / 2;
    // A level label smaller than kSmallest is hard to read, so it stands upright instead. An
    // upright label needs the axis's height, and above kLargestUpright the chart gives it too
    // little.
    constexpr qreal kSmallest = 7;
    constexpr qreal kLargestUpright = 9;
    constexpr qreal kSmallestUpright = 5;
    // An upright label is cut unless its line, with the axis's padding on both sides of the
    // label and the margins of the label's text, fits the bar's share of the width.
    constexpr qreal kUprightAllowance = 12;
    QFont categoryFont = levelFont;
    qreal categoryAngle = 0;
    if (widestCategory > room) {
        const qreal level = levelFont.pointSizeF() * room / widestCategory;
        if (level >= kSmallest) {
            categoryFont.setPointSizeF(level);
        } else {
            categoryAngle = -90;
            qreal upright = qMin(kLargestUpright, levelFont.pointSizeF());
            for (; upright > kSmallestUpright; upright -= 0.25) {
                categoryFont.setPointSizeF(upright);
                if (QFontMetricsF(categoryFont).height() + kUprightAllowance <= slot)
                    break;
            }
            categoryFont.setPointSizeF(qMax(upright, kSmallestUpright));
        }
    }
    if (categories->labelsFont() != categoryFont)
        categories->setLabelsFont(categoryFont);
    if (categories->labelsAngle() != categoryAngle)
        categories->setLabelsAngle(int(categoryAngle));

    qreal widestValue = 0;
    const QList<QBarSet*> sets = series->barSets();
    for (QBarSet* set : sets) {
        const QFontMetricsF valueFont(set->labelFont());
        for (int i = 0; i < set->count(); ++i)
            widestValue = qMax(widestValue, valueFont.horizontalAdvance(QString::number(set->at(i))));
    }
    const qreal valueAngle = !sets.isEmpty() && widestValue + 2 > slot / sets.size() ? -90 : 0;
    if (series->labelsAngle() != valueAngle)
        series->setLabelsAngle(valueAngle);
}

} // namespace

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

    const auto fit = [chart, categories, series, levelFont = categories->labelsFont()] {
        fitLabels(chart, categories, series, levelFont);
    };
    QObject::connect(chart, &QChart::plotAreaChanged, chart, fit);
    QObject::connect(categories, &QBarCategoryAxis::categoriesChanged, chart, fit);
    QObject::connect(set, &QBarSet::valuesAdded, chart, fit);
    QObject::connect(set, &QBarSet::valueChanged, chart, fit);
    return chart;
}
