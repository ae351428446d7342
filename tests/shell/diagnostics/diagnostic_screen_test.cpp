// The tracker diagnostics screen against simulated trackers: open, close and
// reset with each tracker kind and the texts they show, the channel change and
// the channel suggestion of the Norvale, and the refusals on the 7300.

#include "shell/diagnostics/diagnostic_screen.h"
#include "platform/clock.h"
#include "platform/gui/message_box.h"
#include "shell/diagnostics/diagnostic_widget_tracker.h"
#include "tests/support/isolated_environment.h"
#include "tests/support/log_capture.h"
#include "tests/tracker/norvale_test_sim.h"
#include "tests/tracker/sim/simulated_tracker.h"
#include "tests/tracker/sim/t7300_sim.h"
#include "tracker/tracker3d_wait.h"
#include "tracker/tracker_quarn.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

using quarn::DiagWidgetTracker;
using quarn::test::NorvaleSimProtocol;
using quarn::test::ScopedSerialPorts;
using quarn::test::SimulatedTracker;
using Bytes = std::vector<std::uint8_t>;

// A Norvale simulation set to start on channel 6, which is why the opened Norvale case expects
// "Channel is: 6".
std::unique_ptr<NorvaleSimProtocol> norvaleProtocol() {
    return quarn::test::norvaleWithTestModel(6);
}

// One message box the screen asked for, as the answerer in SetUp records it, so tests can check
// its title, text and icon afterwards.
struct Box {
    QString title;
    QString text;
    QMessageBox::Icon icon;
};

