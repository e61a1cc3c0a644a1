#include "shell/UnlockDlg.h"

#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialTheme.h"
#include "store/SettingsStore.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QTimer>
#include "shell/RoundedBackground.h"

QList<QString> UnlockDlg::answers;

UnlockDlg::UnlockDlg(QWidget* parent)
    : MyDialog(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(400);
    setFixedHeight(210);

    pushButtonClose = new QtMaterialIconButton(QtMaterialTheme::icon("navigation", "close"), this);
    pushButtonClose->setColor(Qt::white);
    connect(pushButtonClose, &QtMaterialIconButton::clicked, this, &UnlockDlg::close);

    labelTitle = new QtMaterialLabel(tr("Please input the unlock password"), this);

    lineEditPassword = new QtMaterialLineEdit(this);
    lineEditPassword->setEchoMode(QLineEdit::Password);
    lineEditPassword->setPlaceholderText(tr("Unlock password"));

    pushButtonOk = new QtMaterialFlatButton(tr("Confirm"), Material::RaisedPrimaryPreset, this);
    pushButtonCancel = new QtMaterialFlatButton(tr("Cancel"), Material::RaisedPrimaryPreset, this);
    connect(pushButtonOk, &QtMaterialFlatButton::clicked, this, &UnlockDlg::pushButtonOk_clicked);
    connect(pushButtonCancel, &QtMaterialFlatButton::clicked, this, &UnlockDlg::close);
    // Enter confirms what was typed; the field has the focus when the dialog opens.
    pushButtonOk->setAutoDefault(false);
    pushButtonCancel->setAutoDefault(false);
    pushButtonOk->setDefault(true);
    pushButtonClose->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(lineEditPassword);

    QHBoxLayout* buttons = new QHBoxLayout();
    buttons->setSizeConstraint(QLayout::SetNoConstraint);
    buttons->addWidget(pushButtonOk);
    buttons->addWidget(pushButtonCancel);

    QGridLayout* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setSpacing(20);
    layout->addWidget(pushButtonClose, 0, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(labelTitle, 1, 0, Qt::AlignCenter);
    layout->addWidget(lineEditPassword, 2, 0);
    layout->addLayout(buttons, 3, 0);
    layout->setRowStretch(4, 1);
}

UnlockDlg::~UnlockDlg() = default;

void UnlockDlg::answerNext(const QString& password)
{
    answers.append(password);
}

void UnlockDlg::clearAnswers()
{
    answers.clear();
}

int UnlockDlg::exec()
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

void UnlockDlg::pushButtonOk_clicked()
{
    const QString text = lineEditPassword->text();
    if (text.isEmpty()) {
        emit signalsInformation(tr("Please input the unlock password!"));
        return;
    }
    if (checkLockPassword(text)) {
        accept();
        return;
    }
    emit signalsInformation(tr("Password error!"));
}

void UnlockDlg::showEvent(QShowEvent* event)
{
    MyDialog::showEvent(event);
    lineEditPassword->setFocus(Qt::OtherFocusReason);
}

void UnlockDlg::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    paintRoundedBackground(this, QColor(31, 41, 51));
}
