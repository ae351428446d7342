// Assembling Norvale sensor frames: the reading decode table, which frame a
// reading lands in, the settling frames, silent sensors and the frame queue.

#include "tracker/norvale_frames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using KZ::norvale::frame_assembler;
using KZ::norvale::reading;

// Of the ten entries, entry 0 is id 21, entry 1 is id 22 and entry 2 is id 0; the rest are 254.
class NorvaleFrames : public ::testing::Test {
protected:
    void SetUp() override {
        std::array<std::uint8_t, 10> ids;
        ids.fill(254);
        ids[0] = 21;
        ids[1] = 22;
        ids[2] = 0;  // id 0 entries are skipped
        frames.set_entry_ids(ids);
        // restart empties the queue and zeroes the frames started, so each test begins with no
        // frames.
        frames.restart();
    }

    // Frame starts with sequences first..last (the reply carries sequence + 1).
    void startFrames(int first, int last) {
        for (int s = first; s <= last; ++s) frames.frame_start(static_cast<std::uint8_t>(s + 1));
    }

    // The payload header is sensor / 2, sensor & 1 and sequence; sensor 3 gives 1, 1. Each quad
    // that follows is one entry. The return value says whether the readings were taken.
    bool readings(int sensor, int sequence, const std::vector<std::vector<std::uint8_t>>& quads) {
        std::vector<std::uint8_t> payload{static_cast<std::uint8_t>(sensor / 2), static_cast<std::uint8_t>(sensor & 1),
                                          static_cast<std::uint8_t>(sequence)};
        for (const auto& q : quads) payload.insert(payload.end(), q.begin(), q.end());
        return frames.sensor_readings(payload.data(), static_cast<int>(payload.size()));
    }

    // Readings are indexed by entry first, then by sensor.
    const reading& assembling(int entry, int sensor) const {
        return frames.assembling().readings[static_cast<std::size_t>(entry)][static_cast<std::size_t>(sensor)];
    }

    frame_assembler frames;
};

// When the first byte is below 0x80, the three bytes are a big-endian value / 256 and the fourth
// is the level: 0x00, 0x01, 0x00 gives 256 / 256 = 1.0. When the first byte is 0x80 or above, the
// reading carries only a status, with level 0 and good false.
TEST_F(NorvaleFrames, DecodesEachReadingForm) {
    struct Case {
        std::vector<std::uint8_t> quad;
        int status;
        double value;  // NaN when the reading carries none
        int level;
        bool good;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {{0x00, 0x01, 0x00, 0x40}, 0, 1.0, 0x40, true},    {{0x12, 0x34, 0x56, 0xFF}, 0, 0x123456 / 256.0, 0xFF, true},
        {{0x80, 0x80, 0x80, 0x40}, 0xF88, nan, 0, false},  {{0x81, 0x80, 0x80, 0x40}, 0xF88, nan, 0, false},
        {{0x80, 0x12, 0x34, 0x40}, 0x1234, nan, 0, false}, {{0x80, 0x50, 0x00, 0x40}, 0xFFF, nan, 0, false},
        {{0xC0, 0x00, 0x07, 0x40}, 0x0007, nan, 0, false},
    };
    // Sequence 7 is the assembling frame. Every case overwrites the same slot (entry 0, sensor 1),
    // so each expectation sees only its own case.
    startFrames(0, 7);
    for (const Case& c : cases) {
        EXPECT_EQ(readings(1, 7, {c.quad}), c.good);
        const reading& r = assembling(0, 1);
        EXPECT_EQ(r.status, c.status) << std::hex << int(c.quad[0]) << int(c.quad[1]);
        EXPECT_EQ(r.level, c.level);
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(r.value));
        else
            EXPECT_FLOAT_EQ(r.value, static_cast<float>(c.value));
        // The marker id comes from entry 0's id, whatever the reading form.
        EXPECT_EQ(r.marker_id, 21);
    }
}

