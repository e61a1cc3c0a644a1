/*
 * Edits one message row, chosen by the id that the page enter signal carries. Entering sets
 * defaults and then overwrites them from tbl_message if the row exists; that result,
 * messageExists, later decides between insert and update. Saving validates the inputs, checks that
 * a changed number is free, and asks before a stored message loses its records. The page is left
 * only when save returns true, and other views are told to drop the records only after the commit.
 */
#include "settings/PageSettingMessageManagerMessageInformation.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialTheme.h"
#include "setup/BusNumberField.h"
#include "setup/IconStyleDlg.h"
#include "setup/SetupPageForm.h"
#include "shell/ManagerItem.h"
#include "shell/OVUMessageBox.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"
#include "store/StoreTransaction.h"

#include <QGridLayout>
#include <QSqlQuery>

PageSettingMessageManagerMessageInformation::PageSettingMessageManagerMessageInformation(QString id, QString name,
                                                                                         QWidget* parent)
    : MyDialog(id, name, parent)
{
    pushButtonSave = new QtMaterialFlatButton(QtMaterialTheme::icon("content", "save"), tr("Save"),
                                              Material::RaisedPrimaryPreset, this);
    lineEditName = new QtMaterialLineEdit(this);
    // The tile doubles as the holder of the icon name: save reads the name back from it, so there
    // is no separate field to keep in step.
    iconItem = new ManagerItem(3, 0, QString(), "message_01", false, QColor(0x1F, 0x29, 0x33), 192, 192, this);
    comboBoxType = new QtMaterialComboBox(this);
    comboBoxType->setEditable(false);
    QStringList types;
    // The order is what ties list and column together: the index in the box is taken as
    // message_type, 0 for the first entry and 1 for the second.
    getTextsFromDb(tr("select message_type_name from tbl_message_type order by message_type asc"),
                   "message_type_name", types);
    comboBoxType->addItems(types);
    lineEditUniversalSwitchNo = new QtMaterialLineEdit(this);
    // Panels report switch numbers as one byte: digits only, capped at 255.
    makeBusNumberField(lineEditUniversalSwitchNo);

    auto* fields = SetupPageForm::captionedColumn(
        {{new QtMaterialLabel(tr("Name"), this), lineEditName},
         {new QtMaterialLabel(tr("Type"), this), comboBoxType},
         {new QtMaterialLabel(tr("Universal Switch NO"), this), lineEditUniversalSwitchNo}});

    auto* picture = SetupPageForm::newGrid();
    picture->addWidget(new QtMaterialLabel(tr("Icon"), this), 0, 0);
    picture->addWidget(iconItem, 1, 0);
    picture->setRowStretch(1, 1);

    auto* form = SetupPageForm::sideBySide(fields, picture);

    auto* outer = SetupPageForm::newGrid();
    outer->addWidget(pushButtonSave, 0, 0, Qt::AlignRight);
    outer->addLayout(form, 1, 0);
    outer->setRowStretch(2, 1);
    setLayout(outer);

    connect(pushButtonSave, &QtMaterialFlatButton::clicked, this,
            &PageSettingMessageManagerMessageInformation::pushButtonSave_clicked);
    connect(iconItem, &ManagerItem::signalsIconEdit, this, &PageSettingMessageManagerMessageInformation::slotsIconEdit);
    connect(lineEditUniversalSwitchNo, &QLineEdit::textChanged, this,
            &PageSettingMessageManagerMessageInformation::textChanged);
    // The signal reaches hidden pages too; the slot sorts that out by visibility.
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this,
            &PageSettingMessageManagerMessageInformation::slotsPageEnter);
}

PageSettingMessageManagerMessageInformation::~PageSettingMessageManagerMessageInformation() = default;

void PageSettingMessageManagerMessageInformation::slotsPageEnter(QString id)
{
    if (!isVisible())
        return;
    // Cleared before the lookup, so an id without a row leaves the page in the state for a new
    // message. The id is kept in both cases, as the insert uses it.
    messageExists = false;
    messageId = id.toInt(nullptr, 10);

    // These defaults clear what the last message left behind; without them a new message would
    // open with the old name, icon and number.
    lineEditName->clear();
    iconItem->setIconName("message_01");
    comboBoxType->setCurrentIndex(0);
    lineEditUniversalSwitchNo->clear();

    QSqlQuery query = gl_sqlite3db.execQuery("select * from tbl_message where message_id=?", {messageId});
    if (query.next()) {
        lineEditName->setText(query.value("message_remark").toString());
        iconItem->setIconName(query.value("icon_name").toString());
        // Any stored type other than 1 shows as the first entry, which matches how save maps the
        // index back.
        comboBoxType->setCurrentIndex(query.value("message_type").toInt() == 1 ? 1 : 0);
        lineEditUniversalSwitchNo->setText(QString::number(query.value("universal_switch_no").toInt()));
        messageExists = true;
    }
    query.finish();
}

