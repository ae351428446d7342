/*
 * Tests the circle type: building it from a centre, normal and radius, its parameters, closest
 * points, copies and transforms, and fitting it to 3D points. arcPoints makes exact or noisy
 * points on tilted arcs. Exact points must give back the generating circle. Noisy points are
 * compared with referenceFit, a separate least-squares circle found by the Kasa solution and then
 * Gauss-Newton. The cost function and centerOfPointSet, which falls back to the centroid, are also
 * checked, along with the NaN and invalid results for unusable input.
 */
#include "foundation/curves.h"

#include "foundation/box.h"
#include "foundation/point_set.h"
#include "foundation/rigid_transform.h"

#include "tests/foundation/geometry_expectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using quarn::test::expectNear;
using XYZ::circle;
using XYZ::vector3;
const double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Circle, ConstructionFromCentreNormalAndRadius) {
    struct Case {
        vector3 normal;
        double radius;
        vector3 a, b;
    };
    // The radius 0 case gives zero semi-axes while the centre stays as given.
    const Case cases[] = {
        {{1, 0, 0}, 2, {0, 0, 2}, {0, -2, 0}},  // normal along X: the Y axis takes over
        {{0, 0, 1}, 1, {0, 1, 0}, {-1, 0, 0}},
        {{0, 0, 1}, 0, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const circle made({1, 2, 3}, c.normal, c.radius);
        EXPECT_EQ(made.center(), vector3(1, 2, 3));
        expectNear(made.semiAxisA(), c.a);
        expectNear(made.semiAxisB(), c.b);
    }
    // For a tilted normal, the two semi-axes are perpendicular, and their cross product points
    // along the normal, so a, b and the normal form a right-handed set.
    const circle tilted({0, 0, 0}, vector3(1, 1, 1).unit(), 0.5);
    EXPECT_NEAR(tilted.radius(), 0.5, 1e-15);
    EXPECT_NEAR(XYZ::dot(tilted.semiAxisA(), tilted.semiAxisB()), 0.0, 1e-15);
    expectNear(XYZ::unitCross(tilted.semiAxisA(), tilted.semiAxisB()), vector3(1, 1, 1).unit());
}

TEST(Circle, ParametersPointsAndFoci) {
    const circle c({1, 2, 3}, {0, 0, 1}, 2);  // a = (0, 2, 0), b = (-2, 0, 0)
    // The centre has no direction, so its parameter is 0.
    EXPECT_EQ(c.parameterOf(c.center()), 0.0);
    EXPECT_DOUBLE_EQ(c.parameterOf(c.center() + c.semiAxisB()), KZ::halfPi);
    EXPECT_DOUBLE_EQ(c.parameterOf(c.center() - c.semiAxisA()), KZ::pi);
    EXPECT_DOUBLE_EQ(c.parameterOf(c.center() - c.semiAxisB()), 3 * KZ::halfPi);

    struct Wrap {
        double t, expected;
    };
    // wrapParameter maps into [0, 2π] and leaves 2π itself unchanged. For example, 7 becomes 7 −
    // 2π ≈ 0.717, and −13 becomes −13 + 6π ≈ 5.85.
    const Wrap wraps[] = {
        {-0.5, KZ::twoPi - 0.5}, {KZ::twoPi, KZ::twoPi}, {7, 7 - KZ::twoPi}, {1, 1}, {-13, -13 + 3 * KZ::twoPi}};
    for (const Wrap& w : wraps) EXPECT_NEAR(c.wrapParameter(w.t), w.expected, 1e-14) << w.t;

    // pointAt also accepts parameters beyond 2π, which land on the same point as the wrapped
    // value.
    expectNear(c.pointAt(KZ::halfPi + KZ::twoPi), c.center() + c.semiAxisB());
    // The closest point lies on the circle towards p; a point above the plane
    // keeps its height as the distance's other leg.
    const vector3 p(1, 7, 6);
    // The in-plane offset of p from the centre (1, 2, 3) is (0, 5, 0), so the closest point is the
    // centre plus 2·(0, 1, 0), which is (1, 4, 3). The legs of the distance are 5 − 2 = 3 within
    // the plane and a height of 6 − 3 = 3.
    expectNear(c.closestPoint(p), {1, 4, 3});
    EXPECT_NEAR(c.distanceTo(p), std::hypot(3.0, 3.0), 1e-12);

    // A circle's two foci coincide with its centre.
    expectNear(c.focus1(), c.center());
    expectNear(c.focus2(), c.center());
    EXPECT_TRUE(c.isClosed());
    EXPECT_EQ(c.minParameter(), 0.0);
    EXPECT_EQ(c.maxParameter(), KZ::twoPi);
}

TEST(Circle, CopyCentreAndRadiusDropsTheOrientation) {
    const circle upright({0.5, 1, -2}, {1, 0, 0}, 0.3);  // in the YZ plane
    // The copy rebuilds its axes along X and Y with length 0.3, whatever the source's plane was.
    const circle copy = circle::copyCenterAndRadius(upright);
    EXPECT_EQ(copy.center(), upright.center());
    expectNear(copy.semiAxisA(), {0.3, 0, 0}, 1e-15);
    expectNear(copy.semiAxisB(), {0, 0.3, 0}, 1e-15);

    // Plain copies and assignment keep the orientation.
    const circle plain = upright;
    EXPECT_EQ(plain.semiAxisA(), upright.semiAxisA());
    circle assigned;
    assigned = upright;
    EXPECT_EQ(assigned.semiAxisB(), upright.semiAxisB());
}

TEST(Circle, TransformMovesTheCentreAndTurnsTheAxes) {
    circle c({1, 0, 0}, {0, 0, 1}, 1);
    XYZ::matrix3 quarter;
    quarter.setRotation(XYZ::zAxis, KZ::halfPi);
    // A quarter turn about Z maps the centre (1, 0, 0) to (0, 1, 0), and the shift adds 5 in Z.
    // The axes turn too: a = (0, 1, 0) goes to (−1, 0, 0), and b = (−1, 0, 0) goes to (0, −1, 0).
    c.transform(XYZ::rigidTransform(quarter, {0, 0, 5}));
    expectNear(c.center(), {0, 1, 5});
    expectNear(c.semiAxisA(), {-1, 0, 0});
    expectNear(c.semiAxisB(), {0, -1, 0});
    // setRadius rescales both semi-axes, so b's length follows the new radius.
    c.setRadius(3);
    EXPECT_DOUBLE_EQ(c.radius(), 3.0);
    EXPECT_DOUBLE_EQ(c.semiAxisB().length(), 3.0);
}

// Points on an arc of the circle (centre, normal, radius) starting at angle
// `from`, each pushed off the circle by `noise` (radially and along the normal).
XYZ::pointSet arcPoints(const vector3& centre, const vector3& normal, double radius, double arc, int count,
                        double noise = 0.0, unsigned seed = 1) {
    // u and v form an orthonormal basis of the circle's plane. The helper vector (0.3, 0.4, 0.5)
    // is not parallel to any normal these tests use.
    const vector3 u = XYZ::unitCross(normal, {0.3, 0.4, 0.5});
    const vector3 v = XYZ::unitCross(normal, u);
    std::mt19937 random(seed);
    // normal_distribution needs a positive sigma, so 1.0 is used when noise is 0; no sample is
    // drawn in that case.
    std::normal_distribution<double> gauss(0.0, noise > 0 ? noise : 1.0);
    XYZ::pointSet points;
    const bool full = arc >= KZ::twoPi;
    for (int i = 0; i < count; ++i) {
        // A full circle steps by arc/count so the last point does not repeat the first. A partial
        // arc steps by arc/(count − 1) so both ends are included. Every arc starts at 0.4 rad.
        const double t = 0.4 + arc * i / (full ? count : count - 1);
        const double r = radius + (noise > 0 ? gauss(random) : 0.0);
        const double h = noise > 0 ? gauss(random) : 0.0;
        points.push_back(centre + (r * std::cos(t)) * u + (r * std::sin(t)) * v + h * normal);
    }
    return points;
}

struct FitCase {
    double radius;
    double arcDegrees;
    int count;
};

// Radii from 0.02 to 0.35, arcs from 90° to a full circle, and 8 to 150 points per arc.
const FitCase fitCases[] = {
    {0.02, 360, 8}, {0.02, 90, 30}, {0.311, 360, 150}, {0.311, 180, 60},
    {0.35, 90, 40}, {0.35, 360, 8}, {0.1, 120, 25},    {0.25, 270, 100},
};

TEST(CircleFit, ExactPointsOfTiltedCircles) {
    const vector3 centre(0.4, -0.7, 0.9);
    const vector3 normal = vector3(0.2, -0.6, 0.75).unit();
    for (const FitCase& c : fitCases) {
        const XYZ::pointSet points = arcPoints(centre, normal, c.radius, c.arcDegrees * KZ::radiansPerDegree, c.count);
        circle fitted;
        fitted.fit(points);
        ASSERT_TRUE(fitted.isValid());
        // The tolerance scales with the radius: 2e-7 for the 0.02 circle and about 3.1e-6 for the
        // 0.311 one.
        const double tolerance = 1e-5 * c.radius;
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " arc " << c.arcDegrees);
        EXPECT_NEAR(XYZ::distance(fitted.center(), centre), 0.0, tolerance);
        EXPECT_NEAR(fitted.radius(), c.radius, tolerance);
        // fabs is used because the fitted normal may point either way along the true one.
        EXPECT_NEAR(std::fabs(XYZ::dot(XYZ::unitCross(fitted.semiAxisA(), fitted.semiAxisB()), normal)), 1.0, 1e-9);
        EXPECT_LT(fitted.rmsError(points), tolerance);
    }
}

