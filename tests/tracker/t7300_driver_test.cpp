// The 7300 driver against a simulated 7300 on a pseudo-terminal: the handshake
// and identification, the exact wire text of the set-up and of a start, frames
// with garbage and command replies inside them, and a tracker that never answers.

#include "tracker/t7300_driver.h"
#include "tests/support/isolated_environment.h"
#include "tests/tracker/pause_skipping_clock.h"
#include "tests/tracker/sim/simulated_tracker.h"
#include "tests/tracker/sim/t7300_sim.h"
#include "tracker/tracked_body.h"
#include "tracker/tracker3d_wait.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using quarn::test::ScopedSerialPorts;
using quarn::test::SimulatedTracker;
using quarn::test::T7300Sim;

// The set-up the driver sends after identifying the tracker. openNamedPort waits for this many
// bytes before clearing the record.
const std::string setUpText = "i0\rb0\rtb 0 0 0 0\rosf\rgb0\rumm\rdi0\rda 1\r";

// Builds the "oe" command exactly as the driver writes it. The slot follows the quote and star,
// and the quoted format ends in a backslash-n, not a line feed.
std::string markerOn(int id, int slot) {
    return "oe " + std::to_string(id) + " \"*" + std::to_string(slot) + "  %1.1f %1.1f %1.1f %4X %1.3f\\n\"\r";
}

// An empty quoted format, which the simulation takes as switching that output off.
std::string markerOff(int id) {
    return "oe " + std::to_string(id) + " \"\"\r";
}

class T7300Driver : public quarn::test::IsolatedTest {
protected:
    // First made, last gone: closing pauses pass at once.
    quarn::test::PauseSkippingClock clock;

    // The simulator takes ownership of the protocol, so model is only a raw pointer for tuning it;
    // it stays valid until sim is reset. The ports point at the simulator before the driver is
    // made.
    void SetUp() override {
        IsolatedTest::SetUp();
        auto protocol = std::make_unique<T7300Sim>();
        model = protocol.get();
        sim = std::make_unique<SimulatedTracker>(std::move(protocol));
        ASSERT_TRUE(sim->isReady());
        ports = std::make_unique<ScopedSerialPorts>(std::vector<std::string>{sim->devicePath()});
        driver = std::make_unique<KZ::tracker3d_7300>();
    }
    // The driver goes first, while its port and the simulator still exist. Then the port mapping
    // goes, and last the simulator that owns model.
    void TearDown() override {
        driver.reset();
        ports.reset();
        sim.reset();
        IsolatedTest::TearDown();
    }

    // What the driver sent since the last call, once `expected` many bytes are in.
    std::string sentText(const std::string& expected) {
        // Count 0 returns at once when enough bytes are already in. Otherwise it waits up to the
        // default two seconds and returns whatever came, so a short record fails the comparison
        // instead of hanging.
        sim->waitForReceived(sim->received().size() >= expected.size() ? 0 : expected.size());
        return sim->takeReceived();
    }

    // Opens COM1 by name, waits for the set-up and for the line to go quiet, then clears the
    // record so later checks see only what follows.
    void openNamedPort() {
        KZ::status result;
        driver->open(result, "COM1", 8);
        ASSERT_TRUE(result.is_okay());
        sim->waitForReceived(setUpText.size());
        sim->waitUntilQuiet();
        sim->takeReceived();
    }

    // Positions derive from the id: id 5 sits at (500, -45, 1505) mm. The protocol lock is held
    // because the simulator's thread reads markerPositions.
    void setPositions(const std::vector<int>& ids) {
        auto lock = sim->lockProtocol();
        for (int id : ids) model->markerPositions[id] = {100.0 * id, -40.0 - id, 1500.0 + id};
    }

    T7300Sim* model = nullptr;
    std::unique_ptr<SimulatedTracker> sim;
    std::unique_ptr<ScopedSerialPorts> ports;
    std::unique_ptr<KZ::tracker3d_7300> driver;
};

