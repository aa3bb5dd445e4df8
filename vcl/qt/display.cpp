#include "display.h"

#include "vcl/application.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Any screen the program runs on leaves at least this much room, in logical pixels, for a
// window with its frame: a scale that would leave less is no real screen's.
const double kLeastLogicalWidth = 480, kLeastLogicalHeight = 360;

bool starting = true;
QtMessageHandler previousHandler = nullptr;
// While a platform starts, stderr goes nowhere: the Wayland library and Qt's Wayland plugin
// write their complaints straight to it, and a failed start is said in one line of ours.
int savedStderr = -1;

void RestoreStderr()
{
    if (savedStderr < 0) return;
    ::dup2(savedStderr, STDERR_FILENO);
    ::close(savedStderr);
    savedStderr = -1;
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// "Wayland display "wayland-9", X11 display ":79"": what the program tried to open.
std::string TriedDisplays()
{
    std::string tried;
    if (const std::string platform = Environment("QT_QPA_PLATFORM"); !platform.empty())
        tried = "Qt platform \"" + platform + "\"";
    for (const auto& [variable, kind] : {std::pair{"WAYLAND_DISPLAY", "Wayland display"}, std::pair{"DISPLAY", "X11 display"}}) {
        const std::string value = Environment(variable);
        if (value.empty()) continue;
        if (!tried.empty()) tried += ", ";
        tried += std::string(kind) + " \"" + value + "\"";
    }
    return tried;
}

[[noreturn]] void EndWithOneLine(const std::string& line)
{
    // Qt's Wayland plugin reads the connection on a thread of its own, so the main thread and
    // that one may both see it break: the first says so and ends the process, the other waits.
    static std::atomic_flag ending = ATOMIC_FLAG_INIT;
    if (ending.test_and_set())
        for (;;) ::pause();
    RestoreStderr();
    std::fprintf(stderr, "kvotla: %s\n", line.c_str());
    std::fflush(stderr);
    // Straight out: exit handlers would tear down widgets after the toolkit is gone, and
    // there is nothing to save.
    std::_Exit(1);
}

bool ConnectionLost(const QString& message)
{
    return message.contains(QLatin1String("connection broke")) ||
           message.contains(QLatin1String("connection experienced a fatal error"));
}

void DisplayMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (starting) {
        // Qt's way of failing to open a display is a fatal message (then abort) after a few
        // warnings that end in advice to reinstall; one line says it better.
        if (type == QtFatalMsg) EndWithOneLine("cannot start: no display could be opened (tried " + TriedDisplays() + ")");
        if (type == QtWarningMsg || type == QtInfoMsg || type == QtDebugMsg) return;
    } else if (ConnectionLost(message)) {
        EndWithOneLine("the connection to the display was lost; closing");
    }
    if (previousHandler) previousHandler(type, context, message);
}

// Another X client destroying one of our windows: Qt would carry on without the window.
class DestroyedWindowWatch : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        // Our own windows are destroyed only after their widgets let go of them, so a window
        // that a live widget still holds was destroyed by someone else.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->internalWinId() == destroyed->window)
                EndWithOneLine("another program destroyed the window; closing");
        return false;
    }
};

double XftDpi(xcb_connection_t* connection, const xcb_screen_t* screen)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, screen->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 20);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (reply == nullptr) return 0;
    const std::string resources(static_cast<const char*>(xcb_get_property_value(reply)),
                                size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    const std::string key = "Xft.dpi:";
    for (size_t start = 0; start < resources.size();) {
        const size_t end = std::min(resources.find('\n', start), resources.size());
        if (resources.compare(start, key.size(), key) == 0)
            return std::atof(resources.substr(start + key.size(), end - start - key.size()).c_str());
        start = end + 1;
    }
    return 0;
}

} // namespace