// An independent reference: the geometric least-squares circle of the points
// projected onto the plane (centre, normal), by Gauss-Newton from the algebraic
// (Kasa) circle. The fit minimises the same spread of distances in its own plane.
struct ReferenceCircle {
    vector3 centre;
    double radius;
};

// Cofactor expansion along the first row.
double determinant3(const double m[3][3]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Solves m x = r by Cramer's rule.
void solve3(const double m[3][3], const double r[3], double x[3]) {
    const double d = determinant3(m);
    for (int k = 0; k < 3; ++k) {
        double mk[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) mk[i][j] = j == k ? r[i] : m[i][j];
        x[k] = determinant3(mk) / d;
    }
}

ReferenceCircle referenceFit(const XYZ::pointSet& points, const vector3& planePoint, const vector3& normal) {
    const vector3 u = XYZ::unitCross(normal, {1, 2, 3});
    const vector3 v = XYZ::unitCross(normal, u);
    std::vector<double> xs, ys;
    for (const vector3& p : points) {
        xs.push_back(XYZ::dot(p - planePoint, u));
        ys.push_back(XYZ::dot(p - planePoint, v));
    }
    // Kasa: x^2 + y^2 + D x + E y + F = 0 in the least-squares sense.
    double m[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, r[3] = {0, 0, 0}, def[3];
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const double row[3] = {xs[i], ys[i], 1.0};
        const double rhs = -(xs[i] * xs[i] + ys[i] * ys[i]);
        for (int a = 0; a < 3; ++a) {
            r[a] += row[a] * rhs;
            for (int b = 0; b < 3; ++b) m[a][b] += row[a] * row[b];
        }
    }
    solve3(m, r, def);
    // From the Kasa coefficients, the centre is (−D/2, −E/2) and the radius is sqrt(a² + b² − F).
    double a = -def[0] / 2, b = -def[1] / 2, radius = std::sqrt(a * a + b * b - def[2]);
    // Gauss-Newton on the residuals |(x, y) - (a, b)| - radius.
    for (int iteration = 0; iteration < 50; ++iteration) {
        double jtj[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, jtr[3] = {0, 0, 0}, step[3];
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const double dx = xs[i] - a, dy = ys[i] - b, d = std::hypot(dx, dy);
            // Partial derivatives of the residual d − radius with respect to a, b and radius.
            const double j[3] = {-dx / d, -dy / d, -1.0};
            const double residual = d - radius;
            for (int p = 0; p < 3; ++p) {
                // Accumulates −Jᵀr, so solving JᵀJ·step = −Jᵀr gives the Gauss-Newton step.
                jtr[p] -= j[p] * residual;
                for (int q = 0; q < 3; ++q) jtj[p][q] += j[p] * j[q];
            }
        }
        solve3(jtj, jtr, step);
        a += step[0];
        b += step[1];
        radius += step[2];
    }
    // The plane coordinates (a, b) are mapped back to 3D through u and v.
    return {planePoint + a * u + b * v, radius};
}

TEST(CircleFit, NoisyPointsOfTiltedCircles) {
    const vector3 centre(-0.2, 0.5, 0.3);
    const vector3 normal = vector3(-0.5, 0.1, 0.85).unit();
    const double noise = 0.0002;
    unsigned seed = 11;
    for (const FitCase& c : fitCases) {
        const XYZ::pointSet points =
            arcPoints(centre, normal, c.radius, c.arcDegrees * KZ::radiansPerDegree, c.count, noise, ++seed);
        circle fitted;
        fitted.fit(points);
        ASSERT_TRUE(fitted.isValid());
        // In the fitted plane the fit must find the least-squares circle; the plane
        // itself may tilt a little with the noise.
        const vector3 fittedNormal = XYZ::unitCross(fitted.semiAxisA(), fitted.semiAxisB());
        // The reference works in the fitted plane, so any tilt of the plane caused by noise does
        // not count against the in-plane fit.
        const ReferenceCircle reference = referenceFit(points, fitted.center(), fittedNormal);
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " arc " << c.arcDegrees);
        EXPECT_LT(XYZ::distance(fitted.center(), reference.centre), 2e-5);
        EXPECT_NEAR(fitted.radius(), reference.radius, 2e-5);
        EXPECT_LT(XYZ::distance(fitted.center(), centre), 0.001);
        EXPECT_NEAR(fitted.radius(), c.radius, 0.001);
        // Each point is pushed radially and along the normal, each with sigma equal to noise, so
        // the expected RMS distance is about √2·noise.
        EXPECT_NEAR(fitted.rmsError(points), noise * std::sqrt(2.0), noise);
    }
}

