// Paint times of the Kro page's drawing at the size of a full-HD screen: the
// whole bike when no capture runs, and a live probe trace. A live repaint must
// stay well inside one frame (16 ms) so sampling at the tracker's rate goes on,
// and must not grow with the trace.

#include "core/records/activity_kro_data.h"
#include "core/records/bike_frame.h"
#include "digitizing/bike_geometry.h"
#include "digitizing/pages/kro_grid_bike_drawing.h"
#include "tests/digitizing/synthetic_bike.h"
#include "tests/support/gui_benchmark.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QImage>

#include <clocale>
#include <cmath>

namespace {

using namespace quarn;

struct BikeOnScreen {
    BikeOnScreen() : record(&frame), drawing(&record), image(1920, 1080, QImage::Format_ARGB32_Premultiplied) {
        record.bikePoints = test::SyntheticBike().tracedPoints();
        bikeGeometryOf(record)->DeriveGeometryFromData(record.bikePoints);
        drawing.resize(image.size());
        drawing.setStatusText("Trace the front wheel slowly around its rim");
    }
    void paint() {
        drawing.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }

    BikeFrame frame{nullptr};
    ActivityKroData record;
    KroGridBikeDrawing drawing;
    QImage image;
};

void BM_BikeDrawing(benchmark::State& state) {
    BikeOnScreen screen;
    screen.frame.setFitBike(state.range(0) != 0);
    for (auto _ : state) screen.paint();
}

// A capture's repaint: one new sample on a trace of range(0) samples, a wheel
// traced round and round. The trace grows by the samples the benchmark adds.
void BM_LiveTrace(benchmark::State& state) {
    BikeOnScreen screen;
    screen.drawing.beginCapture();
    screen.drawing.viewExtent = 1.0;
    screen.drawing.setViewCenter(0.0, 0.3);
    int sample = 0;
    const auto addSample = [&] {
        const double a = sample++ * 0.02;
        screen.drawing.addSample({0.311 * std::cos(a), 0.3 + 0.311 * std::sin(a), 0.0});
    };
    while (sample < state.range(0)) addSample();
    screen.paint();
    for (auto _ : state) {
        addSample();
        screen.paint();
    }
}

BENCHMARK(BM_BikeDrawing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveTrace)->Arg(0)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return quarn::test::runGuiBenchmarks(argc, argv, [] {
        std::setlocale(LC_NUMERIC, "C");
        quarn::installBikeGeometryMaker();
    });
}
