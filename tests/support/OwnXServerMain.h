#pragma once

// The main of a test that runs on an X server of its own (OwnXServer) with a screen of the
// given size. "-windowmanager NAME" is the test's own option: the run is made under that window
// manager. The test object is made from the server, the window manager's name (empty for none)
// and why it did not start (empty when it did).

#include <QApplication>
#include <QString>
#include <QVector>
#include <QtTest>

#include "support/OwnXServer.h"

template<typename Test>
int runOnOwnXServer(int argc, char** argv, int width, int height, int guardMs)
{
    QString windowManager;
    QVector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (qstrcmp(argv[i], "-windowmanager") == 0 && i + 1 < argc)
            windowManager = QString::fromLocal8Bit(argv[++i]);
        else
            args.append(argv[i]);
    }
    int count = args.size();
    args.append(nullptr);
    // Before the application: it connects to the display it finds then, and learns there
    // whether a window manager runs.
    OwnXServer x;
    QString managerError;
    if (x.start(width, height) && !windowManager.isEmpty() && !x.startWindowManager(windowManager, guardMs))
        managerError = x.error();
    QApplication app(count, args.data());
    app.setAttribute(Qt::AA_Use96Dpi, true);
    Test test(x, windowManager, managerError);
    return QTest::qExec(&test, count, args.data());
}
