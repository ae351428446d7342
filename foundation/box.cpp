/*
 * Builds and measures axis-aligned boxes: the constructor and fromPoints give corners ordered on
 * each axis, or both corners all NaN when any input is not finite, and diagonal and center are
 * taken from those two corners.
 */
#include "foundation/box.h"

#include "foundation/point_set.h"

#include <algorithm>
#include <utility>

namespace XYZ {

box::box(const vector3& corner1, const vector3& corner2) : minimum(corner1), maximum(corner2) {
    normalize();
}

void box::normalize() {
    if (!minimum.isValid() || !maximum.isValid()) {
        minimum = invalidPoint;
        maximum = invalidPoint;
        return;
    }
    if (minimum.x > maximum.x) std::swap(minimum.x, maximum.x);
    if (minimum.y > maximum.y) std::swap(minimum.y, maximum.y);
    if (minimum.z > maximum.z) std::swap(minimum.z, maximum.z);
}

vector3 box::diagonal() const {
    return maximum - minimum;
}

vector3 box::center() const {
    return midpoint(minimum, maximum);
}

box box::fromPoints(const pointSet& points) {
    box result;
    if (points.empty()) return result;
    // Seeded from the first point, because the default corners are NaN, and std::min or std::max
    // against a NaN first argument keeps the NaN.
    result.minimum = result.maximum = points[0];
    for (const vector3& p : points) {
        // Any non-finite point, the first included, gives the default all-NaN box rather than a
        // partial one.
        if (!p.isValid()) return box();
        result.minimum = {std::min(result.minimum.x, p.x), std::min(result.minimum.y, p.y),
                          std::min(result.minimum.z, p.z)};
        result.maximum = {std::max(result.maximum.x, p.x), std::max(result.maximum.y, p.y),
                          std::max(result.maximum.z, p.z)};
    }
    return result;
}

}  // namespace XYZ
