/*
 * Declares the public face of a two-state button whose colours, icons, label side and state
 * machine live in a separate private object. Setters and getters reach that object through d_ptr,
 * while the event, filter, mouse and paint overrides are the points where the widget reacts to Qt.
 * A subclass hands in its own extended private object through the protected constructor, so one
 * allocation serves the whole hierarchy.
 */
#ifndef QTMATERIALCHECKABLE_H
#define QTMATERIALCHECKABLE_H

#include <QAbstractButton>
#include <QScopedPointer>

class QtMaterialCheckablePrivate;

// Base of the check box and radio button: a checkable button with a 24-pixel toggle icon
// in a box at one edge and its text beside it.
class QtMaterialCheckable : public QAbstractButton
{
    Q_OBJECT

    Q_PROPERTY(LabelPosition labelPosition WRITE setLabelPosition READ labelPosition)
    Q_PROPERTY(QColor checkedColor WRITE setCheckedColor READ checkedColor)
    Q_PROPERTY(QColor uncheckedColor WRITE setUncheckedColor READ uncheckedColor)
    Q_PROPERTY(QColor textColor WRITE setTextColor READ textColor)
    Q_PROPERTY(QColor disabledColor WRITE setDisabledColor READ disabledColor)
    Q_PROPERTY(QIcon checkedIcon WRITE setCheckedIcon READ checkedIcon)
    Q_PROPERTY(QIcon uncheckedIcon WRITE setUncheckedIcon READ uncheckedIcon)

public:
    enum LabelPosition {
        // The name tells where the text goes, not the icon: with LabelLeft the icon is painted
        // near the right edge, with LabelRight near the left.
        LabelLeft = 0,
        LabelRight = 1
    };
    Q_ENUM(LabelPosition)

    explicit QtMaterialCheckable(QWidget *parent = nullptr);
    // Has to be defined where QtMaterialCheckablePrivate is a complete type, because d_ptr deletes
    // it and this header only forward declares it.
    ~QtMaterialCheckable() override;

    void setLabelPosition(LabelPosition placement);
    LabelPosition labelPosition() const;

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    void setCheckedColor(const QColor &color);
    QColor checkedColor() const;

    void setUncheckedColor(const QColor &color);
    QColor uncheckedColor() const;

    void setTextColor(const QColor &color);
    QColor textColor() const;

    void setDisabledColor(const QColor &color);
    QColor disabledColor() const;

    void setCheckedIcon(const QIcon &icon);
    QIcon checkedIcon() const;

    void setUncheckedIcon(const QIcon &icon);
    QIcon uncheckedIcon() const;

    QSize sizeHint() const override;

protected:
    QtMaterialCheckable(QtMaterialCheckablePrivate &d, QWidget *parent = nullptr);

    bool event(QEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    virtual void setupProperties();

    // Being const, it cannot be pointed at another object later. The private class has a virtual
    // destructor, so a subclass's private object is destroyed in full through this base pointer.
    const QScopedPointer<QtMaterialCheckablePrivate> d_ptr;

private:
    Q_DISABLE_COPY(QtMaterialCheckable)
    Q_DECLARE_PRIVATE(QtMaterialCheckable)
};

#endif // QTMATERIALCHECKABLE_H
