#pragma once

#include <QColor>
#include <QWidget>

// Base of every painted tile that reacts to a click: a rounded rectangle (or circle) in its
// colour that turns to the press colour while held and emits signalsPressed() on a release
// inside after a press inside.
class DynamicWidget : public QWidget
{
    Q_OBJECT

public:
    DynamicWidget(QColor color, QWidget* parent);

    void drawEllipse(bool ellipse);

    static QColor pressColor() { return QColor(85, 127, 163); }

signals:
    void signalsPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool isInside(const QPoint& pos) const;

    bool m_pressed = false;
    QColor m_normalColor;
    QColor m_currentColor;
    bool m_ellipse = false;
};
