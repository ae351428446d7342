/*
 * Keeps a count, a sum and a sum of squares, from which mean and population standard deviation are
 * derived, plus the extremes and the count at which each was set. add updates all of these, and
 * reset starts over with a new window.
 */
#include "foundation/running_stats.h"

#include "foundation/constants.h"

#include <cmath>

namespace KZ {

running_stats::running_stats(std::uint32_t window_) {
    reset(window_);
}

void running_stats::reset(std::uint32_t window_) {
    count = 0;
    window = window_ < 1 ? 1 : window_;
    minimum = maximum = 0.0;
    min_index = max_index = 0;
    count_real_ = sum_ = sum_of_squares_ = 0.0;
    has_extremes_ = false;
}

void running_stats::add(double x) {
    const std::int32_t k = count;
    // With window 2, after the samples 1 and 3, adding 5 first takes out the mean 2, leaving count
    // 1, sum 2 and squares 6, and then gives count 2, sum 7 and mean 3.5.
    if (static_cast<std::uint32_t>(k) >= window) {
        const double m = mean();
        count = k - 1;
        sum_ -= m;
        sum_of_squares_ -= m * m;
    }
    if (!std::isnan(x)) {
        if (!has_extremes_) {
            minimum = maximum = x;
            min_index = max_index = k;
            has_extremes_ = true;
        } else if (x < minimum) {
            minimum = x;
            min_index = k;
        } else if (x > maximum) {
            maximum = x;
            max_index = k;
        }
    }
    ++count;
    sum_ += x;
    sum_of_squares_ += x * x;
    count_real_ = count;
}

double running_stats::mean() const {
    if (count == 0) return unsetValue;
    return sum_ / count_real_;
}

double running_stats::std_dev() const {
    if (count == 0) return unsetValue;
    const double m = sum_ / count_real_;
    // Reduces to squares / count minus m squared; for 1 and 3 this is 5 − 8 + 4 = 1, so the result
    // is 1.
    const double v = sum_of_squares_ / count_real_ - sum_ * (2 * m) / count_real_ + m * m;
    if (v <= 0.0) return 0.0;
    return std::sqrt(v);
}

}  // namespace KZ
