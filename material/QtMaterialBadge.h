/*
 * Declares a small round marker for use on top of another widget; text and icon share the circle,
 * and the icon takes precedence while it is set.
 */
#ifndef QTMATERIALBADGE_H
#define QTMATERIALBADGE_H

#include <QIcon>
#include <QScopedPointer>

#include "platform/QtMaterialOverlayWidget.h"

class QtMaterialBadgePrivate;

// A small filled circle with a short text or a tinted icon, drawn over its parent.
class QtMaterialBadge : public QtMaterialOverlayWidget
{
    Q_OBJECT

    Q_PROPERTY(QColor textColor WRITE setTextColor READ textColor)
    Q_PROPERTY(QColor backgroundColor WRITE setBackgroundColor READ backgroundColor)
    Q_PROPERTY(QPointF relativePosition WRITE setRelativePosition READ relativePosition)
    Q_PROPERTY(QString text WRITE setText READ text)
    Q_PROPERTY(QIcon icon WRITE setIcon READ icon)

public:
    explicit QtMaterialBadge(QWidget *parent = nullptr);
    explicit QtMaterialBadge(const QIcon &icon, QWidget *parent = nullptr);
    explicit QtMaterialBadge(const QString &text, QWidget *parent = nullptr);
    ~QtMaterialBadge() override;

    // On at first; either colour setter turns it off.
    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setTextColor(const QColor &color);
    QColor textColor() const;

    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;

    // Offset in pixels from the centred position, applied when painting; the widget itself does
    // not move.
    void setRelativePosition(const QPointF &pos);
    void setRelativePosition(qreal x, qreal y);
    QPointF relativePosition() const;

    // Asks for 4 more than getDiameter in both directions.
    QSize sizeHint() const override;

    // Hides the text but keeps it; a null icon shows the text again.
    void setIcon(const QIcon &icon);
    QIcon icon() const;

    // Removes any icon and measures the text for the diameter.
    void setText(const QString &text);
    QString text() const;

    // Diameter of the circle: 24 with an icon, else the larger text dimension + the inner margin.
    int getDiameter() const;

protected:
    void paintEvent(QPaintEvent *event) override;

    const QScopedPointer<QtMaterialBadgePrivate> d_ptr;

private:
    Q_DISABLE_COPY(QtMaterialBadge)
    Q_DECLARE_PRIVATE(QtMaterialBadge)
};

#endif // QTMATERIALBADGE_H
