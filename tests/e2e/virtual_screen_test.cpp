// The virtual screens the whole-program tests run on never reset. An X server
// resets when its last client leaves, and a client that connects during the
// reset (the program, while xdotool polls) is dropped before it is answered. A
// reset also clears the root window's properties, which shows it for certain.

#include "tests/e2e/desktop_driver.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QProcessEnvironment>

#include <functional>
#include <optional>

namespace quarn::test {
namespace {

// Runs xprop on `display` as a client of its own; its output, or none on failure.
std::optional<QString> xprop(const QString& display, const QStringList& args) {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xprop"), args);
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(tool.readAllStandardOutput());
}

TEST(VirtualScreenTest, WhatAClientLeavesOnTheScreenOutlastsItsLastClient) {
    VirtualScreen own;
    struct Case {
        const char* screen;
        std::function<QString()> display;
    };
    const Case cases[] = {
        {"the screen the test programs run on", [] { return qEnvironmentVariable("DISPLAY"); }},
        {"a screen of a test's own",
         [&own] { return own.start(QStringLiteral("1024x768x24")) ? own.name : QString(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const QString display = c.display();
        ASSERT_FALSE(display.isEmpty());
        // Each xprop is a client of its own, the only one while it runs.
        ASSERT_TRUE(xprop(display, {"-root", "-f", "QUARN_KEPT", "8s", "-set", "QUARN_KEPT", "kept"}));
        for (int client = 0; client < 3; ++client) {
            EXPECT_EQ(xprop(display, {"-root", "QUARN_KEPT"}).value_or(QString()).trimmed(),
                      QStringLiteral("QUARN_KEPT(STRING) = \"kept\""));
        }
    }
}

}  // namespace
}  // namespace quarn::test
