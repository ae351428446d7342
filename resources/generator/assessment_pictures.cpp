// The assessment pictures: a schematic of each test, at the pixel size the
// assessment pages were laid out for. Pages crop some pictures to the shape of a
// neighbour, so the subject of every picture stays near its centre.

#include "resources/generator/draw_kit.h"
#include "resources/generator/figure.h"
#include "resources/generator/picture.h"

#include <QPainterPath>

#include <cmath>
#include <functional>

namespace quarn::pictures {

namespace {

using Scene = std::function<void(QPainter&)>;

// 800 / 533 is about 1.5, so both standard sizes are 3:2, one upright and one lying. Pictures laid
// out at other sizes pass their own QSize.
const QSize kPortrait(533, 800);
const QSize kLandscape(800, 533);

// World frames (left, bottom, width, height; y up) that the scenes are drawn in.
const QRectF kStanding(-0.68, -0.05, 1.36, 2.0);
// The world frames match the picture sizes they are paired with: 2.6 / 1.73 ≈ 1.5 fits kLandscape,
// and kStanding's 1.36 / 2.0 = 0.68 is close to kPortrait's 533 / 800 ≈ 0.67.
const QRectF kOnTable(-1.3, -0.05, 2.6, 1.73);

// Wraps a scene as a Picture named `name`.jpg in the AssessmentPictures group, on paper. The draw
// callback holds copies of the world frame and the scene, so it stays valid after
// assessmentPictures returns. It calls fitWorld for the pixel size before the scene draws, so each
// scene only draws in world units.
Picture assessment(const char* name, QSize size, const QRectF& world, Scene scene) {
    return Picture{QStringLiteral("AssessmentPictures"), QString::fromLatin1(name) + QLatin1String(".jpg"), size,
                   ink::paper, [world, scene](QPainter& p, const QSizeF& pixels) {
                       fitWorld(p, pixels, world);
                       scene(p);
                   }};
}

// Round accent pen of `width` world units with no brush, so the shapes that follow are outlined
// and not filled.
void accentPen(QPainter& p, qreal width = 0.02) {
    p.setPen(roundPen(ink::accent, width));
    p.setBrush(Qt::NoBrush);
}

// ---- rear foot, knees and forefoot (close-ups) ----

// One lower leg and heel seen from behind; `tilt` turns the heel (degrees,
// positive moves its bottom away from the body's middle, as in a valgus heel).
void rearFoot(QPainter& p, qreal x, int side, qreal tilt) {
    // The shank is drawn before the save and rotate. Only the heel, the ankle bones and the heel
    // line are drawn in the frame turned about the ankle at height 0.16, so the tilt turns the
    // heel alone.
    const QPointF ankle(x, 0.16);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(ink::body);
    QPolygonF shank;
    shank << QPointF(x - 0.07, 0.55) << QPointF(x + 0.07, 0.55) << QPointF(x + 0.035, 0.17) << QPointF(x - 0.035, 0.17);
    p.drawPolygon(shank);
    p.translate(ankle);
    p.rotate(tilt * side);                           // counter-clockwise: the heel's bottom swings toward -side
    p.drawEllipse(QPointF(0, -0.09), 0.058, 0.085);  // heel bone
    p.setBrush(ink::bodyFar);
    p.drawEllipse(QPointF(-0.045, 0.0), 0.024, 0.028);  // the two ankle bones
    p.drawEllipse(QPointF(0.045, -0.01), 0.024, 0.028);
    // The heel line is red for any nonzero tilt. Only tilt 0 keeps the accent colour, which makes
    // rearFeet(0) the neutral picture.
    p.setPen(roundPen(tilt == 0.0 ? ink::accent : ink::red, 0.012));
    p.drawLine(QPointF(0, -0.18), QPointF(0, 0.0));
    p.restore();
    // After restore the painter is back in world coordinates. The accent leg axis and the dashed
    // line from just below the floor to the ankle are drawn untilted, so a tilted heel line
    // visibly leaves them.
    accentPen(p, 0.012);
    p.drawLine(ankle, QPointF(x, 0.5));
    dashedLine(p, QPointF(x, -0.02), ankle, ink::grey, 0.006);
}

// Both feet get the same tilt with opposite sides: -1 at x -0.15 and +1 at x 0.15. rotate(tilt *
// side) therefore mirrors them; tilt 10 turns the left heel by -10 degrees and the right by +10.
Scene rearFeet(qreal tilt) {
    return [tilt](QPainter& p) {
        drawFloor(p, 0.0, -0.4, 0.4);
        rearFoot(p, -0.15, -1, tilt);
        rearFoot(p, 0.15, 1, tilt);
        // Seen from behind: the rider's left is on the left.
        label(p, QPointF(-0.3, 0.5), QStringLiteral("L"), ink::grey);
        label(p, QPointF(0.3, 0.5), QStringLiteral("R"), ink::grey);
    };
}

Scene knees(qreal thighIn) {
    return [thighIn](QPainter& p) {
        FrontPose pose;
        pose.pelvis = QPointF(0, 0.95);
        // Both legs share one Limb, so thighIn bends them alike. thighIn 8 gives 4 - 8 = -4 and 4
        // + 9.6 = 13.6; thighIn -8 gives 12 and -5.6; 0 leaves both at 4.
        pose.leftLeg = Limb{4 - thighIn, 4 + thighIn * 1.2, 15};
        pose.rightLeg = pose.leftLeg;
        drawFloor(p, 0.04, -0.5, 0.5);
        drawFront(p, pose);
        const FrontJoints j = frontJoints(pose);
        accentPen(p, 0.014);
        p.drawPolyline(poly({j.leftHip, j.leftKnee, j.leftAnkle}));
        p.drawPolyline(poly({j.rightHip, j.rightKnee, j.rightAnkle}));
        // The dashed straight lines from hip to ankle are the reference that the accent
        // hip-knee-ankle polylines are read against. A knee off that line shows the lean.
        dashedLine(p, j.leftHip, j.leftAnkle, ink::grey, 0.008);
        dashedLine(p, j.rightHip, j.rightAnkle, ink::grey, 0.008);
        // Seen from the front: the rider's right is on the left.
        label(p, QPointF(-0.33, 0.12), QStringLiteral("R"), ink::grey);
        label(p, QPointF(0.33, 0.12), QStringLiteral("L"), ink::grey);
    };
}

// The sole of one foot seen from behind a kneeling rider; `tilt` turns the line of
// the forefoot against the heel (degrees, positive raises the inner edge).
Scene forefoot(int side, qreal tilt, bool named = true) {
    // Drawn about the origin: a heel disc centred at height 0.12 and a sole reaching up to 0.5.
    // The dashed lines mark those two heights. The flat accent line lies on the heel; the turned
    // one lies at the forefoot.
    return [side, tilt, named](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink::body);
        p.drawEllipse(QPointF(0, 0.12), 0.07, 0.07);  // heel
        QPainterPath sole;
        sole.moveTo(-0.06, 0.14);
        sole.cubicTo(QPointF(-0.08, 0.3), QPointF(-0.1, 0.4), QPointF(-0.09, 0.5));
        sole.lineTo(0.09, 0.5);
        sole.cubicTo(QPointF(0.1, 0.4), QPointF(0.07, 0.3), QPointF(0.06, 0.14));
        sole.closeSubpath();
        p.drawPath(sole);
        dashedLine(p, QPointF(-0.16, 0.12), QPointF(0.16, 0.12), ink::grey, 0.006);
        dashedLine(p, QPointF(-0.16, 0.5), QPointF(0.16, 0.5), ink::grey, 0.006);
        accentPen(p, 0.014);
        // The forefoot line turns by tilt × -side, so one tilt mirrors between the feet: tilt 10
        // gives +10 for the left foot (side -1) and -10 for the right. The line runs through (0,
        // 0.5) between the points at deg and deg + 180, 0.15 from it each way.
        const qreal deg = tilt * -side;
        p.drawLine(polar(QPointF(0, 0.5), 0.15, deg + 180), polar(QPointF(0, 0.5), 0.15, deg));
        p.drawLine(QPointF(-0.09, 0.12), QPointF(0.09, 0.12));
        // The inside label sits at x = side × -0.12, on the side away from `side`; the left foot
        // gets x 0.12. KneelingForefoot2 passes named false, leaving both feet unlabelled.
        if (named) label(p, QPointF(side * -0.12, 0.02), QStringLiteral("inside"), ink::grey, Qt::AlignCenter, 0.04);
    };
}

// ---- standing and posture ----

SidePose standing() {
    // A default SidePose is the upright pose. Every scene that starts from it changes only the
    // fields it needs.
    return SidePose{};
}

Scene posture(qreal lumbar, qreal thoracic, qreal neck) {
    return [lumbar, thoracic, neck](QPainter& p) {
        // Only the spine curves and the neck differ between the posture pictures: Lordosis uses
        // (-0.16, 0.04, 95) and Kyphosis uses (0.0, 0.18, 65).
        SidePose pose = standing();
        pose.lumbar = lumbar;
        pose.thoracic = thoracic;
        pose.neck = neck;
        // Arms a little forward, so the line of the back stays in view.
        pose.nearArm = Limb{-65, -50, 0};
        pose.farArm = Limb{-68, -52, 0};
        drawFloor(p, 0.0, -0.6, 0.6);
        drawSide(p, pose);
        drawSpine(p, pose, ink::accent);
        const SideJoints j = sideJoints(pose);
        // A dashed vertical from the floor up to 1.9, 0.03 behind the near ankle, serves as a
        // plumb line for reading the drawn spine.
        dashedLine(p, QPointF(j.nearAnkle.x() - 0.03, 0.0), QPointF(j.nearAnkle.x() - 0.03, 1.9), ink::grey, 0.008);
    };
}

// `side` picks the side view or the front view. lowerArm is taken only from the far arm or the
// right arm. So 0 gives two matching raised arms (the FullROM pictures), and 35 leaves one arm 35
// degrees short (the AsymROM pictures).
Scene shoulders(bool side, qreal lowerArm) {
    return [side, lowerArm](QPainter& p) {
        drawFloor(p, 0.0, -0.6, 0.6);
        if (side) {
            SidePose pose = standing();
            pose.nearArm = Limb{92, 92, 92};
            pose.farArm = Limb{92 - lowerArm, 92 - lowerArm, 0};
            drawSide(p, pose);
        } else {
            FrontPose pose;
            pose.leftArm = Limb{172, 176, 0};
            pose.rightArm = Limb{172 - lowerArm, 176 - lowerArm, 0};
            drawFront(p, pose);
        }
    };
}

// ---- on the table ----

const QRectF kTableTop(-1.15, 0.72, 2.1, 0.06);

// Lying face up on the table, head to the left.
SidePose supine() {
    SidePose pose;
    // With trunk and neck at 180 the body lies flat, head to the left. The hip at 0.88 is 0.1
    // above the top edge of kTableTop, which is at 0.72 + 0.06 = 0.78.
    pose.hip = QPointF(0.0, 0.88);
    pose.trunk = 180;
    pose.neck = 180;
    pose.lumbar = -0.02;
    pose.thoracic = 0.02;
    pose.nearLeg = Limb{0, 0, 90};
    pose.farLeg = Limb{0, 0, 90};
    pose.nearArm = Limb{-2, -2, 0};
    pose.farArm = Limb{-2, -2, 0};
    return pose;
}

// Knees bent, feet flat on the table.
SidePose hookLying() {
    // Built on supine, so the trunk, head and arms stay flat. Only the legs are bent, the far leg
    // 2 degrees off the near so both stay visible.
    SidePose pose = supine();
    pose.nearLeg = Limb{40, -62, 0};
    pose.farLeg = Limb{42, -60, 0};
    return pose;
}

// Draws the long table, then passes a fresh supine pose to `adjust`. The rider appears only if
// adjust draws the pose; adjust may change the pose or replace it whole, as the LLD and
// CoreStrength scenes do with hookLying.
Scene onTable(std::function<void(QPainter&, SidePose&)> adjust) {
    return [adjust](QPainter& p) {
        drawTable(p, kTableTop);
        SidePose pose = supine();
        adjust(p, pose);
    };
}

Scene straightLegRaise(qreal lift, qreal kneeBend, bool goniometer) {
    return onTable([lift, kneeBend, goniometer](QPainter& p, SidePose& pose) {
        // The near leg's first angle is the lift and its second is lift - kneeBend.
        // StraightLegRaise2 (70, 18) therefore bends the knee by 18, while 1 and 3 keep it
        // straight. The third angle is lift + 90.
        pose.nearLeg = Limb{lift, lift - kneeBend, lift + 90};
        drawSide(p, pose);
        const SideJoints j = sideJoints(pose);
        // The goniometer variant (StraightLegRaise3) measures at the hip from 180 to the lift. The
        // other variants show the fitter's hand at the ankle and an arc arrow about the hip,
        // running from 12 under the lift to 6 past it.
        if (goniometer) {
            drawGoniometer(p, j.hip, 180, lift, 0.38);
        } else {
            drawHand(p, j.nearAnkle + QPointF(0.02, -0.05), lift - 90);
            accentPen(p, 0.015);
            arcArrow(p, j.hip, 0.75, lift - 12, lift + 6, 0.06);
        }
    });
}

Scene hipFlexion(qreal thigh, bool otherLegLifts, bool goniometer) {
    return onTable([thigh, otherLegLifts, goniometer](QPainter& p, SidePose& pose) {
        // The thigh angle drives the near leg, with the shin 110 and the foot 20 below it.
        // otherLegLifts (HipFlexion2) also raises the far leg a little and adds a red upward arrow
        // above its knee.
        pose.nearLeg = Limb{thigh, thigh - 110, thigh - 20};
        if (otherLegLifts) pose.farLeg = Limb{6, 3, 90};
        drawSide(p, pose);
        const SideJoints j = sideJoints(pose);
        if (goniometer) {
            // The goniometer reads from 0 to the thigh angle at the hip, where the straight leg
            // raise reads from 180.
            drawGoniometer(p, j.hip, 0, thigh, 0.38);
        } else {
            drawHand(p, j.nearKnee + QPointF(0.05, 0.02), thigh - 90);
            drawHand(p, j.nearAnkle + QPointF(0.0, -0.04), 0);
        }
        if (otherLegLifts) {
            p.setPen(roundPen(ink::red, 0.018));
            arrow(p, j.farKnee + QPointF(0, 0.12), j.farKnee + QPointF(0, 0.26), 0.05);
        }
    });
}

// The end of the table for the Thomas tests: the rider lies with the hips near the end.
const QRectF kShortTableTop(-1.15, 0.72, 1.6, 0.06);

// The Thomas scenes use kShortTableTop. It has the same left end and height as kTableTop, but its
// length of 1.6 ends it at x -1.15 + 1.6 = 0.45, so a leg can hang past the hip. The far leg and
// both arms hold it to the chest.
SidePose thomasBase() {
    SidePose pose = supine();
    pose.hip = QPointF(0.0, 0.88);
    pose.farLeg = Limb{128, -25, 60};  // hugged to the chest
    pose.farArm = Limb{40, 10, 0};
    pose.nearArm = Limb{38, 8, 0};
    return pose;
}

// Like onTable, but with the short table and thomasBase. `adjust` sets the near leg and draws the
// pose.
Scene thomas(std::function<void(QPainter&, SidePose&)> adjust) {
    return [adjust](QPainter& p) {
        drawTable(p, kShortTableTop);
        SidePose pose = thomasBase();
        adjust(p, pose);
    };
}

// Thigh and shin angles for the results: Neutral -4 and -90, TightHip 18 and -72, TightQuad -4 and
// -45. The dashed horizontal from the hip and the dashed vertical down from the knee are what the
// accent thigh and shin lines are read against.
Scene thomasResult(qreal thigh, qreal shin) {
    return thomas([thigh, shin](QPainter& p, SidePose& pose) {
        pose.nearLeg = Limb{thigh, shin, shin + 90};
        drawSide(p, pose);
        const SideJoints j = sideJoints(pose);
        dashedLine(p, j.hip, j.hip + QPointF(0.6, 0), ink::grey, 0.01);
        dashedLine(p, j.nearKnee, j.nearKnee + QPointF(0, -0.5), ink::grey, 0.01);
        accentPen(p, 0.015);
        p.drawLine(j.hip, j.nearKnee);
        p.drawLine(j.nearKnee, j.nearAnkle);
    });
}

// Seen from above, lying face up with the head to the left: the front view turned.
void fromAbove(QPainter& p, const FrontPose& pose, std::function<void(QPainter&, const FrontJoints&)> marks) {
    // The steps act on the drawing in reverse order: points move 0.95 down, turn 90 degrees about
    // the origin, then move up 0.8. This turns the standing front view to lie across the table
    // drawn by tableFromAbove. `marks` is skipped when empty; it draws in the same turned frame,
    // and restore brings back world coordinates.
    p.save();
    p.translate(0.0, 0.8);
    p.rotate(90);
    p.translate(0.0, -0.95);
    drawFront(p, pose);
    if (marks) marks(p, frontJoints(pose));
    p.restore();
}

// The table top spans y 0.45 to 1.15, centred on the 0.8 that fromAbove moves the body to.
void tableFromAbove(QPainter& p) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(ink::furniture);
    p.drawRoundedRect(QRectF(-1.15, 0.45, 1.95, 0.7), 0.03, 0.03);
    p.restore();
}

