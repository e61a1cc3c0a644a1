/*
 * Builds the frame shared by the chooser dialogs: a close icon above a canvas that holds the rows.
 * Subclasses hand their widgets to setRows(), which can be called again to replace the list.
 */
#include "settings/ChooserDlg.h"

#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialTheme.h"
#include "shell/RoundedBackground.h"

#include <QGridLayout>

ChooserDlg::ChooserDlg(QWidget* parent) : MyDialog(parent)
{
    // The window itself stays see-through, so paintEvent() has to supply the visible background.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::FramelessWindowHint);

    pushButtonClose = new QtMaterialIconButton(QtMaterialTheme::icon("navigation", "close"), this);
    pushButtonClose->setColor(Qt::white);
    connect(pushButtonClose, &QtMaterialIconButton::clicked, this, &ChooserDlg::close);

    groupBox = new QtMaterialGroupBox("", nullptr);
    groupBox->setStyleSheet("QGroupBox{border:none;}");

    QtMaterialCanvas* canvas = new QtMaterialCanvas(this);
    canvas->setBackgroundColor(QColor(31, 41, 51));
    canvas->setWidget(groupBox);
    canvas->setWidgetResizable(true);

    frame = new QGridLayout(this);
    frame->setSizeConstraint(QLayout::SetNoConstraint);
    frame->addWidget(pushButtonClose, 0, 0, Qt::AlignRight | Qt::AlignTop);
    frame->addWidget(canvas, 1, 0);
    frame->setRowStretch(1, 1);
}

ChooserDlg::~ChooserDlg() = default;

// Takes over the row widgets, which become children of the group box. Earlier rows are deleted at
// once, so do not call this from a signal of a row being replaced. markedRow is stored unchecked.
void ChooserDlg::setRows(const QList<QWidget*>& rows, int markedRow)
{
    if (QLayout* old = groupBox->layout()) {
        while (QLayoutItem* item = old->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        // The old layout must go first, because Qt refuses a second layout on the same widget.
        delete old;
    }
    QGridLayout* grid = new QGridLayout();
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    for (int row = 0; row < rows.size(); ++row)
        grid->addWidget(rows.at(row), row, 0);
    // The empty row after the last one takes the spare height: three rows fill 0 to 2 and row 3
    // stretches, which keeps them at the top.
    grid->setRowStretch(rows.size(), 1);
    groupBox->setLayout(grid);
    marked = markedRow;
}

void ChooserDlg::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    paintRoundedBackground(this, QColor(31, 41, 51));
}
