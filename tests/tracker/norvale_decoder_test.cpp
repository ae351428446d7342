// Decoding Norvale replies: the reply types, malformed and unknown replies, and
// memory blocks that must stay inside what was asked for and what arrived.

#include "tracker/norvale_decoder.h"
#include "tests/tracker/norvale_memory_port.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using KZ::norvale::reply_buffer;
using KZ::norvale::reply_decoder;
using quarn::test::norvaleReply;

// Every test gets a fresh fixture, but within one test the same decoder is kept, so its state
// carries from one decode to the next.
class NorvaleDecoder : public ::testing::Test {
protected:
    // Each call uses a fresh buffer. The buffer must be empty afterwards even when the decode
    // fails, so a malformed reply is never left behind to be decoded again.
    KZ::status decode(const std::vector<std::uint8_t>& bytes) {
        reply_buffer buffer;
        buffer.append(bytes.data(), static_cast<int>(bytes.size()));
        const KZ::status result = decoder.decode(buffer);
        EXPECT_TRUE(buffer.empty()) << "a decoded reply is consumed";
        return result;
    }

    reply_decoder decoder;
};

// Shape errors give 0x8000. An unknown type gives 0x80 in the high byte and the type in the low
// byte: 0x55 becomes 0x8055 and 0xFF becomes 0x80FF.
TEST_F(NorvaleDecoder, MalformedAndUnknownRepliesFail) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::uint16_t expected;
    };
    // The first three cases are raw bytes. The rest are frames built by norvaleReply whose payload
    // is too short for their type; for example, the levels reply fails with 15 bytes but passes
    // with 16 in the next test.
    const Case cases[] = {
        {"fewer than four bytes", {0x5A, 0x00, 0x33}, 0x8000},
        {"count above n + 3", {0x5A, 0x01, 0x00, 0x33, 0x44}, 0x8000},
        {"no frame mark", {0x5B, 0x01, 0x00, 0x33}, 0x8000},
        {"channel without its byte", norvaleReply(0x12, {}), 0x8000},
        {"levels cut short", norvaleReply(0xC3, std::vector<std::uint8_t>(15, 1)), 0x8000},
        {"stop report cut short", norvaleReply(0xCF, std::vector<std::uint8_t>(11, 1)), 0x8000},
        {"unknown type", norvaleReply(0x55, {0x01}), 0x8055},
        {"unknown type 0xFF", norvaleReply(0xFF, {}), 0x80FF},
    };
    // The case's description is printed with any failure, so the failing row can be identified.
    for (const Case& c : cases) EXPECT_EQ(decode(c.bytes).value(), c.expected) << c.what;
}

// An empty buffer is not an error: decode reports 0x1000 rather than a failure code.
TEST_F(NorvaleDecoder, NothingBufferedIsOkay) {
    reply_buffer empty;
    EXPECT_EQ(decoder.decode(empty).value(), 0x1000);
}

// last_command is set to 0x80 before every reply, so each acknowledgement type must reset it to -1
// on its own.
TEST_F(NorvaleDecoder, AcknowledgementsClearTheLastCommand) {
    for (std::uint8_t type : {0x00, 0x03, 0x0A, 0x10, 0x11, 0x13}) {
        decoder.state.last_command = 0x80;
        EXPECT_TRUE(decode(norvaleReply(type, {})).is_okay()) << int(type);
        EXPECT_EQ(decoder.state.last_command, -1) << int(type);
    }
    // Type 0x02 is not in the acknowledgement list. It fails like an unknown type (0x8002) and
    // leaves last_command unchanged.
    decoder.state.last_command = 0x80;
    EXPECT_EQ(decode(norvaleReply(0x02, {})).value(), 0x8002);
    EXPECT_EQ(decoder.state.last_command, 0x80);
}

