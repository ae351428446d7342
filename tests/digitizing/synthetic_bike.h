#pragma once
// A bike built from known construction values, as the probe would trace it.
//
// The construction is in bike coordinates (X forward, Y to the left, Z up,
// origin at the bottom-bracket centre, metres). `placement` carries it into the
// tracker's frame; the traced points are what a fitter captures part by part,
// in tracker coordinates, so a derivation must find the construction again.
// About 1,000 points in all.

#include "core/records/bike_points.h"
#include "foundation/constants.h"
#include "foundation/matrix3.h"
#include "foundation/rigid_transform.h"
#include "foundation/vector3.h"

#include <cmath>
#include <vector>

namespace quarn::test {

class SyntheticBike {
public:
    using vector3 = XYZ::vector3;

    // Construction values.
    static constexpr double headTubeAngle = 73.0 * KZ::radiansPerDegree;
    static constexpr double forkOffset = 0.045;
    static constexpr double wheelRadius = 0.311;  // the fixed radius the derivation uses
    static constexpr double bottomBracketDrop = 0.068;
    static constexpr double chainstayReach = 0.405;  // rear axle behind the bottom bracket
    static constexpr double headTubeLength = 0.140;
    static constexpr double stemRise = 0.035;    // bar centre above the head-tube top, along the steerer
    static constexpr double stemOffset = 0.095;  // bar centre ahead of the steering axis
    static constexpr double barRadius = 0.011;
    static constexpr double saddleAngle = 2.0 * KZ::radiansPerDegree;  // nose up
    static constexpr double saddleLength = 0.270;
    static constexpr double padHalfWidth = 0.075;

    const vector3 bottomBracket{0.0, 0.0, 0.0};
    const vector3 rearWheel{-chainstayReach, 0.0, bottomBracketDrop};
    const vector3 headTubeTop{0.390, 0.0, 0.555};
    const vector3 seatPoint{-0.150, 0.0, 0.560};  // on the seatpost
    const vector3 framePoint{0.200, 0.0, 0.230};  // a bottle cage bolt
    const vector3 saddleCenter{-0.180, 0.0, 0.735};
    // Right grip, rear and front ends, flaring outwards to the front; the left
    // grip mirrors it.
    const vector3 gripBack{0.510, -0.200, 0.640};
    const vector3 gripFront{0.620, -0.210, 0.666};
    // Right arm pad, rear and front ends; the left pad mirrors it.
    const vector3 padBack{0.400, -padHalfWidth, 0.690};
    const vector3 padFront{0.500, -padHalfWidth, 0.690};

    // Bike to tracker coordinates.
    XYZ::rigidTransform placement;

    // A placement of the bike in the tracker's view: turned about a slanted axis
    // and moved away from the tracker.
    static XYZ::rigidTransform slantedPlacement() {
        XYZ::matrix3 rotation;
        rotation.setRotation(vector3(0.3, -0.8, 0.5).unit(), 1.1);
        return XYZ::rigidTransform(rotation, vector3(0.4, -0.2, -2.1));
    }

    // The bike standing upright in front of the tracker: its up is the tracker's
    // up axis, so a frame is found even without the wheels.
    static XYZ::rigidTransform uprightPlacement() {
        XYZ::matrix3 rotation;
        rotation.setRotation(XYZ::xAxis, KZ::halfPi);
        return XYZ::rigidTransform(rotation, vector3(0.1, 0.4, -2.4));
    }

    explicit SyntheticBike(const XYZ::rigidTransform& placement_ = slantedPlacement()) : placement(placement_) {}

    // Down the steering axis, and its forward normal in the middle plane.
    static vector3 steererDown() { return {std::cos(headTubeAngle), 0.0, -std::sin(headTubeAngle)}; }
    static vector3 steererForward() { return {std::sin(headTubeAngle), 0.0, std::cos(headTubeAngle)}; }

