/*
 * Copies a tracker frame's samples and frame number into a capture frame, and tests whether every
 * sample's state is 's'.
 */
#include "motion/motion_frame.h"

#include <algorithm>

namespace quarn {

void MotionFrame::assign(const MarkerFrame& other) {
    samples = other.samples;
    frameNumber = other.frameNumber;
}

bool MotionFrame::allSeen() const {
    return std::all_of(samples.begin(), samples.end(), [](const MarkerSample& s) { return s.state == 's'; });
}

}  // namespace quarn
