// Whole exchanges of the Norvale driver with a simulated Norvale on a
// pseudo-terminal: the port search, the radio channel, the noise scan, device
// memory and the information block, and streaming with marker and body results.

#include "tracker/norvale_tracker.h"
#include "platform/clock.h"
#include "tests/support/isolated_environment.h"
#include "tests/tracker/norvale_test_sim.h"
#include "tests/tracker/pause_skipping_clock.h"
#include "tests/tracker/sim/simulated_tracker.h"
#include "tracker/tracked_body.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <numeric>
#include <thread>

namespace {

using quarn::test::NorvaleSimProtocol;
using quarn::test::ScopedSerialPorts;
using quarn::test::SimulatedTracker;
using Bytes = std::vector<std::uint8_t>;

// A simulated Norvale with a valid information block and its model.
struct Device {
    // The SimulatedTracker takes ownership of the protocol. The raw pointer is kept only to
    // inspect and adjust it, and stays valid while sim lives. Page 0 gets an information block
    // carrying the test model, the given serial and the date 2021-11-05, and the streamed readings
    // follow the same model, so triangulated positions match the markers placed in the simulator.
    explicit Device(const std::string& serial = "NV-0042") {
        auto owned = std::make_unique<NorvaleSimProtocol>();
        protocol = owned.get();
        protocol->setInfoBlock(0, quarn::test::norvaleSimModel(), serial, 2021, 11, 5);
        protocol->model = quarn::test::norvaleSimModel();
        sim = std::make_unique<SimulatedTracker>(std::move(owned));
    }

    // Commands received so far whose code is `code`.
    std::vector<Bytes> commandsWith(std::uint8_t code) {
        // The simulator's thread records commands as they arrive, so the list is read only while
        // holding the protocol lock. Each command's first byte is its code.
        auto hold = sim->lockProtocol();
        std::vector<Bytes> found;
        for (const Bytes& c : protocol->commands)
            if (c[0] == code) found.push_back(c);
        return found;
    }

    NorvaleSimProtocol* protocol;
    std::unique_ptr<SimulatedTracker> sim;
};

class NorvaleTracker : public quarn::test::IsolatedTest {
protected:
    // First made, last gone: the trackers' closing pauses pass at once.
    quarn::test::PauseSkippingClock clock;

    // The tracker goes first so that its close still reaches live pseudo-terminals. The ports go
    // next, and the isolated environment is restored last.
    void TearDown() override {
        tracker.reset();  // before the devices it talks to
        ports.reset();
        IsolatedTest::TearDown();
    }

    // Every simulator must be ready before its path is mapped. The ports are numbered in the order
    // given, so the first device is COM1 and the second is COM2, and the tracker is created only
    // once they exist. An ASSERT failing here returns from this helper only.
    void usePorts(const std::vector<Device*>& devices) {
        std::vector<std::string> paths;
        for (Device* d : devices) {
            ASSERT_TRUE(d->sim->isReady());
            paths.push_back(d->sim->devicePath());
        }
        ports = std::make_unique<ScopedSerialPorts>(paths);
        tracker = std::make_unique<KZ::tracker3d_Norvale>();
    }

    void openOn(Device& d) {
        usePorts({&d});
        KZ::status result;
        // Opens on the first port with a frame batch of 8.
        tracker->open(result, "COM1", 8);
        ASSERT_TRUE(result.is_okay());
    }

    // Starts and reads past the frames of the settling period, which carry no readings.
    void startAndSettle() {
        KZ::status result;
        tracker->start(result, 1);
        ASSERT_TRUE(result.is_okay()) << std::hex << result.value();
        // Each of the ten reads must succeed, so a stream that fails during settling stops the
        // test here.
        for (int i = 0; i < 10; ++i) {
            tracker->read_frame(result, 1.0);
            ASSERT_TRUE(result.is_okay()) << std::hex << result.value();
        }
    }

