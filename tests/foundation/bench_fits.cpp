// Times the fits on the measurement path: the circle fit runs hundreds of times
// per capture, the rigid fit once per tracked body per frame; and how soon the
// fits and the decomposition under them turn down input they cannot use (a NaN,
// too few or collinear points), which they should do without iterating.
#include "foundation/curves.h"
#include "foundation/point_set.h"
#include "foundation/rigid_transform.h"
#include "foundation/svd.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <random>

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Counting allocator, so the benchmark can show the cost function allocates nothing
// once it has its scratch space.
// (GCC cannot see that the replaced new and delete pair malloc with free.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using XYZ::vector3;

// 150 noisy points on half of a tilted wheel-sized circle.
XYZ::pointSet wheelArc() {
    const vector3 centre(0.6, 0.1, 0.35);
    const vector3 normal = vector3(0.1, 0.95, 0.2).unit();
    const vector3 u = XYZ::unitCross(normal, XYZ::xAxis);
    const vector3 v = XYZ::unitCross(normal, u);
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0.0, 0.0002);
    XYZ::pointSet points;
    for (int i = 0; i < 150; ++i) {
        const double t = KZ::pi * i / 149;
        const double r = 0.311 + noise(random);
        points.push_back(centre + (r * std::cos(t)) * u + (r * std::sin(t)) * v + noise(random) * normal);
    }
    return points;
}

void CircleFit150Points(benchmark::State& state) {
    const XYZ::pointSet points = wheelArc();
    for (auto _ : state) {
        XYZ::circle fitted;
        fitted.fit(points);
        benchmark::DoNotOptimize(fitted);
    }
}
BENCHMARK(CircleFit150Points)->Unit(benchmark::kMicrosecond);

void CircleFitCost150Points(benchmark::State& state) {
    const XYZ::pointSet points = wheelArc();
    const XYZ::errorFunction cost(points, {0.6, 0.1, 0.35}, XYZ::xAxis, XYZ::zAxis);
    const std::vector<double> parameters{0.001, -0.002};
    // The first call sizes the function's scratch space for the points.
    benchmark::DoNotOptimize(cost.value(parameters));
    const long before = allocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(cost.value(parameters));
    const long allocated = allocations.load() - before;
    state.counters["allocations"] = static_cast<double>(allocated);
    if (allocated != 0) state.SkipWithError("the cost function allocates");
}
BENCHMARK(CircleFitCost150Points);

void RigidFit8Points(benchmark::State& state) {
    const XYZ::pointSet body{{0, 0, 0},          {0.05, 0, 0},        {0, 0.08, 0},     {0, 0, 0.03},
                             {0.04, 0.06, 0.01}, {-0.03, 0.02, 0.05}, {0.02, -0.05, 0}, {0.01, 0.01, -0.04}};
    XYZ::matrix3 r;
    r.setRotation(vector3(1, 2, -1).unit(), 0.7);
    XYZ::pointSet target = body;
    target.transform(XYZ::rigidTransform(r, {0.3, -1.2, 2.0}));
    for (auto _ : state) {
        XYZ::rigidTransform fitted;
        fitted.fitPoints(body, target);
        benchmark::DoNotOptimize(fitted);
    }
}
BENCHMARK(RigidFit8Points)->Unit(benchmark::kMicrosecond);

const double nan = std::numeric_limits<double>::quiet_NaN();

void CircleFitRefusesUnusablePoints(benchmark::State& state) {
    const XYZ::pointSet sets[] = {
        {{0, 0, 0}, {1, 0, 0}},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {nan, nan, nan}},
        {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}},
    };
    for (auto _ : state) {
        for (const XYZ::pointSet& points : sets) {
            XYZ::circle fitted({0, 0, 0}, {0, 0, 1}, 1);
            fitted.fit(points);
            benchmark::DoNotOptimize(fitted);
        }
    }
}
BENCHMARK(CircleFitRefusesUnusablePoints)->Unit(benchmark::kMicrosecond);

void RigidFitRefusesANan(benchmark::State& state) {
    const XYZ::pointSet body{{0, 0, 0}, {0.05, 0, 0}, {0, 0.08, 0}, {0, 0, 0.03}};
    XYZ::pointSet target = body;
    target[3].y = nan;
    for (auto _ : state) {
        XYZ::rigidTransform fitted;
        fitted.fitPoints(body, target);
        benchmark::DoNotOptimize(fitted);
    }
}
BENCHMARK(RigidFitRefusesANan)->Unit(benchmark::kMicrosecond);

void SvdRefusesANan(benchmark::State& state) {
    KZ::ref_matrix a(3, 3);
    for (std::size_t i = 0; i < 3; ++i) a(i, i) = 1;
    a(1, 1) = nan;
    for (auto _ : state) {
        const KZ::svd_decomposition svd(a);
        benchmark::DoNotOptimize(svd.result());
    }
}
BENCHMARK(SvdRefusesANan)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
