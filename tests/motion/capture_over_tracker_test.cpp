// The capture controller over the real tracker front, with each simulated
// tracker on a pseudo-terminal streaming a synthetic ride: what is captured, the
// side found, and a tracker unplugged mid-capture.

#include "motion/activity_pose_controller.h"
#include "motion/tracker_frame_source.h"
#include "tests/motion/synthetic_ride.h"
#include "tests/support/isolated_environment.h"
#include "tests/support/log_capture.h"
#include "tests/tracker/norvale_test_sim.h"
#include "tests/tracker/pause_skipping_clock.h"
#include "tests/tracker/sim/simulated_tracker.h"
#include "tests/tracker/sim/t7300_sim.h"
#include "tracker/tracker_quarn.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace quarn::test {
namespace {

// Harness marker ids as the front asks for them: the Norvale's wireless harness
// and the 7300's wired one (the site's default).
constexpr int norvaleIds[harnessMarkerCount] = {13, 14, 15, 16, 17, 18, 19, 20};
constexpr int wired7300Ids[harnessMarkerCount] = {0, 1, 2, 17, 18, 48, 49, 50};
constexpr int framesBeforeStop = 40;

enum class Model { norvale, t7300 };

// One simulated tracker streaming the ride over and over.
struct RideTracker {
    RideTracker(Model model, const Motion& ride) {
        if (model == Model::norvale) {
            auto protocol = norvaleWithTestModel();
            protocol->framesPerStart = 200;
            for (const MotionFrame* f = ride.firstFrame(); f != nullptr; f = ride.nextFrame(f)) {
                auto& placed = protocol->ride.emplace_back();
                for (int m = 0; m < harnessMarkerCount; ++m) {
                    const XYZ::vector3& p = f->position(m);
                    placed[norvaleIds[m]] = {p.x, p.y, p.z};
                }
            }
            sim = std::make_unique<SimulatedTracker>(std::move(protocol));
            tolerance = 1e-3;  // through the sensor model and its whole readings
        } else {
            auto protocol = std::make_unique<T7300Sim>();
            protocol->burstFrames = 200;
            for (const MotionFrame* f = ride.firstFrame(); f != nullptr; f = ride.nextFrame(f)) {
                auto& shown = protocol->ride.emplace_back();
                for (int m = 0; m < harnessMarkerCount; ++m) {
                    const XYZ::vector3 mm = f->position(m) * 1000.0;
                    shown[wired7300Ids[m]] = {mm.x, mm.y, mm.z, f->samples[static_cast<std::size_t>(m)].time};
                }
            }
            sim = std::make_unique<SimulatedTracker>(std::move(protocol));
            tolerance = 1e-4;  // a tenth of a millimetre in its lines
        }
    }
    std::unique_ptr<SimulatedTracker> sim;
    double tolerance = 0.0;
};

// The ride frame nearest to a captured one, by the foot marker.
const MotionFrame& nearestRideFrame(const Motion& ride, const MotionFrame& captured) {
    const MotionFrame* best = ride.firstFrame();
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const MotionFrame* f = ride.firstFrame(); f != nullptr; f = ride.nextFrame(f)) {
        const double d = XYZ::distance(f->position(marker::foot), captured.position(marker::foot));
        if (d < bestDistance) {
            bestDistance = d;
            best = f;
        }
    }
    return *best;
}

class CaptureOverTracker : public IsolatedTest {
protected:
    void TearDown() override {
        controller.reset();
        front.reset();
        ports.reset();
        IsolatedTest::TearDown();
    }
    // Opens the front on the tracker, wires the controller to it and runs a
    // capture, calling `onFrame` with the count of frames signalled so far.
    int capture(RideTracker& tracker, const std::function<void(int)>& onFrame) {
        ports = std::make_unique<ScopedSerialPorts>(std::vector<std::string>{tracker.sim->devicePath()});
        front = std::make_unique<tracker_Quarn>();
        source = std::make_unique<TrackerFrameSource>(*front);
        KZ::status opened;
        front->open(opened);
        EXPECT_TRUE(opened.is_okay());
        controller = std::make_unique<ActivityPoseController>(*source, captureFlag);
        int frames = 0;
        QObject::connect(controller.get(), &ActivityPoseController::signalNewMotionDataAvailable,
                         [&] { onFrame(++frames); });
        return controller->runAcquisition(*motion);
    }

