#include "security/SecurityUnlockDlg.h"

#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialTheme.h"
#include "security/SecurityPasswordRule.h"
#include "shell/RoundedBackground.h"
#include "store/AreaPasswords.h"
#include "store/QueryHelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QTimer>

QList<QString> SecurityUnlockDlg::answers;

SecurityUnlockDlg::SecurityUnlockDlg(QWidget* parent)
    : MyDialog(parent)
{
    setObjectName("SecurityUnlockDlg");
    setWindowTitle("Dialog");
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(400, 300);
    setFixedHeight(210);

    pushButtonClose = new QtMaterialIconButton(QtMaterialTheme::icon("navigation", "close"), this);
    pushButtonClose->setColor(Qt::white);
    connect(pushButtonClose, &QtMaterialIconButton::clicked, this, &SecurityUnlockDlg::close);

    labelTitle = new QtMaterialLabel(tr("Please input the unlock password"), this);

    lineEditPassword = new QtMaterialLineEdit(this);
    lineEditPassword->setPlaceholderText(tr("Unlock password"));
    applySecurityPasswordRule(lineEditPassword);

    pushButtonCancel = new QtMaterialFlatButton(tr("Cancel"), Material::RaisedPrimaryPreset, this);
    pushButtonOk = new QtMaterialFlatButton(tr("Confirm"), Material::RaisedPrimaryPreset, this);
    connect(pushButtonOk, &QtMaterialFlatButton::clicked, this, &SecurityUnlockDlg::pushButtonOk_clicked);
    connect(pushButtonCancel, &QtMaterialFlatButton::clicked, this, &SecurityUnlockDlg::close);

    QHBoxLayout* buttons = new QHBoxLayout();
    buttons->addWidget(pushButtonCancel);
    buttons->addWidget(pushButtonOk);

    QGridLayout* layout = new QGridLayout(this);
    layout->setSpacing(20);
    layout->addWidget(pushButtonClose, 0, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(labelTitle, 1, 0, Qt::AlignCenter);
    layout->addWidget(lineEditPassword, 2, 0);
    layout->addLayout(buttons, 3, 0);
    layout->setRowStretch(4, 1);
}

SecurityUnlockDlg::~SecurityUnlockDlg() = default;

void SecurityUnlockDlg::answerNext(const QString& password)
{
    answers.append(password);
}

void SecurityUnlockDlg::clearAnswers()
{
    answers.clear();
}

int SecurityUnlockDlg::exec()
{
    if (!answers.isEmpty()) {
        const QString password = answers.takeFirst();
        QTimer::singleShot(0, this, [this, password] {
            lineEditPassword->setText(password);
            pushButtonOk->click();
            if (isVisible())
                close();
        });
    }
    return MyDialog::exec();
}

void SecurityUnlockDlg::pushButtonOk_clicked()
{
    const QString text = lineEditPassword->text();
    if (text.isEmpty()) {
        emit signalsInformation(tr("Please input the unlock password!"));
        return;
    }
    if (acceptSecurityPassword) {
        if (!isRecordExist("select id from tbl_security where (unlock_pwd=? or security_pwd=?) and room_id=?",
                           {text, text, roomId})) {
            emit signalsInformation(tr("Password error"));
            return;
        }
        if (isRecordExist("select id from tbl_security where security_pwd=? and room_id=?", {text, roomId}))
            securityPasswordMatched = true;
        accept();
        return;
    }
    bool matched;
    if (isRecordExist("select id from tbl_security where room_id=?", {roomId}))
        matched = isRecordExist("select id from tbl_security where unlock_pwd=? and room_id=?", {text, roomId});
    else
        matched = text == defaultUnlockPassword();
    if (!matched) {
        emit signalsInformation(tr("Password error"));
        return;
    }
    accept();
}

void SecurityUnlockDlg::paintEvent(QPaintEvent* event)
{
    paintRoundedBackground(this, QColor(31, 41, 51));
    QWidget::paintEvent(event);
}
