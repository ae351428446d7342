#pragma once
// The video page's frame pump: on a thread of its own it takes the newest
// frame of one or two cameras at the recording's frame rate, writes each into
// its recording file while a recording runs, and keeps the newest frames for
// the view, which takes them when it paints. Nothing the interface thread does
// delays a grab or a write.
//
// A camera that has gone, or that makes no new frame for a second, ends the
// pump; the recording files are closed first, so the frames written before the
// loss stay a whole video. A stop does not wait for a stalled camera: the pump
// looks at its stop between short waits for the next frame.

#include "foundation/failure.h"
#include "platform/camera.h"
#include "platform/camera_kit.h"
#include "video/video_files.h"

#include <QString>

#include <opencv2/core.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace quarn {

class FramePump {
public:
    // One camera and the size it was started at.
    struct Source {
        std::shared_ptr<platform::Camera> camera;
        cv::Size size;
    };
    // Called on the pump's thread.
    struct Events {
        // New frames wait; not called again until they are taken.
        std::function<void()> framesReady;
        // Source `source` (0 or 1) delivered nothing, or kOutOfMemory: no room
        // was left for a frame. The pump has stopped and the recording, if one
        // ran, is closed with `recordedFrames` frames.
        std::function<void(int source, int recordedFrames)> lost;
    };

    static constexpr int kOutOfMemory = -1;

    // A source that makes no new frame for `stallTime` is lost.
    explicit FramePump(Events events, std::chrono::milliseconds stallTime = platform::kFrameWait);
    ~FramePump();
    FramePump(const FramePump&) = delete;
    FramePump& operator=(const FramePump&) = delete;

    // Grabs `sources` from now on, `framesPerSecond` times a second, in place of
    // what the pump did before (a recording ends).
    void start(std::vector<Source> sources, double framesPerSecond);
    // Stops grabbing; a recording ends first. Returns once the thread is gone.
    void stop();
    bool running() const { return running_; }

    // Records every later grab of source i into paths[i]; a source without a
    // path is not recorded. The failure names the file that did not open, and
    // nothing is recorded then.
    KZ::file_result startRecording(const std::vector<QString>& paths);
    // Closes the recording files; returns the frames each holds.
    int endRecording();
    bool recording() const;
    // The frames written into each file of the last recording, counted as they
    // are written: kept once the files are closed, by a loss too, until the next
    // recording starts.
    int recordedFrames() const { return recorded_; }

    // The newest frame of each source, when newer than the ones taken last;
    // empty otherwise. `frames` is given back to the pump for later grabs.
    bool takeNewest(std::vector<cv::Mat>& frames);

private:
    void run(std::vector<Source> sources, double framesPerSecond);
    bool grab(const std::vector<Source>& sources, std::vector<cv::Mat>& frames, std::vector<std::uint64_t>& numbers,
              int& failed);
    // Copies a frame of `camera` newer than `number`, waiting up to the stall
    // time; false when the camera has gone or stalled, or a stop was asked.
    bool copyNewer(platform::Camera& camera, std::uint64_t& number, unsigned char* bgr);
    bool stopAsked();
    void write(const std::vector<cv::Mat>& frames);
    void publish(std::vector<cv::Mat>& frames);
    int closeRecording();

    const Events events_;
    const std::chrono::milliseconds stallTime_;
    std::thread thread_;
    std::atomic<bool> running_{false};

    std::mutex controlMutex_;  // guards stopping_ and paces the thread
    std::condition_variable control_;
    bool stopping_ = false;

    mutable std::mutex recordMutex_;  // guards the recording files and what they are opened with
    std::vector<std::unique_ptr<RecordingFile>> files_;
    std::vector<cv::Size> sizes_;
    double framesPerSecond_ = 0;
    std::atomic<int> recorded_{0};

    std::mutex newestMutex_;  // guards the newest frames
    std::vector<cv::Mat> newest_;
    bool fresh_ = false;     // newest_ not taken yet
    bool notified_ = false;  // framesReady called since the last take
};

}  // namespace quarn
