#pragma once
// A plane: every point x with normal . x = d.
//
// Canonical form: d >= 0, and when d = 0 the first non-zero normal component is
// positive. The constructors from a normal or from four numbers keep the normal
// as given (callers rely on its sign); the three-point constructor and the fit
// give a unit normal in canonical form.

#include "foundation/line.h"
#include "foundation/vector3.h"

namespace XYZ {

class pointSet;

struct plane {
    vector3 normal = zAxis;
    double d = 0.0;

    plane() = default;
    plane(const vector3& normal, const vector3& pointOnPlane);
    // Through three points; collinear or coincident points give a not-set plane.
    plane(const vector3& a, const vector3& b, const vector3& c);
    plane(double nx, double ny, double nz, double d);

    bool isValid() const;
    // An invalid plane is left unchanged.
    void canonicalize();
    // p - (normal . p - d) normal: exact for a unit normal.
    vector3 project(const vector3& p) const;
    // sqrt of the mean of (normal . p - d)^2; NaN for no points.
    double rmsDistance(const pointSet& points) const;
    // Fits a plane to more than 2 points; otherwise all four numbers become NaN.
    void fit(const pointSet& points);
};

// Where the line crosses the plane: the line's point when it lies on the plane;
// invalidPoint for an invalid plane or line, or a line within about 0.57 degrees
// of being parallel to the plane.
vector3 intersectLinePlane(const plane& p, const line& l);

}  // namespace XYZ
