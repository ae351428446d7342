// Analysing a capture: a 5 s window (150 frames at 30 Hz, what the pose page
// analyses while it captures) and a full capture of 5,599 frames, each with the
// pedal-spindle offset already known and with the grid search for it.
// Limits: the window without the search under 10 ms, the full capture with the
// search under 0.5 s.

#include "motion/pose_dynamics.h"
#include "tests/motion/synthetic_ride.h"

#include <benchmark/benchmark.h>

#include <QtGlobal>

#include <memory>

namespace {

using quarn::Motion;
using quarn::poseDynamics;

const Motion& ride(int frames) {
    static std::unique_ptr<Motion> window, full;
    std::unique_ptr<Motion>& kept = frames == 150 ? window : full;
    if (!kept) {
        quarn::test::RideConstruction c;
        c.seconds = frames / c.frameRate;
        kept = quarn::test::syntheticRide(c);
        quarn::test::detectSide(*kept);
    }
    return *kept;
}

void Analyze(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    const bool search = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = std::make_unique<Motion>(ride(frames));
        if (!search) copy->setPedalSpindleOffset(0.031, 0.0, -0.027);  // found by an earlier analysis
        poseDynamics analysis;
        state.ResumeTiming();
        if (analysis.Analyze(copy.get()) == 0) state.SkipWithError("the capture was not analysed");
        if (search && !copy->pedalSpindleOffset().isValid()) state.SkipWithError("no offset found");
    }
}

BENCHMARK(Analyze)
    ->ArgNames({"frames", "search"})
    ->Args({150, 0})
    ->Args({150, 1})
    ->Args({Motion::maxFrames, 0})
    ->Args({Motion::maxFrames, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