TEST_F(NorvaleDecoder, StoresChannelLevelsStopReportAndProbe) {
    // The channel reply stores its single payload byte and clears a pending command, here 0x92.
    decoder.state.last_command = 0x92;
    EXPECT_TRUE(decode(norvaleReply(0x12, {0x1B})).is_okay());
    EXPECT_EQ(decoder.state.channel, 0x1B);
    EXPECT_EQ(decoder.state.last_command, -1);

    // The sixteen levels are 0, 16, ..., 240, so the last one is 15 * 16 = 240.
    std::vector<std::uint8_t> levels;
    for (int i = 0; i < 16; ++i) levels.push_back(static_cast<std::uint8_t>(i * 16));
    EXPECT_TRUE(decode(norvaleReply(0xC3, levels)).is_okay());
    EXPECT_TRUE(decoder.state.levels_received);
    EXPECT_EQ(decoder.state.levels[15], 240);

    // Twelve bytes are read as six big-endian words: 0x01, 0x02 gives 0x0102, and the last pair,
    // 0xFF, 0xFE, gives 0xFFFE.
    EXPECT_TRUE(decode(norvaleReply(0xCF, {0x01, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFE})).is_okay());
    EXPECT_TRUE(decoder.state.stop_report_received);
    EXPECT_EQ(decoder.state.stop_report[0], 0x0102);
    EXPECT_EQ(decoder.state.stop_report[5], 0xFFFE);

    EXPECT_TRUE(decode(norvaleReply(0xC1, {0x05})).is_okay());
    EXPECT_TRUE(decoder.state.probe_present);
    // The result of this decode is not checked. It only shows that the probe byte from the 0xC1
    // reply reaches the frame being assembled.
    decode(norvaleReply(0xC0, {0x01}));
    EXPECT_EQ(decoder.frames.assembling().probe, 0x05);
}

// The payload is 0x00, the announced count, then the bytes 1..sent. The count kept is the smallest
// of requested, announced and sent; for example, 80, 200, 12 gives 12.
TEST_F(NorvaleDecoder, MemoryBlockStaysInsideTheRequestAndTheReply) {
    struct Case {
        const char* what;
        int requested;
        int announced;
        int sent;
        int expected;
    };
    const Case cases[] = {
        {"whole block", 80, 80, 80, 80},
        {"announces more than asked", 10, 80, 80, 10},
        {"announces more than it holds", 80, 200, 12, 12},
        {"announces less than asked", 80, 20, 80, 20},
    };
    for (const Case& c : cases) {
        // A 96-byte destination filled with 0xEE exposes any write past the kept count, since the
        // largest count is 80.
        std::array<std::uint8_t, 96> destination{};
        destination.fill(0xEE);
        std::vector<std::uint8_t> payload{0x00, static_cast<std::uint8_t>(c.announced)};
        for (int i = 0; i < c.sent; ++i) payload.push_back(static_cast<std::uint8_t>(i + 1));

        decoder.expect_memory_block(destination.data(), c.requested);
        EXPECT_TRUE(decode(norvaleReply(0xC7, payload)).is_okay()) << c.what;
        EXPECT_EQ(decoder.memory_block_count(), c.expected) << c.what;
        // Byte i holds i + 1, so index expected - 1 must hold expected, and index expected must
        // still hold 0xEE.
        EXPECT_EQ(destination[static_cast<std::size_t>(c.expected - 1)], c.expected) << c.what;
        EXPECT_EQ(destination[static_cast<std::size_t>(c.expected)], 0xEE) << c.what;
        // Ending the read clears the pending request, so each case starts with none.
        decoder.end_memory_read();
    }
}

// With no expect_memory_block, the reply still decodes as okay, but no count is recorded (-1).
TEST_F(NorvaleDecoder, MemoryBlockWithoutAPendingReadIsIgnored) {
    EXPECT_TRUE(decode(norvaleReply(0xC7, {0x00, 0x04, 1, 2, 3, 4})).is_okay());
    EXPECT_EQ(decoder.memory_block_count(), -1);
}

}  // namespace
