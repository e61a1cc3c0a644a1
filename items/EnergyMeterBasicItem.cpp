/*
 * Paints a round power display with three captioned cells (voltage, current, bill) along the
 * bottom edge. setBasicInfo stores the readings with their validity flags and requests a repaint;
 * paintEvent then formats the texts and works out the rectangles from the current widget size.
 * Nothing is cached between paints, so resizing needs no extra handling.
 */
#include "EnergyMeterBasicItem.h"

#include <QConicalGradient>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "items/ReadingText.h"
#include "material/QtMaterialStyle.h"

namespace
{
const QColor kInnerDisc(61, 83, 102);
const QColor kCaption(227, 81, 81);
const QColor kRing(3, 180, 236);

// The font is set before measuring, because elidedText has to use the metrics of the font that
// draws. Text wider than rect is cut with an ellipsis. The painter keeps this font and pen
// afterwards.
void drawCell(QPainter& painter, const QRect& rect, const QString& text, Material::FontType font,
              const QColor& colour)
{
    painter.setFont(QtMaterialStyle::instance().themeFont(font));
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignCenter,
                     QFontMetrics(painter.font()).elidedText(text, Qt::ElideRight, rect.width()));
}
} // namespace

EnergyMeterBasicItem::EnergyMeterBasicItem(QWidget* parent) : QWidget(parent)
{
    // At 480 x 320 the ring ends at y 239 and the captions start at 249, so they don't overlap.
    setMinimumSize(480, 320);
}

// Invalid readings are stored too, but show as dots. update() only schedules the repaint, so
// several calls in a row may end in one paint.
void EnergyMeterBasicItem::setBasicInfo(float voltage_, float current_, float power_, float bill_, QString unit_,
                                        bool readingsValid_, bool billValid_)
{
    voltage = voltage_;
    current = current_;
    power = power_;
    bill = bill_;
    unit = unit_;
    readingsValid = readingsValid_;
    billValid = billValid_;
    update();
}

// Scales the stored power down by 1000: 1500 shows as "1.500".
QString EnergyMeterBasicItem::powerText() const
{
    return readingsValid ? QString::asprintf("%.3f", double(power / 1000)) : tr("...");
}

QString EnergyMeterBasicItem::voltageText() const
{
    return readingsValid ? QString::asprintf("%.1fV", double(voltage)) : tr("...");
}

QString EnergyMeterBasicItem::currentText() const
{
    return readingsValid ? QString::asprintf("%.1fA", double(current)) : tr("...");
}

// Depends on its own flag, so the bill can show dots beside valid readings. With 0.25 and unit "$"
// the text is "0.250$/H".
QString EnergyMeterBasicItem::billText() const
{
    if (!billValid)
        return tr("...");
    return QString::asprintf("%.3f", double(bill)) + unit + "/H";
}

// Centred horizontally at the top edge, at most 240 across: a 480 x 320 widget gives x 120 and
// size 240.
QRect EnergyMeterBasicItem::ringRect() const
{
    const int d = qMin(height(), 240);
    return QRect((width() - d) / 2, 0, d, d);
}

// Inset by 20 on every side. The fixed y of 20 holds only while ringRect starts at y 0.
QRect EnergyMeterBasicItem::innerRect() const
{
    const QRect r = ringRect();
    return QRect(r.x() + 20, 20, r.width() - 40, r.height() - 40);
}

// Counted up from the bottom edge. Integer division may leave up to two pixels unused at the
// right: width 500 gives cells of 166.
QRect EnergyMeterBasicItem::captionRect(int cell) const
{
    const int w = width() / 3;
    return QRect(cell * w, (height() - 1) - 70, w, 30);
}

// Starts 30 below the caption's top, which is the caption's height, so the two rows touch without
// overlapping.
QRect EnergyMeterBasicItem::valueRect(int cell) const
{
    const int w = width() / 3;
    return QRect(cell * w, (height() - 1) - 40, w, 30);
}

void EnergyMeterBasicItem::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRect r1 = ringRect();
        const QRectF r2 = innerRect();

        painter.setPen(Qt::NoPen);
        painter.setBrush(ItemColors::kRingBase);
        painter.drawEllipse(r1);

        // Drawn over the base disc, which shows through where the alpha drops to 150 halfway
        // round. Equal colours at 0 and 1 avoid a visible seam.
        QConicalGradient gradient((width() - 1) / 2, (height() - 1) / 2, 0);
        gradient.setColorAt(0, kRing);
        gradient.setColorAt(0.5, QColor(kRing.red(), kRing.green(), kRing.blue(), 150));
        gradient.setColorAt(1, kRing);
        painter.setBrush(gradient);
        // Angles are in sixteenths of a degree: start -270, span 360, a full turn.
        painter.drawPie(r1, -4320, 5760);

        // Covers the middle, leaving a ring 20 wide.
        painter.setBrush(kInnerDisc);
        painter.drawEllipse(r2);

        const QImage icon(tr(":/myImages/png/icon-energy meter.png"));
        if (!icon.isNull())
            painter.drawImage(QRect(int(r2.x() + (r2.width() - 36) * 0.5), int(r2.y() + 20), 36, 36), icon);

        painter.setBrush(Qt::NoBrush);
        const QRect disc(int(r2.x()), int(r2.y()), int(r2.width()), int(r2.height()));
        drawCell(painter, disc, powerText(), Material::FontH4, Qt::white);
        // The lower half of the disc, so the unit sits below the power value centred in the whole
        // disc.
        const QRect unitRect(int(r2.x()), int(r2.y() + r2.height() * 0.5), int(r2.width()),
                             int(r2.height() * 0.5));
        drawCell(painter, unitRect, tr("KWH"), Material::FontH5, kCaption);

        // Both arrays are indexed by cell number, so their order must match.
        const QString captions[3] = {tr("VOLTAGE"), tr("CURRENT"), tr("ELECT.BILL")};
        const QString values[3] = {voltageText(), currentText(), billText()};
        for (int i = 0; i < 3; ++i) {
            drawCell(painter, captionRect(i), captions[i], Material::FontBody1, kCaption);
            drawCell(painter, valueRect(i), values[i], Material::FontH6, Qt::white);
        }
    }
    // Called after the block so that the painter on this widget has already ended.
    QWidget::paintEvent(event);
}
