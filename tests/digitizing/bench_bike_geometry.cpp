// How long one derivation of a fully traced bike (about 1,000 points) takes; it
// runs after every probe capture, so it must stay well below a frame's time.

#include "digitizing/bike_geometry.h"
#include "tests/digitizing/synthetic_bike.h"

#include <benchmark/benchmark.h>

#include <cstddef>

namespace {

void deriveFullBike(benchmark::State& state) {
    const quarn::BikePoints points = quarn::test::SyntheticBike().tracedPoints();
    std::size_t count = 0;
    for (int list = 0; list < quarn::BikePoints::listCount; ++list)
        count += points.list(static_cast<quarn::BikePoints::List>(list)).size();
    quarn::BikeGeometry geometry;
    for (auto _ : state) benchmark::DoNotOptimize(geometry.DeriveGeometryFromData(points));
    state.counters["points"] = static_cast<double>(count);
}
BENCHMARK(deriveFullBike)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
