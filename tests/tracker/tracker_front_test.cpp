// The tracker front against simulated trackers on pseudo-terminals: which driver
// answers at open, the exact commands of the harness starts and of the stop that
// keeps the 7300 running, marker frames and their samples.

#include "tests/support/isolated_environment.h"
#include "tests/support/log_capture.h"
#include "tests/tracker/norvale_test_sim.h"
#include "tests/tracker/pause_skipping_clock.h"
#include "tests/tracker/sim/simulated_tracker.h"
#include "tests/tracker/sim/t7300_sim.h"
#include "tracker/tracker3d_wait.h"
#include "tracker/tracker_environment.h"
#include "tracker/tracker_quarn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using quarn::tracker_Quarn;
using quarn::test::NorvaleSimProtocol;
using quarn::test::ScopedSerialPorts;
using quarn::test::SimulatedTracker;
using quarn::test::T7300Sim;
using Bytes = std::vector<std::uint8_t>;

// The commands the 7300 driver sends when it opens, each ended by a carriage return.
const std::string t7300SetUp = "i0\rb0\rtb 0 0 0 0\rosf\rgb0\rumm\rdi0\rda 1\r";
const std::string t7300Quiet = "i0\rb0\r";
const std::string t7300Clear = "o0\rtr\r";  // outputs off, tools removed
// Sent at every 7300 harness start, before the marker output lines.
const std::string t7300StartHead = "i0\rb0\rtr\ro0\r";
// Sets the frame-end output to "__ " followed by the frame number in hexadecimal, the form the
// line parser reads as a frame end; then sends b1, which closes every start.
const std::string t7300StreamTail = "ob \"__ %X\\n\"\rb1\r";
// The wired harness ids in slot order. The wireless list is the 7300's; the Norvale's wireless ids
// differ, as the HarnessMarkerMap test shows.
const std::vector<int> wiredIds = {0, 1, 2, 17, 18, 48, 49, 50};
const std::vector<int> wireless7300Ids = {1, 2, 3, 16, 17, 18, 19, 32};

// Asks the 7300 to print a marker as "*slot", then three coordinates with one decimal, the status
// as four hexadecimal places and the time with three places, which is the marker line the parser
// reads.
std::string markerOn(int id, int slot) {
    return "oe " + std::to_string(id) + " \"*" + std::to_string(slot) + "  %1.1f %1.1f %1.1f %4X %1.3f\\n\"\r";
}
// An empty format turns the output for that id off.
std::string markerOff(int id) {
    return "oe " + std::to_string(id) + " \"\"\r";
}

struct Sim7300 {
    Sim7300() {
        auto owned = std::make_unique<T7300Sim>();
        model = owned.get();
        sim = std::make_unique<SimulatedTracker>(std::move(owned));
    }
    void place(const std::vector<int>& ids) {
        auto hold = sim->lockProtocol();
        // Coordinates in millimetres derived from the id, so each sample can be checked: id 17
        // sits at (1700, -57, 1517) and reads back in metres. The protocol lock is held while the
        // model changes.
        for (int id : ids) model->markerPositions[id] = {100.0 * id, -40.0 - id, 1500.0 + id};
    }
    // What the driver sent since the last call, once `expected` many bytes are in.
    std::string sentSince(const std::string& expected) {
        // Waits for at least as many received bytes as expected, then for quiet, so trailing
        // commands are included before the bytes are taken.
        sim->waitForReceived(sim->received().size() >= expected.size() ? 0 : expected.size());
        sim->waitUntilQuiet(50);
        return sim->takeReceived();
    }
    T7300Sim* model;
    std::unique_ptr<SimulatedTracker> sim;
};

struct SimNorvale {
    SimNorvale() {
        auto owned = quarn::test::norvaleWithTestModel(6);
        protocol = owned.get();
        sim = std::make_unique<SimulatedTracker>(std::move(owned));
    }
    std::vector<Bytes> commands() {
        // The command list is copied while the protocol lock is held.
        auto hold = sim->lockProtocol();
        return protocol->commands;
    }
    NorvaleSimProtocol* protocol;
    std::unique_ptr<SimulatedTracker> sim;
};

