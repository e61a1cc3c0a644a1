/*
 * Declares the switch widget, whose checked state, click handling and toggled signal come from
 * QAbstractButton. The class adds colours, an orientation and painting, and keeps its data in a
 * private object created with it. The colour getters return the colour in effect, which may be the
 * theme's.
 */
#ifndef QTMATERIALSWITCH_H
#define QTMATERIALSWITCH_H

#include <QAbstractButton>
#include <QScopedPointer>

class QtMaterialSwitchPrivate;

// An on/off toggle: a rounded track with a sliding circular thumb.
class QtMaterialSwitch : public QAbstractButton
{
    Q_OBJECT

    Q_PROPERTY(QColor disabledColor WRITE setDisabledColor READ disabledColor)
    Q_PROPERTY(QColor activeColor WRITE setActiveColor READ activeColor)
    Q_PROPERTY(QColor inactiveColor WRITE setInactiveColor READ inactiveColor)
    Q_PROPERTY(QColor trackColor WRITE setTrackColor READ trackColor)
    Q_PROPERTY(QColor textColor WRITE setTextColor READ textColor)
    Q_PROPERTY(Qt::Orientation orientation WRITE setOrientation READ orientation)

public:
    explicit QtMaterialSwitch(QWidget *parent = nullptr);
    explicit QtMaterialSwitch(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~QtMaterialSwitch() override;

    // Passing false returns to the custom colours set earlier, with the theme filling in for those
    // never set.
    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    // Like the other colour setters, this also turns theme colours off.
    void setDisabledColor(const QColor &color);
    QColor disabledColor() const;

    void setActiveColor(const QColor &color);
    QColor activeColor() const;

    void setInactiveColor(const QColor &color);
    QColor inactiveColor() const;

    void setTrackColor(const QColor &color);
    QColor trackColor() const;

    void setTextColor(const QColor &color);
    QColor textColor() const;

    // Changes the size hint as well, so a layout may resize the switch.
    void setOrientation(Qt::Orientation orientation);
    Qt::Orientation orientation() const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    const QScopedPointer<QtMaterialSwitchPrivate> d_ptr;

private:
    Q_DISABLE_COPY(QtMaterialSwitch)
    Q_DECLARE_PRIVATE(QtMaterialSwitch)
};

#endif // QTMATERIALSWITCH_H
