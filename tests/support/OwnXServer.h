#pragma once

// An X server of a test's own, for what only a real window system shows: which window lies
// above which. Xvfb picks a free display number itself (-displayfd), so tests running side by
// side never share one, and it ends with the test process. Started before the application
// object is made, the application runs on it through Qt's xcb platform. Without a window
// manager a window mapped or raised goes on top of the others, as on a bare wall panel; one
// can be started on the display, as on a desktop.
// A test that links this links xcb and its XTest extension (xcb-xtest).

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPoint>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <memory>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class OwnXServer
{
public:
    OwnXServer() = default;
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    ~OwnXServer()
    {
        letGoKey();
        if (m_manager > 0) {
            kill(m_manager, SIGTERM);
            waitpid(m_manager, nullptr, 0);
        }
        if (m_connection)
            xcb_disconnect(m_connection);
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

    // Starts Xvfb with one screen of this size and points DISPLAY and the Qt platform at it.
    // False (with the reason in error()) when there is no Xvfb binary (missing()) or it did not
    // start; the environment is then left as it was.
    bool start(int width, int height)
    {
        const QString binary = QStandardPaths::findExecutable("Xvfb");
        if (binary.isEmpty()) {
            m_missing = true;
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
        m_pid = spawn(path, {"Xvfb", "-displayfd", fd.constData(), "-screen", "0", screen.constData(), "-nolisten",
                             "tcp", "-noreset"});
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
        // No widget draws with OpenGL. Without this the platform loads the GL driver, which
        // some machines' Mesa unloads at exit with a block of its own unfreed, where the leak
        // checker can no longer tell whose it was.
        qputenv("QT_XCB_GL_INTEGRATION", "none");
        m_running = true;
        return true;
    }

    bool running() const { return m_running; }
    // There is no Xvfb to start.
    bool missing() const { return m_missing; }
    QString error() const { return m_error; }

    // Starts a window manager on the display; true once it has taken the screen (owns the
    // WM_S0 selection), started up, and manages a window mapped then (managesWindows()), so
    // that the windows of a program started afterwards are managed. False with the reason in
    // error() when it is missing, ends, or never gets there (guards of guardMs).
    bool startWindowManager(const QString& program, int guardMs)
    {
        if (!m_running) {
            m_error = "no X server";
            return false;
        }
        const QString binary = QStandardPaths::findExecutable(program);
        if (binary.isEmpty()) {
            m_error = "no " + program + " binary";
            return false;
        }
        const QByteArray path = binary.toLocal8Bit();
        const QByteArray name = program.toLocal8Bit();
        // openbox takes the screen (the selection) before it has started up, and a window mapped
        // meanwhile can be lost to it: it gives up on it as unmapped ("Trying to manage unmapped
        // window") and leaves it unmapped for good. It runs a command once it has started up
        // (--startup): that writes a line to its output. The output is a file in memory, not a
        // pipe: a write to it never waits for a reader, so nothing openbox (or what it runs)
        // writes there later can block it, read or not, and once the line is read the file is
        // left to it.
        const bool openbox = program == "openbox";
        const int output = openbox ? memfd_create("openbox-output", MFD_CLOEXEC) : -1;
        if (openbox && output < 0) {
            m_error = "no file for the output of " + program;
            return false;
        }
        struct Closed
        {
            int fd;
            ~Closed()
            {
                if (fd >= 0)
                    close(fd);
            }
        } closed{output};
        m_manager = openbox ? spawn(path, {name.constData(), "--startup", "echo started"}, output)
                            : spawn(path, {name.constData()});
        if (m_manager < 0) {
            m_error = "no fork";
            return false;
        }
        const xcb_atom_t selection = atom("WM_S0");
        // Owning the selection is the window manager's own word that it takes the screen.
        bool taken = false;
        for (int waited = 0; !taken && waited < guardMs; waited += 10) {
            std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&free)> owner(
                xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, selection), nullptr),
                &free);
            taken = owner && owner->owner != XCB_NONE;
            int status = 0;
            if (!taken && waitpid(m_manager, &status, WNOHANG) == m_manager) {
                m_manager = -1;
                m_error = program + " ended at its start";
                return false;
            }
            if (!taken)
                usleep(10000);
        }
        if (!taken) {
            m_error = program + " never took the screen";
            return false;
        }
        if (openbox && !startedUp(output, guardMs)) {
            m_error = program + (managerAlive() ? " never started up" : " ended at its start");
            return false;
        }
        if (!managesWindows(guardMs)) {
            m_error = program + (managerAlive() ? " never managed a window" : " ended at its start");
            return false;
        }
        return true;
    }

    // The window on the root window that holds this one: its frame under a window manager,
    // the window itself without one.
    quint32 topLevelOf(quint32 window) const
    {
        const xcb_window_t root = rootWindow();
        for (;;) {
            std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
                xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr), &free);
            if (!tree)
                return XCB_NONE;
            if (tree->parent == root || tree->parent == XCB_NONE)
                return window;
            window = tree->parent;
        }
    }

    // Where the window shows on the screen, with the window manager's frame, if any.
    QRect onScreen(quint32 window) const
    {
        const xcb_window_t top = topLevelOf(window);
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, top), nullptr), &free);
        if (!geometry)
            return QRect();
        return QRect(geometry->x, geometry->y, geometry->width + 2 * geometry->border_width,
                     geometry->height + 2 * geometry->border_width);
    }

    // Where the window's own top-left corner shows on the screen, as the display has it (the
    // program's own idea of it can be out of date under a window manager).
    QPoint originOnScreen(quint32 window) const
    {
        if (!m_running)
            return QPoint();
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> reply(
            xcb_translate_coordinates_reply(m_connection,
                                            xcb_translate_coordinates(m_connection, window, rootWindow(), 0, 0),
                                            nullptr),
            &free);
        return reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint();
    }

    // The first window lies above the second one on the screen.
    bool above(quint32 upper, quint32 lower) const
    {
        const QVector<quint32> stack = stackedWindows();
        const int upperAt = stack.indexOf(topLevelOf(upper));
        const int lowerAt = stack.indexOf(topLevelOf(lower));
        return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;
    }

    // Real key strokes, as a user's typing: each character (one found unshifted on a key: small
    // letters, digits) pressed and let go, in order, to whatever window has the keyboard focus.
    // Returns once the server has taken them; false for a character on no key.
    bool type(const QString& text) const
    {
        for (const QChar c : text) {
            if (!stroke(c.unicode()))
                return false;
        }
        return synced();
    }

    // The Return key pressed and let go.
    bool pressReturn() const { return stroke(0xff0d) && synced(); }

    // A key held down as a user holds it: the key whose first symbol is keysym pressed now and
    // let go ms later by a timer, while the program's event loop runs (also the loop of a
    // dialog the press answers). The server repeats it meanwhile, as it repeats a real
    // keyboard's key: its auto-repeat is turned on for the key first. Returns once the server
    // has taken the press; false for a symbol on no key or while another key is held.
    bool holdKey(quint32 keysym, int ms) const
    {
        if (m_heldKey != 0)
            return false;
        const quint8 code = keyCode(keysym);
        if (code == 0 || !repeating(code))
            return false;
        m_heldKey = code;
        xcb_test_fake_input(m_connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        QTimer::singleShot(ms, QCoreApplication::instance(), [this] { letGoKey(); });
        return synced();
    }

    // A key of holdKey() is down.
    bool keyHeld() const { return m_heldKey != 0; }

    // The Escape key pressed and let go.
    bool pressEscape() const { return stroke(0xff1b) && synced(); }

    // The Tab key pressed and let go.
    bool pressTab() const { return stroke(0xff09) && synced(); }

    // Returns once the window manager has handled every request that reached the server
    // before this call (a raise or a map asked of it, say). It is asked to turn a state of no
    // effect (kept off the pager) on or off for the given window, one that stays mapped, and
    // handles that after all it was asked before; the window's state then shows the change.
    // Without a window manager there is nothing to wait for. False if no answer came within
    // guardMs.
    bool windowManagerCaughtUp(quint32 window, int guardMs) const
    {
        if (!m_running)
            return false;
        if (m_manager <= 0)
            return true;
        const xcb_atom_t state = atom("_NET_WM_STATE");
        const xcb_atom_t skipPager = atom("_NET_WM_STATE_SKIP_PAGER");
        const auto skipped = [&] {
            std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
                xcb_get_property_reply(m_connection,
                                       xcb_get_property(m_connection, 0, window, state, XCB_ATOM_ATOM, 0, 64), nullptr),
                &free);
            if (!reply || reply->format != 32)
                return false;
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
            const int count = xcb_get_property_value_length(reply.get()) / 4;
            return std::find(atoms, atoms + count, skipPager) != atoms + count;
        };
        const uint32_t mask[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
        xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, mask);
        const bool was = skipped();
        // Remove or add, asked by a program.
        sendToWindowManager(window, state, {was ? 0u : 1u, skipPager, 0, 1});
        bool answered = false;
        for (int waited = 0; !answered && waited < guardMs;) {
            std::unique_ptr<xcb_generic_event_t, decltype(&free)> event(xcb_poll_for_event(m_connection), &free);
            if (!event) {
                pollfd ready{xcb_get_file_descriptor(m_connection), POLLIN, 0};
                poll(&ready, 1, 100);
                waited += 100;
                continue;
            }
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
                answered = skipped() != was;
        }
        const uint32_t none[] = {XCB_EVENT_MASK_NO_EVENT};
        xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, none);
        xcb_flush(m_connection);
        return answered;
    }

    // A plain window of another program (this connection) over the given area, mapped.
    quint32 mapOtherWindow(const QRect& area) const
    {
        if (!m_running)
            return XCB_NONE;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const xcb_window_t window = xcb_generate_id(m_connection);
        const uint32_t values[] = {screen->black_pixel};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, screen->root, qint16(area.x()), qint16(area.y()),
                          quint16(area.width()), quint16(area.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL, values);
        xcb_map_window(m_connection, window);
        xcb_flush(m_connection);
        return window;
    }

    void destroyWindow(quint32 window) const
    {
        xcb_destroy_window(m_connection, window);
        xcb_flush(m_connection);
    }

    // Asks the window manager to minimise the window, as a task bar does (ICCCM WM_CHANGE_STATE).
    void iconify(quint32 window) const
    {
        sendToWindowManager(window, atom("WM_CHANGE_STATE"), {3 /* IconicState */});
    }

    // The window manager's "show desktop" turned on or off (_NET_SHOWING_DESKTOP).
    void showDesktop(bool on) const { sendToWindowManager(rootWindow(), atom("_NET_SHOWING_DESKTOP"), {on ? 1u : 0u}); }

    // Moves the window's top-left corner to this point of the screen: as a user's drag, through
    // the window manager (_NET_MOVERESIZE_WINDOW, from the user), or directly without one.
    void moveWindow(quint32 window, const QPoint& to) const
    {
        if (m_manager > 0) {
            // Gravity from the window, x and y given, the request is the user's.
            const uint32_t flags = (1u << 8) | (1u << 9) | (2u << 12);
            sendToWindowManager(window, atom("_NET_MOVERESIZE_WINDOW"),
                                {flags, uint32_t(to.x()), uint32_t(to.y()), 0, 0});
            return;
        }
        const uint32_t values[] = {uint32_t(to.x()), uint32_t(to.y())};
        xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
        xcb_flush(m_connection);
    }

    // How the display has the window, for a failure's message: where it and its frame (under a
    // window manager) show, whether it is mapped, and the states the window manager gave it.
    QString describe(quint32 window) const
    {
        if (!m_running)
            return "no display";
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> own(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr), &free);
        if (!own)
            return "no such window on the display";
        const QPoint origin = originOnScreen(window);
        const QRect frame = onScreen(window);
        QString text = QString("on the display at %1,%2 %3x%4, frame %5,%6 %7x%8, %9")
                           .arg(origin.x())
                           .arg(origin.y())
                           .arg(own->width)
                           .arg(own->height)
                           .arg(frame.x())
                           .arg(frame.y())
                           .arg(frame.width())
                           .arg(frame.height())
                           .arg(viewable(window) ? "mapped" : "not mapped");
        QStringList names;
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> states(
            xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, 0, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64),
                nullptr),
            &free);
        if (states && states->format == 32) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(states.get()));
            const int count = xcb_get_property_value_length(states.get()) / 4;
            for (int i = 0; i < count; ++i) {
                std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&free)> name(
                    xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, atoms[i]), nullptr), &free);
                if (name)
                    names << QString::fromLatin1(xcb_get_atom_name_name(name.get()),
                                                 xcb_get_atom_name_name_length(name.get()));
            }
        }
        text += ", _NET_WM_STATE [" + names.join(' ') + "]";
        if (m_manager > 0)
            text += hasProperty(window, atom("WM_STATE")) ? ", managed" : ", not managed";
        if (m_manager > 0 && !managerAlive())
            text += ", the window manager has ended";
        return text;
    }

    // The window (its frame under a window manager) is mapped on the screen.
    bool viewable(quint32 window) const { return stackedWindows().contains(topLevelOf(window)); }

    // No window on the screen lies over any part of this one (its frame under a window manager).
    bool uncovered(quint32 window) const
    {
        const QVector<quint32> stack = stackedWindows();
        const int at = stack.indexOf(topLevelOf(window));
        if (at < 0)
            return false;
        const QRect area = onScreen(window);
        for (int i = at + 1; i < stack.size(); ++i) {
            if (onScreen(stack.at(i)).intersects(area))
                return false;
        }
        return true;
    }

    bool hasWindowManager() const { return m_manager > 0; }

    // The mapped windows directly on the root window, the lowest first: the top-level windows
    // of every program on the display, or under a window manager their frames.
    QVector<quint32> stackedWindows() const
    {
        QVector<quint32> mapped;
        if (!m_running)
            return mapped;
        const xcb_window_t root = rootWindow();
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
    // Runs the program with these arguments (its name first), its output dropped (or written to
    // the file descriptor output); it ends with the test, however the test ends.
    static pid_t spawn(const QByteArray& path, std::initializer_list<const char*> arguments, int output = -1)
    {
        std::vector<char*> argv;
        for (const char* argument : arguments)
            argv.push_back(const_cast<char*>(argument));
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(output >= 0 ? output : quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            if (output >= 0)
                close(output);
            execv(path.constData(), argv.data());
            _exit(127);
        }
        return pid;
    }

    // The window manager's process has not ended.
    bool managerAlive() const
    {
        siginfo_t info{};
        return m_manager > 0 && waitid(P_PID, id_t(m_manager), &info, WEXITED | WNOHANG | WNOWAIT) == 0
            && info.si_pid == 0;
    }

    // The line of openbox's startup command came into its output (the file output): it has
    // started up, and handles what comes to it from now on. The file is read from where this
    // reading got to (pread: the writers' offset is left to them). False if openbox ended first or
    // no line came within guardMs.
    bool startedUp(int output, int guardMs)
    {
        QByteArray written;
        QElapsedTimer guard;
        guard.start();
        for (;;) {
            // Whether it still runs is asked before the file is read: what it wrote before it
            // ended is read.
            const bool alive = managerAlive();
            char chunk[256];
            ssize_t got = 0;
            while ((got = pread(output, chunk, sizeof chunk, off_t(written.size()))) > 0
                   || (got < 0 && errno == EINTR)) {
                if (got > 0)
                    written.append(chunk, int(got));
            }
            if (written.startsWith("started\n") || written.contains("\nstarted\n"))
                return true;
            if (got < 0 || !alive || guard.hasExpired(guardMs))
                return false;
            usleep(10000);
        }
    }

    bool hasProperty(xcb_window_t window, xcb_atom_t property) const
    {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
                                   nullptr),
            &free);
        return reply && reply->type != XCB_NONE;
    }

    // The window manager manages the windows mapped from now on: a probe window of ours, mapped,
    // is managed (the manager gives it WM_STATE). That the manager has handled the map is read
    // from its answer to a request made after it: the frame extents it sets on another window
    // of ours, never mapped (_NET_REQUEST_FRAME_EXTENTS). A map it dropped (openbox can give up
    // on a window it takes for unmapped) is made again. False if no probe was managed within
    // guardMs.
    bool managesWindows(int guardMs)
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const xcb_window_t probe = xcb_generate_id(m_connection);
        const xcb_window_t asker = xcb_generate_id(m_connection);
        const uint32_t mask[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
        for (const xcb_window_t window : {probe, asker})
            xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, mask);
        const xcb_atom_t wmState = atom("WM_STATE");
        const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
        const xcb_atom_t request = atom("_NET_REQUEST_FRAME_EXTENTS");
        QElapsedTimer guard;
        guard.start();
        bool managed = false;
        while (!managed && !guard.hasExpired(guardMs)) {
            xcb_delete_property(m_connection, asker, extents);
            xcb_map_window(m_connection, probe);
            sendToWindowManager(asker, request, {});
            bool answered = false;
            while (!answered && !guard.hasExpired(guardMs)) {
                std::unique_ptr<xcb_generic_event_t, decltype(&free)> event(xcb_poll_for_event(m_connection), &free);
                if (!event) {
                    if (!managerAlive())
                        break;
                    pollfd ready{xcb_get_file_descriptor(m_connection), POLLIN, 0};
                    poll(&ready, 1, 100);
                    continue;
                }
                if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                    continue;
                const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
                if (change->window == asker && change->atom == extents)
                    answered = change->state == XCB_PROPERTY_NEW_VALUE;
            }
            if (!answered)
                break;
            // Its map was handled: if the probe is not managed now, it was dropped.
            managed = hasProperty(probe, wmState);
            if (!managed)
                xcb_unmap_window(m_connection, probe);
        }
        xcb_destroy_window(m_connection, probe);
        xcb_destroy_window(m_connection, asker);
        synced();
        return managed;
    }

    // Every request made so far has reached the server.
    bool synced() const
    {
        std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&free)> sync(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr), &free);
        return bool(sync);
    }

    // The key whose first symbol is keysym, pressed and let go.
    bool stroke(quint32 keysym) const
    {
        const quint8 code = keyCode(keysym);
        if (code == 0)
            return false;
        xcb_test_fake_input(m_connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        return true;
    }

    // The key whose first symbol is keysym; 0 for none.
    quint8 keyCode(quint32 keysym) const
    {
        if (!m_running)
            return 0;
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&free)> mapping(
            xcb_get_keyboard_mapping_reply(
                m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, quint8(count)), nullptr),
            &free);
        if (!mapping || mapping->keysyms_per_keycode == 0)
            return 0;
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
        for (int i = 0; i < count; ++i) {
            if (symbols[i * mapping->keysyms_per_keycode] == keysym)
                return quint8(setup->min_keycode + i);
        }
        return 0;
    }

    // The server's auto-repeat turned on, for all keys and for this one, and so it reads.
    bool repeating(quint8 code) const
    {
        const uint32_t key[] = {code, XCB_AUTO_REPEAT_MODE_ON};
        xcb_change_keyboard_control(m_connection, XCB_KB_KEY | XCB_KB_AUTO_REPEAT_MODE, key);
        const uint32_t all[] = {XCB_AUTO_REPEAT_MODE_ON};
        xcb_change_keyboard_control(m_connection, XCB_KB_AUTO_REPEAT_MODE, all);
        std::unique_ptr<xcb_get_keyboard_control_reply_t, decltype(&free)> control(
            xcb_get_keyboard_control_reply(m_connection, xcb_get_keyboard_control(m_connection), nullptr), &free);
        return control && control->global_auto_repeat == XCB_AUTO_REPEAT_MODE_ON
            && (control->auto_repeats[code / 8] & (1 << (code % 8)));
    }

    // The key of holdKey() let go, if it is down.
    void letGoKey() const
    {
        if (m_heldKey == 0 || !m_connection)
            return;
        xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, m_heldKey, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        m_heldKey = 0;
        synced();
    }

    // A client message to the root window, as the window manager takes requests.
    void sendToWindowManager(quint32 window, xcb_atom_t type, std::initializer_list<uint32_t> data) const
    {
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = window;
        request.type = type;
        int i = 0;
        for (uint32_t value : data)
            request.data.data32[i++] = value;
        xcb_send_event(m_connection, 0, rootWindow(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&request));
        xcb_flush(m_connection);
    }

    xcb_window_t rootWindow() const { return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root; }

    xcb_atom_t atom(const char* name) const
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, quint16(strlen(name)), name), nullptr),
            &free);
        return reply ? reply->atom : XCB_NONE;
    }

    pid_t m_pid = -1;
    pid_t m_manager = -1;
    bool m_missing = false;
    xcb_connection_t* m_connection = nullptr;
    bool m_running = false;
    // The key of holdKey() while it is down (the helper is used through const references).
    mutable quint8 m_heldKey = 0;
    QString m_error;
};
