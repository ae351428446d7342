/*
 * Tests BikeMeasurementInit, the table of session measurements built from a Kro activity and an
 * optional bike frame. It checks which rows each frame class names and how their texts and units
 * follow the class, which picture and member rows each measurement set holds, and that rows and
 * sets carry values or "N/A". It also checks that the values the Kro activity reports for the
 * synthetic bike match numbers computed from the bike's construction. The fixture installs the
 * geometry maker before each test and clears it afterwards.
 */
#include "digitizing/bike_measurement_table.h"
#include "core/records/activity_kro_data.h"
#include "core/records/bike_frame.h"
#include "core/records/unit_format.h"
#include "digitizing/bike_geometry.h"
#include "resources/resources.h"
#include "tests/digitizing/synthetic_bike.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quarn {
namespace {

using test::SyntheticBike;
using XYZ::vector3;

constexpr double deg = KZ::radiansPerDegree;

// Kro activities made while a test runs carry the real derivation.
class BikeMeasurementTableTest : public testing::Test {
protected:
    void SetUp() override { installBikeGeometryMaker(); }
    // Clearing the maker keeps later tests in the same binary from deriving through it unless they
    // install it themselves.
    void TearDown() override { setBikeGeometryMaker({}); }

    BikeFrame frameOfClass(int frameClass) {
        BikeFrame frame(nullptr);
        frame.setFrameClass(frameClass);
        return frame;
    }
};

// A row whose name is empty is one the frame class did not set up, so the named rows are the
// class's own.
std::vector<int> namedRows(const BikeMeasurementInit& table) {
    std::vector<int> rows;
    for (int i = 0; i < BikeMeasurementInit::measurementCount; ++i)
        if (!table.measurement(i).name.isEmpty()) rows.push_back(i);
    return rows;
}

TEST_F(BikeMeasurementTableTest, EachClassSetsUpItsRows) {
    struct Case {
        int frameClass;
        std::size_t rows;
    };
    ActivityKroData kro(nullptr);
    // Classes 0 to 4 name 16, 21, 16, 21 and 11 rows; 11 is also the count with no frame at all.
    for (const Case& c : {Case{0, 16}, Case{1, 21}, Case{2, 16}, Case{3, 21}, Case{4, 11}}) {
        BikeFrame frame = frameOfClass(c.frameClass);
        const BikeMeasurementInit table(&kro, &frame);
        EXPECT_EQ(namedRows(table).size(), c.rows) << c.frameClass;
        // A row the class does not set up keeps its defaults.
        for (int i = 0; i < BikeMeasurementInit::measurementCount; ++i) {
            const SessionMeasurement& m = table.measurement(i);
            if (m.name.isEmpty()) {
                // Rows the class leaves alone keep no unit and show "N/A".
                EXPECT_EQ(m.unitType(), unitNone);
                EXPECT_EQ(m.valueText(), "N/A");
            }
        }
    }
    // Without a bike frame only the common rows.
    EXPECT_EQ(namedRows(BikeMeasurementInit(&kro, nullptr)).size(), 11u);
}

TEST_F(BikeMeasurementTableTest, RowTextsFollowTheClass) {
    ActivityKroData kro(nullptr);
    BikeFrame road = frameOfClass(0);
    BikeFrame mountain = frameOfClass(2);
    const BikeMeasurementInit roadTable(&kro, &road);
    const BikeMeasurementInit mountainTable(&kro, &mountain);
    // Rows share descriptions or differ between classes while keeping the same name: row 10 has
    // different road and mountain texts, and row 16 exists for class 2 but not class 0.
    EXPECT_EQ(roadTable.measurement(3).description, roadTable.measurement(0).description);
    EXPECT_EQ(roadTable.measurement(2).unitType(), unitDegrees);
    EXPECT_EQ(roadTable.measurement(1).description, "BB center to front tip of saddle\nneg denotes saddle behind BB");
    EXPECT_EQ(roadTable.measurement(10).description, "tip of saddle horiz to front\nend of grip");
    EXPECT_EQ(mountainTable.measurement(10).description, "tip of saddle horiz to center \nof grip");
    EXPECT_EQ(mountainTable.measurement(10).name, roadTable.measurement(10).name);
    EXPECT_EQ(mountainTable.measurement(16).name, "BarSweepAngle");
    EXPECT_TRUE(roadTable.measurement(16).name.isEmpty());
}

TEST_F(BikeMeasurementTableTest, SetsHoldTheirPicturesAndMembersInOrder) {
    // Pictures are Qt resource paths starting with ":/", so the compiled resources must be
    // registered before QFile::exists can find them.
    initResources();
    ActivityKroData kro(nullptr);
    struct Case {
        int frameClass;
        int set;
        QString picture;
        QStringList names;
    };
    const Case cases[] = {
        {0, 7, ":/Icons/HandlebarReachDrop.png", {"Handlebar Drop From Saddle", "Handlebar Reach From Saddle"}},
        {0, 4, ":/Icons/RoadGripAngle.png", {"Grip Angle"}},
        {3, 4, ":/Icons/TTGripAngle.png", {"Grip Angle"}},
        {2, 4, "", {}},
        {1, 12, ":/Icons/TTArmpadReachDrop.png", {"Armpad Drop", "Armpad Reach"}},
        {2, 8, ":/Icons/MTNGripReachDrop.png", {"Grip Drop (- is below seat)", "Grip Reach"}},
        // Sets 5, 8 and 9 take their rows for every class, named or not.
        {4, 8, "", {"", ""}},
        {2, 9, "", {""}},
        {0, 16, ":/Icons/RoadBarReach.png", {"Bar Reach"}},
        {2, 19, ":/Icons/MTNBarWidth.png", {"Bar Width"}},
        {1, 19, "", {}},
    };
    for (const Case& c : cases) {
        BikeFrame frame = frameOfClass(c.frameClass);
        const BikeMeasurementInit table(&kro, &frame);
        // A set's picture may be empty, and its member list can be empty, or hold unnamed rows for
        // sets 5, 8 and 9.
        const BikeMeasurementSet& set = table.set(c.set);
        EXPECT_EQ(set.picture, c.picture) << c.frameClass << " " << c.set;
        QStringList names;
        for (const SessionMeasurement& m : set.measurements()) names << m.name;
        EXPECT_EQ(names, c.names) << c.frameClass << " " << c.set;
    }
    // Every picture a set names is compiled in.
    for (int frameClass = 0; frameClass <= 4; ++frameClass) {
        BikeFrame frame = frameOfClass(frameClass);
        const BikeMeasurementInit table(&kro, &frame);
        for (int i = 0; i < BikeMeasurementInit::setCount; ++i) {
            const QString& picture = table.set(i).picture;
            if (!picture.isEmpty()) {
                EXPECT_TRUE(QFile::exists(picture)) << picture.toStdString();
            }
        }
    }
}

// Only classes 0 to 3 are checked for values here.
TEST_F(BikeMeasurementTableTest, SetsCarryTheValues) {
    ActivityKroData kro(nullptr);
    kro.bikePoints = SyntheticBike().tracedPoints();
    for (int frameClass = 0; frameClass <= 3; ++frameClass) {
        BikeFrame frame = frameOfClass(frameClass);
        const BikeMeasurementInit table(&kro, &frame);
        // The synthetic bike has every part, so every row of every class has a value.
        for (int row : namedRows(table))
            EXPECT_TRUE(std::isfinite(table.measurement(row).value())) << frameClass << " row " << row;
        for (int i = 0; i < BikeMeasurementInit::setCount; ++i) {
            for (const SessionMeasurement& copy : table.set(i).measurements()) {
                // Unnamed members, such as the unnamed rows sets 8 and 9 take, have no value to
                // check.
                if (copy.name.isEmpty()) continue;
                EXPECT_NE(copy.valueText(), "N/A") << frameClass << " set " << i << " " << copy.name.toStdString();
            }
        }
    }
}

// Clearing only the handlebar leaves row 13 and set 10's first member without a value, while the
// saddle height in row 0, which needs no handlebar, still has one.
TEST_F(BikeMeasurementTableTest, AMissingPartShowsNotAvailable) {
    ActivityKroData kro(nullptr);
    kro.bikePoints = SyntheticBike().tracedPoints();
    kro.bikePoints.list(BikePoints::handlebar).clear();
    BikeFrame frame = frameOfClass(0);
    const BikeMeasurementInit table(&kro, &frame);
    EXPECT_EQ(table.measurement(13).valueText(), "N/A");  // handlebar stack
    EXPECT_EQ(table.set(10).measurements().at(0).valueText(), "N/A");
    EXPECT_NE(table.measurement(0).valueText(), "N/A");  // saddle height
}

// The synthetic bike's measurements as its construction defines them.
struct Expected {
    int code;
    double value;  // metres or radians
    bool angle;
};

// The values are in bike coordinates with the bottom bracket at the origin (row 72020 is also
// checked below as the saddle centre's distance from {0, 0, 0}). Lengths are in metres and angles
// in radians, so each can be formatted like the report's own values.
std::vector<Expected> constructionMeasurements(const SyntheticBike& b) {
    const vector3 bar = b.handlebar();
    const vector3 nose = b.saddleNose();
    const vector3 seat = b.saddleCenter;
    const vector3 grip = XYZ::midpoint(b.gripBack, b.gripFront);
    const vector3 pad = XYZ::midpoint(b.padBack, b.padFront);
    const double a = SyntheticBike::headTubeAngle;
    return {
        {72020, XYZ::distance(seat, b.bottomBracket), false},
        {72030, bar.x - nose.x, false},
        {72040, nose.x, false},
        {72060, std::atan2(seat.z, -seat.x), true},
        {72070, a, true},
        {72080, b.headTubeTop.z, false},
        {72090, b.headTubeTop.x, false},
        {72100, SyntheticBike::stemRise, false},
        {72110, SyntheticBike::stemOffset, false},
        {72120, XYZ::distance(b.frontWheel(), b.rearWheel), false},
        {72130, 2 * SyntheticBike::wheelRadius, false},
        {72140, (SyntheticBike::wheelRadius * std::cos(a) - SyntheticBike::forkOffset) / std::sin(a), false},
        {72150, SyntheticBike::forkOffset, false},
        {72160, 2 * std::fabs(grip.y), false},
        {72400, 2 * std::fabs(grip.y), false},
        {72170, 2 * SyntheticBike::padHalfWidth, false},
        {72390, 2 * SyntheticBike::padHalfWidth, false},
        {72181, bar.x, false},
        {72183, bar.z, false},
        {72200, pad.x - nose.x, false},
        {72210, pad.z - nose.z, false},
        {72300, bar.z + SyntheticBike::barRadius - seat.z, false},
        {72310, b.padBack.x - nose.x, false},  // to the pads' rear ends
        {72320, pad.z - seat.z, false},
        {72330, grip.x - nose.x, false},
        {72340, grip.z - seat.z, false},
        {72350, b.gripFront.x - nose.x, false},
        {72360, b.gripFront.x, false},
        {72370, b.gripFront.z - seat.z, false},
        {72380, SyntheticBike::saddleAngle, true},
        {72410, 2 * std::fabs(b.gripFront.y), false},
        {72420, -std::atan2(grip.x - bar.x, std::fabs(grip.y)), true},
        {72430, grip.z - bar.z - SyntheticBike::barRadius, false},
        {72440, b.gripFront.x - b.padBack.x, false},
        {72450, std::atan2(b.gripFront.z - b.gripBack.z, b.gripFront.x - b.gripBack.x), true},
        {72460, std::atan2(b.gripFront.z - b.gripBack.z, b.gripFront.x - b.gripBack.x), true},
        {72470, b.gripBack.x - bar.x, false},
        {72500, pad.z, false},
        {72510, b.padBack.x, false},
    };
}

// How far a shown value lies from the nearest rounding edge, in shown units.
double marginToRoundingEdge(double shown) {
    // For a shown value of 622.3 this returns 0.2; for 622.49 it returns about 0.01. A value that
    // close to .5 could round either way under a tiny derivation error.
    const double fraction = shown - std::floor(shown);
    return std::fabs(fraction - 0.5);
}

TEST_F(BikeMeasurementTableTest, SyntheticBikeReportsItsConstructionValues) {
    const SyntheticBike bike;
    BikeFrame frame = frameOfClass(1);
    ActivityKroData kro(&frame);
    kro.bikePoints = bike.tracedPoints();
    // Deriving through kro.geometry() before the loop makes a failed derivation stop the test at
    // once, instead of showing up as many text mismatches.
    ASSERT_TRUE(std::isfinite(kro.geometry().DeriveGeometryFromData(kro.bikePoints)));

    for (const Expected& e : constructionMeasurements(bike)) {
        // Converts to the units the report shows, millimetres or degrees, so the rounding margin
        // is checked where rounding happens.
        const double shown = e.angle ? e.value / deg : e.value * 1000.0;
        // The derivation is exact to far better than this margin.
        ASSERT_GT(marginToRoundingEdge(shown), 0.01) << e.code << ": construction value too near a rounding edge";
        const QString expected = e.angle ? formatAngle(e.value, true, true) : formatLength(e.value, true, true);
        EXPECT_EQ(kro.textOfParam(e.code, true, true), expected) << e.code;
    }
    EXPECT_EQ(kro.textOfParam(72050, true, true), "Unknown parameter code: 72050");

    // The table shows the same values in its own form.
    const BikeMeasurementInit table(&kro, &frame);
    // Measurements built directly with the construction values show how the table itself formats a
    // length in millimetres and an angle in degrees; rows 0 and 2 must match them.
    const SessionMeasurement height(72020, "", "", unitMillimetres, XYZ::distance(bike.saddleCenter, {0, 0, 0}));
    const SessionMeasurement angle(72380, "", "", unitDegrees, SyntheticBike::saddleAngle);
    EXPECT_EQ(table.measurement(0).valueText(), height.valueText());
    EXPECT_EQ(table.measurement(2).valueText(), angle.valueText());
}

}  // namespace
}  // namespace quarn
