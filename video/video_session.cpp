/*
 * Runs the video page's state machine over the camera kit, a frame pump thread and two playback
 * files. Every state change goes through moveTo, which applies the state table and closes a
 * recording the change ends. updateActivity then starts or stops the pump and the play timer from
 * the state and the active flag. The pump's callbacks come from its own thread and are queued onto
 * the session's thread, and a loss report carries its pump run so a stale one is dropped. Ending a
 * recording reopens its work files for playback.
 */
#include "video/video_session.h"

#include "core/records/file_name_check.h"
#include "core/records/record_io.h"
#include "platform/camera_kit.h"
#include "platform/freed_memory.h"
#include "video/camera_settings_store.h"
#include "video/video_time.h"
#include "video/work_files.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace quarn {
namespace {

int stateNumber(VideoState state) {
    return static_cast<int>(state);
}

KZ::file_result cameraFailure(const VideoSession::CameraChoice& camera, const char* reason) {
    return KZ::file_result::failed(toString8(camera.name), "start", reason);
}

}  // namespace

VideoSession::VideoSession(std::unique_ptr<platform::CameraKit> kit, QString workFolder, unsigned framesPerSecond,
                           QObject* parent)
    : QObject(parent),
      kit_(std::move(kit)),
      workFolder_(std::move(workFolder)),
      pump_({[this] {
                 // Queued, so the settings restore and framesReady run on the session's thread,
                 // never on the pump's.
                 QMetaObject::invokeMethod(
                     this,
                     [this] {
                         restoreCameraSettings();
                         emit framesReady();
                     },
                     Qt::QueuedConnection);
             },
             [this](int source, int recorded) {
                 // The run number is read when the pump reports, on its thread, hence the atomic;
                 // onCameraLost compares it with the run current by then.
                 const unsigned run = pumpRun_;
                 QMetaObject::invokeMethod(
                     this, [this, run, source, recorded] { onCameraLost(run, source, recorded); },
                     Qt::QueuedConnection);
             }}),
      cameraRate_(framesPerSecond),
      frameRate_(framesPerSecond),
      framePeriod_(framePeriodMs(framesPerSecond)) {
    playTimer_.setTimerType(Qt::PreciseTimer);
    connect(&playTimer_, &QTimer::timeout, this, &VideoSession::playNext);
}

VideoSession::~VideoSession() {
    // The pump's thread ends, and a recording is closed, before the cameras stop.
    pump_.stop();
}

// --- States -----------------------------------------------------------------

bool VideoSession::changeState(VideoState next) {
    return moveTo(next, next == VideoState::Streaming ? RecordingEnd::Stream : RecordingEnd::Stop);
}

bool VideoSession::moveTo(VideoState next, RecordingEnd why) {
    qDebug() << "Attempting to change state to: " << stateNumber(next);
    const VideoState before = state_;
    // Asking for the present state is accepted with no other effect: no recording ends and
    // recordingEnded is not emitted.
    if (next == state_) {
        emit stateAsked(before, next, true);
        return true;
    }
    bool accepted = true;
    switch (next) {
        case VideoState::Stopped:
        case VideoState::Streaming:
        case VideoState::Playing:
            state_ = next;
            break;
        case VideoState::Recording:
            // From Stopped or Paused the state passes through Streaming as a bare value.
            accepted = state_ == VideoState::Streaming || state_ == VideoState::Stopped || state_ == VideoState::Paused;
            if (accepted) {
                state_ = next;
                // Clearing it keeps the play timer off while recording.
                playbackLoaded_ = false;
            } else {
                qDebug() << "Attempted to change state to recording, yet we are not in state streaming";
            }
            break;
        case VideoState::Paused:
            // Pausing works only from a live stream or from playback; from Stopped or Recording it
            // is refused.
            accepted = state_ == VideoState::Streaming || state_ == VideoState::Playing;
            if (accepted) state_ = next;
            break;
    }
    if (accepted)
        qDebug() << "Changed state to: " << stateNumber(next);
    else
        qDebug() << "Error changing state to: " << stateNumber(next) << " from currentState: " << stateNumber(state_);
    // Leaving Recording, by whatever path, closes the work files first.
    const bool recordingEnds = before == VideoState::Recording && state_ != VideoState::Recording;
    // endRecording runs before updateActivity, so the files are closed and reopened for playback
    // before the pump may stop and before the play timer is judged on playbackLoaded_.
    const int frames = recordingEnds ? endRecording() : 0;
    updateActivity();
    emit stateAsked(before, next, accepted);
    // Sent after stateAsked, so listeners see the new state first: Recording to Streaming gives
    // recordingEnded(frames, Stream).
    if (recordingEnds) emit recordingEnded(frames, why);
    return accepted;
}

