// The pose of a tracked body fitted from its measured markers.

#include "tracker/tracked_body.h"
#include "foundation/matrix3.h"
#include "tests/foundation/geometry_expectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using quarn::test::allNan;
using quarn::test::expectNear;
using XYZ::vector3;

// The markers are exact synthetic points, so the residual and the recovered pose match to this
// bound.
constexpr double tolerance = 1e-9;

// A probe-like body: four markers on its head, the tip 100 mm below.
class TrackedBodyFit : public ::testing::Test {
protected:
    // Arrangement 3 reports both axes. must_see 3 asks for at least three matched markers, as the
    // refusal test below shows.
    void SetUp() override {
        body.arrangement = 3;
        body.must_see = 3;
        body.reference_point = {0.0, 0.0, -0.1};
        body.axes[0] = XYZ::xAxis;
        body.axes[1] = XYZ::yAxis;
        body.marker_XYZs = {{0.03, 0, 0}, {0, 0.05, 0}, {-0.04, 0, 0.01}, {0, -0.02, 0.02}};
        // With this matrix, multiply(p, rotation) turns the x axis into y and the y axis into
        // negative x, as the expectations below show.
        rotation.setRotation(XYZ::zAxis, std::acos(-1.0) / 2, 1.0);  // a quarter turn about Z
    }
    // The markers as the tracker sees them after the rotation and a translation.
    std::vector<vector3> measured() const {
        std::vector<vector3> points;
        // Each layout marker is rotated, then shifted, giving the tracker's view of the same rigid
        // body.
        for (const vector3& p : body.marker_XYZs) points.push_back(XYZ::multiply(p, rotation) + translation);
        return points;
    }

    KZ::tracked_body body;
    XYZ::matrix3 rotation;
    vector3 translation{0.5, -0.2, 1.5};
};

TEST_F(TrackedBodyFit, FindsThePoseOfTheReferencePointAndAxes) {
    vector3 position, u, v;
    // An exact fit has zero error, and the tip is the translation plus the rotated reference
    // point: (0.5,-0.2,1.5) + (0,0,-0.1) = (0.5,-0.2,1.4).
    const double error = body.fit_pose(position, u, v, body.marker_XYZs, measured(), {});
    EXPECT_NEAR(error, 0.0, 1e-9);
    expectNear(position, {0.5, -0.2, 1.4}, tolerance, "tip");
    expectNear(body.fitted_reference_point, position, tolerance, "stored tip");
    expectNear(u, XYZ::yAxis, tolerance, "u");
    expectNear(v, XYZ::negXAxis, tolerance, "v");
    // fit_pose also stores its result on the body: the fitted reference point and a valid pose.
    EXPECT_TRUE(body.pose.isValid());
}

TEST_F(TrackedBodyFit, ArrangementChoosesTheAxesReported) {
    const struct {
        int arrangement;
        bool hasU;
        bool hasV;
    } cases[] = {{1, false, false}, {2, true, false}, {3, true, true}, {4, true, true}, {5, false, false}};
    for (const auto& c : cases) {
        body.arrangement = c.arrangement;
        vector3 position, u, v;
        body.fit_pose(position, u, v, body.marker_XYZs, measured(), {});
        EXPECT_TRUE(position.isValid()) << c.arrangement;
        EXPECT_EQ(u.isValid(), c.hasU) << c.arrangement;
        EXPECT_EQ(v.isValid(), c.hasV) << c.arrangement;
    }
}

// Two refusals leave the outputs as they were and return NaN: fewer markers seen than must_see,
// and a measured list whose length differs from the layout's. The first also leaves the pose
// invalid.
TEST_F(TrackedBodyFit, TooFewOrUnmatchedMarkersLeaveTheOutputsUntouched) {
    const vector3 untouched{7, 8, 9};
    std::vector<vector3> seen = measured();
    seen.pop_back();
    std::vector<vector3> layout = body.marker_XYZs;
    layout.pop_back();

    body.must_see = 4;
    vector3 position = untouched, u = untouched, v = untouched;
    EXPECT_TRUE(std::isnan(body.fit_pose(position, u, v, layout, seen, {}))) << "3 seen, 4 needed";
    EXPECT_EQ(position, untouched);
    EXPECT_EQ(u, untouched);
    EXPECT_EQ(v, untouched);
    EXPECT_FALSE(body.pose.isValid());

    // With no minimum, the mismatch between four layout markers and three measured ones is what
    // refuses the fit.
    body.must_see = 0;
    EXPECT_TRUE(std::isnan(body.fit_pose(position, u, v, body.marker_XYZs, seen, {}))) << "4 known, 3 seen";
    EXPECT_EQ(position, untouched);
}

// Unlike the refusals above, a fit attempted on only two matched markers fails and writes NaN into
// every output.
TEST_F(TrackedBodyFit, AFailedFitGivesNaNOutputs) {
    body.must_see = 0;
    const std::vector<vector3> all = measured();
    const std::vector<vector3> two(all.begin(), all.begin() + 2);
    const std::vector<vector3> layout(body.marker_XYZs.begin(), body.marker_XYZs.begin() + 2);
    vector3 position, u, v;
    EXPECT_TRUE(std::isnan(body.fit_pose(position, u, v, layout, two, {})));
    EXPECT_TRUE(allNan(position));
    EXPECT_TRUE(allNan(u));
    EXPECT_TRUE(allNan(v));
}

TEST(TrackedBody, LayoutResizesBothMarkerLists) {
    KZ::tracked_body body;
    body.marker_ids = {21};
    body.marker_XYZs = {{0.001, 0.002, 0.003}};
    // The middle argument, 4, is the marker count. Both lists grow to four and keep their existing
    // entries; new ids are padded with 0 and new positions with NaN.
    body.set_layout(3, 4, 3);
    EXPECT_EQ(body.arrangement, 3);
    EXPECT_EQ(body.must_see, 3);
    EXPECT_EQ(body.marker_ids, (std::vector<int>{21, 0, 0, 0}));
    EXPECT_EQ(body.marker_xyz(0), (vector3{0.001, 0.002, 0.003}));
    EXPECT_TRUE(allNan(body.marker_xyz(3)));
    // marker_xyz answers NaN for any slot outside the list, below it as well as above.
    EXPECT_TRUE(allNan(body.marker_xyz(4))) << "out of range";
    EXPECT_TRUE(allNan(body.marker_xyz(-1)));

    body.name = "QuarnW01";
    body.clear();
    EXPECT_TRUE(body.name.empty());
    EXPECT_TRUE(body.marker_ids.empty());
    EXPECT_TRUE(body.marker_XYZs.empty());
}

}  // namespace
