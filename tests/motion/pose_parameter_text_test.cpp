/*
 * Tests poseDynamics::textOfParam, which turns a parameter code into display text, against a
 * synthetic ride whose construction is known. The ride is analysed once per viewed side. The tests
 * check values against the construction, the scale and unit flags, knee angles mirrored to 180
 * minus the angle when the signed-in operator uses the flexed presentation, fixed texts such as
 * "-" for values that cannot be told, and that the code catalogue holds each code once with the
 * unit its text shows. SignedInOperator supplies the operator through the record context; text
 * made while none is signed in uses the plain presentation.
 */
#include "core/records/record_context.h"
#include "core/records/session_measurement.h"
#include "core/records/user_operator.h"
#include "motion/pose_codes.h"
#include "motion/pose_dynamics.h"
#include "tests/motion/synthetic_ride.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace quarn::test {
namespace {

// Radians in one degree; dividing an angle in radians by it gives degrees.
constexpr double kDegree = KZ::radiansPerDegree;

// Signs an operator in with the flexed-knee presentation on or off, and signs
// them out again.
class SignedInOperator {
public:
    // The context's lambda captures this, so copying is deleted: a copy would leave the context
    // pointing at the original.
    explicit SignedInOperator(bool flexed) {
        op_.useFlexedKneeAngle = flexed;
        RecordContext context;
        context.currentOperator = [this] { return &op_; };
        setRecordContext(context);
    }
    // Sets an empty context, so text made afterwards finds no operator.
    ~SignedInOperator() { setRecordContext({}); }
    SignedInOperator(const SignedInOperator&) = delete;
    SignedInOperator& operator=(const SignedInOperator&) = delete;

