// The cost of one pass of the video page's frame loop with two cameras, and
// how much of a core the interface thread takes while the page idles.
//
// A pass copies both cameras' newest frames (synthetic cameras that always hold
// a new one), scales them to 600-pixel-high views, shows them offscreen and,
// when recording, writes both into work files. The loop's period is 55 ms.

#include "platform/camera_kit.h"
#include "platform/synthetic_camera.h"
#include "platform/video_module.h"
#include "tests/support/gui_benchmark.h"
#include "video/pages/activity_video_widget.h"
#include "video/pages/video_image_widget.h"
#include "video/video_files.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <opencv2/imgproc.hpp>

#include <chrono>
#include <ctime>
#include <memory>

namespace {

using namespace quarn;

constexpr int kViewHeight = 600;

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

void BM_FramePass(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const bool recording = state.range(2) != 0;
    platform::CameraKit kit([] { return platform::parseCameraList("synthetic=One:synthetic=Two"); });
    kit.listDevices();
    for (int i = 0; i < 2; ++i) {
        dynamic_cast<platform::SyntheticCamera&>(*kit.camera(i)).alwaysHoldNewFrame();
        kit.setupDevice(i, width, height);
    }
    VideoImageWidget views[2];
    for (auto& view : views) view.show();
    RecordingFile writers[2];
    const QString folder = QDir::tempPath();
    if (recording && !(writers[0].open(folder + "/bench-one.avi", 18, cv::Size(width, height)) &&
                       writers[1].open(folder + "/bench-two.avi", 18, cv::Size(width, height)))) {
        state.SkipWithError("the recording files did not open");
        return;
    }
    cv::Mat frames[2] = {cv::Mat(height, width, CV_8UC3), cv::Mat(height, width, CV_8UC3)};
    cv::Mat displays[2];
    const cv::Size view(kViewHeight * width / height, kViewHeight);
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i) {
            kit.copyLatestFrame(i, frames[i].data, width, height);
            if (recording) writers[i].write(frames[i]);
            cv::resize(frames[i], displays[i], view, 0, 0, cv::INTER_LINEAR);
            views[i].showImage(displays[i]);
        }
    }
    for (auto& writer : writers) writer.release();
    QFile::remove(folder + "/bench-one.avi");
    QFile::remove(folder + "/bench-two.avi");
}
BENCHMARK(BM_FramePass)
    ->ArgNames({"width", "height", "recording"})
    ->Args({640, 480, 0})
    ->Args({640, 480, 1})
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->Unit(benchmark::kMillisecond);

// The loop idling in Stopped for two seconds: the share of a core it used.
void BM_IdleLoopCpuShare(benchmark::State& state) {
    for (auto _ : state) {
        ActivityVideoWidget page(std::make_unique<platform::CameraKit>([] { return std::vector<platform::CameraEntry>{}; }));
        page.resize(1280, 720);
        page.show();
        QTimer::singleShot(2000, &page, [&page] { page.stopLoop(); });
        const double cpuBefore = threadCpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        page.mainLoop();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        state.counters["cpu_share_percent"] = 100.0 * (threadCpuSeconds() - cpuBefore) / wall;
    }
}
BENCHMARK(BM_IdleLoopCpuShare)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return quarn::test::runGuiBenchmarks(
        argc, argv, [] { quarn::platform::setVideoModuleFolders({QStringLiteral(QUARN_VIDEO_MODULE_FOLDER)}); });
}