TEST_F(T7300Driver, ScanFindsTheTrackerIdentifiesItAndSendsTheSetUp) {
    KZ::status result;
    // An empty name makes the driver scan, and the tracker is expected on port 1.
    driver->open(result, "", 8);
    ASSERT_EQ(result.value(), KZ::status_okay);
    EXPECT_TRUE(driver->is_connected());
    EXPECT_EQ(driver->port_number(), 1);
    EXPECT_EQ(driver->name, "DLT");
    EXPECT_EQ(driver->version, "3.02");
    EXPECT_EQ(driver->version2, "3.02");
    EXPECT_EQ(driver->serial, "S-1234");
    EXPECT_EQ(driver->date, "2025-03-01");
    // Handshake, quiet, identification, set-up.
    const std::string expected =
        "i0\rb0\ro0\ri1\r"
        "i0\rb0\r"
        "i0\rb0\r?c\r" +
        setUpText;
    EXPECT_EQ(sentText(expected), expected);
    EXPECT_EQ(driver->status().value(), KZ::status_ended);  // connected, not started
}

TEST_F(T7300Driver, ANamedPortIsIdentifiedWithoutTheHandshake) {
    // The tracker is the twelfth port, behind eleven that do not exist.
    std::vector<std::string> devices(11, scratch().string() + "/no-such-tty");
    // The eleven earlier entries are paths in the scratch folder that are never made. Opening
    // "com12" must reach the twelfth entry, and the lower-case name is accepted.
    devices.push_back(sim->devicePath());
    // Replaces the fixture's mapping for this test and restores it on leaving.
    ScopedSerialPorts twelfth(devices);
    KZ::status result;
    driver->open(result, "com12", 8);
    ASSERT_EQ(result.value(), KZ::status_okay);
    EXPECT_EQ(driver->port_number(), 12);
    // Unlike the scan, the named open sends neither "o0" and "i1" nor the quiet step before the
    // query.
    const std::string expected = "i0\rb0\r?c\r" + setUpText;
    EXPECT_EQ(sentText(expected), expected);
}

TEST_F(T7300Driver, ATrackerThatDoesNotAnswerLeavesTheDriverClosedInBoundedTime) {
    struct Case {
        const char* portName;
        bool handshakes;  // answers "Okay:", but never "version: "
        int portNumber;
    };
    // Each case opens a fresh peer. A silent simulator answers nothing; a handshaking one answers
    // "i1" but, with answersInfo off, never the query.
    const Case cases[] = {
        {"", false, -1},                                         // scanned, no "Okay:"
        {"COM1", false, KZ::tracker3d_7300::port_unidentified},  // named, no "version: "
        {"", true, KZ::tracker3d_7300::port_unidentified},
        {"CO", false, -1},    // too short for a port name
        {"COM7", false, -1},  // no such port
    };
    {
        auto lock = sim->lockProtocol();
        model->answersInfo = false;
    }
    // Nothing ends the waits but the handshake's "Okay:".
    clock.runFastWhileIdle(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.portName) + (c.handshakes ? " handshakes" : " silent"));
        sim->setSilent(!c.handshakes);
        KZ::tracker3d_7300 peer;
        const double started = KZ::clock_seconds();
        KZ::status result;
        peer.open(result, c.portName, 8);
        // Bounded time: each open must give up within 3 s.
        EXPECT_LT(KZ::clock_seconds() - started, 3.0);
        EXPECT_EQ(result.value(), KZ::status_failure);
        EXPECT_FALSE(peer.is_connected());
        // -1 is expected for a silent scan, a name too short and a missing port. port_unidentified
        // is expected for a silent named port and for a scan that gets the handshake.
        EXPECT_EQ(peer.port_number(), c.portNumber);
        EXPECT_EQ(peer.status().value(), KZ::status_failure);
    }
}