class TrackerFront : public quarn::test::IsolatedTest {
protected:
    // First made, last gone: the trackers' closing pauses pass at once.
    quarn::test::PauseSkippingClock clock;

    // The front is destroyed before the ports it opened. The tracker environment is reset so that
    // a message hook set by one test does not reach the next.
    void TearDown() override {
        front.reset();
        ports.reset();
        quarn::setTrackerEnvironment({});
        IsolatedTest::TearDown();
    }
    void usePorts(const std::vector<const SimulatedTracker*>& sims) {
        std::vector<std::string> paths;
        for (const SimulatedTracker* s : sims) {
            ASSERT_TRUE(s->isReady());
            paths.push_back(s->devicePath());
        }
        // The old front closes while its ports still exist; only then are the old ports undone.
        front.reset();
        ports.reset();  // restores the variable before the next one saves it
        ports = std::make_unique<ScopedSerialPorts>(paths);
        front = std::make_unique<tracker_Quarn>();
    }
    void openOn7300(Sim7300& device) {
        usePorts({device.sim.get()});
        KZ::status result;
        clock.runFast([&] { front->open(result); });
        ASSERT_EQ(result.value(), KZ::status_okay);
        ASSERT_EQ(front->activeDriver(), &front->t7300());
        // The open's own bytes are taken here, so each later sentSince sees only what the test
        // itself caused.
        device.sentSince(t7300SetUp);
    }
    void countLostConnections() {
        // Counts connectionLost signals of the current front; each new front needs a new
        // connection.
        QObject::connect(front.get(), &tracker_Quarn::connectionLost, [this] { ++lost; });
    }

    std::unique_ptr<ScopedSerialPorts> ports;
    std::unique_ptr<tracker_Quarn> front;
    int lost = 0;  // connectionLost signals of the front
};

TEST_F(TrackerFront, OpenTriesTheNorvaleFirstThenThe7300AndKeepsTheOneThatAnswers) {
    {
        SCOPED_TRACE("only a 7300");
        Sim7300 device;
        usePorts({device.sim.get()});
        KZ::status result;
        clock.runFast([&] { front->open(result); });
        EXPECT_EQ(result.value(), KZ::status_okay);
        EXPECT_EQ(front->activeDriver(), &front->t7300());
        EXPECT_TRUE(front->isConnected());
        EXPECT_FALSE(front->norvale().is_connected());
        // The Norvale's binary connection test reached the port before the 7300's handshake;
        // after the set-up the open's stop leaves the 7300 running the wired harness mode.
        const std::string sent = device.sentSince(t7300SetUp);
        // The 7300 handshake comes after other bytes, the first of them 0x5A from the Norvale's
        // probe.
        const std::size_t handshake = sent.find("i0\rb0\ro0\ri1\r");
        ASSERT_NE(handshake, std::string::npos) << sent;
        EXPECT_GT(handshake, 0u);
        EXPECT_EQ(static_cast<unsigned char>(sent[0]), 0x5A);
        // The open ends with the set-up, the clear, sv 3 and the start head, the same start as the
        // wired harness start but with no marker outputs.
        const std::string afterSetUp = t7300SetUp + t7300Clear + "sv 3\r" + t7300StartHead;
        // Only the tail is compared, as many bytes as afterSetUp has, because the probes and the
        // handshake come first.
        EXPECT_EQ(sent.substr(sent.size() - std::min(sent.size(), afterSetUp.size())), afterSetUp);
        EXPECT_TRUE(front->t7300().is_running());

        // Already connected: okay without a word to the tracker.
        clock.runFast([&] { front->open(result); });
        EXPECT_EQ(result.value(), KZ::status_okay);
        // Waits for silence, then checks that the repeated open sent nothing.
        device.sim->waitUntilQuiet(100);
        EXPECT_EQ(device.sim->received(), "");
        // The front is reset before this scope's simulator is destroyed.
        front.reset();
    }
    {
        SCOPED_TRACE("a 7300 and a Norvale behind it");
        Sim7300 device;
        SimNorvale norvale;
        usePorts({device.sim.get(), norvale.sim.get()});
        KZ::status result;
        clock.runFast([&] { front->open(result); });
        EXPECT_EQ(result.value(), KZ::status_okay);
        // The Norvale answered, so the 7300 never received the i1 of its handshake, and neither
        // streaming nor the probe is ready.
        EXPECT_EQ(front->activeDriver(), &front->norvale());
        EXPECT_FALSE(front->t7300().is_connected());
        EXPECT_EQ(device.sim->received().find("i1\r"), std::string::npos);
        EXPECT_FALSE(front->isStreaming());
        EXPECT_FALSE(front->isProbeReady());
    }
}

