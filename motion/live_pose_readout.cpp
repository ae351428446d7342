/*
 * Each update trims the live capture, analyses a copy, and keeps the transform, spindle offset and
 * crank only from copies pedalled fast enough; the newest frame is then measured in the kept
 * frame. The kept values stay in the readout between updates, so a slow or failed analysis leaves
 * the last good ones in use until restart forgets the transform.
 */
#include "motion/live_pose_readout.h"

#include "core/records/unit_format.h"
#include "foundation/matrix3.h"
#include "motion/motion.h"

#include <QDebug>

#include <memory>

namespace quarn {
namespace {

constexpr double metresPerMillimetre = 0.001;
constexpr int tooFewFramesMark = 141;  // the log's note of an update with too few frames

// "( fore,left,up)" of v in whole millimetres; "-" when v has no value.
QString millimetresAlong(const XYZ::vector3& v, const XYZ::vector3& forward, const XYZ::vector3& lateral,
                         const XYZ::vector3& upward) {
    // With forward (1,0,0), lateral (0,0,1) and upward (0,-1,0), v = (0.1, -0.05, 0) gives "(
    // 100,0,50)".
    const double along[] = {XYZ::dot(forward, v), XYZ::dot(lateral, v), XYZ::dot(upward, v)};
    QStringList parts;
    for (double metres : along) {
        if (!XYZ::isFinite(metres)) return QStringLiteral("-");
        parts.append(QString::number(roundHalfUp(metres / metresPerMillimetre)));
    }
    return QStringLiteral("( ") + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString wholeDegrees(double radians) {
    return formatAngle(radians, true, false);
}

}  // namespace

void LivePoseReadout::restart() {
    keptTransform_.rotation.m[0] = KZ::unsetValue;
    keptTransform_.translation.x = KZ::unsetValue;
    analysis_.reset();
}

LivePoseReading LivePoseReadout::update(Motion& live) {
    LivePoseReading reading;
    // Returned before trimming, so the live capture stays whole until it reaches the minimum.
    if (live.frameCount() < fewestFrames) {
        qDebug() << tooFewFramesMark;
        return reading;
    }
    live.trimToSeconds(analysedSeconds);

    // The analysis changes what it is given, so it works on a copy.
    const auto copy = std::make_unique<Motion>(live);
    analysis_.Analyze(copy.get());
    const XYZ::vector3 foundOffset = copy->pedalSpindleOffset();
    // The found offset goes back to live even when the copy is too slow to keep its transform, so
    // the next copy starts with it.
    live.setPedalSpindleOffset(foundOffset.x, foundOffset.y, foundOffset.z);

    // Rad/s to rpm: 7.33 rad/s times 30 / pi gives about 70.0 rpm.
    const double rpm = copy->angularVelocity * 30.0 / KZ::pi;
    // The added half compares roughly the rounded cadence: 69.6 rpm gives 70.1 and passes, 69.4
    // gives 69.9 and does not.
    const bool fastEnough = rpm + 0.5 > keepingCadence;
    if (copy->analysisTransform().isValid() && fastEnough) {
        keptTransform_ = copy->analysisTransform();
        keptSpindleOffset_ = foundOffset;
    }
    if (!keptTransform_.isValid()) {
        reading.outcome = LivePoseReading::Outcome::noTransform;
        return reading;
    }
    reading.outcome = LivePoseReading::Outcome::measured;

    const XYZ::rigidTransform toTracker = keptTransform_.inverse();
    const XYZ::vector3 forward = copy->forward();
    const XYZ::vector3 lateral = copy->lateral();
    const XYZ::vector3 upward = copy->upward();

    const MotionFrame& newest = *live.lastFrame();
    const XYZ::vector3 knee = keptTransform_.apply(newest.position(marker::knee));
    const XYZ::vector3 foot = keptTransform_.apply(newest.position(marker::foot));
    const XYZ::vector3 heel = keptTransform_.apply(newest.position(marker::heel));
    const XYZ::vector3 trackedFoot = newest.position(marker::foot);

    // The foot's pitch: negative with the toe below the heel.
    XYZ::vector3 heelToFoot = foot - heel;
    heelToFoot.normalize();
    double footAngle = XYZ::angleBetweenUnits(heelToFoot, forward);
    // The sign comes from the upward component: a heel-to-foot direction pointing down makes the
    // angle negative.
    if (XYZ::dot(upward, heelToFoot) < 0) footAngle = -footAngle;
    reading.footAngle = wholeDegrees(footAngle);

    // The kept offset turned with the foot, from the tracked foot marker.
    XYZ::matrix3 pitch;
    // The kept offset is turned about the lateral axis by the negated foot angle, then carried
    // into tracker space and added to the tracked foot marker.
    pitch.setRotation(lateral, -footAngle, 1.0);
    const XYZ::vector3 offset = XYZ::multiply(pitch, keptSpindleOffset_);
    const XYZ::vector3 spindle = trackedFoot + XYZ::multiply(toTracker.rotation, offset);
    const XYZ::vector3 spindleInFrame = keptTransform_.apply(spindle);
    reading.spindle = spindle;

    reading.kneeToFoot = millimetresAlong(knee - foot, forward, lateral, upward);
    reading.kneeToSpindle = millimetresAlong(knee - spindleInFrame, forward, lateral, upward);

    // Only a crank of plausible length, found while pedalling, is kept.
    const XYZ::circle crank = copy->crankCircle();
    const double crankLength = crank.semiAxisA().length() / metresPerMillimetre;
    // Both ends are exclusive: exactly 100 mm or 200 mm is not kept.
    if (crankLength > shortestCrank && crankLength < longestCrank && fastEnough) {
        keptCrankCentre_ = crank.center();
        keptCrankLength_ = crankLength;
    }
    const bool crankKept = keptCrankCentre_.isValid() && XYZ::isFinite(keptCrankLength_);

    // Negative with the spindle above the crank centre.
    XYZ::vector3 centreToSpindle = spindleInFrame - keptCrankCentre_;
    centreToSpindle.normalize();
    double crankAngle = XYZ::angleBetweenUnits(centreToSpindle, forward);
    // The opposite sign test to the foot angle: a direction pointing up makes this angle negative.
    if (XYZ::dot(upward, centreToSpindle) > 0) crankAngle = -crankAngle;
    reading.crankAngle = wholeDegrees(crankAngle);

    if (crank.isValid()) {
        reading.crankCircleFound = true;
        // Rebuilt around zAxis with the kept length turned back to metres, 170 mm giving 0.17.
        reading.crankCircle = crankKept ? XYZ::circle(toTracker.apply(keptCrankCentre_), XYZ::zAxis,
                                                      keptCrankLength_ * metresPerMillimetre)
                                        : XYZ::circle(XYZ::invalidPoint, XYZ::zAxis, KZ::unsetValue);
    }

    // These 3:00 texts come from the analysis of the copy, not from the newest frame.
    reading.kneeForwardOfFoot = analysis_.textOfParam(21318, true, false);
    reading.kneeForwardOfSpindle = analysis_.textOfParam(21319, true, false);
    reading.footAngleAtThree = analysis_.textOfParam(30011, true, false);
    reading.cadence = QString::number(roundHalfUp(rpm));

    reading.side = copy->viewedSide;
    reading.markers = newest;
    return reading;
}

}  // namespace quarn