void VideoSession::setActive(bool active) {
    active_ = active;
    if (!active) stopRecording(RecordingEnd::PageLeft);
    updateActivity();
}

void VideoSession::updateActivity() {
    // Streaming with the page shown runs the pump; the same state with the page hidden stops it,
    // so no camera is grabbed off-screen.
    const bool pumping = active_ && (state_ == VideoState::Streaming || state_ == VideoState::Recording);
    if (pumping && !pump_.running())
        startPump();
    else if (!pumping && pump_.running())
        stopPump();
    if (state_ == VideoState::Playing && active_ && playbackLoaded_)
        playTimer_.start(framePeriod_);
    else
        playTimer_.stop();
}

// --- Cameras ----------------------------------------------------------------

const VideoSession::CameraChoice* VideoSession::camera(int number) const {
    // Numbers are 1-based: camera(1) is cameras_[0], and 0 or a number past the count gives null.
    return number >= 1 && number <= cameraCount() ? &cameras_[static_cast<std::size_t>(number - 1)] : nullptr;
}

KZ::file_result VideoSession::openCameras(const CameraChoice& one, const std::optional<CameraChoice>& two) {
    releaseCameras();
    // A missing second camera enters the loop as a null pointer and is skipped, so one loop sets
    // up one or two cameras in order.
    for (const CameraChoice* choice : {&one, two ? &*two : nullptr}) {
        if (!choice) continue;
        const KZ::file_result started = kit_->setupDevice(choice->index, choice->size.width(), choice->size.height());
        if (!started) {
            qDebug().noquote() << QStringLiteral("webCamCapture %1, of: ").arg(choice == &one ? "one" : "two")
                               << choice->name << " open failed: " << QString::fromStdString(started.text());
            // A failing camera two also stops camera one, so no half-opened pair stays set up.
            releaseCameras();
            return started;
        }
        qDebug() << "device " << choice->index << "setup properly";
        cameras_.push_back(*choice);
    }
    restorePending_ = true;
    return {};
}

KZ::file_result VideoSession::addCamera(const CameraChoice& two) {
    // Only a stream of exactly one camera can take a second; with none or two the failure names
    // `two`.
    if (cameras_.size() != 1) return cameraFailure(two, "camera one is not streaming");
    const bool pumping = pump_.running();
    // The pump keeps the sources it started with, so it restarts after the setup to take camera
    // two in, or camera one alone on a failure.
    if (pumping) stopPump();
    const KZ::file_result result = kit_->setupDevice(two.index, two.size.width(), two.size.height());
    if (result) {
        qDebug() << "device " << two.index << "setup properly";
        cameras_.push_back(two);
        restorePending_ = true;
    } else {
        qDebug().noquote() << "webCamCapture two, of: " << two.name
                           << " open failed: " << QString::fromStdString(result.text());
    }
    if (pumping) startPump();
    return result;
}

void VideoSession::dropCamera() {
    if (cameras_.size() < 2 || state_ == VideoState::Recording) return;
    const bool pumping = pump_.running();
    if (pumping) stopPump();
    const CameraSettingsStore store(workFolder_);
    // Camera two's settings are stored, the false marking it as not camera one, before its device
    // stops.
    store.store(*kit_, cameras_[1].index, cameras_[1].name, false);
    kit_->stopDevice(cameras_[1].index);
    cameras_.pop_back();
    if (pumping) startPump();
}

