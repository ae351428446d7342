/*
 * Keeps one process-wide TrackerEnvironment in a function-local static that setTrackerEnvironment
 * replaces whole and trackerEnvironment reads.
 */
#include "tracker/tracker_environment.h"

#include <utility>

namespace quarn {
namespace {
TrackerEnvironment& environment() {
    static TrackerEnvironment instance;
    return instance;
}
}  // namespace

void setTrackerEnvironment(TrackerEnvironment wiring) {
    environment() = std::move(wiring);
}

const TrackerEnvironment& trackerEnvironment() {
    return environment();
}

}  // namespace quarn
