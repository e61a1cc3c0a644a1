/*
 * Paints a bar with the current date and time centred on it. A repeating timer only requests a
 * repaint; the text is worked out in paintEvent() through currentText(), so no time value is
 * stored. The colours come from getters that choose between the theme and custom values, and
 * setting a custom one switches theme mode off.
 */
#include "material/QtMaterialSystemBar.h"

#include "material/QtMaterialStyle.h"

#include <QBasicTimer>
#include <QDateTime>
#include <QEvent>
#include <QPainter>
#include <QTimerEvent>

class QtMaterialSystemBarPrivate
{
public:
    explicit QtMaterialSystemBarPrivate(QtMaterialSystemBar *q) : q_ptr(q) {}

    QtMaterialSystemBar *const q_ptr;
    QBasicTimer timer;
    QString format;
    bool useThemeColors = true;
    QColor backgroundColor;
    QColor textColor;
};

QtMaterialSystemBar::QtMaterialSystemBar(QWidget *parent)
    : QWidget(parent),
      d_ptr(new QtMaterialSystemBarPrivate(this))
{
    Q_D(QtMaterialSystemBar);
    d->timer.start(500, Qt::VeryCoarseTimer, this);
    // hh runs from 00 to 23 here because the format has no AM/PM marker.
    d->format = QStringLiteral("dd/MM/yyyy hh:mm:ss");
    d->useThemeColors = true;
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(QtMaterialStyle::instance().themeFont(Material::FontBody1));
}

QtMaterialSystemBar::~QtMaterialSystemBar()
{
    Q_D(QtMaterialSystemBar);
    d->timer.stop();
}

void QtMaterialSystemBar::setUseThemeColors(bool value)
{
    Q_D(QtMaterialSystemBar);
    if (d->useThemeColors == value) {
        return;
    }
    d->useThemeColors = value;
    update();
}

bool QtMaterialSystemBar::useThemeColors() const
{
    Q_D(const QtMaterialSystemBar);
    return d->useThemeColors;
}

// Ends theme mode for the text colour too; if that was never set, textColor() still returns the
// theme's.
void QtMaterialSystemBar::setBackgroundColor(const QColor &color)
{
    Q_D(QtMaterialSystemBar);
    d->backgroundColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialSystemBar::backgroundColor() const
{
    Q_D(const QtMaterialSystemBar);
    if (d->useThemeColors || !d->backgroundColor.isValid()) {
        return QtMaterialStyle::instance().themeColor(Material::ThemePrimaryDark);
    }
    return d->backgroundColor;
}

void QtMaterialSystemBar::setTextColor(const QColor &color)
{
    Q_D(QtMaterialSystemBar);
    d->textColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialSystemBar::textColor() const
{
    Q_D(const QtMaterialSystemBar);
    if (d->useThemeColors || !d->textColor.isValid()) {
        return QtMaterialStyle::instance().themeColor(Material::ThemePrimaryLight);
    }
    return d->textColor;
}

void QtMaterialSystemBar::setDateTimeFormat(const QString &format)
{
    Q_D(QtMaterialSystemBar);
    d->format = format;
    update();
}

QString QtMaterialSystemBar::dateTimeFormat() const
{
    Q_D(const QtMaterialSystemBar);
    return d->format;
}

QString QtMaterialSystemBar::currentText() const
{
    Q_D(const QtMaterialSystemBar);
    return QDateTime::currentDateTime().toString(d->format);
}

QSize QtMaterialSystemBar::sizeHint() const
{
    // A width of -1 states no preference, and the Expanding policy takes the space on offer. The
    // height is the font's plus 10, so a font 17 pixels high gives 27.
    return QSize(-1, fontMetrics().height() + 10);
}

bool QtMaterialSystemBar::event(QEvent *event)
{
    // The size hint depends on the font height, so the layout must ask for it again.
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
    return QWidget::event(event);
}

void QtMaterialSystemBar::timerEvent(QTimerEvent *event)
{
    Q_D(QtMaterialSystemBar);
    // Timers other than this one are left to the base class.
    if (event->timerId() == d->timer.timerId()) {
        update();
        return;
    }
    QWidget::timerEvent(event);
}

void QtMaterialSystemBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Without a pen the rectangle has no outline; the text then needs one set again.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(backgroundColor(), Qt::SolidPattern));
    painter.drawRect(rect());
    painter.setPen(textColor());
    painter.drawText(rect(), Qt::AlignCenter, currentText());
}
