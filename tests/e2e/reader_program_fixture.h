#pragma once
// The program read through a screen reader on an accessibility bus of its own,
// with a simulated tracker on a pseudo-terminal as its serial port: the fitter's
// side of the activity pages. Widgets are found by what they say, never by where
// they stand.

#include "tests/e2e/program_fixture.h"
#include "tests/e2e/screen_reader.h"
#include "tests/tracker/sim/simulated_tracker.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QStringList>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn::test {

// The processor time (user and system) a process has used so far, in seconds.
inline double processorSeconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1.0;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which may hold blanks: the state, ...,
    // utime and stime (the 14th and 15th fields of the line).
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1.0;
    return (fields[11].toDouble() + fields[12].toDouble()) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

class ReaderProgramTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(buses.start()) << "no accessibility bus";
        for (const auto& [name, value] : buses.environment()) setProgramVariable(name, value);
        reader = std::make_unique<ScreenReader>(buses.address());
        ASSERT_TRUE(reader->connected());
    }

    // Gives the program a tracker speaking `protocol` as its only serial port.
    void plugInTracker(std::unique_ptr<SimProtocol> protocol) {
        sim = std::make_unique<SimulatedTracker>(std::move(protocol));
        ASSERT_TRUE(sim->isReady());
        setProgramVariable("QUARN_SERIAL_PORTS", QString::fromStdString(sim->devicePath()));
    }

    QString dataRoot() const { return QString::fromStdString(home().string()) + "/Quarn_Data_V7/"; }
    QString log() const { return QString::fromUtf8(file("log0.txt")); }

    // Logs in (setting the administrator's password on the first start) and
    // waits until the tracker is connected and the main window is alone; the
    // main window.
    std::optional<QString> logInWithTracker(bool firstStart) {
        if (firstStart) setAdministratorPassword();
        const std::optional<QString> mainWindow = logIn();
        if (!mainWindow || !waitForFile("log0.txt", "Connected to Duolith")) return std::nullopt;
        if (!aloneOnScreen(*mainWindow)) return std::nullopt;
        return mainWindow;
    }

    // Dismisses every box over the main window (a first start can warn of a
    // missing report template in one); whether the main window was then alone.
    bool aloneOnScreen(const QString& mainWindow) {
        return until(
            [&] {
                const QStringList shown = visibleWindows();
                for (const QString& box : shown) {
                    if (box != mainWindow) typeInto(box, {"+Return"});
                }
                return shown == QStringList{mainWindow};
            },
            stepMs);
    }

    // Logs in without a tracker and waits until the main window is alone; the
    // main window.
    std::optional<QString> logInAlone() {
        const std::optional<QString> mainWindow = logIn();
        if (!mainWindow || !aloneOnScreen(*mainWindow)) return std::nullopt;
        return mainWindow;
    }

    // Clicks the widget once the screen reader finds it; whether it did.
    bool clickOn(const ScreenReader::Wanted& wanted) {
        const std::optional<Accessible> widget = reader->waitFor(wanted, stepMs);
        if (widget) click(*widget);
        return widget.has_value();
    }

    // The window that shows over the main window, once one does.
    std::optional<QString> waitForDialog(const QString& mainWindow) {
        QString dialog;
        until(
            [&] {
                for (const QString& shown : visibleWindows()) {
                    if (shown != mainWindow) dialog = shown;
                }
                return !dialog.isEmpty();
            },
            stepMs);
        if (dialog.isEmpty()) return std::nullopt;
        return dialog;
    }

    // Presses the home screen's button `name` and fills the dialog it opens by
    // its keyboard order; whether `record` then appeared in the data root.
    bool createRecord(const QString& mainWindow, const QString& name, const QStringList& keys, const QString& record) {
        if (!clickOn([&](const Accessible& widget) { return widget.name == name; })) return false;
        const std::optional<QString> dialog = waitForDialog(mainWindow);
        if (!dialog) return false;
        typeInto(*dialog, keys + QStringList{"+Return"});
        return until([&] { return !visibleWindows().contains(*dialog) && QFile::exists(dataRoot() + record); }, stepMs);
    }

    // Clicks a record's selection button (the only check boxes on these screens)
    // that is not among `chosen`, once one shows; whether it did.
    bool clickNewRecordButton(std::vector<QRect>& chosen) {
        const std::optional<Accessible> button = reader->waitFor(
            [&](const Accessible& w) {
                return w.role == "check box" && std::find(chosen.begin(), chosen.end(), w.place) == chosen.end();
            },
            stepMs);
        if (!button) return false;
        chosen.push_back(button->place);
        click(*button);
        return true;
    }

    // Whether the last control the program told the screen reader of taking
    // the focus, of those told from the `since`th on, is the one that holds it,
    // and no tab bar was told of on the way; the controls told of, in order.
    // Judged once the events have stopped coming: the program answers the
    // reader's questions about each control told of only after it has sent
    // what it told before them, so a look that finds no event beyond the last
    // look's answers has heard all the program had to tell.
    ::testing::AssertionResult toldOfTheFocusLast(std::size_t since) {
        std::vector<Accessible> told;
        const bool last = until(
            [&] {
                const std::size_t heardBefore = told.size();
                told = reader->focusTold();
                return told.size() > since && told.size() == heardBefore && told.back().focused;
            },
            stepMs);
        QStringList heard;
        bool tabBar = false;
        for (std::size_t i = since; i < told.size(); ++i) {
            heard << told[i].role + " \"" + told[i].name + "\"" + (told[i].focused ? " (holds it)" : "");
            tabBar = tabBar || told[i].role == "page tab list";
        }
        ::testing::AssertionResult result =
            last && !tabBar ? ::testing::AssertionSuccess() : ::testing::AssertionFailure();
        return result << "told of " << heard.join(", then ").toStdString();
    }

    // What the screen reader sees, one widget a line, for failure messages.
    std::string screen() {
        QString text;
        for (const Accessible& widget : reader->read()) {
            text += QString(widget.depth * 2, ' ') + widget.role + " \"" + widget.name + "\" \"" + widget.description +
                    "\"\n";
        }
        return text.toStdString();
    }

    AccessibilityBus buses;
    std::unique_ptr<SimulatedTracker> sim;
    std::unique_ptr<ScreenReader> reader;
};

}  // namespace quarn::test
