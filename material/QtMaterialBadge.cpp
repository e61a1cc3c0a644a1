/*
 * Paints a filled circle with a text or a tinted icon inside. The icon decides: while it is not
 * null, sizeHint, getDiameter and paintEvent take the icon path, otherwise they use the text and
 * the size measured in setText. setText drops the icon, while setIcon leaves the text stored, so
 * setting a null icon brings the text back. Colours come from the theme until one is set.
 */
#include "material/QtMaterialBadge.h"

#include "material/QtMaterialStyle.h"

#include <QPainter>

class QtMaterialBadgePrivate
{
public:
    explicit QtMaterialBadgePrivate(QtMaterialBadge *q) : q_ptr(q) {}

    void init();

    QtMaterialBadge *const q_ptr;
    QString text;
    QColor textColor;
    QColor backgroundColor;
    QSize size;
    QIcon icon;
    QPointF relativePosition;
    int padding = 10;
    bool useThemeColors = true;
};

void QtMaterialBadgePrivate::init()
{
    QtMaterialBadge *q = q_ptr;

    padding = 10;
    useThemeColors = true;

    // Mouse events pass through to whatever lies below the badge.
    q->setAttribute(Qt::WA_TransparentForMouseEvents);

    QFont font(q->font());
    font.setPointSizeF(10);
    font.setStyleName(QStringLiteral("Bold"));
    q->setFont(font);

    // Comes after setFont, because setText measures the text with the font the widget has at that
    // moment.
    q->setText(QStringLiteral("+1"));
}

QtMaterialBadge::QtMaterialBadge(QWidget *parent)
    : QtMaterialOverlayWidget(parent),
      d_ptr(new QtMaterialBadgePrivate(this))
{
    d_func()->init();
}

QtMaterialBadge::QtMaterialBadge(const QIcon &icon, QWidget *parent)
    : QtMaterialBadge(parent)
{
    Q_D(QtMaterialBadge);
    // The default text from init stays stored but is not drawn while there is an icon.
    d->icon = icon;
    update();
}

QtMaterialBadge::QtMaterialBadge(const QString &text, QWidget *parent)
    : QtMaterialBadge(parent)
{
    setText(text);
}

QtMaterialBadge::~QtMaterialBadge() = default;

void QtMaterialBadge::setUseThemeColors(bool value)
{
    Q_D(QtMaterialBadge);
    if (d->useThemeColors == value) {
        return;
    }
    d->useThemeColors = value;
    update();
}

bool QtMaterialBadge::useThemeColors() const
{
    Q_D(const QtMaterialBadge);
    return d->useThemeColors;
}

void QtMaterialBadge::setTextColor(const QColor &color)
{
    Q_D(QtMaterialBadge);
    d->textColor = color;
    // Applies to both colours; a background not set yet is invalid and falls back to ThemeAccent.
    d->useThemeColors = false;
    update();
}

QColor QtMaterialBadge::textColor() const
{
    Q_D(const QtMaterialBadge);
    if (d->useThemeColors || !d->textColor.isValid()) {
        return QtMaterialStyle::instance().themeColor(Material::ThemeCanvas);
    }
    return d->textColor;
}

void QtMaterialBadge::setBackgroundColor(const QColor &color)
{
    Q_D(QtMaterialBadge);
    d->backgroundColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialBadge::backgroundColor() const
{
    Q_D(const QtMaterialBadge);
    if (d->useThemeColors || !d->backgroundColor.isValid()) {
        return QtMaterialStyle::instance().themeColor(Material::ThemeAccent);
    }
    return d->backgroundColor;
}

void QtMaterialBadge::setRelativePosition(const QPointF &pos)
{
    Q_D(QtMaterialBadge);
    d->relativePosition = pos;
    update();
}

void QtMaterialBadge::setRelativePosition(qreal x, qreal y)
{
    setRelativePosition(QPointF(x, y));
}

QPointF QtMaterialBadge::relativePosition() const
{
    Q_D(const QtMaterialBadge);
    return d->relativePosition;
}

QSize QtMaterialBadge::sizeHint() const
{
    Q_D(const QtMaterialBadge);
    if (!d->icon.isNull()) {
        return QSize(28, 28);
    }
    // This is the diameter from getDiameter plus 4, just as 28 is 24 plus 4 for an icon, so the
    // two methods must change together. A text of 18 x 14 gives 32.
    const int s = qMax(d->size.width(), d->size.height()) + d->padding + 4;
    return QSize(s, s);
}

void QtMaterialBadge::setIcon(const QIcon &icon)
{
    Q_D(QtMaterialBadge);
    d->icon = icon;
    update();
}

QIcon QtMaterialBadge::icon() const
{
    Q_D(const QtMaterialBadge);
    return d->icon;
}

void QtMaterialBadge::setText(const QString &text)
{
    Q_D(QtMaterialBadge);
    d->text = text;
    if (!d->icon.isNull()) {
        d->icon = QIcon();
    }
    d->size = fontMetrics().size(Qt::TextShowMnemonic, text);
    update();
}

QString QtMaterialBadge::text() const
{
    Q_D(const QtMaterialBadge);
    return d->text;
}

int QtMaterialBadge::getDiameter() const
{
    Q_D(const QtMaterialBadge);
    if (!d->icon.isNull()) {
        return 24;
    }
    // The larger side decides, so the text fits a circle: 18 x 14 gives 18 + 10 = 28.
    return qMax(d->size.width(), d->size.height()) + d->padding;
}

void QtMaterialBadge::paintEvent(QPaintEvent *)
{
    Q_D(QtMaterialBadge);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Shifts everything drawn below, so the circle and its content move together.
    painter.translate(d->relativePosition);

    QBrush brush;
    brush.setStyle(Qt::SolidPattern);
    brush.setColor(isEnabled() ? backgroundColor()
                               : QtMaterialStyle::instance().themeColor(Material::ThemeDisabled));
    painter.setBrush(brush);
    painter.setPen(Qt::NoPen);

    const int d0 = getDiameter();
    // Centred in the widget: width 32 and diameter 28 leave 2 on each side.
    const QRectF r((width() - d0) * 0.5, (height() - d0) * 0.5, d0, d0);
    painter.drawEllipse(r);

    if (d->icon.isNull()) {
        painter.setPen(textColor());
        painter.setBrush(Qt::NoBrush);
        painter.drawText(r.translated(0, -0.5), Qt::AlignCenter, d->text);
        return;
    }

    QPixmap pixmap = d->icon.pixmap(16, 16);
    {
        QPainter icon(&pixmap);
        // SourceIn recolours the icon but keeps its alpha. The block ends this painter before the
        // pixmap is drawn.
        icon.setCompositionMode(QPainter::CompositionMode_SourceIn);
        icon.fillRect(pixmap.rect(), textColor());
    }
    // An icon of 16 in the circle of 24 leaves 4 on each side; toRect rounds the position to whole
    // pixels.
    const QRect square = QRectF(r.center().x() - 8, r.center().y() - 8, 16, 16).toRect();
    painter.drawPixmap(square, pixmap);
}