TEST_F(TrackerFront, OpenWithNoTrackerFailsAndKeepsThe7300Active) {
    SimulatedTracker silent;  // records, never answers
    usePorts({&silent});
    KZ::status result;
    clock.runFast([&] { front->open(result); });
    // With no answer the open fails, and the 7300 stays the active driver, as it is before any
    // open.
    EXPECT_EQ(result.value(), KZ::status_failure);
    EXPECT_EQ(front->activeDriver(), &front->t7300());
    EXPECT_FALSE(front->isConnected());
    front->stopStreaming();  // nothing to stop: no traffic, no change
    front->close();
    EXPECT_FALSE(front->isConnected());
}

TEST_F(TrackerFront, HarnessStartsOnThe7300SendTheirExactCommands) {
    // Wired start: clear, sv 3, start head, one output line for each slot with its wired id, then
    // the stream tail.
    std::string wired = t7300Clear + "sv 3\r" + t7300StartHead;
    for (int slot = 0; slot < 8; ++slot) wired += markerOn(wiredIds[static_cast<std::size_t>(slot)], slot);
    wired += t7300StreamTail;
    // Wireless start: sv 0 and dac 100 in place of sv 3, the output for the suppressed id 0 turned
    // off, the eight wireless ids, then 33, 34 and 35 turned off before the tail.
    std::string wireless = t7300Clear + "sv 0\rdac 100\r" + t7300StartHead + markerOff(0);
    for (int slot = 0; slot < 8; ++slot) wireless += markerOn(wireless7300Ids[static_cast<std::size_t>(slot)], slot);
    wireless += markerOff(33) + markerOff(34) + markerOff(35) + t7300StreamTail;

    struct Case {
        bool wirelessHarness;
        // Case holds references; the vectors and strings they refer to outlive the loop.
        const std::vector<int>& ids;
        const std::string& text;
    };
    for (const Case& c : {Case{false, wiredIds, wired}, Case{true, wireless7300Ids, wireless}}) {
        SCOPED_TRACE(c.wirelessHarness ? "wireless" : "wired");
        Sim7300 device;
        device.place(c.ids);
        openOn7300(device);
        if (c.wirelessHarness) front->harness().setWirelessHarnessIds();
        // suppressedId is 0 for the wireless harness, whose start turns id 0 off, and -1 for the
        // wired one.
        EXPECT_EQ(front->harness().suppressedId, c.wirelessHarness ? 0 : -1);
        EXPECT_TRUE(front->startStreaming());
        EXPECT_TRUE(front->isStreaming());
        EXPECT_EQ(device.sentSince(c.text), c.text);
        // Reset inside the loop so the front closes before this round's simulator is destroyed.
        front.reset();
    }
}

