// The capture controller against a scripted tracker: warm-up, side detection,
// the capture loop's misses and stop, rev times, and starts that are refused.

#include "core/records/site.h"
#include "motion/activity_pose_controller.h"
#include "tests/motion/frame_replay.h"
#include "tests/motion/motion_frames.h"
#include "tests/motion/synthetic_ride.h"
#include "tests/support/isolated_environment.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quarn::test {
namespace {

// Reads before the capture loop when the first detection frame shows the side:
// 30 warm-up reads, 2 settling reads, 1 detection read, 2 settling reads.
constexpr int readsBeforeLoop = 35;

// Each test runs the controller against a scripted FrameReplay. The controller is built on replay
// and captureFlag, so those two must stay declared before it. Tests reset the script by assigning
// to replay, not by replacing the object.
class CaptureController : public IsolatedTest {
protected:
    // Appends to whatever *motion is at the moment of the call, so tests that replace motion must
    // do it first.
    int run() { return controller.runAcquisition(*motion); }

    // Good reads up to the capture loop; every frame shows the side.
    void addReadsBeforeLoop() { replay.add(KZ::status_okay, ride->frameAt(0), readsBeforeLoop); }
    // The stream stopped and the capture flag lowered by the controller itself.
    void expectStoppedAndCleared() const {
        EXPECT_FALSE(replay.streaming);
        EXPECT_GE(replay.stops, 1);
        EXPECT_FALSE(captureFlag.isRaised());
    }

    FrameReplay replay;
    CaptureFlag captureFlag;
    ActivityPoseController controller{replay, captureFlag};
    LogCapture log;
    std::unique_ptr<Motion> ride = syntheticRide(RideConstruction{});
    std::unique_ptr<Motion> motion = std::make_unique<Motion>();
};

TEST_F(CaptureController, NeedsAnOkayReadAmongTheThirtyWarmUpReads) {
    const MotionFrame shown = ride->frameAt(0);
    struct Case {
        const char* name;
        std::vector<std::pair<std::uint16_t, int>> warmUp;  // status, count
        int result;
    };
    // The controller needs an okay status within the first 30 reads. The third case has 29 pending
    // reads, then an okay read at read 30, then 2 settling, 1 detection and 2 settling reads. That
    // is 35 reads, after which the loop meets the end of the script.
    const Case cases[] = {
        {"warnings do not count", {{KZ::status_warning, 32}}, captureResult::notTracking},
        {"okay only after the thirtieth read",
         {{KZ::status_failure, 30}, {KZ::status_okay, 2}},
         captureResult::notTracking},
        {"okay at the thirtieth read",
         {{KZ::status_pending, 29}, {KZ::status_okay, 1 + 2 + 1 + 2}},
         captureResult::ended},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        replay = FrameReplay{};
        for (const auto& [status, count] : c.warmUp) replay.add(status, shown, count);
        EXPECT_EQ(run(), c.result);
        if (c.result == captureResult::notTracking) {
            // 32 reads is 30 warm-up reads plus 2 settling reads. It shows that detection is never
            // tried once warm-up fails.
            EXPECT_EQ(replay.reads, 32);  // not a single read more
            EXPECT_EQ(motion->frameCount(), 0);
            expectStoppedAndCleared();
        } else {
            // Two stream starts are what this script shows for a run that reached the capture
            // loop.
            EXPECT_EQ(replay.starts, 2);  // the loop ran, and ended with the script
        }
    }
}

TEST_F(CaptureController, ChoosesTheHarnessAndNamesTheTrackerWhenTheSideIsNotFound) {
    struct Case {
        MarkerFrameSource::Kind kind;
        bool siteWireless;
        FrameReplay::Harness harness;
        const char* tracking;
        const char* notFound;
    };
    // The Norvale tracker gets the wireless harness even with the site flag off. The 7300 follows
    // the site's is_wireless_harness flag.
    const Case cases[] = {
        {MarkerFrameSource::Kind::norvale, false, FrameReplay::Harness::wireless, "Tracking a wireless Norvale harness",
         "The Norvale tracker is not tracking enough markers reliably"},
        {MarkerFrameSource::Kind::t7300, false, FrameReplay::Harness::wired, "Tracking a wired 7300 harness",
         "The 7300/DLT is not tracking enough markers, could have the wrong harness type selected"},
        {MarkerFrameSource::Kind::t7300, true, FrameReplay::Harness::wireless, "Tracking a wireless 7300 harness",
         "The 7300/DLT is not tracking enough markers, could have the wrong harness type selected"},
    };
    // Frames with the wrist lost: the side can not be told.
    const MotionFrame noWrist = makeFrame(1.0, 1, 0x7F);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tracking);
        replay = FrameReplay{};
        replay.trackerKind = c.kind;
        site::instance().is_wireless_harness = c.siteWireless;
        // Ten reads beyond what is needed are scripted, so the end must come from the controller
        // giving up, not from the script running out.
        replay.add(KZ::status_okay, noWrist, 32 + 6 + 10);
        LogCapture lines;
        EXPECT_EQ(run(), captureResult::notTracking);
        EXPECT_EQ(replay.harness, c.harness);
        EXPECT_TRUE(lines.contains(c.tracking));
        EXPECT_TRUE(lines.contains(c.notFound));
        // 32 warm-up and settling reads, then 6 detection reads without a wrist, then the
        // controller gives up.
        EXPECT_EQ(replay.reads, 32 + 6);
        EXPECT_EQ(motion->viewedSide, '?');
        EXPECT_EQ(motion->frameCount(), 6);  // the detection frames are left
        expectStoppedAndCleared();
    }
    // site::instance() is shared by every test, so the flag is put back after the cases.
    site::instance().is_wireless_harness = false;
}

