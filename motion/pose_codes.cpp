// The pose parameter codes and their texts, as the pose table, the live-pose
// window and the report templates show them.

#include "motion/pose_codes.h"

#include "core/records/record_io.h"
#include "core/records/session_measurement.h"
#include "core/records/unit_format.h"
#include "foundation/constants.h"
#include "motion/pose_dynamics.h"

#include <cmath>
#include <cstddef>

namespace quarn {
namespace {

// markerCoordinates holds three running statistics per marker, x, y and z in that order, so marker
// 2's z is entry 3 * 2 + 2 = 8. The point built here is the mean of each axis.
XYZ::vector3 meanPosition(const poseDynamics& analysis, int markerIndex) {
    const auto at = [&](int axis) {
        return analysis.markerCoordinates[static_cast<std::size_t>(3 * markerIndex + axis)];
    };
    return XYZ::vector3(at(0).mean(), at(1).mean(), at(2).mean());
}

// The mean of `markerIndex` less the mean of `from`, along `axis`.
double meanOffset(const poseDynamics& analysis, int markerIndex, int from, const XYZ::vector3& axis) {
    // Projects the difference of the two mean points onto `axis` with a dot product. For example,
    // means of 0.9 and 0.7 along upward (0, 1, 0) give 0.2.
    return XYZ::dot(meanPosition(analysis, markerIndex) - meanPosition(analysis, from), axis);
}

double meanSpan(const KZ::running_stats& largest, const KZ::running_stats& smallest) {
    // The absolute value makes the argument order irrelevant: means of 120 and 95 give 25 either
    // way.
    return std::fabs(largest.mean() - smallest.mean());
}

// Strokes per minute from the foot's turning speed in radians per second.
double rpm(double radiansPerSecond) {
    // One stroke is 2π radians, so rpm = rad/s × 60 / 2π = rad/s × 30 / π. For example, 9.42 rad/s
    // gives about 89.95.
    return radiansPerSecond * 30.0 / KZ::pi;
}

QString generalNumber(double value) {
    // Gives six significant digits in %g style: 123.456789 prints as 123.457, and very large or
    // very small values switch to exponent form.
    return QString::number(value, 'g', 6);
}

// Velocity values come only from captures of other sources: shown as plain
// numbers once there are at least two of them.
QString velocityText(const KZ::running_stats& velocity, double value) {
    // An exact zero also shows "-", whatever the count.
    if (velocity.count < 2 || value == 0.0) return QStringLiteral("-");
    return generalNumber(value);
}

// Power always carries its unit: the report templates print it as it stands.
QString powerText(const KZ::running_stats& power, double value) {
    // No samples, or an exact zero, show "-"; a value of 250 shows as "250 W".
    if (power.count < 1 || value == 0.0) return QStringLiteral("-");
    return generalNumber(value) + QStringLiteral(" W");
}

QString cadenceText(const KZ::running_stats& footSpeed, double radiansPerSecond) {
    // At least three foot-speed samples are needed. The rpm is rounded to a whole number, so 9.42
    // rad/s (89.95 rpm) shows "90". Unlike velocity and power, a zero speed with enough samples
    // shows "0".
    if (footSpeed.count < 3) return QStringLiteral("-");
    return QString::number(roundHalfUp(rpm(radiansPerSecond)));
}

// Signs that make a lateral offset read alike whichever side the tracker saw.
double flipForRight(const poseDynamics& analysis) {
    // Side 'R' gives −1; 'L' and any other side give +1.
    return analysis.side == 'R' ? -1.0 : 1.0;
}

double flipUnlessLeft(const poseDynamics& analysis) {
    // Side 'L' gives +1; 'R' and any other side give −1. So this and flipForRight agree for 'L'
    // and 'R' and differ only for any other side.
    return analysis.side == 'L' ? 1.0 : -1.0;
}

// The angle statistics are in radians here. Taking 90 degrees less an angle to an axis gives the
// angle to the plane normal to that axis.
constexpr double halfPi = KZ::pi / 2;

// The titles and descriptions keep the translation context of the measurement
// catalogue the pose page lists; the descriptions are shown as they stand, runs
// of blanks included.
const PoseCode codes[] = {
    {31231, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Ankle Minimum"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's minimum 3D included angle defined by                   the knee "
                       "to ankle line segment and the foot to heel line segment."),
     unitDegrees,
     [](const poseDynamics& a, bool display, bool unit) { return formatAngle(a.ankleAngleMin.mean(), display, unit); }},
    {31232, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Ankle Maximum"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's maximum 3D included angle defined by                   the knee "
                       "to ankle line segment and the foot to heel line segment."),
     unitDegrees,
     [](const poseDynamics& a, bool display, bool unit) { return formatAngle(a.ankleAngleMax.mean(), display, unit); }},
    {31233, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Ankle Range"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's difference between the maximum and                   minimum 3D "
                       "included angle defined by the knee, ankle, and foot."),
     unitDegrees,
     [](const poseDynamics& a, bool display, bool unit) {
         // The mean of the stroke maxima less the mean of the minima, made positive. For example,
         // means of 120 and 95 degrees give 25.
         return formatAngle(meanSpan(a.ankleAngleMax, a.ankleAngleMin), display, unit);
     }},
    {32341, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Maximum Knee Flexion"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's minimum either 3D included or 180                   degrees minus "
                       "3D included angle defined by the hip, knee, and ankle                   depending on the knee "
                       "angle presentation option chosen."),
     unitDegrees,
     [](const poseDynamics& a, bool display, bool unit) {
         // The mean minimum goes through flexedKneeAngle, as the crank-plane knee codes further
         // down do, so all of them follow the same knee presentation.
         return formatAngle(flexedKneeAngle(a.kneeAngleMin.mean()), display, unit);
     }},
    {32342, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Maximum Knee Extension"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's maximum either 3D included or 180                   degrees minus "
                       "3D included angle defined by the hip, knee, and ankle                   depending on the knee "
                       "angle presentation option chosen.."),
     unitDegrees,
     [](const poseDynamics& a, bool display, bool unit) {
         // The mean maximum takes the same flexedKneeAngle step as the minimum above.
         return formatAngle(flexedKneeAngle(a.kneeAngleMax.mean()), display, unit);
     }},
    {32343, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Knee Angle Range"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's difference between                   the maximum and minimum 3D "
                       "angle defined by                   the hip, knee, and ankle."),
     unitDegrees,
     [](const poseDynamics& a, bool display, bool unit) {
         // The span is taken on the raw stored angles, without the flexedKneeAngle step that the
         // two codes above take.
         return formatAngle(meanSpan(a.kneeAngleMax, a.kneeAngleMin), display, unit);
     }},
    {33451, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Hip Angle Closed"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's minimum 3D included angle defined by                   the knee, "
                       "hip, and shoulder."),
     unitDegrees,
     [](const poseDynamics& a, bool display, bool unit) { return formatAngle(a.hipAngleMin.mean(), display, unit); }},
    {33452, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Hip Angle Open"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's maximum 3D included angle defined by                   the knee, "
                       "hip, and shoulder."),
     unitDegrees,
     [](const poseDynamics& a, bool display, bool unit) { return formatAngle(a.hipAngleMax.mean(), display, unit); }},
    {33453, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Hip Angle Range"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's difference between                    the maximum and minimum 3D "
                       "included angle                    defined by the knee, hip, and shoulder."),
     unitDegrees,
     [](const poseDynamics& a, bool display, bool unit) {
         // The same span as the ankle and knee ranges, taken on the hip statistics.
         return formatAngle(meanSpan(a.hipAngleMax, a.hipAngleMin), display, unit);
     }},
    {44510, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Back Angle"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of the 3D acute included angle defined by the hip to                   shoulder "
                       "line segment and the horizon of every body measurement                   index."),
     unitDegrees,
     [](const poseDynamics& a, bool display, bool unit) { return formatAngle(a.backAngle.mean(), display, unit); }},
    {34570, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Shoulder Angle to Wrist"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of the 3D included angle defined by the hip, shoulder, and                   wrist "
                       "of every body measurement index."),
     unitDegrees,
     [](const poseDynamics& a, bool display, bool unit) {
         // The shoulder, elbow and forearm angles are plain means of their statistics, with no
         // side flip and no offset.
         return formatAngle(a.shoulderToWristAngle.mean(), display, unit);
     }},
    {34560, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Shoulder Angle to Elbow"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of the 3D included angle defined by the hip, shoulder, and                   elbow "
                       "of every body measurement index."),
     unitDegrees,
     [](const poseDynamics& a, bool display, bool unit) {
         return formatAngle(a.shoulderToElbowAngle.mean(), display, unit);
     }},
    {35670, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Elbow Angle"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of the 3D included angle defined by the shoulder, elbow,                   and "
                       "wrist of every body measurement index."),
     unitDegrees,
     [](const poseDynamics& a, bool display, bool unit) { return formatAngle(a.elbowAngle.mean(), display, unit); }},
    {46760, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Forearm Angle"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of the 3D acute included angle defined by the elbow to                   wrist "
                       "line segment and the horizon of every body measurement index                   where positive "
                       "angle represent the wrist higher than the elbow."),
     unitDegrees,
     [](const poseDynamics& a, bool display, bool unit) { return formatAngle(a.forearmAngle.mean(), display, unit); }},
    {21318, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Knee Forward of Foot"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's difference between the horizontal                   positions of "
                       "the knee and foot when the foot is in the forward most                   position where a "
                       "positive number represents the knee being more                   forward then the foot."),
     unitMillimetres,
     [](const poseDynamics& a, bool display, bool unit) {
         // The mean of the stored per-stroke value; the caller's display and unit flags pass
         // straight to formatLength.
         return formatLength(a.kneeForwardOfFootAt90.mean(), display, unit);
     }},
    {13020, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Knee to Foot Lateral Offset"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The difference of the average lateral position of                    the knee and foot where a "
                       "negative number                    represents the knee being farther from the plane            "
                       "        of the bicycle than the foot."),
     unitMillimetres,
     [](const poseDynamics& a, bool, bool unit) {
         // The foot mean less the knee mean along the lateral axis, negated for side 'R', so 0.03
         // on 'R' shows as −0.03. This code always passes true as the display flag, whatever the
         // caller asks.
         return formatLength(flipForRight(a) * meanOffset(a, marker::foot, marker::knee, a.lateral), true, unit);
     }},
    {21420, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Hip to Foot Lateral Offset"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of the distances between the lateral position of the hip and                   "
                       "foot of each body measurement where a negative number represents                   the hip "
                       "being farther from the plane of the bicycle than the foot."),
     unitMillimetres,
     [](const poseDynamics& a, bool display, bool unit) {
         // The foot less the hip along the lateral axis, signed with flipUnlessLeft. For 'L' and
         // 'R' this matches the sign rule of 13020; for any other side this value is negated and
         // 13020's is not.
         return formatLength(flipUnlessLeft(a) * meanOffset(a, marker::foot, marker::hip, a.lateral), display, unit);
     }},
    {15720, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Shoulder To Wrist Lateral Offset"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The distance between the average lateral                    position of the shoulder and wrist "
                       "where a                    negative number represents the wrist being                    "
                       "closer to the plane of the bicycle than the                    shoulder."),
     unitMillimetres,
     [](const poseDynamics& a, bool display, bool unit) {
         // The wrist mean less the shoulder mean along the lateral axis, negated for side 'R'.
         return formatLength(flipForRight(a) * meanOffset(a, marker::wrist, marker::shoulder, a.lateral), display,
                             unit);
     }},
    {30010, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Foot From Level Mean"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of the acute included angle defined                    by the foot to heel line "
                       "segment and the horizon                    of every body measurement index where a             "
                       "       negative angle represents the foot lower than the                    heel."),
     unitDegrees,
     [](const poseDynamics& a, bool display, bool unit) {
         // 90 degrees less the foot's mean angle to the upward axis gives its angle to the
         // horizontal, so 100 degrees to upward reads as −10.
         return formatAngle(halfPi - a.footToUpwardAngle.mean(), display, unit);
     }},
    {30001, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Foot Float Angle Min"),
     QT_TRANSLATE_NOOP(
         "CyclistMeasurementContainer",
         "The minimum or maximum acute included angle                    defined by the foot to heel line segment and "
         "the                    bike plane of every body measurement index                    where a negative angle "
         "represents the heel being                   closer to the plane of the bicycle than the foot."),
     unitDegrees,
     [](const poseDynamics& a, bool display, bool unit) {
         // An empty minimum statistic shows "-" for either side.
         if (a.footFloatMin.count == 0) return QStringLiteral("-");
         // For 'L' this is the mean minimum less 90 degrees; for any other side it is 90 degrees
         // less the mean maximum. So a mean of 80 on 'L' and a mean of 100 on 'R' both read −10.
         return formatAngle(a.side == 'L' ? a.footFloatMin.mean() - halfPi : halfPi - a.footFloatMax.mean(), display,
                            unit);
     }},
    {30000, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Foot Float Angle Mean"),
     QT_TRANSLATE_NOOP(
         "CyclistMeasurementContainer",
         "The average acute included angle defined by the                    foot to heel line segment and the bike "
         "plane of                    every body measurement index where a negative                    angle "
         "represents the heel being closer to the                    plane of the bicycle than the foot."),
     unitDegrees,
     [](const poseDynamics& a, bool display, bool unit) {
         // 90 degrees less the mean angle to the lateral axis, negated for 'L'. A 95 degree mean
         // gives +5 on 'L' and −5 on any other side.
         return formatAngle((a.side == 'L' ? -1.0 : 1.0) * (halfPi - a.footToLateralAngle.mean()), display, unit);
     }},
    {30002, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Foot Float Angle Max"),
     QT_TRANSLATE_NOOP(
         "CyclistMeasurementContainer",
         "The maximum acute included angle                    defined by the foot to heel line segment and the         "
         "           bike plane of every body measurement index                    where a negative angle represents "
         "the heel being                    closer to the plane of the bicycle than the foot."),
     unitDegrees,
     [](const poseDynamics& a, bool display, bool unit) {
         // An empty maximum statistic shows "-" for either side.
         if (a.footFloatMax.count == 0) return QStringLiteral("-");
         // Mirrors the minimum: for 'L' the mean maximum less 90 degrees, for any other side 90
         // degrees less the mean minimum. A mean of 110 on 'L' and a mean of 70 elsewhere both
         // read +20.
         return formatAngle(a.side == 'L' ? a.footFloatMax.mean() - halfPi : halfPi - a.footFloatMin.mean(), display,
                            unit);
     }},
    {33330, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Knee Travel Tilt"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The acute included angle in the frontal plane between the best fit axis                   of "
                       "the points of the knee during the recording and the vertical axis."),
     unitDegrees,
     [](const poseDynamics& a, bool display, bool unit) {
         // A NaN or infinite tilt shows "-", and so does any side other than 'L' or 'R'.
         if (!std::isfinite(a.kneeTravelTilt) || (a.side != 'L' && a.side != 'R')) return QStringLiteral("-");
         // The tilt is a single value, not a statistic, and is formatted like the other angles.
         return formatAngle(a.kneeTravelTilt, display, unit);
     }},
    {13023, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Knee Lateral Travel"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's difference between the maximum and                   minimum "
                       "lateral position of the knee."),
     unitMillimetres,
     [](const poseDynamics& a, bool display, bool unit) {
         // The span of the knee's mean lateral extremes; means of 0.04 and 0.01 give 0.03.
         return formatLength(meanSpan(a.kneeLateralMax, a.kneeLateralMin), display, unit);
     }},
    {14033, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Hip Vertical Travel"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's difference between the maximum and                   minimum "
                       "vertical position of the hip."),
     unitMillimetres,
     [](const poseDynamics& a, bool display, bool unit) {
         // The same span, taken on the hip's mean vertical extremes.
         return formatLength(meanSpan(a.hipVerticalMax, a.hipVerticalMin), display, unit);
     }},
    {14023, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Hip Lateral Travel"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's difference between the maximum and                   minimum "
                       "lateral position of the hip."),
     unitMillimetres,
     [](const poseDynamics& a, bool display, bool unit) {
         // The same span, taken on the hip's mean lateral extremes.
         return formatLength(meanSpan(a.hipLateralMax, a.hipLateralMin), display, unit);
     }},
    {23400, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Thigh Length"),
     QT_TRANSLATE_NOOP(
         "CyclistMeasurementContainer",
         "The average of the 3D distances between the Hip and Knee of each                   body measurement index."),
     unitMillimetres,
     [](const poseDynamics& a, bool display, bool unit) { return formatLength(a.thighLength.mean(), display, unit); }},
    {22300, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Shin Length"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of the 3D distances between the Knee and Ankle of each                   body "
                       "measurement index."),
     unitMillimetres,
     [](const poseDynamics& a, bool display, bool unit) { return formatLength(a.shinLength.mean(), display, unit); }},
    {24730, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Hip to Wrist Vertical"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of the differences of the vertical position of the hip and                   wrist "
                       "of each body measurement index where a positive number                   represents the wrist "
                       "being higher than the hip."),
     unitMillimetres,
     [](const poseDynamics& a, bool display, bool unit) {
         // The wrist less the hip along the upward axis, with no side flip. It is positive when
         // the wrist's mean lies higher along `upward` than the hip's.
         return formatLength(meanOffset(a, marker::wrist, marker::hip, a.upward), display, unit);
     }},
    {24710, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Hip to Wrist Horizontal"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of the differences of the horizonal position of the hip and                   "
                       "wrist of each body measurement index."),
     unitMillimetres,
     [](const poseDynamics& a, bool display, bool unit) {
         // The same difference along `forward`. It is positive when the wrist's mean lies further
         // along `forward` than the hip's.
         return formatLength(meanOffset(a, marker::wrist, marker::hip, a.forward), display, unit);
     }},
    {24630, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Hip to Elbow Vertical"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of the differences of the vertical position of the hip and                   elbow "
                       "of each body measurement index where a positive number                   represents the elbow "
                       "being higher than the hip."),
     unitMillimetres,
     [](const poseDynamics& a, bool display, bool unit) {
         // The elbow counterparts of codes 24730 and 24710, with the same signs.
         return formatLength(meanOffset(a, marker::elbow, marker::hip, a.upward), display, unit);
     }},
    {24610, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Hip to Elbow Horizontal"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of the differences of the horizonal position of the hip and                   "
                       "elbow of each body measurement index."),
     unitMillimetres,
     [](const poseDynamics& a, bool display, bool unit) {
         return formatLength(meanOffset(a, marker::elbow, marker::hip, a.forward), display, unit);
     }},
    {61130, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Cadence Avg"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average calculated number of strokes per minute defined by the                   foot of "
                       "every body measurement index."),
     unitRpm,
     [](const poseDynamics& a, bool, bool) { return cadenceText(a.footAngularSpeed, a.footAngularSpeed.mean()); }},
    {61132, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Cadence Max"),
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The maximum calculated number of strokes per minute defined by the                   foot of "
                       "the recording time."),
     unitRpm,
     [](const poseDynamics& a, bool, bool) { return cadenceText(a.footAngularSpeed, a.footAngularSpeed.maximum); }},
    // Codes that only the reports and the live-pose window ask for.
    {21319, nullptr, "", unitMillimetres,
     [](const poseDynamics& a, bool display, bool unit) {
         // Has the same form as 21318, on the kneeForwardOfSpindleAt90 statistic.
         return formatLength(a.kneeForwardOfSpindleAt90.mean(), display, unit);
     }},
    {21320, nullptr, "", unitMillimetres,
     [](const poseDynamics& a, bool display, bool unit) {
         // Crank length is a single value; zero or a negative value shows "-".
         return a.crankLength > 0 ? formatLength(a.crankLength, display, unit) : QStringLiteral("-");
     }},
    {21421, nullptr, "", unitMillimetres,
     [](const poseDynamics& a, bool display, bool unit) {
         // The wrist-to-shoulder offset of 15720, signed with flipUnlessLeft. It equals 15720 for
         // 'L' and 'R' and is opposite to it for any other side.
         return formatLength(flipUnlessLeft(a) * meanOffset(a, marker::wrist, marker::shoulder, a.lateral), display,
                             unit);
     }},
    {22000, nullptr, "", unitMillimetres,
     [](const poseDynamics& a, bool display, bool unit) {
         // The arm and torso lengths are plain means of their statistics.
         return formatLength(a.forearmLength.mean(), display, unit);
     }},
    {22100, nullptr, "", unitMillimetres,
     [](const poseDynamics& a, bool display, bool unit) {
         return formatLength(a.upperArmLength.mean(), display, unit);
     }},
    {22200, nullptr, "", unitMillimetres,
     [](const poseDynamics& a, bool display, bool unit) { return formatLength(a.torsoLength.mean(), display, unit); }},
    {22402, nullptr, "", unitMillimetres,
     [](const poseDynamics& a, bool display, bool unit) {
         // Leg length is the sum of the shin and thigh means, so means of 420 and 450 give 870.
         return formatLength(a.shinLength.mean() + a.thighLength.mean(), display, unit);
     }},
    {22500, nullptr, "", unitMillimetres,
     [](const poseDynamics& a, bool display, bool unit) {
         // The foot segment lengths are plain means, like the other lengths.
         return formatLength(a.ankleToHeelLength.mean(), display, unit);
     }},
    {22600, nullptr, "", unitMillimetres,
     [](const poseDynamics& a, bool display, bool unit) {
         return formatLength(a.heelToFootLength.mean(), display, unit);
     }},
    {22700, nullptr, "", unitMillimetres,
     [](const poseDynamics& a, bool display, bool unit) {
         return formatLength(a.ankleToFootLength.mean(), display, unit);
     }},
    {30011, nullptr, "", unitDegrees,
     [](const poseDynamics& a, bool display, bool unit) {
         // Applies the same 90-degrees-less transform as 30010, on the footLevelAt90 statistic.
         return formatAngle(halfPi - a.footLevelAt90.mean(), display, unit);
     }},
    {32310, nullptr, "", unitDegrees,
     [](const poseDynamics& a, bool display, bool unit) {
         // The crank-plane knee angles take the same flexedKneeAngle step as 32341 and 32342.
         return formatAngle(flexedKneeAngle(a.kneeAngleCrankPlane.mean()), display, unit);
     }},
    {32311, nullptr, "", unitDegrees,
     [](const poseDynamics& a, bool display, bool unit) {
         return formatAngle(flexedKneeAngle(a.kneeAngleCrankPlaneMin.mean()), display, unit);
     }},
    {32312, nullptr, "", unitDegrees,
     [](const poseDynamics& a, bool display, bool unit) {
         return formatAngle(flexedKneeAngle(a.kneeAngleCrankPlaneMax.mean()), display, unit);
     }},
    {50000, nullptr, "", unitNone, [](const poseDynamics&, bool, bool) { return QStringLiteral("?"); }},
    {50001, nullptr, "", unitNone, [](const poseDynamics&, bool, bool) { return QStringLiteral("?"); }},
    {50002, nullptr, "", unitNone,
     [](const poseDynamics& a, bool,
        bool) { return a.side == 'L' ? QStringLiteral("Left") : QStringLiteral("Right"); }},
    {50010, nullptr, "", unitNone, [](const poseDynamics&, bool, bool) { return QStringLiteral("notes"); }},
    {60020, nullptr, "", unitNone,
     [](const poseDynamics& a, bool, bool) { return velocityText(a.velocityStats, a.velocityStats.mean()); }},
    {60022, nullptr, "", unitNone,
     [](const poseDynamics& a, bool, bool) { return velocityText(a.velocityStats, a.velocityStats.maximum); }},
    {60900, nullptr, "", unitWatts,
     [](const poseDynamics& a, bool, bool) { return powerText(a.powerStats, a.powerStats.mean()); }},
    {60902, nullptr, "", unitWatts,
     [](const poseDynamics& a, bool, bool) { return powerText(a.powerStats, a.powerStats.maximum); }},
};

}  // namespace

// Built once, on the first call, from the codes table with the translation context the titles were
// marked under; every later call returns that same catalogue.
const ReportCodeCatalogue<PoseCodeText>& poseCodes() {
    static const ReportCodeCatalogue<PoseCodeText> catalogue("CyclistMeasurementContainer", codes);
    return catalogue;
}

QString poseDynamics::textOfParam(int code, bool inDegrees, bool withUnit) const {
    // Looks the code up in the shared catalogue; an unknown code gets the text from
    // unknownCodeText instead of a value.
    const PoseCode* entry = poseCodes().find(code);
    if (entry == nullptr) return unknownCodeText("poseDynamics::textOfParam", code);
    // inDegrees and withUnit reach the entry's function as its display and unit flags. Some
    // entries ignore one or both of them, such as 13020 and the cadence and power codes.
    return entry->value(*this, inDegrees, withUnit);
}

}  // namespace quarn
