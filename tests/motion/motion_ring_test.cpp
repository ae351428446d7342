/*
 * Checks Motion's frame ring and its copies; each test builds its frames with makeFrame and uses a
 * fresh Motion on the heap. Filling every slot shows the oldest frame leaving, and its share of
 * the seen-marker counters leaving with it. Walking with nextFrame and previousFrame must cross
 * the ring's wrap in order. frameAt, trimToSeconds and durationSeconds are checked against tables
 * of cases traced by hand. MotionFrame::assign and the Motion copy constructor are checked for
 * which fields they carry over and which they leave alone or start afresh.
 */
#include "motion/motion.h"
#include "tests/motion/motion_frames.h"

#include <gtest/gtest.h>

#include <memory>

namespace quarn::test {
namespace {

// Frame i: the foot seen on even frames, everything seen on every third.
unsigned maskOf(int i) {
    // Frames 0, 3, 6 and so on see every marker, the other even frames see only the foot (bit 0),
    // and the odd ones see nothing: frame 1 sees nothing, frame 2 the foot, frame 4 the foot and
    // frame 5 nothing.
    return i % 3 == 0 ? 0xFFu : (i % 2 == 0 ? 0x01u : 0x00u);
}

// Adding slotCount frames numbered from 0 leaves frames 1 to slotCount - 1. The assertions
// therefore need maxFrames to be one less than slotCount, with frame 0 gone.
TEST(MotionRing, AFullRingDropsTheOldestFrameAndItsSeenMarkers) {
    auto motion = std::make_unique<Motion>();
    for (int i = 0; i < Motion::slotCount; ++i)
        motion->addFrame(makeFrame(0.01 * i, static_cast<std::uint16_t>(i), maskOf(i)));

    ASSERT_EQ(motion->frameCount(), Motion::maxFrames);
    EXPECT_EQ(motion->firstFrame()->frameNumber, 1);
    EXPECT_EQ(motion->lastFrame()->frameNumber, Motion::slotCount - 1);
    int foot = 0, knee = 0, all = 0;
    // The expected counters are summed from frame 1, because frame 0 and its markers have left the
    // ring; the knee is counted by bit 3 of the mask.
    for (int i = 1; i < Motion::slotCount; ++i) {
        foot += (maskOf(i) & 1u) != 0;
        knee += (maskOf(i) & 8u) != 0;
        all += maskOf(i) == 0xFFu;
    }
    EXPECT_EQ(motion->seenMarkerCount(marker::foot), foot);
    EXPECT_EQ(motion->seenMarkerCount(marker::knee), knee);
    EXPECT_EQ(motion->allMarkersSeenCount(), all);

    // Walking across the ring's wrap keeps the frames in order.
    int expected = 1;
    // Stepping with nextFrame until it returns null must visit 1, 2, ... with no gap, so expected
    // ends one past the last number, slotCount - 1.
    for (const MotionFrame* f = motion->firstFrame(); f != nullptr; f = motion->nextFrame(f))
        ASSERT_EQ(f->frameNumber, expected++);
    EXPECT_EQ(expected, Motion::slotCount);
    EXPECT_EQ(motion->previousFrame(motion->firstFrame()), nullptr);
    EXPECT_EQ(motion->previousFrame(motion->lastFrame())->frameNumber, Motion::slotCount - 2);

    // One more frame with every marker seen pushes out frame 1. maskOf(1) is 0, so the all-seen
    // count grows by exactly one.
    motion->addFrame(makeFrame(60.0, 7777, 0xFF));
    EXPECT_EQ(motion->frameCount(), Motion::maxFrames);
    EXPECT_EQ(motion->firstFrame()->frameNumber, 2);
    EXPECT_EQ(motion->allMarkersSeenCount(), all + 1 - (maskOf(1) == 0xFFu));
}

TEST(MotionRing, FrameAtCountsFromTheOldestAndClampsToTheNewest) {
    auto motion = std::make_unique<Motion>();
    for (int i = 0; i < 5; ++i) motion->addFrame(makeFrame(i, static_cast<std::uint16_t>(10 + i)));
    struct Case {
        int index;
        int frameNumber;
    };
    // With five frames numbered 10 to 14, an index past the end clamps to the newest. Negatives
    // count back from the newest end: -1 is the newest and -5 the oldest.
    for (const Case& c : {Case{0, 10}, Case{3, 13}, Case{4, 14}, Case{5, 14}, Case{99, 14}, Case{-1, 14}, Case{-5, 10}})
        EXPECT_EQ(motion->frameAt(c.index).frameNumber, c.frameNumber) << c.index;
    EXPECT_EQ(motion->nextFrame(motion->lastFrame()), nullptr);
    EXPECT_EQ(motion->nextFrame(nullptr), nullptr);
    EXPECT_EQ(motion->previousFrame(nullptr), nullptr);

    // Clearing resets the seen counters along with the frames, and firstFrame and lastFrame then
    // give null.
    motion->clearFrames();
    EXPECT_EQ(motion->frameCount(), 0);
    EXPECT_EQ(motion->firstFrame(), nullptr);
    EXPECT_EQ(motion->lastFrame(), nullptr);
    EXPECT_EQ(motion->seenMarkerCount(marker::foot), 0);
    EXPECT_EQ(motion->allMarkersSeenCount(), 0);
}

TEST(MotionRing, TrimToSecondsKeepsOnlyFramesNewerThanTheLimit) {
    struct Case {
        double seconds;
        int remaining;
        int oldestNumber;
    };
    // Frames every 0.5 s from 0 to 4 s.
    for (const Case& c : {Case{0.0, 0, -1}, Case{1.0, 2, 7}, Case{1.2, 3, 6}, Case{4.0, 8, 1}, Case{100.0, 9, 0}}) {
        auto motion = std::make_unique<Motion>();
        for (int i = 0; i <= 8; ++i) motion->addFrame(makeFrame(0.5 * i, static_cast<std::uint16_t>(i), maskOf(i)));
        EXPECT_EQ(motion->trimToSeconds(c.seconds), c.remaining) << c.seconds;
        ASSERT_EQ(motion->frameCount(), c.remaining);
        if (c.remaining > 0) {
            EXPECT_EQ(motion->firstFrame()->frameNumber, c.oldestNumber) << c.seconds;
        }
        int foot = 0;
        // The survivors are the newest frames, indices 9 - remaining to 8, and the foot counter
        // must count them alone.
        for (int i = 9 - c.remaining; i <= 8; ++i) foot += (maskOf(i) & 1u) != 0;
        EXPECT_EQ(motion->seenMarkerCount(marker::foot), foot) << c.seconds;
    }
}

TEST(MotionRing, DurationRoundsTheSpanToWholeSeconds) {
    struct Case {
        std::vector<double> times;
        int seconds;
    };
    // The span from the first to the last frame time is rounded half up: 0 to 2.49 gives 2, 0 to
    // 2.5 gives 3, and 1.0 to 4.6 spans 3.6, giving 4. No frames or a single frame give 0.
    for (const Case& c :
         {Case{{}, 0}, Case{{5.0}, 0}, Case{{0.0, 2.49}, 2}, Case{{0.0, 2.5}, 3}, Case{{1.0, 1.2, 4.6}, 4}}) {
        auto motion = std::make_unique<Motion>();
        for (double t : c.times) motion->addFrame(makeFrame(t, 1));
        EXPECT_EQ(motion->durationSeconds(), c.seconds) << c.times.size();
    }
}

// The target's rev, crankAngle, velocity and power are set first so the test can see assign leave
// them. The source has every marker seen, a later time and shifted positions, so each copied field
// differs from what the target held.
TEST(MotionFrameCopy, AssignTakesTheMarkersAndFrameNumberOnly) {
    MotionFrame target = makeFrame(1.0, 1, 0x00);
    target.rev = 0.25;
    target.crankAngle = 1.5;
    target.velocity = 3.0;
    target.power = 200.0;
    const MotionFrame source = makeFrame(2.0, 2, 0xFF, 0.5);

    target.assign(source);

    EXPECT_EQ(target.frameNumber, 2);
    for (int m = 0; m < harnessMarkerCount; ++m) {
        EXPECT_EQ(target.samples[m].state, 's');
        EXPECT_EQ(target.samples[m].time, 2.0);
        EXPECT_EQ(target.position(m), source.position(m));
    }
    EXPECT_EQ(target.rev, 0.25);
    EXPECT_EQ(target.crankAngle, 1.5);
    EXPECT_EQ(target.velocity, 3.0);
    EXPECT_EQ(target.power, 200.0);
}

// Each frame also carries derived values; these copy along with the frames, while the Motion's own
// analysis results start afresh.
TEST(MotionCopy, CopiesTheCaptureAndStartsTheDerivedValuesAfresh) {
    auto original = std::make_unique<Motion>();
    for (int i = 0; i < 4; ++i) {
        MotionFrame f = makeFrame(0.1 * i, static_cast<std::uint16_t>(i), maskOf(i));
        f.rev = 0.01 * i;
        f.crankAngle = 0.5 * i;
        f.velocity = 2.0 * i;
        f.power = 100.0 + i;
        original->addFrame(f);
    }
    original->title = "Seat up";
    // A note with an empty middle line must come through the copy unchanged.
    original->notes = "line one\n\nline three";
    original->watts = "250";
    original->viewedSide = 'R';
    original->vFindPedalSpindle = false;
    original->setPedalSpindleOffset(0.03, 0.0, -0.02);
    original->dateTime = QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5));
    original->angularVelocity = 9.0;
    original->meanFramePeriod = 0.033;
    original->analysed = true;
    original->legLengthStats.add(0.8);

