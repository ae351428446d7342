/*
 * Builds schematic figures from segment directions. sideJoints and frontJoints chain fixed body
 * lengths out from the hip or pelvis into joint positions, and drawSide and drawFront paint those
 * joints as thick round-capped strokes. In the side view the far limbs go first in a lighter
 * colour, then the trunk and head, then the near limbs with a paper-coloured rim, so painting
 * order alone gives the depth. The props use fixed sizes in the same y-up world units and restore
 * the painter when done.
 */
#include "resources/generator/figure.h"

#include "resources/generator/draw_kit.h"

#include <QPainterPath>

#include <cmath>

namespace quarn::pictures {

namespace body {
// Segment lengths in world units, shared by both views; every joint position is chained from
// these.
constexpr qreal thigh = 0.44;
constexpr qreal shin = 0.43;
constexpr qreal foot = 0.20;
constexpr qreal trunk = 0.52;
constexpr qreal neck = 0.21;
constexpr qreal headRadius = 0.11;
constexpr qreal upperArm = 0.30;
constexpr qreal forearm = 0.30;
}  // namespace body

namespace {

// Stroke widths per segment; with round caps the stroke also rounds each joint end.
constexpr qreal kThighWidth = 0.14;
constexpr qreal kShinWidth = 0.10;
constexpr qreal kFootWidth = 0.07;
constexpr qreal kTrunkWidth = 0.27;
constexpr qreal kUpperArmWidth = 0.09;
constexpr qreal kForearmWidth = 0.075;
constexpr qreal kSeparation = 0.025;  // the paper-coloured rim that parts near limbs from the body

// A unit vector at deg, in polar's counter-clockwise convention.
QPointF unit(qreal deg) {
    return polar(QPointF(), 1.0, deg);
}

// Perpendicular to the trunk on the face's side: trunk 90 with frontClockwise gives unit(0),
// facing +x.
QPointF frontNormal(const SidePose& pose) {
    return unit(pose.trunk + (pose.frontClockwise ? -90 : 90));
}

// The centre line of the trunk, bowed by the lumbar and thoracic curves.
QPainterPath trunkPath(const SidePose& pose, qreal shift) {
    // The control points at a third and two thirds of the trunk are pushed back by twice the curve
    // share times the trunk length. The default lumbar -0.03 pulls the lower one 0.0312 toward the
    // front, and thoracic 0.05 pushes the upper one 0.052 back. shift moves the whole curve, ends
    // included, toward the back.
    const QPointF d = unit(pose.trunk);
    const QPointF back = -frontNormal(pose);
    const QPointF hip = pose.hip + back * shift;
    const QPointF shoulder = pose.hip + d * body::trunk + back * shift;
    QPainterPath path(hip);
    path.cubicTo(pose.hip + d * (body::trunk / 3) + back * (shift + pose.lumbar * body::trunk * 2),
                 pose.hip + d * (body::trunk * 2 / 3) + back * (shift + pose.thoracic * body::trunk * 2), shoulder);
    return path;
}

// When rimmed, a paper stroke 2 x kSeparation wider is painted first, leaving a 0.025 margin each
// side once the coloured stroke covers its middle.
void segment(QPainter& p, QPointF a, QPointF b, qreal width, const QColor& colour, bool rimmed) {
    if (rimmed) {
        p.setPen(roundPen(ink::paper, width + 2 * kSeparation));
        p.drawLine(a, b);
    }
    p.setPen(roundPen(colour, width));
    p.drawLine(a, b);
}

void sideLeg(QPainter& p, QPointF hip, QPointF knee, QPointF ankle, QPointF toe, const QColor& colour, bool near) {
    segment(p, hip, knee, kThighWidth, colour, near);
    segment(p, knee, ankle, kShinWidth, colour, near);
    segment(p, ankle, toe, kFootWidth, colour, near);
    // The heel stands a little behind the ankle.
    const QPointF heel = ankle + (ankle - toe) * 0.2;
    segment(p, ankle, heel, kFootWidth, colour, false);
}

void sideArm(QPainter& p, QPointF shoulder, QPointF elbow, QPointF wrist, const QColor& colour, bool near) {
    segment(p, shoulder, elbow, kUpperArmWidth, colour, near);
    segment(p, elbow, wrist, kForearmWidth, colour, near);
}

void head(QPainter& p, QPointF centre, QPointF face, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, body::headRadius, body::headRadius * 1.1);
    // The nose shows which way the figure looks.
    p.drawEllipse(centre + face * body::headRadius * 0.95, body::headRadius * 0.22, body::headRadius * 0.22);
    p.setBrush(Qt::NoBrush);
}

// Counter-clockwise rotation about the origin in a y-up frame: rotate((0.1, 0), 90) gives (0,
// 0.1).
QPointF rotate(QPointF v, qreal deg) {
    const qreal r = deg * 3.14159265358979323846 / 180.0;
    return QPointF(v.x() * std::cos(r) - v.y() * std::sin(r), v.x() * std::sin(r) + v.y() * std::cos(r));
}

// A direction given as degrees out from straight down, on the viewer's left (-1) or right (+1) side.
QPointF frontDirection(qreal degOut, int side) {
    // An angle of 0 gives straight down (0, -1); 90 gives (side, 0), level and outward.
    const qreal r = degOut * 3.14159265358979323846 / 180.0;
    return QPointF(side * std::sin(r), -std::cos(r));
}

}  // namespace

