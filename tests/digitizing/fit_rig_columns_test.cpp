/*
 * Checks that fitRigColumns turns a saddle trace and a head-tube top into the four column settings
 * of the fit rig: seat and handlebar positions, and seat and handlebar heights. The test is
 * table-driven, and every case compares all four fields to within 1e-9. The cases cover no
 * measurement, traces too short or unset, values inside the columns' travel, values beyond it in
 * both directions, and a head-tube top with only its height set.
 */
#include "digitizing/fit_rig_columns.h"

#include <gtest/gtest.h>

#include <limits>

namespace quarn {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A two-point saddle trace whose box centre is (x, 0, z).
XYZ::pointSet saddleAround(double x, double z) {
    // The two points differ by ±0.1 in x and ±0.01 in z, so their box centre is (x, 0, z) for any
    // x and z. Two points are needed, because one point alone falls back to the middles of the
    // travel.
    return {{x - 0.1, 0.0, z - 0.01}, {x + 0.1, 0.0, z + 0.01}};
}

TEST(FitRigColumnsTest, ColumnsFollowTheMeasurementsWithinTheirTravel) {
    const XYZ::vector3 noHeadTube = XYZ::invalidPoint;
    const struct {
        const char* name;
        XYZ::pointSet saddle;
        XYZ::vector3 headTubeTop;
        FitRigColumns expected;  // metres
    } cases[] = {
        {"nothing measured: middles of the travel", {}, noHeadTube, {-0.161544, 0.2473706, 0.375285, 0.3160522}},
        {"one saddle point is no trace", {{-0.2, 0.0, 0.6}}, noHeadTube, {-0.161544, 0.2473706, 0.375285, 0.3160522}},
        {"saddle trace through an unset transform",
         {XYZ::invalidPoint, XYZ::invalidPoint},
         noHeadTube,
         {-0.161544, 0.2473706, 0.375285, 0.3160522}},
        {"within the travel", saddleAround(-0.2, 0.6), {0.4, 0.0, 0.6}, {-0.149073, 0.20442, 0.270285, 0.3253206}},
        {"saddle far behind and high, bars far ahead and high",
         saddleAround(-1.0, 1.0),
         {0.8, 0.0, 1.2},
         {-0.275289, 0.3610902, 0.5053838, 0.4477512}},
        {"saddle and bars too close and low",
         saddleAround(-0.03, 0.2),
         {0.1, 0.0, 0.1},
         {-0.047799, 0.133651, 0.2451862, 0.1843532}},
        // The horizontal rule compares magnitudes only: a saddle ahead of the rig's
        // origin keeps its positive position, and one far ahead takes the far end.
        {"saddle just ahead keeps its sign",
         saddleAround(0.0, 0.6),
         noHeadTube,
         {0.050927, 0.2473706, 0.270285, 0.3160522}},
        {"saddle far ahead takes the far end",
         saddleAround(1.0, 0.6),
         noHeadTube,
         {-0.275289, 0.2473706, 0.270285, 0.3160522}},
        {"head-tube top with only a height",
         saddleAround(-0.2, 0.6),
         {kNaN, kNaN, 0.6},
         {-0.149073, 0.2473706, 0.270285, 0.3253206}},
    };
    // Each expectation carries the case name, so a failure names the row rather than only the
    // field.
    for (const auto& c : cases) {
        const FitRigColumns columns = fitRigColumns(c.saddle, c.headTubeTop);
        EXPECT_NEAR(columns.seatX, c.expected.seatX, 1e-9) << c.name;
        EXPECT_NEAR(columns.handlebarX, c.expected.handlebarX, 1e-9) << c.name;
        EXPECT_NEAR(columns.seatHeight, c.expected.seatHeight, 1e-9) << c.name;
        EXPECT_NEAR(columns.handlebarHeight, c.expected.handlebarHeight, 1e-9) << c.name;
    }
}

}  // namespace
}  // namespace quarn
