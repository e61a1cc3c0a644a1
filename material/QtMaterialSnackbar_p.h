#ifndef QTMATERIALSNACKBAR_P_H
#define QTMATERIALSNACKBAR_P_H

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>

class QTextLayout;

class QtMaterialSnackbar;
class QtMaterialSnackbarStateMachine;

class QtMaterialSnackbarPrivate
{
    Q_DISABLE_COPY(QtMaterialSnackbarPrivate)
    Q_DECLARE_PUBLIC(QtMaterialSnackbar)

public:
    explicit QtMaterialSnackbarPrivate(QtMaterialSnackbar *q);
    ~QtMaterialSnackbarPrivate();

    void init();

    struct Shape;
    // Lays the message of the layout out in lines that fit the box; where box and lines stand.
    Shape layOut(QTextLayout &layout) const;

    QtMaterialSnackbar *const q_ptr;
    QtMaterialSnackbarStateMachine *stateMachine;
    QColor backgroundColor;
    QColor textColor;
    qreal bgOpacity;
    QList<QString> messages;
    int duration;
    int boxWidth;
    bool center;
    bool clickDismiss;
    bool useThemeColors;
};

#endif // QTMATERIALSNACKBAR_P_H
