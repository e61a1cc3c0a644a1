/*
 * Lets the user record how one logged message was handled. The caller writes record, calls
 * initDlgCtrl to fill the form and then runs the dialog. Ok builds a changed copy, stores it, and
 * only after that succeeds replaces record, announces it through gl_socket and closes as accepted,
 * so a caller reads record back only after an accepted run.
 */
#include "messages/MessageDlg.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLineEdit.h"
#include "messages/MessageLookups.h"
#include "store/ProjectList.h"
#include "store/StoreGlobals.h"

#include <QDir>

#include <cstring>

MessageDlg::MessageDlg(QWidget* parent)
    : MessageFormDlg(tr("Edit Message"), 96, parent)
{
    // The zeroed id makes Ok refuse to store until a caller has filled record. memset needs
    // messageRecord to stay plain data.
    std::memset(&record, 0, sizeof(record));

    pushButtonOk = new QtMaterialFlatButton(tr("Ok"), Material::RaisedPrimaryPreset, this);
    pushButtonCancel = new QtMaterialFlatButton(tr("Cancel"), Material::RaisedPrimaryPreset, this);
    connect(pushButtonOk, &QtMaterialFlatButton::clicked, this, &MessageDlg::pushButtonOk_clicked);
    connect(pushButtonCancel, &QtMaterialFlatButton::clicked, this, &MessageDlg::close);
    // Return stores what was typed.
    pushButtonOk->setDefault(true);

    layOutDialog({pushButtonOk, pushButtonCancel});
}

MessageDlg::~MessageDlg() = default;

void MessageDlg::initDlgCtrl()
{
    initializing = true;
    showRecord(record);
    initializing = false;
}

// A photo of the open project is read from its folder.
QString MessageDlg::picturePath(const QString& iconName) const
{
    QString name = iconName;
    if (!name.contains(".png"))
        name += ".png";
    // The built-in picture is the default; only a name containing "photo" is looked up in the
    // project folder. An empty path loads as a null pixmap, and showRecord then clears the
    // picture.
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
    return path;
}

void MessageDlg::pushButtonOk_clicked()
{
    // Changes go into a copy, so a failed store leaves record as it was and the dialog open.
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
