#pragma once
// An axis-aligned box: a minimum corner and a maximum corner.

#include "foundation/vector3.h"

namespace XYZ {

class pointSet;

struct box {
    vector3 minimum = invalidPoint;
    vector3 maximum = invalidPoint;

    box() = default;
    // Both corners copied, then normalize().
    box(const vector3& corner1, const vector3& corner2);

    // Six NaN when any number is not finite; otherwise each coordinate pair is
    // ordered so that the minimum is at most the maximum.
    void normalize();
    // maximum - minimum.
    vector3 diagonal() const;
    // (minimum + maximum) / 2.
    vector3 center() const;

    // The coordinate minima and maxima of the points; six NaN for no points or
    // for a point with a non-finite coordinate.
    static box fromPoints(const pointSet& points);
};

}  // namespace XYZ
