// What the video page costs a fitter's machine with two cameras: the share of
// a core the whole program takes while the page idles, streams and records,
// and its resident memory after 10 seconds of recording and at the end of a
// long one (QUARN_BENCH_RECORD_SECONDS, 120 by default); and the memory that
// many recordings in a row leave behind; and the rate a recording keeps while
// the interface thread is busy. A run that only checks the benchmark
// still works (QUARN_BENCHMARK_QUICK set, as CI does) gives each phase a tenth
// of its time.
//
// The cameras are synthetic (30 frames a second at 640 x 480); the page runs
// in its own loop, driven by timers as the fitter's clicks would drive it.

#include "core/app/global_data.h"
#include "core/records/site.h"
#include "platform/camera_kit.h"
#include "platform/gui/message_box.h"
#include "platform/parallel_work.h"
#include "platform/synthetic_camera.h"
#include "platform/video_module.h"
#include "tests/support/gui_benchmark.h"
#include "tests/support/recorded_video.h"
#include "video/pages/activity_video_widget.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QPushButton>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

namespace {

using namespace quarn;
using Clock = std::chrono::steady_clock;

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

// The share of a core the process used over one phase.
class Phase {
public:
    Phase() : cpu_(processCpuSeconds()), wall_(Clock::now()) {}
    double coreShare() const {
        const double wall = std::chrono::duration<double>(Clock::now() - wall_).count();
        return 100.0 * (processCpuSeconds() - cpu_) / wall;
    }

private:
    double cpu_;
    Clock::time_point wall_;
};

QPushButton* button(QWidget& page, const QString& name) {
    for (QPushButton* b : page.findChildren<QPushButton*>())
        if (b->accessibleName() == name || b->objectName() == name) return b;
    return nullptr;
}

void BM_VideoPageCostAndMemory(benchmark::State& state) {
    const char* seconds = std::getenv("QUARN_BENCH_RECORD_SECONDS");
    const int scale = std::getenv("QUARN_BENCHMARK_QUICK") != nullptr ? 10 : 1;
    const int recordMs = 1000 * (seconds ? std::atoi(seconds) : 120) / scale;
    const int phaseMs = 10000 / scale;
    GlobalData::instance()->appDataFolder = QDir::tempPath() + QStringLiteral("/");
    platform::setMessageBoxAnswerer([](const platform::MessageBoxRequest& request) {
        qWarning().noquote() << "message:" << request.text;
        return QMessageBox::Ok;
    });
    for (auto _ : state) {
        ActivityVideoWidget page(std::make_unique<platform::CameraKit>(
            [] { return platform::parseCameraList("synthetic=Logitech Cam One:synthetic=Logitech Cam Two"); }));
        page.resize(1280, 720);
        page.show();
        Phase phase;
        // Each step runs after the one before, `afterMs` later.
        const auto at = [&page](int afterMs, std::function<void()> step) {
            QTimer::singleShot(afterMs, &page, std::move(step));
        };
        at(phaseMs, [&] {
            state.counters["idle_core_percent"] = phase.coreShare();
            button(page, "Add camera feed")->click();
            button(page, "Stream")->click();  // runs the loop again inside; it returns at once
            phase = Phase();
            at(phaseMs, [&] {
                state.counters["streaming_core_percent"] = phase.coreShare();
                button(page, "Record")->click();
                phase = Phase();
                at(phaseMs, [&] {
                    state.counters["rss_mb_at_10s"] = residentMegabytes();
                    at(recordMs - phaseMs, [&] {
                        state.counters["recording_core_percent"] = phase.coreShare();
                        state.counters["rss_mb_at_end"] = residentMegabytes();
                        state.counters["recorded_frames"] = page.totalFrames();
                        button(page, "Stop")->click();
                        page.stopLoop();
                    });
                });
            });
        });
        page.mainLoop();
    }
    // Memory stays where it is while a recording goes on: 20 MB over the long
    // run's 110 s after the first 10, and 5 MB whatever its length.
    const double allowed = 20.0 * (recordMs - phaseMs) / 110000 + 5;
    if (state.counters["recorded_frames"] == 0)
        state.SkipWithError("no frame was recorded");
    else if (state.counters["rss_mb_at_end"] - state.counters["rss_mb_at_10s"] > allowed)
        state.SkipWithError("the memory grew while recording");
    QFile::remove(QDir::tempPath() + QStringLiteral("/VideoOne.avi"));
    QFile::remove(QDir::tempPath() + QStringLiteral("/VideoTwo.avi"));
}
BENCHMARK(BM_VideoPageCostAndMemory)->Iterations(1)->Unit(benchmark::kSecond);

// A studio records several clips per client: 14 rounds of Record, Stop and
// Stream (3 s of recording each, a tenth of it in the quick run). What a
// recording takes is given back when it ends, so the resident memory after
// the last round stays within 20 MB of where the first round left it. The
// quick run only reports the growth: its rounds are too short to measure more
// than how far a busy machine let the frame queues fill.
void BM_RecordingRoundsGiveMemoryBack(benchmark::State& state) {
    constexpr int kRounds = 14;
    constexpr double kAllowedGrowthMb = 20;
    const int scale = std::getenv("QUARN_BENCHMARK_QUICK") != nullptr ? 10 : 1;
    const int recordMs = 3000 / scale;
    GlobalData::instance()->appDataFolder = QDir::tempPath() + QStringLiteral("/");
    // The cameras of the whole-program test: a C920 at 1280x720 beside a camera at 640x480.
    site::instance().C920Resolution = QStringLiteral("1280x720");
    for (auto _ : state) {
        ActivityVideoWidget page(std::make_unique<platform::CameraKit>([] {
            return platform::parseCameraList("synthetic=Logitech HD Pro Webcam C920:synthetic=Logitech Side Camera");
        }));
        page.resize(1280, 720);
        page.show();
        int round = 0;
        Clock::time_point recordingSince;
        // Each round records from a running stream, for its time and at least a
        // few frames however busy the machine is, and streams again after Stop.
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (page.state() == VideoState::Recording) {
                if (Clock::now() - recordingSince < std::chrono::milliseconds(recordMs) || page.totalFrames() < 3)
                    return;
                button(page, "Stop")->click();
                // Measured where each recording has ended and the next stream has not begun.
                if (round == 1) state.counters["rss_mb_after_first_round"] = residentMegabytes();
                if (round == kRounds) {
                    state.counters["rss_mb_after_last_round"] = residentMegabytes();
                    tick.stop();
                    page.stopLoop();
                    return;
                }
                button(page, "Stream")->click();
                return;
            }
            if (page.state() != VideoState::Streaming) return;
            ++round;
            recordingSince = Clock::now();
            button(page, "Record")->click();
        });
        QTimer::singleShot(0, &page, [&] {
            button(page, "Add camera feed")->click();
            button(page, "Stream")->click();
            tick.start(10);
        });
        page.mainLoop();
    }
    const double growth = state.counters["rss_mb_after_last_round"] - state.counters["rss_mb_after_first_round"];
    state.counters["rss_growth_mb"] = growth;
    if (scale == 1 && growth > kAllowedGrowthMb) {
        static std::string failure;  // outlives the report that shows it
        failure = "the recordings' memory was not given back: " + std::to_string(growth) + " MB more after " +
                  std::to_string(kRounds) + " rounds than after the first";
        state.SkipWithError(failure.c_str());
    }
    QFile::remove(QDir::tempPath() + QStringLiteral("/VideoOne.avi"));
    QFile::remove(QDir::tempPath() + QStringLiteral("/VideoTwo.avi"));
}
BENCHMARK(BM_RecordingRoundsGiveMemoryBack)->Iterations(1)->Unit(benchmark::kSecond);

