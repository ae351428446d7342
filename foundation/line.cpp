/*
 * Gives a line its canonical form, point queries and a least-squares fit. Every constructor and
 * the fit end in canonicalize, so a stored line keeps the perpendicular foot as its point and a
 * sign-fixed direction. distanceTo builds on parameterOf by measuring to the foot of p on the
 * line. The fit builds a scatter matrix of centred points and reads the principal direction from
 * its singular value decomposition.
 */
#include "foundation/line.h"

#include "foundation/point_set.h"
#include "foundation/svd.h"

#include <cmath>

namespace XYZ {

line::line(const vector3& p, const vector3& d) : point(p), direction(d) {
    canonicalize();
}

line line::throughPoints(const vector3& a, const vector3& b) {
    line result;
    result.point = a;
    // For a = b the difference has zero length; canonicalize leaves an invalid line unchanged.
    result.direction = (b - a).unit();
    result.canonicalize();
    return result;
}

bool line::isValid() const {
    return point.isValid() && direction.isValid();
}

void line::canonicalize() {
    if (!isValid()) return;
    // Removing the part of the point along the direction leaves the perpendicular foot; this needs
    // a unit direction. Example: point (3, 1, 0), direction (1, 0, 0) gives point (0, 1, 0).
    point -= dot(point, direction) * direction;
    const vector3& d = direction;
    // The foot does not depend on the direction's sign, so flipping after the projection is safe.
    // Example: (0, -1, 2) has zero x and negative y, so it becomes (0, 1, -2).
    if (d.x < 0.0 || (d.x == 0.0 && d.y < 0.0) || (d.x == 0.0 && d.y == 0.0 && d.z < 0.0))
        direction = oppositeUnit(direction);
}

double line::parameterOf(const vector3& p) const {
    if (!isValid() || !p.isValid()) return KZ::unsetValue;
    return dot(p - point, direction);
}

double line::distanceTo(const vector3& p) const {
    if (!isValid() || !p.isValid()) return KZ::unsetValue;
    // Example: for the x axis and p = (2, 3, 0), the parameter is 2, the foot is (2, 0, 0) and the
    // distance is 3.
    return distance(p, point + parameterOf(p) * direction);
}

void line::fit(const pointSet& points) {
    // Marking the line not set first means every early return below leaves it that way.
    point = invalidPoint;
    direction = invalidDirection;
    if (points.size() < 2) return;
    const vector3 diagonal = points.boundingBox().diagonal();
    // The negated comparison also returns when the length is NaN, not only when it is zero.
    if (!(diagonal.length() > 0.0)) return;

    // The principal direction is the leading eigenvector of the scatter matrix,
    // found as its first right singular vector. A single power step from the box
    // diagonal is not enough: it vanishes for points along (1, 0, -1).
    const vector3 c = points.centroid();
    // The sum of outer products of the centred points is symmetric, so its right singular vectors
    // are its eigenvectors.
    KZ::ref_matrix scatter(3, 3);
    for (const vector3& p : points) {
        const vector3 q = p - c;
        const double qv[3] = {q.x, q.y, q.z};
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) scatter(r, k) += qv[r] * qv[k];
    }
    const KZ::svd_decomposition svd(scatter);
    // A failed decomposition leaves the line not set.
    if (!svd.result().is_okay()) return;
    const KZ::ref_matrix& V = svd.V();
    point = c;
    // Column 0 of V is the first right singular vector.
    direction = vector3(V(0, 0), V(1, 0), V(2, 0)).unit();
    canonicalize();
}

}  // namespace XYZ
