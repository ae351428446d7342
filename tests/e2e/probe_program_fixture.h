#pragma once
// The program with a simulated 7300 whose probe the test holds, and a screen
// reader on its windows: the fitter's side of the probe pages. The fitter
// traces points with the button held, each batch once the program's log shows
// it kept the one before, and answers the probe menu by tilting the probe and
// releasing the button.

#include "foundation/vector3.h"
#include "tests/e2e/program_fixture.h"
#include "tests/e2e/screen_reader.h"
#include "tests/tracker/sim/hand_held_probe_7300.h"
#include "tests/tracker/sim/simulated_tracker.h"

#include <gtest/gtest.h>
#include <QFile>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace quarn::test {

class ProbeProgramTest : public ProgramTest {
protected:
    static constexpr int stepMs = 30000;  // one step of the fitter; the sanitizer build answers slowly

    void SetUp() override {
        ProgramTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(buses.start()) << "no accessibility bus";
        for (const auto& [name, value] : buses.environment()) setProgramVariable(name, value);
        auto protocol = std::make_unique<HandHeldProbe7300>();
        tracker = protocol.get();
        sim = std::make_unique<SimulatedTracker>(std::move(protocol));
        ASSERT_TRUE(sim->isReady());
        hand = std::make_unique<ProbeHand>(*sim, *tracker);
        setProgramVariable("QUARN_SERIAL_PORTS", QString::fromStdString(sim->devicePath()));
        reader = std::make_unique<ScreenReader>(buses.address());
        ASSERT_TRUE(reader->connected());
    }

    void TearDown() override {
        hand.reset();
        ProgramTest::TearDown();
    }

    // Starts the program, logs in and waits until the tracker is connected;
    // the main window.
    std::optional<QString> startWithTracker() {
        start();
        setAdministratorPassword();
        const std::optional<QString> mainWindow = logIn();
        if (!mainWindow || !waitForFile("log0.txt", "Connected to Duolith")) return std::nullopt;
        // A first start can warn of a missing report template in a box of its own.
        const bool alone = until(
            [&] {
                const QStringList shown = visibleWindows();
                for (const QString& box : shown) {
                    if (box != *mainWindow) typeInto(box, {"+Return"});
                }
                return shown == QStringList{*mainWindow};
            },
            stepMs);
        if (!alone) return std::nullopt;
        return mainWindow;
    }

    // Clicks the widget once the screen reader finds it; whether it did.
    bool clickOn(const ScreenReader::Wanted& wanted) {
        const std::optional<Accessible> widget = reader->waitFor(wanted, stepMs);
        if (widget) click(*widget);
        return widget.has_value();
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

    // Waits until the probe drawing shows `status`.
    bool waitForStatus(const QString& status) { return reader->waitFor(described(status), stepMs).has_value(); }

    // Probe points the program has kept since it started, by its log.
    int keptPoints() {
        QFile log(appData + "log0.txt");
        if (!log.open(QIODevice::ReadOnly) || !log.seek(logReadUpTo)) return pointsLogged;
        const QByteArray more = log.readAll();
        const int complete = more.lastIndexOf('\n') + 1;  // a line being written counts once it ends
        pointsLogged += more.left(complete).count("Received point, draw points every:");
        logReadUpTo += complete;
        return pointsLogged;
    }

    // Traces `points` with the button held: a few at a time, each batch once the
    // program kept the one before. The driver drops the oldest of eight frames
    // waiting as stale, so a batch and the slow repeats of a trace stay below that.
    void trace(const std::vector<XYZ::vector3>& points) {
        constexpr std::size_t batch = 6;
        const int before = keptPoints();
        hand->outOfSight();
        hand->press();
        for (std::size_t first = 0; first < points.size(); first += batch) {
            const std::size_t end = std::min(points.size(), first + batch);
            for (std::size_t i = first; i < end; ++i) hand->touch(points[i]);
            const int wanted = before + static_cast<int>(end);
            ASSERT_TRUE(until([&] { return keptPoints() >= wanted; }, stepMs, 5))
                << "the program kept " << keptPoints() - before << " of " << end << " points";
        }
        hand->release();
    }

    // Answers the probe menu once it shows: the probe tilted towards `choice`
    // ("Accept" or "Skip") until the menu points at it, then the button pressed
    // for a few frames and released.
    void answerMenu(const QString& choice) {
        ASSERT_TRUE(reader->waitFor(named("push button", "Redo"), stepMs)) << "no probe menu\n" << screen();
        // Along the opposite of the tracker's third axis is Accept, the other way Skip.
        hand->tilt(choice == "Accept" ? XYZ::vector3(0.0, 1.0, 0.0) : XYZ::vector3(0.0, -1.0, 0.0));
        ASSERT_TRUE(
            reader->waitFor([&](const Accessible& widget) { return widget.name == choice && widget.focused; }, stepMs))
            << "the menu never pointed at " << choice.toStdString() << "\n"
            << screen();
        hand->press();
        ASSERT_TRUE(hand->waitForFrames(5, stepMs));
        hand->release();
    }

    qint64 logReadUpTo = 0;
    int pointsLogged = 0;
    AccessibilityBus buses;
    HandHeldProbe7300* tracker = nullptr;
    std::unique_ptr<SimulatedTracker> sim;
    std::unique_ptr<ProbeHand> hand;
    std::unique_ptr<ScreenReader> reader;
};

}  // namespace quarn::test
