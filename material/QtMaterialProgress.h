/*
 * Declares the bar and the helper object that its indeterminate animation writes to. A property
 * animation needs a QObject with a property as its target, so the sweep position lives in a
 * delegate, which passes each new offset on as a repaint of the bar.
 */
#ifndef QTMATERIALPROGRESS_H
#define QTMATERIALPROGRESS_H

#include <QProgressBar>
#include <QScopedPointer>

#include "material/QtMaterialWidgetEnums.h"

class QtMaterialProgressPrivate;

// A thin rounded bar, filled to the value or with a sweeping band.
class QtMaterialProgress : public QProgressBar
{
    Q_OBJECT

    Q_PROPERTY(Material::ProgressType progressType WRITE setProgressType READ progressType)
    Q_PROPERTY(QColor progressColor WRITE setProgressColor READ progressColor)
    Q_PROPERTY(QColor backgroundColor WRITE setBackgroundColor READ backgroundColor)

public:
    explicit QtMaterialProgress(QWidget *parent = nullptr);
    ~QtMaterialProgress() override;

    // Changes only what is painted; the sweep animation keeps running in either type.
    void setProgressType(Material::ProgressType type);
    Material::ProgressType progressType() const;

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    // Also turns theme colours off, for the background as well.
    void setProgressColor(const QColor &color);
    QColor progressColor() const;

    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

    const QScopedPointer<QtMaterialProgressPrivate> d_ptr;

private:
    Q_DISABLE_COPY(QtMaterialProgress)
    Q_DECLARE_PRIVATE(QtMaterialProgress)
};

// Holds the sweep position of the indeterminate bar (0 to 1).
class QtMaterialProgressDelegate : public QObject
{
    Q_OBJECT

    Q_PROPERTY(qreal offset WRITE setOffset READ offset)

public:
    explicit QtMaterialProgressDelegate(QtMaterialProgress *parent);

    void setOffset(qreal offset);
    qreal offset() const { return m_offset; }

private:
    // Also the QObject parent, which deletes this object.
    QtMaterialProgress *const m_progress;
    // Starts at 0, where the band lies wholly to the left of the bar.
    qreal m_offset = 0;
};

#endif // QTMATERIALPROGRESS_H