    PauseSkippingClock clock;  // first made, last gone: closing pauses pass at once
    std::unique_ptr<ScopedSerialPorts> ports;
    std::unique_ptr<tracker_Quarn> front;
    std::unique_ptr<TrackerFrameSource> source;
    CaptureFlag captureFlag;
    std::unique_ptr<ActivityPoseController> controller;
    std::unique_ptr<Motion> motion = std::make_unique<Motion>();
};

TEST_F(CaptureOverTracker, CapturesTheStreamedFramesWithTheSideTheTrackerSees) {
    struct Case {
        Model model;
        bool fromRight;
        const char* name;
    };
    const Case cases[] = {{Model::norvale, false, "Norvale, left"},
                          {Model::norvale, true, "Norvale, right"},
                          {Model::t7300, false, "7300, left"},
                          {Model::t7300, true, "7300, right"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RideConstruction construction;
        construction.seconds = 3.0;
        construction.seenFromRight = c.fromRight;
        const auto ride = syntheticRide(construction);
        RideTracker tracker(c.model, *ride);
        ASSERT_TRUE(tracker.sim->isReady());
        motion = std::make_unique<Motion>();

        const int result = capture(tracker, [&](int frames) {
            if (frames == framesBeforeStop) controller->slotFinishAcquisition();  // the fitter's Stop
        });
        EXPECT_EQ(result, captureResult::ended);
        EXPECT_FALSE(captureFlag.isRaised());
        EXPECT_FALSE(front->isStreaming());
        EXPECT_EQ(motion->viewedSide, c.fromRight ? 'R' : 'L');
        ASSERT_EQ(motion->frameCount(), framesBeforeStop - 1);  // the frame read with the stop is not added
        // A restarted Norvale may first hand out a few frames of its settling
        // time, with no marker seen; after that every frame shows the ride.
        int unseenAtStart = 0;
        for (const MotionFrame* f = motion->firstFrame(); f != nullptr && !f->allSeen(); f = motion->nextFrame(f))
            ++unseenAtStart;
        EXPECT_LE(unseenAtStart, c.model == Model::norvale ? 8 : 0);
        for (int k = unseenAtStart; k < motion->frameCount(); ++k) {
            const MotionFrame& got = motion->frameAt(k);
            ASSERT_TRUE(got.allSeen()) << k;
            const MotionFrame& streamed = nearestRideFrame(*ride, got);
            for (int m = 0; m < harnessMarkerCount; ++m)
                EXPECT_LT(XYZ::distance(got.position(m), streamed.position(m)), tracker.tolerance) << k << " " << m;
        }
        controller.reset();
        front.reset();
        ports.reset();
    }
}

TEST_F(CaptureOverTracker, ATrackerThatVanishesMidCaptureEndsItWithOneAndALogLine) {
    for (Model model : {Model::norvale, Model::t7300}) {
        SCOPED_TRACE(model == Model::norvale ? "Norvale" : "7300");
        const auto ride = syntheticRide(RideConstruction{});
        RideTracker tracker(model, *ride);
        ASSERT_TRUE(tracker.sim->isReady());
        motion = std::make_unique<Motion>();
        LogCapture log;

        const int result = capture(tracker, [&](int frames) {
            if (frames == 10) tracker.sim->vanish();
        });
        EXPECT_EQ(result, captureResult::trackerLost);
        EXPECT_FALSE(captureFlag.isRaised());
        EXPECT_FALSE(front->isStreaming());
        EXPECT_FALSE(front->isConnected());
        EXPECT_TRUE(log.hasLineWith({"went away"}));
        controller.reset();
        front.reset();
        ports.reset();
    }
}

}  // namespace
}  // namespace quarn::test
