#pragma once

// An X server of a test's own, for what only a real window system shows: which window lies
// above which. Xvfb picks a free display number itself (-displayfd), so tests running side by
// side never share one, and it ends with the test process. Started before the application
// object is made, the application runs on it through Qt's xcb platform. There is no window
// manager: a window mapped or raised goes on top of the others, as on a bare wall panel.
// A test that links this links xcb.

#include <QByteArray>
#include <QStandardPaths>
#include <QString>
#include <QVector>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

class OwnXServer
{
public:
    OwnXServer() = default;
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    ~OwnXServer()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

    // Starts Xvfb with one screen of this size and points DISPLAY and the Qt platform at it.
    // False (with the reason in error()) when there is no Xvfb binary or it did not start; the
    // environment is then left as it was.
    bool start(int width, int height)
    {
        const QString binary = QStandardPaths::findExecutable("Xvfb");
        if (binary.isEmpty()) {
            m_error = "no Xvfb binary";
            return false;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            m_error = "no pipe";
            return false;
        }
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        const QByteArray path = binary.toLocal8Bit();
        const QByteArray fd = QByteArray::number(fds[1]);
        const QByteArray screen = QByteArray::number(width) + "x" + QByteArray::number(height) + "x24";
        m_pid = fork();
        if (m_pid == 0) {
            // Ends with the test, however the test ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            execl(path.constData(), "Xvfb", "-displayfd", fd.constData(), "-screen", "0", screen.constData(),
                  "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (m_pid < 0) {
            close(fds[0]);
            m_error = "no fork";
            return false;
        }
        // The server writes its display number once it takes connections.
        QByteArray number;
        for (;;) {
            pollfd ready{fds[0], POLLIN, 0};
            if (poll(&ready, 1, 60000) <= 0)
                break;
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        close(fds[0]);
        bool ok = false;
        number.toInt(&ok);
        if (!ok) {
            m_error = "Xvfb gave no display number";
            return false;
        }
        const QByteArray display = ":" + number;
        m_connection = xcb_connect(display.constData(), nullptr);
        if (xcb_connection_has_error(m_connection)) {
            m_error = "no connection to " + QString::fromLatin1(display);
            return false;
        }
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
        m_running = true;
        return true;
    }

    bool running() const { return m_running; }
    QString error() const { return m_error; }

    // The mapped windows directly on the root window, the lowest first: without a window
    // manager these are the top-level windows of every program on the display.
    QVector<quint32> stackedWindows() const
    {
        QVector<quint32> mapped;
        if (!m_running)
            return mapped;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, root), nullptr), &free);
        if (!tree)
            return mapped;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
                xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, children[i]),
                                                nullptr),
                &free);
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
                mapped.append(children[i]);
        }
        return mapped;
    }

private:
    pid_t m_pid = -1;
    xcb_connection_t* m_connection = nullptr;
    bool m_running = false;
    QString m_error;
};
