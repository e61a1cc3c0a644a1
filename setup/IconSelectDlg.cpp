/*
 * Offers the pictures of one family as tiles and returns the name of the pressed one. The family
 * number has to be set before initDlgCtrl(), which builds the tiles; exec() then runs the dialog,
 * and pick() performs these steps in order. A tile's signal ends in slotsIconEdit(), which stores
 * the name and accepts. A static queue of answers, shared by all pickers, lets exec() press a tile
 * by itself.
 */
#include "setup/IconSelectDlg.h"

#include <QGridLayout>
#include <QTimer>

#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialTheme.h"
#include "shell/ManagerItem.h"
#include "shell/RoundedBackground.h"
#include "shell/TileGrid.h"

QStringList IconSelectDlg::answers;

namespace {

// One picture family: the pattern of its names, how many there are, and the size and kind given to
// each ManagerItem. The pattern goes to asprintf() with a single int, so it must hold exactly one
// integer conversion.
struct IconFamily
{
    const char* format;
    int count;
    int width;
    int height;
    int kind;
};

// Some patterns pad the number and some do not: light picture 1 is "light_01_on", but mood picture
// 1 is "moods_1". The names must match the pictures exactly, and count must not exceed the highest
// number available.
IconFamily familyOf(int iconType)
{
    switch (iconType) {
    case 1: return {"3d_view_%02d", 8, 300, 160, 2};
    case 2: return {"message_%02d", 11, 192, 192, 3};
    case 3: return {"light_%02d_on", 52, 192, 192, 4};
    case 4: return {"sensor_%02d", 9, 192, 192, 7};
    case 5: return {"moods_%d", 23, 300, 160, 9};
    case 6: return {"bms_%02d", 5, 192, 192, 12};
    default: return {"room_%d", 52, 300, 160, 1};
    }
}

const QColor kBackground(0x1F, 0x29, 0x33);

} // namespace

IconSelectDlg::IconSelectDlg(QWidget* parent) : MyDialog(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::FramelessWindowHint);

    pushButtonClose = new QtMaterialIconButton(QtMaterialTheme::icon("navigation", "close"), this);
    pushButtonClose->setColor(Qt::white);
    connect(pushButtonClose, &QtMaterialIconButton::clicked, this, &IconSelectDlg::close);

    groupBox = new QtMaterialGroupBox("", nullptr);
    groupBox->setStyleSheet("QGroupBox{border:none;}");

    auto* canvas = new QtMaterialCanvas(this);
    canvas->setBackgroundColor(kBackground);
    canvas->setWidget(groupBox);
    canvas->setWidgetResizable(true);

    auto* frame = new QGridLayout(this);
    frame->setSizeConstraint(QLayout::SetNoConstraint);
    frame->setSpacing(20);
    frame->addWidget(pushButtonClose, 0, 0, Qt::AlignRight | Qt::AlignTop);
    frame->addWidget(canvas, 1, 0);
    frame->setRowStretch(1, 1);

    setMinimumSize(800, 600);
}

IconSelectDlg::~IconSelectDlg() = default;

QStringList IconSelectDlg::iconNames(int iconType)
{
    const IconFamily family = familyOf(iconType);
    QStringList names;
    // Numbering starts at 1, so the sensor family runs from "sensor_01" to "sensor_09".
    for (int n = 1; n <= family.count; ++n)
        names << QString::asprintf(family.format, n);
    return names;
}

void IconSelectDlg::initDlgCtrl()
{
    const IconFamily family = familyOf(iconType);
    // The columns follow from the dialog's width at this moment; the minimum size set in the
    // constructor keeps it at 800 or more even before the dialog is shown.
    const TileGrid geometry = tileGridFor(width(), family.width);
    if (!m_grid) {
        m_grid = new QGridLayout;
        m_grid->setHorizontalSpacing(geometry.spacing);
        m_grid->setVerticalSpacing(20);
        groupBox->setLayout(m_grid);
    }
    // A repeated call replaces the tiles but keeps the grid. deleteLater() lets an old tile live
    // until control is back in the event loop, so a rebuild may start from that tile's own signal.
    for (ManagerItem* tile : qAsConst(m_tiles)) {
        m_grid->removeWidget(tile);
        tile->deleteLater();
    }
    m_tiles.clear();

    QList<QWidget*> placed;
    for (const QString& name : iconNames(iconType)) {
        auto* tile = new ManagerItem(family.kind, 0, QString(), name, false, kBackground, family.width,
                                     family.height, nullptr);
        connect(tile, &ManagerItem::signalsIconEdit, this, &IconSelectDlg::slotsIconEdit);
        m_tiles.append(tile);
        placed.append(tile);
    }
    placeTiles(m_grid, placed, geometry.columns);
}

void IconSelectDlg::slotsIconEdit(QString name)
{
    iconName = name;
    accept();
}

void IconSelectDlg::answerNext(const QString& name)
{
    answers.append(name);
}

void IconSelectDlg::clearAnswers()
{
    answers.clear();
}

int IconSelectDlg::exec()
{
    // The answer is taken off the queue before the loop starts, so a picker opened later gets the
    // next one. The zero timer fires only once the dialog's event loop is running, and it is
    // dropped if the dialog is destroyed first.
    if (!answers.isEmpty()) {
        const QString name = answers.takeFirst();
        QTimer::singleShot(0, this, [this, name] { press(name); });
    }
    return MyDialog::exec();
}

void IconSelectDlg::press(const QString& name)
{
    for (ManagerItem* tile : qAsConst(m_tiles)) {
        if (tile->getIconName() != name)
            continue;
        emit tile->signalsPressed();
        return;
    }
    // Reached when no tile has the name, which includes an empty name; the dialog then closes as
    // rejected.
    pushButtonClose->click();
}

void IconSelectDlg::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    paintRoundedBackground(this, kBackground);
}

// Leaves chosen unchanged when the picker is closed, so the caller's present picture survives a
// cancel.
bool IconSelectDlg::pick(int iconType, QString& chosen)
{
    IconSelectDlg picker(nullptr);
    picker.iconType = iconType;
    picker.initDlgCtrl();
    if (picker.exec() != QDialog::Accepted)
        return false;
    chosen = picker.iconName;
    return true;
}
