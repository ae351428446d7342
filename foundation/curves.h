#pragma once
// Planar closed curves in 3-D space and the circle fit.
//
// A conic is point(t) = centre + cos(t) a + sin(t) b for t in [0, 2 pi], with the
// semi-axes a (direction of t = 0) and b (t = pi/2). For a circle |a| = |b| = the
// radius, a is perpendicular to b, and the normal is a x b. A curve is valid when
// the centre and both semi-axes are finite.

#include "foundation/function_real.h"
#include "foundation/vector3.h"

#include <vector>

namespace XYZ {

class pointSet;
struct rigidTransform;

class parametricCurve {
public:
    virtual ~parametricCurve() = default;
};

class conic : public parametricCurve {
public:
    virtual double distanceTo(const vector3& p) const = 0;
    virtual vector3 closestPoint(const vector3& p) const = 0;
    virtual vector3 pointAt(double t) const = 0;
    virtual double parameterOf(const vector3& p) const = 0;
    virtual double minParameter() const = 0;
    virtual double maxParameter() const = 0;
    virtual double wrapParameter(double t) const = 0;
    virtual bool isClosed() const = 0;
    virtual vector3 focus1() const = 0;
    virtual vector3 focus2() const = 0;

    const vector3& center() const { return center_; }
    const vector3& semiAxisA() const { return a_; }
    const vector3& semiAxisB() const { return b_; }

protected:
    vector3 center_ = origin;
    vector3 a_ = xAxis;
    vector3 b_ = yAxis;
};

class ellipse : public conic {
public:
    // The unit circle in the XY plane around the origin.
    ellipse() { orthogonalize(); }

    double distanceTo(const vector3& p) const override;
    vector3 closestPoint(const vector3& p) const override;
    // t is wrapped into [0, 2 pi] first.
    vector3 pointAt(double t) const override;
    // The angle of p - centre in the frame of the semi-axes, in [0, 2 pi); 0 at the centre.
    double parameterOf(const vector3& p) const override;
    double minParameter() const override { return 0.0; }
    double maxParameter() const override { return KZ::twoPi; }
    // Into [0, 2 pi]; 2 pi itself stays 2 pi.
    double wrapParameter(double t) const override;
    bool isClosed() const override { return true; }
    vector3 focus1() const override;
    vector3 focus2() const override;

    bool isValid() const;
    // Makes b perpendicular to a in the plane of a and b, keeping the length of b.
    void orthogonalize();
    void setCenter(const vector3& c) { center_ = c; }
    void setCenter(double x, double y, double z) { center_ = {x, y, z}; }
    // The centre is moved by the transform; the semi-axes are rotated only.
    void transform(const rigidTransform& t);

private:
    vector3 focus(double sign) const;
};

class circle : public ellipse {
public:
    circle() = default;
    // a = unit(normal x X axis) (or normal x Y axis when the normal is parallel to
    // X) scaled to the radius, b = normal x a scaled to the radius.
    circle(const vector3& center, const vector3& normal, double radius);

    // A circle with the other's centre and radius, lying parallel to the XY plane
    // with a along X and b along Y, whatever the other's orientation. (Plain copies
    // and assignment keep the orientation.)
    static circle copyCenterAndRadius(const circle& other);

    double radius() const;
    // Scales each semi-axis of non-zero length to r.
    void setRadius(double r);
    // Fits the centre, plane and radius (the mean distance) to more than 2 points;
    // otherwise the circle becomes invalid.
    void fit(const pointSet& points);
    // sqrt of (the mean squared difference between the points' distance from the
    // centre and the radius, plus the mean squared distance from the circle's
    // plane); NaN for no points.
    double rmsError(const pointSet& points) const;
};

// The centre of a set of points: a fitted circle's centre when there are more than
// 3 points spread wider than `minimumDiagonal` (the result is then its rmsError),
// otherwise the plain centroid (the result is then the box diagonal / (2 sqrt 2)).
// No points give NaN and leave `center` alone.
double centerOfPointSet(vector3& center, const pointSet& points, double minimumDiagonal);

// The circle-fit cost of a candidate centre origin + p0 u + p1 v: the spread
// (RMS deviation from their mean) of the points' distances from it. The points are
// held by reference and must outlive the function.
class errorFunction : public KZ::function_real {
public:
    errorFunction(const pointSet& points, const vector3& origin, const vector3& u, const vector3& v);
    double value(const std::vector<double>& parameters) const override;

private:
    const pointSet& points_;
    vector3 origin_;
    vector3 u_;
    vector3 v_;
    // The points' distances from the centre last asked about: each is taken once,
    // as the circle searches ask for hundreds of centres.
    mutable std::vector<double> distances_;
};

}  // namespace XYZ
