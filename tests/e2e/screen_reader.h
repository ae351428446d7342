#pragma once
// The program's windows as a screen reader sees them, for the whole-program
// tests: every widget on show with its role, name, description and place on
// the screen, read over the accessibility bus. Tests find a button by its name
// and click where it stands, and read texts the program shows.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <xcb/xcb.h>

#include <functional>
#include <optional>
#include <vector>

namespace quarn::test {

// A session bus and an accessibility bus of their own, for as long as this
// object lives. A program started with environment() offers its widgets on the
// accessibility bus.
class AccessibilityBus {
public:
    AccessibilityBus() = default;
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;
    ~AccessibilityBus();

    // Starts both buses; whether they run.
    bool start();

    // The variables a program needs to use these buses, as name and value.
    std::vector<std::pair<QString, QString>> environment() const;

    // The accessibility bus' address; empty before start().
    QString address() const { return accessibilityAddress; }

private:
    xcb_connection_t* display = nullptr;
    QProcess sessionBus;
    QProcess launcher;
    QString sessionAddress;
    QString accessibilityAddress;
};

// One widget as the screen reader found it.
struct Accessible {
    QString role;  // "push button", "label", "page tab", "dialog", ...
    QString name;
    QString description;
    QRect place;  // on the screen
    bool enabled = false;
    bool focused = false;
    int depth = 0;    // below the application
    QString service;  // where the screen reader asks about it
    QString path;
};

// The controls that told the screen reader they took the focus, in order, as
// the program sent them.
class FocusEvents : public QObject {
    Q_OBJECT

public:
    struct Told {
        QString service;
        QString path;
    };
    const std::vector<Told>& told() const { return told_; }

public slots:
    void heard(const QDBusMessage& event);

private:
    std::vector<Told> told_;
};

class ScreenReader {
public:
    explicit ScreenReader(const QString& accessibilityAddress);
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    bool connected() const { return bus.isConnected(); }

    // Every widget on show, depth first in the order of the program's widget
    // tree; empty while no program answers.
    std::vector<Accessible> read();

    using Wanted = std::function<bool(const Accessible&)>;
    // The first widget on show that is wanted.
    std::optional<Accessible> find(const Wanted& wanted);
    // Waits until find() finds one; nothing after the timeout.
    std::optional<Accessible> waitFor(const Wanted& wanted, int timeoutMs);

    // The text a text widget holds (an edit's contents); empty for others.
    QString textOf(const Accessible& widget);

    // Asks for all properties of the widget's accessible interface at once, as
    // some screen-reader clients do; whether the program answered (a refusal is
    // an answer, silence or a lost connection is not).
    bool askAllProperties(const Accessible& widget);

    // The name of the widget that follows the first one named `name` among its
    // siblings (the value beside a row's title); empty when there is none.
    QString nameAfter(const QString& name);

    // Asks every program to tell this reader of each control that takes the
    // focus, as a screen reader does; a program started before learns of it
    // as it goes, one started after as it starts. Whether the bus' registry
    // took the request.
    bool hearFocus();
    // The controls that took the focus since hearFocus(), in the order the
    // program told of them, each as it is now (focused or not); one gone since
    // has no role.
    std::vector<Accessible> focusTold();

private:
    struct Node {
        QString service;
        QString path;
    };
    void readNode(const Node& node, int depth, std::vector<Accessible>& found);
    std::vector<Node> applications();

    Accessible describe(const Node& node);

    QString connectionName;
    QDBusConnection bus;
    FocusEvents focusEvents;
};

// A widget of this role and name ("push button", "Save").
ScreenReader::Wanted named(const QString& role, const QString& name);
// A widget with this description (a tab's title, a drawing's status text).
ScreenReader::Wanted described(const QString& description);

// Clicks the left button in the middle of the widget, as a user would.
void click(const Accessible& widget);

}  // namespace quarn::test
