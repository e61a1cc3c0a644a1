/*
 * Declares a progress bar painted as a ring, plus the helper object its animations write to. The
 * bar inherits range and value handling from QProgressBar and adds mode, diameter, pen width and
 * colour. The helper needs to be a QObject with named properties because QPropertyAnimation sets
 * its targets by property name.
 */
#ifndef QTMATERIALCIRCULARPROGRESS_H
#define QTMATERIALCIRCULARPROGRESS_H

#include <QProgressBar>
#include <QScopedPointer>

#include "material/QtMaterialWidgetEnums.h"

class QtMaterialCircularProgressPrivate;

// A ring: a growing arc for a known value, or a turning dashed circle.
class QtMaterialCircularProgress : public QProgressBar
{
    Q_OBJECT

    Q_PROPERTY(Material::ProgressType progressType WRITE setProgressType READ progressType)
    Q_PROPERTY(qreal lineWidth WRITE setLineWidth READ lineWidth)
    Q_PROPERTY(int size WRITE setSize READ size)
    Q_PROPERTY(QColor color WRITE setColor READ color)

public:
    explicit QtMaterialCircularProgress(QWidget *parent = nullptr);
    ~QtMaterialCircularProgress() override;

    void setProgressType(Material::ProgressType type);
    Material::ProgressType progressType() const;

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setLineWidth(qreal width);
    qreal lineWidth() const;

    void setSize(int size);
    // The ring's diameter in pixels. It hides QWidget::size(), so code that wants the widget's
    // dimensions must call QWidget::size() explicitly or use width() and height().
    int size() const;

    void setColor(const QColor &color);
    // Returns the colour actually painted, which is the theme's primary colour while theme colours
    // are on or no valid colour is set.
    QColor color() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

    const QScopedPointer<QtMaterialCircularProgressPrivate> d_ptr;

private:
    Q_DISABLE_COPY(QtMaterialCircularProgress)
    Q_DECLARE_PRIVATE(QtMaterialCircularProgress)
};

// Holds the animated values of the indeterminate ring.
class QtMaterialCircularProgressDelegate : public QObject
{
    Q_OBJECT

    Q_PROPERTY(qreal dashOffset WRITE setDashOffset READ dashOffset)
    Q_PROPERTY(qreal dashLength WRITE setDashLength READ dashLength)
    Q_PROPERTY(int angle WRITE setAngle READ angle)

public:
    explicit QtMaterialCircularProgressDelegate(QtMaterialCircularProgress *parent);

    void setDashOffset(qreal offset);
    qreal dashOffset() const { return m_dashOffset; }

    void setDashLength(qreal length);
    qreal dashLength() const { return m_dashLength; }

    void setAngle(int angle);
    int angle() const { return m_angle; }

private:
    // The bar to repaint after each change; it is also this object's parent, so it outlives the
    // delegate.
    QtMaterialCircularProgress *const m_progress;
    qreal m_dashOffset = 0;
    qreal m_dashLength = 89;
    // Whole degrees, applied as the painter's rotation.
    int m_angle = 0;
};

#endif // QTMATERIALCIRCULARPROGRESS_H
