#pragma once
// A rigid motion: p maps to R p + t.

#include "foundation/matrix3.h"
#include "foundation/vector3.h"

#include <vector>

namespace XYZ {

class pointSet;

inline constexpr vector3 invalidTranslation{KZ::unsetValue, KZ::unsetValue, KZ::unsetValue};

struct rigidTransform {
    matrix3 rotation = identityMatrix;
    vector3 translation = origin;

    constexpr rigidTransform() = default;
    // A pure translation.
    constexpr explicit rigidTransform(const vector3& t) : translation(t) {}
    constexpr rigidTransform(const matrix3& r, const vector3& t) : rotation(r), translation(t) {}

    // The first rotation element and the three translation components are finite.
    bool isValid() const;
    vector3 apply(const vector3& p) const;
    // Replaces p by R p + t and returns a copy of it.
    vector3 applyInPlace(vector3& p) const;
    // Rotation R^-1, translation -R^-1 t; a singular rotation gives the zero
    // rotation and zero translation.
    rigidTransform inverse() const;
    // sqrt of the mean of |target_i - (R source_i + t)|^2 over the points both sets
    // have; the weights are ignored; NaN for empty sets.
    double rmsResidual(const pointSet& source, const pointSet& target, const std::vector<double>& weights = {}) const;

    // Replaces this with the weighted best rotation and translation (no scaling, no
    // mirroring) carrying `source` onto `target`. The fit ends not-set when the
    // sets differ in size or hold 2 points or fewer, when the decomposition fails,
    // when limit1^2 or limit2^2 exceeds the first or second singular value, or when
    // the rotation found is not proper. Weights count for the cross-covariance only
    // when there are exactly as many as points, for the centroids when there are
    // at least as many.
    void fitPoints(const pointSet& source, const pointSet& target, const std::vector<double>& weights = {},
                   double limit1 = 0.0, double limit2 = 0.0);
};

inline constexpr rigidTransform invalidTransform{invalidMatrix, invalidTranslation};

// The transform that applies `first`, then `second`.
rigidTransform composeTransforms(const rigidTransform& first, const rigidTransform& second);

}  // namespace XYZ
