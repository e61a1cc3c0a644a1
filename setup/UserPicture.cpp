#include "setup/UserPicture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QImage>
#include <QSaveFile>

#include "shell/PictureCache.h"
#include "store/ProjectList.h"
#include "store/StoreGlobals.h"

namespace {

ImageFileChooser& chooserSeam()
{
    static ImageFileChooser chooser;
    return chooser;
}

QString text(const char* source)
{
    return QCoreApplication::translate("UserPicture", source);
}

} // namespace

void setImageFileChooser(ImageFileChooser chooser)
{
    chooserSeam() = std::move(chooser);
}

QString chooseImageFile(QWidget* parent)
{
    const QString caption = text("Open");
    const QString filter = text("Image Files(*.bmp *.png *.gif *.jpg)");
    if (chooserSeam())
        return chooserSeam()(parent, caption, QString(), filter);
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QString userPicturePath(const QString& pictureName)
{
    // The folder the tiles read the picture from.
    if (!isValidProjectName(pictureName))
        return QString();
    return PictureCache::instance().userPicturePath(pictureName + ".png");
}

QSize userPictureLargestSize(const QString& pictureName)
{
    if (pictureName.startsWith("photo_Mood_"))
        return QSize(500, 320);
    if (pictureName.startsWith("photo_Message_"))
        return QSize(96, 96);
    return QSize(qMax(screen_cx, 1920), qMax(screen_cy, 1080));
}

QImage userPictureToStore(const QImage& image, const QString& pictureName)
{
    // Pages stretch the picture into their frames: it keeps enough pixels to cover the largest.
    const QSize largest = userPictureLargestSize(pictureName);
    const double factor = qMax(double(largest.width()) / image.width(), double(largest.height()) / image.height());
    if (image.isNull() || factor >= 1.0)
        return image;
    return image.scaled(qMax(1, qRound(image.width() * factor)), qMax(1, qRound(image.height() * factor)),
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

UserPictureResult prepareUserImage(QSaveFile& file, const QImage& image, const QString& pictureName)
{
    const QString folder = PictureCache::instance().projectFolder();
    if (folder.isEmpty() || !QDir(folder).exists())
        return UserPictureResult::NoProjectFolder;
    if (image.isNull())
        return UserPictureResult::Unreadable;
    const QString target = userPicturePath(pictureName);
    if (target.isEmpty())
        return UserPictureResult::NotWritten;
    file.setFileName(target);
    if (!file.open(QIODevice::WriteOnly) || !userPictureToStore(image, pictureName).save(&file, "PNG")) {
        file.cancelWriting();
        return UserPictureResult::NotWritten;
    }
    return UserPictureResult::Stored;
}

UserPictureResult storeUserImage(const QImage& image, const QString& pictureName)
{
    QSaveFile file;
    const UserPictureResult prepared = prepareUserImage(file, image, pictureName);
    if (prepared != UserPictureResult::Stored)
        return prepared;
    return file.commit() ? UserPictureResult::Stored : UserPictureResult::NotWritten;
}

UserPictureResult storeUserPicture(const QString& imageFile, const QString& pictureName)
{
    return storeUserImage(QImage(imageFile), pictureName);
}

QString userPictureNotice(UserPictureResult result)
{
    switch (result) {
    case UserPictureResult::NoProjectFolder:
        return text("Lose the dir named %s,please reboot the application!")
            .replace("%s", QFileInfo(PictureCache::instance().projectFolder()).fileName());
    case UserPictureResult::Unreadable:
        return text("The picture could not be read!");
    case UserPictureResult::NotWritten:
        return text("Failed to save the picture!");
    case UserPictureResult::Stored:
        break;
    }
    return QString();
}
