/*
 * Turns one activity's per-part probe points, given in tracker coordinates, into features in a
 * frame fixed to the bike. DeriveGeometryFromData calls deriveBikeFrame first, which fills the
 * axes, toBike_ and bikePlane_. Every later step reads those members: deriveFixedCircle,
 * deriveTracedTube, and transformContour with its grip and pad callers. So the frame has to be
 * derived before any feature. The fit errors stored along the way are combined into one RMS value
 * at the end. reset and clearFeatures return the object to its not-set state, and the free
 * functions at the end reach and install this class as an activity record's geometry.
 */
#include "digitizing/bike_geometry.h"

#include "core/records/activity_kro_data.h"
#include "foundation/line.h"
#include "foundation/matrix3.h"
#include "tracker/tracker_axes.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace quarn {

namespace {

using XYZ::vector3;

// Below this |u x v| the three bike-plane points lie too close to a line
// (about 17.5 degrees between the directions from the seat-post point).
constexpr double minimumPlaneSpread = 0.3;
// Wheel and bottom-bracket points spread less than this give their mean, not a
// fitted centre.
constexpr double wheelMinimumDiagonal = 0.020;
constexpr double bottomBracketMinimumDiagonal = 0.005;
// A part's list with fewer points than this leaves that part's features unset. It is also the bar
// for using the wheels and the bottom bracket when building the frame.
constexpr std::size_t minimumPartPoints = 3;

// Grip trough: the contour leaves the straight run by more than this ...
constexpr double troughDeparture = 0.003;
// ... and climbs for this many points in a row.
constexpr int troughRun = 5;
// The first this-many points of a grip contour seed the straight-run line, so a shorter contour
// yields no trough, and the scan starts at this index.
constexpr std::size_t troughMinimumPoints = 5;

XYZ::pointSet asSet(const BikePoints::PointList& points) {
    return XYZ::pointSet(points);
}

vector3 meanOf(const BikePoints::PointList& points) {
    return asSet(points).centroid();
}

// A circle whose centre, both semi-axes and so radius are not set.
XYZ::circle unsetCircle() {
    return XYZ::circle(XYZ::invalidPoint, XYZ::yAxis, KZ::unsetValue);
}

}  // namespace

BikeGeometry::BikeGeometry() {
    reset();
}

// The axes fall back to the tracker's own, and the plane, transform and plane points become
// invalid, so nothing can still be mapped through an earlier frame.
void BikeGeometry::reset() {
    bikeX_ = trackerAxis1;
    bikeY_ = trackerAxis2;
    bikeZ_ = trackerAxis3;
    trackerBikePlane_ = XYZ::plane(KZ::unsetValue, KZ::unsetValue, KZ::unsetValue, KZ::unsetValue);
    toBike_ = XYZ::invalidTransform;
    steererPoint_ = XYZ::invalidPoint;
    seatPoint_ = XYZ::invalidPoint;
    framePoint_ = XYZ::invalidPoint;
    clearFeatures();
}

void BikeGeometry::clearFeatures() {
    frontWheel_ = unsetCircle();
    rearWheel_ = unsetCircle();
    bottomBracket_ = unsetCircle();
    handlebar_ = unsetCircle();
    headTubeTop_ = unsetCircle();
    headTubeBottom_ = XYZ::invalidPoint;
    saddleContour_.clear();
    saddleCenter_ = XYZ::invalidPoint;
    saddleFront_ = XYZ::invalidPoint;
    saddleBack_ = XYZ::invalidPoint;
    rightGrip_ = Grip();
    leftGrip_ = Grip();
    rightPad_ = Pad();
    leftPad_ = Pad();
    frontWheelError_ = 1000.0;
    rearWheelError_ = 1000.0;
    bottomBracketError_ = 1000.0;
    handlebarError_ = 1000.0;
    headTubeTopError_ = 1000.0;
    reservedFitError_ = 1000.0;
}

