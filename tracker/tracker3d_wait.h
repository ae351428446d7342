#pragma once
// Waiting in the tracker drivers: deadlines in seconds on the monotonic
// millisecond clock of the platform layer. A plain pause sleeps to its end; a wait
// with a predicate or an idle hook polls one clock tick at a time.

#include <functional>

namespace KZ {

// Now on the tracker clock, in seconds (monotonic milliseconds / 1000).
double clock_seconds();

// A point in time `seconds` from now; passed() once the clock is beyond it.
class tracker3d_deadline {
public:
    explicit tracker3d_deadline(double seconds);
    bool passed() const;
    // Whole milliseconds until the deadline (rounded up), 0 once it has passed.
    int ms_left() const;
    double at() const { return at_; }

private:
    double at_;
};

// Waits until the clock passes now + trunc(seconds x 1000) ms; a negative time
// returns at once. `stop_early` is asked after each poll and `idle` called between
// polls. Returns true only when stop_early ended the wait.
bool wait_seconds(double seconds, const std::function<bool()>& stop_early = {}, const std::function<void()>& idle = {});

}  // namespace KZ