    void startWithMarkers(Device& d, const std::vector<int>& ids) {
        openOn(d);
        // Markers are added before start, because start sends the marker list to the device in
        // command 0x85.
        for (int id : ids) tracker->add_marker(id);
        startAndSettle();
    }

    std::unique_ptr<ScopedSerialPorts> ports;
    std::unique_ptr<KZ::tracker3d_Norvale> tracker;
};

TEST_F(NorvaleTracker, ScanStopsAtTheFirstPortThatAnswersAndReadsItsBlock) {
    Device mute, norvale;
    {
        auto hold = mute.sim->lockProtocol();
        // Set under the lock because the simulator's thread reads this flag when a connection test
        // arrives.
        mute.protocol->answersConnectionTest = false;
    }
    usePorts({&mute, &norvale});

    KZ::status result;
    // An empty port name makes open search the ports in order. The mute first port must get
    // exactly one connection test (0x80 0x00) and nothing else before the search moves on to port
    // 2.
    tracker->open(result, "", 8);
    ASSERT_TRUE(result.is_okay());
    EXPECT_TRUE(tracker->is_connected());
    EXPECT_EQ(tracker->port_number(), 2);
    EXPECT_EQ(tracker->frame_batch, 8);
    EXPECT_EQ(mute.commandsWith(0x80), (std::vector<Bytes>{{0x80, 0x00}}));
    EXPECT_EQ(tracker->status().value(), 0x2000);
    EXPECT_EQ(tracker->name, "Norvale");
    EXPECT_EQ(tracker->version, "01");
    EXPECT_EQ(tracker->version2, "05");
    // Serial and date come from the information block read during open.
    EXPECT_EQ(tracker->serial, "NV-0042");
    EXPECT_EQ(tracker->date, "2021-11-05");
}

TEST_F(NorvaleTracker, NamedPortIsTheOnlyOneTried) {
    Device first, second;
    usePorts({&first, &second});

    KZ::status result;
    // The name is matched without regard to case: "com2" selects the second device, and the first
    // one must receive no byte at all.
    tracker->open(result, "com2", 4);
    ASSERT_TRUE(result.is_okay());
    EXPECT_EQ(tracker->port_number(), 2);
    EXPECT_TRUE(first.sim->received().empty());

    tracker->close();
    EXPECT_FALSE(tracker->is_connected());
    // Only two ports exist, so COM3 fails with 0x8000. Still nothing is sent to the first device.
    tracker->open(result, "COM3", 4);
    EXPECT_EQ(result.value(), 0x8000);
    EXPECT_FALSE(tracker->is_connected());
    EXPECT_EQ(tracker->status().value(), 0x8000);
    EXPECT_TRUE(first.sim->received().empty());
}

TEST_F(NorvaleTracker, AnotherTrackerAfterACloseBringsItsOwnModel) {
    Device first("NV-FIRST");
    openOn(first);
    tracker->close();

    // The same port now answers with another block; the old model must go.
    {
        auto hold = first.sim->lockProtocol();
        // The trailing 0, used again in InvalidBlockFailsAfterThreeRoundsAndModelsNothing, gives a
        // block the driver rejects. Open still succeeds and picks up the new serial, but the model
        // must then be the fresh block's, NaN at (0, 7), and not the first device's.
        first.protocol->setInfoBlock(0, quarn::test::norvaleSimModel(), "NV-OTHER", 2023, 1, 2, 0);
    }
    KZ::status result;
    tracker->open(result, "COM1", 8);
    ASSERT_TRUE(result.is_okay());
    EXPECT_EQ(tracker->serial, "NV-OTHER");
    EXPECT_TRUE(std::isnan(tracker->info_block().coefficient(0, 7)));
}

TEST_F(NorvaleTracker, ChannelIsSetAndReadBack) {
    Device d;
    openOn(d);

    KZ::status result;
    // 17 is 0x11: its low four bits give 1, so 0x91 0x01 goes out and reading the channel back
    // gives 1.
    tracker->set_channel(result, 17);  // only the low four bits go out
    EXPECT_TRUE(result.is_okay());
    EXPECT_EQ(d.commandsWith(0x91), (std::vector<Bytes>{{0x91, 0x01}}));

    int channel = -1;
    tracker->get_channel(result, channel);
    EXPECT_TRUE(result.is_okay());
    EXPECT_EQ(channel, 1);
}

TEST_F(NorvaleTracker, RepliesCutIntoPiecesAreStillRead) {
    Device d;
    openOn(d);
    {
        auto hold = d.sim->lockProtocol();
        // Every reply now arrives in pieces. The channel is set directly in the simulator, so the
        // value read back can only come from a reassembled reply.
        d.protocol->cutReplies = true;
        d.protocol->channel = 9;
    }
    int channel = -1;
    KZ::status result;
    tracker->get_channel(result, channel);
    EXPECT_TRUE(result.is_okay());
    EXPECT_EQ(channel, 9);

    Bytes block(100, 0);
    tracker->read_memory(result, 0, 0, 100, block.data());
    EXPECT_TRUE(result.is_okay());
    EXPECT_EQ(block[0], 1);  // the valid byte of the information block
}

TEST_F(NorvaleTracker, NoiseScanGivesSixteenLevels) {
    Device d;
    {
        auto hold = d.sim->lockProtocol();
        for (int k = 0; k < 16; ++k)
            d.protocol->noise[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(255 - 16 * k);
    }
    openOn(d);

    std::array<float, 16> levels{};
    KZ::status result;
    tracker->scan_channels(result, levels);
    ASSERT_TRUE(result.is_okay());
    EXPECT_FLOAT_EQ(levels[0], 255 / 256.0f);
    EXPECT_FLOAT_EQ(levels[15], 15 / 256.0f);
}

TEST_F(NorvaleTracker, MemoryIsWrittenAndReadBackAcrossChunks) {
    Device d;
    openOn(d);
    Bytes data(200);
    std::iota(data.begin(), data.end(), std::uint8_t{1});

    KZ::status result;
    // Chunks are 80 bytes, so 200 bytes starting at chunk 1 fill page offsets 80 to 279 in three
    // writes of 80, 80 and 40.
    tracker->write_memory(result, 7, 1, 200, data.data());
    ASSERT_TRUE(result.is_okay());
    EXPECT_EQ(d.commandsWith(0x86).size(), 3u);
    {
        auto hold = d.sim->lockProtocol();
        const Bytes& page = d.protocol->page(7);
        EXPECT_EQ(Bytes(page.begin() + 80, page.begin() + 280), data);
        // Byte 79, just before chunk 1, must keep the page's untouched value.
        EXPECT_EQ(page[79], 0xFF);
    }

    // Reads made during open are counted first, so only those of this read_memory are compared.
    const std::size_t readsAtOpen = d.commandsWith(0x87).size();
    Bytes back(200, 0);
    tracker->read_memory(result, 7, 1, 200, back.data());
    ASSERT_TRUE(result.is_okay());
    EXPECT_EQ(back, data);
    const auto reads = d.commandsWith(0x87);
    ASSERT_EQ(reads.size(), readsAtOpen + 3);
    // The last read is page 7, chunk 3, with the 40 bytes left after two full chunks.
    EXPECT_EQ(reads.back(), (Bytes{0x87, 7, 3, 40}));
}

TEST_F(NorvaleTracker, StrayReplyBeforeABlockDoesNotShiftTheData) {
    Device d;
    openOn(d);
    Bytes data(160);
    std::iota(data.begin(), data.end(), std::uint8_t{100});
    {
        auto hold = d.sim->lockProtocol();
        std::copy(data.begin(), data.end(), d.protocol->page(9).begin());
        // The simulator sends an unrequested reply ahead of the data. The bytes must still land
        // from offset 0.
        d.protocol->strayReplyBeforeBlock = true;
    }
    Bytes back(160, 0);
    KZ::status result;
    tracker->read_memory(result, 9, 0, 160, back.data());
    ASSERT_TRUE(result.is_okay());
    EXPECT_EQ(back, data);
}

TEST_F(NorvaleTracker, BadMemoryRequestsSendNothing) {
    Device d;
    openOn(d);
    Bytes buffer(600, 0);
    struct Case {
        const char* what;
        bool write;
        int page, chunk, count;
        std::uint16_t expected;
    };
    // A page holds six 80-byte chunks (480 bytes). Chunk 6, a count that runs past byte 480 (5 ×
    // 80 + 81, or 80 + 401), a 481-byte write and page 255 are all refused before anything is
    // sent. The INT_MAX counts check that the end of the range does not overflow. Writes fail with
    // 0x8000 and reads with 0x8002.
    const Case cases[] = {
        {"write of 481 bytes", true, 0, 0, 481, 0x8000},
        {"write to page 255", true, 255, 0, 10, 0x8000},
        {"write from chunk 6", true, 0, 6, 10, 0x8000},
        {"write past the page", true, 0, 5, 81, 0x8000},
        {"read of page 255", false, 255, 0, 10, 0x8002},
        {"read from chunk 6", false, 0, 6, 10, 0x8002},
        {"read past the page", false, 0, 1, 401, 0x8002},
        {"write of the largest count", true, 0, 1, INT_MAX, 0x8000},
        {"read of the largest count", false, 0, 1, INT_MAX, 0x8002},
    };
    for (const Case& c : cases) {
        KZ::status result;
        if (c.write)
            tracker->write_memory(result, c.page, c.chunk, c.count, buffer.data());
        else
            tracker->read_memory(result, c.page, c.chunk, c.count, buffer.data());
        EXPECT_EQ(result.value(), c.expected) << c.what;
    }
    EXPECT_TRUE(d.commandsWith(0x86).empty());
    // Five reads, all made during open.
    EXPECT_EQ(d.commandsWith(0x87).size(), 5u);  // the information block read at open
}

TEST_F(NorvaleTracker, ShortMemoryBlockIsAFailure) {
    Device d;
    openOn(d);
    {
        auto hold = d.sim->lockProtocol();
        // The simulator answers each read with only 30 bytes, which must fail with 0x8008 rather
        // than pass as a short block.
        d.protocol->shortBlockBytes = 30;
    }
    Bytes buffer(80, 0xEE);
    KZ::status result;
    tracker->read_memory(result, 3, 0, 80, buffer.data());
    EXPECT_EQ(result.value(), 0x8008);
}

TEST_F(NorvaleTracker, InvalidBlockFailsAfterThreeRoundsAndModelsNothing) {
    Device d("NV-BAD");
    {
        auto hold = d.sim->lockProtocol();
        d.protocol->setInfoBlock(0, quarn::test::norvaleSimModel(), "NV-BAD", 2020, 2, 29, 0);
        d.protocol->markers = {{21, {0.1, 0.0, 0.5}}};
    }
    openOn(d);
    // Bytes and commands from the open are dropped, so the counts below cover read_info_block
    // alone.
    d.sim->takeReceived();
    {
        auto hold = d.sim->lockProtocol();
        d.protocol->commands.clear();
    }

    KZ::status result;
    tracker->read_info_block(result, 0);
    EXPECT_EQ(result.value(), 0x8000);
    const auto reads = d.commandsWith(0x87);
    // After five chunks from page 0, the sixth read goes to page 1.
    ASSERT_EQ(reads.size(), 30u);  // 3 rounds x 2 copies x 5 blocks
    EXPECT_EQ(reads[5][1], 1);     // the backup copy on the next page
    // Serial and date are still taken from the rejected block.
    EXPECT_EQ(tracker->serial, "NV-BAD");
    EXPECT_EQ(tracker->date, "2020-02-29");

    tracker->add_marker(21);
    startAndSettle();
    const KZ::tracker3d_datum* marker = tracker->marker_datum(0);
    ASSERT_NE(marker, nullptr);
    // With no usable model, a marker the simulator does show still gets status 0x8300 and no
    // position.
    EXPECT_EQ(marker->status.value(), 0x8300);
    EXPECT_FALSE(marker->position.isValid());
}

TEST_F(NorvaleTracker, StreamTriangulatesEveryMarkerItSees) {
    Device d;
    {
        auto hold = d.sim->lockProtocol();
        // Markers 21 and 23 are placed and 22 is not. Probe byte 3 makes probe_present report
        // true.
        d.protocol->markers = {{21, {0.10, -0.05, 0.40}}, {23, {-0.20, 0.15, 0.90}}};
        d.protocol->probeByte = 3;
    }
    startWithMarkers(d, {21, 22, 23});
    EXPECT_TRUE(tracker->is_running());
    EXPECT_TRUE(tracker->probe_present());
    // Byte 3 is the number of markers listed; the three ids follow in slot order.
    EXPECT_EQ(d.commandsWith(0x85).back(), (Bytes{0x85, 46, 3, 21, 22, 23}));

    const KZ::tracker3d_datum* seen = tracker->marker_datum(0);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->status.value(), 0x1000);
    EXPECT_EQ(seen->kind, 1);
    EXPECT_EQ(seen->frame, 3);
    EXPECT_NEAR(seen->position.x, 0.10, 1e-4);
    EXPECT_NEAR(seen->position.y, -0.05, 1e-4);
    EXPECT_NEAR(seen->position.z, 0.40, 1e-4);
    EXPECT_GE(seen->error, 0.0);
    EXPECT_LT(seen->error, 1e-4);

    const KZ::tracker3d_datum* unseen = tracker->marker_datum(1);
    ASSERT_NE(unseen, nullptr);
    EXPECT_EQ(unseen->status.value(), 0x8300);

    const KZ::tracker3d_datum* far = tracker->marker_datum(2);
    ASSERT_NE(far, nullptr);
    EXPECT_NEAR(far->position.z, 0.90, 1e-4);
    // Data are timed by slot: index 2 is two slots of 0.0046 s after index 0.
    EXPECT_NEAR(far->time - seen->time, 2 * 0.0046, 1e-9);

    EXPECT_EQ(tracker->marker_datum(3), nullptr);
    KZ::status result;
    tracker->stop(result);
    EXPECT_TRUE(result.is_okay());
    EXPECT_FALSE(tracker->is_running());
    // Stopping clears the marker data, and a later read gets 0x2000, the same answer as a tracker
    // that never started.
    EXPECT_EQ(tracker->marker_datum(0), nullptr);
    tracker->read_frame(result, 0.1);
    EXPECT_EQ(result.value(), 0x2000);
}

TEST_F(NorvaleTracker, WeakSensorLeavesAFlaggedButUsablePosition) {
    Device d;
    {
        auto hold = d.sim->lockProtocol();
        d.protocol->markers = {{21, {0.10, -0.05, 0.40}}};
        // One sensor reads too weakly, so the marker comes from the other three. The status stays
        // 0x1000 while the error carries the -0.005 flag from the sensor-model tests.
        d.protocol->weakSensor = 1;
    }
    startWithMarkers(d, {21});
    const KZ::tracker3d_datum* marker = tracker->marker_datum(0);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->status.value(), 0x1000);
    EXPECT_EQ(marker->error, -0.005);
    EXPECT_NEAR(marker->position.x, 0.10, 1e-4);
}

