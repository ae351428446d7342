#pragma once
// Runs one 3-D capture of the rider: chooses the harness, starts the tracker's
// harness stream, warms it up, finds the side the tracker sees and then appends
// one frame per tracker frame to a Motion until the fitter stops, the stream ends
// or the markers stay lost.
//
// The program makes one and hands it to the pose page and the live-pose
// window. The capture is a blocking loop on the user-interface thread that
// processes pending events between reads, so a Stop click and repaints run
// nested in it. The caller makes a fresh Motion, connects
// signalNewMotionDataAvailable and calls runAcquisition; the Motion stays the
// caller's. The controller raises the program's capture flag while its capture
// runs and lowers it when the capture stops or ends; the pages only read it.

#include "core/records/capture_flag.h"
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
    // The tracker to read and the program's capture flag; both outlive the controller.
    ActivityPoseController(MarkerFrameSource& source, CaptureFlag& captureFlag);

    // The whole capture; returns only when it has ended, with the capture flag
    // lowered. `notTracking`, `markersLost` and `trackerLost` also stop the stream; `refused`
    // (another capture runs, or the probe holds the tracker) touches nothing.
    int runAcquisition(Motion& motion);
    // True from the start of runAcquisition until it returns.
    bool isRunning() const { return running_; }

    // Raised while a capture runs, this controller's or another's.
    const CaptureFlag& captureFlag() const { return captureFlag_; }

signals:
    // Once per good tracker frame, before it is added to the Motion.
    void signalNewMotionDataAvailable();
    void signalMeasurementsCleared();

public slots:
    // Stop request: ends the capture loop, lowers the flag this controller
    // raised and stops the stream. Safe when nothing runs.
    void slotFinishAcquisition();

private:
    int acquire(Motion& motion);
    void chooseHarness();
    int captureLoop(Motion& motion);
    // Appends the tracker frame; the Motion's newest frame when it has a seen
    // marker, otherwise null (also when a stop was requested: then nothing is added).
    const MotionFrame* addTrackerFrame(Motion& motion, const MarkerFrame& trackerFrame);
    // Stops and lowers the flag, then gives `result` back.
    int finish(int result);

    static constexpr std::uint16_t noFrame = 0xFFFF;

    MarkerFrameSource& source_;
    CaptureFlag& captureFlag_;
    bool stopRequested_ = true;
    bool running_ = false;
    std::uint16_t lastFrameNumber_ = noFrame;
    double lastFrameTime_ = -1.0;
    MotionFrame scratch_;
    MotionFrame buffer_;
};

}  // namespace quarn
