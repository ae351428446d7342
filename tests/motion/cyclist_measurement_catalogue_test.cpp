/*
 * Checks the cyclist measurement catalogue and the recommended-range container. The catalogue is
 * checked for its display order, titles, units and starting values, and each of its codes must
 * have a text in poseDynamics. The range tests install a RecordContext whose current operator
 * carries the flexed-knee setting. Each CyclistMeasurementRangeContainer is built after that
 * context is set, because it reads the setting when it is constructed. Frame classes outside 0 to
 * 3 must log an error and give NaN bounds.
 */
#include "core/records/record_context.h"
#include "core/records/user_operator.h"
#include "motion/cyclist_measurement_container.h"
#include "motion/cyclist_measurement_range_container.h"
#include "motion/pose_dynamics.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quarn::test {
namespace {

TEST(CyclistMeasurementContainer, ListsTheMeasurementsInDisplayOrderWithTheirUnits) {
    const CyclistMeasurementContainer catalogue;
    // Comparing whole vectors fails on any missing, extra or reordered code, so a new measurement
    // must be inserted here at its display position.
    const std::vector<int> codes = {31231, 31232, 31233, 32341, 32342, 32343, 33451, 33452, 33453, 44510, 34570, 34560,
                                    35670, 46760, 21318, 13020, 21420, 15720, 30010, 30001, 30000, 30002, 33330, 13023,
                                    14033, 14023, 23400, 22300, 24730, 24710, 24630, 24610, 61130, 61132};
    std::vector<int> listed;
    for (const SessionMeasurement& m : catalogue.measurements()) listed.push_back(m.id);
    EXPECT_EQ(listed, codes);

    struct Entry {
        std::size_t index;
        const char* title;
        int unitType;
    };
    // The indices point into the list above: 0 is 31231, 3 is 32341, 14 is 21318, 17 is 15720, 22
    // is 33330, 27 is 22300 and 33 is 61132.
    const Entry entries[] = {
        {0, "Ankle Minimum", unitDegrees},
        {3, "Maximum Knee Flexion", unitDegrees},
        {14, "Knee Forward of Foot", unitMillimetres},
        {17, "Shoulder To Wrist Lateral Offset", unitMillimetres},
        {22, "Knee Travel Tilt", unitDegrees},
        {27, "Shin Length", unitMillimetres},
        {33, "Cadence Max", unitRpm},
    };
    for (const Entry& e : entries) {
        const SessionMeasurement& m = catalogue.measurements().at(e.index);
        EXPECT_EQ(m.name, e.title);
        EXPECT_EQ(m.unitType(), e.unitType) << e.title;
        // A fresh catalogue holds nothing measured, so every value reads NaN.
        EXPECT_TRUE(std::isnan(m.value())) << e.title;
    }
    // Descriptions keep their runs of blanks.
    EXPECT_EQ(catalogue.measurements().at(26).description,
              "The average of the 3D distances between the Hip and Knee of each                   body "
              "measurement index.");
}

TEST(CyclistMeasurementContainer, EveryListedMeasurementHasAText) {
    const CyclistMeasurementContainer catalogue;
    const poseDynamics analysis;
    for (const SessionMeasurement& m : catalogue.measurements()) {
        // Containing "Unknown" means the analysis has no text for the code, so a code added to the
        // catalogue also needs a text there.
        EXPECT_FALSE(analysis.textOfParam(m.id, true, false).contains("Unknown")) << m.id;
    }
}

class RecommendedRanges : public ::testing::Test {
protected:
    // The lambda captures this, so the context sees op_ as it stands when a container is built.
    // AContainerKeepsThePresentationItWasBuiltWith relies on that.
    void signIn(bool flexed) {
        op_.useFlexedKneeAngle = flexed;
        RecordContext context;
        context.currentOperator = [this] { return &op_; };
        setRecordContext(context);
    }
    // Clearing the context after each test leaves the next test with no operator.
    // WithoutAnOperatorTheKneeBoundsArePlain depends on this.
    void TearDown() override { setRecordContext({}); }

