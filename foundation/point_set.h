#pragma once
// An ordered, growable set of 3-D points in metres, with the helpers the fits use.

#include "foundation/box.h"
#include "foundation/vector3.h"

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace XYZ {

struct rigidTransform;

class pointSet {
public:
    pointSet() = default;
    pointSet(std::initializer_list<vector3> points) : points_(points) {}
    explicit pointSet(std::vector<vector3> points) : points_(std::move(points)) {}

    std::size_t size() const { return points_.size(); }
    bool empty() const { return points_.empty(); }
    const vector3& operator[](std::size_t i) const { return points_[i]; }
    vector3& operator[](std::size_t i) { return points_[i]; }
    std::vector<vector3>::const_iterator begin() const { return points_.begin(); }
    std::vector<vector3>::const_iterator end() const { return points_.end(); }
    void push_back(const vector3& p) { points_.push_back(p); }
    void reserve(std::size_t n) { points_.reserve(n); }
    void clear() { points_.clear(); }
    const std::vector<vector3>& points() const { return points_; }

    // Adds v to every point.
    void translate(const vector3& v);
    // Replaces every point p by R p + t.
    void transform(const rigidTransform& t);

    // The centre of the bounding box; origin for an empty set.
    vector3 boxCenter() const;
    // The weighted mean. Weights are used only when there are at least as many as
    // points (point i takes weight i); otherwise every point weighs 1. An empty set
    // or weights summing to exactly 0 give invalidPoint.
    vector3 centroid(const std::vector<double>& weights = {}) const;
    // sqrt of the mean squared distance from the plain centroid; NaN when empty.
    double rmsRadius() const;
    // The box of the coordinate minima and maxima; both corners at origin when empty.
    box boundingBox() const;
    // The point farthest from p (the first of equal distances); invalidPoint when empty.
    vector3 farthestFrom(const vector3& p) const;
    // The point reaching farthest along `direction` from the bounding-box centre;
    // only a positive reach can replace the first point, and the first of equal
    // reaches wins. invalidPoint when empty.
    vector3 extremeAlong(const vector3& direction) const;

private:
    std::vector<vector3> points_;
};

}  // namespace XYZ
