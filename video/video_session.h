#pragma once
// The video page's engine without its widgets: the five states, the cameras,
// the frame pump that grabs and records on a thread of its own, the playback
// of a recording or a saved pair, the cameras' stored settings and the saving
// of a recording into the session. The page owns one, drives it with the
// fitter's clicks and shows its states and frames.
//
// The session lives on the interface thread; only the frame pump's thread
// grabs and encodes. While the page's loop is not running (the video tab is
// not shown) nothing is grabbed or played and no recording runs.

#include "foundation/failure.h"
#include "video/frame_pump.h"
#include "video/saved_pair.h"
#include "video/video_files.h"
#include "video/video_state.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

#include <opencv2/core.hpp>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace quarn {

namespace platform {
class CameraKit;
}

class VideoSession : public QObject {
    Q_OBJECT

public:
    // A camera as a camera list shows it: its place in the kit's listing, its
    // name and the size it opens at.
    struct CameraChoice {
        int index = -1;
        QString name;
        QSize size;
    };

    // Why a recording ended.
    enum class RecordingEnd {
        Stop,         // Stop, or the page stopped
        Stream,       // a new stream began
        CameraLost,   // a camera went or made no frame
        OutOfMemory,  // no memory was left for a frame
        PageLeft,     // the page's loop ended: its tab was left
        WindowClosed  // the program's window closes
    };

    // The work files and the cameras' settings files lie in `workFolder`.
    VideoSession(std::unique_ptr<platform::CameraKit> kit, QString workFolder, unsigned framesPerSecond,
                 QObject* parent = nullptr);
    ~VideoSession() override;

    platform::CameraKit& kit() { return *kit_; }

    // --- States
    VideoState state() const { return state_; }
    // Moves to `next` by the state table; false when refused. Every call,
    // accepted or not, emits stateAsked.
    bool changeState(VideoState next);
    bool isPlaybackLoaded() const { return playbackLoaded_; }
    bool loadedPairIsDual() const { return loadedPairIsDual_; }
    // The pair open for playback is a saved one, not the last recording.
    bool savedPairLoaded() const { return savedPairLoaded_; }

    // Whether the page's loop runs: grabbing, recording and playing happen only
    // then; a recording ends when it stops (RecordingEnd::PageLeft).
    void setActive(bool active);

    // --- Cameras
    // Sets up camera one and, when given, camera two at their sizes, after
    // releasing the cameras in use. The failure is the camera's own: its device
    // and why it did not start.
    KZ::file_result openCameras(const CameraChoice& one, const std::optional<CameraChoice>& two);
    // Adds camera two to a stream of camera one.
    KZ::file_result addCamera(const CameraChoice& two);
    int cameraCount() const { return static_cast<int>(cameras_.size()); }
    // Stops camera two and streams camera one alone; not while recording.
    void dropCamera();
    // Stores the settings of the cameras in use and stops every camera.
    void releaseCameras();
    // The settings of camera one and two into their files; restored again
    // once the cameras next stream.
    void storeCameraSettings();

    // --- Recording
    // Starts recording every camera in use into its work file; leaving the
    // Recording state, by any path, ends it with both files closed. The
    // failure names what is missing: a camera not streaming, or a work file.
    KZ::file_result startRecording();
    // Ends a running recording for `why`; the state goes to Stopped.
    void stopRecording(RecordingEnd why);
    int recordedFrames() const { return pump_.recordedFrames(); }
    // The work files hold a recording with at least one frame, closed and whole.
    bool hasRecording() const { return recordingFrames_ > 0; }
    // Removes the work files, keeping those open for playback or recording.
    void removeWorkFiles();

    // --- Playback
    // Opens a pair for playback; a second file that does not open plays one view.
    bool openVideoFiles(const QString& one, const QString& two);
    // Opens a saved pair and reads its first frames; false (nothing loaded) when
    // its first file does not open, has no frame rate or no frame.
    bool loadSavedPair(const QString& one, const QString& two);
    // Moves both videos to `frame` and, unless streaming, reads and shows it;
    // true when a frame was read.
    bool seek(int frame);
    int playbackFrameCount() const;
    double playbackFrameRate() const;
    // Frames per second of what plays or records, and the period at `speedPercent`.
    unsigned frameRate() const { return frameRate_; }
    void setFrameRate(double framesPerSecond);
    void setSpeed(int speedPercent);

    // The newest frames for the views, one per camera or video; false when
    // nothing is new since the last call. `frames` is recycled.
    bool takeNewestFrames(std::vector<cv::Mat>& frames);

    // Saves the last recording as "<title>1.avi" and "<title>2.avi" of `folder`, all or nothing.
    KZ::file_result saveRecording(const QString& folder, const QString& title) const;

signals:
    // After every changeState: the state before, the one asked for, and whether it was taken.
    void stateAsked(VideoState before, VideoState asked, bool accepted);
    // A recording ended, once for each, after the state change that ended it:
    // its work files are closed with `frames` frames (the pump's own count of
    // those written) and, when it has any, open for playback.
    void recordingEnded(int frames, RecordingEnd why);
    // New frames wait for the views.
    void framesReady();
    // Playback moved on to `frame`.
    void playbackMoved(int frame);
    // Playback reached its end (or a read failed) and the session went to Stopped.
    void playbackEnded();
    // Camera `number` (1 or 2), `name`, delivered nothing. The cameras are released and the
    // state is Stopped; a running recording ended first (recordingEnded), with
    // its `recordedFrames` frames kept in its work files (-1 when none ran).
    void cameraLost(int number, const QString& name, int recordedFrames);
    // No memory was left for a frame: the state is Stopped, and a running
    // recording ended first with `recordedFrames` frames kept (-1 when none ran).
    void outOfMemory(int recordedFrames);

private:
    const CameraChoice* camera(int number) const;  // 1 or 2
    // changeState, ending a recording for `why`.
    bool moveTo(VideoState next, RecordingEnd why);
    VideoPair workFiles() const;
    void releasePlayback();
    // Reads the next frame of each video; false at the end or on a read failure.
    bool readNextPlaybackFrames();
    int playbackPosition() const;
    // Closes the work files and opens them for playback; returns the frames recorded.
    int endRecording();
    void startPump();
    void stopPump();
    void updateActivity();
    void onCameraLost(unsigned run, int source, int recordedFrames);
    void playNext();
    bool atPlaybackEnd() const;
    void restoreCameraSettings();
    QString workFile(const QString& name) const;

    std::unique_ptr<platform::CameraKit> kit_;
    const QString workFolder_;
    FramePump pump_;
    std::atomic<unsigned> pumpRun_{0};  // counts the pump's starts, so a late loss report of an earlier run is dropped

    VideoState state_ = VideoState::Stopped;
    bool active_ = false;
    bool playbackLoaded_ = false;
    bool loadedPairIsDual_ = false;
    bool savedPairLoaded_ = false;
    bool restorePending_ = true;
    bool recordingStarted_ = false;  // the pump records for the Recording state
    int recordingFrames_ = 0;        // frames of the closed recording in the work files
    std::vector<CameraChoice> cameras_;

    const unsigned cameraRate_;  // the rate the cameras are grabbed and recorded at
    unsigned frameRate_;
    int framePeriod_;
    PlaybackFile playbackOne_;
    PlaybackFile playbackTwo_;
    std::vector<cv::Mat> playbackFrames_;
    bool playbackFresh_ = false;
    QTimer playTimer_;
};

}  // namespace quarn
