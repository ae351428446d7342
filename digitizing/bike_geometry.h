#pragma once
// The fit geometry of one Kro activity, derived from its probe points.
//
// The points arrive in tracker coordinates, one list per bike part. The
// derivation builds a frame fixed to the bike, moves every part into it and
// reduces each to a few features: circles for the wheels, the bottom bracket,
// the handlebar and the head-tube top, a point for the head-tube bottom, and a
// contour with its characteristic points for the saddle, both grips and both arm
// pads. The fit measurements read only these features.
//
// Bike coordinates: origin at the bottom-bracket centre projected onto the bike's
// middle plane, X forward (rear towards front wheel centre), Y to the bike's left
// (the middle plane's normal), Z up; right-handed; metres and radians. Anything
// not set is NaN. A part captured with fewer than 3 points has no features: a
// derivation never shows what was derived from points that are gone.

#include "core/records/bike_geometry_base.h"
#include "core/records/bike_points.h"
#include "foundation/curves.h"
#include "foundation/plane.h"
#include "foundation/point_set.h"
#include "foundation/rigid_transform.h"
#include "foundation/vector3.h"

#include <QString>

namespace quarn {

class ActivityKroData;

class BikeGeometry : public BikeGeometryBase {
public:
    // Radii that do not come from a fit.
    static constexpr double wheelRadius = 0.311;
    static constexpr double bottomBracketRadius = 0.020;
    // The probe tip's radius: a traced tube's fitted radius less this is its own.
    static constexpr double probeTipRadius = 0.0025;

    // In the reset state.
    BikeGeometry();

    // Axes back to the tracker's fixed axes, every feature not set, the contours
    // empty, every fit error 1000.
    void reset() override;
    // Derives everything from the points (tracker coordinates). The result is the
    // RMS of the fit errors that are not negative, or NaN when no bike frame can
    // be built (then every feature is not set).
    double DeriveGeometryFromData(const BikePoints& points) override;
    // Lengths as whole millimetres, angles as whole degrees; "-" when not set;
    // "Unknown parameter code: <code>" for a code no measurement answers.
    QString textOfParam(int code, bool inMillimetres, bool withUnit) const override;

    // Builds the axes, the planes, toBike and the three plane points from the
    // bike-plane, wheel and bottom-bracket lists; false when no frame results.
    bool deriveBikeFrame(const BikePoints& points);
    // Moves one contour into bike coordinates and finds its characteristic
    // points. Fewer than 3 source points leave every output not set and the
    // destination empty.
    void transformContour(const BikePoints::PointList& source, XYZ::pointSet& destination, XYZ::vector3& center,
                          XYZ::vector3& front, XYZ::vector3& back, XYZ::vector3& endB, XYZ::vector3& endA,
                          XYZ::vector3& direction) const;
    // Where a curved grip (bike coordinates), followed from its rear end, leaves
    // its straight run and starts to climb; invalidPoint when it never does.
    static XYZ::vector3 gripCenterPoint(const XYZ::pointSet& contour);
    // The point nearest the centre of the set's bounding box (the first of equally
    // near ones); invalidPoint for an empty set.
    static XYZ::vector3 pointNearestBoxCenter(const XYZ::pointSet& points);

    // The bike frame.
    const XYZ::vector3& bikeX() const { return bikeX_; }  // the axes in tracker coordinates
    const XYZ::vector3& bikeY() const { return bikeY_; }
    const XYZ::vector3& bikeZ() const { return bikeZ_; }
    const XYZ::plane& trackerBikePlane() const { return trackerBikePlane_; }
    const XYZ::rigidTransform& toBike() const { return toBike_; }  // tracker to bike coordinates
    const XYZ::plane& bikePlane() const { return bikePlane_; }     // the middle plane, bike coordinates
    const XYZ::vector3& steererPoint() const { return steererPoint_; }
    const XYZ::vector3& seatPoint() const { return seatPoint_; }
    const XYZ::vector3& framePoint() const { return framePoint_; }