TEST_F(CaptureController, EndsAfterAHundredReadsInARowWithoutAUsableFrame) {
    const MotionFrame good = makeFrame(2.0, 7);
    const MotionFrame unseen = makeFrame(2.0, 7, 0x00);
    struct Run {
        std::uint16_t status;
        int count;
        bool usable;
    };
    struct Case {
        const char* name;
        std::vector<Run> loop;  // then the stream ends
        int result;
        int frames;  // appended by the loop
    };
    // Consecutive misses are counted. A usable frame sets the count back to zero. In the first
    // case, 99 failures, one good frame and 99 more failures never reach 100, and the stream ends.
    const Case cases[] = {
        {"99 failures and a good frame go on",
         {{KZ::status_failure, 99, false}, {KZ::status_okay, 1, true}, {KZ::status_failure, 99, false}},
         captureResult::ended,
         1},
        {"100 failures", {{KZ::status_failure, 100, false}}, captureResult::markersLost, 0},
        {"frames without a seen marker count too",
         {{KZ::status_failure, 50, false}, {KZ::status_warning, 50, false}},
         captureResult::markersLost,
         50},
        {"pending reads alone never end it", {{KZ::status_pending, 250, false}}, captureResult::ended, 0},
        {"pending reads leave the count alone",
         {{KZ::status_failure, 99, false}, {KZ::status_pending, 5, false}, {KZ::status_failure, 1, false}},
         captureResult::markersLost,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        replay = FrameReplay{};
        addReadsBeforeLoop();
        for (const Run& r : c.loop) replay.add(r.status, r.usable ? good : unseen, r.count);
        EXPECT_EQ(run(), c.result);
        EXPECT_EQ(motion->frameCount(), c.frames);
        if (c.result == captureResult::markersLost) {
            // The hundredth miss was the last scripted step, so no read was made past it.
            EXPECT_EQ(replay.next, replay.steps.size());  // ended at the hundredth miss
            expectStoppedAndCleared();
        }
    }
}

TEST_F(CaptureController, AppendsEveryFrameWithTheTimeSinceThePreviousDistinctFrame) {
    struct Read {
        std::uint16_t number;
        double time;
        double rev;
    };
    // The detection frame is the first distinct frame, so the loop's first one is
    // the second: both carry rev 0, as does a repeated number.
    const Read reads[] = {{10, 1.0, 0.0}, {10, 1.1, 0.0}, {11, 1.2, 0.2},
                          {12, 1.5, 0.3}, {12, 1.6, 0.0}, {13, 2.0, 0.5}};
    addReadsBeforeLoop();
    for (const Read& r : reads) replay.add(KZ::status_okay, makeFrame(r.time, r.number));
    ASSERT_EQ(run(), captureResult::ended);
    ASSERT_EQ(motion->frameCount(), 6);
    EXPECT_EQ(motion->viewedSide, 'L');
    for (int k = 0; k < 6; ++k) {
        const MotionFrame& f = motion->frameAt(k);
        const MotionFrame given = makeFrame(reads[k].time, reads[k].number);
        EXPECT_EQ(f.frameNumber, reads[k].number);
        EXPECT_NEAR(f.rev, reads[k].rev, 1e-12) << k;
        // The loop leaves crankAngle at zero and copies marker positions unchanged.
        EXPECT_EQ(f.crankAngle, 0.0);
        EXPECT_EQ(f.position(marker::knee), given.position(marker::knee));
    }
}

TEST_F(CaptureController, CapturesAPoseFileAfterFindingItsSide) {
    for (bool fromRight : {false, true}) {
        SCOPED_TRACE(fromRight ? "seen from the right" : "seen from the left");
        RideConstruction construction;
        construction.seenFromRight = fromRight;
        construction.seconds = 3.0;
        const std::filesystem::path file = scratch() / (fromRight ? "right.pose" : "left.pose");
        std::filesystem::create_directories(scratch());
        {
            auto written = syntheticRide(construction);
            written->set_file_name(file.string());
            ASSERT_TRUE(written->write_file().is_okay());
        }
        auto stored = std::make_unique<Motion>();
        stored->set_file_name(file.string());
        ASSERT_TRUE(stored->read_file().is_okay());

        replay = FrameReplay{};
        ASSERT_TRUE(replay.addPoseFile(file.string()));
        motion = std::make_unique<Motion>();
        ASSERT_EQ(run(), captureResult::ended);
        EXPECT_EQ(motion->viewedSide, fromRight ? 'R' : 'L');
        // The 35 reads before the loop use up the file's first frames, so captured frame k is
        // stored frame k + 35.
        ASSERT_EQ(motion->frameCount(), stored->frameCount() - readsBeforeLoop);
        for (int k = 0; k < motion->frameCount(); ++k) {
            const MotionFrame& got = motion->frameAt(k);
            const MotionFrame& sent = stored->frameAt(k + readsBeforeLoop);
            ASSERT_EQ(got.frameNumber, sent.frameNumber);
            for (int m = 0; m < harnessMarkerCount; ++m) EXPECT_EQ(got.position(m), sent.position(m));
        }
    }
}

TEST_F(CaptureController, StopFromAFrameReceiverEndsTheLoopWithZero) {
    addReadsBeforeLoop();
    for (int k = 0; k < 50; ++k) replay.add(KZ::status_okay, makeFrame(1.0 + k * 0.03, static_cast<std::uint16_t>(k)));
    int frames = 0;
    QObject::connect(&controller, &ActivityPoseController::signalNewMotionDataAvailable, [&] {
        // The signal fires before the frame just read is appended. That is why the count equals
        // the number of earlier signals.
        EXPECT_EQ(motion->frameCount(), frames);  // the frame just read is not in yet
        // Stopping on the fifth signal leaves that fifth frame out, which gives 4 frames.
        if (++frames == 5) controller.slotFinishAcquisition();
    });
    EXPECT_EQ(run(), captureResult::ended);
    EXPECT_EQ(frames, 5);  // no frame read before the stop is taken after it
    EXPECT_EQ(motion->frameCount(), 4);
    expectStoppedAndCleared();
}

// The reads go on while the interface thread is busy with the first frame;
// every frame then reaches the capture in order.
TEST_F(CaptureController, ReadsOnWhileTheInterfaceThreadIsBusy) {
    // The script has 35 reads before the loop and 60 in it. Read index 95 is the first read past
    // the script.
    constexpr int loopFrames = 60;
    addReadsBeforeLoop();
    for (int k = 0; k < loopFrames; ++k)
        replay.add(KZ::status_okay, makeFrame(1.0 + k * 0.03, static_cast<std::uint16_t>(k)));
    std::mutex mutex;
    std::condition_variable allRead;
    bool scriptDone = false;
    replay.beforeRead = [&](int index) {
        if (index < readsBeforeLoop + loopFrames) return;  // the read after the script
        std::lock_guard<std::mutex> lock(mutex);
        scriptDone = true;
        allRead.notify_all();
    };
    bool readWhileBusy = false;
    // Only the first loop frame blocks, until the reader has read the whole script. If reads ran
    // on the same thread as this handler, the wait would time out after 60 s and readWhileBusy
    // would stay false.
    QObject::connect(&controller, &ActivityPoseController::signalNewMotionDataAvailable, [&] {
        if (motion->frameCount() != 0) return;
        // Held until the reader has read the whole script: a capture that reads on
        // the interface thread never gets there.
        std::unique_lock<std::mutex> lock(mutex);
        readWhileBusy = allRead.wait_for(lock, std::chrono::seconds(60), [&] { return scriptDone; });
    });
    EXPECT_EQ(run(), captureResult::ended);
    EXPECT_TRUE(readWhileBusy);
    ASSERT_EQ(motion->frameCount(), loopFrames);
    for (int k = 0; k < loopFrames; ++k) EXPECT_EQ(motion->frameAt(k).frameNumber, k);
    EXPECT_EQ(controller.lostFrames(), 0);
}

TEST_F(CaptureController, CountsTheFramesTheTrackerDroppedDuringTheLoop) {
    addReadsBeforeLoop();
    replay.add(KZ::status_okay, makeFrame(1.0, 1), 20);
    // The 4 dropped frames before the capture act as the baseline. The 3 added at read 45, ten
    // reads into the loop, are the only ones counted.
    replay.dropped = 4;  // before the capture: not this capture's
    replay.beforeRead = [this](int index) {
        if (index == readsBeforeLoop + 10) replay.dropped += 3;
    };
    EXPECT_EQ(run(), captureResult::ended);
    EXPECT_EQ(controller.lostFrames(), 3);
    EXPECT_TRUE(log.hasLineWith({"3 frames", "missing from the capture"}));

    // The next capture counts afresh.
    replay = FrameReplay{};
    addReadsBeforeLoop();
    replay.add(KZ::status_okay, makeFrame(1.0, 1), 5);
    EXPECT_EQ(run(), captureResult::ended);
    EXPECT_EQ(controller.lostFrames(), 0);
}

TEST_F(CaptureController, RefusesASecondCaptureAndLeavesTheRunningOneAlone) {
    addReadsBeforeLoop();
    replay.add(KZ::status_okay, makeFrame(1.0, 1), 20);
    auto other = std::make_unique<Motion>();
    int nested = -1;
    bool streamingAfterRefusal = false;
    bool flagAfterRefusal = false;
    // The nested start happens from inside the running capture's own signal. It must return
    // refused without stopping the stream or lowering the flag.
    QObject::connect(&controller, &ActivityPoseController::signalNewMotionDataAvailable, [&] {
        if (nested != -1) return;
        nested = controller.runAcquisition(*other);
        streamingAfterRefusal = replay.streaming;
        flagAfterRefusal = captureFlag.isRaised();
    });
    EXPECT_EQ(run(), captureResult::ended);
    EXPECT_EQ(nested, captureResult::refused);
    EXPECT_TRUE(streamingAfterRefusal);
    EXPECT_TRUE(flagAfterRefusal);
    EXPECT_EQ(motion->frameCount(), 20);  // the first capture went on to its end
    EXPECT_EQ(other->frameCount(), 0);
    EXPECT_TRUE(log.contains("A capture is already active"));
}

TEST_F(CaptureController, RefusesToStartWhileTheProbeHoldsTheTracker) {
    // The probe holding the tracker makes the start fail before any start, stop or read.
    replay.otherUse = true;
    addReadsBeforeLoop();
    EXPECT_EQ(run(), captureResult::refused);
    EXPECT_EQ(replay.starts, 0);
    EXPECT_EQ(replay.stops, 0);  // the probe's stream is not touched
    EXPECT_EQ(replay.reads, 0);
    EXPECT_FALSE(captureFlag.isRaised());  // no capture runs
    EXPECT_TRUE(log.contains("in use by the probe"));
}

TEST_F(CaptureController, ATrackerThatGoesAwayMidCaptureEndsItWithOne) {
    addReadsBeforeLoop();
    replay.add(KZ::status_okay, makeFrame(1.0, 1), 20);
    replay.beforeRead = [this](int index) {
        // Read index 40 comes after five loop frames, so five frames remain when the tracker
        // vanishes.
        if (index == readsBeforeLoop + 5) replay.vanish();
    };
    EXPECT_EQ(run(), captureResult::trackerLost);
    EXPECT_EQ(motion->frameCount(), 5);
    EXPECT_FALSE(captureFlag.isRaised());
}

TEST_F(CaptureController, FinishWithoutACaptureAsksForAStop) {
    // Finishing with no capture running still sends the tracker one stop request, and leaves the
    // flag lowered.
    controller.slotFinishAcquisition();
    EXPECT_FALSE(captureFlag.isRaised());
    EXPECT_EQ(replay.stops, 1);
    EXPECT_EQ(replay.starts, 0);
}

TEST_F(CaptureController, RaisesTheFlagOnlyWhileItsCaptureRuns) {
    addReadsBeforeLoop();
    replay.add(KZ::status_okay, makeFrame(1.0, 1), 10);
    std::vector<bool> raisedAtReads;
    replay.beforeRead = [&](int) { raisedAtReads.push_back(captureFlag.isRaised()); };
    EXPECT_FALSE(captureFlag.isRaised());
    EXPECT_EQ(run(), captureResult::ended);  // the stream ended: no stop was asked
    // 35 reads before the loop and 10 in it, plus one more read that finds the script ended: 46
    // reads, with the flag raised at every one.
    EXPECT_EQ(raisedAtReads, std::vector<bool>(readsBeforeLoop + 11, true));
    EXPECT_FALSE(captureFlag.isRaised());
}

TEST_F(CaptureController, LeavesAnotherCapturesFlagAlone) {
    const int otherCapture = 0;  // a capture of another kind, e.g. a video recording
    // The flag belongs to whoever raised it, identified by pointer. While another owner holds it,
    // the controller cannot raise it, and its own finish cannot lower it.
    ASSERT_TRUE(captureFlag.raise(&otherCapture));
    addReadsBeforeLoop();
    EXPECT_EQ(run(), captureResult::refused);
    EXPECT_EQ(replay.starts, 0);
    EXPECT_EQ(replay.reads, 0);
    EXPECT_TRUE(log.contains("A capture is already active"));
    controller.slotFinishAcquisition();  // a stop of the controller's own does not lower it
    EXPECT_TRUE(captureFlag.isRaised());
    EXPECT_FALSE(captureFlag.raise(&controller));

    // Once the other owner lowers the flag, the same controller can start and finish a capture.
    captureFlag.lower(&otherCapture);
    EXPECT_EQ(run(), captureResult::ended);
}

}  // namespace
}  // namespace quarn::test
