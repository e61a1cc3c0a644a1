#ifndef MATERIALTESTUTIL_H
#define MATERIALTESTUTIL_H

#include <QColor>
#include <QImage>
#include <QWidget>

namespace MaterialTest {

// The widget rendered offscreen at device pixel ratio 1.
inline QImage grab(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

inline QColor pixel(const QImage &image, int x, int y)
{
    return QColor::fromRgba(image.pixel(x, y));
}

// Channel-wise distance, for antialiased or blended pixels.
inline bool near(const QColor &a, const QColor &b, int tolerance = 8)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

} // namespace MaterialTest

#endif // MATERIALTESTUTIL_H
