// The live values of the hidden pose window against synthetic rides whose
// construction tells what they must be.

#include "motion/live_pose_readout.h"

#include "core/records/unit_format.h"
#include "tests/motion/synthetic_ride.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace quarn::test {
namespace {

using Outcome = LivePoseReading::Outcome;

// The defaults are a six-second ride on a 170 mm crank.
RideConstruction ride(double rpm, double seconds = 6.0, double crankLength = 0.170) {
    RideConstruction c;
    c.cadenceRpm = rpm;
    c.seconds = seconds;
    c.crankLength = crankLength;
    return c;
}

// The capture as the controller hands it over: the side found, then frames.
std::unique_ptr<Motion> liveCapture(const RideConstruction& c) {
    auto live = syntheticRide(c);
    // Finding the side first matches what the controller has done before the readout sees a
    // capture.
    detectSide(*live);
    return live;
}

LivePoseReading readRide(LivePoseReadout& readout, const RideConstruction& c) {
    return readout.update(*liveCapture(c));
}

// A text that does not parse as an integer fails the test and yields 0.
int number(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    EXPECT_TRUE(ok) << text.toStdString();
    return value;
}

double degrees(double radians) {
    return radians * 180.0 / KZ::pi;
}

TEST(LivePoseReadout, BelowFiftyFramesOnlyLogs) {
    struct Case {
        int frames;
        bool analysed;
    };
    // The construction gives 30 frames a second, so frames/30.0 seconds yields exactly 49 or 50
    // frames. 49 frames must give tooFewFrames, a log line containing "141" and no analysed
    // frames.
    for (const Case c : {Case{49, false}, Case{50, true}}) {
        SCOPED_TRACE(c.frames);
        auto live = liveCapture(ride(90.0, c.frames / 30.0));
        ASSERT_EQ(live->frameCount(), c.frames);
        LivePoseReadout readout;
        LogCapture log;
        const LivePoseReading reading = readout.update(*live);
        EXPECT_EQ(reading.outcome == Outcome::tooFewFrames, !c.analysed);
        EXPECT_EQ(log.lines().contains(QStringLiteral("141")), !c.analysed);
        EXPECT_EQ(readout.analysis().frameCount > 0, c.analysed);
    }
}

TEST(LivePoseReadout, AnalysesOnlyTheNewestFiveSeconds) {
    auto live = liveCapture(ride(90.0, 10.0));
    const double newest = live->lastFrame()->frameTime();
    LivePoseReadout readout;
    EXPECT_EQ(readout.update(*live).outcome, Outcome::measured);
    // The update trims the capture it is given. The oldest frame left must lie between 4.9 and 5
    // seconds before the newest.
    EXPECT_GT(live->firstFrame()->frameTime(), newest - 5.0);
    EXPECT_LT(live->firstFrame()->frameTime(), newest - 4.9);
    // The update stores the pedal-spindle offset on the capture itself.
    EXPECT_TRUE(live->pedalSpindleOffset().isValid());  // found once, reused by the next frame
}

TEST(LivePoseReadout, KeepsTheAnalysisFrameOnlyAboveSeventyRpm) {
    struct Case {
        double rpm;
        Outcome outcome;
    };
    // The 69 and 71 rpm cases place the threshold between them.
    for (const Case c : {Case{60.0, Outcome::noTransform}, Case{69.0, Outcome::noTransform},
                         Case{71.0, Outcome::measured}, Case{90.0, Outcome::measured}}) {
        SCOPED_TRACE(c.rpm);
        LivePoseReadout readout;
        EXPECT_EQ(readRide(readout, ride(c.rpm)).outcome, c.outcome);
        EXPECT_EQ(readout.hasTransform(), c.outcome == Outcome::measured);
    }
}

TEST(LivePoseReadout, AKeptFrameMeasuresSlowStrokesUntilRestart) {
    LivePoseReadout readout;
    ASSERT_EQ(readRide(readout, ride(90.0)).outcome, Outcome::measured);
    // Once a transform has been kept at 90 rpm, a 60 rpm ride is still measured, until restart
    // drops the transform.
    EXPECT_EQ(readRide(readout, ride(60.0)).outcome, Outcome::measured);
    readout.restart();
    EXPECT_FALSE(readout.hasTransform());
    EXPECT_EQ(readRide(readout, ride(60.0)).outcome, Outcome::noTransform);
}

TEST(LivePoseReadout, KeepsACrankOnlyStrictlyBetweenOneAndTwoHundredMillimetres) {
    struct Case {
        double crank;  // m
        bool kept;
    };
    // 199 mm is kept and 201 mm is not; only the upper limit is exercised. A kept circle's radius
    // must match the crank within 1 mm.
    for (const Case c : {Case{0.170, true}, Case{0.199, true}, Case{0.201, false}, Case{0.205, false}}) {
        SCOPED_TRACE(c.crank);
        LivePoseReadout readout;
        const LivePoseReading reading = readRide(readout, ride(90.0, 6.0, c.crank));
        ASSERT_EQ(reading.outcome, Outcome::measured);
        ASSERT_TRUE(reading.crankCircleFound);
        EXPECT_EQ(reading.crankCircle.isValid(), c.kept);
        EXPECT_EQ(reading.crankAngle != QStringLiteral("-"), c.kept);
        if (c.kept) {
            EXPECT_NEAR(reading.crankCircle.radius(), c.crank, 0.001);
        }
    }
}

TEST(LivePoseReadout, AKeptCrankStaysWhenALaterOneIsImplausibleOrSlow) {
    LivePoseReadout readout;
    ASSERT_TRUE(readRide(readout, ride(90.0, 6.0, 0.170)).crankCircle.isValid());
    const struct {
        const char* name;
        RideConstruction ride;
    } later[] = {{"too long", ride(90.0, 6.0, 0.205)}, {"too slow", ride(60.0, 6.0, 0.190)}};
    for (const auto& c : later) {
        SCOPED_TRACE(c.name);
        const LivePoseReading reading = readRide(readout, c.ride);
        ASSERT_EQ(reading.outcome, Outcome::measured);
        // Neither the 205 mm crank nor the 60 rpm ride replaces the 170 mm circle that was kept
        // first.
        EXPECT_NEAR(reading.crankCircle.radius(), 0.170, 0.001);
    }

    // Without a kept crank a slow stroke keeps none either.
    LivePoseReadout fresh;
    // At 205 mm the fresh readout measures but keeps no circle. The following slow ride then keeps
    // none either and shows "-" for the crank angle.
    ASSERT_TRUE(readRide(fresh, ride(90.0, 6.0, 0.205)).outcome == Outcome::measured);
    const LivePoseReading slow = readRide(fresh, ride(60.0, 6.0, 0.170));
    EXPECT_FALSE(slow.crankCircle.isValid());
    EXPECT_EQ(slow.crankAngle, QStringLiteral("-"));
}

TEST(LivePoseReadout, ShowsTheCadenceInRoundedRpm) {
    struct Case {
        double rpm;
        const char* text;
    };
    // The cadence is rounded to the nearest rpm: 84.6 shows 85 and 79.4 shows 79.
    for (const Case c : {Case{80.2, "80"}, Case{79.4, "79"}, Case{90.0, "90"}, Case{84.6, "85"}}) {
        SCOPED_TRACE(c.rpm);
        LivePoseReadout readout;
        EXPECT_EQ(readRide(readout, ride(c.rpm)).cadence, QString::fromLatin1(c.text));
    }
}

// Ends of a 90 rpm ride whose newest frame has the toe well below and a little
// above the heel.
TEST(LivePoseReadout, MeasuresTheNewestFrameInTheKeptFrame) {
    for (const int frames : {166, 176, 180}) {
        SCOPED_TRACE(frames);
        const RideConstruction c = ride(90.0, frames / 30.0);
        LivePoseReadout readout;
        const LivePoseReading reading = readRide(readout, c);
        ASSERT_EQ(reading.outcome, Outcome::measured);

        // The construction at each marker's own sample time, in the rider's frame
        // (forward, left, up), which the analysis frame matches.
        const double footTime = (frames - 1) / c.frameRate;
        const XYZ::vector3 foot = riderPoseAt(c, footTime).markers[marker::foot];
        const XYZ::vector3 heel = riderPoseAt(c, footTime + c.markerStagger).markers[marker::heel];
        const XYZ::vector3 knee = riderPoseAt(c, footTime + 3 * c.markerStagger).markers[marker::knee];
        const double theta = crankAngleAt(c, footTime);

        const double footAngle = degrees(std::atan2(foot.z - heel.z, foot.x - heel.x));
        EXPECT_NEAR(number(reading.footAngle), footAngle, 1.5);
        // The sign of the shown angle must agree with the constructed angle. The half-degree
        // margin keeps angles near zero from failing on rounding.
        EXPECT_EQ(reading.footAngle.startsWith(QLatin1Char('-')), footAngle < -0.5);
        // Negative while the spindle is above the crank centre.
        EXPECT_NEAR(number(reading.crankAngle), degrees(-std::atan2(std::cos(theta), std::sin(theta))), 2.0);

        // Dividing by 0.001 gives millimetres. The text "( x, y, z)" is parsed by dropping its
        // first two characters and its last one.
        const XYZ::vector3 kneeToFoot = (knee - foot) / 0.001;
        const QStringList parts = reading.kneeToFoot.mid(2).chopped(1).split(QLatin1Char(','));
        ASSERT_EQ(parts.size(), 3) << reading.kneeToFoot.toStdString();
        EXPECT_TRUE(reading.kneeToFoot.startsWith(QStringLiteral("( ")));
        EXPECT_NEAR(number(parts[0]), kneeToFoot.x, 2.0);
        EXPECT_NEAR(number(parts[1]), kneeToFoot.y, 2.0);
        EXPECT_NEAR(number(parts[2]), kneeToFoot.z, 2.0);

        // The spindle, found through the kept offset, sits on the crank circle.
        const XYZ::vector3 centre = reading.crankCircle.center();
        // Only x and y enter the distance, so the spindle must lie within 3 mm of the crank length
        // from the circle's centre in that plane.
        EXPECT_NEAR(std::hypot(reading.spindle.x - centre.x, reading.spindle.y - centre.y), c.crankLength, 0.003);
        EXPECT_NE(reading.kneeToSpindle, QStringLiteral("-"));
        EXPECT_NE(reading.kneeForwardOfFoot, QStringLiteral("-"));
    }
}

}  // namespace
}  // namespace quarn::test