// The middle plane comes from the means of the steerer, seat-post and frame points, with the
// seat-post mean as the pivot. Its normal becomes Y. X points from the rear to the front wheel
// centre when both wheels have enough points, and otherwise is built perpendicular to the
// tracker's third axis.
bool BikeGeometry::deriveBikeFrame(const BikePoints& points) {
    const vector3 s = meanOf(points.list(BikePoints::steerer));
    const vector3 p = meanOf(points.list(BikePoints::seatPoint));
    const vector3 f = meanOf(points.list(BikePoints::framePoint));

    trackerBikePlane_ = XYZ::plane(p, s, f);
    // Cleared before the checks so that a false return never leaves the transform from an earlier
    // call in place.
    toBike_ = XYZ::invalidTransform;
    if (!trackerBikePlane_.isValid()) return false;

    vector3 u = s - p;
    vector3 v = f - p;
    if (u.length() > 0) u.normalize();
    if (v.length() > 0) v.normalize();
    // Because u and v are unit length, |n| is the sine of the angle between them, whatever the
    // point distances. A zero-length u or v stays zero and gives n = 0, which fails the spread
    // test.
    const vector3 n = XYZ::cross(u, v);
    if (n.length() < minimumPlaneSpread) return false;
    bikeY_ = n.unit();

    const auto& front = points.list(BikePoints::frontWheel);
    const auto& rear = points.list(BikePoints::rearWheel);
    if (front.size() >= minimumPartPoints && rear.size() >= minimumPartPoints) {
        vector3 frontCentre = XYZ::invalidPoint;
        vector3 rearCentre = XYZ::invalidPoint;
        XYZ::centerOfPointSet(frontCentre, asSet(front), wheelMinimumDiagonal);
        XYZ::centerOfPointSet(rearCentre, asSet(rear), wheelMinimumDiagonal);
        bikeX_ = (frontCentre - rearCentre).unit();
        // Z = X × Y, and then X is recomputed as Y × Z, which drops any part of the wheel
        // direction along Y. The three axes end up orthonormal and right-handed.
        bikeZ_ = XYZ::unitCross(bikeX_, bikeY_);
        bikeX_ = XYZ::unitCross(bikeY_, bikeZ_);
    } else {
        // Without two usable wheels, Z starts as the tracker's third axis. X = Y × Z is then
        // perpendicular to it, and Z is recomputed so that it is exactly perpendicular to Y as
        // well.
        bikeZ_ = trackerAxis3;
        bikeX_ = XYZ::unitCross(bikeY_, bikeZ_);
        bikeZ_ = XYZ::unitCross(bikeX_, bikeY_);
    }

    // The origin defaults to the frame point and is replaced by the bottom-bracket centre when at
    // least three bracket points exist. Either way it is then projected onto the plane.
    vector3 origin = f;
    const auto& bracket = points.list(BikePoints::bottomBracket);
    if (bracket.size() >= minimumPartPoints) {
        XYZ::centerOfPointSet(origin, asSet(bracket), bottomBracketMinimumDiagonal);
    }
    origin = trackerBikePlane_.project(origin);

    // The shift by -origin is combined with a rotation whose rows are the bike axes, so the origin
    // maps to zero and a point at origin + bikeX maps to (1, 0, 0).
    toBike_ = XYZ::composeTransforms(XYZ::rigidTransform(XYZ::origin - origin),
                                     XYZ::rigidTransform(XYZ::matrix3::fromRows(bikeX_, bikeY_, bikeZ_), XYZ::origin));
    if (!toBike_.isValid()) return false;

    steererPoint_ = toBike_.apply(s);
    seatPoint_ = toBike_.apply(p);
    framePoint_ = toBike_.apply(f);
    // Rebuilt from the plane points in bike coordinates, so its normal lies along bike Y. Every
    // feature below is projected onto this plane, not onto trackerBikePlane_.
    bikePlane_ = XYZ::plane(steererPoint_, seatPoint_, framePoint_);
    return true;
}

