/*
 * Starts a private D-Bus session bus and the accessibility bus launcher, learns the accessibility
 * bus address, and publishes it on the X root window while handing the program the session address
 * as environment. ScreenReader joins that bus under its own connection name, finds applications by
 * probing each connection's root accessible, and walks each tree depth-first into flat Accessible
 * records carrying depth, role, name, description, state bits and screen extents. find, waitFor
 * and nameAfter re-read the whole tree on each call. Focus events are registered with the
 * registry, queued by FocusEvents and described on demand. AccessibilityBus::start must succeed
 * before its address or environment is used.
 */
#include "tests/e2e/screen_reader.h"

#include "tests/e2e/desktop_driver.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QProcessEnvironment>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace quarn::test {
namespace {

// Each D-Bus call waits at most this long, so a program that stops answering yields an error reply
// instead of blocking the test.
constexpr int callTimeoutMs = 10000;
const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
// Each application's root accessible lives at this path; applications() probes it on every
// connection and readNode starts its walk there.
const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
// Bits of the first word of an accessible's state set.
constexpr quint32 enabledState = 1u << 8;
constexpr quint32 focusedState = 1u << 12;
constexpr quint32 showingState = 1u << 25;

// The first line a process writes to its standard output, once it has.
QString firstLine(QProcess& process) {
    // Polls in 100 ms waits for up to 20 s and also stops once the process has exited; then
    // readLine yields an empty string, which callers treat as failure.
    until(
        [&] { return process.canReadLine() || process.waitForReadyRead(100) || process.state() != QProcess::Running; },
        20000);
    return QString::fromUtf8(process.readLine()).trimmed();
}

xcb_window_t rootWindow(xcb_connection_t* display) {
    return xcb_setup_roots_iterator(xcb_get_setup(display)).data->root;
}

// The root window property a program reads the accessibility bus' address from.
xcb_atom_t busAtom(xcb_connection_t* display) {
    const char name[] = "AT_SPI_BUS";
    // The second argument 0 asks the server to create the atom if it lacks one; a failed reply
    // gives XCB_ATOM_NONE, and the reply xcb allocated is freed here.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(display, xcb_intern_atom(display, 0, sizeof name - 1, name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Asks the process to end, kills it after 5 s, then waits again so QProcess sees the killed
// process finish.
void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(5000)) process.kill();
    process.waitForFinished();
}

// Only builds the message; callers send it themselves, mostly through asyncCall with
// callTimeoutMs.
QDBusMessage call(const QString& service, const QString& path, const QString& interface, const QString& method,
                  const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return message;
}

// Takes the pending call by value so a fresh asyncCall can be passed straight in; blocks until the
// reply arrives or the call times out.
QDBusMessage replyOf(QDBusPendingCall pending) {
    pending.waitForFinished();
    return pending.reply();
}

QDBusArgument firstArgument(const QDBusPendingCall& pending) {
    const QDBusMessage reply = replyOf(pending);
    // An error or an argument-less reply gives an empty QDBusArgument, so every caller checks
    // currentType before extracting.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return QDBusArgument();
    return reply.arguments().first().value<QDBusArgument>();
}

}  // namespace

AccessibilityBus::~AccessibilityBus() {
    // The root property is removed while this connection is still open, so no later program reads
    // a dead address; the launcher then stops before the session bus it registered on.
    if (display) {
        xcb_delete_property(display, rootWindow(display), busAtom(display));
        xcb_flush(display);
        xcb_disconnect(display);
    }
    stop(launcher);
    stop(sessionBus);
}