TEST(CircleFit, TooFewOrNanPointsAreInvalid) {
    const XYZ::pointSet sets[] = {
        {},
        {{0, 0, 0}, {1, 0, 0}},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {nan, nan, nan}},
        {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}},  // collinear: no plane
    };
    for (const XYZ::pointSet& points : sets) {
        // The circle starts valid, so an invalid result shows that fit replaced it rather than
        // keeping the old circle.
        circle fitted({0, 0, 0}, {0, 0, 1}, 1);
        fitted.fit(points);
        EXPECT_FALSE(fitted.isValid()) << points.size();
    }
    // The RMS error over no points is NaN.
    EXPECT_TRUE(std::isnan(circle().rmsError({})));
}

TEST(CircleFit, CostIsTheSpreadOfDistances) {
    const XYZ::pointSet points{{1, 0, 0}, {0, 3, 0}, {-2, 0, 0}};
    // The parameters are offsets along the normalised axes, so {0, 1} moves the centre to (0, 0,
    // 1).
    const XYZ::errorFunction cost(points, {0, 0, 0}, {2, 0, 0}, {0, 0, 5});  // axes normalised
    // Distances 1, 3, 2 from the origin: mean 2, spread sqrt(2/3).
    EXPECT_DOUBLE_EQ(cost.value({0, 0}), std::sqrt(2.0 / 3.0));
    // From (0, 0, 1): distances sqrt 2, sqrt 10, sqrt 5.
    const double d[] = {std::sqrt(2.0), std::sqrt(10.0), std::sqrt(5.0)};
    const double mean = (d[0] + d[1] + d[2]) / 3;
    const double spread =
        std::sqrt(((d[0] - mean) * (d[0] - mean) + (d[1] - mean) * (d[1] - mean) + (d[2] - mean) * (d[2] - mean)) / 3);
    EXPECT_NEAR(cost.value({0, 1}), spread, 1e-15);
    const XYZ::pointSet none;
    // With no points the spread is NaN.
    EXPECT_TRUE(std::isnan(XYZ::errorFunction(none, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}).value({0, 0})));
}

