/*
 * Holds the field's state and the two helpers behind its focus effect. The machine writes the
 * label's offset, scale and colour and its own progress as Qt properties, so the property names
 * must match the strings used in the assignments and animations. The label and the field read
 * these values when they paint.
 */
#ifndef QTMATERIALTEXTFIELD_P_H
#define QTMATERIALTEXTFIELD_P_H

#include <QColor>
#include <QPointF>
#include <QStateMachine>
#include <QWidget>

class QPropertyAnimation;
class QState;
class QtMaterialTextField;
class QtMaterialTextFieldLabel;
class QtMaterialTextFieldStateMachine;

class QtMaterialTextFieldPrivate
{
    Q_DISABLE_COPY(QtMaterialTextFieldPrivate)
    Q_DECLARE_PUBLIC(QtMaterialTextField)

public:
    explicit QtMaterialTextFieldPrivate(QtMaterialTextField *q);
    // Virtual because the field's scoped pointer may hold a derived object passed to the protected
    // constructor.
    virtual ~QtMaterialTextFieldPrivate();

    void init();

    QtMaterialTextField *const q_ptr;
    QtMaterialTextFieldStateMachine *stateMachine = nullptr;
    // Null until the label is first shown; afterwards a child of the field.
    QtMaterialTextFieldLabel *label = nullptr;
    QString labelString;
    qreal labelFontSize = 9.5;
    bool showLabel = false;
    bool showInputLine = true;
    bool useThemeColors = true;
    // The four colours are invalid until set, and until then the getters answer with the theme's.
    QColor textColor;
    QColor labelColor;
    QColor inkColor;
    QColor inputLineColor;
};

// The floating label; it paints over the field's whole rectangle.
class QtMaterialTextFieldLabel : public QWidget
{
    Q_OBJECT

    Q_PROPERTY(qreal scale WRITE setScale READ scale)
    Q_PROPERTY(QPointF offset WRITE setOffset READ offset)
    Q_PROPERTY(QColor color WRITE setColor READ color)

public:
    explicit QtMaterialTextFieldLabel(QtMaterialTextField *parent);

    void setScale(qreal scale);
    qreal scale() const { return m_scale; }

    void setOffset(const QPointF &pos);
    QPointF offset() const { return m_offset; }

    void setColor(const QColor &color);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QtMaterialTextField *const m_textField;
    qreal m_scale = 1.0;
    // 26 matches the normal state of an empty field, so a new label starts in place.
    QPointF m_offset = QPointF(0, 26);
    QColor m_color;
};

// Normal and focused states: animates the ink line and the label.
class QtMaterialTextFieldStateMachine : public QStateMachine
{
    Q_OBJECT

    Q_PROPERTY(qreal progress WRITE setProgress READ progress)

public:
    explicit QtMaterialTextFieldStateMachine(QtMaterialTextField *parent);

    void setLabel(QtMaterialTextFieldLabel *label);

    void setProgress(qreal progress);
    qreal progress() const { return m_progress; }

public slots:
    void setupProperties();

private:
    QtMaterialTextField *const m_textField;
    QState *const m_normalState;
    QState *const m_focusedState;
    QtMaterialTextFieldLabel *m_label = nullptr;
    QPropertyAnimation *m_offsetAnimation = nullptr;
    QPropertyAnimation *m_colorAnimation = nullptr;
    // Runs from 0, unfocused, to 1, fully focused, and sets how wide the ink line is.
    qreal m_progress = 0;
};

#endif // QTMATERIALTEXTFIELD_P_H
