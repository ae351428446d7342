/*
 * Builds planes, keeps their canonical form, projects points, measures residuals, fits a plane and
 * intersects it with a line. The three-point constructor and the fit give a unit normal in
 * canonical form; the other constructors keep the normal as given. The fit finds a starting normal
 * from three spread-out points. It then averages the cross products of centred point pairs, each
 * turned toward that start, and takes d from the centroid.
 */
#include "foundation/plane.h"

#include "foundation/point_set.h"

#include <cmath>

namespace XYZ {

// d = n . point, so the given point satisfies the plane's equation.
plane::plane(const vector3& n, const vector3& pointOnPlane) : normal(n), d(dot(n, pointOnPlane)) {}

plane::plane(const vector3& a, const vector3& b, const vector3& c)
    : normal(unitCross(b - a, c - a)), d(dot(normal, a)) {
    canonicalize();
}

plane::plane(double nx, double ny, double nz, double d_) : normal(nx, ny, nz), d(d_) {}

bool plane::isValid() const {
    return normal.isValid() && isFinite(d);
}

void plane::canonicalize() {
    if (!isValid()) return;
    const vector3& n = normal;
    // Negating both the normal and d describes the same plane. Example: normal (0, 0, 1) with d =
    // -2 becomes (0, 0, -1) with d = 2, and both mean z = -2.
    if (d < 0.0) {
        d = -d;
        normal = oppositeUnit(normal);
    } else if (d == 0.0 && (n.x < 0.0 || (n.x == 0.0 && n.y < 0.0) || (n.x == 0.0 && n.y == 0.0 && n.z < 0.0))) {
        normal = oppositeUnit(normal);
    }
}

vector3 plane::project(const vector3& p) const {
    // Subtracts the signed residual along the normal.
    return p - (dot(normal, p) - d) * normal;
}

double plane::rmsDistance(const pointSet& points) const {
    if (points.empty()) return KZ::unsetValue;
    double sum = 0.0;
    for (const vector3& p : points) {
        const double e = dot(normal, p) - d;
        sum += e * e;
    }
    return std::sqrt(sum / static_cast<double>(points.size()));
}

void plane::fit(const pointSet& points) {
    // Marking the plane not set first means the early return leaves it that way.
    normal = invalidPoint;
    d = KZ::unsetValue;
    const std::size_t n = points.size();
    if (n <= 2) return;

    // A starting normal from three well-spread points: the two farthest apart and
    // the one farthest from both.
    const vector3 c = points.centroid();
    // p1 is the point farthest from the first point, and p2 the point farthest from p1: roughly
    // the two ends of the set's widest span.
    const vector3 p1 = points.farthestFrom(points[0]);
    const vector3 p2 = points.farthestFrom(p1);
    vector3 p3 = c;
    // p3 starts at the centroid and is replaced only by a point whose summed distance to p1 and p2
    // is strictly larger.
    double score = distance(p2, c) + distance(p1, c);
    for (const vector3& p : points) {
        const double s = distance(p2, p) + distance(p1, p);
        if (s > score) {
            p3 = p;
            score = s;
        }
    }
    const vector3 m = unitCross((p1 - p3).unit(), (p2 - p3).unit());

    // Average the normals of point pairs half the set apart, each turned to the
    // side of the starting normal.
    const std::size_t half = n / 2;
    vector3 sum = m;
    // Example: n = 5 gives half = 2 and the pairs (0, 2), (1, 3) and (2, 4).
    for (std::size_t i = 0; i + half < n; ++i) {
        const vector3 k = cross(points[i] - c, points[i + half] - c);
        // Each pair's cross product has an arbitrary sign; aligning it with m keeps opposite signs
        // from cancelling in the sum.
        if (dot(k, m) >= 0.0)
            sum += k;
        else
            sum -= k;
    }
    normal = sum.unit();
    d = dot(normal, c);
    canonicalize();
}

vector3 intersectLinePlane(const plane& p, const line& l) {
    if (!p.isValid() || !l.isValid()) return invalidPoint;
    const double delta = dot(p.normal, l.point) - p.d;
    // A point exactly on the plane is returned even when the line runs parallel to the plane.
    if (delta == 0.0) return l.point;
    const double slope = dot(p.normal, l.direction);
    // For a unit normal and a unit direction, the slope is the cosine of the angle between them.
    if (std::fabs(slope) < 0.01) return invalidPoint;
    // Example: the plane z = 0 and a line through (0, 0, 2) with direction (0, 0, 1) give delta 2
    // and slope 1, so the result is (0, 0, 0).
    return l.point - (delta / slope) * l.direction;
}

}  // namespace XYZ
