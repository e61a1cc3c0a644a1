/*
 * Lets the user choose a light's colour with sliders or a colour wheel and keeps the two in step.
 * The constructor builds the slider rows that fit the light's type and colours the wheel from the
 * record; a timer then has initDlgCtrl put the record's values in the sliders. A slider change
 * goes through valueChanged to its label and the wheel, and a drag on the wheel goes through
 * colorChanged to the sliders. The sliders hold the working values: pressing the wheel's disc
 * makes colorSelected scale them back into selectedLight and accept.
 */
#include "items/ColorSelectDlg.h"

#include <QGridLayout>
#include <QTimer>

#include "items/ColorPickerCtrl.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialTheme.h"
#include "shell/ColorConversions.h"
#include "shell/RoundedBackground.h"
#include "shell/SliderCtrl.h"

namespace
{
constexpr int kChannelRows = 2; // colour light of red, green, blue (white) rows
constexpr int kHsb = 6;         // colour light by hue, saturation, brightness

QColor fromHsl(float hue, float saturation, float lightness)
{
    unsigned char r = 0, g = 0, b = 0;
    HSL2RGB(hue, saturation, lightness, &r, &g, &b);
    return QColor(r, g, b);
}
} // namespace

ColorSelectDlg::ColorSelectDlg(light record, QWidget* parent) : MyDialog(parent), selectedLight(record)
{
    initTimer = new QTimer(this);
    if (objectName().isEmpty())
        setObjectName("ColorSelectDlg");
    setWindowTitle("Dialog");
    resize(400, 300);
    setWindowFlags(Qt::FramelessWindowHint);
    // With a translucent window Qt fills no background, so paintEvent has to draw it.
    setAttribute(Qt::WA_TranslucentBackground);

    pushButtonClose = new QtMaterialIconButton(QtMaterialTheme::icon("navigation", "close"), this);
    pushButtonClose->setColor(Qt::white);
    connect(pushButtonClose, &QtMaterialIconButton::clicked, this, &ColorSelectDlg::close);
    labelTitle = new QtMaterialLabel(tr("RGB Selection"), this);
    labelName = new QtMaterialLabel(QString::fromUtf8(selectedLight.light_remark), this);
    colorPicker = new ColorPickerCtrl(this);
    connect(colorPicker, &ColorPickerCtrl::colorChanged, this, &ColorSelectDlg::colorChanged);
    connect(colorPicker, &ColorPickerCtrl::colorSelected, this, &ColorSelectDlg::colorSelected);

    // Must exist before the first addSliderRow, which adds its widgets here.
    sliderGrid = new QGridLayout;
    sliderGrid->setSpacing(20);
    const int* b = selectedLight.brightness;
    if (selectedLight.light_type == kHsb) {
        // The record keeps brightness first, then hue, then saturation. Brightness is a percentage
        // and lightness runs to 120, so 50 gives 60.
        colorPicker->setColor(fromHsl(float(b[1]), float(b[2]), b[0] * 120 / 100.0f));
        sliderHue = addSliderRow(0, tr("Hue"), 240, &labelHue);
        sliderSaturation = addSliderRow(1, tr("Saturation"), 240, &labelSaturation);
        sliderBrightness = addSliderRow(2, tr("Brightness"), 100, &labelBrightness);
        sliderGrid->setRowStretch(3, 1);
    } else if (selectedLight.light_type == kChannelRows) {
        // The record holds percentages, the wheel takes 0 to 255; integer division rounds down, so
        // 50 gives 127.
        colorPicker->setColor(QColor(b[0] * 255 / 100, b[1] * 255 / 100, b[2] * 255 / 100));
        sliderRed = addSliderRow(0, tr("Red"), 255, &labelRed);
        sliderGreen = addSliderRow(1, tr("Green"), 255, &labelGreen);
        sliderBlue = addSliderRow(2, tr("Blue"), 255, &labelBlue);
        if (hasWhiteRow()) {
            sliderWhite = addSliderRow(3, tr("White"), 100, &labelWhite);
            sliderGrid->setRowStretch(4, 1);
        } else {
            sliderGrid->setRowStretch(3, 1);
        }
    }

    auto* titleGrid = new QGridLayout;
    titleGrid->setSizeConstraint(QLayout::SetNoConstraint);
    titleGrid->addWidget(labelTitle, 0, 0, Qt::AlignCenter);
    titleGrid->addWidget(pushButtonClose, 0, 1, Qt::AlignRight | Qt::AlignTop);
    titleGrid->setColumnStretch(0, 1);
    titleGrid->setRowStretch(1, 1);

    auto* mainGrid = new QGridLayout(this);
    mainGrid->setSizeConstraint(QLayout::SetNoConstraint);
    mainGrid->addLayout(titleGrid, 0, 0);
    mainGrid->addWidget(labelName, 1, 0);
    mainGrid->addWidget(colorPicker, 2, 0);
    mainGrid->addLayout(sliderGrid, 3, 0);
    mainGrid->setRowStretch(2, 1);

    setMinimumSize(800, 600);
    // Shown before the caller's exec, so it must already be modal when it appears.
    setWindowModality(Qt::ApplicationModal);
    showFullScreen();
    connect(initTimer, &QTimer::timeout, this, &ColorSelectDlg::initDlgCtrl);
    // The timer repeats by default; initDlgCtrl stops it, so the sliders are filled once.
    initTimer->start(100);
}