TEST(CenterOfPointSet, CircleOrCentroid) {
    const vector3 centre(0.1, 0.2, 0.3);
    const XYZ::pointSet wheel = arcPoints(centre, {0, 1, 0}, 0.311, KZ::pi, 20);
    vector3 found;
    // The arc of radius 0.311 spreads more than the minimum of 0.05, so the circle fit finds the
    // centre.
    const double error = XYZ::centerOfPointSet(found, wheel, 0.05);
    EXPECT_LT(XYZ::distance(found, centre), 1e-5);
    EXPECT_LT(error, 1e-5);

    // Spread less than the minimum: the centroid, with the box-based error.
    const double error2 = XYZ::centerOfPointSet(found, wheel, 10.0);
    expectNear(found, wheel.centroid());
    const double diagonal = XYZ::box::fromPoints(wheel).diagonal().length();
    // In the fallback, the error is the box diagonal divided by 2√2.
    EXPECT_DOUBLE_EQ(error2, diagonal / (2 * std::sqrt(2.0)));

    const XYZ::pointSet three{{0, 0, 0}, {2, 0, 0}, {0, 2, 1}};
    // The box of the three points spans 2, 2 and 1, so its diagonal is 3 and the error is 3/(2√2).
    // The result is still the centroid even with a minimum of 0.
    EXPECT_DOUBLE_EQ(XYZ::centerOfPointSet(found, three, 0.0), 3.0 / (2 * std::sqrt(2.0)));
    expectNear(found, {2.0 / 3, 2.0 / 3, 1.0 / 3});

    vector3 untouched(7, 7, 7);
    // An empty set gives NaN and leaves `untouched` as it was.
    EXPECT_TRUE(std::isnan(XYZ::centerOfPointSet(untouched, {}, 0.0)));
    EXPECT_EQ(untouched, vector3(7, 7, 7));
}

}  // namespace
