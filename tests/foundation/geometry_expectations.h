#pragma once
// Near-equality checks shared by every test that compares points, directions or
// matrices: one coordinate at a time, so a failure names the coordinate that is off.

#include "foundation/matrix3.h"
#include "foundation/vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace quarn::test {

// Each coordinate within `tolerance`; `what` names the vector in a failure.
inline void expectNear(const XYZ::vector3& actual, const XYZ::vector3& expected, double tolerance = 1e-12,
                       const std::string& what = {}) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Each of the nine elements within `tolerance`.
inline void expectNear(const XYZ::matrix3& actual, const XYZ::matrix3& expected, double tolerance = 1e-12) {
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

// Every coordinate is NaN, as in an unset point or direction.
inline bool allNan(const XYZ::vector3& v) {
    return std::isnan(v.x) && std::isnan(v.y) && std::isnan(v.z);
}

}  // namespace quarn::test
