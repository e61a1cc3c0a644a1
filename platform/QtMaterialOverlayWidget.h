#ifndef QTMATERIALOVERLAYWIDGET_H
#define QTMATERIALOVERLAYWIDGET_H

#include <QWidget>

// A transparent child that covers its parent (or the rectangle overlayGeometry() gives)
// and follows the parent's Move and Resize through an event filter. It lets mouse events
// through (Qt::WA_TransparentForMouseEvents); subclasses that need clicks clear it.
// It shows itself when it is created in, or moved into, a parent that is already shown.
class QtMaterialOverlayWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QtMaterialOverlayWidget(QWidget *parent = nullptr);
    ~QtMaterialOverlayWidget() override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;

    // The rectangle the overlay takes: the parent's whole rectangle at (0, 0),
    // or a null rectangle without parent.
    virtual QRect overlayGeometry() const;
};

#endif // QTMATERIALOVERLAYWIDGET_H
