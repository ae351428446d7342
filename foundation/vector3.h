#pragma once
// The 3-D vector of the geometry namespace XYZ: a point or a direction in metres.
//
// Nothing here fails: invalid input gives not-set (NaN) output. A vector is valid
// when all three components are finite.

#include "foundation/constants.h"

#include <cmath>

namespace XYZ {

// True for a finite double; false for NaN and both infinities.
bool isFinite(double value);

struct vector3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr vector3() = default;
    constexpr vector3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    bool isValid() const;
    double length() const;

    // In place: a vector with a non-finite component stays as it is; a zero
    // vector becomes three NaN; otherwise it is divided by its length.
    void normalize();
    void assignUnit(const vector3& v);
    vector3 unit() const;
    // Scales to `length`; a zero vector or one with a NaN component is unchanged.
    void setLength(double length);

    // Every component within doubleEpsilon (absolute).
    bool nearlyEquals(const vector3& w) const;
    double distanceTo(const vector3& w) const;
    // The unit axis of the strictly largest magnitude; every tie gives the Z axis.
    vector3 dominantAxis() const;

    vector3& operator+=(const vector3& w);
    vector3& operator-=(const vector3& w);
    vector3& operator*=(double factor);
};

constexpr vector3 operator+(const vector3& a, const vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr vector3 operator-(const vector3& a, const vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr vector3 operator-(const vector3& a) {
    return {-a.x, -a.y, -a.z};
}
constexpr vector3 operator*(double f, const vector3& a) {
    return {f * a.x, f * a.y, f * a.z};
}
constexpr vector3 operator*(const vector3& a, double f) {
    return {a.x * f, a.y * f, a.z * f};
}
constexpr vector3 operator/(const vector3& a, double f) {
    return {a.x / f, a.y / f, a.z / f};
}
constexpr double dot(const vector3& a, const vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Exact component equality (NaN never equals anything).
constexpr bool operator==(const vector3& a, const vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
constexpr bool operator!=(const vector3& a, const vector3& b) {
    return !(a == b);
}

inline constexpr vector3 xAxis{1.0, 0.0, 0.0};
inline constexpr vector3 yAxis{0.0, 1.0, 0.0};
inline constexpr vector3 zAxis{0.0, 0.0, 1.0};
inline constexpr vector3 negXAxis{-1.0, 0.0, 0.0};
inline constexpr vector3 negYAxis{0.0, -1.0, 0.0};
inline constexpr vector3 negZAxis{0.0, 0.0, -1.0};
inline constexpr vector3 origin{0.0, 0.0, 0.0};
// The result of failed operations that yield a point.
inline constexpr vector3 invalidPoint{KZ::unsetValue, KZ::unsetValue, KZ::unsetValue};
// The direction of a line before it is set.
inline constexpr vector3 invalidDirection{KZ::unsetValue, KZ::unsetValue, KZ::unsetValue};

// (-v) normalised.
vector3 oppositeUnit(const vector3& v);
// Inline: the circle searches take it for every point at hundreds of centres.
inline double distance(const vector3& a, const vector3& b) {
    const vector3 d = a - b;
    return std::sqrt(dot(d, d));
}
vector3 midpoint(const vector3& a, const vector3& b);
// a x b, not normalised.
vector3 cross(const vector3& a, const vector3& b);
// a x b normalised: parallel or zero inputs give three NaN.
vector3 unitCross(const vector3& a, const vector3& b);
// The angle in radians between two unit vectors, accurate near 0 and pi;
// NaN for a non-finite component.
double angleBetweenUnits(const vector3& a, const vector3& b);
// As angleBetweenUnits after normalising both vectors.
double angleBetween(const vector3& a, const vector3& b);

}  // namespace XYZ