std::string MissingDisplayReason()
{
    if (!Environment("QT_QPA_PLATFORM").empty() || !Environment("DISPLAY").empty() ||
        !Environment("WAYLAND_DISPLAY").empty())
        return {};
    return "there is no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

QStringList PlatformOrder()
{
    QStringList order;
    if (!Environment("QT_QPA_PLATFORM").empty()) return order; // the user's choice stands
    if (!Environment("WAYLAND_DISPLAY").empty()) order << QStringLiteral("wayland");
    if (!Environment("DISPLAY").empty()) order << QStringLiteral("xcb");
    return order;
}

void LimitScreenScale()
{
    // Only X11 takes its scale from Xft.dpi, and only when Qt scales by itself.
    const QStringList order = PlatformOrder();
    const std::string platform = Environment("QT_QPA_PLATFORM");
    const bool x11 = order.isEmpty() ? platform == "xcb" : order.front() == QLatin1String("xcb");
    if (!x11 || !Environment("QT_SCALE_FACTOR").empty() || Environment("QT_ENABLE_HIGHDPI_SCALING") == "0") return;

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const double dpi = screen != nullptr ? XftDpi(connection, screen) : 0;
        if (dpi > 0) {
            const double most = std::max(1.0, std::min({kMostScreenScale, screen->width_in_pixels / kLeastLogicalWidth,
                                                        screen->height_in_pixels / kLeastLogicalHeight}));
            const double asked = dpi / 96.0;
            if (asked > most) qputenv("QT_SCALE_FACTOR", QByteArray::number(most / asked, 'g', 6));
        }
    }
    xcb_disconnect(connection);
}

void GuardDisplayFaults()
{
    // A write to a display that has just gone (a caret's blink as the X server dies) would end
    // the program with SIGPIPE, silently, before Qt hears that the connection broke: ignored,
    // the write fails, and the broken connection is reported as any other. The program writes
    // to no other pipe or socket.
    std::signal(SIGPIPE, SIG_IGN);
    previousHandler = qInstallMessageHandler(DisplayMessageHandler);
    std::fflush(stderr);
    savedStderr = ::dup(STDERR_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (savedStderr >= 0 && nowhere >= 0) ::dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) ::close(nowhere);
}

void DisplayOpened()
{
    starting = false;
    std::fflush(stderr);
    RestoreStderr();
}

void WatchForDestroyedWindows()
{
    static DestroyedWindowWatch watch;
    QCoreApplication::instance()->installNativeEventFilter(&watch);
}

namespace {

// The X connection Qt uses, when the platform is X11; the window gets its native window now,
// so that it can be given properties before it is shown.
xcb_connection_t* X11Connection(QWidget* window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    window->winId();
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (reply == nullptr) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

} // namespace

QMargins FrameBeforeMapping(QWidget* window)
{
    xcb_connection_t* connection = X11Connection(window);
    if (connection == nullptr) return {};
    const xcb_window_t id = xcb_window_t(window->internalWinId());
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE || screen == nullptr) return {};
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // The window manager answers by setting the property; a short, bounded wait for it.
    for (int attempt = 0; attempt < 20; ++attempt) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, id, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        if (reply != nullptr && xcb_get_property_value_length(reply) == 16) {
            const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply)); // left right top bottom
            const QMargins margins{int(value[0]), int(value[2]), int(value[1]), int(value[3])};
            std::free(reply);
            return margins;
        }
        std::free(reply);
        ::usleep(10000);
    }
    return {};
}

void OfferFixedWindowFunctions(QWidget* window)
{
    xcb_connection_t* connection = X11Connection(window);
    if (connection == nullptr) return;
    const xcb_atom_t motif = Atom(connection, "_MOTIF_WM_HINTS");
    if (motif == XCB_ATOM_NONE) return;
    // flags, functions, decorations, input mode, status: the Motif window manager's hints.
    enum : uint32_t { kFunctions = 1, kDecorations = 2 };
    enum : uint32_t { kMove = 4, kMinimize = 8, kClose = 32 };
    enum : uint32_t { kBorder = 2, kTitle = 8, kMenu = 16, kMinimizeButton = 32 };
    const uint32_t hints[5] = {kFunctions | kDecorations, kMove | kMinimize | kClose,
                               kBorder | kTitle | kMenu | kMinimizeButton, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->internalWinId()), motif, motif, 32,
                        5, hints);
    xcb_flush(connection);
}

void CloseDisplay(std::unique_ptr<QApplication> application, int status)
{
    if (!application) return;
    std::mutex mutex;
    std::condition_variable closed;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!closed.wait_for(lock, std::chrono::seconds(2), [&] { return done; })) {
            std::fflush(stdout);
            std::_Exit(status);
        }
    });
    application.reset();
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    closed.notify_one();
    watchdog.join();
}
