/*
 * Declares the public face of the sliding stack: callers set the easing and duration, then ask for
 * a page by index or by widget, and that page becomes current once the slide has ended.
 */
#ifndef QTMATERIALSLIDELAYOUT_H
#define QTMATERIALSLIDELAYOUT_H

#include <QEasingCurve>
#include <QScopedPointer>
#include <QStackedLayout>

class QtMaterialSlideLayoutPrivate;

// A stacked layout that slides the old page out and the new one in.
class QtMaterialSlideLayout : public QStackedLayout
{
    Q_OBJECT

    Q_PROPERTY(Qt::Orientation orientation WRITE setOrientation READ orientation)
    Q_PROPERTY(QEasingCurve::Type animationType WRITE setAnimationType READ animationType)
    Q_PROPERTY(uint animationDuration WRITE setAnimationDuration READ animationDuration)

public:
    explicit QtMaterialSlideLayout(QWidget *parent = nullptr);
    explicit QtMaterialSlideLayout(QLayout *parentLayout);
    ~QtMaterialSlideLayout() override;

    void setOrientation(Qt::Orientation orientation);
    Qt::Orientation orientation() const;

    void setAnimationType(QEasingCurve::Type type);
    QEasingCurve::Type animationType() const;

    // The duration is in milliseconds. Like the easing it is read when a slide starts, so a change
    // leaves a running slide as it is.
    void setAnimationDuration(uint duration);
    uint animationDuration() const;

    // A relayout can come during a slide, so this has to adjust the running animations as well as
    // a resting page.
    void setGeometry(const QRect &rect) override;

public slots:
    void slideToIndex(int index);
    void slideToWidget(QWidget *widget);

protected:
    const QScopedPointer<QtMaterialSlideLayoutPrivate> d_ptr;

private:
    Q_DISABLE_COPY(QtMaterialSlideLayout)
    Q_DECLARE_PRIVATE(QtMaterialSlideLayout)
};

#endif // QTMATERIALSLIDELAYOUT_H
