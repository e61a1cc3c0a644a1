/*
 * Draws a round avatar that shows one of three contents, chosen by kind. setLetter, setImage and
 * setIcon each store their content, set kind and clear the other two, so that what is stored and
 * what paintEvent draws stay matched. A picture is kept twice, as the original image and as a
 * pixmap scaled to the current size, which setSize rebuilds. Colours come from the theme until one
 * is set; the colour getters make that choice, and paintEvent goes through them.
 */
#include "material/QtMaterialAvatar.h"

#include "material/QtMaterialStyle.h"

#include <QPainter>
#include <QPainterPath>

class QtMaterialAvatarPrivate
{
public:
    explicit QtMaterialAvatarPrivate(QtMaterialAvatar *q) : q_ptr(q) {}

    void init();

    QtMaterialAvatar *const q_ptr;
    int size = 40;
    int kind = QtMaterialAvatar::LetterAvatar;
    QChar letter;
    QImage image;
    QIcon icon;
    QPixmap pixmap;
    bool useThemeColors = true;
    QColor textColor;
    QColor backgroundColor;
};

void QtMaterialAvatarPrivate::init()
{
    QtMaterialAvatar *q = q_ptr;

    size = 40;
    kind = QtMaterialAvatar::LetterAvatar;
    useThemeColors = true;

    QFont font(q->font());
    font.setPointSizeF(16);
    q->setFont(font);

    q->setSizePolicy(QSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding));
}

QtMaterialAvatar::QtMaterialAvatar(QWidget *parent)
    : QWidget(parent),
      d_ptr(new QtMaterialAvatarPrivate(this))
{
    // Runs in the constructor body because it sets the font and size policy on the finished
    // QWidget base. The other constructors delegate here first, so their setters meet these
    // defaults.
    d_func()->init();
}

QtMaterialAvatar::QtMaterialAvatar(const QIcon &icon, QWidget *parent)
    : QtMaterialAvatar(parent)
{
    setIcon(icon);
}

QtMaterialAvatar::QtMaterialAvatar(const QChar &letter, QWidget *parent)
    : QtMaterialAvatar(parent)
{
    setLetter(letter);
}

QtMaterialAvatar::QtMaterialAvatar(const QImage &image, QWidget *parent)
    : QtMaterialAvatar(parent)
{
    setImage(image);
}

QtMaterialAvatar::~QtMaterialAvatar() = default;

void QtMaterialAvatar::setUseThemeColors(bool value)
{
    Q_D(QtMaterialAvatar);
    if (d->useThemeColors == value) {
        return;
    }
    // Custom colours stay stored, so switching the theme off again brings them back.
    d->useThemeColors = value;
    update();
}

bool QtMaterialAvatar::useThemeColors() const
{
    Q_D(const QtMaterialAvatar);
    return d->useThemeColors;
}

void QtMaterialAvatar::setTextColor(const QColor &color)
{
    Q_D(QtMaterialAvatar);
    d->textColor = color;
    // Turns the theme off for both colours; a background that was never set is invalid and still
    // falls back to ThemePrimary.
    d->useThemeColors = false;
    update();
}

QColor QtMaterialAvatar::textColor() const
{
    Q_D(const QtMaterialAvatar);
    if (d->useThemeColors || !d->textColor.isValid()) {
        return QtMaterialStyle::instance().themeColor(Material::ThemeCanvas);
    }
    return d->textColor;
}

