// One live capture refresh of the pose page's drawings with a full capture
// (5,599 frames): the knee path rebuilt and the stick figure painted. Together
// they must stay within one frame of 16 ms. The knee view's own paint of the same
// path is measured beside them.

#include "core/records/capture_flag.h"
#include "motion/motion.h"
#include "motion/pages/cyclist_pose_drawing.h"
#include "motion/pages/knee_tracing_widget.h"
#include "tests/motion/synthetic_ride.h"
#include "tests/support/gui_benchmark.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsView>
#include <QImage>

#include <vector>

namespace {

// Built once on first use and shared by every benchmark. Its length in seconds, maxFrames divided
// by the frame rate, gives about a full ring of frames.
const quarn::Motion& fullCapture() {
    static const std::unique_ptr<quarn::Motion> motion = [] {
        quarn::test::RideConstruction ride;
        ride.seconds = quarn::Motion::maxFrames / ride.frameRate;
        return quarn::test::syntheticRide(ride);
    }();
    return *motion;
}

// Knee positions in frame order, taken only from frames where the knee was seen; unseen frames add
// no point.
std::vector<XYZ::vector3> kneePath() {
    std::vector<XYZ::vector3> points;
    const quarn::Motion& motion = fullCapture();
    for (int i = 0; i < motion.frameCount(); ++i) {
        const quarn::MotionFrame& frame = motion.frameAt(i);
        if (frame.seen(quarn::marker::knee)) points.push_back(frame.position(quarn::marker::knee));
    }
    return points;
}

// Times setting and rebuilding the knee path on its own; the counter reports how many points each
// rebuild handles.
void BM_UpdateKneePath(benchmark::State& state) {
    const std::vector<XYZ::vector3> points = kneePath();
    quarn::KneeTracingWidget knee;
    knee.resize(400, 400);
    for (auto _ : state) {
        knee.setKneePath('L', points);
        knee.updateKneePath();
    }
    state.counters["points"] = static_cast<double>(points.size());
}
BENCHMARK(BM_UpdateKneePath)->Unit(benchmark::kMillisecond);

// The flag is raised with a local's address before the drawing is built, unlike in the combined
// benchmark, where the flag stays lowered.
void BM_PoseDrawingPaint(benchmark::State& state) {
    quarn::CaptureFlag captureFlag;
    const int liveCapture = 0;
    captureFlag.raise(&liveCapture);
    quarn::CyclistPoseDrawing drawing(captureFlag);
    drawing.resize(400, 400);
    drawing.setCrankCircle(XYZ::circle({0.0, 0.3, 0.0}, XYZ::zAxis, 0.17));
    drawing.setSpindlePoint(0.0, 0.47, 0.0);
    drawing.setFrame('L', XYZ::origin, *fullCapture().lastFrame());
    QImage image(drawing.size(), QImage::Format_ARGB32_Premultiplied);
    // The crank's per-paint log lines are not what is measured.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Each iteration renders the whole drawing into the same image; DoNotOptimize keeps the
    // rendered bits from being discarded.
    for (auto _ : state) {
        drawing.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
    // Puts back the previous handler so that logging after this benchmark goes where it did
    // before.
    qInstallMessageHandler(previous);
}
BENCHMARK(BM_PoseDrawingPaint)->Unit(benchmark::kMillisecond);

// The path rebuild and the pose paint timed together, the pair that must fit within one 16 ms
// frame.
void BM_KneePathAndPoseDrawing(benchmark::State& state) {
    const std::vector<XYZ::vector3> points = kneePath();
    quarn::KneeTracingWidget knee;
    knee.resize(400, 400);
    const quarn::CaptureFlag captureFlag;
    quarn::CyclistPoseDrawing drawing(captureFlag);
    drawing.resize(400, 400);
    drawing.setFrame('L', XYZ::origin, *fullCapture().lastFrame());
    QImage image(drawing.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        knee.setKneePath('L', points);
        knee.updateKneePath();
        drawing.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_KneePathAndPoseDrawing)->Unit(benchmark::kMillisecond);

// The path is built once before the loop, so only the view's painting is timed.
void BM_KneeViewPaint(benchmark::State& state) {
    quarn::KneeTracingWidget knee;
    knee.resize(400, 400);
    knee.setKneePath('L', kneePath());
    knee.updateKneePath();
    // The view as a widget, painted the way the screen paints it.
    QWidget* view = knee.findChild<QGraphicsView*>();
    QImage image(knee.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_KneeViewPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return quarn::test::runGuiBenchmarks(argc, argv);
}
