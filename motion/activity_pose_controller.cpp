#include "motion/activity_pose_controller.h"

#include "core/records/site.h"
#include "motion/motion.h"

#include <QCoreApplication>
#include <QDebug>

namespace quarn {
namespace {

constexpr int warmUpReads = 30;
constexpr int sideDetectionTries = 6;
constexpr int missLimit = 100;
constexpr double slowReadSeconds = 0.5;
constexpr double settlingReadSeconds = 0.1;
constexpr double loopReadSeconds = 0.0336;

// Clears the running mark however the capture ends.
class RunningMark {
public:
    explicit RunningMark(bool& running) : running_(running) { running_ = true; }
    ~RunningMark() { running_ = false; }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    bool& running_;
};

}  // namespace

ActivityPoseController::ActivityPoseController(MarkerFrameSource& source, CaptureFlag& captureFlag)
    : QObject(nullptr), source_(source), captureFlag_(captureFlag) {}

void ActivityPoseController::slotFinishAcquisition() {
    stopRequested_ = true;
    captureFlag_.lower(this);
    source_.stopStreaming();
}

int ActivityPoseController::finish(int result) {
    slotFinishAcquisition();
    return result;
}

int ActivityPoseController::runAcquisition(Motion& motion) {
    // A second start (a nested one from the other capture window, one while
    // another capture runs, or one while the probe holds the tracker) must
    // leave the tracker and the running capture alone.
    const char* refusal = running_ || captureFlag_.isRaised() ? "A capture is already active"
                          : source_.isInOtherUse()            ? "The tracker is in use by the probe"
                                                              : nullptr;
    if (refusal != nullptr) {
        qWarning().noquote() << "ActivityPoseController::runAcquisition:" << refusal
                             << "- the new capture is not started";
        return captureResult::refused;
    }
    RunningMark mark(running_);
    captureFlag_.raise(this);
    const int result = acquire(motion);
    captureFlag_.lower(this);
    return result;
}

void ActivityPoseController::chooseHarness() {
    if (source_.kind() == MarkerFrameSource::Kind::t7300) {
        if (!site::instance().is_wireless_harness) {
            qDebug() << "Tracking a wired 7300 harness";
            source_.useWiredHarness();
        } else {
            qDebug() << "Tracking a wireless 7300 harness";
            source_.useWirelessHarness();
        }
    } else {
        qDebug() << "Tracking a wireless Norvale harness";
        source_.useWirelessHarness();
    }
}

int ActivityPoseController::acquire(Motion& motion) {
    MarkerFrameSource& source = source_;
    lastFrameNumber_ = noFrame;
    stopRequested_ = false;
    motion.clearFrames();
    emit signalMeasurementsCleared();

    chooseHarness();
    source.startStreaming();
    motion.clearFrames();
    motion.resetReferenceStatistics();
    emit signalMeasurementsCleared();

    KZ::status read;
    bool warmedUp = false;
    for (int n = 0; n < warmUpReads; ++n) {
        source.readMarkerFrame(read, scratch_, slowReadSeconds);
        warmedUp = warmedUp || read.is_okay();  // a warning does not count here
    }
    source.readMarkerFrame(read, scratch_, slowReadSeconds);
    source.readMarkerFrame(read, scratch_, settlingReadSeconds);
    if (!warmedUp) return finish(captureResult::notTracking);

    motion.viewedSide = '?';
    for (int attempt = 0; attempt < sideDetectionTries; ++attempt) {
        if (stopRequested_) return finish(captureResult::ended);
        MotionFrame frame;
        source.readMarkerFrame(read, frame, slowReadSeconds);
        addTrackerFrame(motion, frame);
        if (motion.viewedSide != '?') break;
        XYZ::vector3 referencePoint;
        double legLength = 0.0;
        motion.detectViewedSide(referencePoint, legLength);
        if (motion.viewedSide != '?') break;
    }
    if (motion.viewedSide == '?') {
        qDebug() << (source.kind() == MarkerFrameSource::Kind::norvale
                         ? "The Norvale tracker is not tracking enough markers reliably"
                         : "The 7300/DLT is not tracking enough markers, could have the wrong harness type selected");
        return finish(captureResult::notTracking);
    }

    source.readMarkerFrame(read, scratch_, settlingReadSeconds);
    source.readMarkerFrame(read, scratch_, settlingReadSeconds);
    motion.resetReferenceStatistics();
    motion.clearFrames();  // the side and the body axes found stay
    return captureLoop(motion);
}

int ActivityPoseController::captureLoop(Motion& motion) {
    MarkerFrameSource& source = source_;
    source.startStreaming();
    motion.resetReferenceStatistics();
    motion.clearFrames();
    int misses = 0;
    while (!stopRequested_) {
        QCoreApplication::processEvents();
        // A stream stopped by a stop request ends the capture; a tracker that went
        // away ends it with what was captured before.
        if (!source.isStreaming())
            return source.isConnected() ? captureResult::ended : finish(captureResult::trackerLost);
        KZ::status read;
        source.readMarkerFrame(read, buffer_, loopReadSeconds);
        if (read.is_okay() || read.is_warning()) {
            emit signalNewMotionDataAvailable();
            misses = addTrackerFrame(motion, buffer_) != nullptr ? 0 : misses + 1;
        } else if (read.is_ended()) {
            return captureResult::ended;
        } else if (read.is_failure()) {
            ++misses;
        }
        if (misses >= missLimit) return finish(captureResult::markersLost);
        QCoreApplication::processEvents();
    }
    return captureResult::ended;
}

const MotionFrame* ActivityPoseController::addTrackerFrame(Motion& motion, const MarkerFrame& trackerFrame) {
    if (stopRequested_) return nullptr;
    MotionFrame frame;
    frame.assign(trackerFrame);
    frame.crankAngle = 0.0;
    // rev is the time since the previous distinct tracker frame; a repeated
    // frame number, and the first two distinct frames of a capture, give 0.
    if (frame.frameNumber != lastFrameNumber_) {
        if (lastFrameNumber_ == noFrame) {
            lastFrameTime_ = -1.0;
        } else {
            if (lastFrameTime_ > 0) frame.rev = frame.frameTime() - lastFrameTime_;
            lastFrameTime_ = frame.frameTime();
        }
        lastFrameNumber_ = frame.frameNumber;
    }
    motion.addFrame(frame);
    const MotionFrame* newest = motion.lastFrame();
    for (int m = 0; m < harnessMarkerCount; ++m)
        if (newest->seen(m)) return newest;
    return nullptr;
}

}  // namespace quarn
