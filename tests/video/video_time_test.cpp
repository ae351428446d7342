// Time texts and frame periods of the video page.

#include "video/video_time.h"

#include <gtest/gtest.h>

namespace {

TEST(VideoTime, MinutesAndTwoDigitSeconds) {
    const struct {
        unsigned seconds;
        const char* text;
    } cases[] = {{0, "0:00"}, {9, "0:09"}, {59, "0:59"}, {65, "1:05"}, {3600, "60:00"}};
    for (const auto& c : cases) EXPECT_EQ(quarn::videoTimeText(c.seconds), c.text) << c.seconds;
}

TEST(VideoTime, FramePeriodFollowsRateAndSpeedWithoutDividingByZero) {
    const struct {
        double rate;
        int speed;
        int period;
    } cases[] = {
        {18, 100, 55}, {18, 50, 111}, {25, 100, 40}, {29.97, 100, 33},
        {18, 0, 5555},  // 0 % plays at the slowest speed, 1 %
        {0, 100, 0},    // no rate: no wait, and no division
    };
    for (const auto& c : cases)
        EXPECT_EQ(quarn::framePeriodMs(c.rate, c.speed), c.period) << c.rate << " fps at " << c.speed << " %";
}

}  // namespace
