#pragma once

// The main of a test that runs on an X server of its own (OwnXServer) with a screen of the
// given size. "-windowmanager NAME" is the test's own option: the run is made under that window
// manager. The test object is made from the server, the window manager's name (empty for none)
// and why it did not start (empty when it did).

#include <QApplication>
#include <QCursor>
#include <QString>
#include <QVector>
#include <QtTest>

#include "support/OwnXServer.h"

// The base of such a test: the server, and the window manager it was asked to run under.
class OwnXServerTest : public QObject
{
public:
    // windowManager: the one started on the display, empty for none; managerError: why it
    // did not start.
    OwnXServerTest(const OwnXServer& x, const QString& windowManager, const QString& managerError)
        : m_x(x)
        , m_windowManager(windowManager)
        , m_managerError(managerError)
    {
    }

protected:
    // There is no Xvfb to start: the test is skipped, or fails where CI is set (a build machine
    // must run it). True then, and the caller returns.
    bool withoutXvfb() const
    {
        if (!m_x.missing())
            return false;
        if (qEnvironmentVariableIsSet("CI"))
            QTest::qFail("no Xvfb to start, and CI is set", __FILE__, __LINE__);
        else
            QTest::qSkip("no Xvfb to start", __FILE__, __LINE__);
        return true;
    }

    // What was set going has run and every request the program made has reached the display:
    // asking for the pointer waits for the display's answer, which comes after all of them.
    static void settleProgram()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCursor::pos();
    }

    // Why the test cannot run on the display (it did not start, the window manager did not, or
    // the program does not run there); empty when it can. A missing Xvfb is withoutXvfb().
    QString displayProblem() const
    {
        if (!m_x.running())
            return "Xvfb did not start: " + m_x.error();
        if (!m_managerError.isEmpty())
            return m_windowManager + " did not start: " + m_managerError;
        if (QGuiApplication::platformName() != "xcb")
            return "the program runs on " + QGuiApplication::platformName() + ", not on the display";
        return QString();
    }

    const OwnXServer& m_x;
    const QString m_windowManager;
    const QString m_managerError;
};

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
