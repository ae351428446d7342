#include "tracker/tracker3d_wait.h"

#include "platform/clock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace KZ {

double clock_seconds() {
    return static_cast<double>(quarn::platform::monotonicMs()) / 1000.0;
}

tracker3d_deadline::tracker3d_deadline(double seconds) : at_(clock_seconds() + seconds) {}

bool tracker3d_deadline::passed() const {
    return clock_seconds() > at_;
}

int tracker3d_deadline::ms_left() const {
    const double left = std::ceil((at_ - clock_seconds()) * 1000.0);
    return left > 0.0 ? static_cast<int>(std::min(left, 1e9)) : 0;
}

bool wait_seconds(double seconds, const std::function<bool()>& stop_early, const std::function<void()>& idle) {
    if (!(seconds >= 0.0)) return false;
    const std::int64_t end = quarn::platform::monotonicMs() + static_cast<std::int64_t>(std::trunc(seconds * 1000.0));
    while (quarn::platform::monotonicMs() <= end) {
        if (stop_early && stop_early()) return true;
        if (idle) idle();
        // A plain pause sleeps to its end at once; one that asks or idles between
        // polls goes one tick at a time, as precise as the clock.
        const std::int64_t left = end - quarn::platform::monotonicMs() + 1;
        quarn::platform::sleepMs(stop_early || idle ? 1 : static_cast<int>(std::max<std::int64_t>(left, 1)));
    }
    return false;
}

}  // namespace KZ
