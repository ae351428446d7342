/*
 * Implements the matrix3 operations: building from rows, axis-angle rotation, determinant, inverse
 * by cofactors, composition, and products with vectors. All of them use the (row, column) accessor
 * over column-major storage. The rigid motions in rigid_transform.cpp are composed through
 * followedBy and applied through multiply.
 */
#include "foundation/matrix3.h"

#include <cmath>

namespace XYZ {

matrix3 matrix3::fromRows(const vector3& a, const vector3& b, const vector3& c) {
    // The constructor takes elements by columns, so column 0 is (a.x, b.x, c.x), which puts a in
    // row 0.
    return matrix3(a.x, b.x, c.x, a.y, b.y, c.y, a.z, b.z, c.z);
}

void matrix3::setRotation(const vector3& axis, double angle, double scale) {
    // Rodrigues' rotation formula with k = 1 - cos. Example: axis (0, 0, 1) and angle pi/2 give c
    // = 0, s = 1 and k = 1, so the rows are (0, -1, 0), (1, 0, 0) and (0, 0, 1), which carries the
    // x axis onto the y axis. An axis that is not unit length gives a matrix that is not a
    // rotation.
    const double c = std::cos(angle), s = std::sin(angle), k = 1.0 - c;
    const double x = axis.x, y = axis.y, z = axis.z;
    *this = fromRows({x * x * k + c, x * y * k - z * s, x * z * k + y * s},
                     {x * y * k + z * s, y * y * k + c, y * z * k - x * s},
                     {x * z * k - y * s, y * z * k + x * s, z * z * k + c});
    // The result is scale times the rotation, so its determinant is scale cubed times 1.
    for (double& element : m) element *= scale;
}

double matrix3::determinant() const {
    const matrix3& a = *this;
    // Cofactor expansion down column 0.
    return a(0, 0) * (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) - a(1, 0) * (a(0, 1) * a(2, 2) - a(0, 2) * a(2, 1)) +
           a(2, 0) * (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1));
}

matrix3 matrix3::inverse() const {
    const double det = determinant();
    // Only an exactly zero determinant is caught; a nearly singular matrix is still divided
    // through.
    if (det == 0.0) return zeroMatrix;
    const matrix3& a = *this;
    matrix3 r;
    // Each element is a transposed cofactor (the adjugate) divided by the determinant.
    r(0, 0) = (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) / det;
    r(0, 1) = (a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2)) / det;
    r(0, 2) = (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) / det;
    r(1, 0) = (a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2)) / det;
    r(1, 1) = (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) / det;
    r(1, 2) = (a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2)) / det;
    r(2, 0) = (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0)) / det;
    r(2, 1) = (a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1)) / det;
    r(2, 2) = (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) / det;
    return r;
}

matrix3 matrix3::followedBy(const matrix3& b) const {
    matrix3 r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            r(row, col) = b(row, 0) * (*this)(0, col) + b(row, 1) * (*this)(1, col) + b(row, 2) * (*this)(2, col);
    return r;
}

vector3 multiply(const matrix3& M, const vector3& v) {
    return {M(0, 0) * v.x + M(0, 1) * v.y + M(0, 2) * v.z, M(1, 0) * v.x + M(1, 1) * v.y + M(1, 2) * v.z,
            M(2, 0) * v.x + M(2, 1) * v.y + M(2, 2) * v.z};
}

// The vector-first order computes the same M v, not the row-vector product v M.
vector3 multiply(const vector3& v, const matrix3& M) {
    return multiply(M, v);
}

vector3 multiplyUnit(const matrix3& M, const vector3& v) {
    return multiply(M, v).unit();
}

// Like the matching multiply overload, this takes M v, not v M.
vector3 multiplyUnit(const vector3& v, const matrix3& M) {
    return multiply(M, v).unit();
}

}  // namespace XYZ
