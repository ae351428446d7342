#pragma once
// Running count, mean, population standard deviation, minimum and maximum (with the
// sample index where each occurred) of a stream of doubles, in constant space.
//
// The optional window makes the statistics forget gradually: once the count has
// reached it, each new sample first takes the current mean out once. The oldest
// sample is not known and is not removed, so this is not an exact sliding window.
// The extremes cover every sample since the last reset, whatever the window.

#include <cstdint>

namespace KZ {

class running_stats {
public:
    explicit running_stats(std::uint32_t window = 2147483647u);

    // Forgets every sample; a window below 1 counts as 1.
    void reset(std::uint32_t window = 2147483647u);
    void add(double x);
    // sum / count; NaN when empty.
    double mean() const;
    // The population standard deviation; 0 when rounding makes the variance
    // negative; NaN when empty.
    double std_dev() const;

    // Read directly by callers. The extremes are 0 until a number is added; a NaN
    // sample never touches them.
    std::int32_t count = 0;
    std::uint32_t window = 1;
    double minimum = 0.0;
    double maximum = 0.0;
    std::int32_t min_index = 0;
    std::int32_t max_index = 0;

private:
    double count_real_ = 0.0;
    double sum_ = 0.0;
    double sum_of_squares_ = 0.0;
    bool has_extremes_ = false;
};

}  // namespace KZ