// Runs the frame first, then each part, then the RMS. A part with fewer than three points gets
// unset features and an unset (NaN) error, so it drops out of the RMS instead of counting as 1000.
double BikeGeometry::DeriveGeometryFromData(const BikePoints& points) {
    toBike_ = XYZ::invalidTransform;
    const bool planeCaptured = !points.list(BikePoints::steerer).empty() &&
                               !points.list(BikePoints::seatPoint).empty() &&
                               !points.list(BikePoints::framePoint).empty();
    if (!planeCaptured) {
        std::printf("BikeGeometry::DeriveGeometryFromData Frame plane is empty on at least one point\n");
        std::fflush(stdout);
    }
    if (!planeCaptured || !deriveBikeFrame(points)) {
        // Features of an earlier frame would be shown in the wrong place.
        reset();
        return KZ::unsetValue;
    }

    deriveFixedCircle(points.list(BikePoints::frontWheel), wheelMinimumDiagonal, wheelRadius, frontWheel_,
                      frontWheelError_);
    deriveFixedCircle(points.list(BikePoints::rearWheel), wheelMinimumDiagonal, wheelRadius, rearWheel_,
                      rearWheelError_);
    // The bracket centre returned here is in tracker coordinates and is used only for the debug
    // line.
    const vector3 bracket = deriveFixedCircle(points.list(BikePoints::bottomBracket), bottomBracketMinimumDiagonal,
                                              bottomBracketRadius, bottomBracket_, bottomBracketError_);
    if (bracket.isValid()) {
        qDebug().noquote() << "Kro BB Center before transformed: " + QString::number(bracket.x) + ',' +
                                  QString::number(bracket.y) + ',' + QString::number(bracket.z);
    }
    deriveTracedTube(points.list(BikePoints::handlebar), handlebar_, handlebarError_);
    deriveTracedTube(points.list(BikePoints::headTubeTop), headTubeTop_, headTubeTopError_);

    const auto& tubeBottom = points.list(BikePoints::headTubeBottom);
    // The head-tube bottom is only the mean of its points, moved into bike coordinates and onto
    // the middle plane; no circle is fitted.
    headTubeBottom_ = tubeBottom.size() >= minimumPartPoints ? bikePlane_.project(toBike_.apply(meanOf(tubeBottom)))
                                                             : XYZ::invalidPoint;

    vector3 unusedEnd;
    vector3 unusedDirection;
    // The saddle keeps only its contour, centre, front and back; the end and direction outputs go
    // to locals that are dropped.
    transformContour(points.list(BikePoints::saddle), saddleContour_, saddleCenter_, saddleFront_, saddleBack_,
                     unusedEnd, unusedEnd, unusedDirection);
    // Only when a contour exists are the centre and every contour point flattened onto the middle
    // plane; saddleFront_ and saddleBack_ are kept as transformed.
    if (saddleCenter_.isValid()) {
        saddleCenter_ = bikePlane_.project(saddleCenter_);
        XYZ::pointSet projected;
        projected.reserve(saddleContour_.size());
        for (const vector3& q : saddleContour_) projected.push_back(bikePlane_.project(q));
        saddleContour_ = std::move(projected);
    }

    // The right grip and pad come from contour lists 1, and the left ones from lists 2.
    deriveGrip(points.list(BikePoints::gripContour1), rightGrip_, "Using trough as center point of right grip");
    derivePad(points.list(BikePoints::aeroPadContour1), rightPad_);
    deriveGrip(points.list(BikePoints::gripContour2), leftGrip_, "Using trough as center point of left grip");
    derivePad(points.list(BikePoints::aeroPadContour2), leftPad_);

    // RMS over the non-negative errors. For example, front 0.003, rear 0.004, the other fits NaN
    // and the reserved 1000 give sqrt((0.000009 + 0.000016 + 1000000) / 3) ≈ 577.35.
    double sum = 0.0;
    int count = 0;
    for (double error : {frontWheelError_, rearWheelError_, bottomBracketError_, handlebarError_, headTubeTopError_,
                         reservedFitError_}) {
        if (error >= 0.0) {  // NaN never is
            sum += error * error;
            ++count;
        }
    }
    return count > 0 ? std::sqrt(sum / count) : KZ::unsetValue;
}

// The centre and the returned error both come from centerOfPointSet, which gives the mean for
// points spread less than minimumDiagonal. The circle gets the fixed radius and an axis along bike
// Y, with its centre moved into bike coordinates and onto the middle plane.
vector3 BikeGeometry::deriveFixedCircle(const BikePoints::PointList& points, double minimumDiagonal, double radius,
                                        XYZ::circle& circle, double& error) const {
    if (points.size() < minimumPartPoints) {
        circle = unsetCircle();
        error = KZ::unsetValue;
        return XYZ::invalidPoint;
    }
    vector3 centre = XYZ::invalidPoint;
    error = XYZ::centerOfPointSet(centre, asSet(points), minimumDiagonal);
    circle = XYZ::circle(bikePlane_.project(toBike_.apply(centre)), XYZ::yAxis, radius);
    return centre;
}

// The circle is fitted and its RMS error taken in tracker coordinates. Only then is it moved, its
// centre put on the middle plane and the tip radius subtracted, so a fitted 0.0160 m becomes
// 0.0135 m.
void BikeGeometry::deriveTracedTube(const BikePoints::PointList& points, XYZ::circle& circle, double& error) const {
    if (points.size() < minimumPartPoints) {
        circle = unsetCircle();
        error = KZ::unsetValue;
        return;
    }
    const XYZ::pointSet set = asSet(points);
    circle.fit(set);
    error = circle.rmsError(set);
    circle.transform(toBike_);
    circle.setCenter(bikePlane_.project(circle.center()));
    circle.setRadius(circle.radius() - probeTipRadius);
}

// The centre from transformContour, the point nearest the box centre, is replaced by the trough
// point when gripCenterPoint finds one, and is kept otherwise.
void BikeGeometry::deriveGrip(const BikePoints::PointList& points, Grip& grip, const char* troughMessage) const {
    transformContour(points, grip.contour, grip.center, grip.front, grip.back, grip.endB, grip.endA, grip.direction);
    const vector3 trough = gripCenterPoint(grip.contour);
    if (trough.isValid()) {
        qDebug() << troughMessage;
        grip.center = trough;
    }
}