bool AccessibilityBus::start() {
    // With --print-address=1 the daemon writes its address to standard output, read back as its
    // first line.
    sessionBus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
    if (!sessionBus.waitForStarted(10000)) return false;
    sessionAddress = firstLine(sessionBus);
    if (sessionAddress.isEmpty()) return false;

    // The launcher offers the accessibility bus on the session bus and starts
    // that bus when it is first asked for its address.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionAddress);
    // Without a display the launcher leaves the screen's root window alone: an
    // address it left there would outlive this bus and mislead the next program.
    env.remove(QStringLiteral("DISPLAY"));
    launcher.setProcessEnvironment(env);
    launcher.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), QStringList());
    if (!launcher.waitForStarted(10000)) return false;

    // A private named connection used only to fetch the address and dropped right after.
    QDBusConnection session = QDBusConnection::connectToBus(sessionAddress, QStringLiteral("quarn-test-session"));
    // Ends when org.a11y.Bus is registered or the launcher has exited; the running check below
    // tells the two apart.
    const bool offered = until(
        [&] {
            return launcher.state() != QProcess::Running ||
                   session.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value();
        },
        20000);
    if (offered && launcher.state() == QProcess::Running) {
        // Asking for the address is what makes the launcher start the accessibility bus.
        const QDBusMessage reply = session.call(call(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                     QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
                                                QDBus::Block, callTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            accessibilityAddress = reply.arguments().first().toString();
        }
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("quarn-test-session"));
    // Empty when the launcher exited, never registered, or answered GetAddress with an error.
    if (accessibilityAddress.isEmpty()) return false;
    // A program also finds the bus on the screen's root window as it starts.
    // The connection that put it there stays open: an X server that loses its
    // last client resets and forgets its root window's properties.
    display = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(display)) return false;
    const QByteArray value = accessibilityAddress.toLatin1();
    // Format 8 with the Latin-1 byte count, without a terminating zero.
    xcb_change_property(display, XCB_PROP_MODE_REPLACE, rootWindow(display), busAtom(display), XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(value.size()), value.constData());
    xcb_flush(display);
    return true;
}

