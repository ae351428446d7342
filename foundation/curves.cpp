/*
 * Implements ellipse and circle geometry and the circle fit. An ellipse is evaluated from its
 * centre and two semi-axes, with parameters wrapped into [0, 2 pi]. circle::fit fits a plane to
 * the points and builds two unit axes in it. A simplex search then moves a centre over that plane
 * to minimise errorFunction, the spread of the points' distances from the centre, and the radius
 * is the mean of those distances. centerOfPointSet chooses between that fit and the plain
 * centroid.
 */
#include "foundation/curves.h"

#include "foundation/box.h"
#include "foundation/plane.h"
#include "foundation/point_set.h"
#include "foundation/rigid_transform.h"
#include "foundation/simplex_minimizer.h"

#include <cmath>

namespace XYZ {

namespace {

// A zero-length vector stays zero instead of being given a length.
void scaleTo(vector3& v, double length) {
    if (v.length() > 0.0) v.setLength(length);
}

}  // namespace

double ellipse::distanceTo(const vector3& p) const {
    return distance(p, closestPoint(p));
}

vector3 ellipse::closestPoint(const vector3& p) const {
    return pointAt(parameterOf(p));
}

vector3 ellipse::pointAt(double t) const {
    const double w = wrapParameter(t);
    return center_ + std::cos(w) * a_ + std::sin(w) * b_;
}

double ellipse::parameterOf(const vector3& p) const {
    const vector3 q = p - center_;
    const double x = dot(q, a_), y = dot(q, b_);
    if (x == 0.0 && y == 0.0) return 0.0;
    const double t = std::atan2(y, x);
    // atan2 gives (-pi, pi], so negative angles are shifted up by a full turn: a point straight
    // along -b gives 3 pi/2.
    return t < 0.0 ? t + KZ::twoPi : t;
}

double ellipse::wrapParameter(double t) const {
    // Whole turns are added or removed: -1 becomes 2 pi - 1, and 7 becomes 7 - 2 pi, about 0.717.
    if (t < 0.0) return t + std::ceil(-t / KZ::twoPi) * KZ::twoPi;
    if (t > KZ::twoPi) return t - std::floor(t / KZ::twoPi) * KZ::twoPi;
    return t;
}

vector3 ellipse::focus(double sign) const {
    const double la = a_.length(), lb = b_.length();
    // The foci lie on the longer semi-axis at sqrt(|a|^2 - |b|^2) from the centre: |a| = 5 and |b|
    // = 3 give 4 along a, and a circle puts both foci at its centre.
    const double d = la * la - lb * lb;
    const vector3 axis = d >= 0.0 ? a_.unit() : b_.unit();
    return center_ + sign * std::sqrt(std::fabs(d)) * axis;
}

vector3 ellipse::focus1() const {
    return focus(-1.0);
}

vector3 ellipse::focus2() const {
    return focus(1.0);
}

bool ellipse::isValid() const {
    return center_.isValid() && a_.isValid() && b_.isValid();
}

void ellipse::orthogonalize() {
    if (!isValid()) return;
    const double lengthB = b_.length();
    // (a x b) x a lies in the plane of a and b, perpendicular to a and on b's side; it is zero
    // when a and b are parallel or either is zero, and b is then left unchanged.
    vector3 perpendicular = cross(cross(a_, b_), a_);
    if (perpendicular.length() > 0.0) {
        perpendicular.setLength(lengthB);
        b_ = perpendicular;
    }
}

void ellipse::transform(const rigidTransform& t) {
    center_ = t.apply(center_);
    a_ = multiply(t.rotation, a_);
    b_ = multiply(t.rotation, b_);
}

circle::circle(const vector3& center, const vector3& normal, double r) {
    center_ = center;
    a_ = cross(normal, xAxis) == origin ? unitCross(normal, yAxis) : unitCross(normal, xAxis);
    scaleTo(a_, r);
    b_ = cross(normal, a_);
    scaleTo(b_, r);
}

circle circle::copyCenterAndRadius(const circle& other) {
    circle copy;
    copy.center_ = other.center_;
    copy.setRadius(other.radius());
    return copy;
}

double circle::radius() const {
    return a_.length();
}

void circle::setRadius(double r) {
    scaleTo(a_, r);
    scaleTo(b_, r);
}

void circle::fit(const pointSet& points) {
    if (points.size() <= 2) {
        center_ = invalidPoint;
        // NaN in one coordinate of each semi-axis is enough to make isValid false.
        a_.x = KZ::unsetValue;
        b_.x = KZ::unsetValue;
        return;
    }
    plane fitted;
    fitted.fit(points);
    const vector3 n = fitted.normal;

    // In-plane axes from the coordinate axis least aligned with the normal.
    vector3 u = cross(n, xAxis);
    // With a unit normal, a cross product of length at least 0.5 means the axis is at least 30
    // degrees away from the normal.
    if (u.length() < 0.5) u = cross(n, yAxis);
    if (u.length() < 0.5) u = cross(n, zAxis);
    if (u.length() > 0.0) u.normalize();
    vector3 v = cross(n, u);
    if (v.length() > 0.0) v.normalize();

    // The search runs in the fitted plane. The box centre of an arc lies off that
    // plane, and every point of the circle's axis is equally far from all the
    // points, so it is projected onto the plane first.
    const box bounds = box::fromPoints(points);
    const vector3 start = fitted.project(bounds.center());
    const double diagonal = bounds.diagonal().length();

    const errorFunction cost(points, start, u, v);
    KZ::simplex_minimizer minimizer(2);
    minimizer.set_tolerance(0.0);
    minimizer.set_max_iterations(100);
    std::vector<double> best(2, 0.0);
    // The search starts at the projected start point with steps of one thirtieth of the box
    // diagonal along u and v, so a 3 m spread gives 0.1 m steps; best receives the two offsets.
    minimizer.minimize(&cost, {0.0, 0.0}, {diagonal / 30.0, diagonal / 30.0}, best);

    center_ = start + best[0] * u + best[1] * v;
    double sum = 0.0;
    for (const vector3& p : points) sum += distance(center_, p);
    const double r = sum / static_cast<double>(points.size());
    // Setting a = r u and b = r v makes u x v the circle's normal and keeps both semi-axes at the
    // radius.
    a_ = r * u;
    b_ = r * v;
}

double circle::rmsError(const pointSet& points) const {
    if (points.empty()) return KZ::unsetValue;
    // e is the RMS distance of the points from the plane through the centre with normal a x b.
    const double e = plane(unitCross(a_, b_), center_).rmsDistance(points);
    const double r = a_.length();
    double sum = 0.0;
    for (const vector3& p : points) {
        const double deviation = distance(center_, p) - r;
        sum += deviation * deviation;
    }
    // Example: a mean squared radial deviation of 0.09 and e = 0.4 give sqrt(0.09 + 0.16) = 0.5.
    return std::sqrt(sum / static_cast<double>(points.size()) + e * e);
}

double centerOfPointSet(vector3& center, const pointSet& points, double minimumDiagonal) {
    // With no points or a non-finite one the diagonal is NaN, the comparison is false and the fit
    // is skipped.
    const double diagonal = box::fromPoints(points).diagonal().length();
    if (points.size() > 3 && diagonal > minimumDiagonal) {
        circle fitted;
        fitted.fit(points);
        center = fitted.center();
        return fitted.rmsError(points);
    }
    if (points.empty()) return KZ::unsetValue;
    center = points.centroid();
    // Half the diagonal divided by sqrt 2: a diagonal of 2 sqrt 2 gives 1.
    return diagonal / (2.0 * std::sqrt(2.0));
}

errorFunction::errorFunction(const pointSet& points, const vector3& origin, const vector3& u, const vector3& v)
    : points_(points), origin_(origin), u_(u), v_(v) {
    if (u_.length() > 0.0) u_.normalize();
    if (v_.length() > 0.0) v_.normalize();
}

double errorFunction::value(const std::vector<double>& parameters) const {
    if (points_.empty() || parameters.size() < 2) return KZ::unsetValue;
    const vector3 c = origin_ + parameters[0] * u_ + parameters[1] * v_;
    const double count = static_cast<double>(points_.size());
    distances_.resize(points_.size());
    double sum = 0.0;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        distances_[i] = distance(c, points_[i]);
        sum += distances_[i];
    }
    const double mean = sum / count;
    double spread = 0.0;
    for (const double d : distances_) {
        const double deviation = d - mean;
        spread += deviation * deviation;
    }
    // The population standard deviation of the distances: distances 1 and 3 give mean 2 and cost
    // 1, and points that all lie on a circle around c give 0.
    return std::sqrt(spread / count);
}

}  // namespace XYZ
