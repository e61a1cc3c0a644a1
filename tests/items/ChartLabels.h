#pragma once

#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QStringList>

// The category labels a chart draws, as drawn: each of categories shown whole, and every label
// cut to "...", in sorted order. *overlap is set when two of them share part of the scene's
// width.
inline QStringList shownCategoryLabels(QtCharts::QChart* chart, const QStringList& categories,
                                       bool* overlap = nullptr)
{
    QStringList shown;
    QList<QRectF> places;
    for (QGraphicsItem* item : chart->scene()->items()) {
        auto* label = dynamic_cast<QGraphicsTextItem*>(item);
        const QString text = label && label->isVisible() ? label->toPlainText() : QString();
        if (categories.contains(text) || text.contains(QChar(0x2026)) || text.endsWith("...")) {
            shown << text;
            places << label->sceneBoundingRect();
        }
    }
    if (overlap) {
        *overlap = false;
        for (int i = 0; i < places.size(); ++i) {
            for (int j = i + 1; j < places.size(); ++j) {
                if (places[i].left() < places[j].right() && places[j].left() < places[i].right())
                    *overlap = true;
            }
        }
    }
    shown.sort();
    return shown;
}
