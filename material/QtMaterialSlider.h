/*
 * Declares a slider that takes the input and keeps the value, while its private part holds the
 * overlays and the state machine that give it its look.
 */
#ifndef QTMATERIALSLIDER_H
#define QTMATERIALSLIDER_H

#include <QAbstractSlider>
#include <QScopedPointer>

class QtMaterialSliderPrivate;

// A slider whose track and thumb are drawn by two overlays lying over its parent widget.
class QtMaterialSlider : public QAbstractSlider
{
    Q_OBJECT

    Q_PROPERTY(QColor thumbColor WRITE setThumbColor READ thumbColor)
    Q_PROPERTY(QColor trackColor WRITE setTrackColor READ trackColor)
    Q_PROPERTY(QColor disabledColor WRITE setDisabledColor READ disabledColor)
    Q_PROPERTY(bool pageStepMode WRITE setPageStepMode READ pageStepMode)

public:
    explicit QtMaterialSlider(QWidget *parent = nullptr);
    ~QtMaterialSlider() override;

    // With theme colours on, the colour getters ignore the custom colours; the three colour
    // setters turn this off.
    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setThumbColor(const QColor &color);
    QColor thumbColor() const;

    void setTrackColor(const QColor &color);
    QColor trackColor() const;

    void setDisabledColor(const QColor &color);
    QColor disabledColor() const;

    // When true, a press beside the thumb moves the value by page steps; when false, the thumb
    // jumps to the pointer and can be dragged on from there.
    void setPageStepMode(bool pageStep);
    bool pageStepMode() const;

    QSize minimumSizeHint() const override;

    // Hides the base class's setter, which is not virtual: a call through a QAbstractSlider
    // pointer does not move the thumb.
    void setInvertedAppearance(bool value);

protected:
    bool event(QEvent *event) override;
    void sliderChange(SliderChange change) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

    // Has to run after a change of value, range, orientation, inversion or length, since the thumb
    // only stores the result.
    void updateThumbOffset();

    const QScopedPointer<QtMaterialSliderPrivate> d_ptr;

private:
    Q_DISABLE_COPY(QtMaterialSlider)
    Q_DECLARE_PRIVATE(QtMaterialSlider)

    friend class QtMaterialSliderThumb;
    friend class QtMaterialSliderTrack;
};

#endif // QTMATERIALSLIDER_H
