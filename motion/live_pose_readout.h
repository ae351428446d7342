#pragma once
// The live values of the pedal stroke for the newest tracker frame of a running
// capture: where the knee is relative to the foot and to the pedal spindle along
// the rider's body axes, the foot and crank angles, three values at 3:00 and the
// cadence.
//
// Each update analyses a copy of the newest five seconds. The analysis frame is
// kept from the last copy analysed above about 70 rpm and every new frame is
// measured in it; the pedal-spindle offset is kept with it, and the crank circle
// from the last copy whose crank looked like a real one.

#include "foundation/curves.h"
#include "foundation/rigid_transform.h"
#include "motion/motion_frame.h"
#include "motion/pose_dynamics.h"

#include <QString>

namespace quarn {

class Motion;

// What one update found. The texts, the spindle and the figure only mean
// something when `outcome` is `measured`; otherwise the shown values stay.
struct LivePoseReading {
    enum class Outcome {
        tooFewFrames,  // fewer frames than an analysis needs yet
        noTransform,   // no analysis frame kept since the capture started
        measured,
    };
    Outcome outcome = Outcome::tooFewFrames;

    // "( fore,left,up)" in whole millimetres, "-" without a value.
    QString kneeToFoot;
    QString kneeToSpindle;
    // Whole degrees, "-" without a value.
    QString footAngle;
    QString crankAngle;
    // The 3:00 values of the analysed stroke: knee forward of foot and of
    // spindle, foot angle.
    QString kneeForwardOfFoot;
    QString kneeForwardOfSpindle;
    QString footAngleAtThree;
    // Whole rpm.
    QString cadence;

    // The spindle in tracker coordinates (metres); not finite when no spindle
    // offset is kept yet.
    XYZ::vector3 spindle = XYZ::invalidPoint;
    // True when this frame had a crank circle to show: `crankCircle` is then the
    // kept crank around its kept centre, in tracker coordinates, or a circle that
    // is not valid while no crank has been kept.
    bool crankCircleFound = false;
    XYZ::circle crankCircle;

    // The newest frame as the tracker gave it, and the side the analysis found.
    char side = '?';
    MarkerFrame markers;
};

class LivePoseReadout {
public:
    static constexpr int fewestFrames = 50;
    static constexpr double analysedSeconds = 5.0;
    // Rpm plus one half must lie above this to keep a transform or a crank.
    static constexpr double keepingCadence = 70.0;
    // A kept crank is longer than this and shorter than the longest (mm).
    static constexpr double shortestCrank = 100.0;
    static constexpr double longestCrank = 200.0;

    // A new capture: the kept analysis frame is forgotten; the spindle offset
    // and the crank stay for the next capture.
    void restart();

    // Trims `live` to its newest five seconds and measures its newest frame. An
    // offset that the analysis finds is given back to `live` for the next frame.
    LivePoseReading update(Motion& live);

    bool hasTransform() const { return keptTransform_.isValid(); }
    const poseDynamics& analysis() const { return analysis_; }

private:
    poseDynamics analysis_;
    XYZ::rigidTransform keptTransform_ = XYZ::invalidTransform;  // tracker space to the analysis frame
    XYZ::vector3 keptSpindleOffset_ = XYZ::invalidPoint;
    XYZ::vector3 keptCrankCentre_ = XYZ::invalidPoint;  // analysis frame
    double keptCrankLength_ = KZ::unsetValue;           // mm
};

}  // namespace quarn
