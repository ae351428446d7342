// The pictures beside the bike fit measurements: a grey bike with the measured
// part and its dimension in the accent colour, on the dark panels of the
// measurement table. They are shown 50 to 70 pixels high, so they carry no text.

#include "resources/generator/draw_kit.h"
#include "resources/generator/picture.h"

#include <QPainterPath>

#include <cmath>

namespace quarn::pictures {

namespace {

// Builds the small icons shown beside bike fit measurements, each as a Picture with a file name, a
// 200 by 140 size, a transparent background and a draw callback. Side views start from bikeSide,
// which gives the points of a bike in metres for one bar style. drawBike strokes the frame and
// wheels in grey and the saddle and bars in kContact from those points. A per-picture mark
// callback then gets its own call to bikeSide with the same style, so its accent lines land on the
// drawn parts. Front views and the two extra bar pictures draw from fixed coordinates instead.
// Each callback calls fitWorld before it draws anything.
enum class Bars { Road, TimeTrial, Mountain };

// The points of a side view in metres, the bottom bracket at the origin, forward to the right.
struct BikeSide {
    // The saddle is at y 0.7 above the bracket at 0, so y grows upward in this frame. The fields
    // from rearHub to barCentre hold the road layout, and bikeSide overrides only some of them for
    // the other bar styles.
    QPointF bottomBracket{0, 0};
    QPointF rearHub{-0.41, 0.07};
    QPointF frontHub{0.6, 0.07};
    QPointF seatTop{-0.2, 0.64};
    QPointF saddleTail{-0.33, 0.7};
    QPointF saddleCentre{-0.2, 0.7};
    QPointF saddleNose{-0.05, 0.69};
    QPointF headTop{0.42, 0.56};
    QPointF headBottom{0.46, 0.42};
    QPointF barCentre{0.5, 0.64};
    QPointF grip;      // where the hand holds: the hoods, the extension end or the flat grip
    QPointF gripBack;  // the other end of the grip's line
    QPointF pad;       // the arm pad's back (time trial bars only)
    QPointF dropEnd;   // the lowest point of a road bar
};

// Starts from the default layout and sets only what differs per style. Fields left unset keep
// QPointF's default of the origin, so a mark should read only the points its style sets, such as
// pad on TimeTrial.
BikeSide bikeSide(Bars bars) {
    BikeSide b;
    switch (bars) {
        case Bars::Road:
            b.grip = QPointF(0.66, 0.68);
            b.gripBack = QPointF(0.6, 0.65);
            b.dropEnd = QPointF(0.56, 0.5);
            break;
        case Bars::TimeTrial:
            // The time trial saddle sits 0.03 further forward and 0.01 higher than the road one,
            // and its bar centre is lower, at 0.6 instead of 0.64.
            b.saddleTail = QPointF(-0.3, 0.71);
            b.saddleCentre = QPointF(-0.17, 0.71);
            b.saddleNose = QPointF(-0.02, 0.7);
            b.barCentre = QPointF(0.5, 0.6);
            b.pad = QPointF(0.38, 0.66);
            b.grip = QPointF(0.78, 0.7);
            b.gripBack = QPointF(0.48, 0.66);
            break;
        case Bars::Mountain:
            b.barCentre = QPointF(0.5, 0.68);
            // The mountain grip is at x 0.46, behind the bar centre at 0.5, so the drawn bar runs
            // back toward the rider.
            b.grip = QPointF(0.46, 0.72);
            b.gripBack = QPointF(0.52, 0.72);
            break;
    }
    return b;
}

// Every stroke width in the pictures is a multiple of kLine: 0.8 for wheels, 1.2 for the frame,
// 1.5 for the saddle and 0.5 for dashed guides. Changing it rescales all of them together.
constexpr qreal kLine = 0.028;
constexpr qreal kTick = 0.028;
const QColor kContact(0xDA, 0xDB, 0xDE);  // saddle and bars: where the rider touches the bike

void drawBike(QPainter& p, Bars bars) {
    const BikeSide b = bikeSide(bars);
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(ink::grey, kLine * 0.8));
    // The wheel radius of 0.311 around hubs at y 0.07 puts the tyre bottoms at y -0.241. That is
    // inside the bottom edge of -0.27 that sidePicture gives fitWorld.
    p.drawEllipse(b.rearHub, 0.311, 0.311);
    p.drawEllipse(b.frontHub, 0.311, 0.311);
    p.setPen(roundPen(ink::grey, kLine * 1.2));
    // Both triangles are closed by repeating their first point, because drawPolyline does not
    // close a shape.
    p.drawPolyline(poly({b.rearHub, b.bottomBracket, b.seatTop, b.rearHub}));
    p.drawPolyline(poly({b.bottomBracket, b.headBottom, b.headTop, b.seatTop}));
    p.drawLine(b.headBottom, b.frontHub);
    p.drawLine(b.seatTop, b.saddleCentre);
    p.drawLine(b.headTop, b.barCentre);
    // The saddle is drawn last and thickest, at 1.5 times kLine, so it stays visible over the seat
    // post end.
    p.setPen(roundPen(kContact, kLine * 1.5));
    p.drawLine(b.saddleTail, b.saddleNose);
    p.setPen(roundPen(kContact, kLine));
    QPainterPath bar;
    switch (bars) {
        case Bars::Road:
            bar.moveTo(b.barCentre);
            bar.lineTo(b.gripBack);
            bar.lineTo(b.grip);
            bar.moveTo(b.gripBack);
            // The drop curve leaves from gripBack, not from the hood end. In the road layout it
            // falls from y 0.65 to dropEnd at 0.5, which is the span the HandlebarReachDrop
            // picture measures against the bar centre.
            bar.cubicTo(b.gripBack + QPointF(0.06, -0.05), b.dropEnd + QPointF(0.08, 0.04), b.dropEnd);
            break;
        case Bars::TimeTrial:
            bar.moveTo(b.barCentre);
            // This short stub from the bar centre stands for the base bar, running 0.1 forward and
            // 0.03 down.
            bar.lineTo(b.barCentre + QPointF(0.1, -0.03));
            bar.moveTo(b.gripBack);
            bar.lineTo(b.grip);
            // The pad's support starts 0.02 under the pad and rises to gripBack at x 0.48. That is
            // also where the 0.1-long pad line drawn below ends, so the pad and the extension
            // meet.
            bar.moveTo(b.pad + QPointF(0, -0.02));
            bar.lineTo(b.gripBack);
            p.drawLine(b.pad, b.pad + QPointF(0.1, 0));
            break;
        case Bars::Mountain:
            bar.moveTo(b.barCentre);
            bar.lineTo(b.grip);
            break;
    }
    p.drawPath(bar);
}

// Replaces the current pen and brush. Every mark calls it only after drawBike, so the bike's grey
// and contact strokes stay as they were.
void accent(QPainter& p) {
    p.setPen(roundPen(ink::accent, kLine));
    p.setBrush(Qt::NoBrush);
}

// Horizontal distance between two points, drawn at the height y.
void across(QPainter& p, QPointF a, QPointF b, qreal y) {
    // Each point gets a dashed vertical guide down or up to height y, and the dimension runs
    // between the guides' ends. The measured value is therefore only the x difference.
    accent(p);
    dashedLine(p, a, QPointF(a.x(), y), ink::accent, kLine * 0.5);
    dashedLine(p, b, QPointF(b.x(), y), ink::accent, kLine * 0.5);
    dimension(p, QPointF(a.x(), y), QPointF(b.x(), y), 0, kTick);
}

// Vertical distance between two points, drawn at x.
void upright(QPainter& p, QPointF a, QPointF b, qreal x) {
    accent(p);
    dashedLine(p, a, QPointF(x, a.y()), ink::accent, kLine * 0.5);
    dashedLine(p, b, QPointF(x, b.y()), ink::accent, kLine * 0.5);
    dimension(p, QPointF(x, a.y()), QPointF(x, b.y()), 0, kTick);
}

// Draws a grey dashed horizontal reference 1.4 times the radius forward from at, then the line to
// along, then an arc from 0 degrees to that line's direction.
void angleTo(QPainter& p, QPointF at, QPointF along, qreal radius) {
    accent(p);
    dashedLine(p, at, at + QPointF(radius * 1.4, 0), ink::grey, kLine * 0.5);
    const QPointF d = along - at;
    // atan2 gives radians in the range minus pi to pi, turned here into degrees. Example: the
    // bracket at (0,0) to the saddle centre at (-0.2, 0.7) gives about 105.9 degrees, so the seat
    // tube angle arc opens past the vertical.
    const qreal deg = std::atan2(d.y(), d.x()) * 180.0 / 3.14159265358979323846;
    p.drawLine(at, along);
    angleArc(p, at, radius, 0, deg);
}

using SideMark = void (*)(QPainter&, const BikeSide&);

Picture sidePicture(const char* name, Bars bars, SideMark mark) {
    return Picture{QStringLiteral("Icons"), QString::fromLatin1(name), QSize(200, 140), Qt::transparent,
                   [bars, mark](QPainter& p, const QSizeF& size) {
                       // The view spans x from -0.76 to 0.96 and y from -0.27 to 0.85. This holds
                       // the wheels, whose edges are at -0.721 and 0.911, and the dimension rows
                       // at y -0.12 and up to 0.84, and at x up to 0.9.
                       fitWorld(p, size, QRectF(-0.76, -0.27, 1.72, 1.12), 0.02);
                       drawBike(p, bars);
                       // The mark gets a fresh bikeSide for the same bar style, so its points
                       // equal the ones drawBike used.
                       mark(p, bikeSide(bars));
                   }};
}

// The bars seen from the front; `grips` and `pads` are their half widths.
Picture frontPicture(const char* name, Bars bars, bool measurePads, bool outerEnds) {
    return Picture{QStringLiteral("Icons"), QString::fromLatin1(name), QSize(200, 140), Qt::transparent,
                   [bars, measurePads, outerEnds](QPainter& p, const QSizeF& size) {
                       // At plus or minus 0.42 the view is just wider than the mountain bar ends
                       // at plus or minus 0.38. It is tall enough for the highest dimension, at y
                       // 0.42.
                       fitWorld(p, size, QRectF(-0.42, -0.1, 0.84, 0.6), 0.02);
                       p.setBrush(Qt::NoBrush);
                       p.setPen(roundPen(ink::grey, kLine * 1.4));
                       p.drawLine(QPointF(0, -0.1), QPointF(0, 0.22));  // head tube and stem
                       p.setPen(roundPen(kContact, kLine * 1.2));
                       // half and height set where the width dimension is drawn. Each branch puts
                       // it just above its own bar: road at 0.28 over drops that top out at 0.24,
                       // and mountain at 0.4 over ends at 0.32.
                       qreal half = 0.2;
                       qreal height = 0.24;
                       if (bars == Bars::Road) {
                           QPainterPath drops;
                           drops.moveTo(-0.2, 0.08);
                           drops.cubicTo(QPointF(-0.2, 0.2), QPointF(-0.2, 0.24), QPointF(0, 0.24));
                           drops.cubicTo(QPointF(0.2, 0.24), QPointF(0.2, 0.2), QPointF(0.2, 0.08));
                           p.drawPath(drops);
                           height = 0.28;
                       } else if (bars == Bars::Mountain) {
                           p.drawPolyline(poly(
                               {{-0.38, 0.32}, {-0.12, 0.3}, {-0.06, 0.24}, {0.06, 0.24}, {0.12, 0.3}, {0.38, 0.32}}));
                           // With outerEnds the span reaches the bar tips at plus or minus 0.38.
                           // Without it the span ends at 0.32, inside the tips.
                           half = outerEnds ? 0.38 : 0.32;
                           height = 0.4;
                       } else {
                           p.drawLine(QPointF(-0.2, 0.2), QPointF(0.2, 0.2));
                           for (int side : {-1, 1}) {
                               p.drawLine(QPointF(side * 0.08, 0.2), QPointF(side * 0.08, 0.3));
                               p.drawEllipse(QPointF(side * 0.08, 0.34), 0.025, 0.025);
                               p.drawRoundedRect(QRectF(side * 0.13 - 0.05, 0.3, 0.1, 0.03), 0.01, 0.01);
                           }
                           // Pads are centred at plus or minus 0.13, and the extensions stand at
                           // plus or minus 0.08 with round ends topping out near 0.365. So the pad
                           // width is drawn at 0.38 and the grip width above the extensions at
                           // 0.42.
                           half = measurePads ? 0.13 : 0.08;
                           height = measurePads ? 0.38 : 0.42;
                       }
                       accent(p);
                       dimension(p, QPointF(-half, height), QPointF(half, height), 0, kTick * 0.8);
                   }};
}

}  // namespace

