#pragma once

// Decoded pictures kept in memory so that a repaint does not read and decode its picture
// again. A picture is keyed by its path and its file's modification time and size: a file
// that changes on disk is read anew at its next use. Each picture is also kept scaled to the
// sizes it is drawn at, so a repaint copies pixels only.
//
// The current project's folder is kept too; it is read again from the project list when the
// project is switched (signalsProjectStateChanged) or the database folder moves.

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>

class QPainter;
class QRect;

class PictureCache
{
public:
    static PictureCache& instance();

    // The picture stretched to size; null when it cannot be read.
    QPixmap scaled(const QString& path, const QSize& size);
    // Draws the picture at path stretched into rect; nothing when it cannot be read.
    static void draw(QPainter& painter, const QRect& rect, const QString& path);

    // database folder + current project's name, the default project while the list names none.
    QString projectFolder();
    // project folder + "/" + fileName; empty when fileName is not a plain file name (the
    // project name rule). The file itself is not looked for: a missing one draws nothing.
    QString userPicturePath(const QString& fileName);
    // Forgets the project folder (the project was switched).
    void forgetProject();

    // Drops every picture.
    void clear();
    // Test seam: how many times a picture was decoded.
    int decodeCount() const { return decodes; }

private:
    PictureCache();

    struct Stamp
    {
        QDateTime modified;
        qint64 size = -1;
        bool operator==(const Stamp& o) const { return modified == o.modified && size == o.size; }
        bool operator!=(const Stamp& o) const { return !(*this == o); }
    };
    struct Decoded
    {
        Stamp stamp;
        QImage image;
        quint64 lastUse = 0;
    };
    struct Scaled
    {
        Stamp stamp;
        QPixmap pixmap;
        quint64 lastUse = 0;
    };

    static Stamp stampOf(const QString& path);
    const QImage* decoded(const QString& path, const Stamp& stamp);
    void trim();
    QString projectName();

    QHash<QString, Decoded> originals;
    QHash<QString, Scaled> scaledCopies;
    qint64 originalBytes = 0;
    qint64 scaledBytes = 0;
    quint64 uses = 0;
    int decodes = 0;

    bool folderKnown = false;
    QString listPath;
    QString folderName;
};
