#ifndef QTMATERIALCANVAS_H
#define QTMATERIALCANVAS_H

#include <QScopedPointer>
#include <QScrollArea>

class QtMaterialCanvasPrivate;

// The scrolling body of a page: frameless, kinetic, with the layer's scroll bar along
// its orientation and the other scroll bar always off; background #263440 by default.
class QtMaterialCanvas : public QScrollArea
{
    Q_OBJECT

    Q_PROPERTY(Qt::Orientation orientation WRITE setOrientation READ orientation)

public:
    explicit QtMaterialCanvas(QWidget *parent = nullptr);
    explicit QtMaterialCanvas(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~QtMaterialCanvas() override;

    void setOrientation(Qt::Orientation orientation);
    Qt::Orientation orientation() const;

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;

    // A widget that takes its own drags (it moves things with the pointer): a press on it or
    // inside it starts no kinetic scrolling of an enclosing canvas, so the widget gets the
    // press at once and every move and the release of the drag.
    static void setOwnDrags(QWidget *widget, bool own = true);
    static bool ownsDrags(const QWidget *widget);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;

    const QScopedPointer<QtMaterialCanvasPrivate> d_ptr;

private:
    Q_DISABLE_COPY(QtMaterialCanvas)
    Q_DECLARE_PRIVATE(QtMaterialCanvas)
};

#endif // QTMATERIALCANVAS_H