// The pictures come out in list order: the side views, then the front views, then rise and sweep
// appended at the end.
std::vector<Picture> bikeMeasurementPictures() {
    std::vector<Picture> out = {
        sidePicture("SaddleHeight.png", Bars::Road,
                    [](QPainter& p, const BikeSide& b) {
                        accent(p);
                        // Saddle height is measured straight along the seat line from the bracket
                        // to the saddle centre, not split into across and upright parts.
                        dimension(p, b.bottomBracket, b.saddleCentre, 0.09, kTick);
                    }),
        sidePicture("SaddleSetback.png", Bars::Road,
                    [](QPainter& p, const BikeSide& b) { across(p, b.saddleNose, b.bottomBracket, 0.82); }),
        sidePicture("SaddleAngle.png", Bars::Road,
                    [](QPainter& p, const BikeSide& b) {
                        // Tilted further than a real saddle so the angle shows at this size.
                        angleTo(p, b.saddleTail, b.saddleNose + QPointF(0.02, -0.06), 0.24);
                    }),
        sidePicture("EffectiveSeattubeAngle.png", Bars::Road,
                    [](QPainter& p, const BikeSide& b) { angleTo(p, b.bottomBracket, b.saddleCentre, 0.2); }),
        sidePicture("FrameStackandReach.png", Bars::Road,
                    [](QPainter& p, const BikeSide& b) {
                        // The reach row at y -0.12 runs below the bracket between the wheels. The
                        // stack column at x 0.86 sits right of the front hub, so the two spans do
                        // not cross the frame.
                        across(p, b.bottomBracket, b.headTop, -0.12);
                        upright(p, b.bottomBracket, b.headTop, 0.86);
                    }),
        sidePicture("HandlebarReachDrop.png", Bars::Road,
                    [](QPainter& p, const BikeSide& b) {
                        // The reach is carried 0.02 past the hoods so that its end tick clears the
                        // hood's rounded stroke. The drop runs from the bar centre at 0.64 down to
                        // dropEnd at 0.5.
                        across(p, b.barCentre, b.grip + QPointF(0.02, 0), 0.8);
                        upright(p, b.barCentre, b.dropEnd, 0.86);
                    }),
        sidePicture("HandlebarStackandReach.png", Bars::Road,
                    [](QPainter& p, const BikeSide& b) {
                        across(p, b.bottomBracket, b.barCentre, -0.12);
                        upright(p, b.bottomBracket, b.barCentre, 0.86);
                    }),
        sidePicture("RoadGripReachDrop.png", Bars::Road,
                    [](QPainter& p, const BikeSide& b) {
                        across(p, b.saddleNose, b.grip, 0.8);
                        upright(p, b.saddleNose, b.grip, 0.86);
                    }),
        sidePicture("RoadGripReachBB.png", Bars::Road,
                    [](QPainter& p, const BikeSide& b) { across(p, b.bottomBracket, b.grip, -0.12); }),
        sidePicture("RoadGripAngle.png", Bars::Road,
                    [](QPainter& p, const BikeSide& b) { angleTo(p, b.gripBack, b.grip + QPointF(0.04, 0.02), 0.12); }),
        sidePicture("RoadBarReach.png", Bars::Road,
                    [](QPainter& p, const BikeSide& b) { across(p, b.barCentre, b.grip, 0.8); }),
        sidePicture("MTNGripReachDrop.png", Bars::Mountain,
                    [](QPainter& p, const BikeSide& b) {
                        across(p, b.saddleNose, b.grip, 0.84);
                        upright(p, b.saddleNose, b.grip, 0.86);
                    }),
        sidePicture("TTArmpadReachBB.png", Bars::TimeTrial,
                    [](QPainter& p, const BikeSide& b) { across(p, b.bottomBracket, b.pad, -0.12); }),
        sidePicture("TTArmpadReachDrop.png", Bars::TimeTrial,
                    [](QPainter& p, const BikeSide& b) {
                        across(p, b.saddleNose, b.pad, 0.84);
                        upright(p, b.saddleNose, b.pad, 0.86);
                    }),
        sidePicture("TTArmpadStackBB.png", Bars::TimeTrial,
                    [](QPainter& p, const BikeSide& b) { upright(p, b.bottomBracket, b.pad, 0.86); }),
        sidePicture("TTArmpadtoGripReach.png", Bars::TimeTrial,
                    [](QPainter& p, const BikeSide& b) { across(p, b.pad, b.grip, 0.84); }),
        sidePicture("TTGripAngle.png", Bars::TimeTrial,
                    [](QPainter& p, const BikeSide& b) { angleTo(p, b.gripBack, b.grip, 0.14); }),
        sidePicture("TTGripReachBB.png", Bars::TimeTrial,
                    [](QPainter& p, const BikeSide& b) { across(p, b.bottomBracket, b.grip, -0.12); }),
        sidePicture("TTGripReachDrop.png", Bars::TimeTrial,
                    [](QPainter& p, const BikeSide& b) {
                        across(p, b.saddleNose, b.grip, 0.84);
                        upright(p, b.saddleNose, b.grip, 0.9);
                    }),
        frontPicture("RoadGripWidth.png", Bars::Road, false, false),
        frontPicture("MTNGripWidth.png", Bars::Mountain, false, false),
        frontPicture("MTNBarWidth.png", Bars::Mountain, false, true),
        frontPicture("TTGripWidth.png", Bars::TimeTrial, false, false),
        frontPicture("TTArmpadWidth.png", Bars::TimeTrial, true, false),
    };
    // Rise: the height of the bar's ends over its middle, from the front.
    out.push_back(
        Picture{QStringLiteral("Icons"), QStringLiteral("MTNBarRise.png"), QSize(200, 140), Qt::transparent,
                [](QPainter& p, const QSizeF& size) {
                    fitWorld(p, size, QRectF(-0.42, -0.1, 0.84, 0.6), 0.02);
                    p.setPen(roundPen(ink::grey, kLine * 1.4));
                    p.drawLine(QPointF(0, -0.1), QPointF(0, 0.22));
                    p.setPen(roundPen(kContact, kLine * 1.2));
                    p.drawPolyline(
                        poly({{-0.38, 0.36}, {-0.12, 0.34}, {-0.06, 0.22}, {0.06, 0.22}, {0.12, 0.34}, {0.38, 0.36}}));
                    dashedLine(p, QPointF(0.06, 0.22), QPointF(0.4, 0.22), ink::grey, kLine * 0.5);
                    accent(p);
                    // The middle sits at 0.22 and the bar is near 0.354 at x 0.3, so the rise
                    // spans from the dashed middle line up to 0.35, just under the bar.
                    dimension(p, QPointF(0.3, 0.22), QPointF(0.3, 0.35), 0, kTick * 0.8);
                }});
    // Sweep: the grips' angle back from straight across, from above.
    out.push_back(Picture{QStringLiteral("Icons"), QStringLiteral("MTNBarSweep.png"), QSize(200, 140), Qt::transparent,
                          [](QPainter& p, const QSizeF& size) {
                              fitWorld(p, size, QRectF(-0.42, -0.2, 0.84, 0.6), 0.02);
                              p.setPen(roundPen(ink::grey, kLine * 1.4));
                              p.drawLine(QPointF(0, -0.2), QPointF(0, 0.05));  // the stem, from above
                              p.setPen(roundPen(kContact, kLine * 1.2));
                              p.drawPolyline(poly({{-0.38, -0.02}, {-0.12, 0.05}, {0.12, 0.05}, {0.38, -0.02}}));
                              dashedLine(p, QPointF(0.12, 0.05), QPointF(0.4, 0.05), ink::grey, kLine * 0.5);
                              accent(p);
                              // The grip segment from (0.12, 0.05) to (0.38, -0.02) points at
                              // atan2(-0.07, 0.26), about -15.07 degrees. The arc from 0 to -15
                              // therefore closes on the drawn bar.
                              angleArc(p, QPointF(0.12, 0.05), 0.22, 0, -15);
                          }});
    return out;
}

}  // namespace quarn::pictures
