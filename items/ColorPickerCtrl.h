#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

// The colour wheel: a hue ring with a marker the user drags and a centre disc that shows the
// current colour; pressing the disc selects it. The colour follows the marker's angle on the
// ring's gradient, so it does not depend on what the screen shows.
class ColorPickerCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit ColorPickerCtrl(QWidget* parent = nullptr);

    // Ignored during a drag; otherwise shows the colour and keeps the marker where it is.
    void setColor(QColor color);
    // Takes the ring's colour in the direction of point (widget coordinates) from the centre.
    void getColor(const QPoint& point);

    QColor currentColor() const { return color; }
    double currentAngle() const { return angle; }
    bool isPressed() const { return pressed; }
    // Hit areas of the last paint.
    QRect ringArea() const { return ringRect; }
    QRect holeArea() const { return holeRect; }
    QRect discArea() const { return discRect; }

    // The ring's colour at an angle in degrees (0 points right, growing clockwise on screen).
    static QColor colorAtAngle(double degrees);

signals:
    void colorChanged(QColor color);
    void colorSelected();

protected:
    // A drag that starts on the ring is the ring's, in any canvas.
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool onRing(const QPoint& pos) const;
    // The marker's angle for a pointer position.
    double angleAt(const QPoint& pos) const;
    void moveMarker(const QPoint& pos);

    double angle = 0;
    bool pressed = false;
    bool externalColor = false;
    QColor color = Qt::white;
    QRect ringRect;
    QRect holeRect;
    QRect discRect;
};