void QtMaterialAvatar::setBackgroundColor(const QColor &color)
{
    Q_D(QtMaterialAvatar);
    d->backgroundColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialAvatar::backgroundColor() const
{
    Q_D(const QtMaterialAvatar);
    if (d->useThemeColors || !d->backgroundColor.isValid()) {
        return QtMaterialStyle::instance().themeColor(Material::ThemePrimary);
    }
    return d->backgroundColor;
}

QSize QtMaterialAvatar::sizeHint() const
{
    Q_D(const QtMaterialAvatar);
    // Leaves one spare pixel on each side of the circle: size 40 asks for 42.
    return QSize(d->size + 2, d->size + 2);
}

void QtMaterialAvatar::setSize(int size)
{
    Q_D(QtMaterialAvatar);

    d->size = size;

    if (!d->image.isNull()) {
        // Scaled from the original image and not from the old pixmap, so repeated size changes do
        // not add up their losses.
        d->pixmap = QPixmap::fromImage(d->image.scaled(d->size, d->size, Qt::IgnoreAspectRatio,
                                                       Qt::SmoothTransformation));
    }

    QFont f(font());
    // Keeps the ratio of 16 points to size 40. The division is on integers: 50 gives 20, while 42
    // gives 16 (672 / 40 = 16.8).
    f.setPointSizeF(16 * d->size / 40);
    setFont(f);

    update();
}

int QtMaterialAvatar::size() const
{
    Q_D(const QtMaterialAvatar);
    return d->size;
}

void QtMaterialAvatar::setLetter(const QChar &letter)
{
    Q_D(QtMaterialAvatar);
    d->letter = letter;
    d->kind = LetterAvatar;
    update();
    d->image = QImage();
    d->pixmap = QPixmap();
    d->icon = QIcon();
}

QChar QtMaterialAvatar::letter() const
{
    Q_D(const QtMaterialAvatar);
    return d->letter;
}

void QtMaterialAvatar::setImage(const QImage &image)
{
    Q_D(QtMaterialAvatar);
    // The aspect ratio is ignored so that the picture fills the square: 200 x 100 becomes 40 x 40
    // at the default size.
    d->pixmap = QPixmap::fromImage(image.scaled(d->size, d->size, Qt::IgnoreAspectRatio,
                                                Qt::SmoothTransformation));
    d->image = image;
    d->kind = ImageAvatar;
    update();
    d->letter = QChar();
    d->icon = QIcon();
}

QImage QtMaterialAvatar::image() const
{
    Q_D(const QtMaterialAvatar);
    return d->image;
}

void QtMaterialAvatar::setIcon(const QIcon &icon)
{
    Q_D(QtMaterialAvatar);
    d->icon = icon;
    d->kind = IconAvatar;
    update();
    d->letter = QChar();
    d->image = QImage();
    d->pixmap = QPixmap();
}

QIcon QtMaterialAvatar::icon() const
{
    Q_D(const QtMaterialAvatar);
    return d->icon;
}

int QtMaterialAvatar::type() const
{
    Q_D(const QtMaterialAvatar);
    return d->kind;
}

void QtMaterialAvatar::paintEvent(QPaintEvent *)
{
    Q_D(QtMaterialAvatar);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const int W = width();
    const int H = height();
    // Half the size serves as the side of the icon and, for a picture, as the distance from the
    // centre to the edge.
    const int hs = d->size / 2;
    const QRectF circle((W - d->size) / 2, (H - d->size) / 2, d->size, d->size);

    if (!isEnabled()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(QtMaterialStyle::instance().themeColor(Material::ThemeDisabled),
                                Qt::SolidPattern));
        painter.drawEllipse(circle);
        return;
    }

    // A picture gets no fill, so its transparent parts show what lies behind the widget.
    if (d->kind != ImageAvatar) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(backgroundColor(), Qt::SolidPattern));
        painter.drawEllipse(circle);
    }

    switch (d->kind) {
    case LetterAvatar:
        painter.setPen(textColor());
        painter.setBrush(Qt::NoBrush);
        painter.drawText(rect(), Qt::AlignCenter, QString(d->letter));
        break;
    case IconAvatar: {
        // A size below 2 gives hs = 0, and a pixmap without pixels cannot be painted on.
        if (hs <= 0 || d->icon.isNull()) {
            break;
        }
        QPixmap pixmap = d->icon.pixmap(hs, hs);
        {
            QPainter icon(&pixmap);
            // SourceIn keeps the alpha of the icon and replaces its colour, so the shape appears
            // in the text colour. The inner block ends this painter before the pixmap is drawn.
            icon.setCompositionMode(QPainter::CompositionMode_SourceIn);
            icon.fillRect(pixmap.rect(), textColor());
        }
        painter.drawPixmap(QRectF(int((W - hs) * 0.5), int((H - hs) * 0.5), hs, hs), pixmap,
                           QRectF(pixmap.rect()));
        break;
    }
    case ImageAvatar: {
        QPainterPath path;
        const QRectF square(W / 2 - hs, H / 2 - hs, d->size, d->size);
        path.addEllipse(square);
        // The clip is what makes the square pixmap round.
        painter.setClipPath(path);
        painter.drawPixmap(square, d->pixmap, QRectF(d->pixmap.rect()));
        break;
    }
    default:
        break;
    }
}