    const Motion copy(*original);

    ASSERT_EQ(copy.frameCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const MotionFrame& a = original->frameAt(i);
        const MotionFrame& b = copy.frameAt(i);
        EXPECT_EQ(b.frameNumber, a.frameNumber);
        EXPECT_EQ(b.rev, a.rev);
        EXPECT_EQ(b.crankAngle, a.crankAngle);
        EXPECT_EQ(b.velocity, a.velocity);
        EXPECT_EQ(b.power, a.power);
        for (int m = 0; m < harnessMarkerCount; ++m) {
            EXPECT_EQ(b.samples[m].state, a.samples[m].state);
            EXPECT_EQ(b.position(m), a.position(m));
        }
    }
    // The seen counters are carried by the copy rather than rebuilt from nothing.
    EXPECT_EQ(copy.allMarkersSeenCount(), original->allMarkersSeenCount());
    EXPECT_EQ(copy.seenMarkerCount(marker::foot), original->seenMarkerCount(marker::foot));
    EXPECT_EQ(copy.upward(), original->upward());
    EXPECT_EQ(copy.forward(), original->forward());
    EXPECT_EQ(copy.pedalSpindleOffset(), original->pedalSpindleOffset());
    EXPECT_EQ(copy.viewedSide, 'R');
    EXPECT_FALSE(copy.vFindPedalSpindle);
    EXPECT_EQ(copy.title, original->title);
    EXPECT_EQ(copy.notes, original->notes);
    EXPECT_EQ(copy.watts, original->watts);

    // These come out at their starting values instead of the original's: a null date, zero angular
    // velocity, a mean frame period of 1000, not analysed, no leg-length samples, a zero-radius
    // crank circle and no rotations.
    EXPECT_TRUE(copy.dateTime.isNull());
    EXPECT_EQ(copy.angularVelocity, 0.0);
    EXPECT_EQ(copy.meanFramePeriod, 1000.0);
    EXPECT_FALSE(copy.analysed);
    EXPECT_EQ(copy.legLengthStats.count, 0);
    EXPECT_EQ(copy.crankCircle().radius(), 0.0);
    EXPECT_EQ(copy.rotationCount(), 0);
}

}  // namespace
}  // namespace quarn::test
