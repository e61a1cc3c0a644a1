#pragma once

// Times a child program from just before it is started to its first painted frame, as the
// child reports it through FirstPaint.h.

#include "bench/FirstPaint.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// One start-up of a child: milliseconds to its first frame and its peak memory then (KiB).
struct StartUp
{
    double ms = -1;
    double peakKib = -1;
};

// Started with posix_spawn, as a small launcher would start it: forking this large process
// (QProcess) would add its own cost to both figures.
inline StartUp timeChild(const QString& program, const QStringList& arguments)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    QList<QByteArray> words{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        words << argument.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const qint64 started = monotonicNs();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    QByteArray output;
    char buffer[4096];
    ssize_t n = 0;
    while (spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, int(n));
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    // "painted <monotonic ns> <peak KiB>"
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 3 && parts[0] == "painted")
            return {(parts[1].toLongLong() - started) / 1e6, parts[2].toDouble()};
    }
    return {};
}

