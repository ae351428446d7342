// Cutting the 7300's byte stream into lines, over a real pseudo-terminal: lines
// that arrive in pieces, and a full buffer without a line feed.

#include "tracker/t7300_line_reader.h"
#include "tests/tracker/sim/simulated_tracker.h"
#include "tracker/serial_port.h"
#include "tracker/tracker3d_wait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using KZ::t7300::line_reader;
using quarn::test::ScopedSerialPorts;
using quarn::test::SimulatedTracker;

class T7300LineReader : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.isReady());
        ASSERT_EQ(port.open(1), KZ::serial_ok);
    }

    // The next result of read_line other than "no line yet", or 0 when none
    // came in 20 seconds.
    int nextResult(std::string& line) {
        const KZ::tracker3d_deadline deadline(20.0);
        while (!deadline.passed()) {
            const int result = reader.read_line(line);
            if (result != 0) return result;
            KZ::wait_seconds(0.001);
        }
        return 0;
    }

    SimulatedTracker sim;
    ScopedSerialPorts ports{{sim.devicePath()}};
    KZ::serial_port port;
    KZ::t7300::serial_byte_source bytes{port};
    line_reader reader{bytes};
};

TEST_F(T7300LineReader, AssemblesLinesThatArriveInPieces) {
    sim.sendChunked("*1 0.0 0.0 0.0 1000 0.000\n\n__ 1\npartial", 3, 2);
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < 3 && nextResult(line) == 1) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"*1 0.0 0.0 0.0 1000 0.000", "", "__ 1"}));
    ASSERT_TRUE(sim.waitUntilSent());
    // "partial" has no line feed yet: all of it is taken in, and no line comes of it.
    const KZ::tracker3d_deadline deadline(20.0);  // only ends a wait for bytes that never come
    int result = 0;
    while (result == 0 && reader.unread() < 7 && !deadline.passed()) {
        KZ::wait_seconds(0.001);
        result = reader.read_line(line);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(reader.unread(), 7);
}

TEST_F(T7300LineReader, DiscardsAFullBufferWithoutLineFeedAsAFailedReadAndReadsOn) {
    sim.send(std::string(line_reader::buffer_size, 'x'));
    std::string line;
    EXPECT_EQ(nextResult(line), KZ::serial_failed);
    EXPECT_EQ(reader.unread(), 0);

    sim.send("tail\n__ 2\n");
    ASSERT_EQ(nextResult(line), 1);
    EXPECT_EQ(line, "tail");
    ASSERT_EQ(nextResult(line), 1);
    EXPECT_EQ(line, "__ 2");
}

TEST_F(T7300LineReader, KeepsReadingLongAfterTheBufferFirstFilled) {
    // Many more bytes than the buffer holds, in lines: room is made as lines are taken.
    const std::string oneLine = "*12 -1234.5 678.9 1500.0 1000 12.345\n";
    std::string stream;
    for (int n = 0; n < 300; ++n) stream += oneLine;
    sim.send(stream);
    int lines = 0;
    std::string line;
    while (nextResult(line) == 1) {
        ASSERT_EQ(line + "\n", oneLine) << "line " << lines;
        if (++lines == 300) break;
    }
    EXPECT_EQ(lines, 300);
}

}  // namespace
