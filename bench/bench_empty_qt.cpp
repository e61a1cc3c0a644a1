// The reference of bench_application's start-up: an empty Qt widgets program, a QApplication and
// one full-screen QWidget, ending after the first frame (see FirstPaint.h).

#include "bench/FirstPaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    new QuitAfterFirstPaint(window);
    window.showFullScreen();
    return app.exec();
}
