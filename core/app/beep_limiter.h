#pragma once
// A feedback beep that sounds at most once per 240 ms, however often it is asked for.

#include <cstdint>
#include <optional>

namespace quarn {

class BeepLimiter {
public:
    static constexpr std::int64_t kQuietMs = 240;

    explicit BeepLimiter(int frequencyHz) : frequencyHz_(frequencyHz) {}

    // Beeps unless the last beep was at most kQuietMs ago on the monotonic clock.
    // True when it sounded.
    bool beep();

private:
    int frequencyHz_;
    std::optional<std::int64_t> lastMs_;
};

}  // namespace quarn
