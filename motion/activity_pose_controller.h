#pragma once
// Runs one 3-D capture of the rider: chooses the harness, starts the tracker's
// harness stream, warms it up, finds the side the tracker sees and then appends
// one frame per tracker frame to a Motion until the fitter stops, the stream ends
// or the markers stay lost.
//
// The program makes one and hands it to the pose page and the live-pose
// window. runAcquisition blocks: the warm-up reads on the user-interface
// thread, then the capture's reads run on a reader thread of their own, which
// queues every tracker frame, while the user-interface thread waits in an
// event loop, so a Stop click and repaints run nested in it and a late paint
// costs no frame. The caller makes a fresh Motion, connects
// signalNewMotionDataAvailable and calls runAcquisition; the Motion stays the
// caller's. The controller raises the program's capture flag while its capture
// runs and lowers it when the capture stops or ends; the pages only read it.

#include "core/records/capture_flag.h"
#include "motion/capture_reader.h"
#include "motion/marker_frame_source.h"
#include "motion/motion_frame.h"

#include <QObject>

#include <cstdint>
#include <memory>

class QEventLoop;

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
    // Frames the tracker sent during the last capture loop that it could not
    // read in time (it sent faster than they were read); they are not in the Motion.
    int lostFrames() const { return lostFrames_; }

    // Raised while a capture runs, this controller's or another's.
    const CaptureFlag& captureFlag() const { return captureFlag_; }

signals:
    // Once per good tracker frame, before it is added to the Motion. Frames
    // queued while the interface thread was busy come one after another.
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
    // Adds the reads the reader queued, in order; ends the loop when one ends the capture.
    void takeReads();
    // The loop's result for one queued read; `running` while the capture goes on.
    int takeRead(Motion& motion, const CaptureReader::Read& read);
    // Ends the reading (the source is the interface thread's again) and counts the frames lost.
    void endReading();
    // Appends the tracker frame; the Motion's newest frame when it has a seen
    // marker, otherwise null (also when a stop was requested: then nothing is added).
    const MotionFrame* addTrackerFrame(Motion& motion, const MarkerFrame& trackerFrame);
    // Stops and lowers the flag, then gives `result` back.
    int finish(int result);

    static constexpr std::uint16_t noFrame = 0xFFFF;
    static constexpr int running = -1;

    MarkerFrameSource& source_;
    CaptureFlag& captureFlag_;
    bool stopRequested_ = true;
    bool running_ = false;
    std::uint16_t lastFrameNumber_ = noFrame;
    double lastFrameTime_ = -1.0;
    int misses_ = 0;
    int lostFrames_ = 0;
    int droppedAtStart_ = 0;
    std::unique_ptr<CaptureReader> reader_;  // while the capture loop reads
    // The capture loop's event loop and Motion while it runs.
    QEventLoop* loop_ = nullptr;
    Motion* motion_ = nullptr;
    bool taking_ = false;
    MotionFrame scratch_;
    MotionFrame buffer_;
};

}  // namespace quarn
