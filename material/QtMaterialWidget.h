/*
 * Declares a plain background widget that follows the theme until it is given a colour of its own.
 */
#ifndef QTMATERIALWIDGET_H
#define QTMATERIALWIDGET_H

#include <QScopedPointer>
#include <QWidget>

class QtMaterialWidgetPrivate;

// A flat rectangle in the theme surface colour.
class QtMaterialWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QtMaterialWidget(QWidget *parent = nullptr);
    ~QtMaterialWidget() override;

    // Passing true keeps the stored colour, so a later false brings it back.
    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setBackgroundColor(const QColor &color);
    // The colour in effect, which may differ from the one last set.
    QColor backgroundColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

    const QScopedPointer<QtMaterialWidgetPrivate> d_ptr;

private:
    Q_DISABLE_COPY(QtMaterialWidget)
    Q_DECLARE_PRIVATE(QtMaterialWidget)
};

#endif // QTMATERIALWIDGET_H
