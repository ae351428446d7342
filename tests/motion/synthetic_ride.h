#pragma once
// A rider pedalling, built from a known construction, as the tracker would give
// it: each of the eight markers sampled a little after the one before, seen from
// the rider's left (or, mirrored, from the right), optionally with the knee lost
// for a while. Tests compare what the analysis finds with the construction.

#include "motion/motion.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace quarn::test {

struct RideConstruction {
    double cadenceRpm = 90.0;
    double frameRate = 30.0;        // tracker frames per second
    double seconds = 10.0;          // length of the capture
    double crankLength = 0.170;     // m
    double spindleX = 0.031;        // m along heel-to-foot from the foot marker
    double spindleZ = -0.027;       // m across it, in the pedalling plane
    double thigh = 0.420;           // knee-hip, m
    double shin = 0.400;            // knee-ankle, m
    double markerStagger = 0.0015;  // s between the samples of two markers of a frame
    bool seenFromRight = false;
    double kneeLostAt = -1.0;  // s; negative: never lost
    double kneeLostFor = 0.0;  // s
    double startAngle = 0.3;   // crank angle at time 0, rad

    int frames() const { return static_cast<int>(std::lround(seconds * frameRate)); }
};

// The rider's own frame: X forward, Y to the rider's left, Z up, bottom bracket at
// the origin, the captured (left) leg in the plane y = legPlane.
struct RiderPose {
    static constexpr double legPlane = 0.08;
    XYZ::vector3 markers[harnessMarkerCount];
};

inline double crankAngleAt(const RideConstruction& c, double t) {
    return c.startAngle + c.cadenceRpm / 60.0 * KZ::twoPi * t;
}

inline RiderPose riderPoseAt(const RideConstruction& c, double t) {
    const double theta = crankAngleAt(c, t);
    const double y = RiderPose::legPlane;
    const XYZ::vector3 spindle(c.crankLength * std::sin(theta), y, c.crankLength * std::cos(theta));
    // The foot pitches with the stroke (ankling); d runs heel to toe, e across it.
    const double pitch = -0.10 - 0.20 * std::sin(theta - 0.5);
    const XYZ::vector3 d(std::cos(pitch), 0.0, std::sin(pitch));
    const XYZ::vector3 e(-std::sin(pitch), 0.0, std::cos(pitch));
    RiderPose p;
    XYZ::vector3* m = p.markers;
    m[marker::foot] = spindle - c.spindleX * d - c.spindleZ * e;
    m[marker::heel] = m[marker::foot] - 0.12 * d;
    m[marker::ankle] = m[marker::heel] + 0.03 * d + 0.08 * e;
    m[marker::hip] = XYZ::vector3(-0.20, y, 0.74 + 0.004 * std::sin(2 * theta));
    // The knee where thigh and shin meet, forward of the hip-ankle line and swung
    // out of the leg's plane by a varying angle about that line.
    const XYZ::vector3 reach = m[marker::ankle] - m[marker::hip];
    const double span = reach.length();
    const XYZ::vector3 u = reach / span;
    const XYZ::vector3 forwardOfLine(-u.z, 0.0, u.x);
    const double along = (c.thigh * c.thigh - c.shin * c.shin + span * span) / (2 * span);
    const double swing = 0.10 + 0.05 * std::sin(theta);
    m[marker::knee] =
        m[marker::hip] + along * u +
        std::sqrt(c.thigh * c.thigh - along * along) * (std::cos(swing) * forwardOfLine + std::sin(swing) * XYZ::yAxis);
    m[marker::shoulder] = m[marker::hip] + XYZ::vector3(0.42, 0.0, 0.38);
    m[marker::elbow] = m[marker::shoulder] + XYZ::vector3(0.10, 0.0, -0.22);
    m[marker::wrist] = m[marker::elbow] + XYZ::vector3(0.26, 0.0, -0.02);
    return p;
}

// Rider frame to tracker space. The tracker looks along its +Z with its Y down;
// seen from the left the rider faces the tracker's -X, the left side towards it.
// Seen from the right is the mirror image (x to -x).
inline XYZ::vector3 toTracker(const RideConstruction& c, const XYZ::vector3& p) {
    const XYZ::vector3 t(-p.x + 0.10, -p.z + 0.35, -p.y + 2.20);
    return c.seenFromRight ? XYZ::vector3(-t.x, t.y, t.z) : t;
}

inline bool kneeLost(const RideConstruction& c, double t) {
    return c.kneeLostAt >= 0 && t >= c.kneeLostAt && t < c.kneeLostAt + c.kneeLostFor;
}

inline std::unique_ptr<Motion> syntheticRide(const RideConstruction& c) {
    auto motion = std::make_unique<Motion>();
    for (int k = 0; k < c.frames(); ++k) {
        const double frameTime = 12.5 + k / c.frameRate;  // the tracker's clock does not start at 0
        MotionFrame f;
        f.frameNumber = static_cast<std::uint16_t>(k);
        f.rev = k == 0 ? 0.0 : 1 / c.frameRate;
        f.crankAngle = 0.0;
        for (int m = 0; m < harnessMarkerCount; ++m) {
            MarkerSample& s = f.samples[static_cast<std::size_t>(m)];
            s.index = static_cast<std::uint16_t>(m);
            const double t = frameTime + m * c.markerStagger;
            if (m == marker::knee && kneeLost(c, t - 12.5)) continue;  // failed, at time 0, nowhere
            s.state = 's';
            s.time = t;
            s.position = toTracker(c, riderPoseAt(c, t - 12.5).markers[m]);
        }
        motion->addFrame(f);
    }
    return motion;
}

// The side as the capture controller finds it before frames are analysed.
inline void detectSide(Motion& motion) {
    XYZ::vector3 point;
    double leg = 0.0;
    motion.detectViewedSide(point, leg);
}

}  // namespace quarn::test
