// The texts of the pose parameter codes, as the pose table and the report
// templates show them.

#include "core/records/record_io.h"
#include "core/records/unit_format.h"
#include "foundation/constants.h"
#include "motion/pose_dynamics.h"

#include <cmath>
#include <cstddef>

namespace quarn {
namespace {

// Reads the marker's mean position from markerCoordinates, which holds three statistics per marker
// in x, y, z order. The z of marker 3 is therefore at index 3*3+2 = 11.
XYZ::vector3 meanPosition(const poseDynamics& analysis, int markerIndex) {
    const auto at = [&](int axis) {
        return analysis.markerCoordinates[static_cast<std::size_t>(3 * markerIndex + axis)];
    };
    return XYZ::vector3(at(0).mean(), at(1).mean(), at(2).mean());
}

// The mean of `markerIndex` less the mean of `from`, along `axis`.
double meanOffset(const poseDynamics& analysis, int markerIndex, int from, const XYZ::vector3& axis) {
    // Projects the difference of the two mean positions onto `axis` with a dot product. The sign
    // follows the axis direction: a positive result means `markerIndex` lies further along `axis`
    // than `from`.
    return XYZ::dot(meanPosition(analysis, markerIndex) - meanPosition(analysis, from), axis);
}

// Taking the absolute value means the order of the arguments does not matter. For example, means
// of 0.05 and 0.02 give 0.03 either way.
double meanSpan(const KZ::running_stats& largest, const KZ::running_stats& smallest) {
    return std::fabs(largest.mean() - smallest.mean());
}

// Strokes per minute from the foot's turning speed in radians per second.
double rpm(double radiansPerSecond) {
    // One revolution is 2π radians, so rpm = rad/s × 60 / 2π = rad/s × 30 / π. For example, 10
    // rad/s gives about 95.5.
    return radiansPerSecond * 30.0 / KZ::pi;
}

QString generalNumber(double value) {
    // Uses six significant digits; the 'g' format switches to exponent form for very large or very
    // small values.
    return QString::number(value, 'g', 6);
}

// Velocity values come only from captures of other sources: shown as plain
// numbers once there are at least two of them.
QString velocityText(const KZ::running_stats& velocity, double value) {
    // A value of exactly zero is also treated as having no value.
    if (velocity.count < 2 || value == 0.0) return QStringLiteral("-");
    return generalNumber(value);
}

// Power always carries its unit: the report templates print it as it stands.
QString powerText(const KZ::running_stats& power, double value) {
    // One sample is enough here, unlike velocity.
    if (power.count < 1 || value == 0.0) return QStringLiteral("-");
    return generalNumber(value) + QStringLiteral(" W");
}

QString cadenceText(const KZ::running_stats& footSpeed, double radiansPerSecond) {
    // At least three foot-speed samples are needed. The result is rounded to whole strokes per
    // minute: 9.5 rad/s gives 90.7, which is shown as 91.
    if (footSpeed.count < 3) return QStringLiteral("-");
    return QString::number(roundHalfUp(rpm(radiansPerSecond)));
}

}  // namespace

QString poseDynamics::textOfParam(int code, bool inDegrees, bool withUnit) const {
    // These lambdas pass the caller's unit choices to every length and angle. The knee lambda
    // first converts the statistic's mean with flexedKneeAngle.
    const auto length = [&](double metres) { return formatLength(metres, inDegrees, withUnit); };
    const auto angle = [&](double radians) { return formatAngle(radians, inDegrees, withUnit); };
    const auto knee = [&](const KZ::running_stats& statistic) { return angle(flexedKneeAngle(statistic.mean())); };
    // Any side other than 'R', including '?', takes +1 for towardsLeft. Any side other than 'L'
    // takes -1 for towardsRight.
    const double towardsLeft = side == 'R' ? -1.0 : 1.0;
    const double towardsRight = side == 'L' ? 1.0 : -1.0;
    const double halfPi = KZ::pi / 2;

    switch (code) {
        case 13020:  // shown in millimetres whatever the caller asks: reports rely on it
            return formatLength(towardsLeft * meanOffset(*this, marker::foot, marker::knee, lateral), true, withUnit);
        case 13023:
            return length(meanSpan(kneeLateralMax, kneeLateralMin));
        case 14023:
            return length(meanSpan(hipLateralMax, hipLateralMin));
        case 14033:
            return length(meanSpan(hipVerticalMax, hipVerticalMin));
        case 15720:
            return length(towardsLeft * meanOffset(*this, marker::wrist, marker::shoulder, lateral));
        case 21318:
            return length(kneeForwardOfFootAt90.mean());
        case 21319:
            return length(kneeForwardOfSpindleAt90.mean());
        case 21320:
            // The comparison is false for the unset value, so the text then shows "-".
            return crankLength > 0 ? length(crankLength) : QStringLiteral("-");
        case 21420:
            return length(towardsRight * meanOffset(*this, marker::foot, marker::hip, lateral));
        case 21421:
            return length(towardsRight * meanOffset(*this, marker::wrist, marker::shoulder, lateral));
        case 22000:
            return length(forearmLength.mean());
        case 22100:
            return length(upperArmLength.mean());
        case 22200:
            return length(torsoLength.mean());
        case 22300:
            return length(shinLength.mean());
        case 22402:
            // The leg length is the sum of the mean shin and mean thigh lengths, not the mean of
            // per-frame sums.
            return length(shinLength.mean() + thighLength.mean());
        case 22500:
            return length(ankleToHeelLength.mean());
        case 22600:
            return length(heelToFootLength.mean());
        case 22700:
            return length(ankleToFootLength.mean());
        case 23400:
            return length(thighLength.mean());
        case 24610:
            return length(meanOffset(*this, marker::elbow, marker::hip, forward));
        case 24630:
            return length(meanOffset(*this, marker::elbow, marker::hip, upward));
        case 24710:
            return length(meanOffset(*this, marker::wrist, marker::hip, forward));
        case 24730:
            return length(meanOffset(*this, marker::wrist, marker::hip, upward));
        case 30000:
            // Shows how far the foot is from square to the lateral axis, negated for the left
            // side. A mean of 80° gives 10° on the right and −10° on the left.
            return angle((side == 'L' ? -1.0 : 1.0) * (halfPi - footToLateralAngle.mean()));
        case 30001:
            if (footFloatMin.count == 0) return QStringLiteral("-");
            // For a side other than 'L', subtracting from halfPi reverses the order. The smallest
            // shown float therefore comes from footFloatMax, and 30002 uses footFloatMin.
            return angle(side == 'L' ? footFloatMin.mean() - halfPi : halfPi - footFloatMax.mean());
        case 30002:
            if (footFloatMax.count == 0) return QStringLiteral("-");
            return angle(side == 'L' ? footFloatMax.mean() - halfPi : halfPi - footFloatMin.mean());
        case 30010:
            return angle(halfPi - footToUpwardAngle.mean());
        case 30011:
            return angle(halfPi - footLevelAt90.mean());
        case 31231:
            return angle(ankleAngleMin.mean());
        case 31232:
            return angle(ankleAngleMax.mean());
        case 31233:
            return angle(meanSpan(ankleAngleMax, ankleAngleMin));
        case 32310:
            return knee(kneeAngleCrankPlane);
        case 32311:
            return knee(kneeAngleCrankPlaneMin);
        case 32312:
            return knee(kneeAngleCrankPlaneMax);
        case 32341:
            return knee(kneeAngleMin);
        case 32342:
            return knee(kneeAngleMax);
        case 32343:
            return angle(meanSpan(kneeAngleMax, kneeAngleMin));
        case 33330:
            // Shown only when the tilt is finite and the side is known.
            if (!std::isfinite(kneeTravelTilt) || (side != 'L' && side != 'R')) return QStringLiteral("-");
            return angle(kneeTravelTilt);
        case 33451:
            return angle(hipAngleMin.mean());
        case 33452:
            return angle(hipAngleMax.mean());
        case 33453:
            return angle(meanSpan(hipAngleMax, hipAngleMin));
        case 34560:
            return angle(shoulderToElbowAngle.mean());
        case 34570:
            return angle(shoulderToWristAngle.mean());
        case 35670:
            return angle(elbowAngle.mean());
        case 44510:
            return angle(backAngle.mean());
        case 46760:
            return angle(forearmAngle.mean());
        case 50000:
        // Both codes always show "?".
        case 50001:
            return QStringLiteral("?");
        case 50002:
            // Any side other than 'L', including '?', is shown as "Right".
            return side == 'L' ? QStringLiteral("Left") : QStringLiteral("Right");
        case 50010:
            return QStringLiteral("notes");
        case 60020:
            return velocityText(velocityStats, velocityStats.mean());
        case 60022:
            // Uses the largest single value seen, not the largest mean.
            return velocityText(velocityStats, velocityStats.maximum);
        case 60900:
            return powerText(powerStats, powerStats.mean());
        case 60902:
            return powerText(powerStats, powerStats.maximum);
        case 61130:
            return cadenceText(footAngularSpeed, footAngularSpeed.mean());
        case 61132:
            return cadenceText(footAngularSpeed, footAngularSpeed.maximum);
        default:
            // The caller's name goes into the unknown-code text along with the code.
            return unknownCodeText("poseDynamics::textOfParam", code);
    }
}

}  // namespace quarn