// The interface thread kept busy three times for half a second while two
// cameras record (the holds keep their length in the quick run: shorter ones
// say nothing of a rate). Reported from each file: the rate it was written
// for, and by the cameras' own frame numbers the frames a second it holds and
// its widest gap between frames, in milliseconds of camera time.
void BM_RecordingRateWhileTheInterfaceIsBusy(benchmark::State& state) {
    const QString folder = QDir::tempPath() + QStringLiteral("/");
    GlobalData::instance()->appDataFolder = folder;
    for (auto _ : state) {
        ActivityVideoWidget page(std::make_unique<platform::CameraKit>(
            [] { return platform::parseCameraList("synthetic=Logitech Cam One:synthetic=Logitech Cam Two"); }));
        page.resize(1280, 720);
        page.show();
        const auto busy = [] {
            const auto end = Clock::now() + std::chrono::milliseconds(500);
            while (Clock::now() < end) {
            }
        };
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (page.state() == VideoState::Streaming) {
                button(page, "Record")->click();
            } else if (page.state() == VideoState::Recording && page.totalFrames() > 0) {
                for (int i = 0; i < 3; ++i) busy();
                button(page, "Stop")->click();
                tick.stop();
                page.stopLoop();
            }
        });
        QTimer::singleShot(0, &page, [&] {
            button(page, "Add camera feed")->click();
            button(page, "Stream")->click();
            tick.start(5);
        });
        page.mainLoop();
    }
    const std::pair<const char*, std::uint32_t> files[] = {{"VideoOne.avi", 0}, {"VideoTwo.avi", 1}};
    for (const auto& [name, index] : files) {
        const quarn::test::Recording r = quarn::test::readRecording((folder + name).toStdString(), index);
        if (r.numbers.size() < 2) {
            state.SkipWithError("a file holds fewer than two frames");
            break;
        }
        long widest = 0;
        for (std::size_t i = 1; i < r.numbers.size(); ++i) widest = std::max(widest, r.numbers[i] - r.numbers[i - 1]);
        const double perFrame = 1.0 / platform::kSyntheticFramesPerSecond;
        const std::string camera = index == 0 ? "one_" : "two_";
        state.counters[camera + "written_for_frames_per_second"] = r.rate;
        state.counters[camera + "frames_per_second"] =
            (r.numbers.size() - 1) / ((r.numbers.back() - r.numbers.front()) * perFrame);
        state.counters[camera + "widest_gap_ms"] = 1000 * widest * perFrame;
    }
    QFile::remove(folder + QStringLiteral("VideoOne.avi"));
    QFile::remove(folder + QStringLiteral("VideoTwo.avi"));
}
BENCHMARK(BM_RecordingRateWhileTheInterfaceIsBusy)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return quarn::test::runGuiBenchmarks(argc, argv, [] {
        quarn::platform::shareMemoryPoolsAmongCores();  // as the program does at start
        quarn::platform::setVideoModuleFolders({QStringLiteral(QUARN_VIDEO_MODULE_FOLDER)});
    });
}