TEST_F(T7300Driver, HarnessStartsSendTheirExactTextAndDeliverFrames) {
    // Slot order of each harness. In the wireless text, marker 0's output is switched off before
    // the eight outputs and those of 33 to 35 after them.
    const std::vector<int> wired = {0, 1, 2, 17, 18, 48, 49, 50};
    const std::vector<int> wireless = {1, 2, 3, 16, 17, 18, 19, 32};
    std::string wiredText =
        "sv 3\r"
        "i0\rb0\r"
        "tr\r"
        "o0\r";
    for (int slot = 0; slot < 8; ++slot) wiredText += markerOn(wired[slot], slot);
    wiredText +=
        "ob \"__ %X\\n\"\r"
        "b1\r";
    std::string wirelessText =
        "sv 0\rdac 100\r"
        "i0\rb0\r"
        "tr\r"
        "o0\r" +
        markerOff(0);
    for (int slot = 0; slot < 8; ++slot) wirelessText += markerOn(wireless[slot], slot);
    wirelessText += markerOff(33) + markerOff(34) + markerOff(35) +
                    "ob \"__ %X\\n\"\r"
                    "b1\r";

    struct Case {
        const std::vector<int>& ids;
        bool wiredHarness;
        const std::string& text;
    };
    // Both harnesses run in one test. Each gets a freshly made driver that opens the same
    // simulator again.
    for (const Case& c : {Case{wired, true, wiredText}, Case{wireless, false, wirelessText}}) {
        SCOPED_TRACE(c.wiredHarness ? "wired" : "wireless");
        driver = std::make_unique<KZ::tracker3d_7300>();
        openNamedPort();
        setPositions(c.ids);
        if (!c.wiredHarness) driver->set_suppressed_marker(0);
        driver->set_markers(8, c.ids.data());
        driver->set_sv_mode(c.wiredHarness ? 3 : 0);
        if (!c.wiredHarness)
            for (int id : {33, 34, 35}) driver->add_suppressed_marker(id);
        KZ::status result;
        // With 1 the start text ends in "b1", so the simulator answers with a burst of frames for
        // the reads below.
        driver->start(result, 1);
        ASSERT_EQ(result.value(), KZ::status_okay);
        EXPECT_TRUE(driver->is_running());
        EXPECT_EQ(sentText(c.text), c.text);

        // Each read gives a later frame (the sim's x grows by 1 mm a frame), and
        // every datum belongs to its frame: its time is the frame's, and it
        // carries the number of the frame end before it.
        int lastFrame = -1;
        for (int read = 0; read < 3; ++read) {
            if (read > 0) driver->read_frame(result, 1.0);
            ASSERT_TRUE(result.is_okay());
            const KZ::tracker3d_datum* datum = driver->marker_datum(3);
            ASSERT_NE(datum, nullptr);
            EXPECT_EQ(datum->kind, KZ::datum_marker);
            EXPECT_EQ(datum->index, 3);
            EXPECT_EQ(datum->status.value(), KZ::status_okay);
            // The driver reports metres, so x * 1000 minus the marker's x at frame 0 gives the
            // frame: id 17 at 1703 mm is frame 3.
            const int frame = static_cast<int>(std::lround(datum->position.x * 1000.0 - model->markerX(c.ids[3], 0)));
            EXPECT_GT(frame, lastFrame);
            if (read > 0) {
                EXPECT_EQ(datum->frame, frame - 1);
            }
            lastFrame = frame;
            EXPECT_NEAR(datum->position.x, model->markerX(c.ids[3], frame) * 0.001, 1e-9);
            EXPECT_NEAR(datum->position.z, (1500.0 + c.ids[3]) * 0.001, 1e-9);
            // The sim stamps frame n with n * 0.01 s.
            EXPECT_NEAR(datum->time, frame * 0.01, 1e-9);
        }
    }
}

