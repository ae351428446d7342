#pragma once
// A scripted tracker for capture tests: each read takes the next step of its
// script (a status and a frame), or the frames of a Motion or a ".pose" file as
// okay reads. After the script, reads give `afterScript`. The replay counts the
// starts and stops and remembers the harness it was told to use.
//
// The capture loop reads on a thread of its own, ahead of the interface
// thread: beforeRead runs there, so it may touch the replay but no widget.
// What a test does on the interface thread during a capture goes through
// onEachCaptureFrame.

#include "motion/activity_pose_controller.h"
#include "motion/marker_frame_source.h"
#include "motion/motion.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarn::test {

class FrameReplay : public MarkerFrameSource {
public:
    enum class Harness { none, wired, wireless };
    struct Step {
        KZ::status status;
        MarkerFrame frame;
    };

    // Appends `count` reads that give `status` and `frame`.
    FrameReplay& add(KZ::status status, const MarkerFrame& frame = {}, int count = 1) {
        for (int n = 0; n < count; ++n) steps.push_back({status, frame});
        return *this;
    }
    // Appends every frame of the Motion as an okay read, oldest first.
    FrameReplay& addMotion(const Motion& motion) {
        for (const MotionFrame* f = motion.firstFrame(); f != nullptr; f = motion.nextFrame(f))
            add(KZ::status_okay, *f);
        return *this;
    }
    // Appends the frames of a ".pose" file; false when it cannot be read.
    bool addPoseFile(const std::string& path) {
        auto motion = std::make_unique<Motion>();
        motion->set_file_name(path);
        if (!motion->read_file().is_okay()) return false;
        addMotion(*motion);
        return true;
    }

    Kind kind() const override { return trackerKind; }
    void useWiredHarness() override { harness = Harness::wired; }
    void useWirelessHarness() override { harness = Harness::wireless; }
    void startStreaming() override {
        ++starts;
        streaming = connected;
    }
    bool isStreaming() const override { return streaming; }
    void readMarkerFrame(KZ::status& result, MarkerFrame& frame, double seconds) override {
        const int index = reads++;
        readSeconds.push_back(seconds);
        if (beforeRead) beforeRead(index);
        if (!streaming) {
            result = KZ::status_failure;
            return;
        }
        if (next >= steps.size()) {
            result = afterScript;
            return;
        }
        const Step& step = steps[next++];
        result = step.status;
        frame = step.frame;
    }
    void stopStreaming() override {
        ++stops;
        streaming = false;
    }
    bool isConnected() const override { return connected; }
    bool isInOtherUse() const override { return otherUse; }
    int droppedFrames() const override { return dropped; }

    // The device goes away: the stream ends and reads fail, as with the tracker.
    void vanish() {
        connected = false;
        streaming = false;
    }

    std::vector<Step> steps;
    std::size_t next = 0;  // the step the next read takes
    KZ::status afterScript = KZ::status_ended;
    Kind trackerKind = Kind::norvale;
    bool otherUse = false;
    bool connected = true;
    int dropped = 0;  // frames the tracker "could not be read in time"
    // Called at the start of each read with its index from 0.
    std::function<void(int)> beforeRead;

    Harness harness = Harness::none;
    bool streaming = false;
    int starts = 0;
    int stops = 0;
    int reads = 0;
    std::vector<double> readSeconds;
};

// Calls `action(n)` on the interface thread as the controller takes its n-th
// good frame (from 1), before the frame is added.
inline QMetaObject::Connection onEachCaptureFrame(ActivityPoseController& controller,
                                                  std::function<void(int)> action) {
    return QObject::connect(&controller, &ActivityPoseController::signalNewMotionDataAvailable,
                            [action = std::move(action), n = 0]() mutable { action(++n); });
}

}  // namespace quarn::test