// The fixture is its own clock seam. SetUp installs it and a message-box answerer, and TearDown
// removes both. Tests build a simulation, serial ports, a tracker front and a screen through
// useTracker, and TearDown drops them in the reverse order of making.
class DiagnosticScreenTest : public quarn::test::IsolatedTest, public quarn::platform::ClockSeam {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        // Every box is recorded and answered Ok at once, so no test waits on a modal dialog; a
        // test that expects no box checks that boxes is empty.
        quarn::platform::setMessageBoxAnswerer([this](const quarn::platform::MessageBoxRequest& box) {
            boxes.push_back({box.title, box.text, box.icon});
            return int(QMessageBox::Ok);
        });
        // From here on, the code under test reads time and sleeps through this fixture's overrides
        // below.
        quarn::platform::setClockSeam(this);
    }
    void TearDown() override {
        // The screen goes first, while the front it was made on still exists; the front goes
        // before the ports and the simulation it talks to.
        screen.reset();
        front.reset();
        ports.reset();
        sim.reset();
        // The seam and the answerer are cleared before IsolatedTest::TearDown, so no later test
        // reaches this fixture through them.
        quarn::platform::setClockSeam(nullptr);
        quarn::platform::setMessageBoxAnswerer({});
        IsolatedTest::TearDown();
    }

    // The real clock, with long pauses only recorded: they pass at once.
    std::int64_t monotonicMs() override {
        // Adds skippedMs, so a skipped pause still moves the clock on by its full length: after a
        // skipped 2000 ms pause, the next read is about 2000 ms later than the one before it.
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
                   .count() +
               skippedMs;
    }
    void sleepMs(int ms) override {
        // Pauses of a second or more are only recorded and skipped, and shorter ones really sleep.
        // The reset's 2000 ms pause lands here, which is how ResetPausesAndOpensEvenFromClosed
        // sees {2000}.
        if (ms >= 1000) {
            pauses.push_back(ms);
            skippedMs += ms;
        } else
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    // UTC wall time, not shifted by skippedMs.
    QDateTime currentDateTime() override { return QDateTime::currentDateTimeUtc(); }

    // A tracker front on the given simulated tracker (or none) and a screen for it.
    void useTracker(std::unique_ptr<quarn::test::SimProtocol> protocol, bool open) {
        // Tears down the previous screen, front and ports in that order before building new ones.
        // A null protocol gives a device that never answers.
        screen.reset();
        front.reset();
        ports.reset();  // restores the variable before the next one saves it
        // The simulation comes first, because its device path is what the scoped serial ports
        // list.
        sim = std::make_unique<SimulatedTracker>(std::move(protocol));
        ASSERT_TRUE(sim->isReady());
        ports = std::make_unique<ScopedSerialPorts>(std::vector<std::string>{sim->devicePath()});
        front = std::make_unique<quarn::tracker_Quarn>();
        // With open set, the front connects before the screen exists, so the screen starts out
        // connected; without it, tests open through the screen's button.
        if (open) {
            KZ::status result;
            front->open(result);
            ASSERT_TRUE(result.is_okay());
        }
        makeScreen();
    }
    void makeScreen() {
        // Replaces any earlier screen. page is looked up again among the new screen's children,
        // and every helper below reads from it.
        screen = std::make_unique<quarn::DiagnosticScreen>(*front, nullptr);
        page = screen->findChild<DiagWidgetTracker*>();
        ASSERT_NE(page, nullptr);
    }
    QPushButton* button(const QString& text) const {
        // Matches the exact button text; a missing button fails the test and yields null.
        for (QPushButton* b : page->findChildren<QPushButton*>())
            if (b->text() == text) return b;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }
    void click(const QString& text) { button(text)->click(); }
    // Looks a label up by object name, so the tests rely on statusLabel, channelLabel and
    // suggestionLabel, not on the layout.
    QString label(const char* name) const { return page->findChild<QLabel*>(name)->text(); }
    // Whether the lamp, drawn without the page's buttons and labels over it,
    // glows in `colour` at its centre.
    bool lampGlows(const QColor& colour) const {
        QImage shot(2000, 2000, QImage::Format_ARGB32);  // the page's layout settles as it renders
        shot.fill(Qt::white);
        // The page is rendered alone at the image's origin, so the centre of its own rectangle is
        // also the pixel to read.
        page->render(&shot, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        const QColor c = shot.pixelColor(page->rect().center());
        // Counts as a glow when the red, green and blue differences add up to less than 40.
        // Against darkGreen (0,128,0), a read of (10,120,5) gives 10+8+5=23, which is a match.
        return std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                   std::abs(c.blue() - colour.blue()) <
               40;
    }
    std::vector<Bytes> norvaleCommands(std::uint8_t code) {
        // Copies under the protocol lock, so the list is not read while the simulation changes it.
        // Returns every recorded command whose first byte is code, in the order sent.
        auto hold = sim->lockProtocol();
        std::vector<Bytes> found;
        for (const Bytes& c : static_cast<NorvaleSimProtocol*>(sim->protocol())->commands)
            if (c[0] == code) found.push_back(c);
        return found;
    }

    // Every message box asked for since SetUp or the last clear, in order.
    std::vector<Box> boxes;
    std::vector<int> pauses;
    // The sum of the skipped pauses, added to the monotonic clock.
    std::int64_t skippedMs = 0;
    std::unique_ptr<SimulatedTracker> sim;
    std::unique_ptr<ScopedSerialPorts> ports;
    std::unique_ptr<quarn::tracker_Quarn> front;
    std::unique_ptr<quarn::DiagnosticScreen> screen;
    // Points into screen, so it is renewed by each makeScreen.
    DiagWidgetTracker* page = nullptr;
};

// Each kind starts closed, opens, is seen again by a fresh screen, and closes. The texts differ
// per kind, while colours and buttons follow the same pattern.
TEST_F(DiagnosticScreenTest, OpenAndCloseShowWhichTrackerAnswered) {
    struct Case {
        const char* kind;
        bool norvale;
        const char* connected;
        const char* channel;
        const char* closed;
    };
    const Case cases[] = {
        {"7300", false, "DLT/7300 Connected", "", "Connection Closed"},
        {"Norvale", true, "Norvale Connected", "Channel is: 6", "Norvale Connection Closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<quarn::test::SimProtocol> protocol;
        if (c.norvale)
            protocol = norvaleProtocol();
        else
            protocol = std::make_unique<quarn::test::T7300Sim>();
        // Opened through the screen rather than beforehand, so the screen's own open path sets the
        // texts checked next.
        useTracker(std::move(protocol), false);
        EXPECT_EQ(label("statusLabel"), "Tracker not Connected");
        EXPECT_EQ(page->statusColor(), QColor(Qt::red));
        EXPECT_TRUE(button("Open Connection")->isEnabled());
        EXPECT_FALSE(button("Close Connection")->isEnabled());

        click("Open Connection");
        EXPECT_EQ(label("statusLabel"), c.connected);
        EXPECT_EQ(label("channelLabel"), c.channel);
        EXPECT_EQ(page->statusColor(), QColor(Qt::darkGreen));
        EXPECT_TRUE(lampGlows(Qt::darkGreen));
        EXPECT_FALSE(button("Open Connection")->isEnabled());
        EXPECT_TRUE(button("Close Connection")->isEnabled());

        // A screen made while the tracker is connected shows the same.
        makeScreen();
        EXPECT_EQ(label("statusLabel"), c.connected);
        EXPECT_EQ(label("channelLabel"), c.channel);
        EXPECT_EQ(page->statusColor(), QColor(Qt::darkGreen));

        click("Close Connection");
        EXPECT_FALSE(front->isConnected());
        EXPECT_EQ(label("statusLabel"), c.closed);
        EXPECT_EQ(label("channelLabel"), "");
        // A closed connection turns the lamp transparent, not red; red marks a failed or lost
        // connection.
        EXPECT_EQ(page->statusColor(), QColor(Qt::transparent));
        EXPECT_FALSE(lampGlows(Qt::darkGreen));
        EXPECT_TRUE(button("Open Connection")->isEnabled());
        // No message box appears through the whole round.
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(DiagnosticScreenTest, AFailedOpenSaysWhatToCheck) {
    useTracker(nullptr, false);  // a device that never answers
    quarn::test::LogCapture log;
    click("Open Connection");
    // The failure is logged by the open slot; the test matches only these pieces of the line.
    EXPECT_TRUE(log.hasLineWith({"DiagWidgetTracker::slotOpenConnectionButtonClicked", "failed", "0x8000"}));
    EXPECT_EQ(label("statusLabel"), "Tracker Connection failed ...");
    EXPECT_EQ(label("channelLabel"),
              "Please ensure that the USB is plugged in, and the tracker is on.\n"
              "  It may be necessary to unplug and/or restart the tracker");
    EXPECT_EQ(page->statusColor(), QColor(Qt::red));
    EXPECT_TRUE(lampGlows(Qt::red));
    EXPECT_TRUE(button("Open Connection")->isEnabled());
}

TEST_F(DiagnosticScreenTest, ChannelChangeOnThe7300IsRefusedWithoutATalkToTheTracker) {
    useTracker(std::make_unique<quarn::test::T7300Sim>(), true);
    // Waits for the open's traffic to end and then discards it, so received() later holds only
    // what the refused change might send.
    ASSERT_TRUE(sim->waitUntilQuiet());
    sim->takeReceived();
    quarn::test::LogCapture log;
    click("Change Channel");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Can't change channel");
    EXPECT_EQ(boxes[0].icon, QMessageBox::Question);
    EXPECT_EQ(boxes[0].text, "Channel changing is only supported on the Norvale");
    EXPECT_TRUE(log.hasLineWith({"DiagWidgetTracker::slotChangeChannel", "Refused"}));
    ASSERT_TRUE(sim->waitUntilQuiet());
    // Empty, because the refusal comes before any byte reaches the device.
    EXPECT_EQ(sim->received(), "");
    EXPECT_EQ(label("statusLabel"), "DLT/7300 Connected");
}

TEST_F(DiagnosticScreenTest, ChannelChangeOnTheNorvaleSendsTheChannelTwiceAndReopens) {
    useTracker(norvaleProtocol(), true);
    // Channel 16 in the spin box; the commands and the label below show it going out, and being
    // read back, as 0.
    page->findChild<QSpinBox*>("channelSpinBox")->setValue(16);
    click("Change Channel");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Warning");
    EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes[0].text, "Please ensure that all equipment ( Harnesses, Kro, and Norvale ) is turned on.");
    EXPECT_EQ(norvaleCommands(0x91), (std::vector<Bytes>{{0x91, 0x00}, {0x91, 0x00}}));  // 16 goes out as 0
    // The front is connected again after the change, and the channel label shows the channel read
    // back.
    EXPECT_TRUE(front->isConnected());
    EXPECT_EQ(label("statusLabel"), "Norvale Connected");
    EXPECT_EQ(label("channelLabel"), "Channel is: 0");
}

TEST_F(DiagnosticScreenTest, SuggestionNamesTheThreeQuietestChannels) {
    auto protocol = norvaleProtocol();
    protocol->noise.fill(128);                                                           // 0.5
    for (int quiet : {3, 9, 12}) protocol->noise[static_cast<std::size_t>(quiet)] = 26;  // about 0.1
    protocol->noise[0] = 60;                                                             // fourth quietest: not named
    useTracker(std::move(protocol), true);
    EXPECT_EQ(label("suggestionLabel"), "Click Suggest");
    click("Suggest Channel");
    // Sorted as strings, so "12" comes before "3", because the test does not fix the order in
    // which the screen names the channels.
    QStringList named = label("suggestionLabel").split(", ");
    named.sort();
    EXPECT_EQ(named, (QStringList{"12", "3", "9"}));
    EXPECT_TRUE(boxes.empty());

    // A scan the device refuses (it is streaming) names no channel at all.
    ASSERT_TRUE(front->startStreaming());
    click("Suggest Channel");
    EXPECT_EQ(label("suggestionLabel"), "Scan failed");
}

TEST_F(DiagnosticScreenTest, SuggestionNeedsAConnectedNorvale) {
    struct Case {
        const char* what;
        bool t7300;
        bool open;
        const char* title;
    };
    const Case cases[] = {
        {"nothing connected", false, false, "Not connected"},
        {"a 7300", true, true, "No channels for DLT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        std::unique_ptr<quarn::test::SimProtocol> protocol;
        // In the nothing-connected case the protocol stays null, and with open false nothing is
        // opened.
        if (c.t7300) protocol = std::make_unique<quarn::test::T7300Sim>();
        useTracker(std::move(protocol), c.open);
        click("Suggest Channel");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, c.title);
        // A refused suggestion leaves the prompt in place.
        EXPECT_EQ(label("suggestionLabel"), "Click Suggest");
    }
}

TEST_F(DiagnosticScreenTest, ATrackerThatGoesAwayTurnsTheLampRed) {
    for (const bool norvale : {false, true}) {
        SCOPED_TRACE(norvale ? "Norvale" : "7300");
        std::unique_ptr<quarn::test::SimProtocol> protocol;
        if (norvale)
            protocol = norvaleProtocol();
        else
            protocol = std::make_unique<quarn::test::T7300Sim>();
        useTracker(std::move(protocol), true);
        screen->show();
        ASSERT_EQ(page->statusColor(), QColor(Qt::darkGreen));
        quarn::test::LogCapture log;
        sim->vanish();  // unplugged while nobody talks to it: the page's own check finds out
        // Waits up to 30 seconds of real time, processing events meanwhile, because the page finds
        // out on its own schedule.
        EXPECT_TRUE(QTest::qWaitFor([&] { return page->statusColor() == QColor(Qt::red); }, 30000));
        EXPECT_EQ(label("statusLabel"), "Tracker Connection lost ...");
        EXPECT_TRUE(label("channelLabel").startsWith("Please ensure that the USB is plugged in"));
        EXPECT_TRUE(button("Open Connection")->isEnabled());
        EXPECT_FALSE(button("Close Connection")->isEnabled());
        EXPECT_TRUE(log.hasLineWith({"DiagWidgetTracker::slotConnectionLost"}));
    }
}

TEST_F(DiagnosticScreenTest, ResetPausesAndOpensEvenFromClosed) {
    useTracker(std::make_unique<quarn::test::T7300Sim>(), false);
    // From closed, one 2000 ms pause is recorded and then the tracker is opened.
    click("Reset Connection");
    EXPECT_EQ(pauses, (std::vector<int>{2000}));
    EXPECT_TRUE(front->isConnected());
    EXPECT_EQ(label("statusLabel"), "DLT/7300 Connected");

    click("Reset Connection");  // and from open: closed, paused, opened again
    // Each reset adds one more pause of the same length.
    EXPECT_EQ(pauses, (std::vector<int>{2000, 2000}));
    EXPECT_TRUE(front->isConnected());
    EXPECT_EQ(page->statusColor(), QColor(Qt::darkGreen));
}

}  // namespace
