/*
 * Tests the geometry that Motion derives from captured frames. This covers the choice of the
 * upward and forward axes, finding the viewed side, fitting the foot circle and counting
 * rotations, and moving into the analysis frame. It also covers resampling markers to the knee's
 * sample time, crank angular velocity, the failure paths of the crank search, and the three-point
 * parabola helpers. Most tests build a ride with syntheticRide and compare against riderPoseAt for
 * the same RideConstruction. Others build frames by hand with makeFrame or footPath. Each test
 * owns its Motion, so no state passes between tests.
 */
#include "motion/motion.h"
#include "motion/parabola.h"
#include "tests/motion/motion_frames.h"
#include "tests/motion/synthetic_ride.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace quarn::test {
namespace {

// Compares each component separately within the tolerance, and tags each failure with which vector
// it was.
void expectNear(const XYZ::vector3& actual, const XYZ::vector3& expected, double tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST(CaptureAxes, UpwardAndForwardAreTheNearestCoordinateAxes) {
    struct Case {
        XYZ::vector3 foot, shoulder, hip, wrist;
        XYZ::vector3 upward, forward;
    };
    const Case cases[] = {
        // Shoulder above the foot along the tracker's -Y, wrist ahead along -X.
        {{0.1, 0.4, 2.0}, {0.2, -0.6, 2.1}, {0.3, -0.2, 2.0}, {-0.4, -0.3, 2.0}, XYZ::negYAxis, XYZ::negXAxis},
        {{0, 0, 0}, {0.1, 0.2, 1.0}, {0, 0, 0.8}, {0.7, 0.1, 0.9}, XYZ::zAxis, XYZ::xAxis},
    };
    for (const Case& c : cases) {
        auto motion = std::make_unique<Motion>();
        motion->computeAxes(c.foot, c.shoulder, c.hip, c.wrist);
        expectNear(motion->upward(), c.upward, 1e-12, "upward");
        expectNear(motion->forward(), c.forward, 1e-12, "forward");
        expectNear(motion->lateral(), XYZ::cross(c.upward, c.forward), 1e-12, "lateral");
    }
}

TEST(CaptureSide, TheFirstFrameWithWristHipShoulderAndFootDecides) {
    for (const bool right : {false, true}) {
        RideConstruction ride;
        ride.seconds = 1.0;
        ride.seenFromRight = right;
        auto motion = syntheticRide(ride);
        // The wrist is lost in the first frames, and the side waits for it.
        for (int i = 0; i < 3; ++i) motion->frameAt(i).samples[marker::wrist].state = 'f';
        motion->frameAt(3).position(marker::knee) = motion->frameAt(3).position(marker::hip);
        motion->frameAt(3).samples[marker::knee].state = 'f';

        XYZ::vector3 point;
        double leg = 0.0;
        motion->detectViewedSide(point, leg);

        EXPECT_EQ(motion->viewedSide, right ? 'R' : 'L');
        const MotionFrame& f = motion->frameAt(3);
        expectNear(point, XYZ::midpoint(f.position(marker::hip), f.position(marker::wrist)), 1e-12, "point");
        // Without the knee the leg is 1.5 times hip to wrist.
        EXPECT_NEAR(leg, 1.5 * XYZ::distance(f.position(marker::hip), f.position(marker::wrist)), 1e-12);
        expectNear(motion->upward(), XYZ::negYAxis, 1e-12, "upward");
        expectNear(motion->forward(), right ? XYZ::xAxis : XYZ::negXAxis, 1e-12, "forward");
    }
}

TEST(CaptureSide, AKnownSideStaysAndLeavesTheOutputsAlone) {
    RideConstruction ride;
    ride.seconds = 1.0;
    auto motion = syntheticRide(ride);
    // A side already set makes detectViewedSide return without touching point, leg or the axes.
    motion->viewedSide = 'R';
    XYZ::vector3 point(1, 2, 3);
    double leg = 7.0;
    motion->detectViewedSide(point, leg);
    EXPECT_EQ(motion->viewedSide, 'R');
    EXPECT_EQ(point, XYZ::vector3(1, 2, 3));
    EXPECT_EQ(leg, 7.0);
    EXPECT_EQ(motion->upward(), XYZ::negYAxis);  // the initial axes
}

// Frames whose foot goes round a circle of `radius` through `angles` (NaN: foot
// not seen), on the tracker's initial axes (upward -Y, forward +X).
std::unique_ptr<Motion> footPath(double radius, const std::vector<double>& angles) {
    auto motion = std::make_unique<Motion>();
    for (std::size_t i = 0; i < angles.size(); ++i) {
        MotionFrame f = makeFrame(0.03 * i, static_cast<std::uint16_t>(i));
        if (std::isnan(angles[i]))
            f.samples[marker::foot].state = 'f';
        else
            f.position(marker::foot) = XYZ::vector3(radius * std::sin(angles[i]), -radius * std::cos(angles[i]), 2.0);
        motion->addFrame(f);
    }
    return motion;
}

std::vector<double> evenAngles(int count, double from, double to) {
    std::vector<double> a;
    // Both ends are included. count must be at least 2, because the step divides by count − 1.
    for (int i = 0; i < count; ++i) a.push_back(from + (to - from) * i / (count - 1));
    return a;
}

TEST(FootCircle, TooSmallOrTooFewFallsBackToAOneMetreCircle) {
    struct Case {
        const char* what;
        double radius;
        int samples;
    };
    // Both too small a radius and too few foot samples give the same fallback. The function
    // returns 1 with no rotations, the plane normal lies along z, the centre keeps the foot's z of
    // 2.0, and no analysis frame can be built.
    for (const Case& c : {Case{"radius 0.09 m", 0.09, 60}, Case{"29 foot samples", 0.17, 29}}) {
        auto motion = footPath(c.radius, evenAngles(c.samples, 0.0, 4 * KZ::pi));
        EXPECT_EQ(motion->fitFootCircle(), 1) << c.what;
        EXPECT_EQ(motion->rotationCount(), 0) << c.what;
        const XYZ::plane plane = motion->footCirclePlane();
        EXPECT_NEAR(std::fabs(plane.normal.z), 1.0, 1e-12) << c.what;  // along lateral
        EXPECT_NEAR(motion->footCircleCenter().z, 2.0, 1e-12) << c.what;
        EXPECT_FALSE(motion->computeAnalysisFrame().isValid()) << c.what;
    }
    auto empty = std::make_unique<Motion>();
    // A Motion with no frames returns 0, not the fallback 1.
    EXPECT_EQ(empty->fitFootCircle(), 0);
}

TEST(FootCircle, CountsARotationEachTimeTheFootPassesTheTop) {
    struct Case {
        std::vector<double> tail;
        int rotations;
    };
    const double unset = KZ::unsetValue;
    // The 40 base angles climb from 1.0 to 6.2 without passing the top. In the last case, 6.2 to
    // 0.1 is one pass and the later 6.2 to 0.2 is a second.
    const Case cases[] = {
        {{}, 0},
        {{0.1}, 1},
        {{unset, 0.3}, 1},  // an unset angle after 6.2 counts, the angle after it does not
        {{0.1, 1.0, 2.0, 3.0, 4.0, 5.0, 6.2, 0.2}, 2},
    };
    for (const Case& c : cases) {
        std::vector<double> angles = evenAngles(40, 1.0, 6.2);
        angles.insert(angles.end(), c.tail.begin(), c.tail.end());
        auto motion = footPath(0.17, angles);
        EXPECT_EQ(motion->fitFootCircle(), c.rotations) << c.tail.size();
        EXPECT_EQ(motion->rotationCount(), c.rotations) << c.tail.size();
    }
}

TEST(AnalysisFrame, PutsForwardLeftAndUpOnXYZWithTheFootCircleToTheCapturedSide) {
    for (const bool right : {false, true}) {
        RideConstruction ride;
        ride.seconds = 3.0;
        ride.seenFromRight = right;
        auto motion = syntheticRide(ride);
        detectSide(*motion);
        const MotionFrame before = motion->frameAt(10);
        motion->transformToAnalysisFrame();

        // After the transform the axes are exactly the coordinate axes, and the first frame's time
        // becomes zero.
        ASSERT_TRUE(motion->analysisTransform().isValid());
        EXPECT_EQ(motion->forward(), XYZ::xAxis);
        EXPECT_EQ(motion->lateral(), XYZ::yAxis);
        EXPECT_EQ(motion->upward(), XYZ::zAxis);
        const MotionFrame& after = motion->frameAt(10);
        // The rider's own frame (forward, left, up) is the analysis frame, moved.
        const RiderPose pose = riderPoseAt(ride, before.samples[marker::hip].time - 12.5);
        const RiderPose footPose = riderPoseAt(ride, before.frameTime() - 12.5);
        const XYZ::vector3 hipFromFoot = pose.markers[marker::hip] - footPose.markers[marker::foot];
        // A ride seen from the right is mirrored in y, so the circle centre lands at −0.160 rather
        // than +0.160.
        const XYZ::vector3 mirrored(hipFromFoot.x, right ? -hipFromFoot.y : hipFromFoot.y, hipFromFoot.z);
        expectNear(after.position(marker::hip) - after.position(marker::foot), mirrored, 1e-9, "hip from foot");
        // The foot circle lies 0.160 m to the captured leg's side of the origin.
        EXPECT_NEAR(motion->footCircleCenter().y, right ? -0.160 : 0.160, 1e-9);
        EXPECT_NEAR(motion->footCircleCenter().z, 0.025, 1e-9);
        EXPECT_NEAR(motion->frameAt(0).frameTime(), 0.0, 1e-12);
        EXPECT_NEAR(after.frameTime(), 10 / ride.frameRate, 1e-9);
    }
}

TEST(Resampling, BringsMarkersToTheKneeTimeAndDropsTheEndFrames) {
    RideConstruction ride;
    ride.seconds = 2.0;
    auto motion = syntheticRide(ride);
    motion->frameAt(20).samples[marker::elbow].state = 'f';
    const int count = motion->frameCount();
    std::vector<MotionFrame> before;
    for (const MotionFrame* f = motion->firstFrame(); f != nullptr; f = motion->nextFrame(f)) before.push_back(*f);

    motion->resampleToKneeTime();

    // Resampling drops the first and last frames, so new frame i is old frame i + 1, with every
    // sample moved to that frame's knee time.
    ASSERT_EQ(motion->frameCount(), count - 2);
    for (int i = 0; i < count - 2; ++i) {
        const MotionFrame& now = motion->frameAt(i);
        const MotionFrame& was = before[static_cast<std::size_t>(i + 1)];
        EXPECT_EQ(now.frameNumber, was.frameNumber);
        EXPECT_EQ(now.position(marker::knee), was.position(marker::knee)) << i;
        const double kneeTime = was.samples[marker::knee].time;
        for (const MarkerSample& s : now.samples) EXPECT_EQ(s.time, kneeTime) << i;
        // The foot where the construction had it at the knee's time.
        const XYZ::vector3 foot = toTracker(ride, riderPoseAt(ride, kneeTime - 12.5).markers[marker::foot]);
        // The foot is checked against the constructed pose at the knee's time, within 0.2 mm.
        EXPECT_LT(XYZ::distance(now.position(marker::foot), foot), 0.0002) << i;
    }
    // A marker lost in a frame is failed in its neighbours too.
    for (int i : {18, 19, 20}) EXPECT_FALSE(motion->frameAt(i).seen(marker::elbow)) << i;
    EXPECT_TRUE(motion->frameAt(21).seen(marker::elbow));
    EXPECT_EQ(motion->seenMarkerCount(marker::elbow), count - 2 - 3);
}

TEST(Resampling, LeavesAFrameWithoutItsKneeAsItWas) {
    RideConstruction ride;
    ride.seconds = 2.0;
    // The knee is lost from 0.5 s for 0.1 s, which includes old frame 16. That frame becomes index
    // 15 after the first frame is dropped.
    ride.kneeLostAt = 0.5;
    ride.kneeLostFor = 0.1;
    auto motion = syntheticRide(ride);
    const MotionFrame lost = motion->frameAt(16);
    ASSERT_FALSE(lost.seen(marker::knee));

    motion->resampleToKneeTime();

    const MotionFrame& now = motion->frameAt(15);
    ASSERT_EQ(now.frameNumber, lost.frameNumber);
    for (int m = 0; m < harnessMarkerCount; ++m) {
        EXPECT_EQ(now.samples[m].time, lost.samples[m].time) << m;
        EXPECT_EQ(now.samples[m].state, lost.samples[m].state) << m;
    }
    EXPECT_EQ(now.position(marker::foot), lost.position(marker::foot));
}

TEST(Resampling, TakesTheSampleTimesFromFramesThatSawTheMarkers) {
    RideConstruction ride;
    ride.seconds = 2.0;
    ride.kneeLostAt = 1.85;  // the knee is lost in the last frames
    ride.kneeLostFor = 1.0;
    auto motion = syntheticRide(ride);
    MarkerSample& wrist = motion->frameAt(-2).samples[marker::wrist];
    // A default-constructed sample stands for a wrist the tracker did not see. Frames where the
    // knee or wrist is not seen are skipped in the check.
    wrist = MarkerSample();  // what the tracker gives for a marker it did not see

    motion->resampleToKneeTime();

    for (int i = 0; i < motion->frameCount(); ++i) {
        const MotionFrame& f = motion->frameAt(i);
        if (!f.seen(marker::knee) || !f.seen(marker::wrist)) continue;
        const XYZ::vector3 truth =
            toTracker(ride, riderPoseAt(ride, f.samples[marker::knee].time - 12.5).markers[marker::wrist]);
        ASSERT_LT(XYZ::distance(f.position(marker::wrist), truth), 0.0002) << i;
    }
}

TEST(AngularVelocity, MeasuresTheCrankSpeedOverAtLeastThreeSeconds) {
    auto two = std::make_unique<Motion>();
    two->addFrame(makeFrame(0.0, 0));
    two->addFrame(makeFrame(0.1, 1));
    // Two frames 0.1 s apart are too short a span. The call returns 0, sets angularVelocity to 0
    // and meanFramePeriod to 1000.
    EXPECT_EQ(two->computeAngularVelocity(2.0), 0);
    EXPECT_EQ(two->angularVelocity, 0.0);
    EXPECT_EQ(two->meanFramePeriod, 1000.0);

    RideConstruction ride;
    ride.seconds = 8.0;
    auto motion = syntheticRide(ride);
    const int visits = motion->computeAngularVelocity(1.0);
    // Passing 1.0 on an 8 s ride still gives about 3 s of frames, within 2 frames, as the test
    // name says.
    EXPECT_NEAR(visits, 3.0 * ride.frameRate, 2);
    // Converts rad/s to rpm: 2π rad/s × 30/π is 60 rpm.
    EXPECT_NEAR(motion->angularVelocity * 30 / KZ::pi, ride.cadenceRpm, 0.5);
    EXPECT_NEAR(motion->meanFramePeriod, 1 / ride.frameRate, 1e-12);
    EXPECT_GT(motion->legLengthStats.count, 0);
}

TEST(Crank, WithoutAnOffsetAndNoAttemptsLeftNothingIsFound) {
    RideConstruction ride;
    ride.seconds = 3.0;
    auto motion = syntheticRide(ride);
    LogCapture log;
    int attempts = 3;
    // A failed crank search still increments attempts, here from 3 to 4, and returns 1.
    EXPECT_EQ(motion->computeCrank(attempts), 1);
    EXPECT_EQ(attempts, 4);
    EXPECT_TRUE(log.contains(
        "Either skipped or attempted computation, bestPedalSpindleOffset is not valid, exiting computeCrank()"));
}

TEST(Crank, ABestOffsetNearTheGridBorderIsNotTrusted) {
    struct Case {
        int attempts;
        double spindleX;
        double spindleZ;
    };
    // The small grid spans x 15..45 mm and z -45..-15 mm, the wide one x 5..55 mm
    // and z -47.5..-12.5 mm.
    for (const Case& c : {Case{0, 0.044, -0.027}, Case{1, 0.031, -0.016}, Case{2, 0.053, -0.027}}) {
        RideConstruction ride;
        ride.seconds = 4.0;
        ride.spindleX = c.spindleX;
        ride.spindleZ = c.spindleZ;
        auto motion = syntheticRide(ride);
        detectSide(*motion);
        motion->transformToAnalysisFrame();
        motion->computeAngularVelocity(2.0);
        int shown = 0, closed = 0;
        LogCapture log;
        int attempts = c.attempts;
        EXPECT_EQ(motion->computeCrank(attempts, {[&] { ++shown; }, [&] { ++closed; }}), 1) << c.spindleX;
        EXPECT_EQ(attempts, c.attempts + 1);
        EXPECT_TRUE(log.contains(
            "Grid didn't cover enough space, best estimate was very close to border of grid, returning false"))
            << c.spindleX;
        // The progress display is shown once and closed once, even though the search fails. The
        // crank radius is then NaN.
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(std::isnan(motion->crankCircle().radius()));
    }
}

TEST(Parabola, ValueAndVertexOfThreeSamples) {
    struct ValueCase {
        double p0, p1, p2, t, value;
    };
    // Samples sit at t = −1, 0 and 1. For (1, 0, 1) the curve is t², so t = 0.5 gives 0.25. For
    // (4, 2, 6), t = 1 and t = −1 give back p2 and p0.
    for (const ValueCase& c : {ValueCase{1, 0, 1, 0.5, 0.25}, ValueCase{0, 1, 2, -0.5, 0.5}, ValueCase{4, 2, 6, 1, 6},
                               ValueCase{4, 2, 6, -1, 4}, ValueCase{3, 3, 3, 0.7, 3}})
        EXPECT_DOUBLE_EQ(parabolaValue(c.p0, c.p1, c.p2, c.t), c.value) << c.p0 << c.p1 << c.p2 << c.t;

    struct VertexCase {
        double p0, p1, p2, value, t;
    };
    const VertexCase vertices[] = {
        {1, 0, 1, 0, 0},      {1, 1, 1, 1, 0}, {0, 1, 2, missingValue, missingValue},
        {4, 0, 0, -0.5, 0.5},  // 2(t - 0.5)^2 - 0.5
        {-1, 0, 3, -1, -1},    // t^2 + 2t
    };
    for (const VertexCase& c : vertices) {
        const ParabolaVertex v = parabolaVertex(c.p0, c.p1, c.p2);
        EXPECT_DOUBLE_EQ(v.value, c.value) << c.p0 << c.p1 << c.p2;
        EXPECT_DOUBLE_EQ(v.t, c.t) << c.p0 << c.p1 << c.p2;
    }
}

}  // namespace
}  // namespace quarn::test
