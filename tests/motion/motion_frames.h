#pragma once
// Small frames for the motion record tests: markers at distinct places, seen or
// not as a test asks.

#include "motion/motion.h"

#include <cstdint>

namespace quarn::test {

// A frame at `time` whose markers are seen where `seenMask` has their bit (bit 0
// the foot); marker m sits at (m, 10 m, time) / 10 m plus `shift`.
inline MotionFrame makeFrame(double time, std::uint16_t number, unsigned seenMask = 0xFF, double shift = 0.0) {
    MotionFrame f;
    for (int m = 0; m < harnessMarkerCount; ++m) {
        MarkerSample& s = f.samples[static_cast<std::size_t>(m)];
        s.index = static_cast<std::uint16_t>(m);
        s.state = (seenMask >> m) & 1u ? 's' : 'f';
        s.time = time;
        s.position = XYZ::vector3(0.1 * m + shift, 0.01 * number - 1.0, 0.001 * time);
    }
    f.frameNumber = number;
    return f;
}

}  // namespace quarn::test
