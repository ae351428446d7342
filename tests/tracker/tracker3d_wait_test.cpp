// Waits and deadlines on a test clock that moves only when the code sleeps.

#include "tracker/tracker3d_wait.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

// Time moves only when the code under test sleeps, so each wait ends on an exact millisecond
// count.
class StepClock : public quarn::platform::ClockSeam {
public:
    std::int64_t now = 5000;
    int sleeps = 0;
    std::int64_t monotonicMs() override { return now; }
    void sleepMs(int ms) override {
        ++sleeps;
        now += ms;
    }
    QDateTime currentDateTime() override { return {}; }
};

class TrackerWait : public ::testing::Test {
protected:
    void SetUp() override { quarn::platform::setClockSeam(&clock); }
    void TearDown() override { quarn::platform::setClockSeam(nullptr); }
    StepClock clock;
};

// Seconds are truncated to whole milliseconds, and the wait sleeps until the clock is past the
// start plus that count. 0.0109 s gives 10 ms and ends at 5011; even 0.0 sleeps once.
TEST_F(TrackerWait, WaitsUntilTheClockPassesTheTruncatedMilliseconds) {
    const struct {
        double seconds;
        std::int64_t endsAt;
    } cases[] = {{0.0, 5001}, {0.0109, 5011}, {1.5, 6501}};
    for (const auto& c : cases) {
        clock.now = 5000;
        // false means the wait ran to its end without being stopped.
        EXPECT_FALSE(KZ::wait_seconds(c.seconds));
        EXPECT_EQ(clock.now, c.endsAt) << c.seconds;
    }
}

TEST_F(TrackerWait, NegativeTimeReturnsAtOnce) {
    EXPECT_FALSE(KZ::wait_seconds(-1.0));
    EXPECT_EQ(clock.sleeps, 0);
}

TEST_F(TrackerWait, EarlyStopAndIdleHook) {
    int idles = 0;
    EXPECT_TRUE(KZ::wait_seconds(
        10.0, [&] { return clock.now >= 5003; }, [&] { ++idles; }));
    EXPECT_EQ(clock.now, 5003);
    EXPECT_EQ(idles, 3);
}

TEST_F(TrackerWait, DeadlinePassesAfterItsTime) {
    KZ::tracker3d_deadline deadline(0.25);
    // at() gives seconds on the same clock, so 5000 ms plus 0.25 s is 5.25. The deadline passes
    // only once the clock is beyond that time, not when it reaches it.
    EXPECT_DOUBLE_EQ(deadline.at(), 5.25);
    clock.now = 5250;
    EXPECT_FALSE(deadline.passed());
    clock.now = 5251;
    EXPECT_TRUE(deadline.passed());
}

}  // namespace
