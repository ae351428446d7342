// The pose page capturing a rider at 30 frames a second through the program's
// tracker link, a simulated 7300 on a pseudo-terminal: the share of one core the
// process uses over a 12 s capture, while the moving-average window fills and
// then the live column is analysed on every 17th frame: the page and the
// capture loop on the user-interface thread, the tracker's reads on the
// capture's reader thread, and the simulator's thread, which a real tracker
// does not cost. Limit: 15 % of a core.

#include "core/app/global_data.h"
#include "core/records/user_operator.h"
#include "motion/activity_pose_controller.h"
#include "motion/motion.h"
#include "motion/pages/activity_pose_widget.h"
#include "motion/tracker_frame_source.h"
#include "platform/gui/message_box.h"
#include "tests/motion/synthetic_ride.h"
#include "tests/support/gui_benchmark.h"
#include "tests/tracker/sim/simulated_tracker.h"
#include "tests/tracker/sim/t7300_sim.h"
#include "tracker/tracker_quarn.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <clocale>
#include <ctime>
#include <memory>

namespace {

using namespace quarn;

// The 7300's wired harness, as the capture asks for it by default.
constexpr int wiredHarnessIds[harnessMarkerCount] = {0, 1, 2, 17, 18, 48, 49, 50};
constexpr int captureMs = 12000;

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

std::unique_ptr<test::SimulatedTracker> rideTracker() {
    test::RideConstruction construction;
    construction.seconds = 120.0;  // longer than the capture: the ride never starts over
    const auto ride = test::syntheticRide(construction);
    auto protocol = std::make_unique<test::T7300Sim>();
    for (const MotionFrame* f = ride->firstFrame(); f != nullptr; f = ride->nextFrame(f)) {
        auto& shown = protocol->ride.emplace_back();
        for (int m = 0; m < harnessMarkerCount; ++m) {
            const XYZ::vector3 mm = f->position(m) * 1000.0;
            shown[wiredHarnessIds[m]] = {mm.x, mm.y, mm.z, f->samples[static_cast<std::size_t>(m)].time};
        }
    }
    protocol->burstFrames = 900;  // 30 s at 30 frames a second
    protocol->burstGapMs = 33;
    return std::make_unique<test::SimulatedTracker>(std::move(protocol));
}

void BM_PoseCaptureAt30Hz(benchmark::State& state) {
    auto sim = rideTracker();
    test::ScopedSerialPorts ports({sim->devicePath()});
    tracker_Quarn front;
    KZ::status opened;
    front.open(opened);
    if (!opened.is_okay()) {
        state.SkipWithError("the simulated tracker did not answer");
        return;
    }
    TrackerFrameSource source(front);
    CaptureFlag captureFlag;
    ActivityPoseController controller(source, captureFlag);
    GlobalData* data = GlobalData::instance();
    UserOperator fitter;
    data->currentOperator = &fitter;
    platform::setMessageBoxAnswerer(
        [](const QString&, const QString&, QMessageBox::StandardButtons) { return int(QMessageBox::Yes); });

    ActivityPoseWidget page(controller);
    page.resize(1600, 900);
    page.show();
    QApplication::processEvents();

    double cpu = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        sim->setSilent(true);  // what the tracker sent while idle is dropped
        sim->setSilent(false);
        QTimer::singleShot(captureMs, page.stopButton, &QPushButton::click);
        const double cpuStart = processSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        page.startButton->click();
        cpu += processSeconds() - cpuStart;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    }
    if (page.liveMotion().frameCount() < 100) state.SkipWithError("the capture got no frames");
    state.counters["process_cpu_percent"] = 100.0 * cpu / wall;
    state.counters["frames"] = page.liveMotion().frameCount();
    platform::setMessageBoxAnswerer({});
    data->currentOperator = nullptr;
    front.close();
}
BENCHMARK(BM_PoseCaptureAt30Hz)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return quarn::test::runGuiBenchmarks(argc, argv, [] { std::setlocale(LC_NUMERIC, "C"); });
}
