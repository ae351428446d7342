/*
 * Checks that the clock functions go through an installed seam, and fall back to the real clock
 * once the seam is removed. FakeClock moves time only when sleepMs is called, so a 250 ms sleep
 * from 5000 reads back as exactly 5250. Its fixed date shows which clock answered.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

class FakeClock : public quarn::platform::ClockSeam {
public:
    std::int64_t monotonicMs() override { return now; }
    void sleepMs(int ms) override { now += ms; }
    QDateTime currentDateTime() override { return QDateTime(QDate(2020, 2, 29), QTime(12, 0), Qt::UTC); }
    std::int64_t now = 5000;
};

TEST(ClockTest, SeamAnswersForEveryCallUntilRemoved) {
    FakeClock fake;
    quarn::platform::setClockSeam(&fake);
    quarn::platform::sleepMs(250);
    EXPECT_EQ(quarn::platform::monotonicMs(), 5250);
    EXPECT_EQ(quarn::platform::currentDateTime().date(), QDate(2020, 2, 29));

    // Passing nullptr must bring back the real clock for later tests. The fixed leap-day date no
    // longer coming back shows the fake has stopped answering.
    quarn::platform::setClockSeam(nullptr);
    EXPECT_NE(quarn::platform::currentDateTime().date(), QDate(2020, 2, 29));
}

TEST(ClockTest, RealSleepAdvancesTheMonotonicClock) {
    const std::int64_t before = quarn::platform::monotonicMs();
    quarn::platform::sleepMs(30);
    const std::int64_t slept = quarn::platform::monotonicMs() - before;
    EXPECT_GE(slept, 30);
    // The upper bound only catches a sleep that runs far too long. A tighter bound would fail on a
    // busy machine.
    EXPECT_LT(slept, 5000);
}

}  // namespace
