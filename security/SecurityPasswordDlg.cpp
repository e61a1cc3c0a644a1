/*
 * Changes one of a room's two passwords, the unlock or the security password, as securityPassword
 * selects. The confirm button runs the whole check in pushButtonOk_clicked: the typed fields
 * first, then the old password, then the write to tbl_security. The dialog is accepted only after
 * the write succeeded; a failed step emits a message and leaves the dialog open with its text.
 * initDlgCtrl has to run after securityPassword is set, or the title may name the other password.
 */
#include "security/SecurityPasswordDlg.h"

#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialTheme.h"
#include "security/SecurityPasswordRule.h"
#include "shell/RoundedBackground.h"
#include "store/AreaPasswords.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"
#include "store/CppSQLite3DB.h"

#include <QGridLayout>
#include <QHBoxLayout>

SecurityPasswordDlg::SecurityPasswordDlg(QWidget* parent)
    : MyDialog(parent)
{
    setObjectName("SecurityPasswordDlg");
    setWindowTitle("Dialog");
    setWindowFlags(Qt::FramelessWindowHint);
    // Leaves the corners outside the rounded background see-through; paintEvent supplies the
    // visible fill.
    setAttribute(Qt::WA_TranslucentBackground);
    resize(400, 300);
    // This minimum exceeds the size requested just before, so the dialog is at least 800 by 320.
    setMinimumSize(800, 320);

    pushButtonClose = new QtMaterialIconButton(QtMaterialTheme::icon("navigation", "close"), this);
    pushButtonClose->setColor(Qt::white);
    connect(pushButtonClose, &QtMaterialIconButton::clicked, this, &SecurityPasswordDlg::close);

    labelTitle = new QtMaterialLabel(tr("Please input the old unlock password and new unlock password"), this);

    auto makeEdit = [this](const QString& placeholder) {
        QtMaterialLineEdit* edit = new QtMaterialLineEdit(this);
        edit->setPlaceholderText(placeholder);
        // The old, new and confirm fields share one input rule, so a password that can be typed in
        // one can be typed in the others.
        applySecurityPasswordRule(edit);
        return edit;
    };
    lineEditOld = makeEdit(tr("Old password"));
    lineEditNew = makeEdit(tr("New password"));
    lineEditConfirm = makeEdit(tr("Confirm password"));

    pushButtonCancel = new QtMaterialFlatButton(tr("Cancel"), Material::RaisedPrimaryPreset, this);
    pushButtonOk = new QtMaterialFlatButton(tr("Confirm"), Material::RaisedPrimaryPreset, this);
    connect(pushButtonOk, &QtMaterialFlatButton::clicked, this, &SecurityPasswordDlg::pushButtonOk_clicked);
    connect(pushButtonCancel, &QtMaterialFlatButton::clicked, this, &SecurityPasswordDlg::close);
    // Return confirms what was typed.
    pushButtonCancel->setAutoDefault(false);
    // A focused auto-default button would take Return for itself, so both buttons give that up and
    // the confirm button stays the default wherever the focus is.
    pushButtonOk->setAutoDefault(false);
    pushButtonOk->setDefault(true);

    QHBoxLayout* buttons = new QHBoxLayout();
    buttons->addWidget(pushButtonCancel);
    buttons->addWidget(pushButtonOk);

    QGridLayout* layout = new QGridLayout(this);
    layout->setSpacing(20);
    layout->addWidget(pushButtonClose, 0, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(labelTitle, 1, 0, Qt::AlignCenter);
    layout->addWidget(lineEditOld, 2, 0);
    layout->addWidget(lineEditNew, 3, 0);
    layout->addWidget(lineEditConfirm, 4, 0);
    layout->addLayout(buttons, 5, 0);
    layout->setRowStretch(6, 1);
}

SecurityPasswordDlg::~SecurityPasswordDlg() = default;

void SecurityPasswordDlg::initDlgCtrl()
{
    labelTitle->setText(securityPassword
                            ? tr("Please input the old security password and new security password")
                            : tr("Please input the old unlock password and new unlock password"));
}

void SecurityPasswordDlg::pushButtonOk_clicked()
{
    const QString oldText = lineEditOld->text();
    const QString newText = lineEditNew->text();
    const QString confirmText = lineEditConfirm->text();
    if (oldText.isEmpty()) {
        emit signalsInformation(tr("Please input the old password!"));
        return;
    }
    if (newText.isEmpty()) {
        emit signalsInformation(tr("Please input the new password!"));
        return;
    }
    if (confirmText.isEmpty()) {
        emit signalsInformation(tr("Please input the confirm password!"));
        return;
    }
    if (newText != confirmText) {
        emit signalsInformation(tr("The confirm password error!"));
        return;
    }

    // A bound parameter can stand for a value but not for a column name, so the name is put into
    // the SQL text. It comes from these two literals and never from typed text.
    const QString column = securityPassword ? "security_pwd" : "unlock_pwd";
    if (isRecordExist("select id from tbl_security where room_id=?", {roomId})) {
        // A room may have several rows. The old password has to match in just one of them, and the
        // update below then writes the new one to every row of the room.
        if (!isRecordExist(QString("select id from tbl_security where %1=? and room_id=?").arg(column),
                           {oldText, roomId})) {
            emit signalsInformation(tr("The old password error"));
            return;
        }
        if (!gl_sqlite3db.execDML(QString("update tbl_security set %1=? where room_id=?").arg(column),
                                  {newText, roomId})) {
            emit signalsInformation(tr("The password could not be saved"));
            return;
        }
    } else {
        // Without a row nothing has been stored for the room yet, so the old password is compared
        // with the default one.
        const QString defaultText = securityPassword ? defaultSecurityPassword() : defaultUnlockPassword();
        if (oldText != defaultText) {
            emit signalsInformation(tr("The old password error"));
            return;
        }
        // The new row needs both passwords, so the one not being changed is stored with its
        // default. Changing the security password, for example, stores the default unlock password
        // beside the new security password.
        const QString unlockText = securityPassword ? defaultUnlockPassword() : newText;
        const QString securityText = securityPassword ? newText : defaultSecurityPassword();
        // The dialog knows only the room and its passwords, so the address columns are filled with
        // zeros.
        if (!gl_sqlite3db.execDML("insert into tbl_security(subnet_id,device_id,area_no,unlock_pwd,security_pwd,"
                                  "room_id) values(0,0,0,?,?,?)",
                                  {unlockText, securityText, roomId})) {
            emit signalsInformation(tr("The password could not be saved"));
            return;
        }
    }
    accept();
}

void SecurityPasswordDlg::paintEvent(QPaintEvent* event)
{
    paintRoundedBackground(this, QColor(31, 41, 51));
    QWidget::paintEvent(event);
}
