/*
 * Builds the frame and form of a message dialog, fits it to the screen and fills it from a record.
 * The constructor creates the widgets without placing them; a subclass then makes its buttons and
 * calls layOutDialog, which puts the form in a canvas between the title and the buttons. Showing
 * the dialog passes through setVisible, which sizes it before it appears. showRecord fills the
 * fields and gets the picture's path from the subclass.
 */
#include "messages/MessageFormDlg.h"

#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialTheme.h"
#include "messages/MessageForm.h"
#include "messages/MessageLookups.h"
#include "shell/RoundedBackground.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QScreen>

MessageFormDlg::MessageFormDlg(const QString& title, int pictureSide, QWidget* parent)
    : MyDialog(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    // Lets the corners outside the rounded background show what is behind the window.
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(kMinimumWidth, kMinimumHeight);

    pushButtonClose = new QtMaterialIconButton(QtMaterialTheme::icon("navigation", "close"), this);
    pushButtonClose->setColor(Qt::white);
    connect(pushButtonClose, &QtMaterialIconButton::clicked, this, &MessageFormDlg::close);

    labelTitle = new QtMaterialLabel(title, Material::FontH6, this);

    const MessageFormFields fields = createMessageFormFields(this, pictureSide);
    labelPicture = fields.picture;
    lineEditRecvTime = fields.recvTime;
    lineEditRoom = fields.room;
    lineEditPanel = fields.panel;
    lineEditMessage = fields.message;
    comboBoxStatus = fields.status;
    lineEditRemark = fields.remark;
}

void MessageFormDlg::layOutDialog(const QList<QtMaterialFlatButton*>& buttons,
                                  const QList<QPair<QString, QWidget*>>& extraRows)
{
    // The values are matched to the members by position. Five of them are line edits, so swapping
    // two would still compile but put them under the wrong captions.
    const MessageFormFields fields{labelPicture, lineEditRecvTime, lineEditRoom, lineEditPanel,
                                   lineEditMessage, comboBoxStatus, lineEditRemark};
    QGridLayout* form = messageFormLayout(this, fields, extraRows);
    QWidget* body = new QWidget();
    body->setLayout(form);
    canvasForm = new QtMaterialCanvas(this);
    canvasForm->setBackgroundColor(QColor(31, 41, 51));
    canvasForm->setWidget(body);
    canvasForm->setWidgetResizable(true);
    // The canvas paints the dialog's colour behind the form.
    body->setAutoFillBackground(false);

    QHBoxLayout* buttonRow = new QHBoxLayout();
    buttonRow->setSizeConstraint(QLayout::SetNoConstraint);
    for (QtMaterialFlatButton* button : buttons)
        buttonRow->addWidget(button);

    QGridLayout* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setSpacing(20);
    layout->addWidget(pushButtonClose, 0, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(labelTitle, 1, 0, Qt::AlignCenter);
    layout->addWidget(canvasForm, 2, 0);
    layout->addLayout(buttonRow, 3, 0);
    // Spare height goes to the form, so the title and the buttons keep theirs.
    layout->setRowStretch(2, 1);
}

void MessageFormDlg::setVisible(bool visible)
{
    // Only the change from hidden to shown fits the dialog; showing it again while visible keeps
    // its present place and size.
    if (visible && !isVisible())
        fitToScreen();
    MyDialog::setVisible(visible);
}

// As large as the whole form needs, but no larger than the area, and no smaller than the
// minimum size unless the area is; centred in the area.
void MessageFormDlg::fitToScreen()
{
    QRect area = screenArea;
    if (area.isEmpty()) {
        QScreen* shownOn = screen();
        if (!shownOn)
            return;
        area = shownOn->availableGeometry();
    }
    // The style has to be applied before the size hints are read, as it can change fonts and
    // margins.
    ensurePolished();
    // The constructor's minimum is lowered on a small screen, as it would otherwise override the
    // geometry set below: an area of 1024 x 560 gives a minimum of 800 x 560.
    const QSize least = QSize(kMinimumWidth, kMinimumHeight).boundedTo(area.size());
    setMinimumSize(least);
    setMaximumSize(area.size());
    // The dialog's hint counts the canvas at the canvas's own hint, so what the form needs beyond
    // that is added. With a form 900 high and a canvas hint of 400, 500 is added; a smaller form
    // takes nothing away.
    QSize wanted = sizeHint();
    if (canvasForm)
        wanted += (canvasForm->widget()->sizeHint() - canvasForm->sizeHint()).expandedTo(QSize(0, 0));
    const QSize size = wanted.expandedTo(least).boundedTo(area.size());
    setGeometry(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
                size.width(), size.height());
}

void MessageFormDlg::showRecord(const messageRecord& record)
{
    // Time and remark come from the record itself, so they are shown even when the lookup finds
    // nothing.
    lineEditRecvTime->setText(QString::fromUtf8(record.recv_time));
    lineEditRemark->setText(QString::fromUtf8(record.message_log_remark));
    const MessageTexts texts = lookupMessageTexts(record);
    if (!texts.exists)
        return;
    const QPixmap picture(picturePath(texts.iconName));
    if (picture.isNull())
        labelPicture->clear();
    else
        labelPicture->setPixmap(picture);
    lineEditRoom->setText(texts.roomText);
    lineEditPanel->setText(texts.panelName);
    lineEditMessage->setText(texts.messageName);
    const int index = comboBoxStatus->findText(texts.statusName);
    if (index >= 0)
        comboBoxStatus->setCurrentIndex(index);
}

void MessageFormDlg::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    paintRoundedBackground(this, QColor(31, 41, 51));
}
