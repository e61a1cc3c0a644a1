/*
 * Paints a widget as a rounded card whose fill is derived from the theme canvas or set by the
 * caller. The setters store their value and request a repaint, and paintEvent() asks
 * backgroundColor() anew each time, so a changed theme colour shows at the next repaint.
 */
#include "material/QtMaterialPaper.h"

#include "material/QtMaterialStyle.h"

#include <QPainter>

class QtMaterialPaperPrivate
{
public:
    explicit QtMaterialPaperPrivate(QtMaterialPaper *q) : q_ptr(q) {}

    QtMaterialPaper *const q_ptr;
    bool useThemeColors = true;
    QColor backgroundColor;
};

QtMaterialPaper::QtMaterialPaper(QWidget *parent)
    : QWidget(parent),
      d_ptr(new QtMaterialPaperPrivate(this))
{
}

QtMaterialPaper::~QtMaterialPaper() = default;

void QtMaterialPaper::setUseThemeColors(bool value)
{
    Q_D(QtMaterialPaper);
    if (d->useThemeColors == value) {
        return;
    }
    d->useThemeColors = value;
    update();
}

bool QtMaterialPaper::useThemeColors() const
{
    Q_D(const QtMaterialPaper);
    return d->useThemeColors;
}

void QtMaterialPaper::setBackgroundColor(const QColor &color)
{
    Q_D(QtMaterialPaper);
    d->backgroundColor = color;
    // Without this the getter would go on returning the theme shade and ignore the new colour.
    d->useThemeColors = false;
    update();
}

QColor QtMaterialPaper::backgroundColor() const
{
    Q_D(const QtMaterialPaper);
    if (d->useThemeColors || !d->backgroundColor.isValid()) {
        const QColor canvas = QtMaterialStyle::instance().themeColor(Material::ThemeCanvas);
        // black() is the CMYK black part, so a low value means a bright canvas: white has 0 and is
        // darkened, while #263440 has about 191 and is lightened.
        return canvas.black() < 128 ? canvas.darker(120) : canvas.lighter(130);
    }
    return d->backgroundColor;
}

void QtMaterialPaper::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(backgroundColor(), Qt::SolidPattern));
    painter.drawRoundedRect(QRectF(0, 0, width(), height()), 5, 5);
}
