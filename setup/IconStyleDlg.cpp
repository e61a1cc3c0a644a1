/*
 * Asks whether a picture comes from the built-in set (0) or from an image file (1), then carries
 * out that choice. The dialog itself only yields the number; choosePicture() runs it, and then
 * opens either IconSelectDlg or the file chooser. One overload hands a gallery picture back for
 * the caller to store, the other stores it at once. As in IconSelectDlg, a static queue can answer
 * the dialog without a user.
 */
#include "setup/IconStyleDlg.h"

#include <QGridLayout>
#include <QTimer>

#include "link/BroadcastSocket.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialTheme.h"
#include "shell/IconStyleItem.h"
#include "setup/IconSelectDlg.h"
#include "setup/UserPicture.h"
#include "shell/RoundedBackground.h"

QList<int> IconStyleDlg::answers;

IconStyleDlg::IconStyleDlg(QWidget* parent) : MyDialog(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::FramelessWindowHint);

    pushButtonClose = new QtMaterialIconButton(QtMaterialTheme::icon("navigation", "close"), this);
    pushButtonClose->setColor(Qt::white);
    connect(pushButtonClose, &QtMaterialIconButton::clicked, this, &IconStyleDlg::close);

    // The items are created without a parent; adding them to the grid, which is installed on this
    // dialog, makes them its children.
    itemImage = new IconStyleItem(0, nullptr);
    itemGallery = new IconStyleItem(1, nullptr);
    connect(itemImage, &IconStyleItem::signalsIconStyleChanged, this, &IconStyleDlg::slotsIconStyleChanged);
    connect(itemGallery, &IconStyleItem::signalsIconStyleChanged, this, &IconStyleDlg::slotsIconStyleChanged);

    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addWidget(pushButtonClose, 0, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(itemImage, 1, 0);
    grid->addWidget(itemGallery, 2, 0);
    grid->setRowStretch(3, 1);

    setFixedSize(400, 180);
}

IconStyleDlg::~IconStyleDlg() = default;

void IconStyleDlg::slotsIconStyleChanged(int type)
{
    // The style is written before accept(), because accept() ends exec() and the caller reads
    // iconStyle right after it.
    iconStyle = type;
    accept();
}

void IconStyleDlg::answerNext(int style)
{
    answers.append(style);
}

void IconStyleDlg::clearAnswers()
{
    answers.clear();
}

int IconStyleDlg::exec()
{
    if (!answers.isEmpty()) {
        const int style = answers.takeFirst();
        // The press is delayed until the event loop of exec() runs; closing or accepting before
        // that would not end the loop still to come.
        QTimer::singleShot(0, this, [this, style] { press(style); });
    }
    return MyDialog::exec();
}

void IconStyleDlg::press(int style)
{
    // Any value other than 0 and 1 stands for closing the dialog, so a queued -1 plays the part of
    // a cancel.
    if (style != 0 && style != 1) {
        pushButtonClose->click();
        return;
    }
    emit choice(style)->signalsPressed();
}

void IconStyleDlg::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    paintRoundedBackground(this, QColor(0x1F, 0x29, 0x33));
}

namespace {

// The chosen source (0 or 1), -1 when the question is closed.
int askStyle()
{
    // The dialog is a local object, so it is gone before the file chooser or the picture picker
    // opens.
    IconStyleDlg styleDlg(nullptr);
    if (styleDlg.exec() != QDialog::Accepted)
        return -1;
    return styleDlg.iconStyle;
}

} // namespace

// Lets the user choose without writing a file. For a gallery picture, picked receives the image
// and chosen becomes pictureName, not the name of the selected file; the caller has to store the
// image under that name. For a built-in picture only chosen is set. With Source::None both stay
// unchanged.
IconStyleDlg::Source IconStyleDlg::choosePicture(QWidget* parent, const QString& pictureName, int iconType,
                                                 QString& chosen, QImage& picked)
{
    const int style = askStyle();
    if (style < 0)
        return Source::None;
    if (style == 1) {
        const QString file = chooseImageFile(parent);
        if (file.isEmpty())
            return Source::None;
        const QImage image(file);
        // A file that cannot be decoded gives a null image; the user is told, and the result is
        // the same as for a cancel.
        if (image.isNull()) {
            emit gl_socket.signalsInformation(userPictureNotice(UserPictureResult::Unreadable));
            return Source::None;
        }
        picked = userPictureToStore(image, pictureName);
        chosen = pictureName;
        return Source::Gallery;
    }
    return IconSelectDlg::pick(iconType, chosen) ? Source::BuiltIn : Source::None;
}

// Combines the choice with storing, for callers that need no separate save step.
IconStyleDlg::Source IconStyleDlg::choosePicture(QWidget* parent, const QString& pictureName, int iconType,
                                                 QString& chosen)
{
    QImage picked;
    // Works on a copy of the name. If chosen is "light_01_on" and storing the gallery picture
    // fails, the caller still has "light_01_on" and not a name whose picture was never written.
    QString name = chosen;
    const Source source = choosePicture(parent, pictureName, iconType, name, picked);
    if (source == Source::Gallery) {
        // The name is taken only once the PNG file holds the picture.
        const UserPictureResult result = storeUserImage(picked, pictureName);
        if (result != UserPictureResult::Stored) {
            emit gl_socket.signalsInformation(userPictureNotice(result));
            return Source::None;
        }
    }
    // Reached with a built-in choice, a stored gallery picture or a cancel; the cancel leaves
    // chosen alone.
    if (source != Source::None)
        chosen = name;
    return source;
}
