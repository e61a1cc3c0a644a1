/*
 * Keeps the scroll bar's colours, its two flags and the link to its state machine out of the
 * public header.
 */
#ifndef QTMATERIALSCROLLBAR_P_H
#define QTMATERIALSCROLLBAR_P_H

#include <QColor>
#include <QtGlobal>

class QtMaterialScrollBar;
class QtMaterialScrollBarStateMachine;

class QtMaterialScrollBarPrivate
{
    Q_DISABLE_COPY(QtMaterialScrollBarPrivate)
    Q_DECLARE_PUBLIC(QtMaterialScrollBar)

public:
    explicit QtMaterialScrollBarPrivate(QtMaterialScrollBar *q);
    ~QtMaterialScrollBarPrivate();

    void init();

    QtMaterialScrollBar *const q_ptr;
    // Null until init() creates it as a child of the scroll bar.
    QtMaterialScrollBarStateMachine *stateMachine;
    // An invalid colour here means not set, and the getter returns its default.
    QColor backgroundColor;
    QColor sliderColor;
    QColor canvasColor;
    bool hideOnMouseOut;
    bool useThemeColors;
};

#endif // QTMATERIALSCROLLBAR_P_H
