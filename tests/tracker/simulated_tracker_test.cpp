// The simulated tracker itself: a protocol handler answers, faults on demand.

#include "tests/tracker/sim/simulated_tracker.h"
#include "tracker/serial_port.h"
#include "tracker/tracker3d_wait.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quarn::test::ScopedSerialPorts;
using quarn::test::SimProtocol;
using quarn::test::SimReplies;
using quarn::test::SimulatedTracker;

// Answers "ok <line>\r" to every CR-terminated line, however the line arrives.
class EchoLines : public SimProtocol {
public:
    // A line split across batches waits in partial until its CR comes. Each loop turn answers the
    // text before the first CR, then erases it together with that CR.
    void onBytesReceived(const std::string& bytes, SimReplies& replies) override {
        partial += bytes;
        for (std::size_t end; (end = partial.find('\r')) != std::string::npos; partial.erase(0, end + 1))
            replies.send("ok " + partial.substr(0, end) + "\r");
    }
    std::string partial;
};

// Reads from the port until `count` bytes arrived or `seconds` passed.
std::string readFor(KZ::serial_port& port, std::size_t count, double seconds) {
    std::string got;
    char buffer[256];
    KZ::tracker3d_deadline deadline(seconds);
    while (got.size() < count && !deadline.passed()) {
        // The result may stop short of count when the deadline passes first. The 1 ms nap between
        // polls keeps the loop from spinning.
        const int n = port.read(sizeof buffer, buffer, 0);
        if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
        KZ::wait_seconds(0.001);
    }
    return got;
}

class SimulatedTrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.isReady());
        ASSERT_EQ(port.open(1), KZ::serial_ok);
    }
    // Members are built in declaration order. sim must exist before ports reads its device path,
    // and port opens COM1 in SetUp only after both.
    SimulatedTracker sim{std::make_unique<EchoLines>()};
    ScopedSerialPorts ports{{sim.devicePath()}};
    KZ::serial_port port;
};

TEST_F(SimulatedTrackerTest, ProtocolAnswersCommandsSplitOverWrites) {
    port.write_string("?", 0);
    // The command is split over two writes, and two commands share the second write. The reply
    // shows that EchoLines both joins and splits batches.
    port.write_string("c\rd\r", 0);
    EXPECT_EQ(readFor(port, 10, 2.0), "ok ?c\rok d\r");
    EXPECT_EQ(sim.received(), "?c\rd\r");
}

TEST_F(SimulatedTrackerTest, SilentTrackerRecordsButNeverAnswers) {
    sim.setSilent(true);
    port.write_string("?c\r", 0);
    ASSERT_TRUE(sim.waitForReceived(3));
    // Queued while silent, so it is dropped and the 0.2 s read below ends empty.
    sim.send("late");
    EXPECT_EQ(readFor(port, 1, 0.2), "");
    EXPECT_EQ(sim.takeReceived(), "?c\r");
    EXPECT_EQ(sim.received(), "");
}

TEST_F(SimulatedTrackerTest, GarbageIsRepeatableNoise) {
    sim.sendGarbage(64, 42);
    sim.sendGarbage(64, 42);
    // Two calls with the same seed must give the same 64 bytes. The last check rules out "noise"
    // that is a single byte repeated.
    ASSERT_TRUE(sim.waitUntilSent());
    const std::string got = readFor(port, 128, 2.0);
    ASSERT_EQ(got.size(), 128u);
    EXPECT_EQ(got.substr(0, 64), got.substr(64));
    EXPECT_NE(got.substr(0, 64), std::string(64, got[0]));
}

TEST_F(SimulatedTrackerTest, ChunkedReplyArrivesInPiecesWithGaps) {
    // Three pieces of two bytes, 150 ms apart, so the 20 ms read falls inside the first gap.
    sim.sendChunked("abcdef", 2, 150);
    EXPECT_EQ(readFor(port, 2, 1.0), "ab");
    EXPECT_EQ(readFor(port, 6, 0.02), "") << "the next piece is 150 ms away";
    EXPECT_EQ(readFor(port, 4, 1.0), "cdef");
}

}  // namespace