// Frames that pile up beyond the batch while nobody reads are dropped unread:
// each one is counted, and every frame sent is either read or counted.
TEST_F(T7300Driver, FramesDroppedBeyondTheBatchAreCounted) {
    openNamedPort();
    const int ids[] = {5};
    setPositions({5});
    {
        auto lock = sim->lockProtocol();
        // Frames 1 ms apart, so the whole burst is written before the driver reads any of it.
        model->burstFrames = 40;
        model->burstGapMs = 1;
    }
    driver->set_markers(1, ids);
    KZ::status result;
    driver->start(result, 1);
    ASSERT_TRUE(result.is_okay());
    ASSERT_TRUE(sim->waitUntilSent(10000));  // the whole burst waits unread
    std::set<long> read;
    for (;;) {
        const KZ::tracker3d_datum* datum = driver->marker_datum(0);
        ASSERT_NE(datum, nullptr);
        // The set counts each frame once, should two reads show the same datum. The frame number
        // comes from x, as in the harness test.
        read.insert(std::lround(datum->position.x * 1000.0 - model->markerX(5, 0)));
        // A read that finds nothing within 0.3 s ends the loop. The burst is fully written by
        // then, so no more frames come.
        driver->read_frame(result, 0.3);
        if (!result.is_okay()) break;
    }
    // How much of the burst one read finds waiting depends on when the
    // terminal hands it over; whatever it finds, every frame is read or counted.
    EXPECT_EQ(static_cast<int>(read.size()) + driver->frames_dropped, 40);
}

TEST_F(T7300Driver, GarbageAndCommandRepliesInsideFramesNeitherShiftNorStallTheFrames) {
    openNamedPort();
    setPositions({5});
    {
        auto lock = sim->lockProtocol();
        // Each frame starts with a handshake reply, garbage, a cut-short marker line for slot 9
        // and an empty line, all before the real marker lines.
        model->frameExtra = "Okay:\n#%&garbage\n*9 1.0\n\n";
    }
    const int ids[] = {5, 6};  // marker 6 is never seen
    driver->set_markers(2, ids);
    KZ::status result;
    driver->start(result, 0);  // one frame per request
    ASSERT_EQ(result.value(), KZ::status_okay);
    // Twelve frames in a row: any extra line taken as a marker line or frame end would move x away
    // from markerX(5, frame).
    for (int frame = 1; frame <= 12; ++frame) {
        SCOPED_TRACE(frame);
        if (frame > 1) driver->read_frame(result, 1.0);
        ASSERT_EQ(result.value(), KZ::status_okay);
        const KZ::tracker3d_datum* seen = driver->marker_datum(0);
        ASSERT_NE(seen, nullptr);
        EXPECT_EQ(seen->kind, KZ::datum_marker);
        EXPECT_EQ(seen->status.value(), KZ::status_okay);
        EXPECT_NEAR(seen->position.x, model->markerX(5, frame) * 0.001, 1e-9);

        // Marker 6 has no position, so the sim never sends its line. Its datum still exists, with
        // failure status and a NaN position.
        const KZ::tracker3d_datum* unseen = driver->marker_datum(1);
        ASSERT_NE(unseen, nullptr);
        EXPECT_EQ(unseen->kind, KZ::datum_marker);
        EXPECT_EQ(unseen->index, 1);
        EXPECT_EQ(unseen->status.value(), KZ::status_failure);
        EXPECT_TRUE(std::isnan(unseen->position.x));
    }
    EXPECT_EQ(driver->marker_datum(2), nullptr);  // no such slot
}

TEST_F(T7300Driver, WaitingForAFrameSleepsUntilBytesComeRatherThanWakingEveryMillisecond) {
    openNamedPort();
    setPositions({5});
    const int ids[] = {5};
    driver->set_markers(1, ids);
    KZ::status result;
    driver->start(result, 0);  // one frame per request
    ASSERT_EQ(result.value(), KZ::status_okay);
    // From here nothing is answered, so only frames already requested can still come in.
    sim->setSilent(true);
    // Frames already on their way are read first.
    for (int i = 0; i < 20 && !result.is_pending(); ++i) driver->read_frame(result, 0.05);
    ASSERT_TRUE(result.is_pending());
    // RUSAGE_THREAD counts this thread's voluntary context switches only, not the simulator
    // thread's.
    rusage before{};
    ASSERT_EQ(getrusage(RUSAGE_THREAD, &before), 0);
    const double started = KZ::clock_seconds();
    driver->read_frame(result, 0.3);
    rusage after{};
    ASSERT_EQ(getrusage(RUSAGE_THREAD, &after), 0);
    EXPECT_EQ(result.value(), KZ::status_pending);
    EXPECT_GE(KZ::clock_seconds() - started, 0.3);
    // Each wait for the port is one sleep of this thread; millisecond naps were 300.
    EXPECT_LT(after.ru_nvcsw - before.ru_nvcsw, 20);
}