    // Lets a test change useFlexedKneeAngle while signed in; the flag is read when each text is
    // made.
    UserOperator& op() { return op_; }

private:
    UserOperator op_;
};

// What the construction itself gives over whole strokes, sampled finely.
struct ConstructionFigures {
    // The smallest starts at 10 rad, above any angle between two vectors, so the first sample
    // replaces it.
    double smallestKnee = 10.0, largestKnee = 0.0;  // rad
    double kneeSway = 0.0;                          // m: largest minus smallest knee y
    double kneeOutsideFoot = 0.0;                   // m: mean knee y less mean foot y
};

// Takes 3600 samples over exactly one crank revolution: t = i / 3600 × 60 / cadence, so at 90 rpm
// the stroke lasts 0.667 s and the samples are about 0.19 ms apart.
ConstructionFigures constructionFigures(const RideConstruction& ride) {
    ConstructionFigures f;
    double smallestY = 1e9, largestY = -1e9, sum = 0.0;
    const int samples = 3600;
    for (int i = 0; i < samples; ++i) {
        const RiderPose p = riderPoseAt(ride, i / double(samples) * 60 / ride.cadenceRpm);
        const XYZ::vector3* m = p.markers;
        // The knee angle is the angle at the knee between the shin (towards the ankle) and the
        // thigh (towards the hip).
        const double knee = XYZ::angleBetween(m[marker::ankle] - m[marker::knee], m[marker::hip] - m[marker::knee]);
        f.smallestKnee = std::min(f.smallestKnee, knee);
        f.largestKnee = std::max(f.largestKnee, knee);
        smallestY = std::min(smallestY, m[marker::knee].y);
        largestY = std::max(largestY, m[marker::knee].y);
        sum += m[marker::knee].y - m[marker::foot].y;
    }
    f.kneeSway = largestY - smallestY;
    f.kneeOutsideFoot = sum / samples;
    return f;
}

// Builds the default ride seen from the chosen side, finds the side first as the capture
// controller does, then analyses a copy of the ride. A non-positive Analyze result fails the
// calling test.
std::unique_ptr<poseDynamics> analysedRide(bool seenFromRight) {
    RideConstruction ride;
    ride.seenFromRight = seenFromRight;
    auto live = syntheticRide(ride);
    detectSide(*live);
    Motion copy(*live);
    auto analysis = std::make_unique<poseDynamics>();
    EXPECT_GT(analysis->Analyze(&copy), 0);
    return analysis;
}

// The ride is analysed once per side for the whole program.
const poseDynamics& rideFrom(char side) {
    // Function-local statics: each side is analysed on first use and then shared by every test;
    // any side other than 'L' gives the right.
    static const std::unique_ptr<poseDynamics> left = analysedRide(false);
    static const std::unique_ptr<poseDynamics> right = analysedRide(true);
    return side == 'L' ? *left : *right;
}

double number(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    EXPECT_TRUE(ok) << text.toStdString();
    return ok ? value : KZ::unsetValue;
}

TEST(PoseParameterText, TheSyntheticRideReadsBackAsItsConstructionFromEitherSide) {
    const RideConstruction ride;
    const ConstructionFigures figures = constructionFigures(ride);
    struct Case {
        int code;
        double expected;  // in whole millimetres, degrees or rpm
        double tolerance;
    };
    // Each code is compared with the construction in display units: for example 22402 with thigh
    // plus shin, 420 + 400 = 820 mm, and 21320 with the 170 mm crank.
    const Case cases[] = {
        {23400, ride.thigh * 1000, 0.5},
        {22300, ride.shin * 1000, 0.5},
        {22402, (ride.thigh + ride.shin) * 1000, 0.5},
        {21320, ride.crankLength * 1000, 0.5},
        {61130, ride.cadenceRpm, 0.5},
        {13023, figures.kneeSway * 1000, 1.0},
        // Negative: the knee rides farther from the bike than the foot.
        {13020, -figures.kneeOutsideFoot * 1000, 1.0},
        {21420, 0.0, 0.5},  // hip and foot move in one plane
        {32341, figures.smallestKnee / kDegree, 1.0},
        {32342, figures.largestKnee / kDegree, 1.0},
        {32343, (figures.largestKnee - figures.smallestKnee) / kDegree, 1.0},
    };
    // Plain presentation, so knee angles are not mirrored.
    SignedInOperator plain(false);
    for (const char side : {'L', 'R'}) {
        const poseDynamics& analysis = rideFrom(side);
        // Side detection must give the side the ride was built from.
        ASSERT_EQ(analysis.side, side);
        for (const Case& c : cases) {
            const QString text = analysis.textOfParam(c.code, true, false);
            EXPECT_NEAR(number(text), c.expected, c.tolerance) << side << " " << c.code;
            // With scaling on, every text is a whole number.
            EXPECT_EQ(number(text), std::round(number(text))) << "whole numbers: " << c.code;
        }
    }
}

TEST(PoseParameterText, UnitsAndScalesFollowTheFlags) {
    SignedInOperator plain(false);
    const poseDynamics& analysis = rideFrom('L');
    const QString thigh = analysis.textOfParam(23400, true, false);
    const QString knee = analysis.textOfParam(32341, true, false);
    const QString cadence = analysis.textOfParam(61130, true, false);

    // The unit flag appends a space and the unit to the same number.
    EXPECT_EQ(analysis.textOfParam(23400, true, true), thigh + " mm");
    // Unscaled, the 0.42 m thigh rounds to whole metres and gives "0".
    EXPECT_EQ(analysis.textOfParam(23400, false, false), "0");  // whole metres
    EXPECT_EQ(analysis.textOfParam(32341, true, true), knee + " \u00B0");
    // Unscaled, the knee text is the stored mean itself.
    EXPECT_NEAR(number(analysis.textOfParam(32341, false, false)), analysis.kneeAngleMin.mean(), 1e-5);
    EXPECT_EQ(analysis.textOfParam(61130, true, true), cadence);  // no unit on cadence
    // The lateral knee offset is in millimetres whatever the caller asks.
    const QString offset = analysis.textOfParam(13020, true, false);
    // Must not be zero, otherwise the unscaled comparison below would prove nothing.
    EXPECT_NE(offset, "0");
    EXPECT_EQ(analysis.textOfParam(13020, false, false), offset);
    EXPECT_EQ(analysis.textOfParam(13020, false, true), offset + " mm");
}

TEST(PoseParameterText, FlexedPresentationMirrorsTheKneeAnglesButNotTheirRange) {
    const poseDynamics& analysis = rideFrom('L');
    // Builds the four texts in the presentation active at the time of the call.
    const auto texts = [&] {
        return std::vector<QString>{analysis.textOfParam(32341, true, false), analysis.textOfParam(32342, true, false),
                                    analysis.textOfParam(32310, true, false), analysis.textOfParam(32343, true, false)};
    };
    std::vector<QString> plain, flexed, noOperator;
    {
        SignedInOperator op(false);
        plain = texts();
        op.op().useFlexedKneeAngle = true;  // read when the text is made
        flexed = texts();
    }
    // Made after the operator has signed out.
    noOperator = texts();

    // Only the first three are angles; the fourth, the range, must stay the same.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(number(flexed[i]), 180 - number(plain[i]), 1.0) << i;
    }
    EXPECT_EQ(flexed[3], plain[3]);
    EXPECT_EQ(noOperator, plain);
}

