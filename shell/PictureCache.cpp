#include "shell/PictureCache.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include "link/BroadcastSocket.h"
#include "store/ProjectList.h"

namespace {

// Decoded originals are large (a 4000 x 3000 photo holds 48 MB); scaled copies are what a
// repaint uses. Both are bounded; the least recently used go first.
constexpr qint64 kOriginalBudget = 160ll * 1024 * 1024;
constexpr qint64 kScaledBudget = 192ll * 1024 * 1024;

qint64 bytesOf(const QImage& image)
{
    return image.sizeInBytes();
}

qint64 bytesOf(const QPixmap& pixmap)
{
    return qint64(pixmap.width()) * pixmap.height() * 4;
}

QString scaledKey(const QString& path, const QSize& size)
{
    return QString::number(size.width()) + 'x' + QString::number(size.height()) + ':' + path;
}

// Drops the least recently used entries until bytes fits budget; the last entry stays.
template <typename Entry, typename Bytes>
void dropOldest(QHash<QString, Entry>& entries, qint64& bytes, qint64 budget, Bytes bytesOfEntry)
{
    while (bytes > budget && entries.size() > 1) {
        auto oldest = entries.begin();
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        bytes -= bytesOfEntry(*oldest);
        entries.erase(oldest);
    }
}

} // namespace

PictureCache& PictureCache::instance()
{
    static PictureCache cache;
    return cache;
}

PictureCache::PictureCache()
{
    QObject::connect(&gl_socket, &BroadcastSocket::signalsProjectStateChanged, [] {
        PictureCache::instance().forgetProject();
    });
}

PictureCache::Stamp PictureCache::stampOf(const QString& path)
{
    const QFileInfo info(path);
    Stamp stamp;
    if (info.exists()) {
        stamp.modified = info.lastModified();
        stamp.size = info.size();
    }
    return stamp;
}

const QImage* PictureCache::decoded(const QString& path, const Stamp& stamp)
{
    auto it = originals.find(path);
    if (it != originals.end() && it->stamp == stamp) {
        it->lastUse = ++uses;
        return &it->image;
    }
    if (it != originals.end()) {
        originalBytes -= bytesOf(it->image);
        originals.erase(it);
    }
    if (stamp.size < 0)
        return nullptr;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    ++decodes;
    if (image.isNull())
        return nullptr;
    originalBytes += bytesOf(image);
    originals.insert(path, Decoded{stamp, image, ++uses});
    // Only one large original is kept beyond the budget: the one just read.
    dropOldest(originals, originalBytes, kOriginalBudget, [](const Decoded& d) { return bytesOf(d.image); });
    return &originals.find(path)->image;
}

QPixmap PictureCache::scaled(const QString& path, const QSize& size)
{
    if (path.isEmpty() || size.isEmpty())
        return QPixmap();
    const Stamp stamp = stampOf(path);
    const QString key = scaledKey(path, size);
    auto it = scaledCopies.find(key);
    if (it != scaledCopies.end() && it->stamp == stamp) {
        it->lastUse = ++uses;
        return it->pixmap;
    }
    if (it != scaledCopies.end()) {
        scaledBytes -= bytesOf(it->pixmap);
        scaledCopies.erase(it);
    }
    const QImage* image = decoded(path, stamp);
    if (!image)
        return QPixmap();
    const QPixmap pixmap = QPixmap::fromImage(
        image->size() == size ? *image : image->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    scaledBytes += bytesOf(pixmap);
    scaledCopies.insert(key, Scaled{stamp, pixmap, ++uses});
    trim();
    return pixmap;
}

void PictureCache::trim()
{
    dropOldest(scaledCopies, scaledBytes, kScaledBudget, [](const Scaled& s) { return bytesOf(s.pixmap); });
}

void PictureCache::draw(QPainter& painter, const QRect& rect, const QString& path)
{
    const QPixmap pixmap = instance().scaled(path, rect.size());
    if (!pixmap.isNull())
        painter.drawPixmap(rect.topLeft(), pixmap);
}

QString PictureCache::projectName()
{
    // Read again when the project is switched (every switch, the first open included, says
    // so) or the database folder is another one; not on every paint.
    const QString list = projectListPath();
    if (!folderKnown || list != listPath) {
        // As the project is opened: the default project while the list names none.
        folderName = currentProjectName();
        listPath = list;
        folderKnown = true;
    }
    return folderName;
}

QString PictureCache::projectFolder()
{
    const QString name = projectName();
    return name.isEmpty() ? QString() : projectFolderPath(name);
}

QString PictureCache::userPicturePath(const QString& fileName)
{
    if (!isValidProjectName(fileName))
        return QString();
    const QString folder = projectFolder();
    return folder.isEmpty() ? QString() : folder + "/" + fileName;
}

void PictureCache::forgetProject()
{
    folderKnown = false;
}

void PictureCache::clear()
{
    originals.clear();
    scaledCopies.clear();
    originalBytes = 0;
    scaledBytes = 0;
}
