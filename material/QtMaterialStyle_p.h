/*
 * Declares the data behind QtMaterialStyle: a pointer to a theme and a fixed back pointer to the
 * public object.
 */
#ifndef QTMATERIALSTYLE_P_H
#define QTMATERIALSTYLE_P_H

class QtMaterialStyle;
class QtMaterialTheme;

class QtMaterialStylePrivate
{
    Q_DISABLE_COPY(QtMaterialStylePrivate)
    Q_DECLARE_PUBLIC(QtMaterialStyle)

public:
    explicit QtMaterialStylePrivate(QtMaterialStyle *q);
    ~QtMaterialStylePrivate();

    void init();

    QtMaterialStyle *const q_ptr;
    QtMaterialTheme *theme;
};

#endif // QTMATERIALSTYLE_P_H
