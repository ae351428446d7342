/*
 * Implements the vector3 operations, where non-finite input becomes NaN output rather than an
 * error. normalize is the base of the unit helpers: unit and assignUnit copy and then normalize,
 * while oppositeUnit and unitCross normalize a derived vector, so a zero vector gives three NaN
 * from each of them. angleBetween checks validity, normalizes both vectors and leaves the
 * arithmetic to angleBetweenUnits.
 */
#include "foundation/vector3.h"

#include <cmath>

namespace XYZ {

bool isFinite(double value) {
    return std::isfinite(value);
}

bool vector3::isValid() const {
    return isFinite(x) && isFinite(y) && isFinite(z);
}

double vector3::length() const {
    return std::sqrt(x * x + y * y + z * z);
}

void vector3::normalize() {
    if (!isValid()) return;
    const double len = length();
    if (len == 0.0) {
        *this = invalidPoint;
        return;
    }
    x /= len;
    y /= len;
    z /= len;
}

void vector3::assignUnit(const vector3& v) {
    *this = v;
    normalize();
}

vector3 vector3::unit() const {
    vector3 copy = *this;
    copy.normalize();
    return copy;
}

void vector3::setLength(double newLength) {
    const double len = length();
    // Example: (3, 4, 0) asked for length 10 is scaled by 10 / 5 = 2, giving (6, 8, 0).
    if (!(len > 0.0)) return;  // zero, or NaN
    *this *= newLength / len;
}

bool vector3::nearlyEquals(const vector3& w) const {
    return std::fabs(x - w.x) <= KZ::doubleEpsilon && std::fabs(y - w.y) <= KZ::doubleEpsilon &&
           std::fabs(z - w.z) <= KZ::doubleEpsilon;
}

double vector3::distanceTo(const vector3& w) const {
    return (*this - w).length();
}

vector3 vector3::dominantAxis() const {
    const double ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    if (ax > ay && ax > az) return xAxis;
    if (ay > ax && ay > az) return yAxis;
    return zAxis;
}

vector3& vector3::operator+=(const vector3& w) {
    x += w.x;
    y += w.y;
    z += w.z;
    return *this;
}

vector3& vector3::operator-=(const vector3& w) {
    x -= w.x;
    y -= w.y;
    z -= w.z;
    return *this;
}

vector3& vector3::operator*=(double factor) {
    x *= factor;
    y *= factor;
    z *= factor;
    return *this;
}

vector3 oppositeUnit(const vector3& v) {
    return (-v).unit();
}

vector3 midpoint(const vector3& a, const vector3& b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}

vector3 cross(const vector3& a, const vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

vector3 unitCross(const vector3& a, const vector3& b) {
    return cross(a, b).unit();
}

double angleBetweenUnits(const vector3& a, const vector3& b) {
    if (!a.isValid() || !b.isValid()) return KZ::unsetValue;
    // Rounding can push the dot product of unit vectors slightly past ±1, where acos gives NaN, so
    // those values are clamped to 0 and pi.
    if (a.nearlyEquals(b)) return 0.0;
    const double d = dot(a, b);
    if (d >= 1.0) return 0.0;
    if (d <= -1.0) return KZ::pi;
    // Near 0 and pi the chord is far better conditioned than the cosine.
    if (d > 0.5) return 2.0 * std::asin((b - a).length() / 2.0);
    if (d < -0.5) return KZ::pi - 2.0 * std::asin((a + b).length() / 2.0);
    return std::acos(d);
}

double angleBetween(const vector3& a, const vector3& b) {
    if (!a.isValid() || !b.isValid()) return KZ::unsetValue;
    // A zero vector passes the validity check but normalizes to three NaN, which angleBetweenUnits
    // turns into a not-set result.
    return angleBetweenUnits(a.unit(), b.unit());
}

}  // namespace XYZ