// ---- small scenes ----

void footSide(QPainter& p, QPointF ankle, qreal scale, qreal archLift) {
    // Points are offsets from the ankle, multiplied by `scale`: heel toward -x, toes out to +0.22,
    // and the leg up to 0.4. archLift raises the sole's control point between heel and ball, so a
    // larger value lifts the arch. FootStructure1 uses 0.045 and Pedomir uses 0.07.
    QPainterPath foot;
    foot.moveTo(ankle + QPointF(-0.05, 0.05) * scale);
    foot.lineTo(ankle + QPointF(-0.08, -0.03) * scale);
    foot.quadTo(ankle + QPointF(-0.09, -0.1) * scale, ankle + QPointF(-0.04, -0.1) * scale);
    foot.quadTo(ankle + QPointF(0.06, -0.1 + archLift) * scale, ankle + QPointF(0.15, -0.1) * scale);
    foot.lineTo(ankle + QPointF(0.22, -0.1) * scale);
    foot.quadTo(ankle + QPointF(0.25, -0.07) * scale, ankle + QPointF(0.2, -0.05) * scale);
    foot.quadTo(ankle + QPointF(0.08, -0.01) * scale, ankle + QPointF(0.04, 0.06) * scale);
    foot.lineTo(ankle + QPointF(0.04, 0.4) * scale);
    foot.lineTo(ankle + QPointF(-0.05, 0.4) * scale);
    foot.closeSubpath();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(ink::body);
    p.drawPath(foot);
    p.restore();
}

