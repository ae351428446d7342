// The fit measurements of a derived bike and their report texts.

#include "core/records/unit_format.h"
#include "digitizing/bike_fit_codes.h"
#include "digitizing/bike_geometry.h"
#include "foundation/line.h"

#include <cmath>

namespace quarn {

namespace {

using XYZ::vector3;

// The value every getter below returns when a point it needs is missing.
constexpr double unset = KZ::unsetValue;

bool usable(const vector3& p) {
    return p.isValid();
}

// One point for a pair of sides: their midpoint when both are usable, else the
// one that is, else not set.
vector3 pairedTarget(const vector3& right, const vector3& left) {
    // Both sides present gives their midpoint: right (0.5, -0.2, 1.0) and left (0.5, 0.2, 1.0)
    // give (0.5, 0, 1.0).
    if (usable(right) && usable(left)) return XYZ::midpoint(right, left);
    if (usable(right)) return right;
    if (usable(left)) return left;
    return XYZ::invalidPoint;
}

// The mean of the sides that take part.
double sideMean(bool rightTakesPart, double right, bool leftTakesPart, double left) {
    // Right 10 and left 14 give 12; with only the left side taking part the result is 14.
    if (rightTakesPart && leftTakesPart) return (right + left) / 2.0;
    if (rightTakesPart) return right;
    if (leftTakesPart) return left;
    return unset;
}

// A width across the bike: the distance between the sides, or twice one side's
// distance from the middle plane when only that side was captured.
double widthBetween(const vector3& right, const vector3& left) {
    // Assumes the bike's middle plane is y = 0: a lone right grip at y = -0.21 gives a width of
    // 0.42.
    if (usable(right) && usable(left)) return XYZ::distance(right, left);
    if (usable(right)) return 2.0 * std::fabs(right.y);
    if (usable(left)) return 2.0 * std::fabs(left.y);
    return unset;
}

double largestX(const XYZ::pointSet& points) {
    // Starts from the most negative double so any point wins; an empty set gives -doubleMax, which
    // is why callers check for an empty contour first.
    double best = -KZ::doubleMax;
    for (const vector3& p : points) best = std::max(best, p.x);
    return best;
}

double largestZ(const XYZ::pointSet& points) {
    double best = -KZ::doubleMax;
    for (const vector3& p : points) best = std::max(best, p.z);
    return best;
}

// The side-view angle of a direction from the forward axis, the direction first
// turned to point forward.
vector3 sideViewForward(vector3 d) {
    // Dropping y leaves the side-view direction, and flipping a backward-pointing one makes a
    // direction and its reverse give the same angle.
    d.y = 0.0;
    if (d.x < 0) d = -d;
    return d.unit();
}

// The steering axis, from the head tube's bottom through its top.
XYZ::line steeringAxis(const vector3& bottom, const vector3& top) {
    return XYZ::line::throughPoints(bottom, top);
}

}  // namespace

// The straight-line distance from the bottom bracket centre to the saddle centre, not its vertical
// part.
double BikeGeometry::saddleHeight() const {
    if (!usable(saddleCenter_) || !bottomBracket_.isValid() || saddleContour_.empty()) return unset;
    return XYZ::distance(saddleCenter_, bottomBracket_.center());
}

double BikeGeometry::handlebarReachFromSaddle() const {
    if (saddleContour_.empty() || !handlebar_.isValid()) return unset;
    // The saddle contour's largest x is its front tip, since x grows forward.
    return handlebar_.center().x - largestX(saddleContour_);
}

double BikeGeometry::saddleSetback() const {
    if (saddleContour_.empty() || !bottomBracket_.isValid()) return unset;
    // Positive when the saddle tip is ahead of the bottom bracket: tip x 0.05 with bottom bracket
    // x 0 gives +0.05.
    return largestX(saddleContour_) - bottomBracket_.center().x;
}

double BikeGeometry::effectiveSeatTubeAngle() const {
    if (!bottomBracket_.isValid() || !usable(saddleCenter_)) return unset;
    const vector3& bb = bottomBracket_.center();
    // Rise over how far the saddle sits behind the bottom bracket: rise 0.7 and 0.2 behind gives
    // atan2(0.7, 0.2) = 1.292 rad, about 74 degrees.
    return std::atan2(saddleCenter_.z - bb.z, bb.x - saddleCenter_.x);
}

double BikeGeometry::headTubeAngle() const {
    if (!headTubeTop_.isValid() || !usable(headTubeBottom_)) return unset;
    const vector3& t = headTubeTop_.center();
    // Same form as the seat tube: the top of a raked head tube sits behind its bottom. Rise 0.15
    // over 0.045 gives about 1.28 rad, 73.3 degrees.
    return std::atan2(t.z - headTubeBottom_.z, headTubeBottom_.x - t.x);
}

double BikeGeometry::frameStack() const {
    if (!headTubeTop_.isValid() || !bottomBracket_.isValid()) return unset;
    return headTubeTop_.center().z - bottomBracket_.center().z;
}

double BikeGeometry::frameReach() const {
    if (!headTubeTop_.isValid() || !bottomBracket_.isValid()) return unset;
    return headTubeTop_.center().x - bottomBracket_.center().x;
}

double BikeGeometry::handlebarRiseAlongSteerer() const {
    if (!headTubeTop_.isValid() || !usable(headTubeBottom_) || !handlebar_.isValid()) return unset;
    const vector3& t = headTubeTop_.center();
    // Projects the offset from the head tube top onto the unit steering direction, bottom to top;
    // positive when the bar centre is higher along the steerer.
    return XYZ::dot(handlebar_.center() - t, (t - headTubeBottom_).unit());
}

double BikeGeometry::handlebarOffsetFromSteerer() const {
    if (!headTubeTop_.isValid() || !usable(headTubeBottom_) || !handlebar_.isValid()) return unset;
    // The perpendicular distance of the bar centre from the steering axis, so it is never
    // negative.
    return steeringAxis(headTubeBottom_, headTubeTop_.center()).distanceTo(handlebar_.center());
}

double BikeGeometry::wheelbase() const {
    if (!frontWheel_.isValid() || !rearWheel_.isValid()) return unset;
    return XYZ::distance(frontWheel_.center(), rearWheel_.center());
}

double BikeGeometry::frontWheelDiameter() const {
    return 2.0 * frontWheel_.radius();
}

double BikeGeometry::trail() const {
    if (!headTubeTop_.isValid() || !usable(headTubeBottom_) || !frontWheel_.isValid()) return unset;
    // The contact patch is taken straight below the wheel centre, one radius down, and the ground
    // is the horizontal plane through it.
    const vector3 contact = frontWheel_.center() - frontWheel_.radius() * XYZ::zAxis;
    const XYZ::plane ground(XYZ::zAxis, contact);
    const vector3 crossing = XYZ::intersectLinePlane(ground, steeringAxis(headTubeBottom_, headTubeTop_.center()));
    // Positive when the steering axis meets the ground ahead of the contact patch.
    return crossing.x - contact.x;
}

double BikeGeometry::forkOffset() const {
    if (!headTubeTop_.isValid() || !usable(headTubeBottom_) || !frontWheel_.isValid()) return unset;
    // The perpendicular distance of the front wheel centre from the steering axis, without sign.
    return steeringAxis(headTubeBottom_, headTubeTop_.center()).distanceTo(frontWheel_.center());
}

double BikeGeometry::gripWidth() const {
    return widthBetween(rightGrip_.center, leftGrip_.center);
}

double BikeGeometry::armPadWidth() const {
    return widthBetween(rightPad_.center, leftPad_.center);
}

double BikeGeometry::handlebarReachFromBB() const {
    if (!bottomBracket_.isValid() || !handlebar_.isValid()) return unset;
    return handlebar_.center().x - bottomBracket_.center().x;
}

double BikeGeometry::handlebarStackFromBB() const {
    if (!bottomBracket_.isValid() || !handlebar_.isValid()) return unset;
    return handlebar_.center().z - bottomBracket_.center().z;
}

double BikeGeometry::armpadReachFromSaddle() const {
    if (saddleContour_.empty() || rightPad_.contour.empty()) return unset;
    // Only the right pad's contour is used; the left pad does not take part.
    return rightPad_.contour.boxCenter().x - largestX(saddleContour_);
}

double BikeGeometry::armpadAboveSaddle() const {
    if (saddleContour_.empty() || rightPad_.contour.empty()) return unset;
    return pointNearestBoxCenter(rightPad_.contour).z - largestZ(saddleContour_);
}

double BikeGeometry::handlebarDropFromSaddle() const {
    if (!usable(saddleCenter_) || !handlebar_.isValid()) return unset;
    // Measured from the top of the bar (centre plus radius): bar centre z 0.9, radius 0.0159,
    // saddle centre z 0.95 gives -0.0341, bar below saddle.
    return handlebar_.center().z + handlebar_.radius() - saddleCenter_.z;
}

double BikeGeometry::armpadReach() const {
    if (!usable(saddleFront_)) return unset;
    // Uses the rear ends of the pads, measured forward from the saddle tip.
    return pairedTarget(rightPad_.back, leftPad_.back).x - saddleFront_.x;
}

double BikeGeometry::armpadDrop() const {
    if (!usable(saddleCenter_)) return unset;
    return pairedTarget(rightPad_.center, leftPad_.center).z - saddleCenter_.z;
}

double BikeGeometry::gripCenterReach() const {
    if (!usable(saddleFront_)) return unset;
    return pairedTarget(rightGrip_.center, leftGrip_.center).x - saddleFront_.x;
}

double BikeGeometry::gripCenterDrop() const {
    if (!usable(saddleCenter_)) return unset;
    return pairedTarget(rightGrip_.center, leftGrip_.center).z - saddleCenter_.z;
}

double BikeGeometry::gripReach() const {
    if (!usable(saddleFront_)) return unset;
    return pairedTarget(rightGrip_.front, leftGrip_.front).x - saddleFront_.x;
}

double BikeGeometry::bbToGripReach() const {
    if (!usable(bottomBracket_.center())) return unset;
    return pairedTarget(rightGrip_.front, leftGrip_.front).x - bottomBracket_.center().x;
}

double BikeGeometry::gripDrop() const {
    if (!usable(saddleCenter_)) return unset;
    return pairedTarget(rightGrip_.front, leftGrip_.front).z - saddleCenter_.z;
}

double BikeGeometry::saddleAngle() const {
    // Fewer than five contour points gives no angle.
    if (saddleContour_.size() < 5) return unset;
    // The line over the saddle's high points near its two ends, in side view.
    const double reach = 0.2 * XYZ::distance(saddleFront_, saddleBack_);
    vector3 rearHigh = saddleBack_;
    vector3 frontHigh = saddleFront_;
    for (const vector3& p : saddleContour_) {
        if (XYZ::distance(p, saddleBack_) <= reach) {
            if (p.z > rearHigh.z) rearHigh = p;
        } else if (XYZ::distance(p, saddleFront_) <= reach) {
            if (p.z > frontHigh.z) frontHigh = p;
        }
    }
    // y is dropped to work in side view; the sign is taken from z afterwards, so a nose-down
    // saddle gives a negative angle.
    const vector3 v = vector3(frontHigh.x - rearHigh.x, 0.0, frontHigh.z - rearHigh.z).unit();
    const double angle = XYZ::angleBetweenUnits(v, XYZ::xAxis);
    return v.z < 0 ? -angle : angle;
}

double BikeGeometry::barWidth() const {
    const bool right = usable(rightGrip_.center);
    const bool left = usable(leftGrip_.center);
    // Each grip's outermost contour point: the right one furthest toward -y, the left one toward
    // +y, then measured end to end or doubled from one side.
    return widthBetween(right ? rightGrip_.contour.extremeAlong(XYZ::negYAxis) : XYZ::invalidPoint,
                        left ? leftGrip_.contour.extremeAlong(XYZ::yAxis) : XYZ::invalidPoint);
}

double BikeGeometry::barSweepAngle() const {
    const vector3& h = handlebar_.center();
    if (!usable(h)) return unset;
    const vector3& r = rightGrip_.center;
    const vector3& l = leftGrip_.center;
    // Top view: the angle of each grip centre from the bar's sideways line.
    const double rightAngle = XYZ::angleBetweenUnits(vector3(r.x - h.x, r.y - h.y, 0.0).unit(), XYZ::negYAxis);
    const double leftAngle = XYZ::angleBetweenUnits(vector3(l.x - h.x, l.y - h.y, 0.0).unit(), XYZ::yAxis);
    const double value = sideMean(usable(r), rightAngle, usable(l), leftAngle);
    // Sums the forward offsets of the grips present: both grips 0.03 behind the bar centre give
    // -0.06, so the angle stays positive.
    const double ahead = (usable(r) ? r.x - h.x : 0.0) + (usable(l) ? l.x - h.x : 0.0);
    // Grip centres ahead of the bar centre sweep forward: a negative angle.
    return ahead > 0 ? -value : value;
}

double BikeGeometry::barRise() const {
    const vector3& h = handlebar_.center();
    if (!usable(h)) return unset;
    const vector3& r = rightGrip_.center;
    const vector3& l = leftGrip_.center;
    // Taken from the top of the bar: a grip centre 0.02 above the bar centre with radius 0.0159
    // gives a rise of 0.0041.
    return sideMean(usable(r), r.z - h.z, usable(l), l.z - h.z) - handlebar_.radius();
}

double BikeGeometry::armpadToGripReach() const {
    const bool right = usable(rightGrip_.front) && usable(rightPad_.back);
    const bool left = usable(leftGrip_.front) && usable(leftPad_.back);
    // A side takes part only when both its grip front and pad back were captured.
    return sideMean(right, rightGrip_.front.x - rightPad_.back.x, left, leftGrip_.front.x - leftPad_.back.x);
}

double BikeGeometry::gripAngle() const {
    const auto sideAngle = [](const Grip& grip) {
        return XYZ::angleBetweenUnits(sideViewForward(grip.direction), XYZ::xAxis);
    };
    // A side takes part when its grip centre was captured.
    return sideMean(usable(rightGrip_.center), sideAngle(rightGrip_), usable(leftGrip_.center), sideAngle(leftGrip_));
}

double BikeGeometry::gripChordAngle() const {
    const auto sideAngle = [](const Grip& grip) {
        // The chord runs from endB to endA, flattened to side view and turned to point forward.
        const vector3 chord = sideViewForward(grip.endA - grip.endB);
        const double angle = XYZ::angleBetweenUnits(chord, XYZ::xAxis);
        return chord.z < 0 ? -angle : angle;  // front end lower
    };
    // A side takes part when its grip's endB was captured.
    return sideMean(usable(rightGrip_.endB), sideAngle(rightGrip_), usable(leftGrip_.endB), sideAngle(leftGrip_));
}

double BikeGeometry::barReach() const {
    if (!handlebar_.isValid()) return unset;
    const double h = handlebar_.center().x;
    // Negative when the grips' back ends sit behind the bar centre.
    return sideMean(usable(rightGrip_.back), rightGrip_.back.x - h, usable(leftGrip_.back), leftGrip_.back.x - h);
}

double BikeGeometry::armPadStackBB() const {
    if (!bottomBracket_.isValid()) return unset;
    // The height of the pad centres, or of the one captured, above the bottom bracket.
    return pairedTarget(rightPad_.center, leftPad_.center).z - bottomBracket_.center().z;
}

double BikeGeometry::armpadReachBB() const {
    if (!bottomBracket_.isValid()) return unset;
    // The rear ends of the pads, measured forward from the bottom bracket centre.
    return pairedTarget(rightPad_.back, leftPad_.back).x - bottomBracket_.center().x;
}

QString BikeGeometry::textOfParam(int code, bool inMillimetres, bool withUnit) const {
    const BikeFitCode* entry = bikeFitCodes().find(code);
    // An unknown code yields this message as the text itself rather than the "-" of a missing
    // value.
    if (entry == nullptr) return QStringLiteral("Unknown parameter code: ") + QString::number(code);
    return bikeFitCodeText(*entry, *this, inMillimetres, withUnit);
}

}  // namespace quarn