// Worked example: a minimum of 70° shows as 180 − 70 = 110, a maximum of 150° as 30, and the range
// 150 − 70 = 80 is not mirrored.
TEST(PoseParameterText, AMeanKneeAngleOf70DegreesShowsAs110WhenFlexed) {
    poseDynamics analysis;
    analysis.kneeAngleMin.add(70 * kDegree);
    analysis.kneeAngleMax.add(150 * kDegree);
    SignedInOperator op(true);
    EXPECT_EQ(analysis.textOfParam(32341, true, false), "110");
    EXPECT_EQ(analysis.textOfParam(32342, true, false), "30");
    EXPECT_EQ(analysis.textOfParam(32343, true, false), "80");
}

// A fresh analysis holding only what `fill` gives it.
struct DashCase {
    // Names the case in failure messages.
    const char* what;
    int code;
    // Puts into a fresh analysis only what the case needs.
    std::function<void(poseDynamics&)> fill;
    QString expected;
};

// Each case starts from an empty analysis, so "-" shows where a value is missing, unset, zero, or
// lacks enough samples.
TEST(PoseParameterText, FixedTextsAndValuesThatCannotBeTold) {
    const DashCase cases[] = {
        {"no analysis", 23400, [](poseDynamics&) {}, "-"},
        {"crank not found", 21320, [](poseDynamics& a) { a.crankLength = KZ::unsetValue; }, "-"},
        {"crank of radius 0", 21320, [](poseDynamics& a) { a.crankLength = 0.0; }, "-"},
        {"crank found", 21320, [](poseDynamics& a) { a.crankLength = 0.1726; }, "173"},
        {"tilt, side not known", 33330, [](poseDynamics& a) { a.kneeTravelTilt = 2 * kDegree; }, "-"},
        {"tilt, side known", 33330,
         [](poseDynamics& a) {
             a.kneeTravelTilt = 2 * kDegree;
             // The same 2° tilt shows only once the side is known.
             a.side = 'R';
         },
         "2"},
        {"two foot speeds", 61130,
         [](poseDynamics& a) {
             // Two samples still give a dash; three give a value.
             for (int i = 0; i < 2; ++i) a.footAngularSpeed.add(KZ::pi);
         },
         "-"},
        {"three foot speeds", 61130,
         [](poseDynamics& a) {
             // Speeds are stored in rad/s (rpm × π / 30); their mean, (88 + 90 + 95) / 3, shows as
             // 91 rpm.
             for (const double rpm : {88.0, 90.0, 95.0}) a.footAngularSpeed.add(rpm * KZ::pi / 30);
         },
         "91"},
        {"largest of three foot speeds", 61132,
         [](poseDynamics& a) {
             for (const double rpm : {88.0, 90.0, 95.0}) a.footAngularSpeed.add(rpm * KZ::pi / 30);
         },
         "95"},
        {"no foot float minimum", 30001, [](poseDynamics& a) { a.footFloatMax.add(1.0); }, "-"},
        {"no foot float maximum", 30002, [](poseDynamics& a) { a.footFloatMin.add(1.0); }, "-"},
        {"no power", 60900, [](poseDynamics&) {}, "-"},
        {"power", 60900,
         [](poseDynamics& a) {
             // The mean of 250 and 251 keeps its decimal: 250.5 W.
             a.powerStats.add(250.0);
             a.powerStats.add(251.0);
         },
         "250.5 W"},
        {"largest power", 60902, [](poseDynamics& a) { a.powerStats.add(251.0); }, "251 W"},
        {"one velocity", 60020, [](poseDynamics& a) { a.velocityStats.add(3.0); }, "-"},
        {"velocities", 60020,
         [](poseDynamics& a) {
             // Shown with six significant digits: 1.23457.
             a.velocityStats.add(1.23456789);
             a.velocityStats.add(1.23456789);
         },
         "1.23457"},
        {"largest velocity", 60022,
         [](poseDynamics& a) {
             // Code 60022 shows the largest of the velocities added.
             a.velocityStats.add(1.5);
             a.velocityStats.add(2.25);
         },
         "2.25"},
        {"side left", 50002, [](poseDynamics& a) { a.side = 'L'; }, "Left"},
        {"side not known", 50002, [](poseDynamics&) {}, "Right"},
        {"unknown code", 12345, [](poseDynamics&) {}, "poseDynamics::textOfParam Unknown Parameter code: 12345"},
    };
    // Each case gets its own poseDynamics, so no case sees another's values.
    for (const DashCase& c : cases) {
        poseDynamics analysis;
        c.fill(analysis);
        EXPECT_EQ(analysis.textOfParam(c.code, true, false), c.expected) << c.what;
    }
}