Scene ankleFlexion(qreal nearFoot, qreal farFoot) {
    return [nearFoot, farFoot](QPainter& p) {
        const QPointF knee(-0.15, 0.75);
        const QPointF ankle(-0.15, 0.3);
        // Holds the far foot, then the near one, so the loop draws the far leg first and the near
        // leg over it. When the angles match, the far leg is skipped and one leg stands alone, as
        // in AnkleFlexion1 and 2.
        const qreal farAngles[] = {farFoot, nearFoot};
        for (int i = 0; i < 2; ++i) {
            const bool near = i == 1;
            if (!near && farFoot == nearFoot) continue;
            p.setPen(roundPen(near ? ink::body : ink::bodyFar, 0.1));
            p.drawLine(knee, ankle);
            p.setPen(roundPen(near ? ink::body : ink::bodyFar, 0.08));
            // The foot reaches 0.26 from the ankle at its angle, and a 0.06 heel stub points the
            // opposite way (angle + 180).
            p.drawLine(ankle, polar(ankle, 0.26, farAngles[i]));
            p.drawLine(ankle, polar(ankle, 0.06, farAngles[i] + 180));
        }
        dashedLine(p, ankle, polar(ankle, 0.4, 0), ink::grey, 0.008);
        accentPen(p, 0.012);
        // The accent arc runs from the dashed 0-degree line to the near foot's angle. A differing
        // far foot adds a red arc further out, so AnkleFlexionAsymm (18, 4) shows arcs to 18 and
        // to 4.
        angleArc(p, ankle, 0.33, 0, nearFoot);
        if (farFoot != nearFoot) {
            p.setPen(roundPen(ink::red, 0.012));
            angleArc(p, ankle, 0.38, 0, farFoot);
        }
    };
}

// A short table serves as the seat, with its top at 0.78 under a hip at (-0.25, 0.86). The thighs
// are near level and the shins at -90 and -88. `adjust` changes the pose and must draw it.
Scene sitting(std::function<void(QPainter&, SidePose&)> adjust) {
    return [adjust](QPainter& p) {
        drawTable(p, QRectF(-0.6, 0.72, 0.75, 0.06));
        SidePose pose;
        pose.hip = QPointF(-0.25, 0.86);
        pose.nearLeg = Limb{0, -90, 0};
        pose.farLeg = Limb{2, -88, 0};
        pose.nearArm = Limb{-80, -40, 0};
        pose.farArm = Limb{-80, -40, 0};
        adjust(p, pose);
    };
}