void PageSettingMessageManagerMessageInformation::textChanged(QString text)
{
    capBusNumber(lineEditUniversalSwitchNo, text);
}

// The picture name contains the message id, so each message has a picture of its own. Nothing is
// written to the message row here; the chosen name waits in the tile until Save.
void PageSettingMessageManagerMessageInformation::slotsIconEdit(QString iconName)
{
    QString chosen;
    const IconStyleDlg::Source source =
        IconStyleDlg::choosePicture(this, QString::asprintf("photo_Message_%d", messageId), 2, chosen);
    // A gallery picture is set even if its name equals the present one, a built-in icon only if it
    // differs. For any other source the tile stays as it is.
    if (source == IconStyleDlg::Source::Gallery ||
        (source == IconStyleDlg::Source::BuiltIn && chosen != iconName))
        iconItem->setIconName(chosen);
}

void PageSettingMessageManagerMessageInformation::pushButtonSave_clicked()
{
    if (save())
        emit gl_socket.signalsPageIdChanged(tr("Message Manager"), tr("Message Manager"), "", "");
}

// Works in the order check, ask, write, so a refusal or a cancel leaves the database untouched.
bool PageSettingMessageManagerMessageInformation::save()
{
    const QString name = lineEditName->text();
    const int number = busNumber(lineEditUniversalSwitchNo);
    // An empty name and the number 0 are refused; 1 and 255 are the outermost numbers accepted.
    if (name.isEmpty() || number < 1 || number > 255) {
        emit gl_socket.signalsInformation(tr("Please input the complete content!"));
        return false;
    }
    const int type = comboBoxType->currentIndex() == 1 ? 1 : 0;
    const QString iconName = iconItem->getIconName();

    // A new message gets -1, which no accepted number equals, so its number always counts as
    // changed and goes through the check for duplicates.
    const int oldNumber = messageExists ? getValueFromDb("select universal_switch_no from tbl_message where message_id=?",
                                                         {messageId}, "universal_switch_no")
                                        : -1;
    const bool numberChanged = number != oldNumber;
    // A number shared already (an older or received database) does not stop a rename.
    const bool numberUsed =
        numberChanged &&
        isRecordExist("select id from tbl_message where universal_switch_no=? and message_id<>?", {number, messageId});
    // Example: message 4 moves from 12 to 15, and the query looks for 15 in rows other than 4. If
    // only the name changes, 12 equals 12 and neither this check nor the question below comes up.
    if (numberUsed) {
        emit gl_socket.signalsInformation(tr("The universal switch no has been used,please input new value!"));
        return false;
    }

    if (!messageExists) {
        // A single statement needs no transaction of its own. A new message also returns before
        // the question, which concerns only records of a stored one.
        if (!gl_sqlite3db.execDML("insert into tbl_message(message_id,message_type,message_remark,icon_name,"
                                  "universal_switch_no) values(?,?,?,?,?)",
                                  {messageId, type, name, iconName, number})) {
            emit gl_socket.signalsInformation(tr("Failed to save the message!"));
            return false;
        }
        return true;
    }

    if (numberChanged) {
        OVUMessageBox box(
            tr("The universal switch no will be changed,the associated message records will be deleted,are you sure?"),
            500, 160, ovuMessageBoxCancelOk, nullptr);
        // Cancel keeps the page open with the inputs as typed, so the user can put the old number
        // back.
        if (box.exec() != QDialog::Accepted)
            return false;
    }

    // The records of the old number and the row change go together or not at all.
    bool saved = false;
    {
        // The records are deleted only for a changed number; a rename or a new icon keeps them.
        // The commit comes last in the chain, so it is not reached after a failed step.
        StoreTransaction transaction;
        saved = transaction.isActive() &&
                (!numberChanged ||
                 gl_sqlite3db.execDML("delete from tbl_message_log where message_id=?", {messageId})) &&
                gl_sqlite3db.execDML("update tbl_message set message_type=?,message_remark=?,icon_name=?,"
                                     "universal_switch_no=? where message_id=?",
                                     {type, name, iconName, number, messageId}) &&
                transaction.commit();
    }
    if (!saved) {
        emit gl_socket.signalsInformation(tr("Failed to save the message!"));
        return false;
    }
    // Sent only after the commit, because the views must not drop records that a failed save has
    // kept.
    if (numberChanged)
        emit gl_socket.signalsRemoveMessage(messageId, 3);
    return true;
}
