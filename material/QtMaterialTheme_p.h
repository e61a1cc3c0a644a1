#ifndef QTMATERIALTHEME_P_H
#define QTMATERIALTHEME_P_H

#include <QColor>
#include <QFont>
#include <QVector>

class QtMaterialTheme;

class QtMaterialThemePrivate
{
    Q_DISABLE_COPY(QtMaterialThemePrivate)
    Q_DECLARE_PUBLIC(QtMaterialTheme)

public:
    explicit QtMaterialThemePrivate(QtMaterialTheme *q);
    ~QtMaterialThemePrivate();

    // A colour of 0-255 channels and an alpha fraction; a channel above 255 gives an invalid colour.
    static QColor rgba(int r, int g, int b, qreal alpha);

    QtMaterialTheme *const q_ptr;
    QVector<QColor> colors;
    QVector<QFont> fonts;
};

#endif // QTMATERIALTHEME_P_H