// A foot seen from above (or its sole from below): heel at `heel`, toes toward
// `turn` degrees (counter-clockwise from straight up), `length` from heel to toe.
void footTop(QPainter& p, QPointF heel, qreal length, qreal turn, const QColor& colour = ink::body) {
    // Drawn in a frame moved to the heel and turned by `turn`. The outline and toes are fractions
    // of `length` along +y. With length 0.25, the big toe is a circle of radius 0.075 × 0.25 ≈
    // 0.019 centred 0.9 × 0.25 = 0.225 from the heel.
    p.save();
    p.translate(heel);
    p.rotate(turn);
    const qreal l = length;
    QPainterPath foot;
    foot.moveTo(0, 0);
    foot.cubicTo(QPointF(-0.17 * l, 0), QPointF(-0.17 * l, 0.25 * l), QPointF(-0.13 * l, 0.45 * l));
    foot.cubicTo(QPointF(-0.1 * l, 0.6 * l), QPointF(-0.2 * l, 0.72 * l), QPointF(-0.19 * l, 0.8 * l));
    foot.lineTo(0.2 * l, 0.76 * l);
    foot.cubicTo(QPointF(0.2 * l, 0.5 * l), QPointF(0.17 * l, 0.3 * l), QPointF(0.15 * l, 0.15 * l));
    foot.cubicTo(QPointF(0.14 * l, 0), QPointF(0.05 * l, 0), QPointF(0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(foot);
    // Toes, big toe on the left.
    const qreal toes[][3] = {
        {-0.13, 0.9, 0.075}, {-0.02, 0.9, 0.052}, {0.06, 0.87, 0.047}, {0.12, 0.83, 0.042}, {0.17, 0.78, 0.037}};
    for (const auto& toe : toes) p.drawEllipse(QPointF(toe[0] * l, toe[1] * l), toe[2] * l, toe[2] * l);
    p.restore();
}

// The hand marks sit 0.12 above each hip and 0.02 outward. The dashed line runs level at the left
// mark's height, so a tilted pelvis shows the right mark off it. `level` only chooses accent or
// red for the line joining the marks.
void pelvisMarks(QPainter& p, const FrontJoints& j, bool level) {
    const QPointF left = j.leftHip + QPointF(-0.02, 0.12);
    const QPointF right = j.rightHip + QPointF(0.02, 0.12);
    drawHand(p, left + QPointF(-0.02, 0.02), -10);
    drawHand(p, right + QPointF(0.02, 0.02), 190);
    dashedLine(p, QPointF(left.x() - 0.2, left.y()), QPointF(right.x() + 0.2, left.y()), ink::grey, 0.008);
    p.setPen(roundPen(level ? ink::accent : ink::red, 0.015));
    p.drawLine(left, right);
}

Scene oneThirdKneeBend(qreal tilt, qreal knee) {
    return [tilt, knee](QPainter& p) {
        FrontPose pose;
        pose.pelvis = QPointF(0, 0.9);
        pose.pelvisTilt = tilt;
        // Only the left leg takes the knee angle: knee 10 gives 3 - 10 = -7 and 3 + 13 = 16. The
        // right leg is fixed, with 0.45 of its shin shown, and both arms are the same.
        pose.leftLeg = Limb{3 - knee, 3 + knee * 1.3, 12};
        pose.rightLeg = Limb{-4, 10, 30};
        pose.rightShinShown = 0.45;
        pose.leftArm = Limb{30, 40, 0};
        pose.rightArm = Limb{30, 40, 0};
        drawFloor(p, 0.0, -0.6, 0.6);
        drawFront(p, pose);
        const FrontJoints j = frontJoints(pose);
        // Red when the pelvis drops by more than 2 or the knee leaves 0 by more than 2 either way.
        // HipDrop (-8, 0), Valgus (0, 10) and Varus (0, -8) are red; only Neutral (0, 0) is
        // accent.
        p.setPen(roundPen(tilt < -2 || std::abs(knee) > 2 ? ink::red : ink::accent, 0.016));
        p.drawPolyline(poly({j.leftHip, j.leftKnee, j.leftAnkle}));
        p.drawLine(j.leftHip, j.rightHip);
        dashedLine(p, QPointF(-0.4, j.leftHip.y()), QPointF(0.4, j.leftHip.y()), ink::grey, 0.008);
    };
}

// The trunk angle sets the bend, and the neck follows 10 below it. Legs and arms are angled near
// -90. The short accent line across the near wrist marks where the hands reach for each trunk
// angle: -42, -12 and 10.
Scene spinalFlexion(qreal trunk) {
    return [trunk](QPainter& p) {
        SidePose pose;
        pose.hip = QPointF(-0.1, 0.9);
        pose.trunk = trunk;
        pose.neck = trunk - 10;
        pose.thoracic = 0.1;
        pose.nearLeg = Limb{-92, -90, 0};
        pose.farLeg = Limb{-88, -90, 0};
        pose.nearArm = Limb{-90, -90, 0};
        pose.farArm = Limb{-94, -92, 0};
        drawFloor(p, 0.0, -0.7, 0.9);
        drawSide(p, pose);
        const SideJoints j = sideJoints(pose);
        accentPen(p, 0.012);
        p.drawLine(QPointF(j.nearWrist.x() - 0.12, j.nearWrist.y()), QPointF(j.nearWrist.x() + 0.12, j.nearWrist.y()));
    };
}

// The dashed line rises 0.36 straight up from the shoulder. The accent line of the same length
// leaves at `angle`, and an arc at radius 0.18 marks the angle between them. The CervicalSpine
// pictures pass 40, 62, 140 and 112.
Scene neck(qreal angle) {
    return [angle](QPainter& p) {
        SidePose pose;
        pose.neck = angle;
        pose.nearArm = Limb{-90, -80, 0};
        pose.farArm = Limb{-90, -80, 0};
        drawSide(p, pose);
        const SideJoints j = sideJoints(pose);
        dashedLine(p, j.shoulder, j.shoulder + QPointF(0, 0.36), ink::grey, 0.008);
        accentPen(p, 0.014);
        p.drawLine(j.shoulder, polar(j.shoulder, 0.36, angle));
        angleArc(p, j.shoulder, 0.18, 90, angle);
    };
}

}  // namespace

// Returns each picture in a fixed order; each one's name becomes its file name with .jpg added.
// The local frames are shared by pictures of one test, so those pictures draw at the same world
// scale and differ only in pose and pixel size.
std::vector<Picture> assessmentPictures() {
    const QRectF closeFeet(-0.42, -0.03, 0.84, 0.6);
    const QRectF legs(-0.42, -0.02, 0.84, 1.12);
    const QRectF forefootView(-0.2, -0.02, 0.4, 0.62);
    const QRectF waist(-0.6, 0.9, 1.2, 0.8);
    const QRectF upperBody(-0.5, 0.95, 1.0, 0.72);
    const QRectF closeAnkle(-0.6, 0.1, 0.9, 0.75);
    const QRectF gauge(-0.4, -0.02, 0.8, 0.55);
    std::vector<Picture> out;

    // Foot structure: the rear foot from behind, and the arch lifted by hand.
    out.push_back(assessment("ValgusRearFoot", QSize(694, 509), closeFeet, rearFeet(10)));
    // The three rear-foot pictures differ only in tilt (10, 0, -10) and pixel size, all in
    // closeFeet.
    out.push_back(assessment("NeutralRearFoot", QSize(800, 543), closeFeet, rearFeet(0)));
    out.push_back(assessment("VarusRearFoot", QSize(800, 511), closeFeet, rearFeet(-10)));
    out.push_back(assessment("FootStructure1", kLandscape, QRectF(-0.32, -0.03, 0.64, 0.43), [](QPainter& p) {
        // A valgus foot seen from its inner side: the fitter lifts the arch by hand.
        drawFloor(p, 0.0, -0.32, 0.32);
        footSide(p, QPointF(-0.08, 0.115), 1.0, 0.045);
        drawHand(p, QPointF(-0.01, 0.035), 180, 0.45);
        p.setPen(roundPen(ink::accent, 0.008));
        arrow(p, QPointF(0.03, 0.06), QPointF(0.03, 0.12), 0.025);
    }));
    // The floor strip is 0.03 high, and three bands 0.022 high stack on it up to 0.03 + 3 × 0.022
    // = 0.096, under the arch. The arrow points left at height 0.06, at the middle band.
    out.push_back(assessment("Pedomir", kLandscape, QRectF(-0.35, -0.02, 0.7, 0.47), [](QPainter& p) {
        p.fillRect(QRectF(-0.3, 0.0, 0.6, 0.03), ink::furniture);
        footSide(p, QPointF(-0.08, 0.15), 1.0, 0.07);
        const QColor bands[] = {QColor(0xC0, 0x30, 0x30), QColor(0x20, 0x60, 0xC0), QColor(0x30, 0x9A, 0x40)};
        // The gauge stands under the arch; the arch's height reads off its bands.
        for (int i = 0; i < 3; ++i) p.fillRect(QRectF(-0.02, 0.03 + i * 0.022, 0.035, 0.022), bands[i]);
        p.setPen(roundPen(ink::dark, 0.006));
        arrow(p, QPointF(0.15, 0.06), QPointF(0.03, 0.06), 0.02);
    }));
    out.push_back(assessment("Pedomir2", kLandscape, gauge, [](QPainter& p) {
        // Same colours as Pedomir's bands, so the two pictures match. Bands 0.15 high run from
        // 0.05 to 0.5, each label at its band's middle (0.125 + i × 0.15), and the arrow at 0.27
        // points into the middle band.
        const QColor bands[] = {QColor(0xC0, 0x30, 0x30), QColor(0x20, 0x60, 0xC0), QColor(0x30, 0x9A, 0x40)};
        const char* names[] = {"Red", "Blue", "Green"};
        for (int i = 0; i < 3; ++i) {
            p.fillRect(QRectF(-0.1, 0.05 + i * 0.15, 0.2, 0.15), bands[i]);
            label(p, QPointF(0.14, 0.125 + i * 0.15), QString::fromLatin1(names[i]), ink::dark, Qt::AlignLeft);
        }
        p.setPen(roundPen(ink::dark, 0.012));
        arrow(p, QPointF(-0.3, 0.27), QPointF(-0.12, 0.27), 0.04);
    }));

    // Knee position and level pelvis.
    out.push_back(assessment("ValgusKnee", QSize(533, 800), legs, knees(8)));
    // knees(8), knees(0) and knees(-8) draw the valgus, neutral and varus legs in the shared legs
    // frame.
    out.push_back(assessment("NeutralKnee", QSize(482, 800), legs, knees(0)));
    out.push_back(assessment("VarusKnee", QSize(528, 800), legs, knees(-8)));
    out.push_back(assessment("LevelPelvis1", QSize(800, 516), waist, [](QPainter& p) {
        FrontPose pose;
        pose.rightArm = Limb{20, -60, 0};
        drawFront(p, pose);
        p.setBrush(ink::accent);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(0, 1.12), 0.025, 0.025);
    }));
    out.push_back(assessment("LevelPelvis2", QSize(800, 520), waist, [](QPainter& p) {
        FrontPose pose;
        pose.leftArm = Limb{35, -50, 0};
        pose.rightArm = Limb{35, -50, 0};
        drawFront(p, pose);
    }));
    // Seen from behind. pelvisMarks with level true draws the line between the hand marks in
    // accent.
    out.push_back(assessment("LevelPelvis3", kLandscape, waist, [](QPainter& p) {
        FrontPose pose;
        pose.fromBehind = true;
        drawFront(p, pose);
        pelvisMarks(p, frontJoints(pose), true);
    }));

    // Posture, shoulder blades, spine and neck.
    out.push_back(assessment("Lordosis", kPortrait, kStanding, posture(-0.16, 0.04, 95)));
    // Lordosis and Kyphosis share kStanding, so the body is the same size in both.
    out.push_back(assessment("Kyphosis", kPortrait, kStanding, posture(0.0, 0.18, 65)));
    // Drawn straight in world units, without a pose. The dashed level at 0.52 runs along the tops
    // of both shoulder-blade ellipses (0.42 + 0.1), so two equal sides touch it alike.
    out.push_back(assessment("NeutralSpine", kLandscape, QRectF(-0.7, -0.1, 1.4, 0.93), [](QPainter& p) {
        // Bent forward, seen from behind and above: both sides of the back level.
        p.setPen(Qt::NoPen);
        p.setBrush(ink::body);
        p.drawEllipse(QPointF(0, 0.35), 0.42, 0.3);
        p.drawEllipse(QPointF(0, -0.02), 0.1, 0.08);
        p.setBrush(ink::bodyFar);
        p.drawEllipse(QPointF(-0.18, 0.42), 0.14, 0.1);
        p.drawEllipse(QPointF(0.18, 0.42), 0.14, 0.1);
        accentPen(p, 0.018);
        p.drawLine(QPointF(0, 0.06), QPointF(0, 0.66));
        dashedLine(p, QPointF(-0.5, 0.52), QPointF(0.5, 0.52), ink::grey, 0.01);
    }));
    out.push_back(assessment("ScapularPosition1", kLandscape, upperBody, [](QPainter& p) {
        FrontPose pose;
        pose.fromBehind = true;
        drawFront(p, pose);
        p.setPen(Qt::NoPen);
        p.setBrush(ink::bodyFar);
        // side -1 and 1 mirror the blade triangles across x 0, with the hand at angle 0 on the -x
        // side and 180 on the +x side.
        for (int side : {-1, 1}) {
            p.drawPolygon(poly({{side * 0.05, 1.42}, {side * 0.16, 1.43}, {side * 0.07, 1.22}}));
            drawHand(p, QPointF(side * 0.1, 1.36), side < 0 ? 0 : 180);
        }
    }));
    // The three spinal pictures share one wide frame (2.1 by 1.4) that fits the deepest forward
    // bend, so only the trunk angle changes between them.
    out.push_back(assessment("SpinalFlexibility1", kLandscape, QRectF(-0.8, -0.05, 2.1, 1.4), spinalFlexion(-42)));
    out.push_back(assessment("SpinalFlexibility2", kLandscape, QRectF(-0.8, -0.05, 2.1, 1.4), spinalFlexion(-12)));
    out.push_back(assessment("SpinalFlexibility3", kLandscape, QRectF(-0.8, -0.05, 2.1, 1.4), spinalFlexion(10)));
    out.push_back(assessment("CervicalSpine1", kPortrait, QRectF(-0.4, 0.85, 0.8, 1.2), neck(40)));
    out.push_back(assessment("CervicalSpine2", kPortrait, QRectF(-0.4, 0.85, 0.8, 1.2), neck(62)));
    out.push_back(assessment("CervicalSpine3", kPortrait, QRectF(-0.4, 0.85, 0.8, 1.2), neck(140)));
    out.push_back(assessment("CervicalSpine4", kPortrait, QRectF(-0.4, 0.85, 0.8, 1.2), neck(112)));
    // The side and front shoulder pictures share one tall frame reaching 2.4, so raised arms stay
    // in view.
    out.push_back(assessment("SideShoulderFullROM", kPortrait, QRectF(-0.7, -0.05, 1.4, 2.4), shoulders(true, 0)));
    out.push_back(assessment("FrontShoulderFullROM", kPortrait, QRectF(-0.7, -0.05, 1.4, 2.4), shoulders(false, 0)));
    out.push_back(assessment("SideShoulderAsymROM", kPortrait, QRectF(-0.7, -0.05, 1.4, 2.4), shoulders(true, 35)));
    out.push_back(assessment("FrontShoulderAsymROM", kPortrait, QRectF(-0.7, -0.05, 1.4, 2.4), shoulders(false, 35)));

    // Seated foot rotation.
    out.push_back(assessment("FootRotation1", kLandscape, QRectF(-0.45, -0.05, 0.9, 0.63), [](QPainter& p) {
        // Seated on the table edge, seen from the front: the feet hang, one turned out.
        p.fillRect(QRectF(-0.45, 0.48, 0.9, 0.06), ink::furniture);
        // For each side the thigh end at the table and the hanging shin are drawn the same. The
        // foot is a rounded block turned about the ankle, with a dashed straight-down reference
        // beside it.
        for (int side : {-1, 1}) {
            const QPointF knee(side * 0.14, 0.5);
            const QPointF ankle(side * 0.14, 0.17);
            p.setPen(roundPen(ink::body, 0.1));
            p.drawLine(knee, ankle);
            p.setPen(Qt::NoPen);
            p.setBrush(ink::body);
            p.drawEllipse(knee, 0.07, 0.06);
            const qreal out = side < 0 ? -25 : 0;  // the viewer's-left foot turns out (counter-clockwise degrees)
            p.save();
            p.translate(ankle);
            p.rotate(out);
            p.drawRoundedRect(QRectF(-0.05, -0.14, 0.1, 0.15), 0.04, 0.04);
            p.restore();
            dashedLine(p, ankle, ankle + QPointF(0, -0.2), ink::grey, 0.006);
            // Red only on the turned foot (out -25); its line points at -90 + out, so the straight
            // foot's line lies on the dashed reference.
            p.setPen(roundPen(out != 0 ? ink::red : ink::accent, 0.012));
            p.drawLine(ankle, polar(ankle, 0.2, -90 + out));
        }
    }));
    // The sitting pose, redrawn with the near leg at 0 and -90. The accent arc at the ankle spans
    // from 0 to 90.
    out.push_back(
        assessment("FootRotation2", kLandscape, QRectF(-1.4, -0.05, 2.7, 1.8), sitting([](QPainter& p, SidePose& pose) {
                       pose.nearLeg = Limb{0, -90, 0};
                       drawSide(p, pose);
                       const SideJoints j = sideJoints(pose);
                       accentPen(p, 0.012);
                       angleArc(p, j.nearAnkle, 0.12, 0, 90);
                   })));
    // The trunk leans to 60. The arc arrow about the hip runs from 95 to 65, toward the lean.
    out.push_back(
        assessment("FootRotation3", kLandscape, QRectF(-1.4, -0.05, 2.7, 1.8), sitting([](QPainter& p, SidePose& pose) {
                       pose.trunk = 60;
                       pose.neck = 55;
                       pose.nearArm = Limb{-60, -30, 0};
                       drawSide(p, pose);
                       p.setPen(roundPen(ink::accent, 0.015));
                       arcArrow(p, pose.hip, 0.62, 95, 65, 0.05);
                   })));

    // Hamstrings, hips and ankles on the table.
    out.push_back(assessment("StraightLegRaise1", kLandscape, kOnTable, straightLegRaise(35, 0, false)));
    // The first two raises are held by hand, lifting 35 and then 70 with an 18 knee bend. The
    // third measures 70 with the goniometer.
    out.push_back(assessment("StraightLegRaise2", kLandscape, kOnTable, straightLegRaise(70, 18, false)));
    out.push_back(assessment("StraightLegRaise3", kLandscape, kOnTable, straightLegRaise(70, 0, true)));
    out.push_back(assessment("HipFlexion1", kLandscape, kOnTable, hipFlexion(95, false, false)));
    out.push_back(assessment("HipFlexion2", kLandscape, kOnTable, hipFlexion(120, true, false)));
    out.push_back(assessment("HipFlexion3", kLandscape, kOnTable, hipFlexion(120, false, true)));
    // Equal angles draw only the near leg; AnkleFlexionAsymm passes 18 and 4, so the far leg and
    // its red arc appear.
    out.push_back(assessment("AnkleFlexion1", kLandscape, closeAnkle, ankleFlexion(18, 18)));
    out.push_back(assessment("AnkleFlexion2", kLandscape, closeAnkle, ankleFlexion(-45, -45)));
    out.push_back(assessment("AnkleFlexionAsymm", kLandscape, closeAnkle, ankleFlexion(18, 4)));

    // Leg length.
    out.push_back(assessment("LLD1", kLandscape, kOnTable, onTable([](QPainter& p, SidePose& pose) {
                                 // Replaces onTable's supine pose with hookLying, then raises the
                                 // hip to 1.05 and tilts the trunk to 195. The accent arrow under
                                 // the hip, from 0.8 up to 0.98, shows the lift.
                                 pose = hookLying();
                                 pose.hip = QPointF(0.0, 1.05);
                                 pose.trunk = 195;
                                 pose.neck = 180;
                                 pose.nearLeg = Limb{28, -70, 0};
                                 pose.farLeg = Limb{30, -68, 0};
                                 drawSide(p, pose);
                                 p.setPen(roundPen(ink::accent, 0.015));
                                 arrow(p, QPointF(0, 0.8), QPointF(0, 0.98), 0.05);
                             })));
    // The hip moves to x -0.3 so the legs end short of the table end. The hand and the arrow,
    // pointing away 0.12 to 0.32 past the near ankle, show the pull along the leg.
    out.push_back(assessment("LLD2", kLandscape, kOnTable, onTable([](QPainter& p, SidePose& pose) {
                                 pose.hip = QPointF(-0.3, 0.88);
                                 drawSide(p, pose);
                                 const SideJoints j = sideJoints(pose);
                                 drawHand(p, j.nearAnkle + QPointF(0.08, 0), 180);
                                 p.setPen(roundPen(ink::accent, 0.015));
                                 arrow(p, j.nearAnkle + QPointF(0.12, 0.1), j.nearAnkle + QPointF(0.32, 0.1), 0.05);
                             })));
    // frontClockwise flips the pose's facing for the sit-up. The arc arrow about the hip runs from
    // 170 to 110.
    out.push_back(assessment("LLD3", kLandscape, kOnTable, onTable([](QPainter& p, SidePose& pose) {
                                 pose.hip = QPointF(-0.3, 0.88);
                                 pose.trunk = 100;
                                 pose.neck = 95;
                                 pose.frontClockwise = true;
                                 pose.nearArm = Limb{-30, -10, 0};
                                 pose.farArm = Limb{-28, -8, 0};
                                 drawSide(p, pose);
                                 p.setPen(roundPen(ink::accent, 0.015));
                                 arcArrow(p, pose.hip, 0.6, 170, 110, 0.05);
                             })));
    out.push_back(assessment("LLD4", kLandscape, QRectF(-0.4, 0.0, 0.8, 0.53), [](QPainter& p) {
        // Both inner ankle bones from the feet: the left one sits further along.
        const qreal heights[] = {0.26, 0.3};
        // The left inner ankle bone sits at 0.26 and the right at 0.3. The 0.04 gap between the
        // accent and red dashed lines is the difference shown. Each bone is drawn 0.05 toward the
        // middle, at x -0.05 and 0.05.
        for (int i = 0; i < 2; ++i) {
            const qreal x = i == 0 ? -0.1 : 0.1;
            p.setPen(roundPen(ink::body, 0.12));
            p.drawLine(QPointF(x, 0.5), QPointF(x, heights[i] - 0.1));
            p.setPen(Qt::NoPen);
            p.setBrush(ink::bodyFar);
            p.drawEllipse(QPointF(x - (i == 0 ? -0.05 : 0.05), heights[i]), 0.03, 0.03);
            dashedLine(p, QPointF(-0.3, heights[i]), QPointF(0.3, heights[i]), i == 0 ? ink::accent : ink::red, 0.008);
        }
        label(p, QPointF(-0.1, 0.05), QStringLiteral("L"), ink::dark);
        label(p, QPointF(0.1, 0.05), QStringLiteral("R"), ink::dark);
    }));
    out.push_back(assessment(
        "TibialTuberosity1", kLandscape, kOnTable, onTable([](QPainter& p, SidePose& pose) {
            pose = hookLying();
            pose.farLeg = Limb{46, -58, 0};
            drawSide(p, pose);
            const SideJoints j = sideJoints(pose);
            dashedLine(p, j.nearKnee + QPointF(-0.2, 0.06), j.nearKnee + QPointF(0.25, 0.06), ink::accent, 0.008);
            dashedLine(p, j.farKnee + QPointF(-0.2, 0.06), j.farKnee + QPointF(0.25, 0.06), ink::red, 0.008);
        })));
    out.push_back(assessment("TibialTuberosity2", kLandscape, kOnTable, onTable([](QPainter& p, SidePose& pose) {
                                 pose = hookLying();
                                 pose.farLeg = Limb{46, -58, 0};
                                 drawSide(p, pose);
                                 const SideJoints j = sideJoints(pose);
                                 p.setPen(roundPen(ink::accent, 0.012));
                                 // b shares a's x and takes the far knee's height, so the
                                 // dimension measures only the vertical gap between the knees.
                                 const QPointF a = j.nearKnee + QPointF(0.1, 0.06);
                                 const QPointF b(a.x(), j.farKnee.y() + 0.06);
                                 dimension(p, a, b, 0.12, 0.02);
                             })));

    // Thomas tests.
    out.push_back(assessment("ThomasTest1", kLandscape, kOnTable, [](QPainter& p) {
        // Sitting on the very end of the table, one knee hugged, the other leg hanging.
        drawTable(p, kShortTableTop);
        // Drawn directly, not through thomas: the rider sits upright at the end of the short
        // table, hip at (0.12, 0.9), one knee pulled up and the other leg hanging.
        SidePose pose;
        pose.hip = QPointF(0.12, 0.9);
        pose.trunk = 95;
        pose.neck = 85;
        pose.nearLeg = Limb{62, -100, -10};
        pose.farLeg = Limb{-3, -92, -5};
        pose.nearArm = Limb{-40, 10, 0};
        pose.farArm = Limb{-38, 12, 0};
        drawSide(p, pose);
    }));
    // The hip moves to x 0.3 and the trunk leans back to 150 as the rider rolls down. The hand at
    // the near ankle and the arc arrow from 125 to 165 show it.
    out.push_back(assessment("ThomasTest2", kLandscape, kOnTable, thomas([](QPainter& p, SidePose& pose) {
                                 pose.hip = QPointF(0.3, 0.9);
                                 pose.trunk = 150;
                                 pose.nearLeg = Limb{125, -30, 60};
                                 drawSide(p, pose);
                                 const SideJoints j = sideJoints(pose);
                                 drawHand(p, j.nearAnkle + QPointF(0.06, 0), 200);
                                 p.setPen(roundPen(ink::accent, 0.015));
                                 arcArrow(p, pose.hip, 0.6, 125, 165, 0.05);
                             })));
    out.push_back(assessment("ThomasTest3", kLandscape, kOnTable, thomas([](QPainter& p, SidePose& pose) {
                                 pose.nearLeg = Limb{125, -30, 60};
                                 drawSide(p, pose);
                             })));
    // Both legs are changed here: the far leg hugged at 90 and held at the knee by hand, the near
    // leg lowered from 35 toward 5 as the arc arrow shows.
    out.push_back(assessment("ThomasTest4", kLandscape, kOnTable, thomas([](QPainter& p, SidePose& pose) {
                                 pose.farLeg = Limb{90, 0, 90};
                                 pose.nearLeg = Limb{35, -40, 50};
                                 drawSide(p, pose);
                                 const SideJoints j = sideJoints(pose);
                                 drawHand(p, j.farKnee + QPointF(0.05, 0.02), 0);
                                 p.setPen(roundPen(ink::accent, 0.015));
                                 arcArrow(p, pose.hip, 0.5, 35, 5, 0.05);
                             })));
    // Results use the same table and base pose as the other Thomas pictures, so only the near
    // leg's thigh and shin angles differ.
    out.push_back(assessment("ThomasTestNeutral", kLandscape, kOnTable, thomasResult(-4, -90)));
    out.push_back(assessment("ThomasTestTightHip", kLandscape, kOnTable, thomasResult(18, -72)));
    out.push_back(assessment("ThomasTestTightQuad", kLandscape, kOnTable, thomasResult(-4, -45)));
    // drift is added to the right leg's first two angles. Above 5 the hip-to-ankle line turns red,
    // so IT3 (18) is red and IT1 and IT2 (0) are accent. `hands` draws the fitter's hand at the
    // ankle only in IT1.
    const auto itBand = [](qreal drift, bool hands) {
        return [drift, hands](QPainter& p) {
            tableFromAbove(p);
            FrontPose pose;
            pose.rightLeg = Limb{2 + drift, 2 + drift, 0};
            pose.leftLeg = Limb{172, 12, 0};  // hugged to the chest: the thigh lies over the body
            pose.leftShinShown = 0.55;
            fromAbove(p, pose, [drift, hands](QPainter& q, const FrontJoints& j) {
                if (hands) drawHand(q, j.rightAnkle + QPointF(0.0, 0.05), -90);
                dashedLine(q, j.rightHip, j.rightHip + QPointF(0, -0.9), ink::grey, 0.008);
                q.setPen(roundPen(drift > 5 ? ink::red : ink::accent, 0.015));
                q.drawLine(j.rightHip, j.rightAnkle);
            });
        };
    };
    // All three use kOnTable, so the above view lies on the same table and frame as the side
    // views.
    out.push_back(assessment("ThomasTestIT1", kLandscape, kOnTable, itBand(0, true)));
    out.push_back(assessment("ThomasTestIT2", kLandscape, kOnTable, itBand(0, false)));
    out.push_back(assessment("ThomasTestIT3", kLandscape, kOnTable, itBand(18, false)));
    out.push_back(assessment("ThomasTestIT4", kLandscape, kOnTable, thomas([](QPainter& p, SidePose& pose) {
                                 pose.hip = QPointF(0.3, 0.9);
                                 pose.trunk = 110;
                                 pose.neck = 95;
                                 pose.farLeg = Limb{20, -85, -5};
                                 pose.nearLeg = Limb{0, -90, 0};
                                 drawSide(p, pose);
                                 const SideJoints j = sideJoints(pose);
                                 drawHand(p, j.shoulder + QPointF(-0.12, -0.05), 0);
                             })));

    // History, experience and the sit bones.
    out.push_back(assessment("InjuryHistory1", kPortrait, kStanding, [](QPainter& p) {
        FrontPose pose;
        drawFront(p, pose);
        const FrontJoints j = frontJoints(pose);
        p.setPen(roundPen(ink::accent, 0.014));
        // Circles of radius 0.07 mark the neck, both shoulders, hips, knees and ankles, drawn with
        // the accent pen and whatever brush the pose drawing left.
        for (const QPointF& spot : {j.neck, j.leftShoulder, j.rightShoulder, j.leftHip, j.rightHip, j.leftKnee,
                                    j.rightKnee, j.leftAnkle, j.rightAnkle}) {
            p.drawEllipse(spot, 0.07, 0.07);
        }
        label(p, QPointF(j.leftShoulder.x() - 0.16, j.neck.y() + 0.08), QStringLiteral("Neck"), ink::grey,
              Qt::AlignRight, 0.035);
        // The labels form one column 0.16 beyond the right shoulder's x, each at its joint's
        // height. The neck label is right-aligned 0.16 beyond the left shoulder, on the other
        // side.
        const std::pair<QPointF, const char*> names[] = {
            {j.rightShoulder, "Shoulders"}, {j.rightHip, "Hips"}, {j.rightKnee, "Knees"}, {j.rightAnkle, "Ankles"}};
        for (const auto& name : names) {
            label(p, QPointF(j.rightShoulder.x() + 0.16, name.first.y()), QString::fromLatin1(name.second), ink::grey,
                  Qt::AlignLeft, 0.035);
        }
    }));
    // The road narrows from 0.9 wide at y 0 to 0.08 at y 1.2. The dashed white centre line stops
    // 0.02 short of each end.
    out.push_back(assessment("Experience1", QSize(366, 533), QRectF(-0.5, 0, 1.0, 1.46), [](QPainter& p) {
        // A road running into the distance.
        p.setPen(Qt::NoPen);
        p.setBrush(ink::furniture);
        p.drawPolygon(poly({{-0.45, 0.0}, {0.45, 0.0}, {0.04, 1.2}, {-0.04, 1.2}}));
        p.setPen(roundPen(Qt::white, 0.02, Qt::DashLine));
        p.drawLine(QPointF(0, 0.02), QPointF(0, 1.18));
    }));
    out.push_back(assessment("Experience2", kPortrait, QRectF(-0.5, 0, 1.0, 1.5), [](QPainter& p) {
        // Riding time: a wheel with a clock's hands.
        p.setPen(roundPen(ink::body, 0.04));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, 0.75), 0.38, 0.38);
        p.setPen(roundPen(ink::bodyFar, 0.008));
        // 16 spokes at 22.5 degrees apart fill the whole 360. The clock's hands run at 90 and -30,
        // the longer one 0.28.
        for (int i = 0; i < 16; ++i) p.drawLine(QPointF(0, 0.75), polar(QPointF(0, 0.75), 0.36, i * 22.5));
        p.setPen(roundPen(ink::accent, 0.03));
        p.drawLine(QPointF(0, 0.75), polar(QPointF(0, 0.75), 0.28, 90));
        p.drawLine(QPointF(0, 0.75), polar(QPointF(0, 0.75), 0.2, -30));
    }));
    out.push_back(
        assessment("IschialTuberosityMeasurement1", kLandscape, QRectF(-0.8, -0.05, 1.5, 1.4), [](QPainter& p) {
            // The table top runs from 0.45 to 0.5, and a 0.03 accent strip lies on it for the
            // rider to sit on, just under the hip at 0.6.
            drawTable(p, QRectF(-0.6, 0.45, 0.8, 0.05));
            p.fillRect(QRectF(-0.45, 0.5, 0.3, 0.03), ink::accent);
            SidePose pose;
            pose.hip = QPointF(-0.3, 0.6);
            pose.nearLeg = Limb{20, -95, 0};
            pose.farLeg = Limb{22, -93, 0};
            pose.nearArm = Limb{-70, -20, 0};
            pose.farArm = Limb{-72, -22, 0};
            drawSide(p, pose);
            accentPen(p, 0.012);
            // The arc runs from the thigh's 20 to the vertical 90, which is the 70 degrees the
            // label gives (90 - 20).
            angleArc(p, pose.hip, 0.2, 20, 90);
            label(p, pose.hip + QPointF(0.28, 0.28), QStringLiteral("70\u00B0"), ink::dark);
        }));
    out.push_back(
        assessment("IschialTuberosityMeasurement2", kLandscape, QRectF(-0.3, -0.2, 0.6, 0.4), [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(ink::furniture);
            p.drawRoundedRect(QRectF(-0.25, -0.15, 0.5, 0.3), 0.03, 0.03);
            p.setBrush(ink::bodyFar);
            // The two sit-bone marks lie 0.13 apart (x ±0.065). The dimension below measures
            // between their centres, offset 0.09 down, with "mm" above as the unit read off.
            p.drawEllipse(QPointF(-0.065, 0), 0.03, 0.04);
            p.drawEllipse(QPointF(0.065, 0), 0.03, 0.04);
            p.setPen(roundPen(ink::accent, 0.006));
            dimension(p, QPointF(-0.065, 0), QPointF(0.065, 0), -0.09, 0.012);
            label(p, QPointF(0, 0.12), QStringLiteral("mm"), ink::dark);
        }));
    out.push_back(
        assessment("IschialTuberosityMeasurement3", kPortrait, QRectF(-0.35, -0.05, 0.7, 1.05), [](QPainter& p) {
            // Three saddles stack down by 0.33 from y 0.8 (0.8, 0.47, 0.14). Their side control
            // points widen 0.03 each step (0.12, 0.15, 0.18), each labelled to the right.
            const char* names[] = {"Narrow", "Medium", "Wide"};
            for (int i = 0; i < 3; ++i) {
                const qreal y = 0.8 - i * 0.33;
                const qreal width = 0.12 + i * 0.03;
                QPainterPath saddle;
                saddle.moveTo(-0.02, y + 0.12);
                saddle.cubicTo(QPointF(-width, y + 0.1), QPointF(-width, y - 0.1), QPointF(0, y - 0.1));
                saddle.cubicTo(QPointF(width, y - 0.1), QPointF(width, y + 0.1), QPointF(0.02, y + 0.12));
                saddle.closeSubpath();
                p.setPen(Qt::NoPen);
                p.setBrush(ink::body);
                p.drawPath(saddle);
                label(p, QPointF(0.16, y), QString::fromLatin1(names[i]), ink::dark, Qt::AlignLeft);
            }
        }));

    // Kneeling forefoot angulation.
    out.push_back(assessment("KneelingForefoot1", kLandscape, QRectF(-1.7, -0.05, 2.9, 1.95), [](QPainter& p) {
        drawTable(p, QRectF(-0.62, 0.5, 0.5, 0.05));  // the chair's seat; the feet hang off its edge
        // The hip at 1.0 sits on the chair's seat (0.5 to 0.55), the shins folded back on it so
        // the feet hang off its edge.
        SidePose pose;
        pose.hip = QPointF(-0.25, 1.0);
        pose.trunk = 95;
        pose.nearLeg = Limb{-95, 180, 235};
        pose.farLeg = Limb{-93, 178, 232};
        pose.nearArm = Limb{-80, -60, 0};
        pose.farArm = Limb{-80, -60, 0};
        drawSide(p, pose);
    }));
    // Each call of forefoot returns a Scene that is run at once, in a frame moved 0.17 sideways.
    // Tilt 0 and named false give two level, unlabelled soles.
    out.push_back(assessment("KneelingForefoot2", kLandscape, QRectF(-0.42, -0.02, 0.84, 0.56), [](QPainter& p) {
        for (int side : {-1, 1}) {
            p.save();
            p.translate(side * 0.17, 0);
            forefoot(side, 0, false)(p);
            p.restore();
        }
    }));
    // One left sole with tilt 8, so its forefoot line turns 8 degrees. The dark line at 0.52 runs
    // just above the sole's top at 0.5.
    out.push_back(assessment("KneelingForefoot3", kLandscape, QRectF(-0.42, -0.02, 0.84, 0.56), [](QPainter& p) {
        forefoot(-1, 8)(p);
        p.setPen(roundPen(ink::dark, 0.012));
        p.drawLine(QPointF(-0.3, 0.52), QPointF(0.3, 0.52));
    }));
    // Makes six pictures named Left or Right, then Varus, Neutral or Valgus, then Forefoot;
    // LeftVarusForefoot uses tilt 10. The pixel sizes follow the index i, so both sides of one
    // kind share a size.
    const std::pair<const char*, qreal> forefeet[] = {{"Varus", 10}, {"Neutral", 0}, {"Valgus", -10}};
    const QSize forefootSizes[] = {QSize(512, 800), QSize(445, 800), QSize(514, 800)};
    for (int side : {-1, 1}) {
        for (int i = 0; i < 3; ++i) {
            const QString name = QString::fromLatin1(side < 0 ? "Left" : "Right") + QLatin1String(forefeet[i].first) +
                                 QLatin1String("Forefoot");
            // The Latin-1 bytes live until the end of this full expression, and assessment reads
            // them into a new QString during the call.
            out.push_back(assessment(name.toLatin1().constData(), forefootSizes[i], forefootView,
                                     forefoot(side, forefeet[i].second)));
        }
    }

    // One-third knee bend, core strength and Q-angle.
    out.push_back(assessment("OneThirdKneeBendHipDrop", kPortrait, kStanding, oneThirdKneeBend(-8, 0)));
    // The four knee-bend pictures share kStanding, so only the pelvis tilt and knee angle change
    // between them.
    out.push_back(assessment("OneThirdKneeBendValgus", kPortrait, kStanding, oneThirdKneeBend(0, 10)));
    out.push_back(assessment("OneThirdKneeBendNeutral", kPortrait, kStanding, oneThirdKneeBend(0, 0)));
    out.push_back(assessment("OneThirdKneeBendVarus", kPortrait, kStanding, oneThirdKneeBend(0, -8)));
    out.push_back(assessment("CoreStrength1", kLandscape, kOnTable, onTable([](QPainter& p, SidePose& pose) {
                                 pose = hookLying();
                                 drawSide(p, pose);
                                 const SideJoints j = sideJoints(pose);
                                 drawHand(p, pose.hip + QPointF(-0.2, -0.12), 180);
                                 drawHand(p, j.nearKnee + QPointF(0.08, 0.05), 200);
                             })));
    // CoreStrength2 lifts the near leg to (90, 0, 90) with the fitter's hand under the back.
    // CoreStrength3 also lifts the far leg, 2 degrees off, so both legs show.
    out.push_back(assessment("CoreStrength2", kLandscape, kOnTable, onTable([](QPainter& p, SidePose& pose) {
                                 pose = hookLying();
                                 pose.nearLeg = Limb{90, 0, 90};
                                 drawSide(p, pose);
                                 drawHand(p, pose.hip + QPointF(-0.2, -0.12), 180);
                             })));
    out.push_back(assessment("CoreStrength3", kLandscape, kOnTable, onTable([](QPainter& p, SidePose& pose) {
                                 pose = hookLying();
                                 pose.nearLeg = Limb{90, 0, 90};
                                 pose.farLeg = Limb{92, 2, 92};
                                 drawSide(p, pose);
                                 drawHand(p, pose.hip + QPointF(-0.2, -0.12), 180);
                             })));
    // The hip-bone point sits 0.04 outward and 0.1 up from the right hip. The tubercle lies 0.08
    // from the kneecap at -84. The dashed line carries the hip-to-knee line half its length past
    // the knee, so the angle between it and the knee-to-tubercle line is the one labelled Q.
    out.push_back(assessment("QAngle1", QSize(795, 800), QRectF(-0.42, -0.02, 1.32, 1.32), [](QPainter& p) {
        FrontPose pose;
        pose.rightLeg = Limb{-6, 2, 10};
        drawFront(p, pose);
        const FrontJoints j = frontJoints(pose);
        const QPointF asis = j.rightHip + QPointF(0.04, 0.1);
        const QPointF tubercle = polar(j.rightKnee, 0.08, -84);
        accentPen(p, 0.012);
        p.drawLine(asis, j.rightKnee);
        p.drawLine(j.rightKnee, tubercle);
        // Extends by 0.5 × (knee - hip point), so the dashed line is half as long as the
        // hip-to-knee line.
        dashedLine(p, j.rightKnee, j.rightKnee + (j.rightKnee - asis) * 0.5, ink::grey, 0.008);
        p.setBrush(ink::accent);
        for (const QPointF& point : {asis, j.rightKnee, tubercle}) p.drawEllipse(point, 0.015, 0.015);
        label(p, j.rightKnee + QPointF(0.06, 0.12), QStringLiteral("Q"), ink::dark, Qt::AlignLeft);
        const qreal column = j.rightShoulder.x() + 0.16;
        label(p, QPointF(column, asis.y()), QStringLiteral("hip bone"), ink::grey, Qt::AlignLeft, 0.035);
        label(p, QPointF(column, j.rightKnee.y()), QStringLiteral("kneecap"), ink::grey, Qt::AlignLeft, 0.035);
        label(p, QPointF(column, tubercle.y() - 0.05), QStringLiteral("tibial tubercle"), ink::grey, Qt::AlignLeft,
              0.035);
    }));
    // Lying face up seen from above, through fromAbove: the hands hold both ankles, and the arrow
    // runs in the turned frame from 0.1 to 0.3 below the left ankle.
    out.push_back(assessment("QAngle2", kLandscape, kOnTable, [](QPainter& p) {
        tableFromAbove(p);
        FrontPose pose;
        fromAbove(p, pose, [](QPainter& q, const FrontJoints& j) {
            drawHand(q, j.leftAnkle + QPointF(0, -0.05), -90);
            drawHand(q, j.rightAnkle + QPointF(0, -0.05), -90);
            q.setPen(roundPen(ink::accent, 0.015));
            arrow(q, QPointF(0, j.leftAnkle.y() - 0.1), QPointF(0, j.leftAnkle.y() - 0.3), 0.05);
        });
    }));

    // A foot from above, used to try the pictures of a page.
    out.push_back(Picture{QStringLiteral("Icons"), QStringLiteral("TestFootImage.jpg"), kLandscape, ink::paper,
                          [](QPainter& p, const QSizeF& pixels) {
                              // This picture goes to the Icons group and is built without
                              // assessment(), so it sets its own world frame before drawing one
                              // foot 0.25 long.
                              fitWorld(p, pixels, QRectF(-0.2, -0.03, 0.4, 0.27));
                              footTop(p, QPointF(-0.13, 0.09), 0.25, -90);
                          }});
    return out;
}

}  // namespace quarn::pictures
