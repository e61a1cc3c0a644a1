/*
 * Builds a frameless password dialog and runs it. Confirming leads to pushButtonOk_clicked(),
 * which refuses an empty text and passes the rest to the virtual confirmPassword(); a wrong
 * password gives a notice and leaves the dialog open for another try. A password queued beforehand
 * is played through the same field and button by exec(), so it takes the same path as a typed one.
 * A subclass can replace both the queue and the check.
 */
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

// One list shared by the dialogs that do not override answerQueue().
QList<QString> UnlockDlg::answers;

UnlockDlg::UnlockDlg(QWidget* parent)
    : UnlockDlg(parent, false)
{
    // The delegated constructor has already made the buttons and layouts used below.
    setFixedWidth(400);
    setFixedHeight(210);
    // Enter confirms what was typed.
    pushButtonOk->setDefault(true);
    pushButtonClose->setFocusPolicy(Qt::NoFocus);
    buttonRow->setSizeConstraint(QLayout::SetNoConstraint);
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
}

UnlockDlg::UnlockDlg(QWidget* parent, bool cancelFirst)
    : MyDialog(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    // The window itself stays transparent, so the rounded shape drawn in paintEvent() is its
    // visible background.
    setAttribute(Qt::WA_TranslucentBackground);

    pushButtonClose = new QtMaterialIconButton(QtMaterialTheme::icon("navigation", "close"), this);
    pushButtonClose->setColor(Qt::white);
    connect(pushButtonClose, &QtMaterialIconButton::clicked, this, &UnlockDlg::close);

    labelTitle = new QtMaterialLabel(tr("Please input the unlock password"), this);

    lineEditPassword = new QtMaterialLineEdit(this);
    lineEditPassword->setEchoMode(QLineEdit::Password);
    lineEditPassword->setPlaceholderText(tr("Unlock password"));

    // The buttons are made in the order they stand in, which is also their tab order.
    if (cancelFirst)
        pushButtonCancel = new QtMaterialFlatButton(tr("Cancel"), Material::RaisedPrimaryPreset, this);
    pushButtonOk = new QtMaterialFlatButton(tr("Confirm"), Material::RaisedPrimaryPreset, this);
    if (!cancelFirst)
        pushButtonCancel = new QtMaterialFlatButton(tr("Cancel"), Material::RaisedPrimaryPreset, this);
    connect(pushButtonOk, &QtMaterialFlatButton::clicked, this, &UnlockDlg::pushButtonOk_clicked);
    connect(pushButtonCancel, &QtMaterialFlatButton::clicked, this, &UnlockDlg::close);

    buttonRow = new QHBoxLayout();
    buttonRow->addWidget(cancelFirst ? pushButtonCancel : pushButtonOk);
    buttonRow->addWidget(cancelFirst ? pushButtonOk : pushButtonCancel);

    QGridLayout* layout = new QGridLayout(this);
    layout->setSpacing(20);
    layout->addWidget(pushButtonClose, 0, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(labelTitle, 1, 0, Qt::AlignCenter);
    layout->addWidget(lineEditPassword, 2, 0);
    layout->addLayout(buttonRow, 3, 0);
    layout->setRowStretch(4, 1);

    // Typing goes to the password field as soon as the dialog opens.
    setFocusProxy(lineEditPassword);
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

QList<QString>& UnlockDlg::answerQueue() const
{
    return answers;
}

int UnlockDlg::exec()
{
    // Taken by reference, so that takeFirst() below removes the answer from the queue itself and
    // the next run gets the next one.
    QList<QString>& queue = answerQueue();
    if (!queue.isEmpty()) {
        const QString password = queue.takeFirst();
        // MyDialog::exec() below blocks, so the answer waits in a zero timer until events are
        // processed. With this as context, the timer's call is dropped if the dialog is destroyed
        // first.
        QTimer::singleShot(0, this, [this, password] {
            lineEditPassword->setText(password);
            pushButtonOk->click();
            // click() has run the check by now. A dialog still visible did not accept the answer,
            // and closing it keeps exec() from waiting for a user.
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
    confirmPassword(text);
}

void UnlockDlg::confirmPassword(const QString& text)
{
    if (checkLockPassword(text)) {
        accept();
        return;
    }
    emit signalsInformation(tr("Password error!"));
}

void UnlockDlg::showEvent(QShowEvent* event)
{
    MyDialog::showEvent(event);
    // For a dialog embedded in another widget, activateWindow() would act on the surrounding
    // window.
    if (isWindow())
        activateWindow();
    lineEditPassword->setFocus(Qt::OtherFocusReason);
}

void UnlockDlg::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    paintRoundedBackground(this, QColor(31, 41, 51));
}
