#pragma once
// Schematic people for the assessment pictures: a side view and a front (or back)
// view made of rounded limbs, posed by the directions of their body segments, and
// the props of a fitting studio (table, bench, goniometer, the fitter's hands).
// World units are metres with y pointing up (see fitWorld).

#include <QPainter>
#include <QPointF>
#include <QRectF>

namespace quarn::pictures {

// Directions of the two segments of a limb and of its end (foot or hand), in
// degrees counter-clockwise from the +x axis for a side view; for a front view,
// degrees out from straight down (positive away from the body's middle).
struct Limb {
    qreal upper = -90;
    qreal lower = -90;
    qreal end = 0;
};

struct SidePose {
    QPointF hip{0, 0.95};
    qreal trunk = 90;            // hip to shoulders
    qreal neck = 90;             // shoulders to the head's centre
    qreal lumbar = -0.03;        // bulge of the lower back toward the back (share of the trunk; negative hollows it)
    qreal thoracic = 0.05;       // bulge of the upper back toward the back
    bool frontClockwise = true;  // the face is clockwise of the trunk's direction (standing, facing right)
    Limb nearLeg{-90, -90, 0};
    Limb farLeg{-90, -90, 0};
    Limb nearArm{-95, -80, -80};
    Limb farArm{-85, -80, -80};
};

struct SideJoints {
    QPointF hip, shoulder, head;
    QPointF nearKnee, nearAnkle, nearToe, farKnee, farAnkle, farToe;
    QPointF nearElbow, nearWrist, farElbow, farWrist;
};

SideJoints sideJoints(const SidePose& pose);
void drawSide(QPainter& p, const SidePose& pose);
// The spine of a side figure, drawn along its back.
void drawSpine(QPainter& p, const SidePose& pose, const QColor& colour);

// The viewer's left and right.
struct FrontPose {
    QPointF pelvis{0, 0.95};
    qreal pelvisTilt = 0;  // degrees; positive lifts the viewer's-right hip
    qreal trunkLean = 0;   // degrees from upright, positive toward the viewer's right
    Limb leftLeg{0, 0, 10};
    Limb rightLeg{0, 0, 10};
    Limb leftArm{10, 5, 0};
    Limb rightArm{10, 5, 0};
    qreal leftShinShown = 1;  // a shin bent away from the viewer looks shorter
    qreal rightShinShown = 1;
    bool fromBehind = false;  // shows the spine instead of the face
};

struct FrontJoints {
    QPointF leftHip, rightHip, leftKnee, rightKnee, leftAnkle, rightAnkle;
    QPointF leftShoulder, rightShoulder, leftElbow, rightElbow, leftWrist, rightWrist;
    QPointF neck, head;
};

FrontJoints frontJoints(const FrontPose& pose);
void drawFront(QPainter& p, const FrontPose& pose);

// Props.
void drawFloor(QPainter& p, qreal y, qreal left, qreal right);
void drawTable(QPainter& p, const QRectF& top);  // top: left, bottom, width, height (y up)
// The fitter's hand, fingers along `directionDeg`; `size` scales it for close-ups.
void drawHand(QPainter& p, QPointF at, qreal directionDeg, qreal size = 1.0);
// A goniometer: its two arms from `centre` along the two directions.
void drawGoniometer(QPainter& p, QPointF centre, qreal armDeg1, qreal armDeg2, qreal length);

}  // namespace quarn::pictures