// Each joint is placed from the one before by polar, so changing an upper angle moves everything
// further out. With the default pose: shoulder (0, 1.47), head centre (0, 1.68), knee (0, 0.51),
// ankle (0, 0.08), toe (0.20, 0.08).
SideJoints sideJoints(const SidePose& pose) {
    SideJoints j;
    j.hip = pose.hip;
    j.shoulder = pose.hip + unit(pose.trunk) * body::trunk;
    j.head = j.shoulder + unit(pose.neck) * body::neck;
    j.nearKnee = polar(j.hip, body::thigh, pose.nearLeg.upper);
    j.nearAnkle = polar(j.nearKnee, body::shin, pose.nearLeg.lower);
    j.nearToe = polar(j.nearAnkle, body::foot, pose.nearLeg.end);
    j.farKnee = polar(j.hip, body::thigh, pose.farLeg.upper);
    j.farAnkle = polar(j.farKnee, body::shin, pose.farLeg.lower);
    j.farToe = polar(j.farAnkle, body::foot, pose.farLeg.end);
    // Both arms hang from a point 0.04 down the trunk from the shoulder; drawSide repeats this
    // offset when drawing, so the two must change together.
    const QPointF armRoot = j.shoulder - unit(pose.trunk) * 0.04;
    j.nearElbow = polar(armRoot, body::upperArm, pose.nearArm.upper);
    j.nearWrist = polar(j.nearElbow, body::forearm, pose.nearArm.lower);
    j.farElbow = polar(armRoot, body::upperArm, pose.farArm.upper);
    j.farWrist = polar(j.farElbow, body::forearm, pose.farArm.lower);
    return j;
}

void drawSide(QPainter& p, const SidePose& pose) {
    const SideJoints j = sideJoints(pose);
    p.save();
    p.setBrush(Qt::NoBrush);
    // The far side goes first, unrimmed and in bodyFar, so the trunk covers its roots.
    sideArm(p, j.shoulder - unit(pose.trunk) * 0.04, j.farElbow, j.farWrist, ink::bodyFar, false);
    sideLeg(p, j.hip, j.farKnee, j.farAnkle, j.farToe, ink::bodyFar, false);
    // The neck is drawn before the trunk and head so they overlap its ends.
    p.setPen(roundPen(ink::body, 0.08));
    p.drawLine(j.shoulder, j.head);
    // The trunk is one 0.27-wide stroke along the bowed centre line.
    p.setPen(roundPen(ink::body, kTrunkWidth));
    p.drawPath(trunkPath(pose, 0));
    head(p, j.head, unit(pose.neck + (pose.frontClockwise ? -90 : 90)), ink::body);
    // The near limbs go last and rimmed, so they read as in front of the trunk.
    sideLeg(p, j.hip, j.nearKnee, j.nearAnkle, j.nearToe, ink::body, true);
    sideArm(p, j.shoulder - unit(pose.trunk) * 0.04, j.nearElbow, j.nearWrist, ink::body, true);
    p.restore();
}

