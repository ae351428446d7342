#pragma once
// One tracker frame of a motion capture: the eight harness markers and what the
// capture and the analysis add to them.

#include "tracker/marker_frame.h"

namespace quarn {

// Harness slots of a frame's samples.
namespace marker {
enum : int { foot = 0, heel, ankle, knee, hip, shoulder, elbow, wrist };
}

// Crank angle of a frame that has none.
constexpr double unsetCrankAngle = -10.0;

struct MotionFrame : MarkerFrame {
    double rev = 0.0;                     // s since the previous distinct tracker frame
    double crankAngle = unsetCrankAngle;  // rad in [0, 2 pi)
    double velocity = 0.0;
    double power = 0.0;  // W

    // Copies the eight samples and the frame number; the capture's own fields stay.
    void assign(const MarkerFrame& other);

    bool seen(int m) const { return samples[static_cast<std::size_t>(m)].state == 's'; }
    bool allSeen() const;
    const XYZ::vector3& position(int m) const { return samples[static_cast<std::size_t>(m)].position; }
    XYZ::vector3& position(int m) { return samples[static_cast<std::size_t>(m)].position; }
    // The foot marker's sample time.
    double frameTime() const { return samples[marker::foot].time; }
};

}  // namespace quarn
