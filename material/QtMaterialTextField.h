/*
 * Extends QLineEdit with theme-aware colours, a label and an animated line, all open to Qt's
 * property system. The settings live in a private object that the field owns. Colours come from
 * the shared style until a colour setter is called, which turns theme colours off for the whole
 * field. Setting a label text also makes the label visible.
 */
#ifndef QTMATERIALTEXTFIELD_H
#define QTMATERIALTEXTFIELD_H

#include <QColor>
#include <QLineEdit>
#include <QScopedPointer>

class QtMaterialTextFieldPrivate;

// A single-line input on a dark box with a floating label and an ink line
// that grows from the centre while the field has focus.
class QtMaterialTextField : public QLineEdit
{
    Q_OBJECT

    Q_PROPERTY(QColor textColor WRITE setTextColor READ textColor)
    Q_PROPERTY(QColor inkColor WRITE setInkColor READ inkColor)
    Q_PROPERTY(QColor inputLineColor WRITE setInputLineColor READ inputLineColor)
    Q_PROPERTY(QColor labelColor WRITE setLabelColor READ labelColor)
    Q_PROPERTY(bool labelVisible WRITE setLabelVisible READ hasLabel)
    Q_PROPERTY(qreal labelFontSize WRITE setLabelFontSize READ labelFontSize)
    Q_PROPERTY(QString labelText WRITE setLabelText READ label)
    Q_PROPERTY(bool inputLineVisible WRITE setInputLineVisible READ hasInputLine)

public:
    explicit QtMaterialTextField(QWidget *parent = nullptr);
    ~QtMaterialTextField() override;

    // Turning this on again keeps the stored colours but ignores them.
    void setUseThemeColors(bool value);
    bool useThemeColors() const;

    // The label widget is made on the first show and kept when hidden.
    void setLabelVisible(bool value);
    bool hasLabel() const;
    bool labelVisible() const { return hasLabel(); }

    void setLabelFontSize(qreal size);
    qreal labelFontSize() const;

    void setLabelText(const QString &label);
    QString label() const;
    QString labelText() const { return label(); }

    void setTextColor(const QColor &color);
    QColor textColor() const;

    void setLabelColor(const QColor &color);
    QColor labelColor() const;

    void setInkColor(const QColor &color);
    QColor inkColor() const;

    void setInputLineColor(const QColor &color);
    QColor inputLineColor() const;

    // Hiding the input line also hides the ink line; the box stays.
    void setInputLineVisible(bool value);
    bool hasInputLine() const;
    bool inputLineVisible() const { return hasInputLine(); }

protected:
    // For subclasses with a larger private object; the field takes ownership of d.
    QtMaterialTextField(QtMaterialTextFieldPrivate &d, QWidget *parent = nullptr);

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    const QScopedPointer<QtMaterialTextFieldPrivate> d_ptr;

private:
    Q_DISABLE_COPY(QtMaterialTextField)
    Q_DECLARE_PRIVATE(QtMaterialTextField)
};

#endif // QTMATERIALTEXTFIELD_H
