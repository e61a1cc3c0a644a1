#pragma once

// Drops the offscreen platform's notes that it cannot raise a window or pass on its size hints.
// Printed at every show, they bury a failed check in a test's output. Every other message goes
// on to the handler before (the test log's). Call it inside the test run, once the test log has
// taken the messages over (from initTestCase, say); a second call does nothing.

#include <QString>
#include <QtGlobal>

#include <cstdio>

inline void quietPlatformNotes()
{
    static const QtMessageHandler next = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support ")))
                return;
            if (next)
                next(type, context, message);
            else
                std::fprintf(stderr, "%s\n", qPrintable(message));
        });
}