TEST_F(NorvaleFrames, ReadingsLandInTheFrameTheirSequenceNames) {
    startFrames(10, 17);  // assembling 17; queued ..., 15, 16
    const std::vector<std::uint8_t> good{0x00, 0x02, 0x00, 0x30};
    // Sequence 17 goes to the assembling frame and 16 to the newest queued frame. 14 is three
    // behind and leaves its frame at the untouched status 0xF00.
    readings(0, 17, {good});
    readings(0, 16, {good});
    readings(0, 14, {good});  // three behind: dropped
    auto& queue = frames.queue();
    EXPECT_EQ(assembling(0, 0).status, 0);
    EXPECT_EQ(queue.back().readings[0][0].status, 0);
    EXPECT_EQ(queue[queue.size() - 2].readings[0][0].status, 0xF00);
    EXPECT_EQ(queue[queue.size() - 3].readings[0][0].status, 0xF00);

    // Two behind only fills a gap.
    readings(0, 15, {{0x00, 0x03, 0x00, 0x30}});
    EXPECT_FLOAT_EQ(queue[queue.size() - 2].readings[0][0].value, 3.0f);
    // Sequence 15 already holds 3.0, so a second reading for it is not written.
    readings(0, 15, {{0x00, 0x04, 0x00, 0x30}});
    EXPECT_FLOAT_EQ(queue[queue.size() - 2].readings[0][0].value, 3.0f);

    // Not seen always marks the assembling frame, whatever the sequence.
    readings(2, 3, {{0x80, 0x80, 0x80, 0x00}});
    EXPECT_EQ(assembling(0, 2).status, 0xF88);
}

TEST_F(NorvaleFrames, IgnoresReadingsWhileSettlingAndBeyondTheFourthSensor) {
    // With frame starts 0..6, a reading for sequence 6 is refused and the slot keeps 0xF00. Once
    // frame_start(8) opens sequence 7, readings are taken.
    startFrames(0, 6);
    EXPECT_FALSE(readings(0, 6, {{0x00, 0x01, 0x00, 0x40}}));
    EXPECT_EQ(assembling(0, 0).status, 0xF00);

    frames.frame_start(8);
    // Sensor 4 arrives as bytes 2, 0 and sensor 7 as bytes 3, 1. Both are refused; sensor 3 (bytes
    // 1, 1) is accepted.
    EXPECT_FALSE(readings(4, 7, {{0x00, 0x01, 0x00, 0x40}}));  // sensor 4 does not exist
    EXPECT_FALSE(readings(7, 7, {{0x00, 0x01, 0x00, 0x40}}));
    EXPECT_TRUE(readings(3, 7, {{0x00, 0x01, 0x00, 0x40}}));
    EXPECT_EQ(assembling(0, 3).status, 0);
}

TEST_F(NorvaleFrames, SkipsEntriesOfIdZeroAndReadsOnlyWholeEntries) {
    startFrames(0, 7);
    const std::vector<std::uint8_t> good{0x00, 0x01, 0x00, 0x40};
    // Entry 2 has id 0; the fourth entry is cut after two bytes.
    std::vector<std::uint8_t> payload{0, 0, 7};
    for (int e = 0; e < 3; ++e) payload.insert(payload.end(), good.begin(), good.end());
    payload.push_back(0x00);
    payload.push_back(0x01);
    frames.sensor_readings(payload.data(), static_cast<int>(payload.size()));
    EXPECT_EQ(assembling(1, 0).status, 0);
    EXPECT_EQ(assembling(2, 0).status, 0xF00);
    EXPECT_EQ(assembling(3, 0).status, 0xF00);
}

TEST_F(NorvaleFrames, ASensorSilentForEightFrameStartsIsReported) {
    startFrames(0, 6);
    // A reading with no entries still counts as hearing from the sensor. After seven frame starts,
    // sensor 3 is the only one unheard, and it is not yet reported.
    for (int s = 0; s < 3; ++s) readings(s, 6, {});
    EXPECT_FALSE(frames.any_sensor_silent());
    // The eighth frame start brings sensor 3's silence to 8, which is when it becomes reported. A
    // reading from sensor 3 clears it.
    frames.frame_start(8);
    EXPECT_EQ(frames.silence(3), 8);
    EXPECT_TRUE(frames.any_sensor_silent());
    readings(3, 7, {});
    EXPECT_FALSE(frames.any_sensor_silent());
}

TEST_F(NorvaleFrames, QueueKeepsTheNewestAndAdvancesInOrder) {
    startFrames(0, 9);  // queues the empty frame of the start and sequences 0..8
    ASSERT_EQ(frames.queue().size(), 10u);
    // Trimming keeps the newest four, sequences 5 to 8.
    frames.trim_queue(4);
    ASSERT_EQ(frames.queue().size(), 4u);
    EXPECT_EQ(frames.queue().front().sequence, 5);

    // advance moves the front of the queue into current: sequence 5, at time 5 * 0.0552, leaving
    // three queued.
    frames.advance();
    EXPECT_EQ(frames.current().sequence, 5);
    EXPECT_NEAR(frames.current().time, 5 * 0.0552, 1e-12);
    EXPECT_EQ(frames.queue().size(), 3u);

    frames.restart();
    EXPECT_TRUE(frames.queue().empty());
    EXPECT_EQ(frames.frames_started(), 0);
}

}  // namespace