    vector3 headTubeBottom() const { return headTubeTop + headTubeLength * steererDown(); }
    // The top cap bolt, on the steering axis above the head tube.
    vector3 steerer() const { return headTubeTop - 0.045 * steererDown(); }
    vector3 handlebar() const { return headTubeTop - stemRise * steererDown() + stemOffset * steererForward(); }
    // The front axle: fork offset ahead of the steering axis, level with the rear axle.
    vector3 frontWheel() const {
        const double along =
            (headTubeTop.z - bottomBracketDrop + forkOffset * std::cos(headTubeAngle)) / std::sin(headTubeAngle);
        return headTubeTop + along * steererDown() + forkOffset * steererForward();
    }
    vector3 saddleNose() const { return saddleCenter + 0.5 * saddleLength * saddleDirection(); }
    vector3 saddleTail() const { return saddleCenter - 0.5 * saddleLength * saddleDirection(); }
    static vector3 saddleDirection() { return {std::cos(saddleAngle), 0.0, std::sin(saddleAngle)}; }
    static vector3 mirrored(const vector3& right) { return {right.x, -right.y, right.z}; }

    // Every part as traced, in tracker coordinates.
    BikePoints tracedPoints() const {
        BikePoints points;
        cluster(points.list(BikePoints::steerer), steerer());
        cluster(points.list(BikePoints::seatPoint), seatPoint);
        cluster(points.list(BikePoints::framePoint), framePoint);
        // The rims, traced on their left face; the bottom-bracket shell on its
        // right face; the bar beside the stem.
        ring(points.list(BikePoints::frontWheel), frontWheel() + vector3(0, 0.012, 0), XYZ::yAxis, 0.300, 180);
        ring(points.list(BikePoints::rearWheel), rearWheel + vector3(0, 0.012, 0), XYZ::yAxis, 0.300, 180);
        ring(points.list(BikePoints::bottomBracket), bottomBracket + vector3(0, -0.035, 0), XYZ::yAxis, 0.021, 60);
        ring(points.list(BikePoints::handlebar), handlebar() + vector3(0, 0.030, 0), XYZ::yAxis, barRadius + 0.0025,
             60);
        ring(points.list(BikePoints::headTubeTop), headTubeTop, steererDown(), 0.0195, 60);
        cluster(points.list(BikePoints::headTubeBottom), headTubeBottom());
        segment(points.list(BikePoints::saddle), saddleTail(), saddleNose(), 101);
        segment(points.list(BikePoints::gripContour1), gripBack, gripFront, 101);
        segment(points.list(BikePoints::gripContour2), mirrored(gripBack), mirrored(gripFront), 101);
        segment(points.list(BikePoints::aeroPadContour1), padBack, padFront, 41);
        segment(points.list(BikePoints::aeroPadContour2), mirrored(padBack), mirrored(padFront), 41);
        return points;
    }

    vector3 toTracker(const vector3& p) const { return placement.apply(p); }
    // A bike direction in tracker coordinates.
    vector3 directionInTracker(const vector3& d) const { return XYZ::multiply(placement.rotation, d); }

private:
    // Five probe touches around a point, whose mean is the point.
    void cluster(BikePoints::PointList& list, const vector3& centre) const {
        const double d = 0.002;
        for (const vector3& offset :
             {vector3(0, 0, 0), vector3(d, 0, 0), vector3(-d, 0, 0), vector3(0, 0, d), vector3(0, 0, -d)}) {
            list.push_back(toTracker(centre + offset));
        }
    }
    // A full turn around a centre, in the plane with the given normal.
    void ring(BikePoints::PointList& list, const vector3& centre, const vector3& normal, double radius,
              int count) const {
        const vector3 u = XYZ::unitCross(normal, std::fabs(normal.x) < 0.9 ? XYZ::xAxis : XYZ::zAxis);
        const vector3 v = XYZ::unitCross(normal, u);
        for (int i = 0; i < count; ++i) {
            const double t = KZ::twoPi * i / count;
            list.push_back(toTracker(centre + radius * std::cos(t) * u + radius * std::sin(t) * v));
        }
    }
    // Evenly spaced from a to b; with an odd count the middle point is the
    // contour's bounding-box centre.
    void segment(BikePoints::PointList& list, const vector3& a, const vector3& b, int count) const {
        for (int i = 0; i < count; ++i) list.push_back(toTracker(a + (double(i) / (count - 1)) * (b - a)));
    }
};

}  // namespace quarn::test
