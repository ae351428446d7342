/*
 * Tests the number formatting behind measurement texts: half-up rounding with clamping, length and
 * angle texts in chosen units, SessionMeasurement's value text and unit scales, and the knee angle
 * that follows the signed-in operator's option. The unset marker becomes "-" from the format
 * helpers but "N/A" from a SessionMeasurement. Only the last test needs the record context, so
 * only it uses the RecordTest fixture.
 */
#include "core/records/unit_format.h"
#include "core/records/session_measurement.h"
#include "core/records/user_operator.h"
#include "foundation/constants.h"
#include "tests/core/records/record_test_support.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <climits>

namespace quarn {
namespace {

const double unset = KZ::unsetValue;

TEST(UnitFormat, RoundHalfUp) {
    const struct {
        double x;
        int rounded;
    } cases[] = {{2.5, 3}, {-2.5, -2}, {-2.6, -3}, {0.49, 0}, {1e12, INT_MAX}, {-1e12, INT_MIN}, {unset, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(roundHalfUp(c.x), c.rounded) << c.x;
    }
}

TEST(UnitFormat, FormatLength) {
    const struct {
        double metres;
        bool toMillimetres;
        bool withUnit;
        const char* text;
    } cases[] = {
        {0.1726, true, true, "173 mm"}, {0.17249, true, false, "172"},
        {0.1725, true, true, "172 mm"},  // 0.1725 / 0.001 is just below 172.5
        {12.5, false, false, "13"},     {-0.0004, true, false, "0"},
        {unset, true, true, "-"},       {KZ::infinity, false, false, "-"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatLength(c.metres, c.toMillimetres, c.withUnit), QString(c.text)) << c.metres;
    }
}

// In degrees the value is rounded half up: -0.0087 rad is about -0.498 degrees and gives 0, while
// -0.0088 is about -0.504 and gives -1. withSign adds a space and the degree sign; without
// inDegrees the radians show six significant digits.
TEST(UnitFormat, FormatAngle) {
    const struct {
        double radians;
        bool inDegrees;
        bool withSign;
        QString text;
    } cases[] = {
        {KZ::pi / 4, true, true, QString::fromUtf8("45 \xC2\xB0")},
        {KZ::pi / 4, true, false, "45"},
        {-0.0087, true, false, "0"},
        {-0.0088, true, false, "-1"},
        {1.23456789, false, true, "1.23457"},
        {unset, true, true, "-"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatAngle(c.radians, c.inDegrees, c.withSign), c.text) << c.radians;
    }
}

TEST(SessionMeasurementText, ShowsValuesInTheirUnits) {
    const struct {
        double value;
        int unit;
        const char* text;
    } cases[] = {
        {-0.004, unitDegrees, "0.0"},
        {-0.01, unitDegrees, "-0.6"},
        {KZ::pi / 2, unitDegrees, "90.0"},
        {0.1726, unitMillimetres, "173"},
        {0.1726, unitCentimetres, "17.3"},
        {2.0, unitMph, "-"},
        {2.0, unitNone, "-"},
        {unset, unitMillimetres, "N/A"},
        {unset, unitNone, "N/A"},
    };
    for (const auto& c : cases) {
        // The last constructor argument is the value in base units, and the unit picks the scale
        // applied to it.
        const SessionMeasurement m(1, "m", "d", c.unit, c.value);
        EXPECT_EQ(m.valueText(), QString(c.text)) << c.value << " unit " << c.unit;
    }
}

// Each unit maps to a factor from base units: degrees per radian, 1000 millimetres and 100
// centimetres per metre, and speed factors from metres per second; watts, rpm and no unit use 1.
TEST(SessionMeasurementText, UnitsSetTheirScale) {
    const struct {
        int unit;
        double scale;
    } cases[] = {{unitDegrees, 1 / KZ::radiansPerDegree},
                 {unitMillimetres, 1000},
                 {unitCentimetres, 100},
                 {unitMph, 2.2369362920544},
                 {unitKph, 3.6},
                 {unitFeetPerSecond, 3.28084},
                 {unitMetresPerSecond, 1.0},
                 {unitWatts, 1.0},
                 {unitRpm, 1.0},
                 {unitNone, 1.0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(SessionMeasurement(1, "m", "", c.unit).scale(), c.scale) << c.unit;
    }
    const SessionMeasurement fresh;
    EXPECT_EQ(fresh.valueText(), "N/A");
    EXPECT_EQ(fresh.unitType(), unitNone);
    EXPECT_EQ(fresh.id, -1);
    EXPECT_EQ(unitLabel(unitKph), "KPH");
    EXPECT_EQ(unitLabel(unitNone), "-");
}

// Setting an unknown unit code keeps the previous scale and writes exactly one log line that names
// the measurement.
TEST(SessionMeasurementText, InvalidUnitKeepsTheScaleAndIsLogged) {
    QStringList logged;
    SessionMeasurement m(1, "Knee", "", unitMillimetres);
    {
        // The lines are copied out while the capture is still alive.
        test::LogCapture log;
        m.setUnitType(12);
        logged = log.lines();
    }
    EXPECT_DOUBLE_EQ(m.scale(), 1000);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains("When setting scale for:"));
    EXPECT_TRUE(logged[0].contains("Knee"));
}

class FlexedKneeAngleTest : public test::RecordTest {};

// With nobody signed in the angle passes through unchanged. For an operator with
// useFlexedKneeAngle on, as a new UserOperator has it, zero becomes pi, 0.5 becomes pi minus 0.5,
// and -0.5 becomes -pi plus 0.5.
TEST_F(FlexedKneeAngleTest, FollowsTheSignedInOperatorsOption) {
    EXPECT_DOUBLE_EQ(flexedKneeAngle(0.5), 0.5);  // nobody signed in
    UserOperator op;
    // loggedIn is what the fixture's context returns as the current operator.
    loggedIn = &op;
    EXPECT_DOUBLE_EQ(flexedKneeAngle(0), KZ::pi);
    EXPECT_DOUBLE_EQ(flexedKneeAngle(0.5), KZ::pi - 0.5);
    EXPECT_DOUBLE_EQ(flexedKneeAngle(-0.5), -KZ::pi + 0.5);
    op.useFlexedKneeAngle = false;
    EXPECT_DOUBLE_EQ(flexedKneeAngle(0), 0);
}

}  // namespace
}  // namespace quarn