TEST_F(NorvaleTracker, MarkerScanReportsEachSlotAndStopsTheTracker) {
    Device d;
    {
        auto hold = d.sim->lockProtocol();
        d.protocol->markers = {{21, {0.10, -0.05, 0.40}}};
    }
    startWithMarkers(d, {21, 22});
    std::vector<KZ::tracker3d_scan_record> seen;
    KZ::status result;
    tracker->scan_markers(
        result,
        [&](const KZ::tracker3d_scan_record& record) {
            seen.push_back(record);
            // The callback returns false on the third record, which ends the scan.
            return seen.size() < 3;
        },
        5);
    ASSERT_EQ(seen.size(), 3u);  // the third answer ended the scan
    EXPECT_EQ(seen[0].marker_id, 21);
    EXPECT_EQ(seen[1].slot, 1);
    // Expected as 200 out of 255, given as a percentage.
    EXPECT_NEAR(seen[0].levels[2], 200 / 255.0 * 100, 1e-9);
    EXPECT_EQ(seen[0].datum.status.value(), 0x1000);
    EXPECT_EQ(seen[1].datum.status.value(), 0x8300);
    EXPECT_FALSE(tracker->is_running());
}

TEST_F(NorvaleTracker, DisabledMarkersGoOutAsEmptyEntries) {
    Device d;
    openOn(d);
    tracker->add_marker(21);
    tracker->add_marker(23);
    // The disabled second marker goes out as 254, the same id set_marker_id pads gaps with.
    tracker->disable_marker(1);
    KZ::status result;
    tracker->start(result, 1);
    ASSERT_TRUE(result.is_okay());
    EXPECT_EQ(d.commandsWith(0x85).back(), (Bytes{0x85, 46, 2, 21, 254}));
}