    // Features, in bike coordinates.
    const XYZ::circle& frontWheel() const { return frontWheel_; }
    const XYZ::circle& rearWheel() const { return rearWheel_; }
    const XYZ::circle& bottomBracket() const { return bottomBracket_; }
    const XYZ::circle& handlebar() const { return handlebar_; }
    const XYZ::circle& headTubeTop() const { return headTubeTop_; }
    const XYZ::vector3& headTubeBottom() const { return headTubeBottom_; }

    const XYZ::pointSet& saddleContour() const { return saddleContour_; }
    const XYZ::vector3& saddleCenter() const { return saddleCenter_; }
    const XYZ::vector3& saddleFront() const { return saddleFront_; }
    const XYZ::vector3& saddleBack() const { return saddleBack_; }

    const XYZ::pointSet& rightGripContour() const { return rightGrip_.contour; }
    const XYZ::vector3& rightGripCenter() const { return rightGrip_.center; }
    const XYZ::vector3& rightGripEndB() const { return rightGrip_.endB; }
    const XYZ::vector3& rightGripEndA() const { return rightGrip_.endA; }
    const XYZ::vector3& rightGripFront() const { return rightGrip_.front; }
    const XYZ::vector3& rightGripBack() const { return rightGrip_.back; }
    const XYZ::vector3& rightGripDirection() const { return rightGrip_.direction; }
    const XYZ::pointSet& leftGripContour() const { return leftGrip_.contour; }
    const XYZ::vector3& leftGripCenter() const { return leftGrip_.center; }
    const XYZ::vector3& leftGripEndB() const { return leftGrip_.endB; }
    const XYZ::vector3& leftGripEndA() const { return leftGrip_.endA; }
    const XYZ::vector3& leftGripFront() const { return leftGrip_.front; }
    const XYZ::vector3& leftGripBack() const { return leftGrip_.back; }
    const XYZ::vector3& leftGripDirection() const { return leftGrip_.direction; }

    const XYZ::pointSet& rightPadContour() const { return rightPad_.contour; }
    const XYZ::vector3& rightPadCenter() const { return rightPad_.center; }
    const XYZ::vector3& rightPadBack() const { return rightPad_.back; }
    const XYZ::pointSet& leftPadContour() const { return leftPad_.contour; }
    const XYZ::vector3& leftPadCenter() const { return leftPad_.center; }
    const XYZ::vector3& leftPadBack() const { return leftPad_.back; }

    double frontWheelError() const { return frontWheelError_; }
    double rearWheelError() const { return rearWheelError_; }
    double bottomBracketError() const { return bottomBracketError_; }
    double handlebarError() const { return handlebarError_; }
    double headTubeTopError() const { return headTubeTopError_; }

