/*
 * Checks poseDynamics against synthetic rides whose geometry is known. Each ride is generated from
 * a RideConstruction and its side detected on the live capture; then a copy is analysed. The
 * recovered spindle offset, crank length, segment lengths, cadence and knee angles are compared
 * with the construction. Further tests cover the same ride seen from the right, a knee lost for a
 * second, captures too short to analyse, a second analysis of the same copy, and stroke counting
 * on hand-built crank-angle sequences.
 */
#include "motion/pose_dynamics.h"
#include "tests/motion/motion_frames.h"
#include "tests/motion/synthetic_ride.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace quarn::test {
namespace {

constexpr double kDegree = KZ::radiansPerDegree;

double cadenceRpm(const poseDynamics& analysis) {
    // Foot angular speed is in radians per second; times 60/(2π), written 30/π, it becomes rpm,
    // e.g. 3π rad/s gives 90 rpm.
    return analysis.footAngularSpeed.mean() * 30 / KZ::pi;
}

// What the construction's knee angle reaches over a stroke.
struct KneeRange {
    // Starting values outside any knee angle in radians, so the first sample replaces both.
    double smallest = 10.0, largest = 0.0;
};
KneeRange kneeRange(const RideConstruction& ride) {
    KneeRange range;
    // 3600 samples over one stroke: t runs from 0 to just under 60/cadence seconds, e.g. 0.667 s
    // at 90 rpm.
    for (int i = 0; i < 3600; ++i) {
        const double t = i / 3600.0 * 60 / ride.cadenceRpm;
        const RiderPose p = riderPoseAt(ride, t);
        // The knee angle is measured at the knee, between the shin towards the ankle and the thigh
        // towards the hip.
        const double a = XYZ::angleBetween(p.markers[marker::ankle] - p.markers[marker::knee],
                                           p.markers[marker::hip] - p.markers[marker::knee]);
        range.smallest = std::min(range.smallest, a);
        range.largest = std::max(range.largest, a);
    }
    return range;
}

// As the pose page does it: the side found while capturing, then a copy analysed.
std::unique_ptr<Motion> analysed(const RideConstruction& ride, poseDynamics& analysis) {
    auto live = syntheticRide(ride);
    // The side is found on the live capture before copying, so the analysed copy starts with it.
    detectSide(*live);
    auto copy = std::make_unique<Motion>(*live);
    EXPECT_GT(analysis.Analyze(copy.get()), 0);
    return copy;
}

TEST(PoseDynamicsAcceptance, ARideFromTheLeftAnalysesBackToItsConstruction) {
    RideConstruction ride;
    poseDynamics analysis;
    const auto motion = analysed(ride, analysis);

    EXPECT_EQ(analysis.side, 'L');
    EXPECT_TRUE(motion->analysed);
    // The analysis counts two frames fewer than the construction generates.
    EXPECT_EQ(analysis.frameCount, ride.frames() - 2);
    EXPECT_NEAR(motion->pedalSpindleOffset().x, ride.spindleX, 0.0005);
    EXPECT_NEAR(motion->pedalSpindleOffset().z, ride.spindleZ, 0.0005);
    EXPECT_NEAR(analysis.crankLength, ride.crankLength, 0.0005);
    EXPECT_NEAR(cadenceRpm(analysis), ride.cadenceRpm, 0.5);
    EXPECT_NEAR(analysis.thighLength.mean(), ride.thigh, 0.0005);
    EXPECT_NEAR(analysis.shinLength.mean(), ride.shin, 0.0005);
    const KneeRange knee = kneeRange(ride);
    // Knee extremes are averaged over strokes, so each mean should match the range of one
    // constructed stroke.
    EXPECT_NEAR(analysis.kneeAngleMin.mean(), knee.smallest, 0.5 * kDegree);
    EXPECT_NEAR(analysis.kneeAngleMax.mean(), knee.largest, 0.5 * kDegree);
    // Ten seconds at 90 rpm: 15 turns, so 14 whole strokes between quarter turns.
    EXPECT_GE(analysis.kneeAngleMin.count, 13);
    EXPECT_LE(analysis.kneeAngleMin.count, 14);
    // One knee-forward-of-spindle sample per stroke, as for the knee minimum.
    EXPECT_EQ(analysis.kneeForwardOfSpindleAt90.count, analysis.kneeAngleMin.count);
}

TEST(PoseDynamicsAcceptance, TheSameRideSeenFromTheRightGivesSideRAndTheSameJointAngles) {
    RideConstruction left;
    RideConstruction right;
    right.seenFromRight = true;
    poseDynamics fromLeft, fromRight;
    analysed(left, fromLeft);
    const auto motion = analysed(right, fromRight);

    EXPECT_EQ(fromRight.side, 'R');
    EXPECT_NEAR(motion->pedalSpindleOffset().x, right.spindleX, 0.0005);
    EXPECT_NEAR(motion->pedalSpindleOffset().z, right.spindleZ, 0.0005);
    // Crank length must not depend on the side seen, to within a micrometre.
    EXPECT_NEAR(fromRight.crankLength, fromLeft.crankLength, 1e-6);
    struct Angle {
        const char* name;
        // A pointer to member lets one loop compare every listed statistic on both analyses.
        const KZ::running_stats poseDynamics::*stats;
    };
    const Angle angles[] = {
        {"kneeAngleMin", &poseDynamics::kneeAngleMin},
        {"kneeAngleMax", &poseDynamics::kneeAngleMax},
        {"kneeAngleCrankPlaneMin", &poseDynamics::kneeAngleCrankPlaneMin},
        {"kneeAngleCrankPlaneMax", &poseDynamics::kneeAngleCrankPlaneMax},
        {"kneeAngleCrankPlane", &poseDynamics::kneeAngleCrankPlane},
        {"hipAngleMin", &poseDynamics::hipAngleMin},
        {"hipAngleMax", &poseDynamics::hipAngleMax},
        {"ankleAngleMin", &poseDynamics::ankleAngleMin},
        {"ankleAngleMax", &poseDynamics::ankleAngleMax},
        {"elbowAngle", &poseDynamics::elbowAngle},
        {"backAngle", &poseDynamics::backAngle},
        {"footLevelAt90", &poseDynamics::footLevelAt90},
    };
    for (const Angle& a : angles) {
        // Checked on the left first, so an empty right-side statistic cannot pass merely by
        // matching an empty left one.
        ASSERT_GT((fromLeft.*a.stats).count, 0) << a.name;
        EXPECT_EQ((fromRight.*a.stats).count, (fromLeft.*a.stats).count) << a.name;
        EXPECT_NEAR((fromRight.*a.stats).mean(), (fromLeft.*a.stats).mean(), 1e-6) << a.name;
    }
}

TEST(PoseDynamicsAcceptance, AKneeLostForASecondKeepsTheCadence) {
    RideConstruction ride;
    ride.kneeLostAt = 4.0;
    ride.kneeLostFor = 1.0;
    poseDynamics analysis;
    analysed(ride, analysis);
    EXPECT_NEAR(cadenceRpm(analysis), ride.cadenceRpm, 0.5);
    // No sample spans the lost second as if the foot had stood still.
    EXPECT_NEAR(analysis.footAngularSpeed.minimum * 30 / KZ::pi, ride.cadenceRpm, 0.2 * ride.cadenceRpm);
    EXPECT_NEAR(analysis.footAngularSpeed.maximum * 30 / KZ::pi, ride.cadenceRpm, 0.2 * ride.cadenceRpm);
    // Frames of the lost second drop out of the thigh statistics: at least 25 fewer samples than
    // frames analysed.
    EXPECT_LT(analysis.thighLength.count, analysis.frameCount - 25);
}

TEST(PoseDynamics, TooFewRotationsOrFramesLeaveEveryStatisticEmpty) {
    struct Case {
        const char* what;
        double cadence;
        double seconds;
    };
    // One case is 2 s at 40 rpm, about 1.3 turns; the other is 19/30 s at 90 rpm. Both are too
    // short, so Analyze returns 0.
    for (const Case& c : {Case{"one turn", 40.0, 2.0}, Case{"17 frames after resampling", 90.0, 19 / 30.0}}) {
        RideConstruction ride;
        ride.cadenceRpm = c.cadence;
        ride.seconds = c.seconds;
        poseDynamics analysis;
        auto live = syntheticRide(ride);
        detectSide(*live);
        Motion copy(*live);
        EXPECT_EQ(analysis.Analyze(&copy), 0) << c.what;
        EXPECT_FALSE(copy.analysed) << c.what;
        EXPECT_EQ(analysis.thighLength.count, 0) << c.what;
        // Marker coordinates stay empty too, so no partial statistic is kept.
        EXPECT_EQ(analysis.markerCoordinates[0].count, 0) << c.what;
        EXPECT_EQ(analysis.kneeAngleMin.count, 0) << c.what;
        EXPECT_EQ(analysis.footAngularSpeed.count, 0) << c.what;
        EXPECT_EQ(analysis.frameCount, 0) << c.what;
    }
}

TEST(PoseDynamics, AnalysingTwiceWarnsAndKeepsOnlyTheSecondAnalysis) {
    RideConstruction ride;
    ride.seconds = 4.0;
    auto live = syntheticRide(ride);
    detectSide(*live);
    Motion copy(*live);
    poseDynamics analysis;
    const int first = analysis.Analyze(&copy);
    ASSERT_GT(first, 0);
    LogCapture log;
    const int second = analysis.Analyze(&copy);
    EXPECT_TRUE(log.contains("WARNING: motion object already analyzed, being analyzed again"));
    // Already at the knee's time, the frames are not resampled again.
    EXPECT_EQ(second, first);
    EXPECT_EQ(analysis.thighLength.count, second);
    EXPECT_EQ(analysis.crankAttempts, 2);  // two completed crank steps, the second with the offset found
}

// A capture whose crank angles are given, with the knee swinging sideways once
// per stroke, lowest at the middle of each.
std::unique_ptr<Motion> strokes(const std::vector<double>& crankAngles) {
    auto motion = std::make_unique<Motion>();
    for (std::size_t i = 0; i < crankAngles.size(); ++i) {
        // Frames 33 ms apart, each numbered by its index.
        MotionFrame f = makeFrame(0.033 * i, static_cast<std::uint16_t>(i));
        f.crankAngle = crankAngles[i];
        // y = 0.01·cos(angle − 1): the knee swings 1 cm to either side once per turn.
        f.position(marker::knee).y = 0.01 * std::cos(crankAngles[i] - 1.0);
        motion->addFrame(f);
    }
    return motion;
}

TEST(PoseDynamics, StrokesRunBetweenQuarterTurnCrossings) {
    struct Case {
        std::vector<double> angles;
        int strokes;
    };
    // A stroke runs between two crossings of the quarter turn (π/2 ≈ 1.57). The first case crosses
    // once (1.3 to 1.7); the second crosses again after wrapping (1.2 to 1.8). In the last case,
    // KZ::unsetValue before 1.8 gives no second crossing.
    const Case cases[] = {
        {{1.0, 1.3, 1.7, 2.5, 3.2, 4.0, 4.8, 5.6}, 0},
        {{1.0, 1.3, 1.7, 2.5, 3.2, 4.0, 4.8, 5.6, 0.3, 1.2, 1.8, 2.4}, 1},
        {{1.0, 1.3, 1.7, 2.5, 3.2, 4.0, 4.8, 5.6, -10.0, 1.8, 2.4}, 1},  // the unset mark counts as below
        {{1.0, 1.3, 1.7, 2.5, 3.2, 4.0, 4.8, 5.6, KZ::unsetValue, 1.8, 2.4}, 0},
    };
    for (const Case& c : cases) {
        auto motion = strokes(c.angles);
        poseDynamics analysis;
        // Called directly on frames that were never analysed, so only the stroke statistics are
        // exercised.
        analysis.computeStrokeStatistics(*motion);
        EXPECT_EQ(analysis.kneeLateralMax.count, c.strokes) << c.angles.size();
        EXPECT_EQ(analysis.hipVerticalMax.count, 0);  // a hip that does not move has no extreme
    }
}

}  // namespace
}  // namespace quarn::test