// Strokes the trunk curve shifted 0.0864 (0.32 of the trunk width) toward the back. Drawn after
// drawSide with the same pose, it lies inside the trunk stroke near its back edge.
void drawSpine(QPainter& p, const SidePose& pose, const QColor& colour) {
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(colour, 0.035));
    p.drawPath(trunkPath(pose, kTrunkWidth * 0.32));
    p.restore();
}

FrontJoints frontJoints(const FrontPose& pose) {
    FrontJoints j;
    // The hips sit 0.1 either side of the pelvis, turned counter-clockwise by pelvisTilt, so a
    // positive tilt raises the right hip. The legs hang from them by frontDirection, swinging away
    // from the middle for positive angles.
    j.leftHip = pose.pelvis + rotate(QPointF(-0.1, 0), pose.pelvisTilt);
    j.rightHip = pose.pelvis + rotate(QPointF(0.1, 0), pose.pelvisTilt);
    j.leftKnee = j.leftHip + frontDirection(pose.leftLeg.upper, -1) * body::thigh;
    j.rightKnee = j.rightHip + frontDirection(pose.rightLeg.upper, 1) * body::thigh;
    // Only the shin is shortened by the shown share; 0.5 draws it at half length.
    j.leftAnkle = j.leftKnee + frontDirection(pose.leftLeg.lower, -1) * body::shin * pose.leftShinShown;
    j.rightAnkle = j.rightKnee + frontDirection(pose.rightLeg.lower, 1) * body::shin * pose.rightShinShown;
    // Rotating by -trunkLean turns the trunk clockwise, so a positive lean tips the shoulders
    // toward +x. The shoulders (0.19 either side) and the head follow the same rotation.
    const QPointF top = pose.pelvis + rotate(QPointF(0, body::trunk), -pose.trunkLean);
    j.leftShoulder = top + rotate(QPointF(-0.19, 0), -pose.trunkLean);
    j.rightShoulder = top + rotate(QPointF(0.19, 0), -pose.trunkLean);
    j.leftElbow = j.leftShoulder + frontDirection(pose.leftArm.upper, -1) * body::upperArm;
    j.rightElbow = j.rightShoulder + frontDirection(pose.rightArm.upper, 1) * body::upperArm;
    j.leftWrist = j.leftElbow + frontDirection(pose.leftArm.lower, -1) * body::forearm;
    j.rightWrist = j.rightElbow + frontDirection(pose.rightArm.lower, 1) * body::forearm;
    j.neck = top;
    j.head = top + rotate(QPointF(0, body::neck), -pose.trunkLean);
    return j;
}