// A clock at real speed that, the first time the driver pauses, calls `once` on
// the pausing thread: a stop that arrives while a read still holds the driver.
class ReenteringClock : public quarn::platform::ClockSeam {
public:
    // Installs itself as the clock seam for its lifetime, and clears the seam again when
    // destroyed.
    explicit ReenteringClock(std::function<void()> once) : once_(std::move(once)) {
        quarn::platform::setClockSeam(this);
    }
    ~ReenteringClock() override { quarn::platform::setClockSeam(nullptr); }

    std::int64_t monotonicMs() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    // once_ is moved out and cleared before the call, so a pause taken inside the call cannot run
    // it again. The real sleep follows in every case.
    void sleepMs(int ms) override {
        if (once_) {
            const std::function<void()> call = std::move(once_);
            once_ = nullptr;
            call();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    QDateTime currentDateTime() override { return QDateTime::currentDateTime(); }

private:
    std::function<void()> once_;
};

TEST_F(NorvaleTracker, StopFromInsideARunningReadIsAnsweredOnTheSameThread) {
    Device d;
    startWithMarkers(d, {21});
    // Starts as pending, so a status still pending afterwards would show that stop never answered.
    KZ::status stopped = KZ::status_pending;
    bool called = false;
    KZ::status result;
    {
        const ReenteringClock clock([&] {
            called = true;
            tracker->stop(stopped);
        });
        // Read until the stop from inside the first pause takes effect, with at most 20 reads.
        for (int i = 0; i < 20 && tracker->is_running(); ++i) tracker->read_frame(result, 1.0);
    }
    ASSERT_TRUE(called);
    EXPECT_TRUE(stopped.is_okay()) << std::hex << stopped.value();
    EXPECT_FALSE(tracker->is_running());
    // The read that was running when stop came in ends with 0x2000.
    EXPECT_EQ(result.value(), 0x2000);
}

TEST_F(NorvaleTracker, SilentSensorEndsTheStream) {
    Device d;
    {
        auto hold = d.sim->lockProtocol();
        d.protocol->silentSensor = 2;
    }
    openOn(d);
    tracker->add_marker(21);
    KZ::status result;
    tracker->start(result, 1);
    // With sensor 2 silent, the stream must end with 0x2000 within five reads.
    for (int i = 0; i < 5 && !result.is_ended(); ++i) tracker->read_frame(result, 1.0);
    EXPECT_EQ(result.value(), 0x2000);
    // The lock was released: the next read answers again instead of pending.
    tracker->read_frame(result, 0.1);
    EXPECT_EQ(result.value(), 0x2000);
}

TEST_F(NorvaleTracker, BodyPoseIsFittedFromItsVisibleMarkers) {
    KZ::tracked_body body;
    body.set_layout(3, 3, 3);
    body.marker_ids = {31, 32, 33};
    body.marker_XYZs = {{0, 0, 0}, {0.1, 0, 0}, {0, 0.1, 0}};
    body.reference_point = {0.05, 0.05, -0.1};
    body.axes[0] = XYZ::xAxis;
    body.axes[1] = XYZ::yAxis;
    // The body is only shifted, not turned. The pose position must be the reference point plus the
    // shift: (0.05 + 0.05, 0.05 − 0.1, −0.1 + 0.6) = (0.10, −0.05, 0.50).
    const XYZ::vector3 shift{0.05, -0.1, 0.6};

    Device d;
    {
        auto hold = d.sim->lockProtocol();
        for (std::size_t i = 0; i < 3; ++i) {
            const XYZ::vector3 p = body.marker_XYZs[i] + shift;
            d.protocol->markers[body.marker_ids[i]] = {p.x, p.y, p.z};
        }
    }
    openOn(d);
    // The plain marker takes index 0, so the body's three markers follow it and the count is 4.
    tracker->add_marker(40);  // a plain marker listed before the body's
    EXPECT_EQ(tracker->set_body(&body, 0), 0);
    EXPECT_EQ(tracker->marker_count(), 4);
    tracker->define_body(0);
    startAndSettle();

    const KZ::tracker3d_datum* pose = tracker->body_datum(0);
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(pose->status.value(), 0x1000);
    EXPECT_EQ(pose->kind, 0);
    EXPECT_NEAR(pose->position.x, 0.10, 1e-4);
    EXPECT_NEAR(pose->position.y, -0.05, 1e-4);
    EXPECT_NEAR(pose->position.z, 0.50, 1e-4);
    // The axes are x and y, and the expected normal is +z.
    EXPECT_NEAR(pose->normal.z, 1.0, 1e-4);
    EXPECT_EQ(tracker->body_datum(1), nullptr);

    // One marker out of sight: fewer than must_see.
    KZ::status result;
    // Removing a marker has to happen between a stop and a restart.
    tracker->stop(result);
    {
        auto hold = d.sim->lockProtocol();
        d.protocol->markers.erase(33);
    }
    startAndSettle();
    pose = tracker->body_datum(0);
    ASSERT_NE(pose, nullptr);
    // Two of three markers are visible, so the pose fails with 0x8000 and has no position.
    EXPECT_EQ(pose->status.value(), 0x8000);
    EXPECT_FALSE(pose->position.isValid());
}

}  // namespace

namespace {

TEST(NorvaleMarkers, IdsOutsideTheDeviceRangeAreRefusedAndGapsPadded) {
    KZ::tracker3d_Norvale tracker;
    // 254 is the padding id and -1 is negative, so both are refused and no slot is created.
    EXPECT_EQ(tracker.set_marker_id(254, 0), -1);
    EXPECT_EQ(tracker.set_marker_id(-1, 0), -1);
    EXPECT_TRUE(tracker.markers.empty());

    // Setting slot 2 on an empty list pads slots 0 and 1 with 254.
    EXPECT_EQ(tracker.set_marker_id(253, 2), 2);
    EXPECT_EQ(tracker.markers, (std::vector<std::uint32_t>{254, 254, 253}));
    // add_marker appends after the padded slots and returns the new index.
    EXPECT_EQ(tracker.add_marker(0), 3);
    EXPECT_EQ(tracker.status().value(), 0x8000);  // not connected
}

TEST(NorvaleMarkers, StartWithoutAPortFailsAtOnce) {
    KZ::tracker3d_Norvale tracker;
    tracker.add_marker(21);
    KZ::status result;
    // With no port open, start fails at once and the tracker never runs.
    tracker.start(result, 1);
    EXPECT_TRUE(result.is_failure());
    EXPECT_FALSE(tracker.is_running());
    tracker.read_frame(result, 0.1);
    EXPECT_EQ(result.value(), 0x2000);
}

}  // namespace
