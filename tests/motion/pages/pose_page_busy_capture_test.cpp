// The pose page capturing from the program's tracker link, a simulated 7300 on
// a pseudo-terminal streaming a ride at 30 frames a second, while the
// interface thread is kept busy for 200 ms at a time: the saved capture holds
// every frame the tracker sent during the capture, in order.

#include "motion/tracker_frame_source.h"
#include "tests/motion/pages/pose_page_fixture.h"
#include "tests/tracker/pause_skipping_clock.h"
#include "tests/tracker/sim/simulated_tracker.h"
#include "tests/tracker/sim/t7300_sim.h"
#include "tracker/tracker_quarn.h"

#include <QTimer>

#include <chrono>
#include <memory>

namespace quarn::test {
namespace {

// The 7300's wired harness, as the capture asks for it by default.
constexpr int wiredHarnessIds[harnessMarkerCount] = {0, 1, 2, 17, 18, 48, 49, 50};
constexpr int captureFrames = 300;  // 10 s at 30 frames a second

std::unique_ptr<SimulatedTracker> rideAt30Hz() {
    RideConstruction construction;
    construction.seconds = 60.0;
    const auto ride = syntheticRide(construction);
    auto protocol = std::make_unique<T7300Sim>();
    for (const MotionFrame* f = ride->firstFrame(); f != nullptr; f = ride->nextFrame(f)) {
        auto& shown = protocol->ride.emplace_back();
        for (int m = 0; m < harnessMarkerCount; ++m) {
            const XYZ::vector3 mm = f->position(m) * 1000.0;
            shown[wiredHarnessIds[m]] = {mm.x, mm.y, mm.z, f->samples[static_cast<std::size_t>(m)].time};
        }
    }
    protocol->burstFrames = 1800;
    protocol->burstGapMs = 33;
    return std::make_unique<SimulatedTracker>(std::move(protocol));
}

TEST_F(PosePageTest, ABusyInterfaceThreadCostsTheSavedCaptureNoFrame) {
    PauseSkippingClock clock;  // first made, last gone: the scan's pauses pass at once
    auto sim = rideAt30Hz();
    ASSERT_TRUE(sim->isReady());
    ScopedSerialPorts ports({sim->devicePath()});
    tracker_Quarn front;
    KZ::status opened;
    front.open(opened);
    ASSERT_TRUE(opened.is_okay());
    TrackerFrameSource source(front);
    CaptureFlag trackerFlag;
    ActivityPoseController trackerController(source, trackerFlag);
    fitter.slidingWindowStrokeCount = 60;  // the live capture keeps all its frames
    page = std::make_unique<ActivityPoseWidget>(trackerController);
    page->resize(1280, 720);
    page->show();

    int busyBlocks = 0;
    QTimer load;
    QObject::connect(&load, &QTimer::timeout, [&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (std::chrono::steady_clock::now() < end) {
        }
        ++busyBlocks;
        if (page->liveMotion().frameCount() >= captureFrames) page->stopButton->click();
    });
    load.start(20);
    page->startButton->click();  // returns when the capture has stopped
    load.stop();
    EXPECT_GE(busyBlocks, 10);
    EXPECT_EQ(trackerController.lostFrames(), 0);
    EXPECT_FALSE(page->lostFramesLabel->isVisible());

    typeTitle(QStringLiteral("Busy"));
    page->saveButton->click();
    Motion saved;
    saved.set_file_name(toString8(sessionFolder + QStringLiteral("/Busy (Left).pose")));
    ASSERT_TRUE(saved.read_file().is_okay());
    ASSERT_GE(saved.frameCount(), captureFrames);
    // The ride's frames are 1/30 s apart: a frame missing leaves a longer step.
    int gaps = 0;
    for (int k = 1; k < saved.frameCount(); ++k) {
        const double step = saved.frameAt(k).frameTime() - saved.frameAt(k - 1).frameTime();
        if (step > 1.5 / 30) ++gaps;
    }
    EXPECT_EQ(gaps, 0);
    front.close();
}

}  // namespace
}  // namespace quarn::test