TEST_F(TrackerFront, StreamingOnTheNorvaleAsksForTheWirelessHarness) {
    SimNorvale norvale;
    usePorts({norvale.sim.get()});
    KZ::status result;
    clock.runFast([&] { front->open(result); });
    ASSERT_EQ(result.value(), KZ::status_okay);
    ASSERT_TRUE(front->isNorvaleActive());
    // Opening alone leaves the harness wired; starting a stream on the Norvale switches it.
    EXPECT_FALSE(front->harness().wireless);

    ASSERT_TRUE(front->startStreaming());
    EXPECT_TRUE(front->harness().wireless);
    const std::vector<Bytes> commands = norvale.commands();
    std::size_t list = commands.size();
    // Finds the last command whose first byte is 0x85, the marker list; its ids start at byte 3.
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (commands[i][0] == 0x85) list = i;
    ASSERT_LT(list, commands.size());
    const Bytes& markerList = commands[list];
    // The Norvale's wireless ids, 13 to 20, as HarnessMarkerMap gives them when the Norvale is
    // active.
    EXPECT_EQ(Bytes(markerList.begin() + 3, markerList.end()), (Bytes{13, 14, 15, 16, 17, 18, 19, 20}));
    ASSERT_LT(list + 1, commands.size());
    EXPECT_EQ(commands.back(), (Bytes{0x80, 0x01}));  // started after the list
    EXPECT_TRUE(front->norvale().is_running());

    front->stopStreaming();
    EXPECT_FALSE(front->isStreaming());
    EXPECT_FALSE(front->norvale().is_running());  // only the 7300 runs on between captures
}

TEST_F(TrackerFront, MarkerFrameWithAHiddenHarnessMarker) {
    Sim7300 device;
    std::vector<int> seen = wiredIds;
    seen.erase(seen.begin() + 3);  // the knee marker, id 17, is out of sight
    device.place(seen);
    openOn7300(device);

    quarn::MarkerFrame frame;
    KZ::status result;
    front->readMarkerFrame(result, frame, 0.5);
    EXPECT_EQ(result.value(), KZ::status_failure) << "not streaming yet";

    ASSERT_TRUE(front->startStreaming());
    front->readMarkerFrame(result, frame, 0.5);
    ASSERT_EQ(result.value(), KZ::status_okay);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        // Samples are indexed by slot, not by marker id.
        const quarn::MarkerSample& sample = frame.samples[static_cast<std::size_t>(k)];
        EXPECT_EQ(sample.index, k);
        if (k == 3) {
            // Slot 3 has no marker in sight, so it gets state 'f' and a NaN position; the other
            // slots are 's', with millimetres turned into metres.
            EXPECT_EQ(sample.state, 'f');
            EXPECT_TRUE(std::isnan(sample.position.x));
            continue;
        }
        const int id = wiredIds[static_cast<std::size_t>(k)];
        EXPECT_EQ(sample.state, 's');
        EXPECT_NEAR(sample.position.y, (-40.0 - id) * 0.001, 1e-9);
        EXPECT_NEAR(sample.position.z, (1500.0 + id) * 0.001, 1e-9);
        EXPECT_GT(sample.time, 0.0);
    }
    const KZ::tracker3d_datum* first = front->t7300().marker_datum(0);
    ASSERT_NE(first, nullptr);
    // The frame number is the 7300's frame cut to 16 bits.
    EXPECT_EQ(frame.frameNumber, static_cast<std::uint16_t>(first->frame));
    EXPECT_GT(frame.frameNumber, 0);

    // No time to read: nothing is read, the samples are copied again, and the
    // answer is pending rather than an old status.
    quarn::MarkerFrame copy;
    front->readMarkerFrame(result, copy, 0.0);
    EXPECT_EQ(result.value(), KZ::status_pending);
    EXPECT_EQ(copy.samples[5].position.x, frame.samples[5].position.x);
    EXPECT_EQ(copy.frameNumber, frame.frameNumber);
}

TEST_F(TrackerFront, StopKeepsThe7300RunningWithoutMarkers) {
    Sim7300 device;
    device.place(wireless7300Ids);
    openOn7300(device);
    front->harness().setWirelessHarnessIds();
    ASSERT_TRUE(front->startStreaming());
    device.sim->waitUntilQuiet();  // let the burst of frames go by
    // Drops what was received so far, so only the stop's commands are compared.
    device.sim->takeReceived();

    front->stopStreaming();
    // The stop goes quiet, clears twice, then sets up the wireless mode and the start head again
    // with the three extra ids off. It turns no marker on and sends no stream tail, so the 7300
    // keeps running with no markers.
    const std::string expected = t7300Quiet + t7300Clear + t7300Clear + "sv 0\rdac 100\r" + t7300StartHead +
                                 markerOff(33) + markerOff(34) + markerOff(35);
    EXPECT_EQ(device.sentSince(expected), expected);
    EXPECT_FALSE(front->isStreaming());
    EXPECT_TRUE(front->t7300().is_running());
    EXPECT_EQ(front->t7300().marker_count(), 0);

    quarn::MarkerFrame frame;
    KZ::status result;
    front->readMarkerFrame(result, frame, 0.1);
    // With no markers left, reading a frame fails.
    EXPECT_EQ(result.value(), KZ::status_failure);

    front->close();
    EXPECT_FALSE(front->isConnected());
    // After close the 7300 is again the active driver.
    EXPECT_EQ(front->activeDriver(), &front->t7300());
}

