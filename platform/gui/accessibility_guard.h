#pragma once
// A screen-reader client that asks an object for all its properties at once
// (org.freedesktop.DBus.Properties.GetAll, one argument) makes Qt 5's
// accessibility bridge read a second argument that the call does not carry,
// and the program ends with a segmentation fault, whatever the widget. The
// guard stands in front of the bridge on the accessibility bus: it refuses such
// calls with an error the client understands and hands every other call to
// the bridge unchanged.

#include <QDBusVirtualObject>
#include <QPointer>

namespace quarn::platform {

class AccessibilityBridgeGuard : public QDBusVirtualObject {
    Q_OBJECT

public:
    // Guards `bridge`, which it never owns.
    explicit AccessibilityBridgeGuard(QDBusVirtualObject* bridge, QObject* parent = nullptr);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    // Whether the bridge could not serve `message` safely: a property call
    // without both an interface and a property name.
    static bool refused(const QDBusMessage& message);

private:
    QPointer<QDBusVirtualObject> bridge_;
};

// Puts the guard in front of the bridge as soon as the bridge is there, and
// again whenever accessibility is switched on anew. Call once, after the
// application object exists.
void guardAccessibilityBridge();

}  // namespace quarn::platform