void drawFront(QPainter& p, const FrontPose& pose) {
    const FrontJoints j = frontJoints(pose);
    p.save();
    // Torso: from the outer hips to the shoulders.
    const QPointF hipOut = rotate(QPointF(0.06, 0), pose.pelvisTilt);
    QPolygonF torso;
    torso << j.leftHip - hipOut << j.rightHip + hipOut << j.rightShoulder << j.leftShoulder;
    p.setPen(roundPen(ink::body, 0.08));
    p.setBrush(ink::body);
    p.drawPolygon(torso);
    p.setPen(roundPen(ink::body, 0.09));
    p.drawLine(j.neck, j.head);
    p.setPen(Qt::NoPen);
    // The head is drawn with the pen off, slightly taller than wide.
    p.drawEllipse(j.head, body::headRadius, body::headRadius * 1.15);
    p.setBrush(Qt::NoBrush);
    for (int side : {-1, 1}) {
        const Limb& leg = side < 0 ? pose.leftLeg : pose.rightLeg;
        const QPointF hip = side < 0 ? j.leftHip : j.rightHip;
        const QPointF knee = side < 0 ? j.leftKnee : j.rightKnee;
        const QPointF ankle = side < 0 ? j.leftAnkle : j.rightAnkle;
        segment(p, hip, knee, kThighWidth, ink::body, true);
        segment(p, knee, ankle, kShinWidth, ink::body, true);
        // The foot points level and outward when end is 0 and turns down as end grows. The default
        // 10 gives 80 degrees out, plus a 0.03 drop below the ankle.
        segment(p, ankle, ankle + frontDirection(90 - leg.end, side) * 0.09 + QPointF(0, -0.03), kFootWidth, ink::body,
                false);
        const QPointF shoulder = side < 0 ? j.leftShoulder : j.rightShoulder;
        const QPointF elbow = side < 0 ? j.leftElbow : j.rightElbow;
        const QPointF wrist = side < 0 ? j.leftWrist : j.rightWrist;
        segment(p, shoulder, elbow, kUpperArmWidth, ink::body, true);
        segment(p, elbow, wrist, kForearmWidth, ink::body, true);
    }
    // A thin dashed paper line from pelvis to neck is drawn over the filled torso.
    if (pose.fromBehind) {
        p.setPen(roundPen(ink::paper, 0.02, Qt::DashLine));
        p.drawLine(pose.pelvis, j.neck);
    }
    p.restore();
}

void drawFloor(QPainter& p, qreal y, qreal left, qreal right) {
    p.save();
    p.setPen(roundPen(ink::furniture, 0.03));
    p.drawLine(QPointF(left, y), QPointF(right, y));
    p.restore();
}

void drawTable(QPainter& p, const QRectF& top) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(ink::furniture);
    p.drawRoundedRect(top, 0.02, 0.02);
    const qreal legWidth = 0.06;
    // The legs run from y = 0 up to top.top(), which is the lower edge of the tabletop in a y-up
    // world, inset 0.08 from each end; the floor is taken as y = 0.
    p.drawRect(QRectF(top.left() + 0.08, 0, legWidth, top.top()));
    p.drawRect(QRectF(top.right() - 0.08 - legWidth, 0, legWidth, top.top()));
    p.restore();
}

void drawHand(QPainter& p, QPointF at, qreal directionDeg, qreal size) {
    // A mitten: the palm at `at`, the fingers pointing along the direction, the
    // forearm trailing behind, and the thumb on one side.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(ink::hands);
    // The painter translates, rotates, then scales, so the hand's local +x follows directionDeg in
    // polar's counter-clockwise sense and size scales about the palm.
    p.translate(at);
    p.rotate(directionDeg);
    p.scale(size, size);
    // The palm spans -0.06 to 0.07 and the forearm -0.26 to -0.06 along local x; the thumb stroke
    // leans out to y = 0.06.
    p.drawRoundedRect(QRectF(-0.06, -0.035, 0.13, 0.07), 0.035, 0.035);
    p.drawRoundedRect(QRectF(-0.26, -0.03, 0.2, 0.06), 0.03, 0.03);
    p.setPen(roundPen(ink::hands, 0.028));
    p.drawLine(QPointF(-0.02, 0.03), QPointF(0.035, 0.06));
    p.restore();
}

void drawGoniometer(QPainter& p, QPointF centre, qreal armDeg1, qreal armDeg2, qreal length) {
    p.save();
    p.setPen(roundPen(ink::accent, 0.025));
    p.drawLine(centre, polar(centre, length, armDeg1));
    p.drawLine(centre, polar(centre, length, armDeg2));
    // The paper-filled disc covers the hinge where the two arms meet.
    p.setBrush(ink::paper);
    p.drawEllipse(centre, 0.05, 0.05);
    p.setPen(roundPen(ink::accent, 0.012));
    // The arc sweeps from armDeg1 to armDeg2 at 0.45 of the arm length, so the order of the two
    // angles decides which of the two angles between the arms is marked.
    angleArc(p, centre, length * 0.45, armDeg1, armDeg2);
    p.restore();
}

}  // namespace quarn::pictures
