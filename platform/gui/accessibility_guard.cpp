#include "platform/gui/accessibility_guard.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QTimer>

namespace quarn::platform {
namespace {

// Where Qt's bridge serves every accessible object of the program, and the
// name of its connection to the accessibility bus.
const QString kBridgePath = QStringLiteral("/org/a11y/atspi/accessible");
const QString kBridgeConnection = QStringLiteral("a11y");

void guardRegisteredBridge() {
    QDBusConnection bus(kBridgeConnection);
    if (!bus.isConnected()) return;
    auto* bridge = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(kBridgePath));
    if (!bridge || qobject_cast<AccessibilityBridgeGuard*>(bridge)) return;
    bus.unregisterObject(kBridgePath);
    // A child of the bridge: it goes when the bridge goes.
    auto* guard = new AccessibilityBridgeGuard(bridge, bridge);
    if (!bus.registerVirtualObject(kBridgePath, guard, QDBusConnection::SubPath)) {
        delete guard;
        bus.registerVirtualObject(kBridgePath, bridge, QDBusConnection::SubPath);
    }
}

class BridgeWatch : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        // The bridge registers itself right after it reports the change.
        if (active) QTimer::singleShot(0, guardRegisteredBridge);
    }
};

}  // namespace

AccessibilityBridgeGuard::AccessibilityBridgeGuard(QDBusVirtualObject* bridge, QObject* parent)
    : QDBusVirtualObject(parent), bridge_(bridge) {}

QString AccessibilityBridgeGuard::introspect(const QString& path) const {
    return bridge_ ? bridge_->introspect(path) : QString();
}

bool AccessibilityBridgeGuard::refused(const QDBusMessage& message) {
    return message.interface() == QStringLiteral("org.freedesktop.DBus.Properties") && message.arguments().size() < 2;
}

bool AccessibilityBridgeGuard::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (refused(message)) {
        return connection.send(message.createErrorReply(
            QDBusError::NotSupported, QStringLiteral("Ask for one property at a time (Properties.Get).")));
    }
    return bridge_ && bridge_->handleMessage(message, connection);
}

void guardAccessibilityBridge() {
    static BridgeWatch watch;
    QAccessible::installActivationObserver(&watch);
    // Accessibility may already be on.
    if (QAccessible::isActive()) QTimer::singleShot(0, guardRegisteredBridge);
}

}  // namespace quarn::platform
