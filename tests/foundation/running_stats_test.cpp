/*
 * Tests for running_stats, a streaming accumulator of count, mean, standard deviation and the
 * extreme values with the index where each was first seen. Most cases pass 2147483647 to the
 * constructor, far more than any stream here holds. The windowed case passes 2 and expects count
 * to stop at 2 while minimum and maximum still cover every sample. NaN samples are expected to
 * count and to turn the mean and deviation into NaN, but never to become an extreme.
 */
#include "foundation/running_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

TEST(RunningStats, EmptyAfterReset) {
    KZ::running_stats stats(2147483647u);
    stats.add(5);
    stats.reset(2147483647u);
    EXPECT_EQ(stats.count, 0);
    // An empty accumulator reports NaN for both mean and deviation rather than 0.
    EXPECT_TRUE(std::isnan(stats.mean()));
    EXPECT_TRUE(std::isnan(stats.std_dev()));
    EXPECT_EQ(stats.minimum, 0.0);
    EXPECT_EQ(stats.maximum, 0.0);
}

TEST(RunningStats, Streams) {
    struct Case {
        std::vector<double> samples;
        double mean, stdDev, minimum;
        int minIndex;
        double maximum;
        int maxIndex;
    };
    // The deviation divides by n, not n - 1: for 1..4 the squared deviations 2.25, 0.25, 0.25 and
    // 2.25 sum to 5, so 5 / 4 = 1.25. For -2, 5, -2, 5 every sample lies 3.5 from the mean 1.5.
    const Case cases[] = {
        {{1, 2, 3, 4}, 2.5, std::sqrt(1.25), 1, 0, 4, 3},
        {{4, 3, 2, 1}, 2.5, std::sqrt(1.25), 1, 3, 4, 0},
        {{7, 7, 7}, 7, 0, 7, 0, 7, 0},  // equal samples never move an index
        {{-2, 5, -2, 5}, 1.5, 3.5, -2, 0, 5, 1},
    };
    for (const Case& c : cases) {
        KZ::running_stats stats(2147483647u);
        for (double x : c.samples) stats.add(x);
        EXPECT_EQ(stats.count, static_cast<int>(c.samples.size()));
        EXPECT_NEAR(stats.mean(), c.mean, 1e-15);
        EXPECT_NEAR(stats.std_dev(), c.stdDev, 1e-12);
        EXPECT_EQ(stats.minimum, c.minimum);
        EXPECT_EQ(stats.min_index, c.minIndex);
        EXPECT_EQ(stats.maximum, c.maximum);
        EXPECT_EQ(stats.max_index, c.maxIndex);
    }
}

// Rounding makes the variance of this stream slightly negative.
TEST(RunningStats, ConstantStreamHasExactlyZeroDeviation) {
    KZ::running_stats stats(2147483647u);
    for (int i = 0; i < 1000; ++i) stats.add(0.3);
    // std_dev must come out exactly 0 here, not the NaN a square root of a negative variance would
    // give.
    EXPECT_EQ(stats.std_dev(), 0.0);
}

TEST(RunningStats, FullWindowTakesTheMeanOutOnce) {
    KZ::running_stats stats(2);
    stats.add(10);
    stats.add(20);
    stats.add(30);
    EXPECT_EQ(stats.count, 2);
    EXPECT_DOUBLE_EQ(stats.mean(), 22.5);  // (30 + 30 - 15) / 2
    // The extremes still cover every sample; a full window pins the index.
    EXPECT_EQ(stats.minimum, 10.0);
    EXPECT_EQ(stats.maximum, 30.0);
    EXPECT_EQ(stats.max_index, 2);
    stats.add(40);
    EXPECT_EQ(stats.max_index, 2);
    EXPECT_EQ(stats.count, 2);
}

// Indexes count NaN positions too: in {nan, 3, 1, 5} the minimum 1 is at index 2, not 1.
TEST(RunningStats, NanNeverTouchesTheExtremes) {
    struct Case {
        std::vector<double> samples;
        double minimum, maximum;
        int minIndex, maxIndex;
    };
    const Case cases[] = {
        {{nan, 3, 1, 5}, 1, 5, 2, 3},
        {{3, nan, 1, 5}, 1, 5, 2, 3},
        {{3, 1, 5, nan}, 1, 5, 1, 2},
    };
    for (const Case& c : cases) {
        KZ::running_stats stats(2147483647u);
        for (double x : c.samples) stats.add(x);
        EXPECT_EQ(stats.minimum, c.minimum);
        EXPECT_EQ(stats.maximum, c.maximum);
        EXPECT_EQ(stats.min_index, c.minIndex);
        EXPECT_EQ(stats.max_index, c.maxIndex);
        EXPECT_EQ(stats.count, 4);
        EXPECT_TRUE(std::isnan(stats.mean()));
        EXPECT_TRUE(std::isnan(stats.std_dev()));
    }
    // A stream of NaN alone leaves the extremes at 0.0, the same values an empty accumulator
    // reports.
    KZ::running_stats onlyNan(2147483647u);
    onlyNan.add(nan);
    EXPECT_EQ(onlyNan.minimum, 0.0);
    EXPECT_EQ(onlyNan.maximum, 0.0);
}

}  // namespace
