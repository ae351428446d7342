// Receiving Norvale reply frames: frames in pieces, garbage before the frame
// mark, the longest frame, and a port that stays silent.

#include "tracker/norvale_link.h"
#include "tests/tracker/norvale_memory_port.h"
#include "tracker/norvale_decoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using KZ::norvale::receive_reply;
using KZ::norvale::reply_buffer;
using quarn::test::NorvaleMemoryPort;
using quarn::test::norvaleReply;

// Copies the buffer's bytes so they can be compared with the expected frame.
std::vector<std::uint8_t> bufferBytes(const reply_buffer& buffer) {
    return {buffer.data(), buffer.data() + buffer.size()};
}

TEST(NorvaleLink, AssemblesAFrameThatArrivesInPieces) {
    const auto reply = norvaleReply(0x12, {0x07});
    NorvaleMemoryPort port;
    reply_buffer buffer;

    // Three bytes are not a whole frame, so the call returns false. The bytes stay in the buffer
    // and the next call completes the frame from them.
    port.feed({reply.begin(), reply.begin() + 3});
    EXPECT_FALSE(receive_reply(buffer, port, 0.0));
    port.feed({reply.begin() + 3, reply.end()});
    ASSERT_TRUE(receive_reply(buffer, port, 0.0));
    EXPECT_EQ(bufferBytes(buffer), reply);
}

TEST(NorvaleLink, StopsAtTheEndOfOneFrame) {
    const auto first = norvaleReply(0xC0, {0x01});
    const auto second = norvaleReply(0xC1, {0x02});
    NorvaleMemoryPort port;
    port.feed(first);
    port.feed(second);
    reply_buffer buffer;

    // Each call takes only the first frame, even with a second one already waiting.
    ASSERT_TRUE(receive_reply(buffer, port, 0.0));
    EXPECT_EQ(bufferBytes(buffer), first);
    // The buffer is cleared before the next call, so the second comparison sees only the second
    // frame.
    buffer.clear();
    ASSERT_TRUE(receive_reply(buffer, port, 0.0));
    EXPECT_EQ(bufferBytes(buffer), second);
}

TEST(NorvaleLink, ResynchronisesOverGarbageAndReadsTheNextFrameOnTheNextCall) {
    // Garbage that holds no mark, then garbage that looks like a length byte.
    const std::vector<std::vector<std::uint8_t>> garbages = {
        {0x01, 0x02, 0x03}, {0xA5}, {0x00, 0xFF, 0x12, 0x00, 0x33, 0x44, 0x55}};
    for (const auto& garbage : garbages) {
        const auto reply = norvaleReply(0xC3, std::vector<std::uint8_t>(16, 0x20));
        NorvaleMemoryPort port;
        port.feed(garbage);
        port.feed(reply);
        reply_buffer buffer;

        // Garbage before the frame makes the first call return false even though a whole frame
        // follows. The frame comes whole on the second call.
        EXPECT_FALSE(receive_reply(buffer, port, 0.05));
        ASSERT_TRUE(receive_reply(buffer, port, 0.05)) << garbage.size() << " bytes of garbage";
        EXPECT_EQ(bufferBytes(buffer), reply);
    }
}

TEST(NorvaleLink, HoldsTheLongestFrame) {
    // A 254-byte payload makes a 258-byte frame. It must be received whole and still decode as
    // okay.
    const auto reply = norvaleReply(0xC2, std::vector<std::uint8_t>(254, 0x01));
    ASSERT_EQ(reply.size(), 258u);
    NorvaleMemoryPort port;
    port.feed(reply);
    reply_buffer buffer;

    ASSERT_TRUE(receive_reply(buffer, port, 0.0));
    EXPECT_EQ(bufferBytes(buffer), reply);
    KZ::norvale::reply_decoder decoder;
    EXPECT_TRUE(decoder.decode(buffer).is_okay());
}

TEST(NorvaleLink, SilentPortGivesNoFrameAfterTheTimeOut) {
    NorvaleMemoryPort port;
    reply_buffer buffer;
    // With nothing fed, the call returns false once the timeout has passed and leaves the buffer
    // empty.
    EXPECT_FALSE(receive_reply(buffer, port, 0.02));
    EXPECT_TRUE(buffer.empty());
}

}  // namespace
