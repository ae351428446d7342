// The guard in front of the accessibility bridge: a call for all properties at
// once never reaches the bridge, every other call does, unchanged.

#include "platform/gui/accessibility_guard.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusMessage>

#include <vector>

namespace quarn::platform {
namespace {

// Stands in for Qt's bridge and keeps what it was handed.
class RecordingBridge : public QDBusVirtualObject {
public:
    // Returns a fixed answer, so the test can see that the guard passes introspection through.
    QString introspect(const QString&) const override { return QStringLiteral("<node/>"); }
    // Records each member that reaches the bridge and reports it handled.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        handled.push_back(message.member());
        return true;
    }
    std::vector<QString> handled;
};

// Builds a call on the standard D-Bus properties interface for the accessible root, with the given
// arguments.
QDBusMessage propertyCall(const QString& method, const QVariantList& arguments) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral(":1.7"), QStringLiteral("/org/a11y/atspi/accessible/root"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), method);
    call.setArguments(arguments);
    return call;
}

// Only GetAll is kept from the bridge, with or without an interface name. Get with a property name
// and a call on another interface both get through.
TEST(AccessibilityBridgeGuard, KeepsCallsWithoutAPropertyNameFromTheBridge) {
    const QString accessible = QStringLiteral("org.a11y.atspi.Accessible");
    QDBusMessage method =
        QDBusMessage::createMethodCall(QStringLiteral(":1.7"), QStringLiteral("/org/a11y/atspi/accessible/root"),
                                       accessible, QStringLiteral("GetChildren"));
    const struct {
        QDBusMessage message;
        bool reachesBridge;
    } cases[] = {
        {propertyCall(QStringLiteral("GetAll"), {accessible}), false},
        {propertyCall(QStringLiteral("GetAll"), {}), false},
        {propertyCall(QStringLiteral("Get"), {accessible, QStringLiteral("Name")}), true},
        {method, true},
    };
    // A connection object opened by name only; the recording bridge never uses it.
    const QDBusConnection none(QStringLiteral("no bus"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.member().toStdString());
        RecordingBridge bridge;
        AccessibilityBridgeGuard guard(&bridge);
        // The static check must agree with what handleMessage does for the same message.
        EXPECT_EQ(AccessibilityBridgeGuard::refused(c.message), !c.reachesBridge);
        guard.handleMessage(c.message, none);
        EXPECT_EQ(bridge.handled.size(), c.reachesBridge ? 1u : 0u);
        // Introspection reaches the bridge for every case.
        EXPECT_EQ(guard.introspect(QStringLiteral("/")), QStringLiteral("<node/>"));
    }
}

}  // namespace
}  // namespace quarn::platform