    UserOperator op_;
};

struct RangeCase {
    int frameClass;
    bool flexed;
    int code;
    double low, high;  // NaN: not set
};

TEST_F(RecommendedRanges, BoundsDependOnTheFrameClassAndTheKneePresentation) {
    // The helper at 282 treats an expected NaN as matching only a NaN result, since == is never
    // true for NaN.
    const double none = KZ::unsetValue;
    // The flexed flag moves the same code to another scale. For example, 32342 in class 0 has
    // bounds 140 to 145 plain and 35 to 40 flexed.
    const RangeCase cases[] = {
        {0, false, 32341, 65, 70},   {3, true, 32341, 110, 115},    {0, false, 32342, 140, 145},
        {1, false, 32342, 138, 143}, {2, false, 32342, 140, 145},   {3, false, 32342, 138, 143},
        {0, true, 32342, 35, 40},    {1, true, 32342, 37, 42},      {0, true, 32343, 70, 75},
        {1, false, 21318, 50, 120},  {2, false, 21318, -10, 10},    {0, false, 33451, none, none},
        {3, false, 33451, 45, 55},   {2, false, 44510, 48, 60},     {3, false, 34560, 70, 75},
        {0, false, 34570, 80, 90},   {1, false, 34570, none, none}, {2, true, 33330, -3, 3},
        {1, false, 13023, 0, 30},
    };
    for (const RangeCase& c : cases) {
        signIn(c.flexed);
        const CyclistMeasurementRangeContainer ranges(c.frameClass);
        CyclistMeasurementRange range;
        EXPECT_TRUE(ranges.findRange(c.code, range)) << c.frameClass << " " << c.code;
        EXPECT_EQ(range.code, c.code);
        const auto same = [](double a, double b) { return std::isnan(b) ? std::isnan(a) : a == b; };
        EXPECT_TRUE(same(range.lowBound, c.low) && same(range.highBound, c.high))
            << "class " << c.frameClass << " flexed " << c.flexed << " code " << c.code << ": " << range.lowBound
            << " to " << range.highBound;
    }
}

TEST_F(RecommendedRanges, ACodeWithoutARangeAnswersFalseAndClearsTheBounds) {
    const CyclistMeasurementRangeContainer ranges(0);
    // The bounds start at 1.0 and 2.0 to show that a failed lookup overwrites them with NaN rather
    // than leaving them.
    CyclistMeasurementRange range{35670, 1.0, 2.0};
    EXPECT_FALSE(ranges.findRange(35670, range));
    EXPECT_TRUE(std::isnan(range.lowBound));
    EXPECT_TRUE(std::isnan(range.highBound));
}

TEST_F(RecommendedRanges, WithoutAnOperatorTheKneeBoundsArePlain) {
    const CyclistMeasurementRangeContainer ranges(0);
    CyclistMeasurementRange range;
    ASSERT_TRUE(ranges.findRange(32341, range));
    // These are the bounds of the unflexed class-0 case in the table above.
    EXPECT_EQ(range.lowBound, 65);
    EXPECT_EQ(range.highBound, 70);
}

TEST_F(RecommendedRanges, AContainerKeepsThePresentationItWasBuiltWith) {
    signIn(true);
    const CyclistMeasurementRangeContainer built(1);
    // Flipping the flag after construction leaves the built container on its flexed value of 37.
    // Only the newly built container gives the plain 138.
    op_.useFlexedKneeAngle = false;
    CyclistMeasurementRange range;
    ASSERT_TRUE(built.findRange(32342, range));
    EXPECT_EQ(range.lowBound, 37);
    ASSERT_TRUE(CyclistMeasurementRangeContainer(1).findRange(32342, range));
    EXPECT_EQ(range.lowBound, 138);
}

TEST_F(RecommendedRanges, AFrameClassOutsideTheFourHasNoRanges) {
    // -1 and 4 lie just outside the classes 0 to 3 that are accepted, and 99 lies far outside.
    for (const int frameClass : {-1, 4, 99}) {
        LogCapture log;
        const CyclistMeasurementRangeContainer ranges(frameClass);
        EXPECT_TRUE(log.hasLineWith({"Invalid frame class, value: ", QString::number(frameClass)}));
        for (const int code : {32341, 32342, 32343, 21318, 33451, 44510, 34570, 13023}) {
            CyclistMeasurementRange range;
            // The return value is ignored here; only the bounds being NaN is checked.
            ranges.findRange(code, range);
            EXPECT_TRUE(std::isnan(range.lowBound) && std::isnan(range.highBound)) << frameClass << " " << code;
        }
    }
}

}  // namespace
}  // namespace quarn::test
