/*
 * Draws one tab: text alone in the middle, or a picture with the text at the bottom edge. The
 * owner marks the current tab through setActive(), and paintForeground() then adds an accent line
 * and another text colour, while inactive tabs are dimmed under a veil.
 */
#include "material/QtMaterialTab.h"

#include "material/QtMaterialTabs.h"
#include "material/QtMaterialTheme.h"

#include <QImage>
#include <QPainter>

QtMaterialTab::QtMaterialTab(QtMaterialTabs *parent)
    : QtMaterialFlatButton(parent), m_tabs(parent), m_active(false), m_hasIconPath(false)
{
    setMinimumHeight(50);
    setCornerRadius(0);
    setRole(Material::RolePrimary);
    setType(Material::TypeFilled);
    setBaseOpacity(0.25);
}

QtMaterialTab::~QtMaterialTab()
{
}

void QtMaterialTab::setActive(bool state)
{
    m_active = state;
    update();
}

void QtMaterialTab::setIconPath(const QString &path)
{
    m_iconPath = path;
    m_hasIconPath = !path.isEmpty();
    update();
}

QSize QtMaterialTab::sizeHint() const
{
    if (icon().isNull())
        return QtMaterialFlatButton::sizeHint();
    // The font must be final before it is measured.
    ensurePolished();
    // A text 60 pixels wide with a 48 pixel icon gives 80 by 94.
    return QSize(fontMetrics().size(Qt::TextSingleLine, text()).width() + 20, iconSize().height() + 46);
}

void QtMaterialTab::paintForeground(QPainter *painter)
{
    painter->setPen(foregroundColor());

    const int w = width();
    const int h = height();
    const QSize textSize(fontMetrics().size(Qt::TextSingleLine, text()));
    const int tw = textSize.width();
    const int th = textSize.height();

    QRect textGeometry(qRound((w - tw) / 2.0), qRound((h - th) / 2.0), tw, th);

    if (!icon().isNull()) {
        const QSize is = iconSize();
        const int iw = is.width();
        const int ih = is.height();

        // With h 100, th 16 and ih 48 the picture starts at y 18 and the text at 84.
        const QRect iconGeometry((w - iw) / 2, (h - th - ih) / 2, iw, ih);

        QImage picture;
        // A picture loaded from the path keeps its own colours; if loading fails, the icon is
        // drawn instead.
        if (m_hasIconPath)
            picture = QImage(m_iconPath);

        if (!picture.isNull()) {
            painter->drawImage(iconGeometry, picture);
        } else {
            QPixmap pixmap = icon().pixmap(is, QIcon::Normal, QIcon::Off);
            if (!pixmap.isNull()) {
                QPainter tint(&pixmap);
                // SourceIn keeps the icon's alpha and replaces its colour with the pen's.
                tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
                tint.fillRect(pixmap.rect(), painter->pen().color());
                tint.end();
                painter->drawPixmap(iconGeometry, pixmap);
            }
        }

        textGeometry = QRect((w - tw) / 2, h - th, tw, th);
    }

    if (m_active) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false); // a crisp one-pixel row
        painter->setPen(QtMaterialStyle::instance().themeColor(Material::ThemeAccent));
        painter->drawLine(0, h - 1, w - 1, h - 1);
        painter->restore();
        // Has to follow restore(), which brings back the earlier pen.
        painter->setPen(QColor(0xAB, 0xD2, 0x65));
    }

    painter->drawText(textGeometry, Qt::AlignCenter, text());

    // Painted last so that the veil covers text and picture alike.
    if (!m_active) {
        painter->setOpacity(0.36);
        painter->fillRect(rect(), backgroundColor());
        painter->setOpacity(1);
    }
}