TEST_F(TrackerFront, StreamingWithoutAConnectionExplainsInAMessageBox) {
    QStringList shown;
    quarn::TrackerEnvironment environment;
    // Collects the text of each message instead of showing a box.
    environment.showMessage = [&](const QString&, const QString& text) { shown << text; };
    quarn::setTrackerEnvironment(environment);

    SimNorvale norvale;
    usePorts({norvale.sim.get()});
    EXPECT_FALSE(front->startStreaming());  // the 7300 is active before any open
    KZ::status result;
    clock.runFast([&] { front->open(result); });
    ASSERT_TRUE(front->isNorvaleActive());
    // The Norvale stays active after close, so the second refusal shows the Norvale's variant of
    // the message, the one that mentions the wireless channel.
    front->close();
    EXPECT_FALSE(front->startStreaming());
    EXPECT_FALSE(front->isStreaming());

    // One message for each refused start: the 7300's first, then the Norvale's.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0],
              "There is no connection to the optical tracker. \n                           "
              "To ensure a proper connection, go to the diagnostic tab.");
    EXPECT_TRUE(shown[1].startsWith("There is no connection to the optical tracker. \n                    To ensure"));
    EXPECT_TRUE(shown[1].endsWith("same wireless channel as the dongle and the Norvale\n."));
}

TEST_F(TrackerFront, ATrackerUnpluggedMidStreamClosesTheConnectionAndSaysSo) {
    // Both simulators are built in each round, but only the chosen one is on a port.
    for (const bool norvale : {true, false}) {
        SCOPED_TRACE(norvale ? "Norvale" : "7300");
        Sim7300 t7300;
        SimNorvale nv;
        SimulatedTracker& device = norvale ? *nv.sim : *t7300.sim;
        t7300.place(wiredIds);
        usePorts({&device});
        KZ::status result;
        clock.runFast([&] { front->open(result); });
        ASSERT_EQ(result.value(), KZ::status_okay);
        ASSERT_EQ(front->isNorvaleActive(), norvale);
        countLostConnections();
        ASSERT_TRUE(front->startStreaming());
        quarn::MarkerFrame frame;
        front->readMarkerFrame(result, frame, 0.5);
        // One good frame shows that the stream runs before the device goes.
        ASSERT_TRUE(result.is_okay()) << std::hex << result.value();

        quarn::test::LogCapture log;
        device.vanish();
        // Frames that arrived before may still be handed out; then the loss shows.
        for (int read = 0; read < 50 && result.is_okay(); ++read) front->readMarkerFrame(result, frame, 0.5);
        // The loss closes the connection, stops the driver and the stream, raises connectionLost
        // once, and logs which tracker went away, naming the 7300 DLT.
        EXPECT_EQ(result.value(), KZ::tracker_status_device_gone);
        EXPECT_FALSE(front->isConnected());
        EXPECT_FALSE(front->activeDriver()->is_running());
        EXPECT_FALSE(front->isStreaming());
        EXPECT_EQ(lost, 1);
        EXPECT_TRUE(log.hasLineWith({"tracker_Quarn::deviceGone", norvale ? "Norvale" : "DLT", "went away"}));

        // Nothing is left waiting for a device that is not there.
        front->readMarkerFrame(result, frame, 0.5);
        EXPECT_TRUE(result.is_failure());
        front->activeDriver()->read_frame(result, 0.5);
        // After the loss a read no longer reports pending, and a connection check neither succeeds
        // nor signals again.
        EXPECT_FALSE(result.is_pending());
        EXPECT_FALSE(front->checkConnection());
        EXPECT_EQ(lost, 1);
        // Each round gets a fresh front, and the counter is reset because countLostConnections
        // connects to the new front.
        front.reset();
        lost = 0;
    }
}

