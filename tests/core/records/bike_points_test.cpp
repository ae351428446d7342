/*
 * Tests BikePoints, a set of point lists written as XML with one element per list. Points are held
 * in metres and written as millimetres with six significant digits. The tests round-trip every
 * list, check the exact bytes of one point, map repeated grip and aero pad contours to their
 * lists, and skip and log points that cannot be read.
 */
#include "core/records/bike_points.h"
#include "tests/core/records/record_test_support.h"
#include "tests/foundation/geometry_expectations.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <cmath>

namespace quarn {
namespace {

using test::crlfLines;
using test::expectNear;
using test::LogCapture;

class BikePointsTest : public test::RecordTest {};

TEST_F(BikePointsTest, EveryPointComesBackInItsOwnList) {
    // The round trip runs under a comma locale, so the written points must still read back.
    test::DecimalCommaLocale locale;
    ASSERT_TRUE(locale.available());
    BikePoints points;
    for (int l = 0; l < BikePoints::listCount; ++l) {
        // List l gets l % 3 + 1 points, so the lists hold one, two or three points.
        for (int p = 0; p <= l % 3; ++p) {
            // x differs by list and by point, so a point that lands in the wrong list or order
            // fails the comparison.
            points.list(BikePoints::List(l)).push_back({l * 0.01 + 0.0001 * p, -0.25, 0.5});
        }
    }
    written(points);

    BikePoints back;
    back.set_file_name(path("record.xml"));
    ASSERT_TRUE(back.read_file().is_okay());
    for (int l = 0; l < BikePoints::listCount; ++l) {
        const auto& expected = points.list(BikePoints::List(l));
        const auto& got = back.list(BikePoints::List(l));
        ASSERT_EQ(got.size(), expected.size()) << "list " << l;
        for (std::size_t p = 0; p < got.size(); ++p) {
            expectNear(got[p], expected[p], 1e-9);
        }
    }
}

TEST_F(BikePointsTest, WritesMillimetresWithSixSignificantDigits) {
    BikePoints points;
    // 0.1234567 m is 123.4567 mm, which six significant digits make 123.457; -0.5 m is written as
    // -500.
    points.list(BikePoints::frontTire).push_back({0.1234567, 0, -0.5});
    const std::string bytes = written(points);
    EXPECT_NE(bytes.find(crlfLines({
                  "\t<front_tire>",
                  "\t\t<location>",
                  "\t\t\t<xyz>123.457 0 -500</xyz>",
                  "\t\t</location>",
                  "\t</front_tire>",
              })),
              std::string::npos)
        << bytes;
}

TEST_F(BikePointsTest, LaterContoursOfGripAndPadFillTheSecondList) {
    BikePoints points;
    const std::string file = crlfLines({
        "<bikePoints>",
        "\t<grip>",
        "\t\t<contour>",
        "\t\t\t<xyz>1 0 0</xyz>",
        "\t\t</contour>",
        "\t\t<contour>",
        "\t\t\t<xyz>2 0 0</xyz>",
        "\t\t</contour>",
        "\t\t<contour>",
        "\t\t\t<xyz>3 0 0</xyz>",
        "\t\t</contour>",
        "\t</grip>",
        "\t<saddle>",
        "\t\t<contour>",
        "\t\t\t<xyz>4 0 0</xyz>",
        "\t\t</contour>",
        "\t\t<contour>",
        "\t\t\t<xyz>5 0 0</xyz>",
        "\t\t</contour>",
        "\t</saddle>",
        "\t<aero_pad>",
        "\t\t<contour>",
        "\t\t\t<xyz>6 0 0</xyz>",
        "\t\t</contour>",
        "\t\t<contour>",
        "\t\t\t<xyz>7 0 0</xyz>",
        "\t\t</contour>",
        "\t</aero_pad>",
        "</bikePoints>",
    });
    ASSERT_TRUE(readFrom(points, file).is_okay());
    auto xs = [&](BikePoints::List l) {
        // The xyz values are millimetres, so x * 1000 recovers them as whole numbers.
        std::vector<long> out;  // whole millimetres
        for (const auto& p : points.list(l)) {
            out.push_back(std::lround(p.x * 1000));
        }
        return out;
    };
    using V = std::vector<long>;
    EXPECT_EQ(xs(BikePoints::gripContour1), V({1}));
    // The first grip contour fills gripContour1; the second and third both fill gripContour2.
    EXPECT_EQ(xs(BikePoints::gripContour2), V({2, 3}));
    // saddle has a single list, which takes both contours.
    EXPECT_EQ(xs(BikePoints::saddle), V({4, 5}));
    EXPECT_EQ(xs(BikePoints::aeroPadContour1), V({6}));
    EXPECT_EQ(xs(BikePoints::aeroPadContour2), V({7}));
}

TEST_F(BikePointsTest, UnreadablePointsAreSkippedAndLogged) {
    LogCapture log;
    BikePoints points;
    const std::string file = crlfLines({
        "<bikePoints>",
        "\t<steerer>",
        "\t\t<location>",
        "\t\t\t<xyz>1 2</xyz>",
        "\t\t\t<xyz>1 two 3</xyz>",
        "\t\t\t<xyz>  10\t20 30 </xyz>",
        "\t\t\t<xyz>nan 2 3</xyz>",
        "\t\t\t<xyz>1 inf 3</xyz>",
        "\t\t\t<xyz>1 2 1e308</xyz>",
        "\t\t\t<xyz>-1000001 2 3</xyz>",
        "\t\t\t<xyz>-1000000 2 3</xyz>",
        "\t\t</location>",
        "\t</steerer>",
        "\t<mystery>",
        "\t\t<location>",
        "\t\t\t<xyz>9 9 9</xyz>",
        "\t\t</location>",
        "\t</mystery>",
        "</bikePoints>",
    });
    // Of eight steerer points only two are read. Too few values, a word, nan, inf, 1e308 and
    // -1000001 are rejected, while -1000000 is kept.
    const KZ::status status = readFrom(points, file);
    ASSERT_TRUE(status.is_okay());
    ASSERT_EQ(points.list(BikePoints::steerer).size(), 2u);
    // Spaces and tabs both separate the values, and 10 20 30 mm becomes 0.01 0.02 0.03 m.
    expectNear(points.list(BikePoints::steerer)[0], {0.01, 0.02, 0.03}, 1e-9);
    // -1000000 mm is -1000 m.
    expectNear(points.list(BikePoints::steerer)[1], {-1000.0, 0.002, 0.003}, 1e-9);
    // The six lines are the six rejected steerer points. The point under the unknown mystery
    // element adds no line.
    EXPECT_EQ(log.lines().size(), 6) << "every point that is not read is logged";
}

}  // namespace
}  // namespace quarn
