/*
 * Declares a push button whose look is set through a type, a role and optional custom colours,
 * with a preset as a shortcut for type and role. Settings are kept in a private object behind
 * d_ptr. Input handlers feed ripples and state changes, and painting is split into virtual steps
 * that subclasses can replace.
 */
#ifndef QTMATERIALFLATBUTTON_H
#define QTMATERIALFLATBUTTON_H

#include <QPushButton>
#include <QScopedPointer>

#include "material/QtMaterialStyle.h"

class QtMaterialFlatButtonPrivate;

// The push button of the layer: flat, outlined, raised or filled, in a colour role.
class QtMaterialFlatButton : public QPushButton
{
    Q_OBJECT

    Q_PROPERTY(Material::Role role WRITE setRole READ role)
    Q_PROPERTY(Material::ButtonType type WRITE setType READ type)
    Q_PROPERTY(qreal fontSize WRITE setFontSize READ fontSize)
    Q_PROPERTY(bool haloVisible WRITE setHaloVisible READ isHaloVisible)
    Q_PROPERTY(Material::OverlayStyle overlayStyle WRITE setOverlayStyle READ overlayStyle)
    Q_PROPERTY(Material::RippleStyle rippleStyle WRITE setRippleStyle READ rippleStyle)
    Q_PROPERTY(Material::ButtonIconPlacement iconPlacement WRITE setIconPlacement READ iconPlacement)
    Q_PROPERTY(qreal cornerRadius WRITE setCornerRadius READ cornerRadius)
    Q_PROPERTY(qreal baseOpacity WRITE setBaseOpacity READ baseOpacity)
    Q_PROPERTY(QColor foregroundColor WRITE setForegroundColor READ foregroundColor)
    Q_PROPERTY(QColor backgroundColor WRITE setBackgroundColor READ backgroundColor)
    Q_PROPERTY(QColor overlayColor WRITE setOverlayColor READ overlayColor)
    Q_PROPERTY(QColor disabledForegroundColor WRITE setDisabledForegroundColor READ disabledForegroundColor)
    Q_PROPERTY(QColor disabledBackgroundColor WRITE setDisabledBackgroundColor READ disabledBackgroundColor)

public:
    explicit QtMaterialFlatButton(QWidget *parent = nullptr);
    QtMaterialFlatButton(const QString &text, Material::ButtonPreset preset = Material::FlatDefaultPreset,
                         QWidget *parent = nullptr);
    QtMaterialFlatButton(const QIcon &icon, const QString &text,
                         Material::ButtonPreset preset = Material::FlatDefaultPreset, QWidget *parent = nullptr);
    ~QtMaterialFlatButton() override;

    // Sets type and role together; a value beyond the last preset is ignored. Custom colours are
    // left as they are.
    void applyPreset(Material::ButtonPreset preset);

    // While this is on, custom colours are kept but not used. Setting a custom colour turns it
    // off.
    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setRole(Material::Role role);
    Material::Role role() const;

    void setType(Material::ButtonType type);
    Material::ButtonType type() const;

    void setForegroundColor(const QColor &color);
    QColor foregroundColor() const;

    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;

    // Also switches the overlay style to tinted, so a different style has to be set after the
    // colour.
    void setOverlayColor(const QColor &color);
    QColor overlayColor() const;

    void setDisabledForegroundColor(const QColor &color);
    QColor disabledForegroundColor() const;

    void setDisabledBackgroundColor(const QColor &color);
    QColor disabledBackgroundColor() const;

    void setFontSize(qreal size);
    qreal fontSize() const;

    void setHaloVisible(bool visible);
    bool isHaloVisible() const;

    void setOverlayStyle(Material::OverlayStyle style);
    Material::OverlayStyle overlayStyle() const;

    void setRippleStyle(Material::RippleStyle style);
    Material::RippleStyle rippleStyle() const;

    void setIconPlacement(Material::ButtonIconPlacement placement);
    Material::ButtonIconPlacement iconPlacement() const;

    void setCornerRadius(qreal radius);
    qreal cornerRadius() const;

    // Opacity of the hover overlay and of the focus halo. Switching to the raised type overwrites
    // it with 0.3.
    void setBaseOpacity(qreal opacity);
    qreal baseOpacity() const;

    // Hides the base class method, which is not virtual: a call through a QPushButton or
    // QAbstractButton pointer runs the base version instead.
    void setCheckable(bool value);

    void setHasFixedRippleRadius(bool value);
    bool hasFixedRippleRadius() const;

    // Also turns the fixed radius on.
    void setFixedRippleRadius(qreal radius);

    // Only the exact value Qt::AlignLeft moves the content to the left edge; other values centre
    // it.
    void setTextAlignment(Qt::Alignment alignment);
    Qt::Alignment textAlignment() const;

    QSize sizeHint() const override;

protected:
    // Takes ownership of d, which must be allocated with new and belong to this button.
    QtMaterialFlatButton(QtMaterialFlatButtonPrivate &d, QWidget *parent = nullptr,
                         Material::ButtonPreset preset = Material::FlatDefaultPreset);

    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void checkStateSet() override;

    // paintEvent() calls these in the order background, halo, foreground, and calls the halo step
    // only while the halo is visible. Overrides of the first two draw inside the rounded clip when
    // the corner radius is above zero; the foreground step runs with clipping off and full
    // opacity.
    virtual void paintBackground(QPainter *painter);
    virtual void paintHalo(QPainter *painter);
    virtual void paintForeground(QPainter *painter);
    // Runs on each resize and on a change of corner radius. An override has to give the ripple
    // overlay its new shape.
    virtual void updateClipPath();

    // Protected so that subclasses can reach the private object they passed to the constructor
    // above. The pointer itself never changes.
    const QScopedPointer<QtMaterialFlatButtonPrivate> d_ptr;

private:
    Q_DISABLE_COPY(QtMaterialFlatButton)
    Q_DECLARE_PRIVATE(QtMaterialFlatButton)
};

#endif // QTMATERIALFLATBUTTON_H