TEST_F(TrackerFront, AConnectionCheckNoticesADeviceThatWentAwayWhileIdle) {
    Sim7300 device;
    openOn7300(device);
    countLostConnections();
    // While the device is there, the check passes and raises no signal.
    EXPECT_TRUE(front->checkConnection());
    EXPECT_EQ(lost, 0);
    device.sim->vanish();
    // The check itself finds the loss, closes the connection and signals once.
    EXPECT_FALSE(front->checkConnection());
    EXPECT_FALSE(front->isConnected());
    EXPECT_EQ(lost, 1);
}

TEST(MarkerSample, IsFilledFromTheDatumStatus) {
    struct Case {
        std::uint16_t status;
        char state;
    };
    // A status of 0x1000 gives 's', even with low bits set, and 0x4000 gives 'w'; anything else,
    // zero included, gives 'f'.
    const Case cases[] = {{0x1000, 's'}, {0x1003, 's'}, {0x4001, 'w'}, {0x8300, 'f'}, {0x2000, 'f'}, {0x0000, 'f'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        KZ::tracker3d_datum datum;
        datum.index = 6;
        datum.status = c.status;
        datum.time = 1.25;
        datum.position = {0.1, 0.2, 0.3};
        quarn::MarkerSample sample;
        tracker_Quarn::fillMarkerSample(sample, &datum);
        EXPECT_EQ(sample.state, c.state);
        EXPECT_EQ(sample.index, 6);
        EXPECT_EQ(sample.time, 1.25);
        EXPECT_EQ(sample.position.y, 0.2);  // kept even for a failed datum
    }
    quarn::MarkerSample sample;
    sample.index = 2;
    sample.state = 's';
    sample.time = 3.0;
    sample.position = {1, 2, 3};
    // A null datum resets the sample whatever it held: index 4095, state 'f', time 0 and a NaN
    // position.
    tracker_Quarn::fillMarkerSample(sample, nullptr);
    EXPECT_EQ(sample.index, 4095);
    EXPECT_EQ(sample.state, 'f');
    EXPECT_EQ(sample.time, 0.0);
    EXPECT_TRUE(std::isnan(sample.position.x));
}

TEST(HarnessMarkerMap, IdsFollowTheHarnessAndTheActiveTrackerKind) {
    bool norvale = false;
    quarn::HarnessMarkerMap map([&] { return norvale; });
    EXPECT_FALSE(map.wireless);
    // The list ends with -1 after its count of 8 entries.
    const int* list = map.buildIdList();
    EXPECT_EQ(std::vector<int>(list, list + 9), (std::vector<int>{0, 1, 2, 17, 18, 48, 49, 50, -1}));
    EXPECT_EQ(map.count, 8);

    map.setWirelessHarnessIds();
    EXPECT_TRUE(map.wireless);
    EXPECT_EQ(map.suppressedId, 0);
    list = map.buildIdList();
    // The wireless ids depend on the tracker kind the callback reports; these are the 7300's.
    EXPECT_EQ(std::vector<int>(list, list + 9), (std::vector<int>{1, 2, 3, 16, 17, 18, 19, 32, -1}));

    norvale = true;
    map.setWirelessHarnessIds();
    list = map.buildIdList();
    EXPECT_EQ(std::vector<int>(list, list + 9), (std::vector<int>{13, 14, 15, 16, 17, 18, 19, 20, -1}));
    EXPECT_EQ(map.suppressedId, 0);  // the Norvale leaves it as it was

    map.setWiredHarnessIds();
    EXPECT_FALSE(map.wireless);
    // Back to wired: wireless is cleared and suppressedId returns to -1.
    EXPECT_EQ(map.suppressedId, -1);
}

}  // namespace