ColorSelectDlg::~ColorSelectDlg() = default;

// White is the fourth channel and counts as present only when its subnet, device and channel are
// all above zero.
bool ColorSelectDlg::hasWhiteRow() const
{
    return selectedLight.subnet_id[3] > 0 && selectedLight.device_id[3] > 0 && selectedLight.channel[3] > 0;
}

SliderCtrl* ColorSelectDlg::addSliderRow(int row, const QString& caption, int maximum, QtMaterialLabel** valueLabel)
{
    auto* slider = new SliderCtrl(this);
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(0, maximum);
    *valueLabel = new QtMaterialLabel("0", this);
    sliderGrid->addWidget(new QtMaterialLabel(caption, this), row, 0);
    sliderGrid->addWidget(slider, row, 1);
    sliderGrid->addWidget(*valueLabel, row, 2);
    connect(slider, &SliderCtrl::valueChanged, this, &ColorSelectDlg::valueChanged);
    return slider;
}

// Rows the light's type lacks are pairs of nulls. An unknown slider gives null, which valueChanged
// uses to ignore a call that no row's slider made.
QtMaterialLabel* ColorSelectDlg::valueLabelOf(SliderCtrl* slider) const
{
    if (!slider)
        return nullptr;
    const QList<QPair<SliderCtrl*, QtMaterialLabel*>> rows = {
        {sliderHue, labelHue},   {sliderSaturation, labelSaturation}, {sliderBrightness, labelBrightness},
        {sliderRed, labelRed},   {sliderGreen, labelGreen},           {sliderBlue, labelBlue},
        {sliderWhite, labelWhite}};
    for (const auto& row : rows)
        if (row.first == slider)
            return row.second;
    return nullptr;
}

// Reads all three sliders, so it may be called only for a light of type kHsb; elsewhere they are
// null.
QColor ColorSelectDlg::hsbColor() const
{
    return fromHsl(float(sliderHue->value()), float(sliderSaturation->value()),
                   sliderBrightness->value() * 120 / 100.0f);
}

// The sliders are set one by one, and each change signalled recolours the wheel from all three, so
// the wheel has the record's colour only after the last.
void ColorSelectDlg::initDlgCtrl()
{
    initTimer->stop();
    const int* b = selectedLight.brightness;
    if (selectedLight.light_type == kHsb) {
        sliderHue->setValue(b[1]);
        sliderSaturation->setValue(b[2]);
        sliderBrightness->setValue(b[0]);
    } else if (selectedLight.light_type == kChannelRows) {
        sliderRed->setValue(b[0] * 255 / 100);
        sliderGreen->setValue(b[1] * 255 / 100);
        sliderBlue->setValue(b[2] * 255 / 100);
        if (sliderWhite)
            sliderWhite->setValue(b[3]);
    }
}

// Relies on sender(), so it does its work only when a slider's signal calls it. The white slider
// matches neither colour branch: its label changes and the wheel stays as it is.
void ColorSelectDlg::valueChanged(int value)
{
    auto* slider = qobject_cast<SliderCtrl*>(sender());
    QtMaterialLabel* label = valueLabelOf(slider);
    if (!label)
        return;
    if (slider == sliderRed || slider == sliderGreen || slider == sliderBlue)
        colorPicker->setColor(QColor(sliderRed->value(), sliderGreen->value(), sliderBlue->value()));
    else if (slider == sliderHue || slider == sliderSaturation || slider == sliderBrightness)
        colorPicker->setColor(hsbColor());
    label->setText(QString::asprintf("%d", value));
}

// Leaves the white slider alone, as the wheel's colour carries no white part. While the user
// drags, the wheel ignores the setColor calls these slider changes cause, so half-updated sliders
// cannot alter its colour.
void ColorSelectDlg::colorChanged(QColor color)
{
    if (selectedLight.light_type == kHsb) {
        float h = 0, s = 0, l = 0;
        RGB2HSL(quint8(color.red()), quint8(color.green()), quint8(color.blue()), &h, &s, &l);
        sliderHue->setValue(int(h));
        sliderSaturation->setValue(int(s));
        // Reverses the scaling in hsbColor: lightness 60 gives brightness 50.
        sliderBrightness->setValue(int(l * 100 / 120));
    } else if (selectedLight.light_type == kChannelRows) {
        sliderRed->setValue(color.red());
        sliderGreen->setValue(color.green());
        sliderBlue->setValue(color.blue());
    }
}

// Writes the result before accept(), since the caller reads selectedLight once the dialog has
// ended. Closing by the button skips this, so the record keeps its values.
void ColorSelectDlg::colorSelected()
{
    int* b = selectedLight.brightness;
    if (selectedLight.light_type == kHsb) {
        b[0] = sliderBrightness->value();
        b[1] = sliderHue->value();
        b[2] = sliderSaturation->value();
    } else if (selectedLight.light_type == kChannelRows) {
        // Back from 0 to 255 to a percentage, rounded down: 255 gives 100 and 128 gives 50.
        b[0] = sliderRed->value() * 100 / 255;
        b[1] = sliderGreen->value() * 100 / 255;
        b[2] = sliderBlue->value() * 100 / 255;
        if (sliderWhite)
            b[3] = sliderWhite->value();
    }
    accept();
}

void ColorSelectDlg::paintEvent(QPaintEvent*)
{
    paintRoundedBackground(this, QColor(31, 41, 51));
}
