/*
 * Applies, inverts and composes rigid motions, measures their residuals, and fits one between two
 * matched point sets. The fit forms weighted centroids and a cross-covariance matrix and takes its
 * singular value decomposition. It corrects a mirror image and builds the motion through
 * composeTransforms: move the source centroid to the origin, rotate, then move to the target
 * centroid. Every failed step leaves the transform in the not-set state.
 */
#include "foundation/rigid_transform.h"

#include "foundation/point_set.h"
#include "foundation/svd.h"

#include <algorithm>
#include <cmath>

namespace XYZ {

bool rigidTransform::isValid() const {
    // Only rotation element 0 and the translation are tested; fitPoints marks a not-set result
    // through exactly those values.
    return isFinite(rotation.m[0]) && translation.isValid();
}

vector3 rigidTransform::apply(const vector3& p) const {
    return multiply(rotation, p) + translation;
}

vector3 rigidTransform::applyInPlace(vector3& p) const {
    p = apply(p);
    return p;
}

rigidTransform rigidTransform::inverse() const {
    // Translate by -t, then apply R^-1, so p maps to R^-1 (p - t). A singular R gives the zero
    // matrix, which also zeroes the translation.
    return composeTransforms(rigidTransform(-translation), rigidTransform(rotation.inverse(), origin));
}

double rigidTransform::rmsResidual(const pointSet& source, const pointSet& target,
                                   const std::vector<double>& /*weights*/) const {
    // Only the pairs present in both sets are compared.
    const std::size_t n = std::min(source.size(), target.size());
    if (n == 0) return KZ::unsetValue;
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const vector3 d = target[i] - apply(source[i]);
        sum += dot(d, d);
    }
    return std::sqrt(sum / static_cast<double>(n));
}

void rigidTransform::fitPoints(const pointSet& source, const pointSet& target, const std::vector<double>& weights,
                               double limit1, double limit2) {
    // Marking the transform not set first means every early return below leaves it that way.
    rotation.m[0] = KZ::unsetValue;
    translation.x = KZ::unsetValue;
    const std::size_t n = source.size();
    if (n != target.size() || n <= 2) return;

    const std::vector<double> noWeights;
    const std::vector<double>& centroidWeights = weights.size() >= n ? weights : noWeights;
    // Covariance weights need exactly one weight per point; the centroids accept more.
    const bool weightedCovariance = weights.size() == n;
    const vector3 cs = source.centroid(centroidWeights);
    const vector3 ct = target.centroid(centroidWeights);

    KZ::ref_matrix h(3, 3);
    // h is the sum over i of w a b^T, with a the centred source point and b the centred target
    // point.
    for (std::size_t i = 0; i < n; ++i) {
        const vector3 a = source[i] - cs;
        const vector3 b = target[i] - ct;
        const double w = weightedCovariance ? weights[i] : 1.0;
        const double av[3] = {a.x, a.y, a.z};
        const double bv[3] = {b.x, b.y, b.z};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) h(r, c) += w * av[r] * bv[c];
    }

    const KZ::svd_decomposition svd(h);
    if (!svd.result().is_okay()) return;
    const std::vector<double>& s = svd.s();
    // With the default limits of 0 this test never rejects, since 0 is never greater than a
    // magnitude.
    if (limit1 * limit1 > std::fabs(s[0]) || limit2 * limit2 > std::fabs(s[1])) return;

    // The third factor turns a mirror image into the nearest proper rotation.
    const KZ::ref_matrix& U = svd.U();
    const KZ::ref_matrix& V = svd.V();
    // The product of the two determinants is +1 or -1 for orthogonal factors; -1 flips the third
    // axis so the result is a rotation and not a mirror image.
    const double d[3] = {1.0, 1.0, U.determinant() * V.determinant()};
    matrix3 r;
    // r = V D U^T, built element by element.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            r(row, col) = V(row, 0) * d[0] * U(col, 0) + V(row, 1) * d[1] * U(col, 1) + V(row, 2) * d[2] * U(col, 2);
    // The negated comparison also rejects a NaN determinant.
    if (!(r.determinant() >= 0.9)) return;

    *this = composeTransforms(rigidTransform(-cs), rigidTransform(r, ct));
}

rigidTransform composeTransforms(const rigidTransform& first, const rigidTransform& second) {
    // The rotation is R2 R1 and the translation is R2 t1 + t2. Example: first a shift by (1, 0,
    // 0), then a quarter turn about z with no shift, gives translation (0, 1, 0).
    return {first.rotation.followedBy(second.rotation),
            multiply(second.rotation, first.translation) + second.translation};
}

}  // namespace XYZ