// Power always ends in " W", whatever the flags, except when its mean is 0, which shows as a dash.
TEST(PoseParameterText, PowerEndsInWattsEvenWithoutUnits) {
    poseDynamics analysis;
    analysis.powerStats.add(0.0);  // a value of 0 is never fed, but a mean of 0 shows a dash
    analysis.powerStats.add(0.0);
    EXPECT_EQ(analysis.textOfParam(60900, true, true), "-");
    analysis.powerStats.reset();
    analysis.powerStats.add(300.0);
    EXPECT_EQ(analysis.textOfParam(60900, false, false), "300 W");
    EXPECT_EQ(analysis.textOfParam(60900, true, true), "300 W");
}

// The catalogue's unit of a code is what its text shows: the tables and the
// reports label a value by it.
TEST(PoseCodeCatalogue, EachCodeOnceWithTheUnitItsTextShows) {
    // Checks both sides with units on, so every unit the texts show is compared with the
    // catalogue.
    SignedInOperator plain(false);
    std::vector<int> seen;
    for (const PoseCode& entry : poseCodes()) {
        SCOPED_TRACE(entry.code);
        // Fails if the same code has come earlier in the catalogue.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), entry.code), 0);
        seen.push_back(entry.code);
        // find must return this very entry, not an equal copy.
        EXPECT_EQ(poseCodes().find(entry.code), &entry);
        for (const char side : {'L', 'R'}) {
            const QString text = rideFrom(side).textOfParam(entry.code, true, true);
            // A dash carries no unit, so it can match no catalogue unit.
            if (text == "-") continue;
            switch (entry.unit) {
                case unitDegrees:
                    EXPECT_TRUE(text.endsWith(" \u00B0")) << text.toStdString();
                    break;
                case unitMillimetres:
                    EXPECT_TRUE(text.endsWith(" mm")) << text.toStdString();
                    break;
                case unitWatts:
                    EXPECT_TRUE(text.endsWith(" W")) << text.toStdString();
                    break;
                default:  // rpm and the plain texts carry no unit
                    EXPECT_FALSE(text.endsWith(" mm") || text.endsWith(" \u00B0")) << text.toStdString();
                    break;
            }
        }
    }
    // The catalogue holds 56 codes, and an unknown code is not found.
    EXPECT_EQ(seen.size(), 56u);
    EXPECT_EQ(poseCodes().find(12345), nullptr);
}

}  // namespace
}  // namespace quarn::test
