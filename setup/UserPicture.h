#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class QSaveFile;
class QWidget;

// The user's own pictures: choosing an image file and keeping it as a PNG file in the
// current project's folder under a picture name such as "photo_Room_7".

// Asks for a file: (parent, caption, folder, filter) -> the chosen path, empty when cancelled.
using ImageFileChooser =
    std::function<QString(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)>;
// Test seam: replaces the file dialog; an empty chooser brings the file dialog back.
void setImageFileChooser(ImageFileChooser chooser);
// Asks for an image file titled "Open" with the filter "Image Files(*.bmp *.png *.gif *.jpg)".
QString chooseImageFile(QWidget* parent);

enum class UserPictureResult {
    Stored,           // the PNG file holds the new picture
    NoProjectFolder,  // the current project's folder is missing
    Unreadable,       // the chosen file is not an image
    NotWritten        // the PNG file could not be written; an earlier one is kept
};

// The largest size any page shows the picture of this name at: a mood's 500 x 320 tile, a
// message's 96 x 96 icon, else (rooms and room pictures) the screen.
QSize userPictureLargestSize(const QString& pictureName);
// Reads the image file and writes it as "<pictureName>.png" into the current project's
// folder, scaled down (keeping its aspect ratio) to the smallest size that still covers
// userPictureLargestSize; the chosen file is only read. An earlier file of that name is
// replaced only once the new one is complete.
UserPictureResult storeUserPicture(const QString& imageFile, const QString& pictureName);
// The same for an image already read.
UserPictureResult storeUserImage(const QImage& image, const QString& pictureName);
// First half of storeUserImage: writes the picture into file, not yet in its place; Stored
// when the caller may commit() it (e.g. once its database rows are stored).
UserPictureResult prepareUserImage(QSaveFile& file, const QImage& image, const QString& pictureName);
// The image as it is stored under pictureName: scaled down to cover userPictureLargestSize.
QImage userPictureToStore(const QImage& image, const QString& pictureName);
// Path of a user picture in the folder the tiles read ("<folder>/<pictureName>.png").
QString userPicturePath(const QString& pictureName);
// The notice for a result other than Stored.
QString userPictureNotice(UserPictureResult result);
