// Writing and reading a full capture (5,599 frames) as a ".pose" file, beside a
// plain std::getline loop over the same file as the yardstick. Reading must stay
// within five times the yardstick.

#include "motion/motion.h"
#include "tests/motion/motion_frames.h"

#include <benchmark/benchmark.h>

#include <QtGlobal>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

// Creates one scratch folder per process on the first call and returns the same path after that.
// The random number in its name keeps runs that happen at the same time apart. main removes the
// folder and its contents after the summary.
std::filesystem::path folder() {
    static const std::filesystem::path path = [] {
        std::random_device random;
        auto p = std::filesystem::temp_directory_path() / ("quarn-pose-bench-" + std::to_string(random()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return path;
}

std::unique_ptr<quarn::Motion> fullCapture() {
    auto motion = std::make_unique<quarn::Motion>();
    motion->setPedalSpindleOffset(0.031, 0.0, -0.027);
    for (int i = 0; i < quarn::Motion::maxFrames; ++i) {
        quarn::MotionFrame f =
            quarn::test::makeFrame(i / 30.0, static_cast<std::uint16_t>(i), i % 7 ? 0xFFu : 0xF7u, 0.0001 * (i % 97));
        f.rev = 1 / 30.0;
        motion->addFrame(f);
    }
    return motion;
}

// Writes full.pose once per process, on the first call. Read and Getline both use this one file,
// so their times measure the same bytes.
std::string storedCapture() {
    static const std::string path = [] {
        const std::string p = (folder() / "full.pose").string();
        auto motion = fullCapture();
        motion->set_file_name(p);
        motion->write_file();
        return p;
    }();
    return path;
}

// The capture is built once, outside the timed loop, so only write_file is timed. Each iteration
// overwrites written.pose.
void Write(benchmark::State& state) {
    auto motion = fullCapture();
    motion->set_file_name((folder() / "written.pose").string());
    for (auto _ : state) benchmark::DoNotOptimize(motion->write_file());
}

// Each iteration reads into a fresh Motion, so frames cannot pile up from one read to the next.
// The frame-count check catches a read that returned early.
void Read(benchmark::State& state) {
    const std::string path = storedCapture();
    for (auto _ : state) {
        auto motion = std::make_unique<quarn::Motion>();
        motion->set_file_name(path);
        benchmark::DoNotOptimize(motion->read_file());
        if (motion->frameCount() != quarn::Motion::maxFrames) state.SkipWithError("the capture did not read back");
    }
}

void Getline(benchmark::State& state) {
    const std::string path = storedCapture();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) bytes += line.size();
    }
    // The byte total adds up across all iterations and is used after the loop, so the getline loop
    // cannot be optimised away.
    benchmark::DoNotOptimize(bytes);
}

BENCHMARK(Write)->Unit(benchmark::kMillisecond);
BENCHMARK(Read)->Unit(benchmark::kMillisecond);
BENCHMARK(Getline)->Unit(benchmark::kMillisecond);

// Prints how many times the plain read the write and the read take.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps each run's adjusted real time by benchmark name, so PrintSummary can find Write, Read
    // and Getline. The console output is unchanged.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintSummary() const {
        // Prints nothing unless all three ran, for example when a filter selected only some of
        // them.
        if (times_.count("Getline") == 0 || times_.count("Read") == 0 || times_.count("Write") == 0) return;
        const double plain = times_.at("Getline");
        // Both ratios are divided by the getline time. Getline at 2 ms and Read at 8 ms would
        // print "read 4 x".
        std::cout << "5,599-frame pose file: read " << times_.at("Read") / plain << " x the plain read, write "
                  << times_.at("Write") / plain << " x (limit for the read: 5)\n";
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    std::filesystem::remove_all(folder());
    return 0;
}
