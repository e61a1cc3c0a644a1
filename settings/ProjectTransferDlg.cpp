/*
 * Builds the frame that the transfer dialogs share and turns a hide into the end of their
 * transfer. A derived constructor has to call addHeader and addButtons before layOut, because
 * topRows places the widgets those two create. layOut then puts the dialog's own widget or layout
 * into grid row 3, between the rows of topRows and bottomRows. When the dialog is closed,
 * hideEvent hands over to the derived cancelTransfer.
 */
#include "settings/ProjectTransferDlg.h"

#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialTheme.h"
#include "shell/RoundedBackground.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>

ProjectTransferDlg::ProjectTransferDlg(QWidget* parent) : MyDialog(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::FramelessWindowHint);
}

void ProjectTransferDlg::addHeader(const QString& picture, const QString& tip)
{
    labelPicture = new QLabel(this);
    labelPicture->setFixedSize(40, 40);
    labelPicture->setScaledContents(true);
    labelPicture->setPixmap(QPixmap(picture));

    labelTip = new QtMaterialLabel(tip, this);
    labelPercent = new QtMaterialLabel("", Material::FontOverline, this);
}

// Each button is stored twice: through the reference in the derived dialog's own pointer, for its
// connections and access, and in m_first or m_second, which topRows lays out.
void ProjectTransferDlg::addButtons(const QString& firstText, QtMaterialFlatButton*& first,
                                    const QString& secondText, QtMaterialFlatButton*& second)
{
    pushButtonClose = new QtMaterialIconButton(QtMaterialTheme::icon("navigation", "close"), this);
    pushButtonClose->setColor(Qt::white);
    connect(pushButtonClose, &QtMaterialIconButton::clicked, this, &ProjectTransferDlg::close);

    first = m_first = new QtMaterialFlatButton(firstText, Material::RaisedPrimaryPreset, this);
    m_first->setBackgroundColor(QColor(227, 81, 81));
    second = m_second = new QtMaterialFlatButton(secondText, Material::RaisedPrimaryPreset, this);
}

// The button row is only filled here; it joins the grid in bottomRows, so the two must run as a
// pair.
QGridLayout* ProjectTransferDlg::topRows()
{
    m_buttons = new QHBoxLayout();
    m_buttons->setSpacing(20);
    m_buttons->addWidget(m_first);
    m_buttons->addWidget(m_second);

    QGridLayout* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setSpacing(20);
    layout->addWidget(labelPercent, 0, 0, Qt::AlignLeft);
    layout->addWidget(pushButtonClose, 0, 1, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(labelPicture, 1, 0, 1, 2, Qt::AlignCenter);
    layout->addWidget(labelTip, 2, 0, 1, 2, Qt::AlignCenter);
    return layout;
}

void ProjectTransferDlg::bottomRows(QGridLayout* layout)
{
    layout->addLayout(m_buttons, 4, 0, 1, 2);
    // The empty row 5 takes the spare height, which keeps rows 0 to 4 from spreading apart.
    layout->setRowStretch(5, 1);

    // The minimum width set next is larger than 400, so the dialog ends up 480 wide.
    resize(400, 300);
    setMinimumWidth(480);
}

void ProjectTransferDlg::layOut(QWidget* middle)
{
    QGridLayout* layout = topRows();
    layout->addWidget(middle, 3, 0, 1, 2);
    bottomRows(layout);
}

void ProjectTransferDlg::layOut(QLayout* middle)
{
    QGridLayout* layout = topRows();
    layout->addLayout(middle, 3, 0, 1, 2);
    bottomRows(layout);
}

void ProjectTransferDlg::slotsReplyPercent(int percent)
{
    labelPercent->setText(QString::asprintf("%d%%", percent));
}

// Closing hides the window too, so this runs at the end of a dialog that never started a transfer;
// cancelTransfer must cope with nothing running.
void ProjectTransferDlg::hideEvent(QHideEvent* event)
{
    MyDialog::hideEvent(event);
    // A window the system hides (minimised) is still open.
    if (!event->spontaneous())
        cancelTransfer();
}

void ProjectTransferDlg::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    paintRoundedBackground(this, QColor(31, 41, 51));
}