std::vector<std::pair<QString, QString>> AccessibilityBus::environment() const {
    // The program gets only the session address and finds the accessibility bus itself; the Qt
    // variable turns its accessibility on without a desktop setting.
    return {{QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionAddress},
            {QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1")}};
}

ScreenReader::ScreenReader(const QString& accessibilityAddress)
    : connectionName(QStringLiteral("quarn-screen-reader-%1").arg([] {
          static std::atomic<int> made{0};
          return ++made;
      }())),
      bus(QDBusConnection::connectToBus(accessibilityAddress, connectionName)) {}

ScreenReader::~ScreenReader() {
    QDBusConnection::disconnectFromBus(connectionName);
}

std::vector<ScreenReader::Node> ScreenReader::applications() {
    // Every connection but the registry's and this one that offers a root
    // accessible is an application (asked directly: an application that
    // started before the registry was up is not on the registry's desktop).
    std::vector<Node> found;
    QDBusConnectionInterface* busInterface = bus.interface();
    const QString registry = busInterface->serviceOwner(QStringLiteral("org.a11y.atspi.Registry")).value();
    // Only unique names (starting with ':') are probed, so each connection is asked once even if
    // it also owns well-known names.
    for (const QString& service : busInterface->registeredServiceNames().value()) {
        if (!service.startsWith(':') || service == registry || service == bus.baseService()) continue;
        const QDBusMessage reply = replyOf(
            bus.asyncCall(call(service, rootPath, accessibleInterface, QStringLiteral("GetRoleName")), callTimeoutMs));
        // A connection without a root accessible answers with an error whose first argument is
        // empty, so it is skipped.
        if (reply.arguments().value(0).toString() == QStringLiteral("application"))
            found.push_back({service, rootPath});
    }
    return found;
}

std::vector<Accessible> ScreenReader::read() {
    std::vector<Accessible> found;
    for (const Node& application : applications()) readNode(application, 0, found);
    return found;
}

void FocusEvents::heard(const QDBusMessage& event) {
    // Only sender and path are kept; describing them waits for focusTold, so the slot makes no
    // D-Bus calls.
    told_.push_back({event.service(), event.path()});
}

bool ScreenReader::hearFocus() {
    // Programs send what a reader registered for; the registry tells them.
    const QDBusMessage reply = replyOf(bus.asyncCall(
        call(QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
             QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"),
             {QStringLiteral("focus:"), QStringList(), QString()}),
        callTimeoutMs));
    // False if the registry refused or the match rule could not be added; empty service and path
    // match Focus signals from any sender.
    return reply.type() == QDBusMessage::ReplyMessage &&
           bus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Focus"), QStringLiteral("Focus"),
                       &focusEvents, SLOT(heard(QDBusMessage)));
}

std::vector<Accessible> ScreenReader::focusTold() {
    // The bus hands its signals over through this thread's events.
    QCoreApplication::processEvents();
    std::vector<Accessible> told;
    // Every event heard so far is described afresh, so focused gives the state at the time of this
    // call, not when the event was sent.
    for (const FocusEvents::Told& event : focusEvents.told()) told.push_back(describe({event.service, event.path}));
    return told;
}

Accessible ScreenReader::describe(const Node& node) {
    Accessible control;
    control.service = node.service;
    control.path = node.path;
    QList<quint32> states;
    const QDBusArgument stateWords =
        firstArgument(bus.asyncCall(call(node.service, node.path, accessibleInterface, QStringLiteral("GetState")),
                                    callTimeoutMs));
    if (stateWords.currentType() == QDBusArgument::ArrayType) stateWords >> states;
    // An empty or unreadable state set counts as neither enabled nor focused.
    control.enabled = !states.isEmpty() && (states.first() & enabledState);
    control.focused = !states.isEmpty() && (states.first() & focusedState);
    control.role = replyOf(bus.asyncCall(call(node.service, node.path, accessibleInterface, QStringLiteral("GetRoleName")),
                                         callTimeoutMs))
                       .arguments()
                       .value(0)
                       .toString();
    control.name = replyOf(bus.asyncCall(call(node.service, node.path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                              QStringLiteral("Get"), {accessibleInterface, QStringLiteral("Name")}),
                                         callTimeoutMs))
                       .arguments()
                       .value(0)
                       .value<QDBusVariant>()
                       .variant()
                       .toString();
    return control;
}

void ScreenReader::readNode(const Node& node, int depth, std::vector<Accessible>& found) {
    // Asked all at once: each answer waits for the program's event loop.
    const auto ask = [&](const QString& interface, const QString& method, const QVariantList& arguments = {}) {
        return bus.asyncCall(call(node.service, node.path, interface, method, arguments), callTimeoutMs);
    };
    // All six calls go out before any reply is awaited, so a node costs about one round trip
    // rather than six.
    const QDBusPendingCall state = ask(accessibleInterface, QStringLiteral("GetState"));
    const QDBusPendingCall role = ask(accessibleInterface, QStringLiteral("GetRoleName"));
    const QDBusPendingCall place =
        ask(QStringLiteral("org.a11y.atspi.Component"), QStringLiteral("GetExtents"), {QVariant::fromValue(0u)});
    const QDBusPendingCall children = ask(accessibleInterface, QStringLiteral("GetChildren"));
    const auto askProperty = [&](const QString& name) {
        return ask(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                   {accessibleInterface, name});
    };
    const QDBusPendingCall name = askProperty(QStringLiteral("Name"));
    const QDBusPendingCall description = askProperty(QStringLiteral("Description"));
    const auto text = [](const QDBusPendingCall& pending) {
        return replyOf(pending).arguments().value(0).value<QDBusVariant>().variant().toString();
    };

    QList<quint32> states;
    const QDBusArgument stateWords = firstArgument(state);
    if (stateWords.currentType() == QDBusArgument::ArrayType) stateWords >> states;
    const bool showing = !states.isEmpty() && (states.first() & showingState);
    // The depth-0 application root is always walked; below it a widget that is not showing is
    // dropped with its whole subtree, and its calls already sent go unread.
    if (depth > 0 && !showing) return;

    if (depth > 0) {
        Accessible widget;
        widget.role = replyOf(role).arguments().value(0).toString();
        widget.name = text(name);
        widget.description = text(description);
        // states is non-empty here, since showing required it.
        widget.enabled = states.first() & enabledState;
        widget.focused = states.first() & focusedState;
        widget.depth = depth;
        widget.service = node.service;
        widget.path = node.path;
        // Extents are asked in screen coordinates (type 0), which click relies on; a widget
        // answering otherwise keeps a null rectangle.
        const QDBusArgument box = firstArgument(place);
        if (box.currentType() == QDBusArgument::StructureType) {
            int x = 0, y = 0, width = 0, height = 0;
            box.beginStructure();
            box >> x >> y >> width >> height;
            box.endStructure();
            widget.place = QRect(x, y, width, height);
        }
        found.push_back(widget);
    }

    std::vector<Node> below;
    const QDBusArgument list = firstArgument(children);
    // An error or missing child list makes the node a leaf.
    if (list.currentType() != QDBusArgument::ArrayType) return;
    list.beginArray();
    while (!list.atEnd()) {
        QString service;
        QDBusObjectPath path;
        list.beginStructure();
        list >> service >> path;
        list.endStructure();
        // A child may sit on another connection, so service and path are both kept.
        below.push_back({service, path.path()});
    }
    list.endArray();
    // Pre-order: each widget comes before its descendants, which nameAfter relies on.
    for (const Node& child : below) readNode(child, depth + 1, found);
}

std::optional<Accessible> ScreenReader::find(const Wanted& wanted) {
    for (const Accessible& widget : read()) {
        // Returns the first match in tree order, so with duplicates the earliest-read widget wins.
        if (wanted(widget)) return widget;
    }
    return std::nullopt;
}

std::optional<Accessible> ScreenReader::waitFor(const Wanted& wanted, int timeoutMs) {
    std::optional<Accessible> found;
    // Re-reads the full tree on every poll; on timeout found is still empty and nullopt comes
    // back.
    until([&] { return (found = find(wanted)).has_value(); }, timeoutMs);
    return found;
}

ScreenReader::Wanted named(const QString& role, const QString& name) {
    // Captures by value because the returned predicate outlives the arguments.
    return [=](const Accessible& widget) { return widget.role == role && widget.name == name; };
}

ScreenReader::Wanted described(const QString& description) {
    return [=](const Accessible& widget) { return widget.description == description; };
}

QString ScreenReader::textOf(const Accessible& widget) {
    // From the first character to the end (-1).
    const QDBusMessage reply = replyOf(bus.asyncCall(
        call(widget.service, widget.path, QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"), {0, -1}),
        callTimeoutMs));
    return reply.arguments().value(0).toString();
}

// True while the program still serves calls: even an error such as an unknown interface counts,
// but no reply, a lost connection or a vanished service do not.
bool ScreenReader::askAllProperties(const Accessible& widget) {
    const QDBusMessage reply =
        replyOf(bus.asyncCall(call(widget.service, widget.path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("GetAll"), {accessibleInterface}),
                              callTimeoutMs));
    // A program that does not serve the call answers with an error of its own;
    // one that went away leaves no answer or a lost connection.
    if (reply.type() == QDBusMessage::ReplyMessage) return true;
    const QString error = reply.errorName();
    return reply.type() == QDBusMessage::ErrorMessage &&
           error != QStringLiteral("org.freedesktop.DBus.Error.NoReply") &&
           error != QStringLiteral("org.freedesktop.DBus.Error.Disconnected") &&
           error != QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown");
}

QString ScreenReader::nameAfter(const QString& name) {
    const std::vector<Accessible> widgets = read();
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        if (widgets[i].name != name) continue;
        // Only the first widget named `name` is used, and its descendants are skipped; with depths
        // 2 "A", 3, 3, 2 "B" the result is "B", while reaching a shallower widget first gives an
        // empty string.
        for (std::size_t j = i + 1; j < widgets.size() && widgets[j].depth >= widgets[i].depth; ++j) {
            if (widgets[j].depth == widgets[i].depth) return widgets[j].name;
        }
        return QString();
    }
    return QString();
}

void click(const Accessible& widget) {
    const QPoint middle = widget.place.center();
    // --sync waits until the pointer has arrived before pressing button 1 at the widget's centre.
    xdotool({"mousemove", "--sync", QString::number(middle.x()), QString::number(middle.y()), "click", "1"});
}

}  // namespace quarn::test
