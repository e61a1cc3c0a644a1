#pragma once

// Decoded pictures kept in memory so that a repaint does not read and decode its picture
// again. A picture is keyed by its path and its file's modification time and size: a file
// that changes on disk is read anew at its next use. Each picture is also kept scaled to the
// sizes it is drawn at, so a repaint copies pixels only.
//
// The current project's folder is kept too; it is read again from the project list when the
// list file changes or the project is switched.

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

    // The picture at path (a file or a resource); null when it cannot be read.
    QImage image(const QString& path);
    // The picture stretched to size; null when it cannot be read.
    QPixmap scaled(const QString& path, const QSize& size);
    // Draws the picture at path stretched into rect; nothing when it cannot be read.
    static void draw(QPainter& painter, const QRect& rect, const QString& path);

    // database folder + current project's name; empty when the list names no valid project.
    QString projectFolder();
    // The current project's name as the list holds it; empty when unreadable or not valid.
    QString projectName();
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

    QHash<QString, Decoded> originals;
    QHash<QString, Scaled> scaledCopies;
    qint64 originalBytes = 0;
    qint64 scaledBytes = 0;
    quint64 uses = 0;
    int decodes = 0;

    bool folderKnown = false;
    Stamp listStamp;
    QString listPath;
    QString folderName;
};
