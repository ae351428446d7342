#pragma once
// Runs one 3-D capture of the rider: chooses the harness, starts the tracker's
// harness stream, warms it up, finds the side the tracker sees and then appends
// one frame per tracker frame to a Motion until the fitter stops, the stream ends
// or the markers stay lost.
//
// One controller per process, shared by the pose page and the live-pose window.
// The capture is a blocking loop on the user-interface thread that processes
// pending events between reads, so a Stop click and repaints run nested in it.
// The caller makes a fresh Motion, connects signalNewMotionDataAvailable, sets the
// capture flag and calls runAcquisition; the Motion stays the caller's.

#include "motion/marker_frame_source.h"
#include "motion/motion_frame.h"

#include <QObject>

#include <cstdint>

namespace quarn {

class Motion;

// The results of runAcquisition.
namespace captureResult {
enum : int {
    ended = 0,        // stopped, or the stream ended
    markersLost = 1,  // 100 reads in a row without a usable frame
    notTracking = 2,  // no good warm-up read, or the side was not found
    refused = 3,      // another capture (or the probe) holds the tracker; nothing was touched
    trackerLost = 4,  // the tracker went away during the capture; the frames so far stay
};
}

class ActivityPoseController : public QObject {
    Q_OBJECT

public:
    static ActivityPoseController& instance();

    // The tracker to read and the program's capture flag; wired once at start-up
    // (tests wire their own). Both must outlive every capture.
    void attach(MarkerFrameSource& source, bool& captureActive);

    // The whole capture; returns only when it has ended. Every result but
    // `ended` stops the stream and clears the capture flag, except `refused`,
    // which leaves the running capture alone.
    int runAcquisition(Motion& motion);
    // True from the start of runAcquisition until it returns.
    bool isRunning() const { return running_; }

signals:
    // Once per good tracker frame, before it is added to the Motion.
    void signalNewMotionDataAvailable();
    void signalMeasurementsCleared();

public slots:
    // Stop request: ends the capture loop, clears the capture flag and stops the
    // stream. Safe when nothing runs.
    void slotFinishAcquisition();

private:
    ActivityPoseController();

    int acquire(Motion& motion);
    void chooseHarness();
    int captureLoop(Motion& motion);
    // Appends the tracker frame; the Motion's newest frame when it has a seen
    // marker, otherwise null (also when a stop was requested: then nothing is added).
    const MotionFrame* addTrackerFrame(Motion& motion, const MarkerFrame& trackerFrame);
    // Stops and clears the flag, then gives `result` back.
    int finish(int result);

    static constexpr std::uint16_t noFrame = 0xFFFF;

    MarkerFrameSource* source_ = nullptr;
    bool ownCaptureFlag_ = false;  // until attach wires the program's
    bool* captureActive_ = &ownCaptureFlag_;
    bool stopRequested_ = true;
    bool running_ = false;
    std::uint16_t lastFrameNumber_ = noFrame;
    double lastFrameTime_ = -1.0;
    MotionFrame scratch_;
    MotionFrame buffer_;
};

}  // namespace quarn
