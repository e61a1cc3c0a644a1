/*
 * Builds a frameless box and sizes it to its text before it opens. The constructor creates the
 * close icon, label and buttons, puts them in a grid and then calls fitText, which measures that
 * grid to settle size and position. While the box runs, Ok accepts it, and Cancel and the close
 * icon both close it, so exec() gives the caller a rejected result for either. Queued answers are
 * shared by all boxes: exec() takes one and clicks the matching control, along the same path as a
 * user's click.
 */
#include "shell/OVUMessageBox.h"

#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialTheme.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include "shell/RoundedBackground.h"
#include "store/StoreGlobals.h"

// Static, so an answer left unused goes to whichever box runs exec() next, unless clearAnswers
// drops it.
QList<OVUMessageBox::Answer> OVUMessageBox::answers;

namespace {

// The screen the program fills: screen_cx x screen_cy when known, else the primary screen.
QRect programScreen()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect geometry = primary ? primary->geometry() : QRect(0, 0, 1024, 600);
    if (screen_cx > 0 && screen_cy > 0)
        return QRect(geometry.topLeft(), QSize(screen_cx, screen_cy));
    return geometry;
}

} // namespace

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
    // The text takes the box's width, and the height its lines need at that width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The new policy replaces the label's own, so it must carry this flag for the grid to ask how
    // tall the text is at a given width; fitText relies on that.
    policy.setHeightForWidth(true);
    labelText->setSizePolicy(policy);

    QGridLayout* buttonLayout = new QGridLayout();
    buttonLayout->setSizeConstraint(QLayout::SetNoConstraint);
    pushButtonOk = new QtMaterialFlatButton(tr("Ok"), Material::RaisedPrimaryPreset, this);
    connect(pushButtonOk, &QtMaterialFlatButton::clicked, this, &OVUMessageBox::pushButtonOk_clicked);
    // These two types differ in column order alone; for any other type pushButtonCancel stays
    // null.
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
    fitText(width, height);
}

void OVUMessageBox::fitText(int width, int height)
{
    const QRect screen = programScreen();
    const QSize most = screen.size() - QSize(40, 40);
    QGridLayout* grid = static_cast<QGridLayout*>(layout());
    // What the box takes beside the label's text.
    const QMargins margins = grid->contentsMargins() + labelText->contentsMargins();
    const int besideText = margins.left() + margins.right() + 2 * labelText->margin();
    // A word is never broken: the box is at least as wide as its longest word.
    const QFontMetrics metrics(labelText->font());
    int word = 0;
    for (const QString& part : labelText->text().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
        word = qMax(word, metrics.horizontalAdvance(part));
    // On a 1024 x 600 screen most is 984 x 560. With width 400, besideText 60 and a longest word
    // of 500, w becomes 561; a word of 200 gives 261, raised to 400.
    int w = qBound(qMin(width, most.width()), word + besideText + 1, most.width());
    int h = qMax(height, grid->totalHeightForWidth(w));
    // Too tall: wider, as far as the screen allows.
    while (h > most.height() && w < most.width()) {
        // From 400 this tries 500, 600 and so on up to 984, where the loop ends even if the text
        // is still too tall; the height is then cut to fit.
        w = qMin(most.width(), w + 100);
        h = qMax(height, grid->totalHeightForWidth(w));
    }
    setFixedSize(w, qMin(h, most.height()));
    // Must follow setFixedSize, as rect() has to hold the final size.
    move(screen.center() - rect().center());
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
        // The zero timer fires once the event loop started by MyDialog::exec() runs, so the click
        // does not come before the box opens. With this as context, the click is dropped if the
        // box is destroyed first.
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
