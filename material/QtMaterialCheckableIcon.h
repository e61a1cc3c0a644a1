/*
 * Declares the child widget that shows one of a checkable's icons. Colour, size and opacity are Qt
 * properties, so state assignments and property animations can set them by name.
 */
#ifndef QTMATERIALCHECKABLEICON_H
#define QTMATERIALCHECKABLEICON_H

#include <QColor>
#include <QIcon>
#include <QWidget>

class QtMaterialCheckable;

// One toggle glyph of a checkable, tinted, scaled and faded by the checkable's states.
class QtMaterialCheckableIcon : public QWidget
{
    Q_OBJECT

    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(qreal iconSize READ iconSize WRITE setIconSize)
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)

public:
    QtMaterialCheckableIcon(const QIcon &icon, QtMaterialCheckable *parent);
    ~QtMaterialCheckableIcon() override;

    QSize sizeHint() const override;

    void setIcon(const QIcon &icon);
    QIcon icon() const { return m_icon; }

    void setColor(const QColor &color);
    QColor color() const { return m_color; }

    void setIconSize(qreal size);
    qreal iconSize() const { return m_iconSize; }

    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Also the parent widget, which deletes this icon, so the pointer stays valid for the icon's
    // life. It must not be null, since painting reads the label side from it.
    QtMaterialCheckable *const m_checkable;
    QColor m_color;
    QIcon m_icon;
    // In pixels; 24 draws the icon at scale 1, and 12 would draw it at half scale.
    qreal m_iconSize;
    qreal m_opacity;
};

#endif // QTMATERIALCHECKABLEICON_H
