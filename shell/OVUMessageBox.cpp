#include "shell/OVUMessageBox.h"

#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialTheme.h"

#include <QGridLayout>
#include <QTimer>
#include "shell/RoundedBackground.h"

QList<OVUMessageBox::Answer> OVUMessageBox::answers;

OVUMessageBox::OVUMessageBox(QString text, int width, int height, ovuMessageBoxType type, QWidget* parent)
    : MyDialog(parent)
    , pushButtonOk(nullptr)
    , pushButtonCancel(nullptr)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(width, height);

    pushButtonClose = new QtMaterialIconButton(QtMaterialTheme::icon("navigation", "close"), this);
    pushButtonClose->setColor(Qt::white);
    connect(pushButtonClose, &QtMaterialIconButton::clicked, this, &OVUMessageBox::close);

    labelText = new QtMaterialLabel(text, this);
    labelText->setWordWrap(true);
    labelText->setAlignment(Qt::AlignCenter);

    QGridLayout* buttonLayout = new QGridLayout();
    buttonLayout->setSizeConstraint(QLayout::SetNoConstraint);
    pushButtonOk = new QtMaterialFlatButton(tr("Ok"), Material::RaisedPrimaryPreset, this);
    connect(pushButtonOk, &QtMaterialFlatButton::clicked, this, &OVUMessageBox::pushButtonOk_clicked);
    if (type == ovuMessageBoxOkCancel || type == ovuMessageBoxCancelOk) {
        pushButtonCancel = new QtMaterialFlatButton(tr("Cancel"), Material::OutlinedSecondaryPreset, this);
        connect(pushButtonCancel, &QtMaterialFlatButton::clicked, this, &OVUMessageBox::pushButtonCancel_clicked);
        if (type == ovuMessageBoxOkCancel) {
            buttonLayout->addWidget(pushButtonOk, 0, 0);
            buttonLayout->addWidget(pushButtonCancel, 0, 1);
        } else {
            buttonLayout->addWidget(pushButtonCancel, 0, 0);
            buttonLayout->addWidget(pushButtonOk, 0, 1);
        }
    } else {
        pushButtonOk->setFixedWidth(100);
        buttonLayout->addWidget(pushButtonOk, 0, 0, Qt::AlignRight);
    }

    QGridLayout* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(pushButtonClose, 0, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(labelText, 1, 0);
    layout->addLayout(buttonLayout, 2, 0);
    layout->setRowStretch(1, 1);
}

OVUMessageBox::~OVUMessageBox() = default;

void OVUMessageBox::answerNext(Answer answer)
{
    answers.append(answer);
}

void OVUMessageBox::clearAnswers()
{
    answers.clear();
}

int OVUMessageBox::exec()
{
    if (!answers.isEmpty()) {
        const Answer answer = answers.takeFirst();
        QTimer::singleShot(0, this, [this, answer] { press(answer); });
    }
    return MyDialog::exec();
}

void OVUMessageBox::press(Answer answer)
{
    if (answer == AnswerOk)
        pushButtonOk->click();
    else if (answer == AnswerCancel && pushButtonCancel)
        pushButtonCancel->click();
    else
        pushButtonClose->click();
}

void OVUMessageBox::pushButtonOk_clicked()
{
    accept();
}

void OVUMessageBox::pushButtonCancel_clicked()
{
    close();
}

void OVUMessageBox::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    paintRoundedBackground(this, QColor(31, 41, 51));
}
