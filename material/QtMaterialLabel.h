#ifndef QTMATERIALLABEL_H
#define QTMATERIALLABEL_H

#include <QLabel>
#include <QScopedPointer>

#include "material/QtMaterialStyle.h"

class QtMaterialLabelPrivate;

// A label in a theme font and colour that ripples when pressed and serves as a button:
// signalsPressed() fires for a left click pressed and released inside it.
class QtMaterialLabel : public QLabel
{
    Q_OBJECT

public:
    explicit QtMaterialLabel(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    explicit QtMaterialLabel(const QString &text, QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    QtMaterialLabel(const QString &text, Material::FontType fontType, QWidget *parent = nullptr);
    ~QtMaterialLabel() override;

    void setFontType(Material::FontType type);
    Material::FontType fontType() const;

    void setColor(const QColor &color);
    QColor color() const;

    void setUseThemeColors(bool value);
    bool useThemeColors() const;

signals:
    void signalsPressed();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

    const QScopedPointer<QtMaterialLabelPrivate> d_ptr;

private:
    Q_DISABLE_COPY(QtMaterialLabel)
    Q_DECLARE_PRIVATE(QtMaterialLabel)

    bool m_pressed;
};

#endif // QTMATERIALLABEL_H
