// A walk through every page of RUR on the demonstration house, saving a picture of the window
// on each page and on each tab of a page with tabs, at two panel sizes:
//     screen_walk <folder>                  (both 1920 x 1080 and 1024 x 600)
//     screen_walk <folder> <width> <height> (one size)
// Run offscreen (QT_QPA_PLATFORM=offscreen). The pictures go to <folder>/<width>x<height>/.
// The devices are the simulator's default devices on loopback.

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "material/QtMaterialTabs.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "shell/MyDialog.h"
#include "shell/PageFactory.h"
#include "shell/app/AppWiring.h"
#include "tests/app/DemoHouseStart.h"
#include "tests/app/DemoWindow.h"

namespace
{
struct PageVisit
{
    QString id;
    QString prm1;
    QString prm2;
};

// Every page id with the parameters its usual way in gives it.
QList<PageVisit> visits()
{
    const QString living = QString::number(DemoProject::kLivingRoom);
    QList<PageVisit> list;
    for (const QString& id : PageFactory::pageIds()) {
        PageVisit v{id, QString(), QString()};
        if (id == "Operate Room" || id == "Edit Room") {
            v.prm1 = living;
            v.prm2 = "1";
        } else if (id == "Operate Room 3D View" || id == "3D View Setting") {
            v.prm1 = living;
        } else if (id == "Energy Detail") {
            v.prm1 = living;
            v.prm2 = "0";
        } else if (id == "Energy Consumption") {
            v.prm1 = "Ceiling";
            v.prm2 = "1-10-1";
        } else if (id == "Project Information") {
            v.prm1 = DemoProject::kName;
        } else if (id.endsWith(" Information") && id != "Message Information") {
            v.prm1 = "0";
            v.prm2 = living;
        }
        list.append(v);
    }
    return list;
}

QString fileName(int n, const QString& page, const QString& tab)
{
    QString name = QString("%1-%2").arg(n, 2, 10, QChar('0')).arg(page);
    if (!tab.isEmpty())
        name += "-" + tab;
    name.replace(QRegExp("[^A-Za-z0-9-]+"), "_");
    return name + ".png";
}

// Lets replies arrive and the page settle.
void settle(int ms)
{
    QTest::qWait(ms);
}

int walk(const QString& folder, int width, int height)
{
    QTemporaryDir home;
    BusSimulator bus;
    QString error;
    if (!startDemoHouse(home.path(), bus, &error)) {
        std::printf("%s\n", qPrintable(error));
        return 1;
    }
    MainWindow* window = openWindowOnPanel(width, height);
    if (!window)
        return 1;
    const QString out = QString("%1/%2x%3").arg(folder).arg(width).arg(height);
    QDir().mkpath(out);
    MenuBar* bar = window->getMenuBar();
    bar->slotsUnlock();

    int n = 0;
    int saved = 0;
    for (const PageVisit& v : visits()) {
        ++n;
        emit gl_socket.signalsPageIdChanged(v.id, v.id, v.prm1, v.prm2);
        settle(1200);
        MyDialog* page = window->findPage(bar->currentPage().id);
        if (bar->currentPage().id != v.id || !page) {
            std::printf("%s: not opened\n", qPrintable(v.id));
            continue;
        }
        if (window->grab().save(out + "/" + fileName(n, v.id, QString())))
            ++saved;
        // Each tab of the page's visible tab strips.
        const QList<QtMaterialTabs*> strips = page->findChildren<QtMaterialTabs*>();
        for (QtMaterialTabs* tabs : strips) {
            if (!tabs->isVisible())
                continue;
            for (int i = 1; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                settle(800);
                if (window->grab().save(out + "/" + fileName(n, v.id, tabs->tabText(i))))
                    ++saved;
            }
            tabs->setCurrentIndex(0);
        }
    }
    std::printf("%dx%d: %d pictures in %s\n", width, height, saved, qPrintable(out));
    delete window;
    gl_socket.closeSocket();
    gl_sqlite3db.close();
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4)
        return walk(args[1], args[2].toInt(), args[3].toInt());
    if (args.size() != 2) {
        std::printf("usage: screen_walk <folder> [<width> <height>]\n");
        return 2;
    }
    // One process per size: the pages are built for the panel size the program starts with.
    for (const QSize& size : {QSize(1920, 1080), QSize(1024, 600)}) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QCoreApplication::applicationFilePath(),
                {args[1], QString::number(size.width()), QString::number(size.height())});
        if (!p.waitForFinished(600000) || p.exitCode() != 0)
            return 1;
    }
    return 0;
}