void VideoSession::releaseCameras() {
    // The pump stops first so its thread no longer grabs from devices about to stop.
    if (pump_.running()) stopPump();
    storeCameraSettings();
    qDebug() << "Releasing Cameras, if they are open";
    // Every device the kit reports as set up is stopped, not only those in cameras_.
    for (int i = 0; i < kit_->deviceCount(); ++i) {
        if (!kit_->isDeviceSetup(i)) continue;
        qDebug() << i << "device is setup, attempting to stop it";
        kit_->stopDevice(i);
    }
    cameras_.clear();
}

void VideoSession::storeCameraSettings() {
    const CameraSettingsStore store(workFolder_);
    for (int number = 1; number <= cameraCount(); ++number) {
        const CameraChoice& choice = *camera(number);
        store.store(*kit_, choice.index, choice.name, number == 1);
    }
    restorePending_ = true;
}

void VideoSession::restoreCameraSettings() {
    if (!restorePending_ || cameras_.empty()) return;
    qDebug() << "ActivityVideoWidget::restoreCameraSettings";
    // Once per stream, at its first frames: a settings file appears only when
    // streaming stops, which asks for the next restore anyway.
    restorePending_ = false;
    const CameraSettingsStore store(workFolder_);
    for (int number = 1; number <= cameraCount(); ++number) {
        const CameraChoice& choice = *camera(number);
        store.restore(*kit_, choice.index, choice.name, number == 1);
    }
}

void VideoSession::startPump() {
    std::vector<FramePump::Source> sources;
    for (const CameraChoice& choice : cameras_) {
        auto camera = kit_->camera(choice.index);
        // One camera not open abandons the start with no pump running, rather than streaming the
        // others alone.
        if (!camera || !kit_->isDeviceSetup(choice.index)) {
            qDebug().noquote() << "Tried to get image from web cam" << choice.name << ", and it is not open";
            return;
        }
        sources.push_back({std::move(camera), cv::Size(choice.size.width(), choice.size.height())});
    }
    if (sources.empty()) return;
    pump_.stop();
    ++pumpRun_;  // no thread of an earlier run is left to report under this number
    pump_.start(std::move(sources), cameraRate_);
}

void VideoSession::stopPump() {
    pump_.stop();
}

void VideoSession::onCameraLost(unsigned run, int source, int recordedFrames) {
    // Dropped when the report is from an earlier run, when a newer pump already runs, or when the
    // cameras were released in between.
    if (run != pumpRun_ || pump_.running() || cameras_.empty()) return;
    // Read before moveTo, which leaves Recording.
    const bool wasRecording = state_ == VideoState::Recording;
    pump_.stop();  // the thread has ended; this collects it
    const bool noMemory = source == FramePump::kOutOfMemory;
    moveTo(VideoState::Stopped, noMemory ? RecordingEnd::OutOfMemory : RecordingEnd::CameraLost);
    // A loss after 120 written frames while recording passes 120; a loss while only streaming
    // passes -1.
    const int kept = wasRecording ? recordedFrames : -1;
    // Running out of memory keeps the cameras set up; only a lost camera releases them.
    if (noMemory) {
        emit this->outOfMemory(kept);
        return;
    }
    // The pump's source is 0-based, hence +1; the name is read before releaseCameras empties
    // cameras_.
    const QString name = camera(source + 1) ? camera(source + 1)->name : QString();
    releaseCameras();
    emit cameraLost(source + 1, name, kept);
}

// --- Recording --------------------------------------------------------------

QString VideoSession::workFile(const QString& name) const {
    return QDir(workFolder_).filePath(name);
}

VideoPair VideoSession::workFiles() const {
    return {workFile(kWorkFileOne), workFile(kWorkFileTwo)};
}

void VideoSession::removeWorkFiles() {
    quarn::removeWorkFiles(
        workFolder_, [this](const QString& path) { return playbackOne_.holds(path) || playbackTwo_.holds(path); });
}