TEST_F(T7300Driver, AToolIsDefinedReportedAndRemovedAgainByStop) {
    openNamedPort();
    {
        auto lock = sim->lockProtocol();
        // A tool line in every frame: position (10, -20, 1500) mm, then u (0, 0, 2) and v (1, 0,
        // 0) after the hex field. The checks below expect metres, a unit u and a normal of u x v.
        model->frameExtra = "A 10.0 -20.0 1500.0 1000 0.000 0.000 2.000 1.000 0.000 0.000\n";
    }
    KZ::tracked_body probe;
    probe.name = "Kro";
    // The first body added gets index 0, which body_datum(0) reads back.
    ASSERT_EQ(driver->add_body(&probe), 0);
    KZ::status result;
    driver->start(result, 0);
    ASSERT_EQ(result.value(), KZ::status_okay);
    std::string startText =
        "i0\rb0\r"
        "tr\r"
        "o0\r"
        "tc A Kro\r"
        "op A \"A  %1.1f %1.1f %1.1f %4X\"\r"
        "ou A \" %1.3f %1.3f %1.3f\"\r"
        "ov A \" %1.3f %1.3f %1.3f\\n\"\r"
        "ob \"__ %X\\n\"\r"
        "b0\r";
    // A start with 0 ends in "b0" followed by eight frame requests sent ahead.
    for (int frame = 0; frame < 8; ++frame) startText += "d\r";
    EXPECT_EQ(sentText(startText), startText);

    const KZ::tracker3d_datum* tool = driver->body_datum(0);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->kind, KZ::datum_tool_pose);
    EXPECT_EQ(tool->index, 0);
    EXPECT_EQ(tool->status.value(), KZ::status_okay);
    EXPECT_NEAR(tool->position.y, -0.020, 1e-12);
    EXPECT_NEAR(tool->u.z, 1.0, 1e-12);
    EXPECT_NEAR(tool->normal.y, 1.0, 1e-12);  // z x x
    EXPECT_EQ(driver->body_datum(1), nullptr);

    // Waiting for quiet lets the frame requests from the reads land before the record is cleared.
    sim->waitUntilQuiet();
    sim->takeReceived();  // the frame requests of the reads
    // Stop removes the tool from the device ("tc A", "op0 A") and from the driver, so body_count
    // drops to 0.
    driver->stop(result);
    EXPECT_EQ(result.value(), KZ::status_okay);
    EXPECT_FALSE(driver->is_running());
    EXPECT_EQ(driver->body_count(), 0);
    const std::string stopText =
        "i0\rb0\r"
        "o0\r"
        "tr\r"
        "tc A\rop0 A\r";
    EXPECT_EQ(sentText(stopText), stopText);

    driver->close();
    EXPECT_FALSE(driver->is_connected());
    // Once closed the status is failure, where a connected driver that is not started reports
    // ended.
    EXPECT_EQ(driver->status().value(), KZ::status_failure);
}

