/*
 * Shows four tiles in a column and returns the chosen one through value. initDlgCtrl builds the
 * tiles according to kind, a tile's signalsEdit reaches slotsEdit, and that stores the value and
 * accepts the dialog. exec normally just runs the dialog, but a queued answer makes it press a
 * tile or the close icon by itself.
 */
#include "ModeSpeedSelectDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QTimer>

#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialTheme.h"
#include "shell/ModeSpeedItem.h"
#include "shell/RoundedBackground.h"

namespace Ui {

// The dialog's empty form.
class ModeSpeedSelectDlg
{
public:
    void setupUi(QDialog* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("ModeSpeedSelectDlg"));
        dialog->resize(400, 300);
        dialog->setWindowTitle(QCoreApplication::translate("ModeSpeedSelectDlg", "Dialog"));
        QMetaObject::connectSlotsByName(dialog);
    }
};

} // namespace Ui

// Shared by all instances and consumed first in, first out, one entry per exec().
QList<int> ModeSpeedSelectDlg::answers;

ModeSpeedSelectDlg::ModeSpeedSelectDlg(QWidget* parent)
    : MyDialog(parent), value(0), kind(0), ui(new Ui::ModeSpeedSelectDlg)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::FramelessWindowHint);
    setAutoFillBackground(false); // the corners outside the rounded background stay clear

    pushButtonClose = new QtMaterialIconButton(QtMaterialTheme::icon("navigation", "close"), this);
    pushButtonClose->setColor(Qt::white);
    connect(pushButtonClose, &QtMaterialIconButton::clicked, this, &ModeSpeedSelectDlg::close);

    groupBox = new QtMaterialGroupBox("", nullptr);
    groupBox->setStyleSheet("QGroupBox{border:none;}");

    auto* canvas = new QtMaterialCanvas(this);
    canvas->setBackgroundColor(QColor(31, 41, 51));
    canvas->setWidget(groupBox);
    canvas->setWidgetResizable(true);

    auto* layout = new QGridLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(pushButtonClose, 0, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(canvas, 1, 0);
    layout->setRowStretch(1, 1);
    setLayout(layout);

    // Replaces the 400 x 300 size given by setupUi.
    setFixedSize(120, 400);
}

ModeSpeedSelectDlg::~ModeSpeedSelectDlg()
{
    // The form is a plain class outside the QObject tree, so no parent deletes it.
    delete ui;
}

// Call it once, after kind is set: kind is read only here, and each call appends four more tiles
// to m_tiles.
void ModeSpeedSelectDlg::initDlgCtrl()
{
    struct Choice {
        int value;
        const char* caption;
    };
    // The order is the one shown, while the number is what the dialog returns: Auto is 3 as a mode
    // but 0 as a speed.
    static const Choice modes[] = {{3, "Auto"}, {0, "Cool"}, {1, "Heat"}, {2, "Fan"}};
    static const Choice speeds[] = {{0, "Auto"}, {3, "Low"}, {2, "Med"}, {1, "High"}};
    const Choice* choices = kind == 1 ? speeds : modes;

    auto* layout = new QGridLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    for (int row = 0; row < 4; ++row) {
        auto* tile = new ModeSpeedItem(kind == 1 ? 1 : 0, choices[row].value, tr(choices[row].caption), nullptr);
        connect(tile, &ModeSpeedItem::signalsEdit, this, &ModeSpeedSelectDlg::slotsEdit);
        layout->addWidget(tile, row, 0);
        m_tiles.append(tile);
    }
    layout->setRowStretch(4, 1);
    groupBox->setLayout(layout);
}

void ModeSpeedSelectDlg::slotsEdit(int v)
{
    // Stored before accept(), so the caller finds it once exec() returns.
    value = v;
    accept();
}

void ModeSpeedSelectDlg::answerNext(int v)
{
    answers.append(v);
}

void ModeSpeedSelectDlg::clearAnswers()
{
    answers.clear();
}

int ModeSpeedSelectDlg::exec()
{
    if (!answers.isEmpty()) {
        const int answer = answers.takeFirst();
        // The zero timer fires only inside the event loop started by MyDialog::exec() below, when
        // the dialog is already running. With `this` as context, the call is dropped if the dialog
        // is destroyed first.
        QTimer::singleShot(0, this, [this, answer] {
            for (ModeSpeedItem* tile : qAsConst(m_tiles)) {
                // What a press of the tile emits.
                if (tile->value() == answer) {
                    emit tile->signalsEdit(tile->value());
                    break;
                }
            }
            // A matching tile has already accepted and hidden the dialog; still being visible
            // means no tile had the value, as with -1.
            if (isVisible())
                pushButtonClose->click();
        });
    }
    return MyDialog::exec();
}

void ModeSpeedSelectDlg::paintEvent(QPaintEvent* event)
{
    paintRoundedBackground(this, QColor(31, 41, 51));
    MyDialog::paintEvent(event);
}
