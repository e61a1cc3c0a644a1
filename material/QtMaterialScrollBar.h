/*
 * Declares a scroll bar that does its own painting instead of leaving it to the style. Callers can
 * set the colours of canvas, track and handle, and decide whether and how soon the bar fades out.
 */
#ifndef QTMATERIALSCROLLBAR_H
#define QTMATERIALSCROLLBAR_H

#include <QScopedPointer>
#include <QScrollBar>

class QtMaterialScrollBarPrivate;

// A thin scroll bar that fades in while the mouse is over it or its value moves.
class QtMaterialScrollBar : public QScrollBar
{
    Q_OBJECT

    Q_PROPERTY(QColor canvasColor WRITE setCanvasColor READ canvasColor)
    Q_PROPERTY(QColor backgroundColor WRITE setBackgroundColor READ backgroundColor)
    Q_PROPERTY(QColor sliderColor WRITE setSliderColor READ sliderColor)
    Q_PROPERTY(bool hideOnMouseOut WRITE setHideOnMouseOut READ hideOnMouseOut)

public:
    explicit QtMaterialScrollBar(QWidget *parent = nullptr);
    explicit QtMaterialScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~QtMaterialScrollBar() override;

    QSize sizeHint() const override;

    // Setting one of the colours below turns this off. Turning it on again keeps the stored
    // colours but ignores them.
    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    // The canvas is the solid ground behind the track and does not fade with it.
    void setCanvasColor(const QColor &color);
    QColor canvasColor() const;

    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;

    void setSliderColor(const QColor &color);
    QColor sliderColor() const;

    // With false, track and handle are painted at full opacity whatever state the machine is in.
    void setHideOnMouseOut(bool value);
    bool hideOnMouseOut() const;

    // The fade-out delay after a move, 1000 ms by default.
    void setHideDelay(int msecs);
    int hideDelay() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Tells the state machine about value changes, whether they come from the user or from code.
    void sliderChange(SliderChange change) override;

    const QScopedPointer<QtMaterialScrollBarPrivate> d_ptr;

private:
    Q_DISABLE_COPY(QtMaterialScrollBar)
    Q_DECLARE_PRIVATE(QtMaterialScrollBar)
};

#endif // QTMATERIALSCROLLBAR_H