TEST_F(T7300Driver, MarkerScanHandsEachMarkersDiagnosticsToTheCallbackAfterSettling) {
    openNamedPort();
    setPositions({5, 9});
    const int ids[] = {5, 9};
    driver->set_markers(2, ids);
    std::vector<KZ::tracker3d_scan_record> records;
    KZ::status result;
    // The expected text has 6 + 2 "d" requests and 2 records per marker, so the last argument sets
    // how many records each marker yields after the settling requests.
    driver->scan_markers(
        result,
        [&](const KZ::tracker3d_scan_record& record) {
            records.push_back(record);
            return true;
        },
        2);
    EXPECT_EQ(result.value(), KZ::status_okay);
    std::string expected = "i0\rb0\ro0\rsv 3\rdac 100\r";
    for (const char* id : {"5", "9"}) {
        expected += std::string("o0\roe ") + id + "\rox " + id + " 1 2 3\r";
        for (int record = 0; record < 6 + 2; ++record) expected += "d\r";
    }
    expected += "i0\rb0\ro0\rtr\r";  // stop
    EXPECT_EQ(sentText(expected), expected);

    ASSERT_EQ(records.size(), 4u);
    for (std::size_t n = 0; n < records.size(); ++n) {
        const KZ::tracker3d_scan_record& r = records[n];
        const int id = n < 2 ? 5 : 9;
        EXPECT_EQ(r.marker_id, id);
        EXPECT_EQ(r.slot, n < 2 ? 0 : 1);
        EXPECT_EQ(r.datum.status.value(), KZ::status_okay);
        // The "e" line gives x as 100 * id mm, which is 0.1 * id in metres.
        EXPECT_NEAR(r.datum.position.x, 0.1 * id, 1e-12);
        EXPECT_NEAR(r.datum.position.y, (-40.0 - id) * 0.001, 1e-12);
        ASSERT_EQ(r.levels.size(), 6u);
        EXPECT_DOUBLE_EQ(r.levels[0], 100.0);  // 4095 is full signal
        EXPECT_DOUBLE_EQ(r.levels[1], 0.0);
        ASSERT_EQ(r.readings.size(), 6u);
        EXPECT_DOUBLE_EQ(r.readings[1], -1.5);
    }
    EXPECT_EQ(driver->marker_count(), 0);  // the scan ends with a stop

    // A callback that answers false ends the whole scan.
    driver->set_markers(2, ids);
    int calls = 0;
    driver->scan_markers(
        result, [&](const KZ::tracker3d_scan_record&) { return ++calls < 1; }, 5);
    EXPECT_EQ(result.value(), KZ::status_okay);
    EXPECT_EQ(calls, 1);
}

TEST_F(T7300Driver, MarkerIdsOutsideTheDevicesRangeAreRefused) {
    // Ids run from 0 to 127, and a refused id adds no slot.
    EXPECT_EQ(driver->set_marker_id(128, 0), -1);
    EXPECT_EQ(driver->set_marker_id(-1, 0), -1);
    EXPECT_EQ(driver->marker_count(), 0);
    // Setting slot 2 directly grows the list to three slots.
    EXPECT_EQ(driver->set_marker_id(127, 2), 2);
    ASSERT_EQ(driver->marker_count(), 3);
    EXPECT_EQ(driver->find_marker(127), 2);
    EXPECT_EQ(driver->markers[0], static_cast<std::uint32_t>(-1));  // skipped slots hold no marker
    // Disabling hides the id from find_marker without forgetting it, so enabling brings slot 2
    // back.
    driver->disable_marker(2);
    EXPECT_EQ(driver->find_marker(127), -1);
    driver->enable_marker(2);
    EXPECT_EQ(driver->find_marker(127), 2);
}

TEST_F(T7300Driver, AStartWithNothingToTrackWarnsAtOnce) {
    openNamedPort();
    const double started = KZ::clock_seconds();
    KZ::status result;
    // With no marker and no body, start returns a warning without waiting and still counts as
    // running. It sends only the reset, "tr" and "o0".
    driver->start(result, 1);
    EXPECT_EQ(result.value(), KZ::status_warning);
    EXPECT_LT(KZ::clock_seconds() - started, 0.5);
    EXPECT_TRUE(driver->is_running());
    sim->waitUntilQuiet();
    EXPECT_EQ(sim->takeReceived(), "i0\rb0\rtr\ro0\r");
    // With no output switched on no frame can come, so the read fails rather than staying pending.
    driver->read_frame(result, 0.1);
    EXPECT_EQ(result.value(), KZ::status_failure);
}

}  // namespace
