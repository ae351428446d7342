#pragma once
// A test bike with known parts, given to a Kro record as the probe would capture
// it (tracker coordinates), so the derived geometry and the drawings can be
// checked against places known in bike coordinates.

#include "core/records/bike_points.h"
#include "foundation/constants.h"
#include "foundation/vector3.h"

#include <cmath>

namespace quarn::test {

// The bike parts a test record holds.
enum BikePart : unsigned {
    plane = 1u << 0,
    frontWheel = 1u << 1,
    rearWheel = 1u << 2,
    bottomBracket = 1u << 3,
    handlebar = 1u << 4,
    headTubeTop = 1u << 5,
    headTubeBottom = 1u << 6,
    saddle = 1u << 7,
    gripsAndPads = 1u << 8,
    flatPlane = 1u << 9,  // bike-plane points on one line: no bike frame can be built
    wholeBike = plane | frontWheel | rearWheel | bottomBracket | handlebar | headTubeTop | headTubeBottom | saddle |
                gripsAndPads,
};

// The test bike in bike coordinates (x forwards, z up, metres; the bottom bracket
// at the origin). The tracker sees the bike with x backwards, y down and z to
// the bike's right.
inline XYZ::vector3 inTracker(double x, double y, double z) {
    return {-x, -z, -y};
}

inline const XYZ::vector3 kSteerer{0.55, 0, 0.75};
inline const XYZ::vector3 kSeatPoint{-0.15, 0, 0.65};
inline const XYZ::vector3 kFramePoint{0.10, 0, 0.30};
inline const XYZ::vector3 kFrontCentre{0.60, 0, 0.07};
inline const XYZ::vector3 kRearCentre{-0.40, 0, 0.07};
inline const XYZ::vector3 kHandlebar{0.50, 0, 0.72};
inline const XYZ::vector3 kHeadTubeTop{0.40, 0, 0.60};
inline const XYZ::vector3 kHeadTubeBottom{0.45, 0, 0.45};

inline void addCluster(BikePoints::PointList& list, const XYZ::vector3& at) {
    for (double dx : {-0.001, 0.0, 0.001}) list.push_back(inTracker(at.x + dx, at.y, at.z));
}

// A traced circle around `centre` in the bike's side plane, or level when `level`.
inline void addCircle(BikePoints::PointList& list, const XYZ::vector3& centre, double radius, bool level = false) {
    for (int i = 0; i < 12; ++i) {
        const double a = i * KZ::twoPi / 12;
        const double u = radius * std::cos(a);
        const double v = radius * std::sin(a);
        list.push_back(level ? inTracker(centre.x + u, v, centre.z) : inTracker(centre.x + u, 0, centre.z + v));
    }
}

inline void fill(BikePoints& points, unsigned parts) {
    if (parts & plane) {
        addCluster(points.list(BikePoints::steerer), kSteerer);
        addCluster(points.list(BikePoints::seatPoint), kSeatPoint);
        addCluster(points.list(BikePoints::framePoint), kFramePoint);
    }
    if (parts & flatPlane) {
        addCluster(points.list(BikePoints::steerer), {0.5, 0, 0.5});
        addCluster(points.list(BikePoints::seatPoint), {-0.5, 0, -0.5});
        addCluster(points.list(BikePoints::framePoint), {0.0, 0, 0.0});
    }
    if (parts & frontWheel) addCircle(points.list(BikePoints::frontWheel), kFrontCentre, 0.33);
    if (parts & rearWheel) addCircle(points.list(BikePoints::rearWheel), kRearCentre, 0.33);
    if (parts & bottomBracket) addCircle(points.list(BikePoints::bottomBracket), XYZ::origin, 0.02);
    if (parts & handlebar) addCircle(points.list(BikePoints::handlebar), kHandlebar, 0.0135);
    if (parts & headTubeTop) addCircle(points.list(BikePoints::headTubeTop), kHeadTubeTop, 0.0225, true);
    if (parts & headTubeBottom) addCluster(points.list(BikePoints::headTubeBottom), kHeadTubeBottom);
    if (parts & gripsAndPads) {
        for (double side : {-1.0, 1.0}) {  // right, then left
            auto& grip = points.list(side < 0 ? BikePoints::gripContour1 : BikePoints::gripContour2);
            auto& pad = points.list(side < 0 ? BikePoints::aeroPadContour1 : BikePoints::aeroPadContour2);
            for (int i = 0; i < 20; ++i) {
                const double a = i * KZ::pi / 19;  // a drop bar's curve in front of the bar
                grip.push_back(inTracker(0.52 + 0.08 * std::sin(a), side * 0.2, 0.72 - 0.08 * (1 - std::cos(a))));
            }
            for (int i = 0; i < 10; ++i) pad.push_back(inTracker(0.35 + 0.01 * i, side * 0.1, 0.78));
        }
    }
    if (parts & saddle) {
        for (double x = -0.30; x <= -0.049; x += 0.05) points.list(BikePoints::saddle).push_back(inTracker(x, 0, 0.70));
    }
}

}  // namespace quarn::test
