/*
 * Measures a pedalling capture and keeps the results as running statistics on poseDynamics.
 * Analyze resets every statistic, puts the Motion into its analysis frame, resamples it, and reads
 * the viewed side. It stops with 0 below 18 frames or without a valid analysis transform;
 * otherwise it fits the crank, then makes two passes over the frames. computeFrameStatistics
 * averages lengths, angles and speeds over every frame. computeStrokeStatistics splits the frames
 * into strokes at each upward crossing of a quarter turn, and keeps per-stroke extremes and values
 * at that angle. Both passes read the per-frame kernels below, which give missingValue when a
 * marker they need is unseen.
 */
#include "motion/pose_dynamics.h"

#include "foundation/line.h"
#include "foundation/point_set.h"
#include "motion/parabola.h"

#include <QDebug>

#include <cmath>

namespace quarn {

namespace {

// The angle between two radii from the foot-circle centre is unsteady near the centre, so foot
// positions closer than this are left out of the angular speed.
constexpr double kSmallestFootRadius = 0.05;   // m, for the foot's angular speed
// Only maxima need this many frames in a stroke; minima have no floor.
constexpr int kShortestStrokeForMaximum = 6;   // frames
// If either neighbour is further than this in time from the boundary frame, the value at the crank
// angle is skipped.
constexpr double kLongestNeighbourGap = 0.08;  // s
// The crank angles of the three frames used for interpolation must span between 3 and 90 degrees.
constexpr double kSmallestSpan = 3 * KZ::radiansPerDegree;
constexpr double kLargestSpan = 90 * KZ::radiansPerDegree;
// Analyze returns 0 for captures with fewer resampled frames than this.
constexpr int kFewestAnalysedFrames = 18;

// The caller must check that both markers are seen first.
XYZ::vector3 unitFrom(const MotionFrame& f, int from, int to) {
    return (f.position(to) - f.position(from)).unit();
}

// An empty list gives true.
bool allSeen(const MotionFrame& f, std::initializer_list<int> markers) {
    for (int m : markers)
        if (!f.seen(m)) return false;
    return true;
}

// Kernels of the frame alone.
double kneeLateralKernel(const poseDynamics&, const Motion&, const MotionFrame& f) {
    return f.seen(marker::knee) ? f.position(marker::knee).y : missingValue;
}

double hipVerticalKernel(const poseDynamics&, const Motion&, const MotionFrame& f) {
    return f.seen(marker::hip) ? f.position(marker::hip).z : missingValue;
}

double hipLateralKernel(const poseDynamics&, const Motion&, const MotionFrame& f) {
    return f.seen(marker::hip) ? f.position(marker::hip).y : missingValue;
}

double kneeAngleKernel(const poseDynamics&, const Motion&, const MotionFrame& f) {
    if (!allSeen(f, {marker::ankle, marker::knee, marker::hip})) return missingValue;
    return XYZ::angleBetweenUnits(unitFrom(f, marker::knee, marker::ankle), unitFrom(f, marker::knee, marker::hip));
}

// k and h are the knee's and hip's offsets along the crank-plane normal. The result is pi minus
// the difference of the angles whose sines are k over the shin and (h − k) over the thigh. With
// knee and hip both in the plane, k = h = 0 and the angle is pi, a straight leg. The kernel reads
// crankPlane(), so it needs crankPlane_ set first.
double kneeAngleCrankPlaneKernel(const poseDynamics& analysis, const Motion&, const MotionFrame& f) {
    if (!allSeen(f, {marker::ankle, marker::knee, marker::hip})) return missingValue;
    const XYZ::plane& plane = analysis.crankPlane();
    const XYZ::vector3& knee = f.position(marker::knee);
    const XYZ::vector3& hip = f.position(marker::hip);
    const double k = XYZ::dot(plane.normal, knee) - plane.d;
    const double h = XYZ::dot(plane.normal, hip) - plane.d;
    const double shin = XYZ::distance(knee, f.position(marker::ankle));
    const double thigh = XYZ::distance(hip, knee);
    return KZ::pi - (std::asin(k / shin) - std::asin((h - k) / thigh));
}

// Measured against the fixed y axis, not the capture's own lateral or upward axis.
double footFloatKernel(const poseDynamics&, const Motion&, const MotionFrame& f) {
    if (!allSeen(f, {marker::heel, marker::foot})) return missingValue;
    return XYZ::angleBetweenUnits(unitFrom(f, marker::heel, marker::foot), XYZ::yAxis);
}

double hipAngleKernel(const poseDynamics&, const Motion&, const MotionFrame& f) {
    if (!allSeen(f, {marker::knee, marker::hip, marker::shoulder})) return missingValue;
    return XYZ::angleBetweenUnits(unitFrom(f, marker::hip, marker::knee), unitFrom(f, marker::hip, marker::shoulder));
}

// These vectors are not normalised, so this uses angleBetween rather than angleBetweenUnits.
double ankleAngleKernel(const poseDynamics&, const Motion&, const MotionFrame& f) {
    if (!allSeen(f, {marker::foot, marker::heel, marker::ankle, marker::knee})) return missingValue;
    return XYZ::angleBetween(f.position(marker::foot) - f.position(marker::heel),
                             f.position(marker::knee) - f.position(marker::ankle));
}

// Kernels that read the capture's axes or offset.
double kneeForwardOfFootKernel(const poseDynamics&, const Motion& motion, const MotionFrame& f) {
    if (!allSeen(f, {marker::foot, marker::knee})) return missingValue;
    return XYZ::dot(f.position(marker::knee) - f.position(marker::foot), motion.forward());
}

double footLevelKernel(const poseDynamics&, const Motion& motion, const MotionFrame& f) {
    if (!allSeen(f, {marker::heel, marker::foot})) return missingValue;
    return XYZ::angleBetweenUnits(unitFrom(f, marker::heel, marker::foot), motion.upward());
}

double kneeForwardOfSpindleKernel(const poseDynamics&, const Motion& motion, const MotionFrame& f) {
    if (!allSeen(f, {marker::foot, marker::heel, marker::knee})) return missingValue;
    // An invalid spindle position comes from a missing pedal spindle offset.
    const XYZ::vector3 spindle = motion.pedalSpindlePosition(f);
    if (!spindle.isValid()) return missingValue;  // no offset: no number rather than NaN
    return XYZ::dot(f.position(marker::knee) - spindle, motion.forward());
}

// Lengths and angles are added only for frames where every marker involved is seen, so each
// statistic counts only frames that have the measure.
void addDistance(KZ::running_stats& s, const MotionFrame& f, int a, int b) {
    if (f.seen(a) && f.seen(b)) s.add(XYZ::distance(f.position(a), f.position(b)));
}

// Angle at `vertex` between the directions to `a` and `b`.
void addAngle(KZ::running_stats& s, const MotionFrame& f, int vertex, int a, int b) {
    if (f.seen(vertex) && f.seen(a) && f.seen(b))
        s.add(XYZ::angleBetween(f.position(a) - f.position(vertex), f.position(b) - f.position(vertex)));
}

}  // namespace

// A new object reads as unset until Analyze succeeds.
poseDynamics::poseDynamics() {
    reset();
}

// A statistic member added to the class must also be listed here, or it carries values from one
// analysis into the next.
void poseDynamics::reset() {
    frameCount = 0;
    allSeenCount = 0;
    durationSeconds = 0.0;
    side = '?';
    forward = lateral = upward = XYZ::invalidPoint;
    kneeTravelTilt = KZ::unsetValue;
    for (KZ::running_stats& s : markerCoordinates) s.reset();
    for (KZ::running_stats* s : {&kneeLateralMin,
                                 &kneeLateralMax,
                                 &hipVerticalMin,
                                 &hipVerticalMax,
                                 &hipLateralMin,
                                 &hipLateralMax,
                                 &kneeForwardOfFootAt90,
                                 &kneeForwardOfSpindleAt90,
                                 &forearmLength,
                                 &upperArmLength,
                                 &torsoLength,
                                 &thighLength,
                                 &shinLength,
                                 &heelToFootLength,
                                 &ankleToHeelLength,
                                 &ankleToFootLength,
                                 &kneeAngleCrankPlaneMin,
                                 &kneeAngleCrankPlaneMax,
                                 &kneeAngleCrankPlane,
                                 &footFloatMin,
                                 &footFloatMax,
                                 &footToLateralAngle,
                                 &footToUpwardAngle,
                                 &footLevelAt90,
                                 &elbowAngle,
                                 &shoulderToElbowAngle,
                                 &shoulderToWristAngle,
                                 &backAngle,
                                 &forearmAngle,
                                 &kneeAngleMax,
                                 &kneeAngleMin,
                                 &ankleAngleMax,
                                 &ankleAngleMin,
                                 &hipAngleMax,
                                 &hipAngleMin,
                                 &powerStats,
                                 &velocityStats,
                                 &footAngularSpeed,
                                 &revStats})
        s->reset();
    crankLength = KZ::unsetValue;
    crankPlane_ = XYZ::plane();
}

// Returns the number of analysed frames, or 0 when the motion is null, too short, has no analysis
// transform or has no first frame. An early 0 leaves the statistics reset, although side, and
// possibly crankLength, may already be set. In that case analysed stays false.
int poseDynamics::Analyze(Motion* motion) {
    if (motion == nullptr) return 0;
    // Analysing the same motion again is only logged, not refused.
    if (motion->analysed) qDebug() << "WARNING: motion object already analyzed, being analyzed again";
    reset();  // the statistics of this analysis only
    const XYZ::vector3 pso = motion->pedalSpindleOffset();
    if (pso.isValid())
        qDebug() << "poseDynamics::Analyze"
                 << "PSO: " << pso.x << ", " << pso.y;
    else
        qDebug() << "poseDynamics::Analyze"
                 << "PSO is invalid ";

    motion->transformToAnalysisFrame();
    motion->resampleToKneeTime();
    XYZ::vector3 point;
    double leg = 0.0;
    // Only the viewed side is kept; the detected point and leg are discarded.
    motion->detectViewedSide(point, leg);
    side = motion->viewedSide;
    // The frame count here is taken after resampling.
    if (motion->frameCount() < kFewestAnalysedFrames) return 0;
    // Too few crank rotations leave no analysis frame, and values half in it are
    // worse than none.
    if (!motion->analysisTransform().isValid()) return 0;

    motion->computeAngularVelocity(2.0);
    // A result of 0 means success. A failure is only logged and the analysis goes on.
    // crankAttempts and spindleSearchNotice are passed to the call and are kept as members.
    const int crank = motion->computeCrank(crankAttempts, spindleSearchNotice);
    qDebug() << (crank == 0 ? "compute crank success" : "compute Crank failed");
    qDebug() << "Compute crank count is : " << crankAttempts;
    crankLength = motion->crankCircle().radius();

    if (motion->firstFrame() == nullptr) return 0;
    // This must come before computeFrameStatistics and computeStrokeStatistics, because the
    // crank-plane knee kernel reads crankPlane_.
    crankPlane_ = motion->footCirclePlane();
    computeFrameStatistics(*motion);
    frameCount = motion->frameCount();
    allSeenCount = motion->allMarkersSeenCount();
    durationSeconds = motion->durationSeconds();
    forward = motion->forward();
    lateral = motion->lateral();
    upward = motion->upward();
    computeStrokeStatistics(*motion);
    motion->analysed = true;
    return frameCount;
}

// markerCoordinates holds three statistics per marker, for x, y and z at indexes 3m to 3m+2. It
// needs at least 3 × harnessMarkerCount entries.
void poseDynamics::computeFrameStatistics(const Motion& motion) {
    const XYZ::vector3 center = motion.footCircleCenter();
    // The lateral axis is rebuilt as the unit cross product of upward and forward, not read from
    // motion.lateral().
    const XYZ::vector3 lateralAxis = XYZ::unitCross(motion.upward(), motion.forward());
    XYZ::pointSet kneePoints;
    const MotionFrame* previous = nullptr;
    for (const MotionFrame* f = motion.firstFrame(); f != nullptr; previous = f, f = motion.nextFrame(f)) {
        for (int m = 0; m < harnessMarkerCount; ++m) {
            if (!f->seen(m)) continue;
            const std::size_t at = static_cast<std::size_t>(3 * m);
            markerCoordinates[at].add(f->position(m).x);
            markerCoordinates[at + 1].add(f->position(m).y);
            markerCoordinates[at + 2].add(f->position(m).z);
        }
        addDistance(forearmLength, *f, marker::wrist, marker::elbow);
        addDistance(upperArmLength, *f, marker::elbow, marker::shoulder);
        addDistance(torsoLength, *f, marker::shoulder, marker::hip);
        addDistance(thighLength, *f, marker::knee, marker::hip);
        addDistance(shinLength, *f, marker::knee, marker::ankle);
        addDistance(heelToFootLength, *f, marker::heel, marker::foot);
        addDistance(ankleToHeelLength, *f, marker::ankle, marker::heel);
        addDistance(ankleToFootLength, *f, marker::ankle, marker::foot);
        const double crankPlaneAngle = kneeAngleCrankPlaneKernel(*this, motion, *f);
        if (crankPlaneAngle != missingValue) kneeAngleCrankPlane.add(crankPlaneAngle);
        if (f->seen(marker::heel) && f->seen(marker::foot)) {
            const XYZ::vector3 foot = unitFrom(*f, marker::heel, marker::foot);
            footToLateralAngle.add(XYZ::angleBetweenUnits(foot, lateralAxis));
            footToUpwardAngle.add(XYZ::angleBetweenUnits(foot, motion.upward()));
        }
        addAngle(elbowAngle, *f, marker::elbow, marker::shoulder, marker::wrist);
        addAngle(shoulderToElbowAngle, *f, marker::shoulder, marker::hip, marker::elbow);
        addAngle(shoulderToWristAngle, *f, marker::shoulder, marker::hip, marker::wrist);
        if (f->seen(marker::shoulder) && f->seen(marker::hip))
            backAngle.add(XYZ::angleBetweenUnits(motion.forward(), unitFrom(*f, marker::hip, marker::shoulder)));
        if (f->seen(marker::wrist) && f->seen(marker::elbow))
            forearmAngle.add(KZ::halfPi -
                             XYZ::angleBetweenUnits(motion.upward(), unitFrom(*f, marker::elbow, marker::wrist)));
        // Only positive finite power and velocity, and positive rev, are counted, so zero or NaN
        // samples do not lower the means.
        if (std::isfinite(f->power) && f->power > 0) powerStats.add(f->power);
        if (std::isfinite(f->velocity) && f->velocity > 0) velocityStats.add(f->velocity);
        if (f->rev > 0) revStats.add(f->rev);

        // The speed is the angle swept about the foot-circle centre between consecutive frames,
        // divided by their time step. For example, 0.1 rad over 0.01 s gives 10 rad/s. Frames with
        // no time step forward are skipped.
        if (previous != nullptr && f->seen(marker::foot) && previous->seen(marker::foot)) {
            const XYZ::vector3 a = previous->position(marker::foot) - center;
            const XYZ::vector3 b = f->position(marker::foot) - center;
            const double dt = f->frameTime() - previous->frameTime();
            if (a.length() > kSmallestFootRadius && b.length() > kSmallestFootRadius && dt > 0)
                footAngularSpeed.add(XYZ::angleBetween(a, b) / dt);
        }
        // x is zeroed, so the knee track is fitted in the y-z plane only.
        if (f->seen(marker::knee))
            kneePoints.push_back({0.0, f->position(marker::knee).y, f->position(marker::knee).z});
    }

    kneeTravelTilt = KZ::unsetValue;
    if (kneePoints.size() > 3) {
        XYZ::line track;
        track.fit(kneePoints);
        if (track.isValid()) {
            // The tilt is the fitted direction's angle from the z axis toward y. A line's
            // direction has no sign, so it is folded into [-pi/2, pi/2]. For example, (0, −0.1,
            // −1) gives about −3.04, plus pi ≈ 0.10 rad. It is negated for the right side, so both
            // sides share one sign.
            double tilt = std::atan2(track.direction.y, track.direction.z);
            if (tilt < -KZ::halfPi) tilt += KZ::pi;
            if (tilt > KZ::halfPi) tilt -= KZ::pi;
            kneeTravelTilt = side == 'R' ? -tilt : tilt;
        }
    }
}

// A stroke runs from one boundary frame up to, but not including, the next. The first boundary
// only opens a stroke, and frames after the last boundary are ignored. Values at 90 degrees are
// taken at each later boundary frame and its neighbours.
void poseDynamics::computeStrokeStatistics(const Motion& motion) {
    const MotionFrame* strokeStart = nullptr;
    double previousAngle = KZ::unsetValue;
    for (const MotionFrame* f = motion.firstFrame(); f != nullptr; f = motion.nextFrame(f)) {
        // The unset mark -10 counts as below a quarter turn; a not-set angle never matches.
        const bool boundary = f->crankAngle >= KZ::halfPi && previousAngle < KZ::halfPi;
        previousAngle = f->crankAngle;
        if (!boundary) continue;
        if (strokeStart != nullptr) {
            addStrokeMinimum(motion, strokeStart, f, kneeLateralKernel, kneeLateralMin);
            addStrokeMaximum(motion, strokeStart, f, kneeLateralKernel, kneeLateralMax);
            addStrokeMinimum(motion, strokeStart, f, hipVerticalKernel, hipVerticalMin);
            addStrokeMaximum(motion, strokeStart, f, hipVerticalKernel, hipVerticalMax);
            addStrokeMinimum(motion, strokeStart, f, hipLateralKernel, hipLateralMin);
            addStrokeMaximum(motion, strokeStart, f, hipLateralKernel, hipLateralMax);
            addStrokeMinimum(motion, strokeStart, f, footFloatKernel, footFloatMin);
            addStrokeMaximum(motion, strokeStart, f, footFloatKernel, footFloatMax);
            addValueAtCrankAngle(motion, KZ::halfPi, f, kneeForwardOfFootKernel, kneeForwardOfFootAt90);
            addValueAtCrankAngle(motion, KZ::halfPi, f, kneeForwardOfSpindleKernel, kneeForwardOfSpindleAt90);
            addValueAtCrankAngle(motion, KZ::halfPi, f, footLevelKernel, footLevelAt90);
            addStrokeMaximum(motion, strokeStart, f, ankleAngleKernel, ankleAngleMax);
            addStrokeMinimum(motion, strokeStart, f, ankleAngleKernel, ankleAngleMin);
            addStrokeMaximum(motion, strokeStart, f, kneeAngleKernel, kneeAngleMax);
            addStrokeMinimum(motion, strokeStart, f, kneeAngleKernel, kneeAngleMin);
            addStrokeMinimum(motion, strokeStart, f, kneeAngleCrankPlaneKernel, kneeAngleCrankPlaneMin);
            addStrokeMaximum(motion, strokeStart, f, kneeAngleCrankPlaneKernel, kneeAngleCrankPlaneMax);
            addStrokeMaximum(motion, strokeStart, f, hipAngleKernel, hipAngleMax);
            addStrokeMinimum(motion, strokeStart, f, hipAngleKernel, hipAngleMin);
        }
        strokeStart = f;
    }
}

void poseDynamics::addStrokeMinimum(const Motion& motion, const MotionFrame* first, const MotionFrame* end,
                                    Kernel kernel, KZ::running_stats& statistic) const {
    addStrokeExtreme(motion, first, end, kernel, statistic, false);
}

void poseDynamics::addStrokeMaximum(const Motion& motion, const MotionFrame* first, const MotionFrame* end,
                                    Kernel kernel, KZ::running_stats& statistic) const {
    addStrokeExtreme(motion, first, end, kernel, statistic, true);
}

// The search scans [first, end), stopping early if the frames run out. It refines the extreme with
// a parabola through the best frame and its two neighbours, which may lie outside the stroke. The
// value is kept only when the vertex's t lies in [-1, 1].
void poseDynamics::addStrokeExtreme(const Motion& motion, const MotionFrame* first, const MotionFrame* end,
                                    Kernel kernel, KZ::running_stats& statistic, bool largest) const {
    const MotionFrame* best = nullptr;
    double bestValue = 0.0;
    int length = 0;
    for (const MotionFrame* f = first; f != nullptr && f != end; f = motion.nextFrame(f)) {
        ++length;
        const double v = kernel(*this, motion, *f);
        if (v == missingValue) continue;
        // A later frame wins a tie.
        if (best == nullptr || (largest ? v >= bestValue : v <= bestValue)) {
            best = f;
            bestValue = v;
        }
    }
    // No value is added if no frame in the stroke has one, or if a maximum comes from a stroke
    // shorter than kShortestStrokeForMaximum frames.
    if (best == nullptr || (largest && length < kShortestStrokeForMaximum)) return;
    const MotionFrame* previous = motion.previousFrame(best);
    const MotionFrame* next = motion.nextFrame(best);
    // A best frame at either end of the whole motion has no neighbour and is dropped.
    if (previous == nullptr || next == nullptr) return;
    const double before = kernel(*this, motion, *previous);
    const double after = kernel(*this, motion, *next);
    if (before == missingValue || after == missingValue) return;
    const ParabolaVertex vertex = parabolaVertex(before, bestValue, after);
    if (vertex.value != missingValue && vertex.t >= -1 && vertex.t <= 1) statistic.add(vertex.value);
}

// Interpolates the kernel at `angle` from the crank angles of the frame and its two neighbours,
// fitting a parabola through the three kernel values.
void poseDynamics::addValueAtCrankAngle(const Motion& motion, double angle, const MotionFrame* frame, Kernel kernel,
                                        KZ::running_stats& statistic) const {
    if (angle == missingValue || frame == nullptr) return;
    const MotionFrame* previous = motion.previousFrame(frame);
    const MotionFrame* next = motion.nextFrame(frame);
    if (previous == nullptr || next == nullptr) return;
    const double a0 = previous->crankAngle, a1 = frame->crankAngle, a2 = next->crankAngle;
    // Negative or non-finite angles, such as an unset mark, end the interpolation.
    for (double a : {a0, a1, a2})
        if (!std::isfinite(a) || a < 0) return;
    if (frame->frameTime() - previous->frameTime() > kLongestNeighbourGap ||
        next->frameTime() - frame->frameTime() > kLongestNeighbourGap)
        return;
    const double k0 = kernel(*this, motion, *previous);
    const double k1 = kernel(*this, motion, *frame);
    const double k2 = kernel(*this, motion, *next);
    if (k0 == missingValue || k1 == missingValue || k2 == missingValue) return;

    // x and z are the neighbours' angle offsets from the frame, unwrapped across a full turn. For
    // example, a0 = 6.2 and a1 = 0.05 give x = 6.15 − 2pi ≈ −0.13. The angle must increase through
    // the frame, so x ≤ 0 ≤ z.
    double x = a0 - a1;
    if (x > KZ::pi) x -= KZ::twoPi;
    double z = a2 - a1;
    if (z < -KZ::pi) z += KZ::twoPi;
    if (x > 0 || z < 0 || z - x < kSmallestSpan || z - x > kLargestSpan) return;
    double q = angle - a1;
    if (q > KZ::pi) q -= KZ::twoPi;
    if (q < -KZ::pi) q += KZ::twoPi;
    // The span z − x maps to 2 units of t, so with evenly spaced angles the neighbours fall at t =
    // −1 and 1. For example, a0 = 1.50, a1 = 1.58, a2 = 1.66 and angle pi/2 give q ≈ −0.0092 and t
    // ≈ 2 × (−0.0092) / 0.16 ≈ −0.115.
    statistic.add(parabolaValue(k0, k1, k2, 2 * q / (z - x)));
}

}  // namespace quarn