    // Fit measurements: metres or radians, NaN when a feature they need is
    // missing. The report code of each is beside it.
    double saddleHeight() const;                // 72020
    double handlebarReachFromSaddle() const;    // 72030
    double saddleSetback() const;               // 72040
    double effectiveSeatTubeAngle() const;      // 72060
    double headTubeAngle() const;               // 72070
    double frameStack() const;                  // 72080
    double frameReach() const;                  // 72090
    double handlebarRiseAlongSteerer() const;   // 72100
    double handlebarOffsetFromSteerer() const;  // 72110
    double wheelbase() const;                   // 72120
    double frontWheelDiameter() const;          // 72130
    double trail() const;                       // 72140
    double forkOffset() const;                  // 72150
    double gripWidth() const;                   // 72160, 72400
    double armPadWidth() const;                 // 72170, 72390
    double handlebarReachFromBB() const;        // 72181
    double handlebarStackFromBB() const;        // 72183
    double armpadReachFromSaddle() const;       // 72200
    double armpadAboveSaddle() const;           // 72210
    double handlebarDropFromSaddle() const;     // 72300
    double armpadReach() const;                 // 72310
    double armpadDrop() const;                  // 72320
    double gripCenterReach() const;             // 72330
    double gripCenterDrop() const;              // 72340
    double gripReach() const;                   // 72350
    double bbToGripReach() const;               // 72360
    double gripDrop() const;                    // 72370
    double saddleAngle() const;                 // 72380
    double barWidth() const;                    // 72410
    double barSweepAngle() const;               // 72420
    double barRise() const;                     // 72430
    double armpadToGripReach() const;           // 72440
    double gripAngle() const;                   // 72450
    double gripChordAngle() const;              // 72460
    double barReach() const;                    // 72470
    double armPadStackBB() const;               // 72500
    double armpadReachBB() const;               // 72510

private:
    struct Grip {
        XYZ::pointSet contour;
        XYZ::vector3 center = XYZ::invalidPoint;
        XYZ::vector3 endB = XYZ::invalidPoint;
        XYZ::vector3 endA = XYZ::invalidPoint;
        XYZ::vector3 front = XYZ::invalidPoint;
        XYZ::vector3 back = XYZ::invalidPoint;
        XYZ::vector3 direction = XYZ::invalidPoint;
    };
    struct Pad {
        XYZ::pointSet contour;
        XYZ::vector3 center = XYZ::invalidPoint;
        XYZ::vector3 back = XYZ::invalidPoint;
    };

    // Every feature not set, every fit error 1000; the frame stays.
    void clearFeatures();
    // A wheel or the bottom bracket: the centre of its points on the middle plane.
    // Returns the centre in tracker coordinates (invalidPoint when skipped).
    XYZ::vector3 deriveFixedCircle(const BikePoints::PointList& points, double minimumDiagonal, double radius,
                                   XYZ::circle& circle, double& error) const;
    // The handlebar or the head-tube top: a circle fitted to its points.
    void deriveTracedTube(const BikePoints::PointList& points, XYZ::circle& circle, double& error) const;
    void deriveGrip(const BikePoints::PointList& points, Grip& grip, const char* troughMessage) const;
    void derivePad(const BikePoints::PointList& points, Pad& pad) const;

    XYZ::vector3 bikeX_;
    XYZ::vector3 bikeY_;
    XYZ::vector3 bikeZ_;
    XYZ::plane trackerBikePlane_;
    XYZ::rigidTransform toBike_;
    XYZ::plane bikePlane_;
    XYZ::vector3 steererPoint_;
    XYZ::vector3 seatPoint_;
    XYZ::vector3 framePoint_;

    XYZ::circle frontWheel_;
    XYZ::circle rearWheel_;
    XYZ::circle bottomBracket_;
    XYZ::circle handlebar_;
    XYZ::circle headTubeTop_;
    XYZ::vector3 headTubeBottom_;

    XYZ::pointSet saddleContour_;
    XYZ::vector3 saddleCenter_;
    XYZ::vector3 saddleFront_;
    XYZ::vector3 saddleBack_;
    Grip rightGrip_;
    Grip leftGrip_;
    Pad rightPad_;
    Pad leftPad_;

    double frontWheelError_ = 1000.0;
    double rearWheelError_ = 1000.0;
    double bottomBracketError_ = 1000.0;
    double handlebarError_ = 1000.0;
    double headTubeTopError_ = 1000.0;
    // A sixth error that no fit writes; it keeps the reset value, so a derived
    // frame always gives a finite result.
    double reservedFitError_ = 1000.0;
};

// The derived geometry a Kro activity carries; null when the derivation was not
// installed when the activity was made.
BikeGeometry* bikeGeometryOf(ActivityKroData& record);
const BikeGeometry* bikeGeometryOf(const ActivityKroData& record);

// Makes the derivation the geometry of every Kro activity made from now on.
void installBikeGeometryMaker();

}  // namespace quarn