KZ::file_result VideoSession::startRecording() {
    // A refused recording leaves the last one, saved or not, as it was.
    for (const CameraChoice& choice : cameras_)
        if (!kit_->isDeviceSetup(choice.index)) return cameraFailure(choice, "the camera is not streaming");
    if (cameras_.empty())
        return KZ::file_result::failed(toString8(workFile(kWorkFileOne)), "record", "no camera is streaming");
    // Playback is released first, so the last recording's work files are no longer held open and
    // removeWorkFiles can delete them.
    releasePlayback();
    if (pump_.recording()) pump_.endRecording();
    recordingFrames_ = 0;
    removeWorkFiles();
    // The pump may not run here, with the page hidden or the state Stopped, so it is started for
    // the recording.
    if (!pump_.running()) startPump();
    const KZ::file_result opened = pump_.startRecording({workFile(kWorkFileOne), workFile(kWorkFileTwo)});
    recordingStarted_ = static_cast<bool>(opened);
    if (opened) {
        qDebug().noquote() << "WriterOne set with framerate: " << cameraRate_;
    } else {
        qDebug().noquote() << QString::fromStdString(opened.text());
        updateActivity();  // a pump started for the recording alone stops again
    }
    return opened;
}

void VideoSession::stopRecording(RecordingEnd why) {
    if (state_ == VideoState::Recording) moveTo(VideoState::Stopped, why);
}

int VideoSession::endRecording() {
    // The pump counts what it wrote, also when a loss closed the files before
    // the interface heard of it.
    const int frames = recordingStarted_ ? pump_.endRecording() : 0;
    recordingStarted_ = false;
    // hasRecording reads this, so a recording of 0 frames counts as none to save.
    recordingFrames_ = frames;
    qDebug() << "Recording ended with" << frames << "frames";
    releasePlayback();
    // Playback loads only when frames were written and the first work file opens with at least one
    // frame.
    playbackLoaded_ =
        frames > 0 && openVideoFiles(workFile(kWorkFileOne), workFile(kWorkFileTwo)) && playbackOne_.frameCount() >= 1;
    savedPairLoaded_ = false;
    if (playbackLoaded_)
        setFrameRate(playbackOne_.frameRate());
    else
        releasePlayback();
    // The writers, their encoders and frames are gone: a studio records clip
    // after clip, and each would otherwise keep what it took.
    platform::giveFreedMemoryBack();
    return frames;
}

KZ::file_result VideoSession::saveRecording(const QString& folder, const QString& title) const {
    const VideoPair saved{childPath(folder, title + QStringLiteral("1.avi")),
                          childPath(folder, title + QStringLiteral("2.avi"))};
    // An empty path means the title failed the name check; the failure names "<title>1.avi" and no
    // file is touched.
    if (saved.one.isEmpty() || saved.two.isEmpty())
        return KZ::file_result::failed(toString8(QDir(folder).filePath(title + QStringLiteral("1.avi"))), "write",
                                       "the title can't be a file name");
    return saveVideoPair(workFiles(), saved);
}

// --- Playback ---------------------------------------------------------------

bool VideoSession::openVideoFiles(const QString& one, const QString& two) {
    qDebug().noquote() << "videoOneString: " << QFileInfo(one).absoluteFilePath();
    qDebug().noquote() << "videoTwoString: " << QFileInfo(two).absoluteFilePath();
    if (!playbackOne_.open(one)) {
        qDebug() << "First video didn't open properly";
        return false;
    }
    // Whether the second file opens decides if the pair plays as two views; its failure does not
    // fail the pair.
    loadedPairIsDual_ = playbackTwo_.open(two);
    if (loadedPairIsDual_) {
        qDebug() << "Loaded two videos, setting loadedVideo dual to TRUE";
    } else {
        qDebug() << "Only loaded one video, setting loadedVideo dual to FALSE";
        qDebug() << "Second video didn't open properly";
    }
    return true;
}

