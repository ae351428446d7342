/*
 * Gives pointSet its in-place moves and summary measures. Each measure handles an empty set first,
 * returning origin, invalidPoint, NaN or a box at origin. Bounding boxes come from
 * box::fromPoints. The centroid feeds rmsRadius here and the line, plane and rigid fits elsewhere.
 */
#include "foundation/point_set.h"

#include "foundation/rigid_transform.h"

#include <cmath>

namespace XYZ {

void pointSet::translate(const vector3& v) {
    // Moves the stored points in place.
    for (vector3& p : points_) p += v;
}

void pointSet::transform(const rigidTransform& t) {
    for (vector3& p : points_) t.applyInPlace(p);
}

vector3 pointSet::boxCenter() const {
    if (empty()) return origin;
    return box::fromPoints(*this).center();
}

vector3 pointSet::centroid(const std::vector<double>& weights) const {
    if (empty()) return invalidPoint;
    // Extra weights beyond the point count are ignored; too few weights drops them all.
    const bool weighted = weights.size() >= size();
    vector3 sum = origin;
    double total = 0.0;
    for (std::size_t i = 0; i < size(); ++i) {
        const double w = weighted ? weights[i] : 1.0;
        sum += w * points_[i];
        total += w;
    }
    // Example: weights (1, -1) for two points total 0 and give invalidPoint.
    if (total == 0.0) return invalidPoint;
    return sum / total;
}

double pointSet::rmsRadius() const {
    if (empty()) return KZ::unsetValue;
    const vector3 c = centroid();
    double sum = 0.0;
    for (const vector3& p : points_) {
        const vector3 d = p - c;
        sum += dot(d, d);
    }
    return std::sqrt(sum / static_cast<double>(size()));
}

box pointSet::boundingBox() const {
    if (empty()) return box(origin, origin);
    const box b = box::fromPoints(*this);
    // The result is a fresh box built from the two corners of the one box::fromPoints returns.
    return box(b.minimum, b.maximum);
}

vector3 pointSet::farthestFrom(const vector3& p) const {
    if (empty()) return invalidPoint;
    std::size_t best = 0;
    // Starting from point 0 with a strict comparison means the earlier of equal distances wins.
    double bestDistance = distance(points_[0], p);
    for (std::size_t i = 1; i < size(); ++i) {
        const double d = distance(points_[i], p);
        if (d > bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return points_[best];
}

vector3 pointSet::extremeAlong(const vector3& direction) const {
    if (empty()) return invalidPoint;
    // Reach is measured from the bounding-box centre, not the centroid.
    const vector3 c = boxCenter();
    std::size_t best = 0;
    // Starting at 0 means points at or behind the centre never win; when none reaches past it,
    // point 0 is returned.
    double bestReach = 0.0;
    for (std::size_t i = 0; i < size(); ++i) {
        const double reach = dot(points_[i] - c, direction);
        if (reach > bestReach) {
            best = i;
            bestReach = reach;
        }
    }
    return points_[best];
}

}  // namespace XYZ
