#pragma once
// Drives the X server as a user would, for the whole-program tests: keys
// through xdotool, window states through an X connection of its own, and
// virtual screens of other sizes.

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace quarn::test {

// Runs xdotool and returns its standard output; empty on failure.
inline QString xdotool(const QStringList& args) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), args);
    if (!tool.waitForFinished(10000)) {
        tool.kill();
        tool.waitForFinished();
        return QString();
    }
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// Polls `done` every pollMs until it holds or the time is up; whether it held.
inline bool until(const std::function<bool()>& done, int timeoutMs, int pollMs = 100) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs) return false;
        QThread::msleep(static_cast<unsigned long>(pollMs));
    }
    return true;
}

// Types into the window as the keyboard would, after giving it the focus. A key
// that starts with "+" is pressed by name ("+Tab", "+ctrl+a"); anything else is typed.
inline void typeInto(const QString& window, const QStringList& keys) {
    xdotool({"windowfocus", "--sync", window});
    for (const QString& key : keys) {
        if (key.startsWith('+')) {
            xdotool({"key", "--clearmodifiers", key.mid(1)});
        } else {
            xdotool({"type", "--delay", "30", key});
        }
    }
}

// Clicks the left button at a point given in the window's own coordinates.
inline void clickAt(const QString& window, int x, int y) {
    xdotool({"mousemove", "--window", window, QString::number(x), QString::number(y), "click", "1"});
}

// A virtual X screen of its own (Xvfb), for as long as this object lives.
class VirtualScreen {
public:
    VirtualScreen() = default;
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;
    ~VirtualScreen() {
        if (server.state() == QProcess::NotRunning) return;
        server.terminate();
        if (!server.waitForFinished(5000)) server.kill();
        server.waitForFinished();
    }

    // Starts a screen of `size` ("1024x768x24"); Xvfb picks a free display
    // number and writes it to its standard output. The screen never resets
    // when its last client leaves, so the program connecting while a short
    // client (xdotool) polls is not dropped in a reset. Whether it started.
    bool start(const QString& size) {
        server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0", size});
        if (!server.waitForStarted(10000)) return false;
        QElapsedTimer waited;
        waited.start();
        while (!server.canReadLine() && waited.elapsed() < 20000) {
            if (!server.waitForReadyRead(1000) && server.state() == QProcess::NotRunning) return false;
        }
        const QByteArray number = server.readLine().trimmed();
        if (number.isEmpty()) return false;
        name = QStringLiteral(":") + QString::fromLatin1(number);
        return true;
    }

    QString name;  // the display, such as ":5"

private:
    QProcess server;
};

// What an X connection tells about one window.
class XWindows {
public:
    XWindows() : connection(xcb_connect(nullptr, nullptr)) {}
    ~XWindows() { xcb_disconnect(connection); }
    XWindows(const XWindows&) = delete;
    XWindows& operator=(const XWindows&) = delete;

    bool ok() const { return xcb_connection_has_error(connection) == 0; }

    // Asks the window to close, as a window manager does when its close box is clicked.
    void requestClose(xcb_window_t window) {
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(connection);
    }

    // Whether the window asked to be maximised both ways.
    bool maximised(xcb_window_t window) {
        const xcb_atom_t vertical = atom("_NET_WM_STATE_MAXIMIZED_VERT");
        const xcb_atom_t horizontal = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 32), nullptr);
        if (!reply) return false;
        const auto* states = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / static_cast<int>(sizeof(xcb_atom_t));
        bool seenVertical = false;
        bool seenHorizontal = false;
        for (int i = 0; i < count; ++i) {
            seenVertical = seenVertical || states[i] == vertical;
            seenHorizontal = seenHorizontal || states[i] == horizontal;
        }
        std::free(reply);
        return seenVertical && seenHorizontal;
    }

    // The window that `window` stays over (its WM_TRANSIENT_FOR); 0 for none.
    xcb_window_t transientFor(xcb_window_t window) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        if (!reply) return 0;
        xcb_window_t owner = 0;
        if (xcb_get_property_value_length(reply) >= static_cast<int>(sizeof(xcb_window_t)))
            owner = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        std::free(reply);
        return owner;
    }

    // The window's place on the screen; empty when it is gone.
    QRect geometry(xcb_window_t window) {
        xcb_get_geometry_reply_t* size =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        if (!size) return QRect();
        xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window, root(), 0, 0), nullptr);
        QRect found;
        if (place) found = QRect(place->dst_x, place->dst_y, size->width, size->height);
        std::free(place);
        std::free(size);
        return found;
    }

    // What the screen shows inside `area` (a 24-bit screen); null when it can't be read.
    QImage grab(const QRect& area) {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root(), static_cast<std::int16_t>(area.x()),
                          static_cast<std::int16_t>(area.y()), static_cast<std::uint16_t>(area.width()),
                          static_cast<std::uint16_t>(area.height()), ~0u),
            nullptr);
        if (!reply) return QImage();
        QImage image;
        if (xcb_get_image_data_length(reply) == area.width() * area.height() * 4) {
            image = QImage(xcb_get_image_data(reply), area.width(), area.height(), QImage::Format_RGB32).copy();
        }
        std::free(reply);
        return image;
    }

    // The screen inside `area` once two grabs in a row agree (the program has
    // painted); null when it never settles.
    QImage settledGrab(const QRect& area, int timeoutMs) {
        QImage last = grab(area);
        QImage settled;
        until(
            [&] {
                QImage now = grab(area);
                if (!now.isNull() && now == last) settled = now;
                last = now;
                return !settled.isNull();
            },
            timeoutMs);
        return settled;
    }

private:
    xcb_window_t root() { return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root; }

    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    }

    xcb_connection_t* connection;
};

}  // namespace quarn::test
