/*
 * Sounds the platform beep at the set frequency but drops any request within kQuietMs of the last
 * beep that sounded; refused requests leave lastMs_ alone, so constant asking still lets one beep
 * through every 240 ms or so.
 */
#include "core/app/beep_limiter.h"

#include "platform/clock.h"
#include "platform/gui/beeper.h"

namespace quarn {

bool BeepLimiter::beep() {
    const std::int64_t now = platform::monotonicMs();
    if (lastMs_ && now - *lastMs_ <= kQuietMs) return false;
    platform::beep(frequencyHz_, 80);
    lastMs_ = now;
    return true;
}

}  // namespace quarn
