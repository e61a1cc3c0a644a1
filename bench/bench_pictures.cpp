// Painting over the user's own photos, on the demonstration house with a 4000 x 3000 photo as
// a mood's picture and as the living room's picture:
//     bench_pictures [repaints]      (run offscreen or on a display)
// Prints the repaint of a mood tile and of a room-picture view after their first paint, one
// slider step of a dimmer opened over the room picture, and for comparison the same paints
// when the picture is decoded from disk at every paint. The machine's load stands beside
// each figure.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bench/BenchLoad.h"
#include "items/Light3DViewItem.h"
#include "items/LightItem.h"
#include "items/LightSliderCtrl.h"
#include "moods/MoodItem.h"
#include "shell/PictureCache.h"
#include "store/CppSQLite3DB.h"
#include "store/ProjectList.h"
#include "tests/app/DemoHouseStart.h"

namespace
{
double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// A photo-like 4000 x 3000 picture (gradients and noise, so it compresses as a photo would).
QImage bigPhoto()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            const int noise = int((seed >> 16) & 31);
            line[x] = qRgb((x * 255 / 4000 + noise) & 255, (y * 255 / 3000 + noise) & 255, (x + y + noise) & 255);
        }
    }
    return image;
}

// Milliseconds of repaint() of widget, n times.
QVector<double> repaints(QWidget& widget, int n)
{
    QVector<double> times;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        widget.repaint();
        times.append(t.nsecsElapsed() / 1e6);
    }
    return times;
}

// Milliseconds of the earlier paint: decode the file, draw it scaled into size.
QVector<double> decodingPaints(const QString& path, const QSize& size, int n)
{
    QVector<double> times;
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        QPainter painter(&target);
        const QImage image(path);
        painter.drawImage(QRect(QPoint(0, 0), size), image);
        times.append(t.nsecsElapsed() / 1e6);
    }
    return times;
}

// Counts the paint events a widget receives and the area they cover.
struct PaintCounter : QObject
{
    int paints = 0;
    qint64 area = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
                area += qint64(r.width()) * r.height();
        }
        return false;
    }
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int n = argc > 1 ? qMax(3, QString(argv[1]).toInt()) : 30;

    QTemporaryDir dir;
    QString error;
    if (!writeDemoHouse(dir.path(), &error)) {
        std::printf("demonstration house not written: %s\n", qPrintable(error));
        return 1;
    }
    BusSimulator bus;
    if (!startDemoBus(bus, &error)) {
        std::printf("%s\n", qPrintable(error));
        return 1;
    }
    gl_socket.setId(1, 254);
    if (!gl_socket.createSocket())
        return 1;

    const QString folder = projectFolderPath(currentProjectName());
    const QString photo = folder + "/photo_Mood_900.png";
    const QString view = folder + "/photo_3dView_1.png";
    {
        const QImage image = bigPhoto();
        if (!image.save(photo, "PNG") || !QFile::copy(photo, view))
            return 1;
    }
    gl_sqlite3db.execDML("update tbl_3d_view_manager set icon_name=? where room_id=?",
                         {QString("photo_3dView_1"), DemoProject::kLivingRoom});
    std::printf("pictures: 4000x3000 PNG, %lld bytes\n", QFileInfo(photo).size());

    // Mood tile (500 x 320).
    mood m;
    std::memset(&m, 0, sizeof m);
    m.mood_id = 900;
    std::strcpy(m.mood_name, "Evening");
    std::strcpy(m.mood_icon_name, "photo_Mood_900");
    MoodItem tile(m);
    tile.show();
    if (!QTest::qWaitForWindowExposed(&tile))
        return 1;
    // The first paint decodes the picture (the cache is emptied first: showing painted already).
    PictureCache::instance().clear();
    QElapsedTimer first;
    first.start();
    tile.repaint();
    const double tileFirst = first.nsecsElapsed() / 1e6;
    const QVector<double> tileTimes = repaints(tile, n);
    std::printf("mood tile 500x320: first paint (decoding) %.1f ms, repaint median %.2f ms, worst %.2f ms (goal under 5 ms)"
                "  [%s]\n",
                tileFirst, median(tileTimes), *std::max_element(tileTimes.begin(), tileTimes.end()),
                qPrintable(machineLoad()));
    const QVector<double> tileBefore = decodingPaints(photo, tile.size(), 3);
    std::printf("mood tile, decoding at every paint (the earlier way): median %.1f ms  [%s]\n",
                median(tileBefore), qPrintable(machineLoad()));

    // Room-picture view of the living room's lights, as large as a 1920 x 1080 page shows it.
    Light3DViewItem room;
    room.resize(1880, 900);
    room.updatelist(DemoProject::kLivingRoom);
    room.show();
    if (!QTest::qWaitForWindowExposed(&room))
        return 1;
    PictureCache::instance().clear();
    first.restart();
    room.repaint();
    const double roomFirst = first.nsecsElapsed() / 1e6;
    const QVector<double> roomTimes = repaints(room, n);
    std::printf("room-picture view 1880x900: first paint (decoding) %.1f ms, repaint median %.2f ms, worst %.2f ms "
                "(goal under 5 ms)  [%s]\n",
                roomFirst, median(roomTimes), *std::max_element(roomTimes.begin(), roomTimes.end()),
                qPrintable(machineLoad()));
    const QVector<double> roomBefore = decodingPaints(view, QSize(1860, 880), 3);
    std::printf("room-picture view, decoding at every paint (the earlier way): median %.1f ms  [%s]\n",
                median(roomBefore), qPrintable(machineLoad()));

    // A slider step of the dimmer ("Reading Lamp") opened over the room picture.
    int dimmer = -1;
    for (int i = 0; i < room.markerCount(); ++i)
        if (auto* light = qobject_cast<LightItem*>(room.markerItem(i)); light && light->levelSliderCtrl())
            dimmer = i;
    if (dimmer < 0) {
        std::printf("no dimmer on the room picture\n");
        return 1;
    }
    QTest::mouseClick(&room, Qt::LeftButton, Qt::NoModifier, room.markerPosition(dimmer) + QPoint(40, 40));
    QCoreApplication::processEvents();
    auto* item = qobject_cast<LightItem*>(room.markerItem(dimmer));
    if (!item->isVisible()) {
        std::printf("the dimmer did not open\n");
        return 1;
    }
    PaintCounter counter;
    room.installEventFilter(&counter);
    QVector<double> steps;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        item->levelSliderCtrl()->setValue(10 + (i % 80));
        QCoreApplication::processEvents();
        steps.append(t.nsecsElapsed() / 1e6);
    }
    room.removeEventFilter(&counter);
    std::printf("slider step over the room picture: median %.2f ms, worst %.2f ms (goal under 16 ms); "
                "the view painted %d times, %.0f pixels each (the item's own area; the view has %d)  [%s]\n",
                median(steps), *std::max_element(steps.begin(), steps.end()), counter.paints,
                counter.paints ? double(counter.area) / counter.paints : 0.0, room.width() * room.height(),
                qPrintable(machineLoad()));
    std::printf("pictures decoded: %d\n", PictureCache::instance().decodeCount());
    emit gl_socket.signalsStopRefresh(false);
    gl_socket.closeSocket();
    return 0;
}