// A pad keeps only its contour, centre and back.
void BikeGeometry::derivePad(const BikePoints::PointList& points, Pad& pad) const {
    vector3 unused;
    transformContour(points, pad.contour, pad.center, unused, pad.back, unused, unused, unused);
}

// The outputs are reset first, so a short list leaves them all invalid. endA is the point farthest
// from the first point, and endB the point farthest from endA, giving the ends of a long span in
// two passes. front and back are the extremes along +X and -X, and direction comes from a line
// fitted through all the points.
void BikeGeometry::transformContour(const BikePoints::PointList& source, XYZ::pointSet& destination, vector3& center,
                                    vector3& front, vector3& back, vector3& endB, vector3& endA,
                                    vector3& direction) const {
    center = front = back = endB = endA = direction = XYZ::invalidPoint;
    destination.clear();
    if (source.size() < minimumPartPoints) return;

    destination.reserve(source.size());
    for (const vector3& p : source) destination.push_back(toBike_.apply(p));
    center = pointNearestBoxCenter(destination);
    front = destination.extremeAlong(XYZ::xAxis);
    back = destination.extremeAlong(XYZ::negXAxis);
    endA = destination.farthestFrom(destination[0]);
    endB = destination.farthestFrom(endA);
    XYZ::line fitted;
    fitted.fit(destination);
    direction = fitted.direction;
}

// Works on a copy ordered rear to front, reversed when the first point is ahead of the last, with
// Y zeroed so only the side view counts. A line fitted to the first five points stands for the
// straight run. A later point farther than troughDeparture from that line and higher than the
// point two before extends a run; any other point ends the run and refits the line to all points
// so far.
vector3 BikeGeometry::gripCenterPoint(const XYZ::pointSet& contour) {
    const std::size_t n = contour.size();
    if (n < troughMinimumPoints) {
        qDebug() << "BikeGeometry::gripCenterPoint"
                 << " Contour doesn't have enough data";
        return XYZ::invalidPoint;
    }
    // Side view, from the rear end forwards.
    std::vector<vector3> w(contour.begin(), contour.end());
    const bool reversed = w.front().x > w.back().x;
    if (reversed) std::reverse(w.begin(), w.end());
    for (vector3& p : w) p.y = 0.0;

    XYZ::line straight;
    straight.fit(XYZ::pointSet(std::vector<vector3>(w.begin(), w.begin() + troughMinimumPoints)));
    int run = 0;
    std::size_t troughIndex = 0;
    bool found = false;
    for (std::size_t k = troughMinimumPoints; k < n; ++k) {
        const vector3& p = w[k];
        if (straight.distanceTo(p) > troughDeparture && p.z > w[k - 2].z) {
            ++run;
            if (!found) {
                found = true;
                troughIndex = k;
            }
            if (run == troughRun) {
                const vector3& flat = w[troughIndex];
                qDebug().noquote() << "Returning center point: " + QString::number(flat.x) + ", " +
                                          QString::number(flat.y) + ", " + QString::number(flat.z);
                // The index is in the reordered copy, so it is mapped back before the original
                // point, Y included, is returned. For example, n = 20 and index 7 reversed give
                // contour[12].
                return contour[reversed ? n - 1 - troughIndex : troughIndex];
            }
        } else {
            run = 0;
            found = false;
            straight.fit(XYZ::pointSet(std::vector<vector3>(w.begin(), w.begin() + k + 1)));
        }
    }
    qDebug() << "ERROR: no grip center point found!!!";
    return XYZ::invalidPoint;
}

vector3 BikeGeometry::pointNearestBoxCenter(const XYZ::pointSet& points) {
    if (points.empty()) return XYZ::invalidPoint;
    const vector3 c = points.boxCenter();
    const vector3* best = &points[0];
    double bestDistance = XYZ::distance(points[0], c);
    for (const vector3& p : points) {
        const double d = XYZ::distance(p, c);
        if (d < bestDistance) {
            bestDistance = d;
            best = &p;
        }
    }
    return *best;
}

// dynamic_cast yields null when the record's geometry is some other BikeGeometryBase type.
BikeGeometry* bikeGeometryOf(ActivityKroData& record) {
    return dynamic_cast<BikeGeometry*>(&record.geometry());
}

const BikeGeometry* bikeGeometryOf(const ActivityKroData& record) {
    return dynamic_cast<const BikeGeometry*>(&record.geometry());
}

void installBikeGeometryMaker() {
    setBikeGeometryMaker([] { return std::make_unique<BikeGeometry>(); });
}

}  // namespace quarn
