#pragma once
// The analysis of one capture: statistics of marker positions, segment lengths,
// joint angles and pedalling values, per frame and per pedal stroke, in the
// analysis frame (X forward, Y along the crank axis, Z up; metres and radians).

#include "foundation/plane.h"
#include "foundation/running_stats.h"
#include "foundation/vector3.h"
#include "motion/motion.h"

#include <QString>

#include <array>

namespace quarn {

class poseDynamics {
public:
    // A frame kernel: one value of a frame, or missingValue when a marker it needs
    // is not seen.
    using Kernel = double (*)(const poseDynamics& analysis, const Motion& motion, const MotionFrame& frame);

    poseDynamics();

    // Empties every statistic; the crank attempts are kept.
    void reset();
    // Analyses `motion` in place (hand in a copy you own): its frame count after
    // resampling, or 0 when nothing was analysed.
    int Analyze(Motion* motion);

    // The text of one pose parameter code of the pose code catalogue: lengths in
    // whole millimetres and angles in whole degrees when `inDegrees` (else metres
    // and radians), with the unit on request; "-" where the analysis has no
    // value; an unknown-code text for a code the catalogue does not hold.
    QString textOfParam(int code, bool inDegrees, bool withUnit) const;

    // Shown around the pedal-spindle search; installed by a page that has a window.
    SpindleSearchNotice spindleSearchNotice;

    int frameCount = 0;
    int allSeenCount = 0;
    double durationSeconds = 0.0;
    int crankAttempts = 0;  // every crank attempt of this object's life
    // x, y, z of foot, heel, ankle, knee, hip, shoulder, elbow, wrist.
    std::array<KZ::running_stats, 3 * harnessMarkerCount> markerCoordinates;
    double kneeTravelTilt = KZ::unsetValue;

    KZ::running_stats kneeLateralMin, kneeLateralMax;
    KZ::running_stats hipVerticalMin, hipVerticalMax;
    KZ::running_stats hipLateralMin, hipLateralMax;
    KZ::running_stats kneeForwardOfFootAt90, kneeForwardOfSpindleAt90;
    KZ::running_stats forearmLength, upperArmLength, torsoLength, thighLength, shinLength;
    KZ::running_stats heelToFootLength, ankleToHeelLength, ankleToFootLength;
    KZ::running_stats kneeAngleCrankPlaneMin, kneeAngleCrankPlaneMax, kneeAngleCrankPlane;
    KZ::running_stats footFloatMin, footFloatMax;
    KZ::running_stats footToLateralAngle, footToUpwardAngle, footLevelAt90;
    KZ::running_stats elbowAngle, shoulderToElbowAngle, shoulderToWristAngle, backAngle, forearmAngle;
    KZ::running_stats kneeAngleMax, kneeAngleMin, ankleAngleMax, ankleAngleMin, hipAngleMax, hipAngleMin;
    KZ::running_stats powerStats, velocityStats, footAngularSpeed, revStats;

    double crankLength = KZ::unsetValue;
    XYZ::vector3 forward = XYZ::invalidPoint;
    XYZ::vector3 lateral = XYZ::invalidPoint;
    XYZ::vector3 upward = XYZ::invalidPoint;
    char side = '?';

    // The plane of the foot circle of the analysis in progress.
    const XYZ::plane& crankPlane() const { return crankPlane_; }

    void computeFrameStatistics(const Motion& motion);
    void computeStrokeStatistics(const Motion& motion);
    // The stroke's smallest kernel value, refined by a parabola through its
    // neighbours, goes to `statistic`; the largest one for strokes of 6 frames or more.
    void addStrokeMinimum(const Motion& motion, const MotionFrame* first, const MotionFrame* end, Kernel kernel,
                          KZ::running_stats& statistic) const;
    void addStrokeMaximum(const Motion& motion, const MotionFrame* first, const MotionFrame* end, Kernel kernel,
                          KZ::running_stats& statistic) const;
    // The kernel's value where the crank passes `angle` around `frame`.
    void addValueAtCrankAngle(const Motion& motion, double angle, const MotionFrame* frame, Kernel kernel,
                              KZ::running_stats& statistic) const;

private:
    void addStrokeExtreme(const Motion& motion, const MotionFrame* first, const MotionFrame* end, Kernel kernel,
                          KZ::running_stats& statistic, bool largest) const;

    XYZ::plane crankPlane_;
};

}  // namespace quarn
