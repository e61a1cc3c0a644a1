#pragma once

// The start-up figures of a benchmark child: the monotonic clock when the window's first frame
// has been painted, and the process's peak resident memory then. Header only, so that the empty
// Qt program links nothing but Qt widgets.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

// Nanoseconds of CLOCK_MONOTONIC: one clock for the parent and its children.
inline qint64 monotonicNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Peak resident memory of this process in KiB (VmHWM), -1 when unknown.
inline qint64 peakResidentKib()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Watches a window: once its first paint event has been handled and the rest of that frame
// drawn, prints "painted <monotonic ns> <peak KiB>" and ends the event loop.
class QuitAfterFirstPaint : public QObject
{
public:
    explicit QuitAfterFirstPaint(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            // Queued: the frame is finished and flushed before this runs.
            QTimer::singleShot(0, qApp, [] {
                std::printf("painted %lld %lld\n", static_cast<long long>(monotonicNs()),
                            static_cast<long long>(peakResidentKib()));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_painted = false;
};