bool VideoSession::loadSavedPair(const QString& one, const QString& two) {
    releasePlayback();
    // A file without a frame rate can't be timed or paced: it counts as unreadable.
    if (openVideoFiles(one, two) && playbackOne_.frameRate() > 0 && readNextPlaybackFrames()) {
        // The first frames are already read and fresh here, so the views can show them before
        // playing starts.
        playbackLoaded_ = true;
        savedPairLoaded_ = true;
        setFrameRate(playbackOne_.frameRate());
        return true;
    }
    // Any failure leaves nothing open, so a half-opened pair never plays.
    releasePlayback();
    playbackLoaded_ = false;
    return false;
}

void VideoSession::releasePlayback() {
    playbackOne_.release();
    playbackTwo_.release();
    playbackFrames_.clear();
    playbackFresh_ = false;
}

bool VideoSession::atPlaybackEnd() const {
    // A closed file reads 0 for both, so it counts as ended and no frame is read from it.
    return playbackOne_.position() == playbackOne_.frameCount();
}

int VideoSession::playbackPosition() const {
    return static_cast<int>(playbackOne_.position());
}

int VideoSession::playbackFrameCount() const {
    return static_cast<int>(playbackOne_.frameCount());
}

double VideoSession::playbackFrameRate() const {
    return playbackOne_.frameRate();
}

bool VideoSession::readNextPlaybackFrames() {
    if (atPlaybackEnd()) return false;
    // A dual pair stops at the shorter video's end, so the two views never fall out of step.
    if (loadedPairIsDual_ && playbackTwo_.position() == playbackTwo_.frameCount()) return false;
    playbackFrames_.resize(loadedPairIsDual_ ? 2 : 1);
    bool allRead = true;
    if (playbackOne_.isOpened() && !playbackOne_.read(playbackFrames_[0])) {
        qDebug() << "mPlayCaptureOne read failure.";
        allRead = false;
    }
    if (loadedPairIsDual_ && !playbackTwo_.read(playbackFrames_[1])) {
        qDebug() << "mPlayCaptureTwo read failure.";
        allRead = false;
    }
    // Fresh only when every video gave a frame, so a half-updated pair is never handed out.
    playbackFresh_ = allRead;
    return allRead;
}

bool VideoSession::seek(int frame) {
    playbackOne_.seek(frame);
    // Both videos of a pair move together, frame 0 included, so they stay in step.
    if (loadedPairIsDual_) playbackTwo_.seek(frame);
    // While streaming the files move but nothing is read, so live frames are not replaced by
    // playback ones.
    if (state_ == VideoState::Streaming || !readNextPlaybackFrames()) return false;
    emit framesReady();
    return true;
}

void VideoSession::setFrameRate(double framesPerSecond) {
    // Only the whole part is kept: 29.97 gives 29, and setSpeed paces from that.
    frameRate_ = static_cast<unsigned>(framesPerSecond);
    framePeriod_ = framePeriodMs(framesPerSecond);
    // Only a running timer is restarted, so the pace of playback changes without starting stopped
    // playback.
    if (playTimer_.isActive()) playTimer_.start(framePeriod_);
}

void VideoSession::setSpeed(int speedPercent) {
    framePeriod_ = framePeriodMs(frameRate_, speedPercent);
    if (playTimer_.isActive()) playTimer_.start(framePeriod_);
}

void VideoSession::playNext() {
    if (!readNextPlaybackFrames()) {
        qDebug() << "Playback ended at frame" << playbackPosition();
        changeState(VideoState::Stopped);
        emit playbackEnded();
        return;
    }
    emit framesReady();
    emit playbackMoved(playbackPosition());
}

bool VideoSession::takeNewestFrames(std::vector<cv::Mat>& frames) {
    // While the pump runs the views get its live frames; playback frames are used only with the
    // pump stopped.
    if (pump_.running()) return pump_.takeNewest(frames);
    if (!playbackFresh_) return false;
    playbackFresh_ = false;
    frames.resize(playbackFrames_.size());
    // Swapping hands the frames over without copying their pixels and leaves the caller's old
    // matrices in playbackFrames_ to be read into next.
    for (std::size_t i = 0; i < frames.size(); ++i) std::swap(frames[i], playbackFrames_[i]);
    return true;
}

}  // namespace quarn
