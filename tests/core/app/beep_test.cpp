#include "core/app/beep_limiter.h"
#include "core/app/global_data.h"
#include "tracker/tracker_environment.h"

#include "tests/core/app/clock_fixture.h"

namespace {

using BeepTest = quarn::test::PinnedClockTest;

TEST_F(BeepTest, SecondBeepSoundsOnlyAfterMoreThan240Ms) {
    const struct {
        std::int64_t gapMs;
        std::size_t sounds;
    } cases[] = {{0, 1}, {240, 1}, {241, 2}, {1000, 2}};
    for (const auto& c : cases) {
        beeps.clear();
        quarn::BeepLimiter limiter(750);
        nowMs = 10;  // a clock that has barely started must not hold back the first beep
        limiter.beep();
        nowMs += c.gapMs;
        limiter.beep();
        EXPECT_EQ(beeps.size(), c.sounds) << "gap " << c.gapMs;
    }
}

TEST_F(BeepTest, QuietTimeCountsFromTheLastSoundNotTheLastRequest) {
    quarn::BeepLimiter limiter(300);
    nowMs = 1000;
    limiter.beep();  // sounds
    nowMs = 1200;
    limiter.beep();  // held back
    nowMs = 1241;
    limiter.beep();  // 241 ms after the sound
    EXPECT_EQ(beeps.size(), 2u);
}

TEST_F(BeepTest, HighAndLowBeepsDoNotHoldEachOtherBack) {
    auto* data = quarn::GlobalData::instance();
    nowMs = 1'000'000'000;  // far past anything an earlier test left in the limiters
    data->beepHigh();
    data->beepLow();
    nowMs += 100;
    data->beepHigh();
    data->beepLow();
    const std::vector<std::pair<int, int>> expected = {{750, 80}, {300, 80}};
    EXPECT_EQ(beeps, expected);
}

TEST_F(BeepTest, TrackerProbeBeepsShareTheRateLimit) {
    auto* data = quarn::GlobalData::instance();
    const quarn::TrackerEnvironment& tracker = quarn::trackerEnvironment();
    ASSERT_TRUE(tracker.beepHigh);
    nowMs = 2'000'000'000;
    data->beepHigh();
    tracker.beepHigh();  // held back: the same beep as GlobalData's
    nowMs += 241;
    tracker.beepHigh();
    tracker.beepLow();
    const std::vector<std::pair<int, int>> expected = {{750, 80}, {750, 80}, {300, 80}};
    EXPECT_EQ(beeps, expected);
}

}  // namespace
