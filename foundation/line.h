#pragma once
// An infinite line: a point and a unit direction.
//
// Canonical form: the point is the foot of the perpendicular from the origin, and
// the first non-zero component of the direction (x, then y, then z) is positive.

#include "foundation/vector3.h"

namespace XYZ {

class pointSet;

struct line {
    vector3 point = invalidPoint;
    vector3 direction = invalidDirection;

    line() = default;
    // Point and direction copied as given (callers pass a unit direction), then
    // canonical form.
    line(const vector3& point, const vector3& direction);
    // The line through a and b; invalid when a = b (its point stays a).
    static line throughPoints(const vector3& a, const vector3& b);

    bool isValid() const;
    // An invalid line is left unchanged.
    void canonicalize();
    // (p - point) . direction; NaN for an invalid line or point.
    double parameterOf(const vector3& p) const;
    // NaN for an invalid line or point.
    double distanceTo(const vector3& p) const;
    // The least-squares line of at least 2 points: the centroid and the principal
    // direction of the points' scatter. Not set for fewer points, for points that
    // all coincide, or for non-finite points.
    void fit(const pointSet& points);
};

}  // namespace XYZ
