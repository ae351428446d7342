#pragma once
// The 3 by 3 matrix of the geometry namespace XYZ, applied to a vector as M v.

#include "foundation/vector3.h"

namespace XYZ {

struct matrix3 {
    // Held by columns: element (row r, column c) is m[3 c + r].
    double m[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};

    constexpr matrix3() = default;
    // Nine elements by columns.
    constexpr matrix3(double c0r0, double c0r1, double c0r2, double c1r0, double c1r1, double c1r2, double c2r0,
                      double c2r1, double c2r2)
        : m{c0r0, c0r1, c0r2, c1r0, c1r1, c1r2, c2r0, c2r1, c2r2} {}

    // The matrix whose rows are a, b and c, so that M v = (a.v, b.v, c.v).
    static matrix3 fromRows(const vector3& a, const vector3& b, const vector3& c);

    constexpr double operator()(int row, int column) const { return m[3 * column + row]; }
    double& operator()(int row, int column) { return m[3 * column + row]; }

    // The right-handed rotation by `angle` about `axis` (used as given, not
    // normalised), every element multiplied by `scale`.
    void setRotation(const vector3& axis, double angle, double scale = 1.0);

    double determinant() const;
    // The inverse by cofactors; a matrix whose determinant is exactly 0 gives zeroMatrix.
    matrix3 inverse() const;
    // B times this: the matrix that applies this one first and B second.
    matrix3 followedBy(const matrix3& b) const;
};

inline constexpr matrix3 identityMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
inline constexpr matrix3 zeroMatrix{0, 0, 0, 0, 0, 0, 0, 0, 0};
inline constexpr matrix3 invalidMatrix{KZ::unsetValue, KZ::unsetValue, KZ::unsetValue, KZ::unsetValue, KZ::unsetValue,
                                       KZ::unsetValue, KZ::unsetValue, KZ::unsetValue, KZ::unsetValue};

// M times v, in either argument order.
vector3 multiply(const vector3& v, const matrix3& M);
vector3 multiply(const matrix3& M, const vector3& v);
// M times v, normalised, in either argument order.
vector3 multiplyUnit(const vector3& v, const matrix3& M);
vector3 multiplyUnit(const matrix3& M, const vector3& v);

}  // namespace XYZ
