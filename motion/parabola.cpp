/*
 * Evaluates the parabola p1 + h·t + (m − p1)·t², with m = (p0 + p2)/2 and h = (p2 − p0)/2, and
 * finds its vertex. Points are handled one coordinate at a time. At t = −1, 0 and 1 it gives back
 * p0, p1 and p2.
 */
#include "motion/parabola.h"

namespace quarn {

double parabolaValue(double p0, double p1, double p2, double t) {
    return p1 + t * (t * ((p0 + p2) / 2 - p1) + (p2 - p0) / 2);
}

XYZ::vector3 parabolaPoint(const XYZ::vector3& p0, const XYZ::vector3& p1, const XYZ::vector3& p2, double t) {
    return {parabolaValue(p0.x, p1.x, p2.x, t), parabolaValue(p0.y, p1.y, p2.y, t), parabolaValue(p0.z, p1.z, p2.z, t)};
}

ParabolaVertex parabolaVertex(double p0, double p1, double p2) {
    const double m = (p0 + p2) / 2;
    if (m != p1) {
        const double h = (p2 - p0) / 2;
        // The slope h + 2(m − p1)t is zero at this t. For example, samples 1, 0, 3 give m = 2, h =
        // 1, t = −0.25 and a value of −0.125.
        const double t = -h / (2 * (m - p1));
        return {p1 + t * (h + (m - p1) * t), t};
    }
    // When m equals p1 the samples are collinear. Level samples give their own value at t = 0;
    // sloping samples have no vertex.
    if (p0 == p2) return {m, 0.0};
    return {missingValue, missingValue};
}

}  // namespace quarn
