#pragma once
// The parabola through three equally spaced samples p0, p1, p2 at t = -1, 0, 1.

#include "foundation/vector3.h"

namespace quarn {

// What a frame kernel gives when a marker it needs is not seen.
constexpr double missingValue = 1.7976931348623157e308;

double parabolaValue(double p0, double p1, double p2, double t);
XYZ::vector3 parabolaPoint(const XYZ::vector3& p0, const XYZ::vector3& p1, const XYZ::vector3& p2, double t);

struct ParabolaVertex {
    double value;
    double t;
};
// The extreme of the parabola and where it lies; both missingValue for samples on a
// sloping line.
ParabolaVertex parabolaVertex(double p0, double p1, double p2);

}  // namespace quarn
