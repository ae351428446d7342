// Norvale triangulation against a sensor model of our own, and the layout of
// the information block that carries the model in device memory.

#include "tracker/norvale_sensor_model.h"
#include "tests/tracker/norvale_test_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace KZ::norvale;
using quarn::test::norvaleTestModel;
using quarn::test::norvaleTestReading;

// Builds one reading per sensor straight from the test model's formula, each with status
// reading_good and level 200, so every sensor reports exactly what the model predicts for (x, y,
// z). The tests below spoil a single field of this to see how triangulation reacts.
entry_readings readingsOf(const sensor_model& model, double x, double y, double z) {
    entry_readings readings;
    for (int k = 0; k < sensor_count; ++k) {
        reading& r = readings[static_cast<std::size_t>(k)];
        r.status = reading_good;
        r.level = 200;
        r.value = static_cast<float>(norvaleTestReading(model, k, x, y, z));
    }
    return readings;
}

void expectPoint(const XYZ::vector3& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

TEST(NorvaleTriangulation, FourExactReadingsGiveThePointWithNoSpread) {
    const sensor_model model = norvaleTestModel();
    // Readings 375, 125, 312.5 and 187.5: exact in a float.
    const entry_readings readings = readingsOf(model, 0.5, 0.25, 2.0);
    // Each index a names a triple of sensors: the later cases show that index a leaves sensor a
    // out. With all four readings exact, every triple must meet at the same point.
    for (int a = 0; a < sensor_count; ++a) expectPoint(plane_intersection(model, readings, a), 0.5, 0.25, 2.0);

    // Starts at -1 so that the non-negative check below proves marker_triangulation wrote the
    // error rather than leaving it alone.
    double error = -1;
    expectPoint(marker_triangulation(model, readings, error), 0.5, 0.25, 2.0);
    EXPECT_NEAR(error, 0.0, 1e-9);
    EXPECT_GE(error, 0.0);
}

TEST(NorvaleTriangulation, DisagreeingSensorsGiveTheMeanAndTheirSpread) {
    const sensor_model model = norvaleTestModel();
    entry_readings readings = readingsOf(model, 0.5, 0.25, 2.0);
    // Only sensor 0 is off now. The triple for a = 0 leaves it out and still meets at the true
    // point, while the other three triples land elsewhere.
    readings[0].value += 4.0f;

    XYZ::vector3 mean{0, 0, 0};
    XYZ::vector3 points[4];
    for (int a = 0; a < 4; ++a) {
        points[a] = plane_intersection(model, readings, a);
        mean += points[a] * 0.25;
    }
    // Sum over the four points of the squared distance to their mean, divided by 4. The square
    // root of this sum, the root-mean-square distance from the mean, is the spread that
    // marker_triangulation must report.
    double sumOfVariances = 0;
    for (const auto& p : points) {
        const XYZ::vector3 d = p - mean;
        sumOfVariances += XYZ::dot(d, d) / 4;
    }

    double error = 0;
    const XYZ::vector3 p = marker_triangulation(model, readings, error);
    expectPoint(p, mean.x, mean.y, mean.z);
    // Guards against the 4-unit shift being lost, which would let both sides of the next check be
    // near zero.
    EXPECT_GT(error, 0.001);
    EXPECT_NEAR(error, std::sqrt(sumOfVariances), 1e-9);
}

// Each case spoils sensor 2, either through its reading (no value, a bad status, not seen, too
// weak) or through its model (a NaN coefficient). The point must still come out exact, from the
// triple that skips sensor 2. The error becomes the fixed flag -0.005 instead of a spread, which
// as a square root is never negative.
TEST(NorvaleTriangulation, OneUnusableSensorLeavesTheOtherThreeFlagged) {
    struct Case {
        const char* what;
        void (*spoil)(entry_readings&, sensor_model&);
    };
    const Case cases[] = {
        {"no value", [](entry_readings& r, sensor_model&) { r[2].value = std::nanf(""); }},
        {"device status 9", [](entry_readings& r, sensor_model&) { r[2].status = 9; }},
        {"not seen", [](entry_readings& r, sensor_model&) { r[2].status = reading_not_seen; }},
        {"signal level 15", [](entry_readings& r, sensor_model&) { r[2].level = 15; }},
        {"unmodelled d3", [](entry_readings&, sensor_model& m) { m[2].d[3] = std::nan(""); }},
        {"unmodelled d7", [](entry_readings&, sensor_model& m) { m[2].d[7] = std::nan(""); }},
    };
    for (const Case& c : cases) {
        sensor_model model = norvaleTestModel();
        entry_readings readings = readingsOf(model, 0.5, 0.25, 2.0);
        c.spoil(readings, model);

        double error = 0;
        const XYZ::vector3 p = marker_triangulation(model, readings, error);
        expectPoint(p, 0.5, 0.25, 2.0);
        // Compared exactly, because -0.005 is a set value and not a computed one.
        EXPECT_EQ(error, -0.005) << c.what;
        EXPECT_TRUE(plane_intersection(model, readings, 2).isValid()) << c.what;
        EXPECT_FALSE(plane_intersection(model, readings, 0).isValid()) << c.what;
    }
}

// Level 16 and status 8 sit just inside the limits that level 15 and status 9 crossed in the
// previous test. All four sensors must therefore count, giving a spread of zero or more rather
// than the -0.005 three-sensor flag.
TEST(NorvaleTriangulation, QualityLimitsAreInclusive) {
    const sensor_model model = norvaleTestModel();
    entry_readings readings = readingsOf(model, 0.5, 0.25, 2.0);
    readings[1].level = 16;
    readings[3].status = 8;
    double error = -1;
    marker_triangulation(model, readings, error);
    EXPECT_GE(error, 0.0);
}

TEST(NorvaleTriangulation, TooFewSensorsOrFlatGeometryGiveNothing) {
    sensor_model model = norvaleTestModel();
    entry_readings readings = readingsOf(model, 0.0, 0.0, 0.5);
    // Two sensors at level 0 leave only two usable ones, too few for any triple. The position is
    // invalid and the error is NaN.
    readings[0].level = 0;
    readings[1].level = 0;
    double error = 0;
    EXPECT_FALSE(marker_triangulation(model, readings, error).isValid());
    EXPECT_TRUE(std::isnan(error));

    // Sensors 2 and 3 made identical: every triple that holds both is singular,
    // and the two that hold one of them still meet.
    model[3] = model[2];
    // Readings are recomputed so that sensor 3 reads what its copied model predicts.
    readings = readingsOf(model, 0.0, 0.0, 0.5);
    EXPECT_FALSE(plane_intersection(model, readings, 0).isValid());
    EXPECT_FALSE(plane_intersection(model, readings, 1).isValid());
    EXPECT_TRUE(plane_intersection(model, readings, 2).isValid());

    // A fresh information block models nothing.
    KZ::tracker3d_info_block fresh;
    // The readings come from the test model, so only the block's model can make triangulation
    // fail. The last test in this file shows that a fresh block holds NaN at coefficient (3, 7).
    readings = readingsOf(norvaleTestModel(), 0.0, 0.0, 0.5);
    EXPECT_FALSE(marker_triangulation(fresh.model(), readings, error).isValid());
}

// Layout used here: byte 0 is the valid flag and the serial starts at byte 4. Sensor records start
// at byte 16, each one 9 little-endian doubles (72 bytes), so sensor 1 starts at 16 + 72 = 88 and
// its d3 sits at 88 + 3 × 8. The date starts at byte 308: a little-endian 16-bit year, then the
// month, then the day.
TEST(NorvaleInfoBlock, ReadsTheFieldsAtTheirOffsets) {
    KZ::tracker3d_info_block block;
    std::uint8_t* b = block.data();
    b[0] = 1;
    // Nine bytes, so the terminating NUL of the eight-character serial is copied too.
    std::memcpy(b + 4, "NV-20481", 9);
    b[16 + 7] = 0x3F;  // sensor 0, d0 = 1.0 (little-endian)
    b[16 + 6] = 0xF0;
    // All eight bytes of each double are written, so the value read back does not depend on what a
    // fresh block holds there.
    for (int i = 0; i < 6; ++i) b[16 + i] = 0;
    b[88 + 3 * 8 + 7] = 0xC0;  // sensor 1, d3 = -2.0
    for (int i = 0; i < 7; ++i) b[88 + 3 * 8 + i] = 0;
    b[308] = 0xE6;  // 2022
    b[309] = 0x07;
    b[310] = 3;
    b[311] = 9;

    EXPECT_EQ(block.valid(), 1);
    EXPECT_EQ(block.serial_text(), "NV-20481");
    EXPECT_EQ(block.coefficient(0, 0), 1.0);
    EXPECT_EQ(block.model()[1].d[3], -2.0);
    EXPECT_EQ(block.date_text(), "2022-03-09");
}

// The serial field spans bytes 4 to 15, the 12 bytes before the first sensor record at 16. Without
// a NUL, serial_text must stop at the field's end and not read into the coefficients.
TEST(NorvaleInfoBlock, SerialTextStopsAtTwelveBytesWithoutANul) {
    KZ::tracker3d_info_block block;
    std::memcpy(block.data() + 4, "ABCDEFGHIJKLMNOP", 16);  // runs into the sensor records
    EXPECT_EQ(block.serial_text(), "ABCDEFGHIJKL");
}

TEST(NorvaleInfoBlock, FreshBlockAndModelRoundTrip) {
    KZ::tracker3d_info_block block;
    // A fresh block differs per coefficient: (3, 7) is NaN, which is what makes it model nothing,
    // while (3, 8) is 0.
    EXPECT_TRUE(std::isnan(block.coefficient(3, 7)));
    EXPECT_EQ(block.coefficient(3, 8), 0.0);
    EXPECT_EQ(block.data()[2], 1);
    EXPECT_EQ(block.data()[307], 0x08);

    // set_model stores the test model's doubles. Sensor 1's d0 is -1000 and sensor 3's d7 is 2 in
    // norvaleTestModel.
    block.set_model(norvaleTestModel());
    EXPECT_EQ(block.model()[1].d[0], -1000.0);
    EXPECT_EQ(block.model()[3].d[7], 2.0);
}

}  // namespace
