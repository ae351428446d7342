#include "motion/activity_pose_controller.h"

#include "core/records/site.h"
#include "motion/motion.h"

#include <QDebug>
#include <QEventLoop>
#include <QMetaObject>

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
    // The source is the reader's until it has gone; reads it queued are not added.
    endReading();
    if (loop_ != nullptr) loop_->exit(captureResult::ended);
    captureFlag_.lower(this);
    source_.stopStreaming();
}

void ActivityPoseController::endReading() {
    if (!reader_) return;
    reader_->stop();
    reader_.reset();
    const int lost = source_.droppedFrames() - droppedAtStart_;
    if (lost <= 0) return;
    lostFrames_ = lost;
    qWarning().noquote() << "ActivityPoseController: the tracker sent" << lost
                         << "frames faster than they could be read; they are missing from the capture";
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
    misses_ = 0;
    lostFrames_ = 0;
    droppedAtStart_ = source.droppedFrames();
    reader_ = std::make_unique<CaptureReader>(source, loopReadSeconds, [this] {
        QMetaObject::invokeMethod(this, &ActivityPoseController::takeReads, Qt::QueuedConnection);
    });
    reader_->start();
    QEventLoop loop;
    loop_ = &loop;
    motion_ = &motion;
    const int result = loop.exec();
    motion_ = nullptr;
    loop_ = nullptr;
    endReading();
    return result;
}

void ActivityPoseController::takeReads() {
    // A receiver's nested event loop may bring the next news: the take that runs
    // goes on with those reads, so that they stay in order.
    if (taking_) return;
    taking_ = true;
    std::deque<CaptureReader::Read> reads;
    int result = running;
    while (result == running && reader_ && motion_ != nullptr) {
        reader_->take(reads);
        if (reads.empty()) break;
        for (const CaptureReader::Read& read : reads) {
            result = takeRead(*motion_, read);
            if (result != running) break;  // the reads after it are not part of the capture
        }
    }
    taking_ = false;
    if (result != running && loop_ != nullptr) loop_->exit(result);
}

int ActivityPoseController::takeRead(Motion& motion, const CaptureReader::Read& read) {
    // A stop asked for by a frame receiver ends the capture before the next frame.
    if (stopRequested_) return captureResult::ended;
    if (read.streamStopped) {
        // A stream stopped by a stop request ends the capture; a tracker that went
        // away ends it with what was captured before.
        endReading();
        return source_.isConnected() ? captureResult::ended : finish(captureResult::trackerLost);
    }
    if (read.status.is_okay() || read.status.is_warning()) {
        emit signalNewMotionDataAvailable();
        misses_ = addTrackerFrame(motion, read.frame) != nullptr ? 0 : misses_ + 1;
    } else if (read.status.is_ended()) {
        return captureResult::ended;
    } else if (read.status.is_failure()) {
        ++misses_;
    }
    if (misses_ >= missLimit) {
        endReading();
        return finish(captureResult::markersLost);
    }
    return stopRequested_ ? captureResult::ended : running;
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
