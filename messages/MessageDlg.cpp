#include "messages/MessageDlg.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialTheme.h"
#include "messages/MessageForm.h"
#include "messages/MessageLookups.h"
#include "store/ProjectList.h"
#include "store/StoreGlobals.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>

#include <cstring>
#include "shell/RoundedBackground.h"

MessageDlg::MessageDlg(QWidget* parent)
    : MyDialog(parent)
{
    std::memset(&record, 0, sizeof(record));
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(800, 600);

    pushButtonClose = new QtMaterialIconButton(QtMaterialTheme::icon("navigation", "close"), this);
    pushButtonClose->setColor(Qt::white);
    connect(pushButtonClose, &QtMaterialIconButton::clicked, this, &MessageDlg::close);

    labelTitle = new QtMaterialLabel(tr("Edit Message"), Material::FontH6, this);

    const MessageFormFields fields = createMessageFormFields(this, 96);
    labelPicture = fields.picture;
    lineEditRecvTime = fields.recvTime;
    lineEditRoom = fields.room;
    lineEditPanel = fields.panel;
    lineEditMessage = fields.message;
    comboBoxStatus = fields.status;
    lineEditRemark = fields.remark;

    pushButtonOk = new QtMaterialFlatButton(tr("Ok"), Material::RaisedPrimaryPreset, this);
    pushButtonCancel = new QtMaterialFlatButton(tr("Cancel"), Material::RaisedPrimaryPreset, this);
    connect(pushButtonOk, &QtMaterialFlatButton::clicked, this, &MessageDlg::pushButtonOk_clicked);
    connect(pushButtonCancel, &QtMaterialFlatButton::clicked, this, &MessageDlg::close);

    QGridLayout* form = messageFormLayout(this, fields);

    QHBoxLayout* buttons = new QHBoxLayout();
    buttons->setSizeConstraint(QLayout::SetNoConstraint);
    buttons->addWidget(pushButtonOk);
    buttons->addWidget(pushButtonCancel);

    QGridLayout* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setSpacing(20);
    layout->addWidget(pushButtonClose, 0, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(labelTitle, 1, 0, Qt::AlignCenter);
    layout->addLayout(form, 2, 0);
    layout->addLayout(buttons, 3, 0);
    layout->setRowStretch(4, 1);
}

MessageDlg::~MessageDlg() = default;

void MessageDlg::initDlgCtrl()
{
    initializing = true;
    lineEditRecvTime->setText(QString::fromUtf8(record.recv_time));
    lineEditRemark->setText(QString::fromUtf8(record.message_log_remark));

    const MessageTexts texts = lookupMessageTexts(record);
    if (texts.exists) {
        QString name = texts.iconName;
        if (!name.contains(".png"))
            name += ".png";
        QString path = builtInMessagePicture(name);
        if (name.contains("photo")) {
            QString projectName;
            getCurrentProject(projectName);
            const QString folder = gl_curPath + "/database/" + projectName;
            if (QDir(folder).exists()) {
                // Only a plain file name inside a valid project's folder is looked up.
                path = isValidProjectName(name) && !projectFolderPath(projectName).isEmpty()
                           ? folder + "/" + name
                           : QString();
            }
        }
        const QPixmap picture(path);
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
    initializing = false;
}

void MessageDlg::pushButtonOk_clicked()
{
    messageRecord handled = record;
    handled.message_status = messageStatusOfName(comboBoxStatus->currentText());
    copyRecordText(handled.deal_time, currentDealTime());
    copyRecordText(handled.message_log_remark, lineEditRemark->text());
    // A message that was never saved (id 0) has no row to store into.
    if (handled.id <= 0 || !storeHandledMessage(handled)) {
        emit signalsInformation(tr("Failed to save the message!"));
        return;
    }
    record = handled;
    emit gl_socket.signalsUpdateMessage(record);
    accept();
}

void MessageDlg::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    paintRoundedBackground(this, QColor(31, 41, 51));
}
