// The geometry of a capture: body axes, the side the tracker sees, crank speed,
// the foot and crank circles, the analysis frame and the resampling to the knee
// marker's time.

#include "foundation/matrix3.h"
#include "foundation/point_set.h"
#include "motion/motion.h"
#include "motion/parabola.h"
#include "motion/pedal_spindle_error_function.h"

#include <QDebug>
#include <QElapsedTimer>

#include <cmath>

namespace quarn {

namespace {

// Moves the analysis origin sideways along the foot circle's normal, toward the side the tracker
// sees; computeAnalysisFrame takes its sign from viewedSide.
constexpr double kOriginLateral = 0.160;       // m from the foot circle's plane
constexpr double kOriginDown = 0.025;          // m below the foot circle's centre
constexpr double kShortestLegPart = 0.2;       // m
constexpr double kReferenceDrop = -0.25;       // of the leg length
constexpr double kSmallestFootStep = 0.01;     // m
constexpr double kShortestWindow = 3.0;        // s
constexpr double kSmallestRadius = 0.1;        // m
constexpr double kSmallestExtentSum = 0.15;    // m
constexpr int kFewestFootSamples = 30;         // also the fewest frames for the crank
// That is 3.6 degrees: pairs of foot samples that turn less than this give fitFootCircle no
// normal.
constexpr double kSmallestTurn = KZ::pi / 50;  // rad
constexpr int kFewestNormalPairs = 20;
constexpr double kGridStep = 0.001;              // m
constexpr int kGridBorderSteps = 2;              // 0.002 m
constexpr double kLargestCircleError = 0.003;    // m
constexpr double kSmallestSearchCadence = 50.0;  // rpm
// Centre of the spindle-offset grid; only its x and z are searched, and the y of every offset
// tried is zero.
const XYZ::vector3 kGridCenter(0.030, 0.0, -0.030);

// Maps atan2's result into [0, 2π): for example, -π/2 becomes 3π/2.
double wrapAngle(double a) {
    return a < 0 ? a + KZ::twoPi : a;
}

// The unit coordinate axis nearest to v, pointing its way.
XYZ::vector3 nearestAxis(const XYZ::vector3& v) {
    const XYZ::vector3 axis = v.dominantAxis();
    // Flips the axis when it points against v, so that v = (0.1, -0.9, 0.2) gives -y and not y.
    return XYZ::dot(axis, v) < 0 ? -axis : axis;
}

// One axis of the offset grid: `count` points from `low` in 1 mm steps.
struct GridAxis {
    double low;
    int count;
    double at(int i) const { return low + i * kGridStep; }
    // Within 2 mm of either end of the range [low, low + count steps].
    bool nearBorder(int i) const { return i <= kGridBorderSteps || count - i <= kGridBorderSteps; }
};

// Centres `count` steps on `center`: gridAxis(0.030, 30) has low 0.015 and its last point, at(29),
// is 0.044.
GridAxis gridAxis(double center, int count) {
    return {center - count * kGridStep / 2, count};
}

}  // namespace

// Snaps foot-to-shoulder and hip-to-wrist to coordinate axes. upward_ is then rebuilt from forward
// and lateral, so (forward, lateral, upward) is a right-handed set: with forward x and upward z,
// lateral comes out as y.
void Motion::computeAxes(const XYZ::vector3& foot, const XYZ::vector3& shoulder, const XYZ::vector3& hip,
                         const XYZ::vector3& wrist) {
    upward_ = nearestAxis(shoulder - foot);
    forward_ = nearestAxis(wrist - hip);
    lateral_ = XYZ::unitCross(upward_, forward_);
    upward_ = XYZ::unitCross(forward_, lateral_);
}

// Scans the frames until one has wrist, hip, shoulder and foot and gives a finite leg length.
// point and legLength are cleared for each frame, so they stay invalid and unset when no frame
// qualifies. When viewedSide is already 'L' or 'R' the loop never runs and both are left
// untouched.
void Motion::detectViewedSide(XYZ::vector3& point, double& legLength) {
    for (const MotionFrame* f = firstFrame(); f != nullptr && viewedSide != 'L' && viewedSide != 'R';
         f = nextFrame(f)) {
        point = XYZ::invalidPoint;
        legLength = KZ::unsetValue;
        if (!f->seen(marker::wrist) || !f->seen(marker::hip) || !f->seen(marker::shoulder) || !f->seen(marker::foot))
            continue;
        const XYZ::vector3& foot = f->position(marker::foot);
        const XYZ::vector3& hip = f->position(marker::hip);
        const XYZ::vector3& shoulder = f->position(marker::shoulder);
        const XYZ::vector3& wrist = f->position(marker::wrist);
        computeAxes(foot, shoulder, hip, wrist);
        if (f->seen(marker::knee)) {
            const XYZ::vector3& knee = f->position(marker::knee);
            legLength = XYZ::distance(hip, knee) + XYZ::distance(knee, foot);
        } else {
            // With no knee, the leg length is taken as one and a half times the hip-to-wrist
            // distance.
            legLength = 1.5 * XYZ::distance(hip, wrist);
        }
        point = XYZ::midpoint(hip, wrist);
        if (std::isfinite(legLength) && point.isValid()) {
            // Seen from the tracker, the rider faces one way or the other.
            viewedSide = XYZ::dot(XYZ::cross(wrist, hip), shoulder - foot) > 0 ? 'R' : 'L';
        } else {
            point = XYZ::invalidPoint;
            legLength = KZ::unsetValue;
        }
    }
}

// Sets the defaults that computeAngularVelocity keeps when it finds no usable foot turns or no
// positive rev.
void Motion::resetReferenceStatistics() {
    angularVelocity = 0.0;
    meanFramePeriod = 1000.0;
    for (KZ::running_stats& s : referencePointStats) s.reset();
    legLengthStats.reset();
}

// Adds a leg length only when both shin and thigh are over 0.2 m. It then adds the hip-wrist
// midpoint, moved along upward_ by -0.25 of the mean leg so far: with a 0.9 m leg the point drops
// 0.225 m. Before any leg length exists the midpoint is used as is. Returns how many leg lengths
// have been gathered.
int Motion::accumulateReferencePoint(const MotionFrame& frame) {
    if (frame.seen(marker::heel) && frame.seen(marker::knee) && frame.seen(marker::hip)) {
        const double shin = XYZ::distance(frame.position(marker::heel), frame.position(marker::knee));
        const double thigh = XYZ::distance(frame.position(marker::knee), frame.position(marker::hip));
        if (shin > kShortestLegPart && thigh > kShortestLegPart) legLengthStats.add(shin + thigh);
    }
    if (frame.seen(marker::wrist) && frame.seen(marker::hip)) {
        double leg = legLengthStats.count > 0 ? legLengthStats.mean() : 0.0;
        if (!std::isfinite(leg)) leg = 0.0;
        const XYZ::vector3 p = XYZ::midpoint(frame.position(marker::hip), frame.position(marker::wrist)) +
                               upward_ * (kReferenceDrop * leg);
        referencePointStats[0].add(p.x);
        referencePointStats[1].add(p.y);
        referencePointStats[2].add(p.z);
    }
    return legLengthStats.count;
}

XYZ::vector3 Motion::referencePoint() const {
    if (referencePointStats[0].count == 0) return XYZ::invalidPoint;
    return {referencePointStats[0].mean(), referencePointStats[1].mean(), referencePointStats[2].mean()};
}

double Motion::legLength() const {
    return legLengthStats.count == 0 ? KZ::unsetValue : legLengthStats.mean();
}

// Walks back from the newest frames in triples (a newest, c oldest) until b is older than the
// window, which is at least 3 s. The start is measured from b's time. The angle between the two
// foot steps is summed over half the a-to-c time. Example: a 0.05 rad turn with a and c 0.02 s
// apart adds 0.05 rad over 0.01 s, which is 5 rad/s. Returns the number of triples visited.
int Motion::computeAngularVelocity(double window) {
    resetReferenceStatistics();
    if (frameCount() < 3 || window < 0) return 0;
    const MotionFrame* a = lastFrame();
    const MotionFrame* b = previousFrame(a);
    const MotionFrame* c = previousFrame(b);
    const double start = b->frameTime() - std::max(window, kShortestWindow);
    accumulateReferencePoint(*a);
    accumulateReferencePoint(*b);
    accumulateReferencePoint(*c);

    int visits = 0;
    int periodCount = 0;
    double periodSum = 0.0, angleSum = 0.0, timeSum = 0.0;
    for (;;) {
        ++visits;
        accumulateReferencePoint(*a);
        if (a->rev > 0) {
            periodSum += a->rev;
            ++periodCount;
        }
        if (c->seen(marker::foot) && b->seen(marker::foot) && a->seen(marker::foot)) {
            const XYZ::vector3 first = b->position(marker::foot) - c->position(marker::foot);
            const XYZ::vector3 second = a->position(marker::foot) - b->position(marker::foot);
            // Steps of 1 cm or less are skipped, because their direction is mostly marker noise.
            if (first.length() > kSmallestFootStep && second.length() > kSmallestFootStep) {
                angleSum += XYZ::angleBetween(first, second);
                timeSum += (a->frameTime() - c->frameTime()) / 2;
            }
        }
        const MotionFrame* older = previousFrame(c);
        if (older == nullptr) break;
        a = b;
        b = c;
        c = older;
        if (b->frameTime() < start) break;
    }
    if (timeSum > 0) angularVelocity = angleSum / timeSum;
    if (periodCount > 0 && periodSum > 0) meanFramePeriod = periodSum / periodCount;
    return visits;
}

// Measures the angle from upward_ toward forward_: a point straight above the centre gives 0, and
// one straight ahead of it gives π/2.
double Motion::crankAngleOf(const XYZ::vector3& point, const XYZ::vector3& center) const {
    const XYZ::vector3 d = point - center;
    return wrapAngle(std::atan2(XYZ::dot(d, forward_), XYZ::dot(d, upward_)));
}

// Returns 0 when there are no frames, no seen feet or fewer than 20 usable normal pairs. Returns 1
// when the circle is too small, its extent too narrow or it has fewer than 30 samples. Otherwise
// it returns the rotation count. The centre is the middle of the bounding box of all foot
// positions, and the radius is their mean distance from it.
int Motion::fitFootCircle() {
    if (frameCount() == 0) return 0;
    footCircle_ = XYZ::circle(XYZ::origin, XYZ::yAxis, 10.0);
    XYZ::pointSet feet;
    for (const MotionFrame* f = firstFrame(); f != nullptr; f = nextFrame(f))
        if (f->seen(marker::foot)) feet.push_back(f->position(marker::foot));
    if (feet.size() == 0) return 0;
    XYZ::vector3 low = feet[0], high = feet[0];
    for (std::size_t i = 1; i < feet.size(); ++i) {
        low = {std::min(low.x, feet[i].x), std::min(low.y, feet[i].y), std::min(low.z, feet[i].z)};
        high = {std::max(high.x, feet[i].x), std::max(high.y, feet[i].y), std::max(high.z, feet[i].z)};
    }
    const XYZ::vector3 center = XYZ::midpoint(low, high);
    const XYZ::vector3 extent = high - low;
    footCircle_.setCenter(center);

    KZ::running_stats radii;
    int rotations = 0;
    double previous = unsetCrankAngle;
    for (MotionFrame* f = firstFrame(); f != nullptr; f = nextFrame(f)) {
        f->crankAngle = unsetCrankAngle;
        if (f->seen(marker::foot)) {
            const double r = XYZ::distance(f->position(marker::foot), center);
            radii.add(r);
            if (r >= kSmallestRadius) f->crankAngle = crankAngleOf(f->position(marker::foot), center);
        }
        // A rotation is counted each time the angle wraps from above 3π/2 to below π/2.
        if (f->crankAngle < KZ::halfPi && previous > 3 * KZ::halfPi) ++rotations;
        previous = f->crankAngle;
    }
    const double radius = radii.mean();
    footCircle_.setRadius(radius);
    lateral();

    if (!(radius > kSmallestRadius) || !(extent.x + extent.y + extent.z > kSmallestExtentSum) ||
        static_cast<int>(feet.size()) < kFewestFootSamples) {
        footCircle_ = XYZ::circle(center, lateral_, 1.0);
        return 1;
    }
    // rotationCount_ is stored only once the circle has passed the size and sample checks.
    rotationCount_ = rotations;

    XYZ::vector3 normalSum = XYZ::origin;
    int pairs = 0;
    for (const MotionFrame* p = firstFrame(); p != nullptr; p = nextFrame(p)) {
        const MotionFrame* q = nextFrame(p);
        if (q == nullptr) break;
        if (!p->seen(marker::foot) || !q->seen(marker::foot)) continue;
        const XYZ::vector3 a = p->position(marker::foot) - center;
        const XYZ::vector3 b = q->position(marker::foot) - center;
        const XYZ::vector3 n = XYZ::cross(a, b);
        // Each accepted cross product is summed unnormalised, so wider turns and longer radii
        // weigh more in the normal. Only pairs less than 90 degrees apart that turn the lateral
        // way count.
        if (XYZ::dot(a, b) > 0 && XYZ::angleBetween(a, b) > kSmallestTurn && XYZ::dot(n, lateral_) > 0) {
            normalSum += n;
            ++pairs;
        }
    }
    if (pairs < kFewestNormalPairs) return 0;
    footCircle_ = XYZ::circle(center, normalSum.unit(), radius);
    return rotations;
}

// Fewer than two rotations marks the transform as unset through its first rotation entry and its
// translation x. Otherwise its rows are forward, normal and up, so a point maps to (forward,
// lateral, up) coordinates, and the translation -R·origin sends analysisOrigin_ to zero.
XYZ::rigidTransform Motion::computeAnalysisFrame() {
    const int rotations = fitFootCircle();
    qDebug() << "Number of rotations: " << rotations;
    if (rotations <= 1) {
        analysisTransform_.rotation.m[0] = KZ::unsetValue;
        analysisTransform_.translation.x = KZ::unsetValue;
        return analysisTransform_;
    }
    XYZ::vector3 n = XYZ::unitCross(footCircle_.semiAxisA(), footCircle_.semiAxisB());
    if (XYZ::dot(n, lateral()) < 0) n = -n;
    const XYZ::vector3 u = XYZ::unitCross(forward_, n);
    const XYZ::vector3 f = XYZ::unitCross(n, u);
    // Any viewedSide other than 'L', including one never set, shifts the origin toward +n.
    const double side = viewedSide == 'L' ? -1.0 : 1.0;
    analysisOrigin_ = footCircle_.center() + n * (side * kOriginLateral) - u * kOriginDown;
    const XYZ::matrix3 rotation = XYZ::matrix3::fromRows(f, n, u);
    return XYZ::rigidTransform(rotation, -XYZ::multiply(rotation, analysisOrigin_));
}

// Only seen ('s') samples are moved, but every sample's time is made relative to the first frame's
// time. After the move the axes are exactly x, y and z.
void Motion::transformToAnalysisFrame() {
    analysisTransform_ = computeAnalysisFrame();
    const double start = firstFrame() != nullptr ? firstFrame()->frameTime() : 0.0;
    for (MotionFrame* f = firstFrame(); f != nullptr; f = nextFrame(f)) {
        for (MarkerSample& s : f->samples) {
            if (s.state == 's') analysisTransform_.applyInPlace(s.position);
            s.time -= start;
        }
    }
    analysisTransform_.applyInPlace(analysisOrigin_);
    const double radius = footCircle_.radius();
    const XYZ::vector3 normal = XYZ::multiplyUnit(analysisTransform_.rotation,
                                                  XYZ::unitCross(footCircle_.semiAxisA(), footCircle_.semiAxisB()));
    footCircle_ = XYZ::circle(analysisTransform_.apply(footCircle_.center()), normal, radius);
    forward_ = XYZ::xAxis;
    lateral_ = XYZ::yAxis;
    upward_ = XYZ::zAxis;
}

// Moves every marker of each inner frame to that frame's knee time, along a parabola through the
// older, the frame's own and the newer position. The newest and oldest frames lack one neighbour
// and are not resampled. When the newest frame's wrist and foot share a time, nothing is moved.
void Motion::resampleToKneeTime() {
    if (frameCount() < 3) return;
    const MotionFrame& f2 = *lastFrame();
    if (f2.samples[marker::wrist].time == f2.samples[marker::foot].time) return;
    double weight[harnessMarkerCount];
    // The weights are taken before any frame is overwritten, so they come from the tracker's own
    // sample times.
    for (int m = 0; m < harnessMarkerCount; ++m) weight[m] = resamplingWeight(m);

    MotionFrame newer = f2;  // the newer neighbour as it was before it was resampled
    for (MotionFrame* p = previousFrame(lastFrame()); p != nullptr && previousFrame(p) != nullptr;
         p = previousFrame(p)) {
        const MotionFrame& older = *previousFrame(p);
        // The copy is needed because the next, older frame must see this frame's unresampled
        // position as its newer neighbour.
        const MotionFrame original = *p;
        // A frame without its knee has no time to be brought to.
        if (original.seen(marker::knee)) {
            const double kneeTime = original.samples[marker::knee].time;
            for (int m = 0; m < harnessMarkerCount; ++m) {
                MarkerSample& s = p->samples[static_cast<std::size_t>(m)];
                if (older.seen(m) && original.seen(m) && newer.seen(m))
                    s.position = parabolaPoint(older.position(m), original.position(m), newer.position(m), weight[m]);
                else
                    s.state = 'f';
                s.time = kneeTime;
            }
        }
        newer = original;
    }
    head_ = retreat(head_);
    tail_ = advance(tail_);
    recountSeenMarkers();
}

double Motion::resamplingWeight(int m) const {
    // Times of markers that were not seen mean nothing, so the newest frames that
    // have them are taken: the knee in three frames and the marker in the middle one.
    for (const MotionFrame* f2 = lastFrame(); f2 != nullptr; f2 = previousFrame(f2)) {
        const MotionFrame* f1 = previousFrame(f2);
        const MotionFrame* f0 = previousFrame(f1);
        if (f0 == nullptr) break;
        if (!f0->seen(marker::knee) || !f1->seen(marker::knee) || !f2->seen(marker::knee) || !f1->seen(m)) continue;
        const double half = (f2->samples[marker::knee].time - f0->samples[marker::knee].time) / 2;
        if (!(half > 0)) continue;
        return (f1->samples[marker::knee].time - f1->samples[static_cast<std::size_t>(m)].time) / half;
    }
    return 0.0;
}

XYZ::vector3 Motion::pedalSpindlePosition(const MotionFrame& frame) const {
    return pedalSpindlePosition(frame, pedalSpindleOffset_);
}

XYZ::vector3 Motion::pedalSpindlePosition(const MotionFrame& frame, const XYZ::vector3& offset) const {
    if (!offset.isValid() || !frame.seen(marker::foot) || !frame.seen(marker::heel)) return XYZ::invalidPoint;
    const XYZ::vector3& foot = frame.position(marker::foot);
    const XYZ::vector3& heel = frame.position(marker::heel);
    // The heel-to-foot direction has its y zeroed, which drops the lateral part only in the
    // analysis frame, where lateral is y.
    const XYZ::vector3 d = XYZ::vector3(foot.x - heel.x, 0.0, foot.z - heel.z).unit();
    const double a = XYZ::angleBetweenUnits(d, forward_);
    XYZ::matrix3 turn;
    // Rotates the offset about lateral by the foot's pitch, so that it stays fixed relative to the
    // foot. The sign follows whether the foot points up or down.
    turn.setRotation(lateral_, XYZ::dot(d, upward_) < 0 ? a : -a, 1.0);
    return foot + XYZ::multiply(turn, offset);
}

// Scores a grid of offsets 1 mm apart: 30 by 30, or 50 by 35 when attempts is 2. The best one is
// rejected when it lies within two steps of an edge (index 2 or below, or 28 and above for 30
// points), or when its error is over 3 mm. bestOffset is written even when false is returned.
bool Motion::searchSpindleGrid(int attempts, XYZ::vector3& bestOffset) {
    qDebug() << "Starting Grid Center: " << kGridCenter.x << 0 << kGridCenter.z;
    const bool wide = attempts == 2;
    const GridAxis xs = gridAxis(kGridCenter.x, wide ? 50 : 30);
    const GridAxis zs = gridAxis(kGridCenter.z, wide ? 35 : 30);
    const pedalSpindleErrorFunction error(*this);
    double bestError = KZ::doubleMax;
    int bestX = -1, bestZ = -1;
    for (int i = 0; i < xs.count; ++i) {
        for (int k = 0; k < zs.count; ++k) {
            const double e = error.value({xs.at(i), zs.at(k)});
            qDebug() << "Circle error for: " << xs.at(i) << ", " << zs.at(k) << ": " << e;
            if (e < bestError) {
                bestError = e;
                bestX = i;
                bestZ = k;
            }
        }
    }
    // No score below the maximum, for instance when every score is NaN, leaves no best point.
    if (bestX < 0) return false;  // no offset scored
    bestOffset = XYZ::vector3(xs.at(bestX), 0.0, zs.at(bestZ));
    if (xs.nearBorder(bestX) || zs.nearBorder(bestZ)) {
        qDebug() << "Bounds: " << xs.low << xs.at(xs.count) << zs.low << zs.at(zs.count);
        qDebug() << "Width: " << xs.count * kGridStep << " Height: " << zs.count * kGridStep;
        qDebug() << "Best Offset: " << bestOffset.x << 0 << bestOffset.z;
        qDebug() << "Grid didn't cover enough space, best estimate was very close to border of grid, returning false";
        return false;
    }
    if (bestError > kLargestCircleError) {
        qDebug() << "circle error " << bestError << " too high, with threshold " << kLargestCircleError
                 << " returning false";
        return false;
    }
    qDebug() << "pedal spindle found";
    return true;
}

// Returns 0 when a crank circle was set and 1 otherwise. attempts rises after a failed search,
// after an invalid offset and after a success. It does not rise when there are too few frames,
// when the search is switched off or when no circle comes back.
int Motion::computeCrank(int& attempts, const SpindleSearchNotice& notice) {
    if (pedalSpindleOffset_.isValid())
        qDebug() << "Motion::computeCrank" << pedalSpindleOffset_.x << pedalSpindleOffset_.z;
    else
        qDebug() << "Motion::computeCrank"
                 << "vPedalSpindleOffset not valid";
    if (frameCount() < kFewestFootSamples) {
        qDebug() << "Motion::computeCrank"
                 << "Not enough samples, returning false";
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    // Cleared first, so that every early return leaves the crank circle unset.
    crankCircle_ = XYZ::circle(XYZ::invalidPoint, XYZ::invalidPoint, 0.0);  // centre and semi-axes not set
    const pedalSpindleErrorFunction error(*this);
    XYZ::vector3 best = pedalSpindleOffset_;
    if (!vFindPedalSpindle) {
        qDebug() << "vFindPedalSpindle set to false";
        return 1;
    }

    if (attempts < 3) {
        // Converts rad/s to rpm and rounds: 5 rad/s gives 47.7 + 0.5, which is not above 50, so
        // the grid is not searched.
        const bool fast = angularVelocity * 30 / KZ::pi + 0.5 > kSmallestSearchCadence;
        if (!best.isValid() && rotationCount_ >= 2 && fast) {
            if (notice.shown) notice.shown();
            const bool found = searchSpindleGrid(attempts, best);
            if (notice.closed) notice.closed();
            if (!found) {
                ++attempts;
                return 1;
            }
        } else {
            qDebug() << "no longer calculating pedal spindle offset, using last known pedal spindle offset.";
        }
    }
    if (!best.isValid()) {
        qDebug() << "Either skipped or attempted computation, bestPedalSpindleOffset is not valid, exiting "
                    "computeCrank()";
        ++attempts;
        return 1;
    }

    const double score = error.value({best.x, best.z});
    qDebug() << "Best pedal offset: " << best.x << ", 0, " << best.z;
    qDebug() << "Crank length: " << error.radius();
    qDebug() << "Error: " << score;
    pedalSpindleOffset_ = XYZ::vector3(best.x, 0.0, best.z);
    XYZ::circle circle;
    if (!error.getCircle(circle)) {
        qDebug() << "Didn't get a valid circle from pedalSpindleFinder, exiting computeCrank";
        return 1;
    }
    XYZ::vector3 center = circle.center();
    // The crank circle's centre takes the foot circle's lateral position.
    center.y = footCircle_.center().y;
    circle.setCenter(center);
    crankCircle_ = circle;

    const double radius = crankCircle_.radius();
    for (MotionFrame* f = firstFrame(); f != nullptr; f = nextFrame(f)) {
        const XYZ::vector3 spindle = pedalSpindlePosition(*f);
        if (!spindle.isValid())
            f->crankAngle = KZ::unsetValue;
        else if (radius >= kSmallestRadius)
            f->crankAngle = crankAngleOf(spindle, center);
    }
    qDebug() << "Milliseconds in crank finder: " << clock.elapsed();
    ++attempts;
    return 0;
}

}  // namespace quarn
