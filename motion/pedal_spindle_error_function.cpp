/*
 * Scores a pedal-spindle offset by fitting a circle to the spindle points it yields on the newest
 * frames and returning that fit's RMS error, so a minimiser can call value() for many offsets. The
 * mutable circle keeps the latest fit for getCircle() and radius().
 */
#include "motion/pedal_spindle_error_function.h"

#include "foundation/point_set.h"
#include "motion/motion.h"

#include <cassert>

namespace quarn {

// The circle's normal is the unit cross of the capture's upward and forward axes; its centre
// starts as XYZ::invalidPoint.
pedalSpindleErrorFunction::pedalSpindleErrorFunction(const Motion& motion)
    : motion_(motion), circle_(XYZ::invalidPoint, XYZ::unitCross(motion.upward(), motion.forward()), KZ::unsetValue) {}

double pedalSpindleErrorFunction::value(const std::vector<double>& xz) const {
    assert(xz.size() >= 2);
    // Only x and z vary; the offset's y is always 0.
    const XYZ::vector3 offset(xz[0], 0.0, xz[1]);
    XYZ::pointSet points;
    points.reserve(scoredFrames);
    int visited = 0;
    // Frames with no valid spindle still count toward the 48 frames scored, so fewer than 48
    // points may be fitted.
    for (const MotionFrame* f = motion_.lastFrame(); f != nullptr && visited < scoredFrames;
         f = motion_.previousFrame(f), ++visited) {
        const XYZ::vector3 spindle = motion_.pedalSpindlePosition(*f, offset);
        if (spindle.isValid()) points.push_back(spindle);
    }
    circle_.fit(points);
    return circle_.rmsError(points);
}

bool pedalSpindleErrorFunction::getCircle(XYZ::circle& out) const {
    if (!circle_.isValid()) return false;
    out = circle_;
    return true;
}

}  // namespace quarn
