#ifndef QTMATERIALIZER_H
#define QTMATERIALIZER_H

#include <QObject>

class QLabel;

// Gives a plain QLabel the theme's body font and text colour and keeps
// them current across style changes.
class QtMaterializer
{
public:
    static QLabel *materialise(QLabel *label);

private:
    QtMaterializer() = delete;
};

class QtMaterializerLabel : public QObject
{
    Q_OBJECT

public:
    explicit QtMaterializerLabel(QLabel *label);

    void updateColors();
    void updateFont();

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    QLabel *const m_label;
};

#endif // QTMATERIALIZER_H
